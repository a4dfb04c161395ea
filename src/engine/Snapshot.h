#pragma once
// A copy of a short list of pointers, on the stack up to N entries (a longer
// one on the heap), for walks whose handlers may change the list itself:
// children re-parented, added or destroyed, components added. Board builds
// and teardowns make thousands of these in one frame.
#include <algorithm>
#include <cstddef>
#include <vector>

namespace engine {

template <class T, size_t N = 16>
class Snapshot {
public:
    explicit Snapshot(const std::vector<T*>& from) : size_(from.size()) {
        if (size_ <= N)
            std::copy(from.begin(), from.end(), local_);
        else
            heap_.assign(from.begin(), from.end());
    }
    T* const* begin() const { return size_ <= N ? local_ : heap_.data(); }
    T* const* end() const { return begin() + size_; }

private:
    size_t size_;
    T* local_[N];
    std::vector<T*> heap_;
};

}  // namespace engine

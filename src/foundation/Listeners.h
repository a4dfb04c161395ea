#pragma once
// A list of callbacks that a lower floor calls to tell the floors above it
// of a change, without knowing who listens. Listeners run in the order they
// were added. While the list is being called, a listener removed is not
// called any more, and one added is called from the next change on.
#include <functional>
#include <utility>
#include <vector>

namespace game {

template <class... Args>
class Listeners {
public:
    using Callback = std::function<void(Args...)>;

    // The id to remove the listener with; never 0.
    int Add(Callback callback) {
        entries_.emplace_back(++lastId_, std::move(callback));
        return lastId_;
    }
    void Remove(int id) {
        std::erase_if(entries_, [id](const auto& entry) { return entry.first == id; });
    }
    bool Empty() const { return entries_.empty(); }

    void Notify(const Args&... args) const {
        const auto entries = entries_;  // a listener may add or remove listeners
        for (const auto& [id, callback] : entries)
            if (callback && Contains(id)) callback(args...);
    }

private:
    bool Contains(int id) const {
        for (const auto& entry : entries_)
            if (entry.first == id) return true;
        return false;
    }

    std::vector<std::pair<int, Callback>> entries_;
    int lastId_ = 0;
};

}  // namespace game

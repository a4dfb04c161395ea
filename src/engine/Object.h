#pragma once
// Base of everything the world owns, and the handle that outlives it safely.
#include <cstdint>
#include <cstddef>
#include <functional>
#include <string_view>
#include <type_traits>

namespace engine {

class World;

class Object {
public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;

    // Unique for the life of the process; renewed when a pooled object is reused.
    uint64_t serial() const { return serial_; }
    uint32_t slot() const { return slot_; }

private:
    friend class World;
    uint32_t slot_ = UINT32_MAX;
    uint64_t serial_ = 0;
};

namespace detail {
struct HandleSlot {
    Object* ptr = nullptr;
    uint64_t serial = 0;  // 0 while the slot is free
};
// The current world's slot table, published by the world whenever it changes
// or grows, so a handle resolves inline without a call.
struct HandleTable {
    const HandleSlot* slots = nullptr;
    uint32_t count = 0;
};
extern HandleTable g_handles;
}  // namespace detail

// Looks a slot up in the current world; null when the object there is gone.
inline Object* ResolveObject(uint32_t slot, uint64_t serial) {
    const detail::HandleTable& table = detail::g_handles;
    if (slot >= table.count) return nullptr;
    const detail::HandleSlot& s = table.slots[slot];
    return s.serial == serial ? s.ptr : nullptr;
}

namespace detail {
// Prints which handle type was dereferenced while empty, then aborts.
// `signature` is the compiler's name of the calling function, naming the type.
[[noreturn]] void EmptyRefDereferenced(std::string_view signature);
}  // namespace detail

// A handle that reads empty once its object is destroyed, or once a pooled
// object has been despawned and spawned again (a new use is a new object).
//
// Two handles are equal when they name the same use of the same object, or
// when both were never set (made empty, from null, or Reset). That identity
// never changes: a handle stays equal to its copies after its object is gone,
// and it does not become equal to an empty handle then, so handles keep their
// place as keys of sets and maps, and equal handles hash equal. Whether the
// object is still there is a separate question: `!ref`, `IsNull()`, and the
// comparison with a pointer (`ref == nullptr`, `ref == p`), which compares
// what the handle resolves to now.
//
// `->` and `*` on a handle that resolves to nothing stop the program with the
// handle's type in debug builds; in release they are undefined, as with a
// null pointer.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) {
        // Through the base: game classes may have members named slot or serial.
        if (const Object* o = p) {
            slot_ = o->slot();
            serial_ = o->serial();
        }
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) : slot_(o.slotIndex()), serial_(o.serialNumber()) {}

    T* Get() const {
        if (serial_ == 0) return nullptr;
        return static_cast<T*>(ResolveObject(slot_, serial_));
    }
    T* operator->() const { return Checked(); }
    T& operator*() const { return *Checked(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool IsNull() const { return Get() == nullptr; }
    void Reset() {
        slot_ = UINT32_MAX;
        serial_ = 0;
    }
    // The serial alone names one use of one object; empty handles all have 0.
    bool operator==(const Ref& o) const { return serial_ == o.serial_; }
    bool operator==(const T* p) const { return Get() == p; }

    uint32_t slotIndex() const { return slot_; }
    uint64_t serialNumber() const { return serial_; }

private:
    T* Checked() const {
        T* p = Get();
#ifndef NDEBUG
        if (!p) detail::EmptyRefDereferenced(__PRETTY_FUNCTION__);
#endif
        return p;
    }

    uint32_t slot_ = UINT32_MAX;
    uint64_t serial_ = 0;
};

}  // namespace engine

template <class T>
struct std::hash<engine::Ref<T>> {
    size_t operator()(const engine::Ref<T>& r) const noexcept { return std::hash<uint64_t>()(r.serialNumber()); }
};

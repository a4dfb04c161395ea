#pragma once
// A handle to an object whose class has a member named `slot` (cells' and
// obstacles' link to their cell). That member hides Object::slot(), which
// the handle's own constructor calls, so such handles are built from the
// object's Object base here instead; a handle's value does not depend on its
// type, so the bits of the base handle are the typed handle.
#include <bit>

#include "engine/Object.h"

namespace game {

template <class T>
engine::Ref<T> RefOf(T* p) {
    static_assert(sizeof(engine::Ref<T>) == sizeof(engine::Ref<engine::Object>));
    return std::bit_cast<engine::Ref<T>>(engine::Ref<engine::Object>(static_cast<engine::Object*>(p)));
}

}  // namespace game

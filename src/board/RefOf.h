#pragma once
// Kept for the call sites that used to need it: a handle is now built from any
// pointer directly, whatever members its class has.
#include "engine/Object.h"

namespace game {

template <class T>
engine::Ref<T> RefOf(T* p) {
    return engine::Ref<T>(p);
}

}  // namespace game

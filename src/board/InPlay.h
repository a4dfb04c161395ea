#pragma once
// A board object still in play: a handle to a pooled piece keeps reading
// until the piece is spawned again, so one that went back to its pool must
// also count as gone.
#include "engine/GameObject.h"
#include "engine/Object.h"

namespace game {

template <class T>
T* InPlay(const engine::Ref<T>& ref) {
    T* object = ref.Get();
    return object && object->gameObject().activeInHierarchy() ? object : nullptr;
}

}  // namespace game

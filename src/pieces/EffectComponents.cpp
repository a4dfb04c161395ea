#include "pieces/EffectComponents.h"

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "pieces/SimplePool.h"

namespace game {

void AutoDestroy::OnEnable() {
    removalTime = engine::Time::Now() + DelTime;
    isDestroy = false;
}

void AutoDestroy::OnUpdate() {
    if (!isDestroy && engine::Time::Now() > removalTime) Remove();
}

// The despawn disables the object (or destroys it, which disables it at
// the end of the frame): the flag keeps that from despawning it twice.
void AutoDestroy::OnDisable() {
    if (!isDestroy) Remove();
}

void AutoDestroy::Remove() {
    isDestroy = true;
    if (!gameObject().isPendingDestroy()) SimplePool::Despawn(&gameObject());
}

void AutoVisible::OnUpdate() {
    if (to > 0) {
        to -= engine::Time::DeltaTime();
        return;
    }
    Disable();
    to = timeOut;
}

void AutoVisible::Disable() {
    if (isAutoDestroy)
        world().Destroy(&gameObject());
    else
        gameObject().SetActive(false);
}

void AutoInvisible::Disable() { gameObject().SetActive(false); }

void BaseObject::Disable() { gameObject().SetActive(false); }

void BaseObject::Destroy() { world().Destroy(&gameObject()); }

void BaseObject::OnDisable() {
    if (!gameObject().isPendingDestroy()) SimplePool::Despawn(&gameObject());
}

}  // namespace game

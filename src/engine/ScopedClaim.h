#pragma once
// One raise of a counter that lives in an object (a busy counter of a
// component), lowered exactly once: by Release(), or when the claim goes out
// of scope. A claim held by a routine across a wait is released also when the
// routine is stopped mid-wait (its owner destroyed or deactivated, a pool
// taking the object back, StopRoutine, the world ending): stopping destroys
// the routine's frame, and with it the claim.
//
//   Routine Swap(Ref<GameMain> gm) {
//       ScopedClaim busy(*gm, &GameMain::animate);   // animate + 1
//       co_await WaitSeconds(0.2f);
//   }                                                 // animate - 1, however it ends
//
// The owner is held through a handle: a claim whose owner is gone (or was
// despawned and reused) lowers nothing. Works with any counter that has
// prefix ++ and --.
#include <type_traits>
#include <utility>

#include "engine/Object.h"

namespace engine {

template <class Owner, class Counter>
class ScopedClaim {
    static_assert(std::is_base_of_v<Object, Owner>, "the counter's owner is an engine object");

public:
    // The member may be one of a base class of Owner.
    ScopedClaim(Owner& owner, Counter std::type_identity_t<Owner>::*counter) : owner_(&owner), counter_(counter) {
        ++(owner.*counter_);
    }
    ~ScopedClaim() { Release(); }

    ScopedClaim(const ScopedClaim&) = delete;
    ScopedClaim& operator=(const ScopedClaim&) = delete;
    // The raise moves with the claim: only the new holder lowers it.
    ScopedClaim(ScopedClaim&& o) noexcept
        : owner_(o.owner_), counter_(o.counter_), held_(std::exchange(o.held_, false)) {}
    ScopedClaim& operator=(ScopedClaim&&) = delete;

    // Lowers the counter now (once; later calls and the destructor do nothing).
    void Release() {
        if (!held_) return;
        held_ = false;
        if (Owner* o = owner_.Get()) --(o->*counter_);
    }
    bool held() const { return held_; }

private:
    Ref<Owner> owner_;
    Counter Owner::*counter_;
    bool held_ = true;
};

}  // namespace engine

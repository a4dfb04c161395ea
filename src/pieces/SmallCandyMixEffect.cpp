#include "pieces/SmallCandyMixEffect.h"

#include "engine/GameObject.h"
#include "engine/Log.h"

namespace game {

void SmallCandyMixEffect::Rolling(Side direction) {
    static bool logged = false;
    if (!logged) {
        logged = true;
        engine::Log::Warning("FennickGame SmallCandyMixEffect Rolling: the candy roll does not play yet; "
                             "the candy is removed at once");
    }
    rollingDirection = direction;
    destroingLock = false;
    destroing = true;
    StartRoutine(DestroyChipFunction());
}

}  // namespace game

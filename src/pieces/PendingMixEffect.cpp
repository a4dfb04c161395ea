/*
 * Warns about an effect without a show of its own, then starts the inherited destruction routine
 * immediately.
 */
#include "pieces/PendingMixEffect.h"

#include <set>
#include <string>

#include "engine/GameObject.h"
#include "engine/Log.h"

namespace game {

void PendingMixEffect::StartMixEffect() {
    static std::set<std::string> logged;
    // The set is shared by all instances, and insert reports true just for a new name.
    if (logged.insert(gameObject().name()).second)
        engine::Log::Warning("FennickGame PendingMixEffect StartMixEffect: the effect '" + gameObject().name() +
                             "' does not play yet; its cells are released at once");
    destroingLock = false;
    destroing = true;
    StartRoutine(DestroyChipFunction());
}

}  // namespace game

// The pastry-bag and slime steps of the board's own turn.
#include <vector>

#include "board/BoardManager.h"
#include "foundation/Utils.h"
#include "pieces/GreenSlimeParent.h"
#include "pieces/PastryBag.h"
#include "play/GameMain.h"

namespace game {
namespace {

constexpr float kQuietSeconds = 0.1f;

}  // namespace

// Bags start one frame apart and may overlap; the step waits for the last
// one started. A turn that broke a chocolate-jail goal object shoots nothing.
engine::Routine GameMain::DoShotPastryBag() {
    co_await Utils::WaitFor([this] { return CanIWait(); }, kQuietSeconds);
    co_await Utils::WaitFor([this] { return CanIGravity(); }, kQuietSeconds);
    BoardManager* board = BoardManager::main.Get();
    const std::vector<engine::Ref<PastryBag>> bags = board ? board->listPastryBag : std::vector<engine::Ref<PastryBag>>{};
    engine::RoutineHandle last;
    for (const engine::Ref<PastryBag>& ref : bags) {
        if (PastryBag* bag = ref.Get(); bag && canMakeChocolateJail) last = StartRoutine(bag->ShotChocolate());
        co_await engine::NextFrame();
    }
    if (last.IsRunning()) co_await last;
    canMakeChocolateJail = true;
}

// Parents start one frame apart on themselves; the phase does not wait for
// their breeding, which holds play until the last one ends.
engine::Routine GameMain::DoBreedingSlime() {
    co_await Utils::WaitFor([this] { return CanIWait(); }, kQuietSeconds);
    BoardManager* board = BoardManager::main.Get();
    const std::vector<engine::Ref<GreenSlimeParent>> parents =
        board ? board->listSlime : std::vector<engine::Ref<GreenSlimeParent>>{};
    for (const engine::Ref<GreenSlimeParent>& ref : parents) {
        if (GreenSlimeParent* parent = ref.Get()) parent->StartRoutine(parent->DoBreeding());
        co_await engine::NextFrame();
    }
}

}  // namespace game

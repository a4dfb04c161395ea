// The crow step of the board's own turn: every crow hops (or a magical crow
// eats a special) at once, while play and falls are held.
#include <vector>

#include "board/BoardManager.h"
#include "board/SlotGravity.h"
#include "engine/ScopedClaim.h"
#include "foundation/Utils.h"
#include "pieces/Crow.h"
#include "play/GameMain.h"

namespace game {
namespace {

constexpr float kQuietSeconds = 0.1f;
// Margin after a hop; the magical crows that hop a frame late land inside it.
constexpr float kAfterMoveSeconds = 0.1f;
// An attack of a magical crow outlasts a hop by this much.
constexpr float kMagicalHitSeconds = 0.4f;

}  // namespace

engine::Routine GameMain::DoMoveCrow() {
    magicalCrowHitCount = 0;
    co_await Utils::WaitFor([this] { return CanIWait(); }, kQuietSeconds);
    if (isGameResult) co_return;
    isPlaying = false;
    isLockDrop = true;
    {
        engine::ScopedClaim moving(*this, &GameMain::animate);
        // A copy: a crow hit meanwhile leaves the board's list.
        std::vector<engine::Ref<Crow>> crows;
        if (BoardManager* board = BoardManager::main.Get()) crows = board->listCrowBlock;
        for (const engine::Ref<Crow>& ref : crows)
            if (Crow* crow = ref.Get()) crow->MoveCrow();
        co_await engine::WaitSeconds(CrowMovingTime + kAfterMoveSeconds);
        if (magicalCrowHitCount > 0) co_await engine::WaitSeconds(kMagicalHitSeconds);
        SlotGravity::Reshading();
        isLockDrop = false;
        isPlaying = true;
    }
    co_await Utils::WaitFor([this] { return CanIWait(); }, kQuietSeconds);
}

}  // namespace game

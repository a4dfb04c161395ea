// The turn operations the board calls: turn start, the end of a swap turn
// and of a booster turn. The board steps of the obstacle phase (rails,
// moving sections, rotating areas, crows, pastry bags, slime) are level
// play's; the phase here runs its fixed frame, so a turn always ends and the
// next swap is accepted.
#include "board/BoardManager.h"
#include "board/Slot.h"
#include "data/GlobalSetting.h"
#include "engine/Time.h"
#include "foundation/Utils.h"
#include "level/MapBoardData.h"
#include "play/GameMain.h"

namespace game {
namespace {

constexpr float kQuietSeconds = 0.1f;

}  // namespace

void GameMain::TurnStart() {
    engine::Time::SetTargetFrameRate(GlobalSetting::FPS);
    ComboCount = 0;
    if (BoardManager* board = BoardManager::main.Get()) {
        if (MapBoardData* record = board->boardData.get()) {
            for (auto& area : record->listMovingSlot) area.TurnStartGamePlay();
            for (auto& area : record->listRotationSlot) area.TurnStartGamePlay();
        }
        board->RemoveTutorialOutlineEffect();
    }
}

void GameMain::TurnEnd(bool /*passToBossTurn*/) {
    SetBestMovesNull();
    isTurnResultEnd = false;
    SetMoveCount(MoveCount() - 1);
    StartRoutine(waitPlayResult());
}

void GameMain::TurnEndAfterUsingBooster() {
    SetBestMovesNull();
    if (BoardManager* board = BoardManager::main.Get()) board->RemoveTutorialOutlineEffect();
    StartRoutine(waitPlayResultAfterUsingBooster(false));
}

engine::Routine GameMain::waitPlayResult() {
    co_await engine::NextFrame();
    co_await Utils::WaitFor([this] { return CanIWait(); }, kQuietSeconds);
    if (!isGameResult && !isConnectedMarzipath && !IsGameSuccess(true)) co_await waitDynamicBoard(false, 0);
    // The five-moves warning text belongs to the panel's effects.
    engine::Time::SetTargetFrameRate(GlobalSetting::LOW_FPS);
    isTurnResultEnd = true;
}

engine::Routine GameMain::waitPlayResultAfterUsingBooster(bool /*firstMove*/) {
    if (!isGameResult && !isConnectedMarzipath) {
        isTurnResultEnd = false;
        co_await engine::NextFrame();
        co_await Utils::WaitFor([this] { return CanIWait(); }, kQuietSeconds);
        co_await waitDynamicBoardCommon(false);
    }
    engine::Time::SetTargetFrameRate(GlobalSetting::LOW_FPS);
    isTurnResultEnd = true;
    EventCounter();
    TurnStart();
}

engine::Routine GameMain::waitDynamicBoard(bool firstMove, float delayTime) {
    if (!Slot::isFirstJellyComplete) co_await engine::WaitUntil([] { return Slot::isFirstJellyComplete; });
    if (delayTime > 0) co_await engine::WaitSeconds(delayTime);
    isTurnResultEnd = false;
    if (isGameResult) {
        EventCounter();
        co_return;
    }
    if (ObsPauseTurnCount != 0) {
        --ObsPauseTurnCount;
        EventCounter();
        co_return;
    }
    co_await waitDynamicBoardCommon(firstMove);
    EventCounter();
}

engine::Routine GameMain::waitDynamicBoardCommon(bool /*moveBoardForce*/) {
    if (!completeBombCandyFactory) co_await engine::WaitUntil([this] { return completeBombCandyFactory; });
    SetBestMovesNull();
}

}  // namespace game

// The turn pipeline: turn start, the end of a swap turn and of a booster
// turn, the obstacle phase with its fixed order of board steps, the
// five-moves warning and the floating texts.
#include "board/BoardManager.h"
#include "board/Slot.h"
#include "data/GlobalSetting.h"
#include "engine/ScopedClaim.h"
#include "engine/Time.h"
#include "foundation/Utils.h"
#include "level/MapBoardData.h"
#include "level/MapData.h"
#include "play/GameMain.h"
#include "play/CPanelGameUI.h"
#include "foundation/GamePools.h"
#include "foundation/SpawnStringEffect.h"
#include "pieces/SoundSFX.h"
#include "engine/Pools.h"

namespace game {
namespace {

constexpr float kQuietSeconds = 0.1f;
constexpr int kWarningMoves = 5;
constexpr float kTextShowSeconds = 0.9f;
constexpr float kFestivalTextSeconds = 1.2f;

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
    ++usedMoveCount;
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
    if (!isGameResult && !isConnectedMarzipath && !IsGameSuccess(true)) {
        co_await waitDynamicBoard(false, 0);
        if (!isGameResult && MoveCount() == kWarningMoves)
            co_await ShowTextEffect(SpawnStringEffectType::TextEffect5Move);
    }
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
    BoardManager* board = BoardManager::main.Get();
    if (board && !board->listPastryBag.empty()) co_await DoShotPastryBag();
    board = BoardManager::main.Get();
    if (board && !board->listSlime.empty()) co_await DoBreedingSlime();
    EventCounter();
}

engine::Routine GameMain::waitDynamicBoardCommon(bool moveBoardForce) {
    if (!completeBombCandyFactory) co_await engine::WaitUntil([this] { return completeBombCandyFactory; });
    if (isConnectedMarzipath || isGameResult) co_return;
    // Fixed order: rails, moving sections, rotating areas, crows. The board
    // is asked again before each step: a step may change it.
    auto board = [] { return BoardManager::main.Get(); };
    auto record = [&board] { return board() ? board()->boardData.get() : nullptr; };
    if (!moveBoardForce && board() && !board()->listRailStartSlot.empty()) co_await DoMoveRailBoard();
    if (record() && !record()->listMovingSlot.empty()) co_await DoMoveBoard(moveBoardForce);
    if (record() && !record()->listRotationSlot.empty()) co_await DoRotationBoard(moveBoardForce);
    if (!moveBoardForce && board() && !board()->listCrowBlock.empty()) co_await DoMoveCrow();
    // A digging level brings in new lines while its dig blocks near the entry side are cleared.
    if (!moveBoardForce && !isGameResult && MapData::main && MapData::main->target == GoalTarget::Digging &&
        board() && CheckDiggingCondition())
        co_await board()->ProcessDigMoveNextLine();
    SetBestMovesNull();
}


engine::Routine GameMain::ShowTextEffect(SpawnStringEffectType effectTextType) {
    float wait = showTextEffectBaseDelayTime;
    if (const BoardManager* board = BoardManager::main.Get(); !board || !board->slotGroup) co_return;
    SoundSFX::Play(SFXIndex::SlidePopupShow);
    SoundSFX::Play(SFXIndex::SlidePopupHide, false, kTextShowSeconds);
    if (effectTextType == SpawnStringEffectType::TextEffectSweetParty) SoundSFX::Play(SFXIndex::SweetFestivalStart);
    if (effectTextType == SpawnStringEffectType::TextEffectShuffle) SoundSFX::Play(SFXIndex::Shuffle);
    // The text holds the board until it has gone, also when play is stopped meanwhile.
    engine::ScopedClaim showing(*this, &GameMain::animate);
    // By handle: the text may go back to its pool (and be used again) during the frame.
    const engine::Ref<engine::GameObject> text(
        GamePools::IsEnablePoolGameEffect() ? SpawnStringEffect::GetSpawnEffectObject(effectTextType) : nullptr);
    co_await engine::NextFrame();
    if (effectTextType == SpawnStringEffectType::TextEffectSweetParty) wait = kFestivalTextSeconds;
    if (engine::GameObject* shown = text.Get())
        if (engine::Pool* pool = GamePools::IsEnablePoolGameEffect() ? GamePools::PoolGameEffect() : nullptr)
            pool->Despawn(shown, kTextShowSeconds);
    co_await engine::WaitSeconds(wait);
}

void GameMain::ThrowPurchasedMoves(int count) {
    if (CPanelGameUI* panel = CPanelGameUI::Instance()) {
        panel->ThrowPurchasedItemEffect(SpawnStringEffectType::SuccessBuyMove, count);
        return;
    }
    // Without a panel the moves land at once.
    IncreaseMoveCount(count);
    if (count == 5 || count == 3) DoGameContinue();
}

}  // namespace game

// Level start and the level loop: the board is built, the level's routines
// start, the start message is shown, and the loop judges the board between
// turns until the level is won or lost.
#include <memory>
#include <optional>
#include <vector>

#include "board/BoardManager.h"
#include "board/Slot.h"
#include "board/SlotForChip.h"
#include "data/Context.h"
#include "data/GlobalSetting.h"
#include "data/PlayerDataManager.h"
#include "data/ServerDataTable.h"
#include "engine/Random.h"
#include "engine/Sound.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "foundation/Utils.h"
#include "level/MapData.h"
#include "pieces/AnimationController.h"
#include "pieces/BlockInterface.h"
#include "pieces/Chip.h"
#include "pieces/GreenSlimeParent.h"
#include "pieces/SoundSFX.h"
#include "play/CPanelGameUI.h"
#include "play/GameMain.h"
#include "screens/PopupLiteTutorial.h"
#include "screens/PopupManager.h"
#include "screens/SceneControlManager.h"
#include "services/AdNetworkManager.h"
#include "services/AppEventManager.h"

namespace game {
namespace {

constexpr float kQuietSeconds = 0.1f;
// Compared for equality: a streak of 10 gets the help, 9 or 11 does not.
constexpr int kStreakHelpCount = 10;

// The sound starts with the level; musicDelay is how many seconds later the level music follows.
struct StartJingle {
    SFXIndex sound;
    float musicDelay;
};

// A target without a case gives no jingle, and StartProto then starts the music without a delay.
std::optional<StartJingle> JingleFor(GoalTarget target) {
    switch (target) {
        case GoalTarget::Score: return StartJingle{SFXIndex::GameStartGoalTargetNormal, 3.6f};
        case GoalTarget::BringDown: return StartJingle{SFXIndex::GameStartGoalTargetBringDown, 3.6f};
        case GoalTarget::Marzipath: return StartJingle{SFXIndex::GameStartGoalTargetMarzipath, 3.6f};
        case GoalTarget::RescueVS: return StartJingle{SFXIndex::GameStartGoalTargetVS, 4.366f};
        case GoalTarget::RescueGingerMan: return StartJingle{SFXIndex::GameStartGoalTargetGingerman, 4.366f};
        case GoalTarget::Jelly: return StartJingle{SFXIndex::GameStartGoalTargetJelly, 2.7f};
        case GoalTarget::Digging: return StartJingle{SFXIndex::GameStartGoalTargetDigging, 2.7f};
        default: return std::nullopt;
    }
}

int StreakFailCount() {
    PlayerDataManager* player = PlayerDataManager::HasInstance() ? PlayerDataManager::Instance() : nullptr;
    return player ? player->lastLevelStreakFailCount : 0;
}

}  // namespace

// Test play is recognised by the scene played before this one. It skips the start message and the
// app events sent in StartProto.
bool GameMain::IsTestPlay() {
    return SceneControlManager::HasInstance() &&
           SceneControlManager::Instance()->OldSceneType == SceneType::MapTool;
}

void GameMain::StartProto(int level) { StartProto(std::make_shared<MapData>(level)); }

// Both overloads end here. The order matters: old routines stop, counters are reset, the board is
// built, the session starts, and only then come the start message, the sounds and the zoom. A null
// mapData is replaced by a default one, so the rest can use it unchecked.
void GameMain::StartProto(std::shared_ptr<MapData> mapData) {
    if (!mapData) mapData = std::make_shared<MapData>();
    MapData::main = mapData;
    // The last level's routines give back their busy claims before the
    // counters are zeroed, so none is lowered past 0 afterwards.
    engine::Scheduler::StopAll();
    StopAllRoutines();
    // Has to come before StartBoard, or it would wipe the counters the board build has just
    // raised.
    ResetLevelStart();
    mapData->currentBoardDataIndex = 0;
    mapData->currentLineDataIndex = 0;
    if (!IsTestPlay()) AppEventManager::m_TempBox.InitGamePlay();
    if (BoardManager* board = BoardManager::main.Get()) board->StartBoard();
    StartSession(mapData->target, 0);
    if (CPanelGameUI* panel = CPanelGameUI::Instance())
        panel->Reset(0, mapData->moveCount, mapData->scorePoint, mapData->collectBlocks, mapData->gid);
    // Test play goes straight on; otherwise the same step waits for the callback of the start
    // message.
    if (IsTestPlay()) {
        ProcessAfterOnMessageStartCompleted();
    } else {
        // Closed by its own control or the back key, over no blocker.
        PopupManager::Instance()->Open(PopupType::PopupGameMessageStart, true, [self = engine::Ref<GameMain>(this)] {
            // The callback holds a Ref instead of a bare pointer, so a controller that is gone
            // when the message closes is skipped.
            if (GameMain* gm = self.Get()) gm->OnMessageStartCompleted();
        }, {}, {}, false, false, false, false, false, false);
    }
    if (CPanelGameUI* panel = CPanelGameUI::Instance()) panel->ShowUITween();
    // Silence first, so the jingle plays alone: on a BringDown level the music joins after 3.6
    // seconds.
    engine::SoundManager::Get().StopAllMusic();
    if (auto jingle = JingleFor(mapData->target)) {
        SoundSFX::Play(jingle->sound);
        StartRoutine(SoundConnectDelay(jingle->musicDelay));
    } else {
        StartRoutine(SoundConnectDelay(0));
    }
    if (!IsTestPlay())
        AppEventManager::Instance()->SendAppEventTimeSpent(AppEventManager::TimeSpentScene::Lobby, mapData->gid);
    StartCameraTween();
}

// Values a newly built controller has, which the level start must see again
// when one scene plays several levels: the board build only raises them.
void GameMain::ResetLevelStart() {
    levelCleared = false;
    usedMoveCount = 0;
    repeatedMatchCount = 0;
    targetOreoMilkHeight = 0;
    curOreoMilkHeight = -1;
    createdBringDownCount = 0;
    targetBringDownCount = 0;
    // SetupCollectGoals copies this into the total, so a leftover would turn into a goal of the
    // next level.
    targetBringDownRemainCount = 0;
    throwingIntervalCount = 0;
    StarPoint = 0;
    numberUsingAd = 0;
    // A lost level sets this and waits on it. If that routine is stopped while waiting, the flag
    // stays up and would keep firstDyanmicBoard from resuming play.
    waitContinue = false;
    isConnectedMarzipath = false;
    isConnectedOnlyMarzipath = false;
    IsGettingItem = false;
}

// The board and the background zoom in; pieces hold still until it ends.
// The hold ends on the controller's clock, so a board removed meanwhile
// (and its tween with it) cannot keep the pieces still.
void GameMain::StartCameraTween() {
    BoardManager* board = BoardManager::main.Get();
    engine::GameObject* group = board ? board->slotGroup.Get() : nullptr;
    // Leaves before the hold is raised, because EndCameraTween, which lowers it, is started only
    // at the end of this method.
    if (!group) return;
    doingStartCameraTween = true;
    // With From() the given scale is where the tween begins, and it ends at the scale the board
    // has now.
    engine::tween::Scale(group->transform(), kStartZoomBoardFrom, kStartZoomSeconds)
        .From()
        .SetEase(engine::Ease::OutQuad)
        .SetDelay(kStartZoomDelay);
    if (engine::Image* bg = UIGameBG.Get())
        engine::tween::Scale(bg->transform(), kStartZoomBackgroundFrom, kStartZoomSeconds)
            .From()
            .SetEase(engine::Ease::OutQuad)
            .SetDelay(kStartZoomDelay);
    StartRoutine(EndCameraTween());
}

engine::Routine GameMain::EndCameraTween() {
    // Delay plus duration, the full length of both tweens above.
    co_await engine::WaitSeconds(kStartZoomDelay + kStartZoomSeconds);
    doingStartCameraTween = false;
}

void GameMain::StartSession(GoalTarget sessionType, int /*limitationType*/) {
    // Stops everything a second time, so a routine started before this call is lost. StartProto
    // therefore starts its music delay and zoom routines after it.
    engine::Scheduler::StopAll();
    StopAllRoutines();
    // Class-wide: a jelly level must not inherit the mark of the level before.
    Slot::isFirstJellyComplete = sessionType != GoalTarget::Jelly;
    StartRoutine(GamePlaySession());
    if (sessionType == GoalTarget::Marzipath) StartRoutine(MarzipathRoutine());
    StartRoutine(ShowingHintRoutine());
    StartLevelRoutines();
    SetBestMovesNull();
    if (AnimationController* idle = AnimationController::Instance()) idle->ProcessAnimation();
}

engine::Routine GameMain::SoundConnectDelay(float delay) {
    if (delay > 0) co_await engine::WaitSeconds(delay);
    PlayGameBGM();
}

void GameMain::PlayGameBGM() { engine::SoundManager::Get().PlayMusic(kMusicConnection, gameMusicClip); }

void GameMain::OnMessageStartCompleted() {
    AdNetworkManager::Instance()->DestoryBanner();
    if (CPanelGameUI* panel = CPanelGameUI::Instance()) panel->UpdateTextBoosterCount();
    ProcessAfterOnMessageStartCompleted();
}

// The levels the tutorial options name open their page of the tutorial;
// only its own button closes it.
static void OpenTutorial(int level) {
    // Without a table the page is -1 as well, the value for a level that has no tutorial page.
    const int page = ServerDataTable::HasInstance() ? ServerDataTable::Instance()->GetTutorialIndex(level) : -1;
    if (page == -1) return;
    Popup* popup = PopupManager::Instance()->Open(PopupType::PopupLiteTutorial, false);
    if (auto* tutorial = dynamic_cast<PopupLiteTutorial*>(popup)) tutorial->SetData(page);
}

// Both ways of starting meet here, with the board already built. It starts the opening steps as
// routines and returns at once, so they run side by side with the session loop.
void GameMain::ProcessAfterOnMessageStartCompleted() {
    const int streak = StreakFailCount();
    // The opening runs at the full frame rate; firstDyanmicBoard lowers it again when it is done.
    engine::Time::SetTargetFrameRate(GlobalSetting::FPS);
    if (MapData::main && MapData::main->target == GoalTarget::Jelly)
        if (BoardManager* board = BoardManager::main.Get()) {
            board->GenerateJellyFirst();
            board->GenerateEmptyTile();
        }
    const bool road = MapData::main && MapData::main->target == GoalTarget::Marzipath;
    // Holds GamePlaySession at its first wait until play is resumed, so the road's board steps are
    // not judged as turns.
    if (road) isPlaying = false;
    StartRoutine(firstDyanmicBoard(road ? 1.0f : 0.0f));
    OpenTutorial(MapData::main ? MapData::main->gid : 0);
    if (rewardMove3ByADStart) {
        // Cleared before the moves are given, so the reward is paid once and does not return at
        // the next level start.
        rewardMove3ByADStart = false;
        ThrowPurchasedMoves(3);
    }
    // At a streak of exactly 10 the boosters come a second later, as playWithBuffItems also places
    // a piece then.
    StartRoutine(IEShowBoostItem(streak == kStreakHelpCount ? 2.0f : 1.0f));
}

// Runs the opening board steps in sequence, with isFirstBoardSetting up for their whole length.
// The help piece has to be finished before the turn is marked as ended.
engine::Routine GameMain::firstDyanmicBoard(float delayTime) {
    isFirstBoardSetting = true;
    co_await engine::NextFrame();
    co_await waitDynamicBoard(true, delayTime);
    if (StreakFailCount() == kStreakHelpCount) co_await playWithBuffItems(6, 1);
    if (PlayerDataManager::HasInstance()) PlayerDataManager::Instance()->SaveBoosterData();
    // From here on GamePlaySession may judge a loss; until this is set, having no moves left is
    // not enough.
    isTurnResultEnd = true;
    engine::Time::SetTargetFrameRate(GlobalSetting::LOW_FPS);
    isFirstBoardSetting = false;
    // A road level leaves play paused for its board steps; when none of them
    // resumed it, play resumes here, or the level would never take input.
    // Slime still breeding resumes play itself when it ends.
    if (!isPlaying && !isGameResult && !waitContinue && GreenSlimeParent::WorkingCount() == 0) isPlaying = true;
}

// Collects pieces in crushable cells that are not already being destroyed. The result holds bare
// pointers, so callers use it before their next wait, while the board is still as it was read.
std::vector<Chip*> GameMain::UsablePieces() const {
    std::vector<Chip*> found;
    BoardManager* board = BoardManager::main.Get();
    if (!board) return found;
    for (const auto& ref : board->slots) {
        Slot* slot = ref.Get();
        if (!slot || !slot->canBeCrush) continue;
        SlotForChip* holder = slot->slotForChip.Get();
        Chip* chip = holder ? holder->GetChip() : nullptr;
        if (chip && !chip->destroing) found.push_back(chip);
    }
    return found;
}

// Hands out the boosters chosen before the level: entry 0 gives five moves, entry 1 two simple
// bombs, entry 2 one ColorHBomb and one ColorVBomb. Each entry is zeroed before its effect, so it
// is spent once.
engine::Routine GameMain::IEShowBoostItem(float timeWait) {
    co_await engine::WaitSeconds(timeWait);
    auto& chosen = Context::numberBooster;
    if (chosen[0] == 1) {
        chosen[0] = 0;
        ThrowPurchasedMoves(5);
    }
    if (chosen[1] == 0 && chosen[2] == 0) co_return;
    // Collected after the wait, so the list shows the board as it is now. Both placements share
    // it.
    std::vector<Chip*> candidates;
    for (Chip* chip : UsablePieces())
        if (chip->chipType == ChipType::SimpleChip) candidates.push_back(chip);
    if (chosen[1] == 1) {
        chosen[1] = 0;
        PlacePreLevelSpecials(Powerup::SimpleBomb, Powerup::SimpleBomb, candidates);
    }
    if (chosen[2] == 1) {
        chosen[2] = 0;
        PlacePreLevelSpecials(Powerup::ColorHBomb, Powerup::ColorVBomb, candidates);
    }
}

// Fewer than two candidates place as many specials as there are candidates.
void GameMain::PlacePreLevelSpecials(Powerup first, Powerup second, std::vector<Chip*>& candidates) {
    // The order decides the cells, so shuffling and taking from the front picks distinct random
    // pieces.
    Utils::Shuffle(candidates);
    BoardManager* board = BoardManager::main.Get();
    const Powerup kinds[2] = {first, second};
    int placed = 0;
    for (; placed < 2 && placed < static_cast<int>(candidates.size()); ++placed) {
        SlotForChip* holder = candidates[placed]->parentSlot.Get();
        Slot* slot = holder ? holder->slot.Get() : nullptr;
        // A candidate without a cell still uses up its turn and its kind, since the loop counter
        // moves on.
        if (!board || !slot) continue;
        board->AddPowerup(slot->x, slot->y, kinds[placed], -1);
        SoundSFX::PlayCap(SFXIndex::Fusion);
    }
    // Removes the pieces just used, so the next call cannot pick them again. With three candidates
    // the first call takes two, and the second places only its first kind on the last one.
    candidates.erase(candidates.begin(), candidates.begin() + placed);
}

// Waits for a calm board, turns one random uncovered simple piece into a rainbow bomb, then holds
// a second so the caller's next steps come after it is seen.
engine::Routine GameMain::playWithBuffItems(int /*buffID*/, int /*rewardCount*/) {
    co_await Utils::WaitFor([this] { return CanIWait(); }, kQuietSeconds);
    // Only pieces whose cell holds nothing that keeps a piece inside; picking
    // from these alone ends even when every simple piece is covered.
    std::vector<Chip*> free;
    for (Chip* chip : UsablePieces()) {
        if (chip->chipType != ChipType::SimpleChip) continue;
        SlotForChip* holder = chip->parentSlot.Get();
        Slot* slot = holder ? holder->slot.Get() : nullptr;
        BlockInterface* block = slot ? slot->GetBlock() : nullptr;
        if (slot && !(block && MapData::IsBlockTypeIncludingChip(block->blockType))) free.push_back(chip);
    }
    // With nothing to pick from there is no valid index to draw, so the help is left out.
    if (free.empty()) co_return;
    // The upper bound is exclusive: three pieces give 0 to 2. This changes the board, so it draws
    // from the game's own source and not from the looks' source the hints use.
    Chip* pick = free[engine::Random::Global().Range(0, static_cast<int>(free.size()))];
    // Needs no null test: the loop above kept only pieces with a holder and a cell, and nothing
    // has waited since.
    Slot* slot = pick->parentSlot->slot.Get();
    if (BoardManager* board = BoardManager::main.Get()) board->AddPowerup(slot->x, slot->y, Powerup::RainbowBomb, -1);
    SoundSFX::Play(SFXIndex::MakeDailyRewardBuffItem);
    co_await engine::WaitSeconds(1.0f);
}

// The level loop. Each pass waits for play and a quiet board, tests for a win, then for a loss,
// and finally shuffles if needed. A win ends the routine, while a loss only parks it, so the level
// can go on in the same loop.
engine::Routine GameMain::GamePlaySession() {
    // Comes first because the app event data on the next line takes the counts it fills.
    SetupCollectGoals();
    AppEventManager::m_TempBox.SetTotalCollectCount(countOfEachTargetCount);
    ActiveNumberChocolate(1);
    auto quiet = [this] { return CanIWait() && completeBombCandyFactory; };
    auto nextTurn = [this] { return CanINextTurn(); };
    for (;;) {
        if (!isPlaying) co_await engine::WaitUntil([this] { return isPlaying; });
        if (!quiet()) co_await engine::WaitUntil(quiet);
        if (IsGameSuccess(false)) {
            ResultGameWin();
            co_return;
        }
        // Only the looser test passes so far. Waiting here for the strict one keeps the loss test
        // below from ending a level that is about to be won.
        if (IsGameSuccess(true)) {
            co_await engine::WaitUntil([this] { return IsGameSuccess(false); });
            ResultGameWin();
            co_return;
        }
        // Tested after both wins, so a goal reached with the last move still counts as won.
        if (MoveCount() <= 0 && isTurnResultEnd) {
            const int firstStar = MapData::main ? MapData::main->scorePoint[0] : 0;
            // With a first star at 1000, a score of 900 gives ScoreNoStar; 1000 or more means the
            // goal itself was missed.
            ResultGameLose(score < firstStar ? GameFailResultReason::ScoreNoStar
                                             : GameFailResultReason::MissionFailed);
            waitContinue = true;
            // Sleeps until waitContinue is cleared elsewhere, then the pass carries on.
            co_await engine::WaitWhile([this] { return waitContinue; });
        }
        if (!nextTurn()) co_await engine::WaitUntil(nextTurn);
        if (isGameResult) {
            // The waits above are skipped when their conditions already hold, so without this
            // frame the loop could spin without giving control back.
            co_await engine::NextFrame();
            continue;
        }
        co_await Utils::WaitFor(nextTurn, kQuietSeconds);
        if (fillingMilkEffectCount != 0) co_await engine::WaitUntil([this] { return fillingMilkEffectCount == 0; });
        // Allows one shuffle check per board event: at eventCount 7 and shuffleOrder 6 it runs and
        // stores 7, and the next pass skips it until the count rises.
        if (isPlaying && eventCount > shuffleOrder) {
            shuffleOrder = eventCount;
            co_await AutoShuffle();
        }
        co_await Utils::WaitFor(nextTurn, kQuietSeconds);
        co_await engine::NextFrame();
    }
}

}  // namespace game

namespace game {

// Runs on the Scheduler and not as the controller's own routine, which is why a level start stops
// both. It gets a Ref because it is not tied to the controller's life.
void GameMain::StartLevelRoutines() { engine::Scheduler::Start(FindingSolutionsRoutine(engine::Ref<GameMain>(this))); }

engine::Routine GameMain::AutoShuffle() { co_await Shuffle(false); }

}  // namespace game

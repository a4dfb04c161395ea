// Level end: the win with its bonus festival, the loss with its continue
// offer, the quit and the retry, and the way out of the game scene.
#include <algorithm>
#include <memory>
#include <vector>

#include "board/BoardManager.h"
#include "foundation/Side.h"
#include "board/Slot.h"
#include "board/SlotForChip.h"
#include "data/Context.h"
#include "data/GlobalSetting.h"
#include "data/LocalDataString.h"
#include "data/PlayerDataManager.h"
#include "data/ServerDataTable.h"
#include "engine/Prefs.h"
#include "engine/Routine.h"
#include "engine/Sound.h"
#include "engine/Time.h"
#include "foundation/Utils.h"
#include "level/MapBoardData.h"
#include "level/MapData.h"
#include "pieces/BlockInterface.h"
#include "pieces/Chip.h"
#include "pieces/SoundSFX.h"
#include "play/CPanelGameUI.h"
#include "play/GameMain.h"
#include "play/ScoreManager.h"
#include "screens/LobbyManager.h"
#include "screens/PopupGameStart.h"
#include "screens/PopupManager.h"
#include "screens/UIManager.h"
#include "screens/SceneControlManager.h"
#include "services/AdNetworkManager.h"
#include "services/AppEventManager.h"
#include "services/FirebaseAnalytics.h"

namespace game {
namespace {

// Prefs key of the stored loss streak. AppEventGameFail raises it and PopupOpenWin sets it back to
// 0.
constexpr const char* kCountFailStreak = "CountFailStreak";
constexpr const char* kRating = "Rating";
// Compared with a strict greater-than, so level 31 is the first whose Next button can bring up the
// rating question.
constexpr int kRatingFromLevel = 30;
constexpr float kFestivalConvertWait = 0.16f;
constexpr float kFestivalFirstSetOffWait = 0.1f;
constexpr float kFestivalStepWait = 0.4f;

// Null while no player data manager exists, so a caller tests the result or has already passed
// IsPlayersCurrentLevel, which is false without a player.
PlayerDataManager* Player() { return PlayerDataManager::HasInstance() ? PlayerDataManager::Instance() : nullptr; }

// Falls back to 0 when no map record is loaded, and follows MapData::main: once that is replaced,
// it returns the new level.
int LevelId() { return MapData::main ? MapData::main->gid : 0; }

// Keeps the stored fail streak tied to the frontier level: winning or losing a replay of another
// level leaves lastLevelStreakFailCount as it is.
bool IsPlayersCurrentLevel() {
    PlayerDataManager* player = Player();
    return player && player->CurrentLevelNo == LevelId();
}

// The kinds a festival round sets off. A piece that is neither one of these nor a SimpleChip is
// passed over by the round, neither converted nor fired.
bool IsSpecial(ChipType kind) {
    return kind == ChipType::SimpleBomb || kind == ChipType::RainbowBomb || kind == ChipType::HBomb ||
           kind == ChipType::VBomb || kind == ChipType::CandyChip;
}

void LoadScene(SceneType type) {
    SceneControlManager::Instance()->LoadScene(type, SceneChangeEffect::Color, engine::Color{0, 0, 0, 1});
}

AppEventManager& Events() { return *AppEventManager::Instance(); }
AppEventTempBox& TempBox() { return AppEventManager::m_TempBox; }

// The live level funnel reports only the player's frontier level.
void LogPlayLevel(const char* result) {
    PlayerDataManager* player = Player();
    if (player && Context::CurrentLevel == player->CurrentLevelNo) FirebaseAnalytics::LogPlayLevel(Context::CurrentLevel, result);
}

void AskInterstitial(const char* placement) { AdNetworkManager::Instance()->ShowInterstitialAdOrRewardAd(placement); }

// The board goes last: popups are closed and the scheduler's routines stopped first, so none of
// them resumes on a board that has been removed.
void StopEverything() {
    PopupManager::Instance()->CloseAll();
    engine::Scheduler::StopAll();
    if (BoardManager* board = BoardManager::main.Get()) board->RemoveBoard();
}

}  // namespace

// --- Win -------------------------------------------------------------------

void GameMain::ResultGameWin() {
    if (IsTestPlay()) {
        BackToMapTool();
        return;
    }
    // The first result wins. Both ResultGameWin and ResultGameLose set this flag and return early
    // when it is set, so a level can't be won and lost at once; only DoGameContinue clears it
    // here.
    if (isGameResult) return;
    UIManager::CancelBooster();
    engine::SoundManager::Get().StopAllMusic();
    isPlaying = false;
    isGameResult = true;
    if (CPanelGameUI* panel = CPanelGameUI::Instance()) panel->HideUITween();
    DoStartSweetFestival();
    // A true answer also means that a player exists, which is why Player() is dereferenced without
    // a test. The count in memory and its stored copy are cleared together.
    if (IsPlayersCurrentLevel()) {
        Player()->lastLevelStreakFailCount = 0;
        engine::Prefs::SetInt(PlayerDataManager::KEY_LEVEL_STREAK_FAIL, 0);
    }
}

void GameMain::DoStartSweetFestival() {
    SoundSFX::Play(SFXIndex::SweetFestivalFireworks);
    StartRoutine(ProcessSweetFestival());
}

// Runs the bonus from start to win popup: festival rounds repeat until one sets nothing off, then
// the board settles and PopupOpenWin records the result. The frame rate is raised for the
// duration, and both ways out lower it again before the popup opens.
engine::Routine GameMain::ProcessSweetFestival() {
    engine::Time::SetTargetFrameRate(GlobalSetting::FPS);
    isBonusTime = true;
    PopupManager::Instance()->CloseAll();
    // Taken before the rounds spend the moves down, because the win events report how many moves
    // the player had left.
    remainMoveCount = MoveCount();
    // Reset once per festival, not per round, so the cycle of powerups carries on from one round
    // to the next.
    festivalOrder = 0;
    bool anySpecial = false;
    {
        // The raw piece pointers live only in this block, which closes before the first wait;
        // pieces may be gone after one.
        const std::vector<Chip*> pieces = UsablePieces();
        if (pieces.empty()) {
            engine::Time::SetTargetFrameRate(GlobalSetting::LOW_FPS);
            PopupOpenWin();
            co_return;
        }
        anySpecial = std::any_of(pieces.begin(), pieces.end(), [](Chip* c) { return IsSpecial(c->chipType); });
    }
    engine::SoundHandle loop;
    // With no special on the board and no moves left nothing can go off, so the banner and the
    // loop sound are skipped. The single round below then finds nothing to do and ends the
    // festival.
    if (anySpecial || MoveCount() > 0) {
        co_await ShowTextEffect(SpawnStringEffectType::TextEffectSweetParty);
        loop = SoundSFX::Play(SFXIndex::SweetFestivalLoop, true);
    }
    if (BoardManager* board = BoardManager::main.Get())
        if (board->boardData) board->boardData->AddChipTypeInRandomList();
    // Shared, not a reference to a local here: a routine keeps none across its waits.
    const auto more = std::make_shared<bool>(true);
    // At least one round runs, since the flag starts true. Each round writes its outcome through
    // the shared flag, and only the first is told to pause between its set-offs.
    for (bool first = true; *more; first = false) co_await SweetFestivalStep(first, more);
    // The handle stays empty when the banner was skipped, so no end sound follows in that case.
    // The end sound is kept in a member so that OnEventWinPopupNext can cut it off.
    if (loop.IsPlaying()) {
        loop.Stop();
        endSound = SoundSFX::Play(MapData::IsHardLevel(LevelId()) ? SFXIndex::HardLevelEnd : SFXIndex::SweetFestivalEnd);
    }
    // Falls and removals begun by the last round have to finish before the popup covers the board.
    if (!CanIWait()) co_await engine::WaitUntil([this] { return CanIWait(); });
    co_await engine::WaitSeconds(kFestivalStepWait);
    engine::Time::SetTargetFrameRate(GlobalSetting::LOW_FPS);
    PopupOpenWin();
}

// One round: remaining moves turn simple pieces into specials, then every
// special goes off. Another round follows only when something went off: a
// board with moves left but no usable piece ends the festival, and so does a
// special whose cell's obstacle takes every hit in its place and stays. An
// obstacle that starts its removal counts: its special goes next round.
engine::Routine GameMain::SweetFestivalStep(bool firstStep, std::shared_ptr<bool> more) {
    // Indexed by festivalOrder, which runs 0, 1, 2 and back to 0: four moves give ColorHBomb,
    // ColorVBomb, SimpleBomb and ColorHBomb again.
    static constexpr Powerup kOrder[3] = {Powerup::ColorHBomb, Powerup::ColorVBomb, Powerup::SimpleBomb};
    if (!CanIWait()) co_await engine::WaitUntil([this] { return CanIWait(); });
    // Cells are remembered rather than pieces, because a conversion replaces the piece and the
    // waits below let others vanish. Whatever the cell holds is looked up again when its turn
    // comes.
    std::vector<engine::Ref<Slot>> setOff;
    std::vector<Chip*> targets;
    // Specials already on the board are queued first, so they go off before the ones made from
    // moves in this round.
    for (Chip* chip : UsablePieces()) {
        if (IsSpecial(chip->chipType)) setOff.push_back(chip->parentSlot->slot);
        else if (chip->chipType == ChipType::SimpleChip) targets.push_back(chip);
    }
    // Spreads the conversions at random instead of following the order in which the pieces were
    // listed.
    Utils::Shuffle(targets);
    std::vector<engine::Ref<Slot>> targetCells;
    for (Chip* chip : targets) targetCells.push_back(chip->parentSlot->slot);
    for (const engine::Ref<Slot>& cell : targetCells) {
        // Whichever runs out first ends the conversions. With 5 moves and 3 simple pieces, 3 are
        // converted and 2 moves stay for the next round, if this one sets something off.
        if (MoveCount() <= 0) break;
        Slot* slot = cell.Get();
        BoardManager* board = BoardManager::main.Get();
        // Skips before the move is charged, so a cell that has disappeared costs nothing.
        if (!slot || !board) continue;
        // Each converted piece costs one move and earns one RemainMove score unit, so the leftover
        // moves turn into points here.
        SetMoveCount(MoveCount() - 1);
        SetScore(ScoreManager::Add(Score(), ScoreManager::Instance().GetScoreUnit(ScoreType::RemainMove)));
        SoundSFX::PlayCap(SFXIndex::Fusion);
        board->AddPowerup(slot->x, slot->y, kOrder[festivalOrder], -1);
        festivalOrder = (festivalOrder + 1) % 3;
        // The new special joins the queue and goes off in this same round.
        setOff.push_back(cell);
        co_await engine::WaitSeconds(kFestivalConvertWait);
    }
    bool wentOff = false;
    for (const engine::Ref<Slot>& cell : setOff) {
        Slot* slot = cell.Get();
        Chip* chip = slot ? slot->GetChip() : nullptr;
        // An earlier blast may have emptied the cell, put its piece into destruction, or let a
        // simple piece fall in. None of these is a special to set off.
        if (!chip || chip->chipType == ChipType::SimpleChip || chip->destroing) continue;
        BlockInterface* block = slot->GetBlock();
        // Sampled before the hit and compared after it, so only a removal that this hit started
        // counts as progress; an obstacle already on its way out does not.
        const bool blockStood = block && !block->destroying;
        if (chip->DestroyChip(-1, Side::Null, false)) wentOff = true;
        if (blockStood && block->destroying) wentOff = true;
        if (firstStep) co_await engine::WaitSeconds(kFestivalFirstSetOffWait);
    }
    *more = wentOff;
    // Gives the blasts time before the next round; the last round, where nothing went off, returns
    // without the pause.
    if (wentOff) co_await engine::WaitSeconds(kFestivalStepWait);
}

void GameMain::PopupOpenWin() {
    if (IsTestPlay()) return;
    // What the level's end writes goes to disk in one save.
    engine::Prefs::Batch oneSave;
    levelCleared = true;
    const int level = LevelId();
    const int stars = std::max(1, StarPoint);
    TempBox().didClearLastPlayedLevel = 1;
    ++TempBox().sessionGameClearCount;
    Events().SendAppEventLevelClear(level, stars, score, remainMoveCount);
    Events().SendAppEventLevelClearScore(level, stars, score, remainMoveCount);
    Events().SendAppEventCreateSpecialBlock(level, true);
    Events().SendAppEventMISCUnMatchedMove(AppEventManager::UnmatchedMoveReason::Clear, level);
    Events().SendAppEventShuffleOccurred(level, true, shuffleOccurredCount);
    TempBox().countFailStreak = 0;
    // Raises StarPoint to the highest threshold reached and never lowers it; a threshold of 0 is
    // ignored. With thresholds 1000, 2000 and 3000, a score of 2500 gives 2 stars.
    if (MapData::main)
        for (int star = 0; star < 3; ++star)
            if (MapData::main->scorePoint[star] > 0 && score >= MapData::main->scorePoint[star])
                StarPoint = std::max(StarPoint, star + 1);
    // The stored streak has to be cleared along with the one in memory, since AppEventGameFail
    // counts on from the stored value.
    engine::Prefs::SetInt(kCountFailStreak, 0);
    engine::Prefs::SetInt(LocalDataString::GetString(LocalDataString::StringIndex::IsDecreasingLife), 0);
    LogPlayLevel("win");
    // A win is recorded with at least one star, even when the score reached no threshold.
    if (PlayerDataManager* player = Player()) player->UpdateLevelScore(LevelId(), score, std::max(1, StarPoint));
    DoGameResultProcess(true, GameFailResultReason::None);
}

void GameMain::DoGameResultProcess(bool isSuccess, GameFailResultReason /*reason*/) {
    // From here on OnBackKey leaves the key alone, so the quit popup can't open over the result.
    outOfGame = true;
    if (IsTestPlay()) return;
    if (isSuccess) OpenClearPopup();
    else ProcessGameLose();
}

void GameMain::OpenClearPopup() {
    TempBox().adAccessedBy = AppEventManager::kGameStartAutomaticPopup;
    // The popup's callbacks fire later, so they hold a Ref and do nothing if this object is gone
    // by then.
    const engine::Ref<GameMain> self(this);
    Popup* popup = PopupManager::Instance()->Open(
        PopupType::PopupGameStart, false,
        [self] {
            if (GameMain* gm = self.Get()) gm->OnEventWinPopupClose();
        },
        [self] {
            if (GameMain* gm = self.Get()) gm->OnEventWinPopupNext();
        });
    // The cast gives null both for no popup and for one of another type, and the result is then
    // simply not filled in.
    if (auto* result = dynamic_cast<PopupGameStart*>(popup))
        result->SetPopupLevelSuccess(score, LevelId(), MapData::main ? static_cast<int>(MapData::main->target) : 0,
                                     std::max(1, StarPoint), false, PoupGameStartType::GameResult);
}

void GameMain::OnEventWinPopupNext() {
    if (LevelId() > kRatingFromLevel && engine::Prefs::GetInt(kRating, 0) == 0) {
        // Stored before the popup opens, because its callbacks call this method again: the second
        // pass reads 1, skips the question and goes on to the next level.
        engine::Prefs::SetInt(kRating, 1);
        auto next = [self = engine::Ref<GameMain>(this)] {
            if (GameMain* gm = self.Get()) gm->OnEventWinPopupNext();
        };
        // Yes opens the store page with the platform's browser; every answer goes on.
        PopupManager::Instance()->OpenCommonPopup(PopupType::PopupCommonYesNo, "Rating",
                                                  "show your love by giving us 5 stars!", next, next, next, true);
        return;
    }
    if (endSound.IsPlaying()) endSound.Stop();
    engine::SoundManager::Get().StopAllMusic();
    StopAllRoutines();
    StopEverything();
    if (IsTestPlay()) {
        BackToMapTool();
        return;
    }
    // Read before MapData::main is replaced below, so the time event and the step to the next
    // level both use the level just won.
    const int level = LevelId();
    Events().SendAppEventTimeSpent(AppEventManager::TimeSpentScene::Game, level);
    // No level follows the last one, so the player returns to the lobby.
    if (level >= ServerDataTable::MAX_LEVEL) {
        LoadScene(SceneType::Lobby);
        return;
    }
    SceneControlManager::Instance()->RemoveCurrentScene();
    if (PlayerDataManager* player = Player()) player->lastPlayedLevel = level + 1;
    // The next record has to be in place before the game scene loads. ForceQuitProgress leaves it
    // unchanged for a retry, which is how the same level starts again.
    MapData::main = std::make_shared<MapData>(level + 1);
    LoadScene(SceneType::Game);
}

void GameMain::OnEventWinPopupClose() {
    if (BoardManager* board = BoardManager::main.Get()) board->RemoveBoard();
    if (IsTestPlay()) BackToMapTool();
    else GotoGameToLobby(true);
}

// --- Loss ------------------------------------------------------------------

void GameMain::ResultGameLose(GameFailResultReason reason) {
    if (IsTestPlay()) {
        BackToMapTool();
        return;
    }
    if (isGameResult) return;
    UIManager::CancelBooster();
    SoundSFX::Play(SFXIndex::GameFailPopup);
    isPlaying = false;
    isGameResult = true;
    PopupFiveMoveMore(reason);
    if (IsPlayersCurrentLevel()) {
        PlayerDataManager* player = Player();
        ++player->lastLevelStreakFailCount;
        engine::Prefs::SetInt(PlayerDataManager::KEY_LEVEL_STREAK_FAIL, player->lastLevelStreakFailCount);
    }
}

void GameMain::PopupFiveMoveMore(GameFailResultReason reason) {
    // Kept in a member because the popup's callback calls PopupOpenLose later, without a reason to
    // pass.
    failReason = reason;
    // No move exists and no shuffle found one: extra moves would be sold for
    // nothing, so the loss takes the way of a declined continue at once.
    if (reason == GameFailResultReason::ShuffleLimit) {
        PopupOpenLose();
        return;
    }
    PopupManager::Instance()->Open(GetGameOverPoupupType(), false, [self = engine::Ref<GameMain>(this)] {
        if (GameMain* gm = self.Get()) gm->PopupOpenLose();
    });
}

void GameMain::PopupOpenLose() {
    if (UIManager::HasInstance()) UIManager::Instance()->HideCoinCurrentMenuLayer();
    AppEventGameFail();
    DoGameResultProcess(false, failReason);
}

void GameMain::AppEventGameFail() {
    AppEventTempBox& box = TempBox();
    PlayerDataManager* player = Player();
    if (player && player->IsFirstSession && box.firstSessionFailCheck)
        box.firstSessionFailCheck = false;  // the attribution outlet sends nothing
    // Counts on from the stored value, so the streak survives a restart: a stored 2 becomes 3 both
    // in memory and in Prefs.
    box.countFailStreak = engine::Prefs::GetInt(kCountFailStreak, 0) + 1;
    engine::Prefs::SetInt(kCountFailStreak, box.countFailStreak);
    ComposeLevelFailEvents(static_cast<int>(AppEventManager::UnmatchedMoveReason::Other));
    if (!box.IsFirstLevelFail) Events().SendAppEventFirstTimeLevelFailed(LevelId());
}

// The scratch record and the events of a level left without a win.
void GameMain::ComposeLevelFailEvents(int unmatchedReason) {
    AppEventTempBox& box = TempBox();
    ++box.sessionGameFailCount;
    box.didClearLastPlayedLevel = 0;
    // Zero marks a level lost on the board. On a manual quit the value set by the caller stays: -1
    // from OnEventExitYes, 1 from OnEventGameRetry.
    if (unmatchedReason != static_cast<int>(AppEventManager::UnmatchedMoveReason::UserManualQuitButton))
        box.didPlayerQuit = 0;
    const int level = LevelId();
    // Sends what is still missing of each goal, since DecreaseCollect counts these values down
    // towards 0.
    Events().SendAppEventLevelFail(level, StarPoint, score, MoveCount(),
                                   std::vector<int>(countOfEachTargetCount.begin(), countOfEachTargetCount.end()));
    Events().SendAppEventMISCUnMatchedMove(static_cast<AppEventManager::UnmatchedMoveReason>(unmatchedReason), level);
    Events().SendAppEventCreateSpecialBlock(level, false);
    Events().SendAppEventShuffleOccurred(level, false, shuffleOccurredCount);
}

void GameMain::ProcessGameLose() {
    LogPlayLevel("lose");
    OpenFailPopup();
}

void GameMain::OpenFailPopup() {
    if (IsTestPlay()) {
        BackToMapTool();
        return;
    }
    LoadScene(SceneType::Lobby);
    AskInterstitial("Game Over");
}

// --- Quit ------------------------------------------------------------------

void GameMain::OnPressButtonExit() {
    SoundSFX::Play(SFXIndex::ButtonClick);
    PopupManager::Instance()->Open(PopupType::PopupGameQuit, true, {}, [self = engine::Ref<GameMain>(this)] {
        if (GameMain* gm = self.Get()) gm->OnEventExitYes();
    });
}

void GameMain::OnEventExitYes() {
    if (BoardManager* board = BoardManager::main.Get()) board->RemoveTutorialOutlineEffect();
    // Set before ProcessGameQuit, which composes the fail events further down and keeps this value
    // for a manual quit.
    TempBox().didPlayerQuit = -1;
    ProcessGameQuit(false);
}

void GameMain::OnEventGameRetry() {
    TempBox().didPlayerQuit = 1;
    ProcessGameQuit(true);
}

bool GameMain::OnBackKey() {
    // False leaves the key unused here; true is returned only when the quit popup was asked for.
    if (PopupManager::Instance()->IsOpen() || isBonusTime || outOfGame) return false;
    // A chosen booster takes the back key for its own cancel.
    if (const CPanelGameUI* panel = CPanelGameUI::Instance(); panel && panel->isPlayingBoosterItem) return false;
    OnPressButtonExit();
    return true;
}

void GameMain::ProcessGameQuit(bool IsExitRetry) {
    PopupManager::Instance()->CloseAll();
    ForceQuitProgress(IsExitRetry);
}

void GameMain::ForceQuitProgress(bool IsExitRetry) {
    // Both flags are set before anything is stopped, so a win or loss reported during the teardown
    // is turned away by the isGameResult test.
    isPlaying = false;
    isGameResult = true;
    StopAllRoutines();
    StopEverything();
    // Editor test plays go back at once and ask for no ad.
    if (IsTestPlay()) {
        BackToMapTool();
        return;
    }
    // Leaving early, by quit or by retry, is recorded as a failed level, but countFailStreak is
    // not raised; only AppEventGameFail does that.
    ComposeLevelFailEvents(static_cast<int>(AppEventManager::UnmatchedMoveReason::UserManualQuitButton));
    if (IsExitRetry) {
        if (!IsGettingItem) Events().SendAppEventLevelResetWithoutUsingMove(LevelId());
        PopupManager::Instance()->CloseAll();
        // The game scene is loaded afresh and starts the same record again.
        SceneControlManager::Instance()->RemoveCurrentScene();
        LoadScene(SceneType::Game);
    } else {
        GotoGameToLobby(false);
    }
    AskInterstitial("Quit Level");
}

void GameMain::GotoGameToLobby(bool isWin) {
    // Set before the lobby loads. A quit passes false as well, so it counts as a failure there.
    LobbyManager::afterFailed = !isWin;
    LoadScene(SceneType::Lobby);
    Events().SendAppEventTimeSpent(AppEventManager::TimeSpentScene::Game, LevelId());
}

void GameMain::BackToMapTool() { LoadScene(SceneType::MapTool); }

// Undoes the flags that ResultGameLose set. With isGameResult cleared, the continued level can
// again end in a win or a loss.
void GameMain::DoGameContinue() {
    PlayGameBGM();
    waitContinue = false;
    isPlaying = true;
    isGameResult = false;
}

}  // namespace game

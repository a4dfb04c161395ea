// Level end: the festival turning remaining moves into specials and score,
// its end on a board without usable pieces, the streak counts, the rating
// question, test plays and the quit.
#include "LevelPlayFixture.h"
#include "board/Slot.h"
#include "data/PlayerDataManager.h"
#include "engine/Prefs.h"
#include "pieces/BlockInterface.h"

namespace playtest {
namespace {

// An obstacle that takes every hit and stays.
class SturdyBlock : public BlockInterface {
public:
    void BlockCrush(int, int) override {}
};

class LevelEndTest : public LevelPlayFixture {
protected:
    // The asserts here end just this helper when they fail; the calling test runs on, so the first
    // failure reported is the one to look at.
    void PlayableLevel(int moves) {
        Level({"R R R R R R", "R R R R R R", "R R R R R R", "R R R R R R"}, moves, {{"N6", 3}});
        StartAndClose();
        ASSERT_TRUE(StepUntilPlayable());
    }
    // The end of the result flow is recognised by PopupGameStart being the top window. The frame
    // limit turns a festival that never ends into a failed assert instead of a hang.
    bool StepUntilResultWindow(int maxFrames = 6000) {
        return StepUntil([] { return Popups().TopKind() == PopupType::PopupGameStart; }, maxFrames);
    }
};

TEST_F(LevelEndTest, FestivalTurnsEveryRemainingMoveIntoASpecialAndScore) {
    PlayableLevel(4);
    const int before = gm->Score();
    gm->ResultGameWin();
    EXPECT_TRUE(gm->isGameResult);
    EXPECT_FALSE(gm->isPlaying);
    // The first conversion follows the festival text.
    ASSERT_TRUE(StepUntil([this] { return gm->MoveCount() < 4; }, 500));
    EXPECT_TRUE(gm->isBonusTime);
    // remainMoveCount keeps the 4 moves left at the win, although MoveCount has already dropped
    // below 4 and runs down to 0.
    EXPECT_EQ(gm->remainMoveCount, 4);
    ASSERT_TRUE(StepUntilResultWindow());
    EXPECT_EQ(gm->MoveCount(), 0);
    // Four moves at 3000 give at least 12000. This is a lower bound because the specials add their
    // own score on top.
    EXPECT_GE(gm->Score() - before, 4 * 3000) << "3000 a move, before the specials score";
    EXPECT_TRUE(gm->levelCleared);
    EXPECT_TRUE(gm->outOfGame);
    ExpectCountersAtRest();
}

TEST_F(LevelEndTest, FestivalEndsWhenMovesRemainButNoPieceCanBeUsed) {
    // Moves are left but every existing cell refuses a crush, so no piece can be turned into a
    // special. The festival must then give up with all 4 moves unspent rather than wait for a
    // usable piece.
    PlayableLevel(4);
    for (auto& cell : board->slots)
        if (Slot* s = cell.Get()) s->canBeCrush = false;
    gm->ResultGameWin();
    ASSERT_TRUE(StepUntilResultWindow(1000));
    EXPECT_EQ(gm->MoveCount(), 4);
}

TEST_F(LevelEndTest, FestivalGoesOnOnlyWhileItsSpecialsGoOff) {
    struct Case {
        const char* name;
        bool jail;        // a jail breaks at the hit: the special goes next round
        bool specialGoes;
    } cases[] = {
        {"an obstacle that keeps every hit", false, false},
        {"a jail that breaks", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RestartWorld(4);
        PlayableLevel(4);
        // With no moves to convert, the festival adds no specials of its own, so the outcome
        // depends on the one bomb placed at (2,1).
        gm->SetMoveCount(0);
        Slot* cell = board->GetSlot(2, 1);
        Chip* special = board->AddPowerup(2, 1, Powerup::SimpleBomb, -1);
        ASSERT_NE(special, nullptr);
        // The piece may be destroyed while the festival runs, so it is followed by handle; the raw
        // pointer must not be read after the steps below.
        const engine::Ref<Chip> ref(special);
        if (c.jail) {
            board->CompatibleCreateBlock(2, 1, IBlockType::ChocolateJail);
        } else {
            // The block and its cell are linked by hand in both directions: the cell holds the
            // block and the block names its cell.
            auto* sturdy = world->CreateObject("Sturdy")->AddComponent<SturdyBlock>();
            cell->SetBlock(sturdy);
            sturdy->slot = cell;
        }
        gm->EventCounter();  // the jail was made in an earlier event
        gm->ResultGameWin();
        ASSERT_TRUE(StepUntilResultWindow(3000)) << "the festival ended";
        // The special counts as left in place if its handle still resolves, the cell still holds
        // that same piece and it is not being destroyed. The handle is tested first because the
        // last check reads through it.
        const bool stayed = ref.Get() && cell->GetChip() == ref.Get() && !ref->destroing;
        EXPECT_EQ(!stayed, c.specialGoes);
        ExpectCountersAtRest();
    }
}

TEST_F(LevelEndTest, StreakCountRisesOnLossesOfTheCurrentLevelAndResetsOnItsWin) {
    PlayerDataManager* player = PlayerDataManager::Instance();
    // Clears the result flag before the loss so that one level can be lost repeatedly in the same
    // world, and closes the windows so that none piles up for the next loss.
    const auto lose = [this] {
        gm->isGameResult = false;
        gm->ResultGameLose(GameFailResultReason::MissionFailed);
        Popups().CloseAll();
    };
    PlayableLevel(4);  // the manager's start step has loaded the progress
    player->CurrentLevelNo = 7;
    lose();
    lose();
    EXPECT_EQ(engine::Prefs::GetInt("lastLevelStreakFailCount"), 2);
    // The streak stood at 2 after two losses with the number at 7. With 9 the same loss leaves it
    // at 2, and the win with 7 again brings it to 0, both in the prefs and in the player's field.
    player->CurrentLevelNo = 9;  // now an earlier level is replayed
    lose();
    EXPECT_EQ(engine::Prefs::GetInt("lastLevelStreakFailCount"), 2);
    player->CurrentLevelNo = 7;
    gm->isGameResult = false;
    gm->ResultGameWin();
    EXPECT_EQ(engine::Prefs::GetInt("lastLevelStreakFailCount"), 0);
    EXPECT_EQ(player->lastLevelStreakFailCount, 0);
}

TEST_F(LevelEndTest, DecliningTheContinueCountsTheFailStreakAndLeaves) {
    PlayableLevel(4);
    // This loss first opens a game-over window; the fail streak is checked once its close button
    // has declined the offer. CountFailStreak is a separate count from lastLevelStreakFailCount.
    gm->ResultGameLose(GameFailResultReason::ScoreNoStar);
    ASSERT_EQ(Popups().TopKind(), PopupType::PopupGameOverCollectInfo);
    ASSERT_TRUE(Popups().PressButton("ButtonClose"));
    EXPECT_TRUE(gm->outOfGame);
    EXPECT_EQ(engine::Prefs::GetInt("CountFailStreak"), 1);
    EXPECT_EQ(gm->failReason, GameFailResultReason::ScoreNoStar);
}

TEST_F(LevelEndTest, RatingIsAskedOnceAfterLevelThirty) {
    for (int id : {30, 31, 32}) {
        SCOPED_TRACE(id);
        MapData::main = level;  // the last call made the next level's record
        level->gid = id;
        // A question left open by level 31 would still be found at level 32 and look like a second
        // one.
        Popups().CloseAll();
        gm->OnEventWinPopupNext();
        EXPECT_EQ(Popups().IsOpen(PopupType::PopupCommonYesNo), id == 31);
    }
    EXPECT_EQ(engine::Prefs::GetInt("Rating"), 1);
}

TEST_F(LevelEndTest, TestPlayGoesStraightBackWithoutFestivalOrWindows) {
    PlayableLevel(4);
    SceneControlManager& scenes = *SceneControlManager::Instance();
    scenes.OldSceneType = SceneType::MapTool;
    gm->ResultGameWin();
    EXPECT_EQ(scenes.OldSceneType, SceneType::Game) << "the editor's scene was asked for";
    // The first result has changed OldSceneType to Game, so the mark of a test play must be set
    // again before the loss.
    scenes.OldSceneType = SceneType::MapTool;
    gm->ResultGameLose(GameFailResultReason::MissionFailed);
    Step(100);
    EXPECT_FALSE(gm->isBonusTime);
    EXPECT_FALSE(Popups().IsOpen());
    EXPECT_EQ(gm->MoveCount(), 4);
}

TEST_F(LevelEndTest, QuitFromTheQuitWindowEndsPlayAndRemovesTheBoard) {
    PlayableLevel(4);
    gm->OnPressButtonExit();
    ASSERT_EQ(Popups().TopKind(), PopupType::PopupGameQuit);
    ASSERT_TRUE(Popups().PressButton("ButtonOK"));
    EXPECT_TRUE(gm->isGameResult);
    EXPECT_FALSE(gm->isPlaying);
    EXPECT_FALSE(Popups().IsOpen());
    EXPECT_EQ(engine::Prefs::GetInt("lastLevelStreakFailCount"), 0) << "a quit is no loss";
    // The extra frames give delayed work of the quit time to run; even then the level must not
    // count as cleared.
    Step(100);
    EXPECT_FALSE(gm->levelCleared);
}

}  // namespace
}  // namespace playtest

// Boosters in level play: every way a chosen booster is given up spends
// nothing and brings the frame rate back to 30; the candy pack and the line
// boosters on empty and covered cells; a use spends a booster and no move;
// and the headless input's booster lines.
#include <filesystem>
#include <sstream>

#include "pieces/BoosterFixture.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Paths.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "level/MapData.h"
#include "pieces/BoosterLineBomb.h"
#include "pieces/BoosterMagicHammer.h"
#include "screens/UIManager.h"

namespace boostertest {
namespace {

class BoosterUseTest : public BoosterFixture {
protected:
    // Gives the player some boosters and presses once, which selects without spending. The raised
    // frame rate is checked here so that the later drop to LOW_FPS means something. A failed
    // ASSERT leaves only this helper, not the test that called it.
    void Choose(BoosterType kind, int count = 1) {
        SetCount(kind, count);
        B(kind)->UseBooster(false);
        ASSERT_TRUE(B(kind)->onSelect);
        ASSERT_TRUE(panel->isPlayingBoosterItem);
        ASSERT_EQ(engine::Time::TargetFrameRate(), GlobalSetting::FPS);
    }
    void ExpectGivenUp(BoosterType kind, int count = 1) {
        // The cancel is carried out over the following frames, so the state is read after three of
        // them.
        Step(3);
        const Booster* b = B(kind);
        EXPECT_FALSE(b->onSelect);
        EXPECT_FALSE(b->IsBusy());
        EXPECT_FALSE(panel->isPlayingBoosterItem);
        EXPECT_FALSE(b->selectEffect->activeSelf());
        EXPECT_EQ(engine::Time::TargetFrameRate(), GlobalSetting::LOW_FPS);
        // Must be the count handed to Choose, as giving up spends nothing.
        EXPECT_EQ(CountOf(kind), count);
        EXPECT_FALSE(BoosterMagicHammer::isMagicHammerUsing);
        // Giving up must leave the level playing, unless the test itself has decided the result.
        EXPECT_TRUE(gm->isPlaying || gm->isGameResult);
    }
    // Each cell is one kind further than the cell to its left and the one above it, so no two
    // neighbours are equal and nothing matches by itself. A changed piece is then the booster's
    // doing.
    const std::vector<std::string> rows{"N1 N2 N3 N4 N1", "N2 N3 N4 N1 N2", "N3 N4 N1 N2 N3", "N4 N1 N2 N3 N4"};
};

TEST_F(BoosterUseTest, ASecondPressGivesTheChoiceUp) {
    Ready(rows);
    Choose(BoosterType::Hammer);
    Step(10);
    B(BoosterType::Hammer)->UseBooster(false);
    ExpectGivenUp(BoosterType::Hammer);
    // A target after the cancel does nothing.
    const Chip* piece = ChipAt(0, 0);
    // The hammer is no longer selected, so the aim must find nothing to act on; 60 frames leave
    // time for a late hit to show.
    B(BoosterType::Hammer)->AimAt(0, 0);
    Step(60);
    EXPECT_EQ(ChipAt(0, 0), piece);
}

TEST_F(BoosterUseTest, TheBackKeyGivesTheChoiceUp) {
    Ready(rows);
    Choose(BoosterType::VBomb);
    Step(10);
    // The script only queues the key. It is read in the frames that ExpectGivenUp steps, so the
    // press has to come first.
    world->Service<engine::InputSystem>().UseScript().PressKey(engine::Key::Escape);
    ExpectGivenUp(BoosterType::VBomb);
}

TEST_F(BoosterUseTest, TheLevelEndGivesEveryChoiceUpAFreeLineBoosterToo) {
    Ready(rows);
    Choose(BoosterType::HBomb);
    B(BoosterType::HBomb)->isUsingAdItem = true;  // granted for a video: presses and the back key cannot cancel it
    // Must be ignored: with the result still open, a free booster stays selected.
    B(BoosterType::HBomb)->CancelBooster();
    EXPECT_TRUE(B(BoosterType::HBomb)->onSelect);
    // The result is set before the cancel is raised, because that is what lets the cancel through
    // for a free booster.
    gm->isGameResult = true;
    UIManager::CancelBooster();
    ExpectGivenUp(BoosterType::HBomb);
    EXPECT_FALSE(B(BoosterType::HBomb)->isUsingAdItem);
}

TEST_F(BoosterUseTest, NoBoosterResolvesOnceTheResultIsDecided) {
    Ready(rows);
    Choose(BoosterType::Hammer);
    Step(10);
    // Taken before the aim; the same pointer on the cell afterwards means the hammer did not
    // strike.
    const Chip* piece = ChipAt(0, 0);
    gm->isGameResult = true;  // decided, with no cancel raised
    B(BoosterType::Hammer)->AimAt(0, 0);
    Step(60);
    EXPECT_EQ(ChipAt(0, 0), piece);
    ExpectGivenUp(BoosterType::Hammer);
}

// The board turns busy in the very frame the cell is touched: the choice
// is given up and the touch is not taken.
TEST_F(BoosterUseTest, ABoardTurningBusyGivesTheChoiceUpAndATapInThatFrameDoesNothing) {
    Ready(rows);
    Choose(BoosterType::CandyPack);
    Step(10);
    const Chip* piece = ChipAt(2, 2);
    // Raising the count by hand makes the board busy. It goes up before the aim so that the
    // booster meets both in one frame, and comes down after that single step to keep the count
    // balanced.
    ++gm->animate;
    B(BoosterType::CandyPack)->AimAt(2, 2);
    Step();
    --gm->animate;
    // Long enough for a wrongly taken tap to have fired, which would show as another piece at (2,
    // 2).
    Step(200);
    EXPECT_EQ(ChipAt(2, 2), piece);
    EXPECT_TRUE(gm->isPlaying);
    ExpectGivenUp(BoosterType::CandyPack);
}

TEST_F(BoosterUseTest, AUseSpendsOneBoosterAndNoMoveAndEndsInANewTurn) {
    Ready(rows);
    // Starting from three, the count ends at 2, which tells one spent from all spent and gives the
    // label a number to show.
    SetCount(BoosterType::Hammer, 3);
    const int moves = gm->MoveCount();
    const Chip* piece = ChipAt(1, 1);
    UseOn(BoosterType::Hammer, 1, 1);
    EXPECT_NE(ChipAt(1, 1), piece);
    EXPECT_EQ(gm->MoveCount(), moves);
    EXPECT_EQ(CountOf(BoosterType::Hammer), 2);
    EXPECT_TRUE(gm->IsGettingItem);
    EXPECT_EQ(gm->ComboCount, 0);
    EXPECT_EQ(engine::Time::TargetFrameRate(), GlobalSetting::FPS) << "the booster turn ends in a turn start";
    EXPECT_EQ(B(BoosterType::Hammer)->TextBoosterCount->text, "2");
    ExpectGridMatchesCells();
}

TEST_F(BoosterUseTest, TheCandyPackAndTheLineBoostersFireOnEmptyAndCoveredCells) {
    // (1,3) is empty (nothing above it falls in); (3,1) holds a jailed piece.
    const std::vector<std::string> board{"N1 E N3 N4 N1", "N2 N3 N4 N1 N2", "N3 N4 N1 N2:O1 N3", "N4 N1 N2 N3 N4"};
    // Three boosters on two cells make six runs, each in a new world with the same seed, so no run
    // sees what another did to the board.
    for (BoosterType kind : {BoosterType::CandyPack, BoosterType::HBomb, BoosterType::VBomb}) {
        for (auto [x, y] : {std::pair{1, 3}, std::pair{3, 1}}) {
            SCOPED_TRACE(std::string(Booster::KindName(kind)) + " at " + std::to_string(x) + "," + std::to_string(y));
            RestartWorld(6);
            MakeBar();
            Record(board);
            Build();
            ASSERT_TRUE(StepUntilQuiet());
            // The level is put in play by hand here, with 20 moves, once the board has settled.
            gm->isPlaying = true;
            gm->SetMoveCount(20);
            // Null for the empty cell (1, 3) and the jailed piece for (3, 1); the checks after the
            // use rely on that difference.
            const Chip* kept = ChipAt(x, y);
            const int score = gm->Score();
            SetCount(kind, 1);
            UseOn(kind, x, y);
            // A fatal failure inside UseOn ends only UseOn, so the loop has to stop here itself.
            if (HasFatalFailure()) return;
            EXPECT_EQ(CountOf(kind), 0);
            EXPECT_GT(gm->Score(), score) << "it fired";
            if (x == 3) {
                // The piece under the jail survives: back on its cell, from
                // which it may have fallen since.
                ASSERT_TRUE(kept);
                bool onBoard = false;
                // From y = 1 the piece can be in row 1 or row 0 of the same column. The match is
                // by pointer, so another piece of the same kind does not count.
                for (int below = 0; below <= y; ++below) onBoard |= ChipAt(x, below) == kept;
                EXPECT_TRUE(onBoard);
            } else {
                // Confirms that the cell really was empty when the booster was used on it.
                EXPECT_EQ(kept, nullptr);
            }
            ExpectGridMatchesCells();
        }
    }
}

TEST_F(BoosterUseTest, ALineBoosterOnAnEmptyCellFiresARedBomb) {
    Ready({"N2 E N3", "N3 N1 N2", "N2 N3 N1"});
    ASSERT_EQ(ChipAt(1, 2), nullptr);
    SetCount(BoosterType::HBomb, 1);
    B(BoosterType::HBomb)->UseBooster(false);
    B(BoosterType::HBomb)->AimAt(1, 2);
    Chip* bomb = nullptr;
    // The bomb sits on the cell only for a short while before it fires, so the cell is looked at
    // as the frames go by, up to 200 of them, and the wait ends as soon as the bomb is there.
    ASSERT_TRUE(StepUntil([&] {
        bomb = ChipAt(1, 2);
        return bomb && bomb->chipType == ChipType::HBomb;
    }, 200));
    EXPECT_EQ(bomb->id, 0);
}

}  // namespace
}  // namespace boostertest

namespace boostertest {
namespace {

// The headless program: --boosters sets the counts, a booster line uses one.
class HeadlessBoosterTest : public testsupport::WorldFixture {
protected:
    // Plays level one from scratch with the given input and returns all the program printed. Seed,
    // frame rate and data folder are set anew each time, so two calls with the same arguments can
    // be compared as text.
    std::string RunLevelOne(const std::string& input, int boosters) {
        // The map is static and would outlive the world, so both are dropped before the next run
        // builds its own.
        MapData::main.reset();
        world.reset();
        // Each run starts from a fresh data folder, as a new player's does.
        const std::filesystem::path folder = dataDir / ("run" + std::to_string(runs++));
        std::filesystem::create_directories(folder);
        engine::Paths::SetDataDir(folder);
        // Comes after the change of folder, so that nothing held from the previous run is carried
        // into the new one.
        engine::Prefs::Reset();
        engine::Random::Global().Seed(21);
        world = std::make_unique<engine::World>();
        world->time().targetFrameRate = 50;
        PlayerDataManager::Instance();
        HeadlessRun::Options options;
        options.level = 1;
        options.boosters = boosters;
        // A limit of 60 s of game time at 50 fps.
        options.maxFrames = 3000;
        std::istringstream in(input);
        std::ostringstream out;
        // Bad or unusable input lines are no failure of the program, so zero is expected for them
        // as well.
        EXPECT_EQ(HeadlessRun::Run(*world, options, in, out), 0);
        return out.str();
    }
    void TearDown() override {
        // The static map must not reach the next test, so it goes before the base class tears the
        // world down.
        MapData::main.reset();
        WorldFixture::TearDown();
    }
    static int CountOf(BoosterType kind) {
        // The counts are indexed by the enum's value and belong to the latest run's player.
        return PlayerDataManager::Instance()->BoosterCount[static_cast<size_t>(kind)];
    }
    int runs = 0;
};

TEST_F(HeadlessBoosterTest, AHammerLineChangesTheBoardAndNotTheMovesAndReplaysTheSame) {
    engine::LogCapture log;
    const std::string plain = RunLevelOne("", 1);
    const std::string first = RunLevelOne("booster hammer 4 4\n", 1);
    if (MapData::LevelCount() == 0) GTEST_SKIP() << "the level tables are not shipped";
    // Read after the second run, which used the hammer; the first run's player is gone with its
    // world.
    EXPECT_EQ(CountOf(BoosterType::Hammer), 0) << "one hammer spent";
    EXPECT_EQ(CountOf(BoosterType::CandyPack), 1) << "--boosters set every count";
    EXPECT_EQ(GameMain::main->MoveCount(), MapData::main->moveCount);
    EXPECT_NE(first.find(" moves 0 "), std::string::npos) << first;
    EXPECT_NE(first, plain) << "the hammer's crush scores";
    // The whole output is compared, so a single random draw outside the seeded generator that
    // changed the play would show here.
    EXPECT_EQ(RunLevelOne("booster hammer 4 4\n", 1), first);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0) << (log.Lines().empty() ? "" : log.Lines().front().text);
}

TEST_F(HeadlessBoosterTest, BoosterLinesAreReadAndBadOnesSkippedWithALine) {
    // A shuffle acts on the whole board and takes no cell, while the other kinds need both x and
    // y. An unknown name is refused even with a good cell.
    EXPECT_TRUE(HeadlessRun::ParseBooster("booster shuffle"));
    EXPECT_FALSE(HeadlessRun::ParseBooster("booster shuffle 1 2"));
    EXPECT_FALSE(HeadlessRun::ParseBooster("booster hammer"));
    EXPECT_FALSE(HeadlessRun::ParseBooster("booster axe 1 2"));
    // Upper and lower case are both read: VBomb here, hammer in the runs.
    const auto use = HeadlessRun::ParseBooster("booster VBomb 3 5");
    ASSERT_TRUE(use);
    EXPECT_EQ(*use->booster, BoosterType::VBomb);
    EXPECT_EQ(use->x, 3);
    EXPECT_EQ(use->y, 5);
    engine::LogCapture log;
    // The line itself is well formed but the count is zero, so it is skipped when its turn comes:
    // one error is logged and the run still ends normally.
    RunLevelOne("booster hammer 4 4\n", 0);
    if (MapData::LevelCount() == 0) GTEST_SKIP() << "the level tables are not shipped";
    EXPECT_TRUE(log.Contains("skipped the booster hammer 4 4: no Hammer left"));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
}

}  // namespace
}  // namespace boostertest

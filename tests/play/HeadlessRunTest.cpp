// The headless run: its input lines, its result line, the same line for the
// same seed, and the bot playing levels to their end.
#include <algorithm>
#include <set>
#include <sstream>

#include "LevelPlayFixture.h"
#include "data/PlayerDataManager.h"
#include "engine/Log.h"
#include "pieces/BlockInterface.h"

namespace playtest {
namespace {

class HeadlessRunTest : public LevelPlayFixture {
protected:
    void BotLevel() {
        Level({"R R R R R R", "R R R R R R", "R R R R R R", "R R R R R R", "R R R R R R"}, 6, {{"N1", 12}});
    }
};

TEST(HeadlessRunInput, ParsesSwapLinesAndRefusesOthers) {
    struct Case {
        const char* line;
        bool ok;
        int x, y;
        Side side;
    };
    const Case cases[] = {
        {"2 3 up", true, 2, 3, Side::Top},       {"0 0 Right", true, 0, 0, Side::Right},
        {"4 1 d", true, 4, 1, Side::Bottom},     {"1 1 left", true, 1, 1, Side::Left},
        {"1 1 sideways", false, 0, 0, Side::Null}, {"1 up", false, 0, 0, Side::Null},
        {"1 1 up extra", false, 0, 0, Side::Null}, {"", false, 0, 0, Side::Null},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const auto swap = HeadlessRun::ParseSwap(c.line);
        ASSERT_EQ(swap.has_value(), c.ok);
        if (!c.ok) continue;
        EXPECT_EQ(swap->x, c.x);
        EXPECT_EQ(swap->y, c.y);
        EXPECT_EQ(swap->side, c.side);
    }
}

TEST(HeadlessRunOutput, ResultLineNamesEveryValue) {
    HeadlessRun::Result r{3, HeadlessRun::Outcome::Lose, 12345, 2, 17, 2210, 58.4};
    EXPECT_EQ(HeadlessRun::FormatResult(r), "level 3 lose score 12345 stars 2 moves 17 frames 2210 seconds 58.40");
}

TEST_F(HeadlessRunTest, BotEndsTheLevelWithinItsMovesAndTheSameSeedGivesTheSameLine) {
    std::vector<std::string> lines;
    for (int run = 0; run < 2; ++run) {
        RestartWorld(99);
        SceneControlManager::Instance()->CurrentSceneType = SceneType::Game;
        BotLevel();
        engine::LogCapture log;
        const HeadlessRun::Result r = PlayBot();
        EXPECT_NE(r.outcome, HeadlessRun::Outcome::Quit);
        EXPECT_LE(r.movesUsed, 6);
        EXPECT_GT(r.movesUsed, 0);
        ExpectCountersAtRest();
        EXPECT_EQ(gm->throwingCollectItemCount, 0);
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
        lines.push_back(HeadlessRun::FormatResult(r));
    }
    EXPECT_EQ(lines[0], lines[1]);
}

// A candy is dragged, not swapped: it rolls along its row into the pocket,
// whether the input or the bot moves it (the bot takes such a roll first).
TEST_F(HeadlessRunTest, ACandyMovedTowardAPocketRollsIntoIt) {
    for (const bool bot : {false, true}) {
        SCOPED_TRACE(bot ? "bot" : "input");
        RestartWorld(5);
        SceneControlManager::Instance()->CurrentSceneType = SceneType::Game;
        Level({"R R R R R R", "R R R R R R", "R R R R R R", "N2 N3 N4 N2 N3 N4", "N1 N0L N2 N3 N2 O12"}, 5,
              {{"N0P", 1}});
        engine::LogCapture log;
        const HeadlessRun::Result r = bot ? PlayBot() : PlayScripted({HeadlessRun::Swap{1, 0, Side::Right}});
        EXPECT_EQ(r.outcome, HeadlessRun::Outcome::Win);
        EXPECT_EQ(r.movesUsed, 1);
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
        EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0) << "the roll spent its move: no swap went back";
    }
}

TEST_F(HeadlessRunTest, InputSwapsArePlayedAndTheRunQuitsWhenInputEnds) {
    Level({"R R R R R R", "R R R R R R", "R R R R R R", "N2 N3 N4 N2 N3 N4", "N1 N1 N2 N1 N3 N2"}, 5, {{"N6", 3}});
    const HeadlessRun::Result r = PlayScripted({HeadlessRun::Swap{2, 0, Side::Right}});
    EXPECT_EQ(r.outcome, HeadlessRun::Outcome::Quit);
    EXPECT_EQ(r.movesUsed, 1);
    EXPECT_EQ(gm->MoveCount(), 4);
}

}  // namespace
}  // namespace playtest

namespace playtest {
namespace {

// Every shipped level, played by the bot with three seeds, ends within its
// moves with no error logged and no runaway score. At every quiet moment
// between turns the board is at rest: no match is left to run, no piece
// stands in a cell that an obstacle takes, every piece in use sits in its
// own cell, and every busy counter is 0; no match that changed nothing ran
// again on the next frame. Before the first swap nothing has
// scored and no goal has counted.
class ShippedLevelsFixture : public HeadlessRunTest {
protected:
    // The bot's own move, after the checks.
    HeadlessRun::SwapSource CheckedBot() {
        return [this, first = true]() mutable -> std::optional<HeadlessRun::Swap> {
            if (first) ExpectNothingCountedYet();
            first = false;
            ExpectBoardAtRest();
            return BestMove();
        };
    }

    void ExpectNothingCountedYet() const {
        EXPECT_EQ(gm->Score(), 0) << "scored before the first swap";
        for (const MapDataCollectBlock& goal : level->collectBlocks) {
            const int kind = static_cast<int>(goal.GetCollectBlockType());
            if (goal.blockType.empty() || goal.count < 1 || kind <= 0 || kind >= GameMain::kCollectKinds) continue;
            EXPECT_EQ(gm->countOfEachTargetCount[static_cast<size_t>(kind)], goal.count)
                << "goal " << goal.blockType << " counted before the first swap";
        }
    }

    void ExpectBoardAtRest() {
        ++quietMoments;
        const std::vector<GameMain::Solution> ready = gm->FindSolutions();
        EXPECT_TRUE(ready.empty()) << "a match at " << ready.front().x << "," << ready.front().y << " waits";
        for (int x = 0; x < MapData::MaxWidth; ++x)
            for (int y = 0; y < MapData::MaxHeight; ++y) {
                Slot* cell = At(x, y);
                BlockInterface* block = cell ? cell->GetBlock() : nullptr;
                if (block && !MapData::IsBlockTypeIncludingChip(block->blockType)) {
                    EXPECT_EQ(cell->GetChip(), nullptr) << "a piece in the obstacle cell " << x << "," << y;
                }
            }
        for (Chip* chip : world->FindAll<Chip>()) {
            SlotForChip* holder = chip->parentSlot.Get();
            EXPECT_TRUE(holder && holder->GetChip() == chip) << chip->gameObject().name() << " has no cell";
        }
        // Goal tokens may still be flying to the panel: the board does not wait for them.
        for (const BusyCounter* counter : {&gm->animate, &gm->matching, &gm->rolling, &gm->gravity,
                                           &gm->fillingMilkEffectCount, &gm->throwingMoveEffectCount,
                                           &gm->SpewingCandyFactoryCount})
            EXPECT_EQ(counter->value(), 0) << counter->name();
    }

    std::optional<HeadlessRun::Swap> BestMove() const {
        if (auto swap = HeadlessRun::BotSwap(*gm)) return swap;
        return HeadlessRun::Swap{-1, -1, Side::Null};  // nothing to swap now: the run waits
    }

    HeadlessRun::Result PlayShipped(int id, uint64_t seed) {
        RestartWorld(seed);
        SceneControlManager::Instance()->CurrentSceneType = SceneType::Game;
        HeadlessRun::RegisterEffectStandIns();
        level = std::make_shared<MapData>(id);
        quietMoments = 0;
        movesAllowed = level->moveCount + GiftMoves(*level);
        return HeadlessRun::PlayLevel(*world, level, CheckedBot(), 200000);
    }

    // The five moves that each dig gift block of the level's boards may add.
    static int GiftMoves(const MapData& record) {
        int gifts = 0;
        for (const auto& board : record.listBoardData)
            for (const auto& column : board->blocks)
                for (IBlockType kind : column)
                    gifts += kind >= IBlockType::Digging_HP1_Bomb2 && kind <= IBlockType::Digging_HP3_Bomb2;
        return 5 * gifts;
    }

    int quietMoments = 0;
    int movesAllowed = 0;  // the level's moves and those its gifts may add
};

class ShippedLevelsBotTest : public ShippedLevelsFixture, public ::testing::WithParamInterface<uint64_t> {};
class ShippedLevelSeedTest : public ShippedLevelsFixture {};

TEST_P(ShippedLevelsBotTest, EveryShippedLevelEndsWithTheBoardAtRestBetweenTurns) {
    PlayerDataManager::Instance();
    Step();  // its start step loads the tables
    if (MapData::LevelCount() == 0) GTEST_SKIP() << "the level tables are not shipped";
    for (int id = 1; id <= MapData::LevelCount(); ++id) {
        SCOPED_TRACE("level " + std::to_string(id));
        engine::LogCapture log;
        const HeadlessRun::Result r = PlayShipped(id, GetParam() + static_cast<uint64_t>(id));
        EXPECT_NE(r.outcome, HeadlessRun::Outcome::Quit);
        EXPECT_LE(r.movesUsed, movesAllowed);
        EXPECT_GE(quietMoments, r.movesUsed);
        if (level->scorePoint[2] > 0) {
            EXPECT_LE(r.score, 10 * level->scorePoint[2]) << "a runaway score";
        }
        ExpectCountersAtRest();
        EXPECT_EQ(gm->repeatedMatchCount, 0) << "a match that changed nothing ran again";
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 0) << (log.Lines().empty() ? "" : log.Lines().front().text);
        EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0) << (log.Lines().empty() ? "" : log.Lines().front().text);
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, ShippedLevelsBotTest, ::testing::Values(1u, 2u, 3u));

// Every level goal and every goal kind that play counts can be met: for
// each, the bot wins some shipped level that asks for it with one of the
// seeds 1 to 3. A level is played only while it brings a goal not yet won.
TEST_F(ShippedLevelSeedTest, EachLevelGoalAndGoalKindIsWonOnSomeLevelWithSeedOneToThree) {
    PlayerDataManager::Instance();
    Step();
    if (MapData::LevelCount() == 0) GTEST_SKIP() << "the level tables are not shipped";
    std::set<GoalTarget> modesAsked, modesWon;
    std::set<CollectBlockType> kindsAsked, kindsWon;
    for (int id = 1; id <= MapData::LevelCount(); ++id) {
        const MapData shipped(id);
        std::set<CollectBlockType> kinds;
        for (const MapDataCollectBlock& goal : shipped.collectBlocks)
            if (!goal.blockType.empty() && goal.count > 0 && goal.GetCollectBlockType() != CollectBlockType::Null)
                kinds.insert(goal.GetCollectBlockType());
        modesAsked.insert(shipped.target);
        kindsAsked.insert(kinds.begin(), kinds.end());
        const bool brings = !modesWon.contains(shipped.target) ||
                            std::any_of(kinds.begin(), kinds.end(), [&](CollectBlockType k) { return !kindsWon.contains(k); });
        if (!brings) continue;
        for (uint64_t seed = 1; seed <= 3; ++seed) {
            if (PlayShipped(id, seed).outcome != HeadlessRun::Outcome::Win) continue;
            modesWon.insert(shipped.target);
            kindsWon.insert(kinds.begin(), kinds.end());
            break;
        }
    }
    for (GoalTarget mode : {GoalTarget::Score, GoalTarget::BringDown, GoalTarget::Marzipath, GoalTarget::RescueGingerMan,
                            GoalTarget::Jelly, GoalTarget::Digging, GoalTarget::CollectCracker}) {
        SCOPED_TRACE("level goal " + std::to_string(static_cast<int>(mode)));
        EXPECT_TRUE(modesAsked.contains(mode)) << "no shipped level has it";
        EXPECT_TRUE(modesWon.contains(mode));
    }
    // No event of play counts these, so no level can ask for them.
    const std::set<CollectBlockType> uncounted{CollectBlockType::Chameleon, CollectBlockType::PastryBag,
                                               CollectBlockType::MakeCandyChip, CollectBlockType::MarzipathConnect};
    for (int k = 0; k < static_cast<int>(CollectBlockType::Max); ++k) {
        const auto kind = static_cast<CollectBlockType>(k);
        SCOPED_TRACE("goal kind " + std::to_string(k));
        if (uncounted.contains(kind)) {
            EXPECT_FALSE(kindsAsked.contains(kind)) << "a shipped level asks for a goal that can never be won";
            continue;
        }
        EXPECT_TRUE(kindsAsked.contains(kind)) << "no shipped level asks for it";
        EXPECT_TRUE(kindsWon.contains(kind));
    }
}

// A seed whose cascade once made a special over an invulnerable one on every
// frame, so that the level never ended.
TEST_F(ShippedLevelSeedTest, TheDiggingLevelFortyOneEndsWithinItsMovesOnSeed3041) {
    PlayerDataManager::Instance();
    Step();
    if (MapData::LevelCount() < 41) GTEST_SKIP() << "the level tables are not shipped";
    const HeadlessRun::Result r = PlayShipped(41, 3041);
    EXPECT_NE(r.outcome, HeadlessRun::Outcome::Quit);
    EXPECT_LE(r.movesUsed, movesAllowed);
    ExpectCountersAtRest();
}

}  // namespace
}  // namespace playtest

// The headless run: its input lines, its result line, the same line for the
// same seed, and the bot playing levels to their end.
#include <sstream>

#include "LevelPlayFixture.h"
#include "data/PlayerDataManager.h"
#include "engine/Log.h"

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
// moves with the board at rest and no error logged.
class ShippedLevelsBotTest : public HeadlessRunTest, public ::testing::WithParamInterface<uint64_t> {};

TEST_P(ShippedLevelsBotTest, EveryShippedLevelEnds) {
    PlayerDataManager::Instance();
    Step();  // its start step loads the tables
    if (MapData::LevelCount() == 0) GTEST_SKIP() << "the level tables are not shipped";
    for (int id = 1; id <= MapData::LevelCount(); ++id) {
        SCOPED_TRACE("level " + std::to_string(id));
        RestartWorld(GetParam() + static_cast<uint64_t>(id));
        SceneControlManager::Instance()->CurrentSceneType = SceneType::Game;
        HeadlessRun::RegisterEffectStandIns();
        level = std::make_shared<MapData>(id);
        engine::LogCapture log;
        const HeadlessRun::Result r = PlayBot(200000);
        EXPECT_NE(r.outcome, HeadlessRun::Outcome::Quit);
        EXPECT_LE(r.movesUsed, level->moveCount);
        ExpectCountersAtRest();
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 0) << (log.Lines().empty() ? "" : log.Lines().front().text);
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, ShippedLevelsBotTest, ::testing::Values(1u, 2u, 3u));

}  // namespace
}  // namespace playtest

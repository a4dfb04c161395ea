// The player's input to a headless run: a swap the board cannot make is
// skipped with one log line that says why, one that makes no match is named
// in a warning, and the next line is played.
#include "LevelPlayFixture.h"
#include "engine/Log.h"

namespace playtest {
namespace {

class HeadlessInputTest : public LevelPlayFixture {};

TEST_F(HeadlessInputTest, SwapsThatCannotBeMadeAreSkippedWithOneLineEach) {
    // 6 by 5 cells at the bottom left of the 9 by 9 grid; a jail at (0,4).
    Level({"R:O1 R R R R R", "R R R R R R", "R R R R R R", "N2 N3 N4 N2 N3 N4", "N1 N1 N2 N1 N3 N2"}, 5,
          {{"N6", 3}});
    struct Refused {
        HeadlessRun::Swap swap;
        const char* why;
    };
    const Refused refused[] = {
        {{9, 0, Side::Left}, "leaves the board"},    // x past the grid
        {{8, 2, Side::Right}, "leaves the board"},   // the neighbour past it
        {{0, 0, Side::Bottom}, "leaves the board"},  // below row 0
        {{-1, 0, Side::Right}, "leaves the board"},
        {{7, 0, Side::Left}, "no cell at (7,0)"},  // inside the grid, outside the shape
        {{5, 4, Side::Right}, "no cell at (6,4)"},
        {{0, 4, Side::Right}, "cannot be swapped"},  // the jailed piece stays
    };
    std::vector<HeadlessRun::Swap> swaps;
    for (const Refused& r : refused) swaps.push_back(r.swap);
    swaps.push_back({0, 0, Side::Right});  // two N1 change places: no match, they go back
    swaps.push_back({2, 0, Side::Right});  // makes a row of N1 at the bottom
    engine::LogCapture log;
    const HeadlessRun::Result r = PlayScripted(swaps);
    EXPECT_EQ(r.outcome, HeadlessRun::Outcome::Quit);
    EXPECT_EQ(r.movesUsed, 1);
    EXPECT_EQ(gm->MoveCount(), 4);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains("the swap 0 0 right made no match"));
    ASSERT_EQ(log.Count(engine::LogLevel::Error), static_cast<int>(std::size(refused)));
    std::vector<std::string> errors;
    for (const auto& line : log.Lines())
        if (line.level == engine::LogLevel::Error) errors.push_back(line.text);
    for (size_t i = 0; i < std::size(refused); ++i) {
        SCOPED_TRACE(errors[i]);
        const HeadlessRun::Swap& s = refused[i].swap;
        EXPECT_NE(errors[i].find("skipped the swap " + std::to_string(s.x) + " " + std::to_string(s.y)),
                  std::string::npos);
        EXPECT_NE(errors[i].find(refused[i].why), std::string::npos);
    }
}

// The frame bound (--frames) ends the run wherever it falls: before the
// start message closes, during the swap, or while the pieces fall.
TEST_F(HeadlessInputTest, TheFrameBoundEndsTheRunWhereverItFalls) {
    for (int64_t bound : {1, 3, 10, 30, 60, 90, 120, 160}) {
        SCOPED_TRACE(bound);
        RestartWorld(5);
        SceneControlManager::Instance()->CurrentSceneType = SceneType::Game;
        Level({"R R R R R R", "R R R R R R", "R R R R R R", "N2 N3 N4 N2 N3 N4", "N1 N1 N2 N1 N3 N2"}, 5,
              {{"N6", 3}});
        const HeadlessRun::Result r = PlayScripted({HeadlessRun::Swap{2, 0, Side::Right}}, bound);
        EXPECT_EQ(r.outcome, HeadlessRun::Outcome::Quit);
        EXPECT_LE(r.frames, bound);
    }
}

}  // namespace
}  // namespace playtest

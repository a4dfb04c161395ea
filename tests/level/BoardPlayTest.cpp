// A board prepared for play: weighted lists, the first colours, the random
// draws, the area triggers and the dig grids.
#include <gtest/gtest.h>

#include <map>

#include "engine/GameObject.h"
#include "engine/Pools.h"
#include "engine/Random.h"
#include "engine/Templates.h"
#include "engine/World.h"
#include "LevelFixture.h"

namespace leveltest {
namespace {

using game::BoardPosition;
using game::GoalTarget;
using game::IBlockType;
using game::MapBoardData;
using game::MapData;

// Boards are put into play and then examined through their colour lists, random draws, first fill,
// area triggers and dig grids. The helper installs a new current level, sets the colour weights
// and only then initialises the board, because the weighted lists are built at that point. Several
// cases change a list or a cell after that to force a particular draw. The current level is shared
// state: bring-down draws and dig lookups depend on it, so a test that replaces or clears it
// changes what its boards answer.
class BoardPlayTest : public LevelFixture {
protected:
    // A level in play whose current board has these colour weights.
    std::shared_ptr<MapBoardData> PlayBoard(std::array<int, 6> weights) {
        // The level becomes the current one before the board is set up, since part of what is
        // initialised, such as the bring-down list, is stored on the level.
        MapData::main = std::make_shared<MapData>();
        auto board = MapData::main->CurrentMapBoardData();
        board->dropBlockProb = weights;
        board->InitForGamePlay();
        return board;
    }
};

TEST_F(BoardPlayTest, WeightedListsHoldEachIndexByItsWeight) {
    auto board = PlayBoard({0, 50, 0, 30, 20, 0});
    // Colours are counted by non-zero weight, so three of the six count here.
    EXPECT_EQ(board->chipCount, 3);
    // The list holds one entry per unit of weight, 50 + 30 + 20 = 100, so a plain uniform pick
    // from it follows the weights.
    ASSERT_EQ(board->dropRandomChipColor.size(), 100u);
    EXPECT_EQ(std::count(board->dropRandomChipColor.begin(), board->dropRandomChipColor.end(), 1), 50);
    EXPECT_EQ(std::count(board->dropRandomChipColor.begin(), board->dropRandomChipColor.end(), 3), 30);
    EXPECT_EQ(std::count(board->dropRandomChipColor.begin(), board->dropRandomChipColor.end(), 4), 20);
    EXPECT_EQ(MapData::main->dropRandomBringDown.size(), 100u);
    // A negative weight adds nothing and does not shift the indices: index 0 comes twice, index 1
    // is skipped and index 2 comes once.
    EXPECT_EQ(MapBoardData::GenerateRandomList(std::array<int, 3>{2, -5, 1}), (std::vector<int>{0, 0, 2}));
}

TEST_F(BoardPlayTest, DrawsFollowTheWeights) {
    auto board = PlayBoard({10, 20, 30, 40, 0, 0});
    MapData::main->dropBringDownProb = {60, 0, 40};
    // The bring-down weights changed after the first set-up, so the board is initialised again to
    // rebuild the list drawn from.
    board->InitForGamePlay();
    constexpr int kDraws = 40000;
    std::map<int, int> colours, bringDowns;
    for (int i = 0; i < kDraws; ++i) {
        ++colours[board->GetRandomChip()];
        ++bringDowns[board->GetRandomBringDown()];
    }
    // The weights add up to 100, so each divided by 100 is its expected share. With 40000 draws a
    // share varies by at most about 0.0025, which leaves the 0.01 tolerance about four times that.
    const double expected[] = {0.1, 0.2, 0.3, 0.4};
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(colours[c] / double(kDraws), expected[c], 0.01) << c;
    EXPECT_EQ(colours.size(), 4u);
    EXPECT_NEAR(bringDowns[0] / double(kDraws), 0.6, 0.01);
    // This uses count because indexing the map would insert the missing key.
    EXPECT_EQ(bringDowns.count(1), 0u);
}

// With three colours a free colour always exists, so the first fill never
// makes a line of three or a square, whatever the seed.
TEST_F(BoardPlayTest, FirstGenerationMakesNoLinesAndNoSquares) {
    for (uint64_t seed = 1; seed <= 200; ++seed) {
        engine::Random::Global().Seed(seed);
        // The board is made anew for each seed, so no pieces carry over from the fill before.
        auto board = PlayBoard({1, 1, 1, 0, 0, 0});
        board->FirstChipGeneration();
        const auto c = [&](int x, int y) { return board->chips[x][y]; };
        for (int x = 0; x < 9; ++x)
            for (int y = 0; y < 9; ++y) {
                ASSERT_GE(c(x, y), 0);
                ASSERT_LE(c(x, y), 2);
                // The bounds come first, so the comparisons after them never read past the ninth
                // column or row. Looking only towards higher x and y is enough, because each line
                // is found from its lowest cell.
                const bool row = x + 2 < 9 && c(x, y) == c(x + 1, y) && c(x, y) == c(x + 2, y);
                const bool column = y + 2 < 9 && c(x, y) == c(x, y + 1) && c(x, y) == c(x, y + 2);
                const bool square = x + 1 < 9 && y + 1 < 9 && c(x, y) == c(x + 1, y) && c(x, y) == c(x, y + 1) &&
                                    c(x, y) == c(x + 1, y + 1);
                // Stopping at the first failure, with the seed in the message, lets that exact
                // fill be repeated.
                ASSERT_FALSE(row || column || square) << "seed " << seed << " at " << x << "," << y;
            }
    }
}

TEST_F(BoardPlayTest, FirstGenerationKeepsStoredPiecesAndHonoursBlocks) {
    // Four colours keep these weights clear of the fallback to the defaults.
    auto board = PlayBoard({1, 1, 1, 1, 0, 0});
    // The list is replaced after initialisation, which would otherwise rebuild it from the
    // weights. Each newly drawn piece is now 2, so anything else in the results was stored or left
    // empty.
    board->dropRandomChipColor.assign(1, 2);  // only colour 2 (level colour 3) is drawn
    board->chips[0][0] = 2;  // level colour 2 = orange
    board->chips[1][0] = -1;
    board->SetBlock(1, 0, IBlockType::ChocolateJail);  // a jail always holds a piece
    board->SetBlock(2, 0, IBlockType::Crow);
    // A cell without a slot gets no piece.
    board->slots[3][0] = false;
    board->SetBlock(4, 0, IBlockType::NumberChocolate_3);
    // Two cells get the same block, but only this one gets an order number; the other must stay
    // empty after the fill.
    board->inOrder[4][0] = 1;
    board->SetBlock(5, 0, IBlockType::NumberChocolate_3);
    // The values 9 and 10 lie outside the colours and must pass through the fill unchanged.
    board->chips[6][0] = 9;
    board->chips[7][0] = 10;
    board->FirstChipGeneration();
    // Stored level colours count from 1 and colours in play from 0, so the stored 2 becomes 1.
    EXPECT_EQ(board->chips[0][0], 1);
    EXPECT_EQ(board->chips[1][0], 2);
    EXPECT_EQ(board->chips[2][0], -1);
    EXPECT_EQ(board->chips[3][0], -1);
    EXPECT_EQ(board->chips[4][0], 2);  // its number, as a colour
    EXPECT_EQ(board->chips[5][0], -1);
    EXPECT_EQ(board->chips[6][0], 9);
    EXPECT_EQ(board->chips[7][0], 10);
    // One colour only: the redraws give up and lines stay.
    EXPECT_EQ(board->chips[0][1], 2);
    EXPECT_EQ(board->chips[0][2], 2);
    EXPECT_EQ(board->chips[0][3], 2);
}

// Fewer than three colours would make nearly every refill a line and the
// cascade endless; such a board plays with the default colours.
TEST_F(BoardPlayTest, WeightsOfFewerThanThreeColoursFallBackToTheDefault) {
    // What matters is how many weights are non-zero, not their sum: 50 and 50 add up to 100 but
    // are still only two colours, and a single 1000 is still one.
    const std::array<int, 6> cases[] = {
        {100, 0, 0, 0, 0, 0}, {0, 50, 0, 50, 0, 0}, {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 1000}};
    for (const auto& weights : cases) {
        // The capture is made inside the loop and before the board, so it counts the one error
        // that this board's set-up logs.
        engine::LogCapture log;
        auto board = PlayBoard(weights);
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 1) << weights[0] << "," << weights[1];
        EXPECT_EQ(board->chipCount, 4);
        // The whole list is compared, which shows that the default weights replaced the given ones
        // instead of being mixed with them.
        EXPECT_EQ(board->dropRandomChipColor, MapBoardData::GenerateRandomList(MapBoardData::kDefaultDropBlockProb));
        board->FirstChipGeneration();
        EXPECT_GE(board->chips[4][4], 0);
    }
    engine::LogCapture log;
    // Three is the lowest number accepted, so this board keeps its own weights and logs nothing.
    auto board = PlayBoard({1, 1, 1, 0, 0, 0});
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0) << "three colours settle";
    EXPECT_EQ(board->chipCount, 3);
}

TEST_F(BoardPlayTest, ExceptOneColourAndEmptyLists) {
    auto board = PlayBoard({1, 1, 1, 1, 0, 0});
    board->dropRandomChipColor.assign(7, 2);  // a list of one colour, as the bonus phase may leave
    // When the excluded colour is the only one in the list it is returned anyway; drawing again
    // until another came up would never end.
    EXPECT_EQ(board->GetRandomChipExceptOneColor(2), 2);
    board = PlayBoard({1, 1, 1, 1, 0, 0});
    for (int i = 0; i < 200; ++i) EXPECT_NE(board->GetRandomChipExceptOneColor(1), 1);

    engine::LogCapture log;
    // The capture above must already exist here, because the error is logged during set-up.
    board = PlayBoard({0, 0, 0, 0, 0, 0});
    EXPECT_TRUE(log.Contains("no colour weights"));
    EXPECT_EQ(board->dropRandomChipColor.size(), 100u);
    board->FirstChipGeneration();
    EXPECT_GE(board->chips[4][4], 0);
    MapData::main->dropBringDownProb = {0, 0, 0};
    board->InitForGamePlay();
    // All bring-down weights are zero, yet a draw still gives a valid index from 0 to 2.
    EXPECT_LT(board->GetRandomBringDown(), 3);
    MapData::main.reset();
    // The bring-down list belongs to the level, so without a current level the draw gives 0.
    EXPECT_EQ(board->GetRandomBringDown(), 0);
    // A board that was never initialised has an empty colour list, and the draw answers 0 instead
    // of reading from it.
    EXPECT_EQ(MapBoardData().GetRandomChip(), 0);
}

TEST_F(BoardPlayTest, MissingColourJoinsTheListsUnderItsOwnName) {
    // Colour 5 is the only one without weight, and the list starts with 5 x 25 = 125 entries.
    auto board = PlayBoard({25, 25, 25, 25, 25, 0});
    const BoardPosition cell(2, 8);
    // Entries 0 to 4 are filled here and entry 6 just below, which leaves entry 5 open for the
    // missing colour.
    for (int i = 0; i < 5; ++i) board->SetGeneratorSpecialDropBlock(cell, i, "N" + std::to_string(i + 1), 10);
    board->SetGeneratorSpecialDropBlock(cell, 6, "N1H", 4);
    auto* list = board->GetGeneratorSpecialDrop(cell);
    // The total is set from the entries, 5 x 10 + 4 = 54, so that the later comparison starts from
    // a matching sum.
    list->totalProb = list->SumOfProb();
    board->AddChipTypeInRandomList();

    EXPECT_EQ(std::count(board->dropRandomChipColor.begin(), board->dropRandomChipColor.end(), 5), 20);
    // Twenty entries for the new colour take the list from 125 to 145.
    EXPECT_EQ(board->dropRandomChipColor.size(), 145u);
    // The new entry carries level colour 6, which is colour 5 in play, because level colours count
    // from 1.
    EXPECT_EQ(list->dropBlocks[5], (game::MapDataDropProbBlock{{6, game::ChipType::SimpleChip}, 30}));
    EXPECT_EQ(list->dropBlocks[6].prob, 4);  // the entry after it is untouched
    // The old total of 54 plus the new entry's 30 gives 84; a total left behind would no longer
    // match its entries.
    EXPECT_EQ(list->totalProb, 84);
    EXPECT_EQ(list->totalProb, list->SumOfProb());
    // Writing the board to a packet and reading it back shows that the added entry is kept with
    // the level data.
    const MapBoardData back(game::PacketGameMapData(1, 1, GoalTarget::Score, *board));
    EXPECT_EQ(back.dicGeneratorSpecialDropBlock.Find(cell)->get()->dropBlocks[5].prob, 30);

    board->AddChipTypeInRandomList();  // nothing is missing any more
    EXPECT_EQ(board->dropRandomChipColor.size(), 145u);
}

TEST_F(BoardPlayTest, AreasTriggerInsideTheirCells) {
    // At the start (4, 5) lies inside the area and (4, 4) does not, so the lower edge is between
    // them.
    game::MapDataMovingSlot moving(2, 6, 2, 3, 3, 2);
    moving.CheckTriggerCrushSlot(4, 4);
    EXPECT_FALSE(moving.isTrigger);
    moving.CheckTriggerCrushSlot(4, 5);
    EXPECT_TRUE(moving.isTrigger);
    moving.TurnStartGamePlay();
    // Together the turn start and the end of the move clear the trigger and bring the area to its
    // other place, where (2, 2) is inside and (2, 4) is not.
    moving.MoveEndGamePlay();
    moving.CheckTriggerCrushSlot(2, 4);
    EXPECT_FALSE(moving.isTrigger);
    moving.CheckTriggerCrushSlot(2, 2);
    EXPECT_TRUE(moving.isTrigger);
    // Initialising again undoes both the move and the trigger, so a replay starts from the first
    // place.
    moving.InitForGamePlay();
    EXPECT_FALSE(moving.isMoveReverse);
    EXPECT_FALSE(moving.IsTriggerOnGamePlay());

    struct Case {
        bool grid;
        int size, x, y;
        bool inside;
    };
    // Size 3 around (4, 4) covers 3 to 5 on both axes. In the grid form, size 2 covers 3 to 4, so
    // the given point is the upper right cell of the square instead of its centre.
    const Case cases[] = {
        {false, 3, 3, 3, true}, {false, 3, 5, 5, true}, {false, 3, 6, 4, false}, {false, 3, 4, 2, false},
        {true, 2, 3, 3, true},  {true, 2, 4, 4, true},  {true, 2, 4, 5, false},  {true, 2, 5, 4, false},
        {true, 2, 3, 2, false},
    };
    for (const auto& c : cases) {
        // A new area for each row keeps a trigger set by one case out of the next.
        game::MapDataRotationSlot rotating(c.grid, 4, 4, c.size, true);
        rotating.CheckTriggerCrushSlot(c.x, c.y);
        EXPECT_EQ(rotating.isTrigger, c.inside) << c.size << " " << c.x << "," << c.y;
    }
}

TEST_F(BoardPlayTest, ResetAreasSendTheirOutlinesBackToThePool) {
    engine::Templates::Register("AreaOutline", [](engine::GameObject&) {});
    // The outlines must come from the pool of this name, since that is where the reset returns
    // them.
    engine::Pool& pool = world->pools().Create("GamePlaying");
    engine::GameObject* a = pool.Spawn("AreaOutline");
    engine::GameObject* b = pool.Spawn("AreaOutline");
    game::MapDataMovingSlot moving(0, 1, 0, 1, 1, 1);
    // An empty reference stands for an effect destroyed elsewhere; the reset has to pass over it
    // and still return the live one.
    moving.listEffects = {a, engine::Ref<engine::GameObject>()};  // the second effect is already gone
    game::MapDataRotationSlot rotating(false, 4, 4, 3, true);
    rotating.listEffects = {b};
    moving.isMoveReverse = true;
    rotating.isTrigger = true;
    moving.InitForGamePlay();
    rotating.InitForGamePlay();
    EXPECT_FALSE(pool.IsSpawned(a));
    EXPECT_FALSE(pool.IsSpawned(b));
    // The lists are emptied too, otherwise a second reset would return the same objects again.
    EXPECT_TRUE(moving.listEffects.empty());
    EXPECT_TRUE(rotating.listEffects.empty());
    EXPECT_FALSE(moving.isMoveReverse);
    EXPECT_FALSE(rotating.isTrigger);
    // The template was registered through a static call, so the test takes it back itself.
    engine::Templates::Unregister("AreaOutline");
}

TEST_F(BoardPlayTest, DigGridsLayTheBoardsEndToEnd) {
    MapData::main = std::make_shared<MapData>();
    MapData& level = *MapData::main;
    level.target = GoalTarget::Digging;
    level.diggingScrollDirection = 1;
    // Three boards are added behind the first. Each gets a different block in its corner, so its
    // place in the joined grid can be recognised.
    for (int i = 1; i < 4; ++i) {
        level.AddNewSubMap();
        level.listBoardData[static_cast<size_t>(i)]->SetBlock(0, 0, static_cast<IBlockType>(20 + i));
    }
    level.listBoardData[3]->slots[1][0] = false;
    level.listBoardData[1]->chips[2][8] = 5;
    // Initialising the current board also builds the dig grids, so the blocks, slots and pieces
    // have to be set before it.
    level.CurrentMapBoardData()->InitForGamePlay();

    EXPECT_EQ(level.widthDig, 9);
    // Only the three added boards are joined: 3 x 9 = 27 rows, with the first board left out.
    EXPECT_EQ(level.heightDig, 27);
    EXPECT_EQ(level.blocksDig[0][18], IBlockType::Digging_HP1);  // board 1 on top
    // Board 2 lies between the other two, so its corner (0, 0) is at row 9.
    EXPECT_EQ(level.blocksDig[0][9], IBlockType::Digging_HP2);
    EXPECT_EQ(level.blocksDig[0][0], IBlockType::Digging_HP3);  // board 3 at the bottom
    // This is the cell whose slot was removed on board 3; in the grid it becomes a blank instead
    // of an empty space.
    EXPECT_EQ(level.blocksDig[1][0], IBlockType::DiggingBlank);
    // Board 1 starts at row 18, so its cell (2, 8) is found at row 18 + 8 = 26.
    EXPECT_EQ(level.CurrentMapBoardData()->GetChipDig(2, 26), 5);
    // Row 27 is one past the top, and a read there gives 0.
    EXPECT_EQ(level.CurrentMapBoardData()->GetChipDig(2, 27), 0);

    level.currentLineDataIndex = 4;
    // The coordinate along the scroll is expected at 27 - 4 = 23 for directions 1 and 3, and at 4
    // - 1 = 3 for 2 and 4, while the other one is kept. Direction 0 changes nothing. The last
    // column asks about cell (3, 0), which is on the last line only in direction 1, where row 0 is
    // the far end.
    const std::tuple<int, game::int2, game::int2, bool> cases[] = {
        {1, {0, 1}, {3, 23}, true}, {2, {0, -1}, {3, 3}, false}, {3, {1, 0}, {23, 7}, false},
        {4, {-1, 0}, {3, 7}, false}, {0, {0, 0}, {3, 7}, false},
    };
    for (const auto& [direction, delta, line, lastAt30] : cases) {
        level.diggingScrollDirection = direction;
        // The grid size depends on the direction, so it is worked out again after each change and
        // before the lookups that use it.
        level.SetWidthDigAndHeightDig();
        if (direction == 3) {
            // Scrolling sideways joins the boards along x, so the 27 cells are now the width.
            EXPECT_EQ(level.widthDig, 27);
        }
        EXPECT_EQ(level.GetDiggingDirectionXYDelta(), delta) << direction;
        EXPECT_EQ(level.TransformXYConsiderCurrentLineDataIndex(3, 7), line) << direction;
        EXPECT_EQ(level.DigCheckLastLine(3, 0), lastAt30) << direction;
    }
    level.diggingScrollDirection = 2;
    // Row 20 lies in the third board of nine rows, so its row there is 20 - 18 = 2.
    EXPECT_EQ(level.TransformXYToBoardDataXY(3, 20), (game::int2{3, 2}));
    level.diggingScrollDirection = 4;
    // Sideways it is x that is reduced, 12 - 9 = 3, and y stays as it is.
    EXPECT_EQ(level.TransformXYToBoardDataXY(12, 5), (game::int2{3, 5}));
}

}  // namespace
}  // namespace leveltest

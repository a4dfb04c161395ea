// The board token format: the fixture board that uses every token read,
// written and read again, the reader's edge cases one cell at a time, and
// the writer's repairs of values the format could not hold.
#include <gtest/gtest.h>

#include <functional>

#include "level/LevelText.h"
#include "LevelFixture.h"

namespace leveltest {
namespace {

using game::BoardPosition;
using game::ChipType;
using game::DropDirection;
using game::GoalTarget;
using game::IBlockType;
using game::MapBoardData;
using game::PacketGameMapData;
using game::RescueGingerManSize;

// Checks the board format in both directions: constructing a MapBoardData from a record parses the
// texts, and constructing a PacketGameMapData from a board writes them. The fixture is first
// compared with literal values, then sent through write, read and write again for each goal. Small
// texts cover single cells and the road, drop and tutorial fields, and boards built by hand test
// the writer alone. The round trip can only show that reader and writer agree, so the literal
// values are what pin the meaning of the tokens.
class BoardTextTest : public LevelFixture {};

// Every field the reader fills. The bring-down flags are only written for the
// goals that use them (a loss the format itself has), so they are compared
// only for those goals. Other losses of the format stay out of the fixture:
// the flags of a missing cell are never read, colourless specials (W, D, L,
// R, O) are always written with colour 0, and drop walls, teleports and
// rescue offsets have no token at all.
void ExpectSameBoard(const MapBoardData& a, const MapBoardData& b, bool bringDown) {
    for (int x = 0; x < 9; ++x)
        for (int y = 0; y < 9; ++y) {
            // Names the cell in each failure; without it a mismatch among the 81 cells could not
            // be located.
            SCOPED_TRACE("cell " + std::to_string(x) + "," + std::to_string(y));
            EXPECT_EQ(a.slots[x][y], b.slots[x][y]);
            EXPECT_EQ(a.chips[x][y], b.chips[x][y]);
            EXPECT_EQ(a.powerUps[x][y], b.powerUps[x][y]);
            EXPECT_EQ(a.blocks[x][y], b.blocks[x][y]);
            EXPECT_EQ(a.inOrder[x][y], b.inOrder[x][y]);
            EXPECT_EQ(a.param1[x][y], b.param1[x][y]);
            EXPECT_EQ(a.param2[x][y], b.param2[x][y]);
            EXPECT_EQ(a.dropDirection[x][y], b.dropDirection[x][y]);
            EXPECT_EQ(a.dropLock[x][y], b.dropLock[x][y]);
            EXPECT_EQ(a.rescueGinerManSize[x][y], b.rescueGinerManSize[x][y]);
            EXPECT_EQ(a.rockCandyTile[x][y], b.rockCandyTile[x][y]);
            EXPECT_EQ(a.jellyTile[x][y], b.jellyTile[x][y]);
            EXPECT_EQ(a.milkTile[x][y], b.milkTile[x][y]);
            EXPECT_EQ(a.rail[x][y], b.rail[x][y]);
            EXPECT_EQ(a.railImage[x][y], b.railImage[x][y]);
            EXPECT_EQ(a.safeObsSlot[x][y], b.safeObsSlot[x][y]);
            EXPECT_EQ(a.tunnel[x][y], b.tunnel[x][y]);
            EXPECT_EQ(a.ribbon[x][y], b.ribbon[x][y]);
            EXPECT_EQ(a.knot[x][y], b.knot[x][y]);
            EXPECT_EQ(a.yarn[x][y], b.yarn[x][y]);
            EXPECT_EQ(a.clothButton[x][y], b.clothButton[x][y]);
            EXPECT_EQ(a.wallsH[x][y], b.wallsH[x][y]);
            EXPECT_EQ(a.wallsV[x][y], b.wallsV[x][y]);
            // For other goals the writer leaves these flags out, so the board read back has lost
            // them and a comparison would fail.
            if (bringDown) {
                EXPECT_EQ(a.bringDownGenerator[x][y], b.bringDownGenerator[x][y]);
                EXPECT_EQ(a.bringDownGoal[x][y], b.bringDownGoal[x][y]);
            }
        }
    EXPECT_EQ(a.dropBlockProb, b.dropBlockProb);
    // Comparing tied tuples checks all four coordinates in one expectation and prints them
    // together.
    EXPECT_EQ(std::tie(a.gateEnterX, a.gateEnterY, a.gateExitX, a.gateExitY),
              std::tie(b.gateEnterX, b.gateEnterY, b.gateExitX, b.gateExitY));
    EXPECT_EQ(std::tie(a.tutorial1X, a.tutorial1Y, a.tutorial2X, a.tutorial2Y),
              std::tie(b.tutorial1X, b.tutorial1Y, b.tutorial2X, b.tutorial2Y));
    // With equal counts, finding each key of a in b proves that both hold the same keys; no loop
    // over b is needed. ASSERT leaves only this helper, so the calling test still runs on after a
    // failure.
    ASSERT_EQ(a.dicRailNextPosition.Count(), b.dicRailNextPosition.Count());
    for (const auto& [cell, next] : a.dicRailNextPosition) EXPECT_EQ(*b.dicRailNextPosition.Find(cell), next);
    ASSERT_EQ(a.dicGeneratorDropBlock.Count(), b.dicGeneratorDropBlock.Count());
    for (const auto& [cell, list] : a.dicGeneratorDropBlock) {
        // Has to come before the lookup below, whose result is dereferenced.
        ASSERT_TRUE(b.dicGeneratorDropBlock.ContainsKey(cell));
        // The map holds pointers to lists, and the two boards own different ones, so the entries
        // themselves are compared.
        EXPECT_EQ(list->dropBlocks, (*b.dicGeneratorDropBlock.Find(cell))->dropBlocks);
    }
    ASSERT_EQ(a.dicGeneratorSpecialDropBlock.Count(), b.dicGeneratorSpecialDropBlock.Count());
    for (const auto& [cell, list] : a.dicGeneratorSpecialDropBlock) {
        ASSERT_TRUE(b.dicGeneratorSpecialDropBlock.ContainsKey(cell));
        EXPECT_EQ(list->dropBlocks, (*b.dicGeneratorSpecialDropBlock.Find(cell))->dropBlocks);
    }
    // Equal sizes make the indexing of b below valid. Areas are compared place by place, so a
    // changed order counts as a difference.
    ASSERT_EQ(a.listMovingSlot.size(), b.listMovingSlot.size());
    for (size_t i = 0; i < a.listMovingSlot.size(); ++i) EXPECT_EQ(a.listMovingSlot[i].GetJsonFormat(), b.listMovingSlot[i].GetJsonFormat());
    ASSERT_EQ(a.listRotationSlot.size(), b.listRotationSlot.size());
    for (size_t i = 0; i < a.listRotationSlot.size(); ++i) {
        EXPECT_EQ(a.listRotationSlot[i].GetJsonFormat(), b.listRotationSlot[i].GetJsonFormat());
        EXPECT_EQ(a.listRotationSlot[i].isGrid, b.listRotationSlot[i].isGrid);
    }
}

// Compares the seven text fields only. The goal and the two numbers given to the record's
// constructor are not looked at, which lets a written record be compared with the fixture for more
// than one goal.
void ExpectSameTexts(const PacketGameMapData& a, const PacketGameMapData& b) {
    EXPECT_EQ(a.board_data, b.board_data);
    EXPECT_EQ(a.road, b.road);
    EXPECT_EQ(a.moving, b.moving);
    EXPECT_EQ(a.rotation, b.rotation);
    EXPECT_EQ(a.drop_block_prob, b.drop_block_prob);
    EXPECT_EQ(a.drop, b.drop);
    EXPECT_EQ(a.map_param, b.map_param);
}

TEST_F(BoardTextTest, FixtureReadsWithoutRejectsToTheValuesItSpells) {
    engine::LogCapture log;
    const MapBoardData b(FixtureRecord());
    // Exactly zero: a token that is refused but happens to leave the expected default would
    // otherwise go unnoticed.
    EXPECT_EQ(Errors(log), 0);

    // Colour 0 is a random piece, colours from 1 up are fixed ones, and -1 means that the cell has
    // no piece.
    EXPECT_EQ(b.chips[0][0], 0);
    EXPECT_EQ(b.chips[1][0], 1);
    EXPECT_EQ(b.dropDirection[2][0], DropDirection::Right);
    EXPECT_EQ(b.dropDirection[3][0], DropDirection::Up);
    EXPECT_EQ(b.dropDirection[4][0], DropDirection::Left);
    // Lock and direction are separate values: this cell is locked while its direction is the
    // default, Down.
    EXPECT_TRUE(b.dropLock[5][0]);
    EXPECT_EQ(b.dropDirection[5][0], DropDirection::Down);
    EXPECT_TRUE(b.dropLock[6][0]);
    // Here the jail stands without a piece. The cell text "R:O1" further down reads the same block
    // over a random piece, so the block alone does not decide this value.
    EXPECT_EQ(b.chips[7][0], -1);
    EXPECT_EQ(b.blocks[7][0], IBlockType::ChocolateJail);
    // Row 1 carries the special numbers 1, 3, 4, 5 and 10 to 13, each together with another flag,
    // so a special that swallowed the rest of its cell text would show up. Numbers such as 2 and 6
    // have no token and are left to the last writer test.
    EXPECT_EQ(b.powerUps[0][1], 4);
    EXPECT_EQ(b.chips[0][1], 2);
    EXPECT_EQ(b.rescueGinerManSize[0][1], RescueGingerManSize::Size2x4);
    EXPECT_EQ(b.powerUps[1][1], 5);
    EXPECT_EQ(b.rockCandyTile[1][1], 1);
    EXPECT_EQ(b.powerUps[2][1], 1);
    EXPECT_EQ(b.rockCandyTile[2][1], 2);
    EXPECT_EQ(b.powerUps[3][1], 3);
    EXPECT_TRUE(b.jellyTile[3][1]);
    EXPECT_EQ(b.powerUps[4][1], 10);
    EXPECT_TRUE(b.milkTile[4][1]);
    EXPECT_EQ(b.powerUps[5][1], 11);
    EXPECT_TRUE(b.bringDownGenerator[5][1]);
    EXPECT_EQ(b.powerUps[6][1], 12);
    EXPECT_TRUE(b.bringDownGoal[6][1]);
    EXPECT_EQ(b.powerUps[7][1], 13);
    EXPECT_EQ(*b.dicRailNextPosition.Find(BoardPosition(7, 1)), BoardPosition(3, 4));
    // A rail without an image number reads as 0; the next cell has an explicit 12.
    EXPECT_EQ(b.railImage[7][1], 0);
    EXPECT_EQ(b.railImage[8][1], 12);
    EXPECT_TRUE(b.safeObsSlot[8][1]);
    EXPECT_EQ(b.tunnel[0][2], 1);
    EXPECT_EQ(b.ribbon[1][2], 5);
    EXPECT_EQ(b.ribbon[2][2], 7);
    EXPECT_EQ(b.knot[2][2], 2);
    EXPECT_TRUE(b.yarn[3][2]);
    EXPECT_EQ(b.clothButton[4][2], 3);
    EXPECT_TRUE(b.wallsH[5][2]);
    EXPECT_TRUE(b.wallsV[6][2]);
    EXPECT_FALSE(b.slots[7][2]);

    // Expected blocks of rows 3 and 4, indexed by x, so their order has to match the order of the
    // cells in the fixture text.
    const IBlockType row3[] = {IBlockType::Crunky_HP1, IBlockType::Crunky_HP2, IBlockType::Crunky_HP3,
                               IBlockType::CandyFactory_1, IBlockType::CandyFactory_6, IBlockType::Crow,
                               IBlockType::RescueFriend, IBlockType::PastryBag, IBlockType::MagicalCrow};
    const IBlockType row4[] = {IBlockType::Digging_HP1, IBlockType::Digging_HP2_Collect,
                               IBlockType::Digging_HP3_Bomb2, IBlockType::Digging_HP1_Treasure_G1,
                               IBlockType::Digging_HP2_Treasure_G2, IBlockType::Digging_HP3_Treasure_G3,
                               IBlockType::GreenSlime, IBlockType::MilkCarton, IBlockType::SpriteDrink_3_HP2};
    for (int x = 0; x < 9; ++x) {
        EXPECT_EQ(b.blocks[x][3], row3[x]) << x;
        EXPECT_EQ(b.blocks[x][4], row4[x]) << x;
    }
    // Cell (7, 3) is the PastryBag of row3, the block here that carries two parameters.
    EXPECT_EQ(b.param1[7][3], 3);
    EXPECT_EQ(b.param2[7][3], 2);
    EXPECT_EQ(b.blocks[0][5], IBlockType::Pocket);
    EXPECT_EQ(b.blocks[1][5], IBlockType::NumberChocolate);
    // The order number is kept beside the block type: the variant is part of the enum value, the
    // order is in inOrder.
    EXPECT_EQ(b.inOrder[1][5], 3);
    EXPECT_EQ(b.blocks[2][5], IBlockType::NumberChocolate_4);
    EXPECT_EQ(b.inOrder[2][5], 1);
    // One cell may be a scripted and a weighted generator at once; the two lists live in separate
    // maps, and this cell also drops upwards.
    EXPECT_TRUE(b.dicGeneratorDropBlock.ContainsKey(BoardPosition(4, 5)));
    EXPECT_TRUE(b.dicGeneratorSpecialDropBlock.ContainsKey(BoardPosition(4, 5)));
    EXPECT_EQ(b.dropDirection[4][5], DropDirection::Up);
    EXPECT_EQ(b.rescueGinerManSize[5][5], RescueGingerManSize::Size4x2);
    EXPECT_EQ(*b.dicRailNextPosition.Find(BoardPosition(5, 5)), BoardPosition(5, 6));

    EXPECT_EQ(std::tie(b.gateEnterX, b.gateEnterY, b.gateExitX, b.gateExitY), std::make_tuple(0, 3, 8, 5));
    EXPECT_EQ(std::tie(b.tutorial1X, b.tutorial1Y, b.tutorial2X, b.tutorial2Y), std::make_tuple(1, 2, 3, 4));
    EXPECT_EQ(b.dropBlockProb, (std::array<int, 6>{10, 20, 30, 40, 50, 0}));
    // ASSERT, since the elements are indexed right after it.
    ASSERT_EQ(b.listMovingSlot.size(), 2u);
    EXPECT_EQ(std::tie(b.listMovingSlot[0].startX, b.listMovingSlot[0].startY, b.listMovingSlot[0].targetX,
                       b.listMovingSlot[0].targetY, b.listMovingSlot[0].width, b.listMovingSlot[0].height),
              std::make_tuple(2, 6, 2, 3, 3, 2));
    ASSERT_EQ(b.listRotationSlot.size(), 2u);
    // The two areas have opposite flags, so a reader that mixed up isClockwork and isGrid, or
    // fixed either one, would fail.
    EXPECT_TRUE(b.listRotationSlot[0].isClockwork);
    EXPECT_FALSE(b.listRotationSlot[0].isGrid);
    EXPECT_FALSE(b.listRotationSlot[1].isClockwork);
    EXPECT_TRUE(b.listRotationSlot[1].isGrid);

    // A scripted list has seven entries in order. Colour 0 with SimpleChip is a random piece,
    // which differs from the Empty type in the last entry.
    const auto& scripted = (*b.dicGeneratorDropBlock.Find(BoardPosition(1, 0)))->dropBlocks;
    EXPECT_EQ(scripted[0], (game::MapDataDropBlock{1, ChipType::SimpleChip}));
    EXPECT_EQ(scripted[1], (game::MapDataDropBlock{0, ChipType::SimpleChip}));
    EXPECT_EQ(scripted[2], (game::MapDataDropBlock{2, ChipType::SimpleBomb}));
    EXPECT_EQ(scripted[5], (game::MapDataDropBlock{0, ChipType::RainbowBomb}));
    EXPECT_EQ(scripted[6], (game::MapDataDropBlock{0, ChipType::Empty}));
    // A weighted list is a fixed table in which the place stands for the piece: N3 sits at index 2
    // and the HBomb of colour 3 six places later, at 8. Pieces the text does not name keep weight
    // 0, as index 6 shows.
    const auto& weights = (*b.dicGeneratorSpecialDropBlock.Find(BoardPosition(0, 0)))->dropBlocks;
    EXPECT_EQ(weights[0].prob, 30);
    EXPECT_EQ(weights[8].chipType, ChipType::HBomb);
    EXPECT_EQ(weights[8].chipColor, 3);
    EXPECT_EQ(weights[24].prob, 5);
    EXPECT_EQ(weights[26].chipType, ChipType::ChamelonChip);
    EXPECT_EQ(weights[6].prob, 0);
}

// For every goal: read, write, read again gives the same board, and writing
// that board gives the same text again. For the two bring-down goals the
// first writing already reproduces the fixture byte for byte.
TEST_F(BoardTextTest, FixtureSurvivesWriteAndReadForEveryGoal) {
    const PacketGameMapData fixture = FixtureRecord();
    const MapBoardData first(fixture);
    // Max is the end marker and is left out. The loop counts through the integers, so it relies on
    // the goal values having no gaps.
    for (int g = static_cast<int>(GoalTarget::NotAssign); g < static_cast<int>(GoalTarget::Max); ++g) {
        const auto goal = static_cast<GoalTarget>(g);
        const bool bringDown = goal == GoalTarget::BringDown || goal == GoalTarget::CollectCracker;
        SCOPED_TRACE("goal " + std::to_string(g));
        // Opened anew for each goal and before the writing, so it covers the write, the read and
        // the second write.
        engine::LogCapture log;
        const PacketGameMapData written(7, 1, goal, first);
        const MapBoardData second(written);
        // Always compared with the board read from the fixture, so losses cannot build up from one
        // goal to the next.
        ExpectSameBoard(first, second, bringDown);
        // Writes the board that was just read back, with the same numbers and goal, so any
        // difference comes from the board itself.
        ExpectSameTexts(PacketGameMapData(7, 1, goal, second), written);
        if (bringDown) ExpectSameTexts(written, fixture);
        EXPECT_EQ(Errors(log), 0);
        // Works both ways: the flag has to be in the text for the two bring-down goals and absent
        // for all others.
        EXPECT_EQ(bringDown, written.board_data.find("BDS") != std::string::npos);
    }
}

// One text for cell (0, 0) and the check of what it became.
struct CellCase {
    const char* text;
    std::function<void(const MapBoardData&)> check;
};

TEST_F(BoardTextTest, CellTextsReadAsTheFormatSays) {
    const CellCase cases[] = {
        {"0:J:WH", [](const MapBoardData& b) {
             // A "0" deletes the cell, and the flags after it are not read: neither the jelly nor
             // the wall is set.
             EXPECT_FALSE(b.slots[0][0]);
             EXPECT_FALSE(b.jellyTile[0][0]);
             EXPECT_FALSE(b.wallsH[0][0]);
         }},
        {"N-1", [](const MapBoardData& b) { EXPECT_EQ(b.chips[0][0], 0); }},
        {"E", [](const MapBoardData& b) { EXPECT_EQ(b.chips[0][0], -1); }},
        {"N0W", [](const MapBoardData& b) {
             // W, a colourless special, is spelt with colour 0 and reads as special 3.
             EXPECT_EQ(b.chips[0][0], 0);
             EXPECT_EQ(b.powerUps[0][0], 3);
         }},
        {"N4X", [](const MapBoardData& b) {
             // The unknown letter X costs only the special; the colour before it stays 4.
             EXPECT_EQ(b.chips[0][0], 4);
             EXPECT_EQ(b.powerUps[0][0], 0);
         }},
        {"O13.2:5", [](const MapBoardData& b) {
             // The digit after the dot picks the variant, here _2, and the number after the colon
             // is the order, 5.
             EXPECT_EQ(b.blocks[0][0], IBlockType::NumberChocolate_2);
             EXPECT_EQ(b.inOrder[0][0], 5);
         }},
        {"R:O1", [](const MapBoardData& b) {
             // A block given as a flag keeps the random piece of the R before it.
             EXPECT_EQ(b.chips[0][0], 0);
             EXPECT_EQ(b.blocks[0][0], IBlockType::ChocolateJail);
         }},
        {"R:DDL", [](const MapBoardData& b) {
             // After the first D comes the direction, D for down, and then L for the lock.
             EXPECT_EQ(b.dropDirection[0][0], DropDirection::Down);
             EXPECT_TRUE(b.dropLock[0][0]);
         }},
        {"R:DR", [](const MapBoardData& b) {
             EXPECT_EQ(b.dropDirection[0][0], DropDirection::Right);
             EXPECT_FALSE(b.dropLock[0][0]);
         }},
        {"R:DXL", [](const MapBoardData& b) {
             // X is no direction, so Down stays, but the L behind it is still read.
             EXPECT_EQ(b.dropDirection[0][0], DropDirection::Down);
             EXPECT_TRUE(b.dropLock[0][0]);
         }},
        {"R:RAIL3412", [](const MapBoardData& b) {
             // The first two digits are the next cell, (3, 4), and what follows them is the image,
             // 12.
             EXPECT_EQ(*b.dicRailNextPosition.Find(BoardPosition(0, 0)), BoardPosition(3, 4));
             EXPECT_TRUE(b.rail[0][0]);
             EXPECT_EQ(b.railImage[0][0], 12);
         }},
        {"R:RAIL34", [](const MapBoardData& b) {
             EXPECT_TRUE(b.rail[0][0]);
             EXPECT_EQ(b.railImage[0][0], 0);
         }},
        {"R:RAIL12ab", [](const MapBoardData& b) {
             // "ab" is not a number, so the image falls back to 0 while the rail itself, whose
             // target is complete, is kept.
             EXPECT_TRUE(b.rail[0][0]);
             EXPECT_EQ(b.railImage[0][0], 0);
         }},
        {"R:TNx", [](const MapBoardData& b) { EXPECT_EQ(b.tunnel[0][0], 0); }},
        {"R:RB24", [](const MapBoardData& b) { EXPECT_EQ(b.rescueGinerManSize[0][0], RescueGingerManSize::Size2x4); }},
        {"R:RB20", [](const MapBoardData& b) { EXPECT_EQ(b.rescueGinerManSize[0][0], RescueGingerManSize::Null); }},
    };
    // The texts are judged by the board alone, not by the log, so refused ones such as "R:TNx" can
    // stand beside valid ones.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const MapBoardData b = ReadBoard(c.text);
        c.check(b);
        // Neighbour and far corner must be untouched, which shows that a flag does not leak into
        // later cells.
        EXPECT_TRUE(b.slots[1][0]);  // the cells after the text keep the defaults
        EXPECT_EQ(b.chips[8][8], 0);
        EXPECT_EQ(b.dropDirection[8][8], DropDirection::Down);
    }
}

TEST_F(BoardTextTest, RoadDropAndParameterFieldsReadAsTheFormatSays) {
    std::vector<std::string> cells(81, "R");
    // Cells run along the rows, so (x, y) is at x + 9 * y: (4, 5) is index 49 and (1, 6) is index
    // 55.
    cells[4 + 5 * 9] = "R:G";
    cells[1 + 6 * 9] = "R:GS";
    PacketGameMapData r;
    r.board_data = Join(cells, ",");
    // "-1-1" spells an absent gate, so the minus signs have to be read as part of the coordinates;
    // the exit is the plain pair 4 and 5.
    r.road = "-1-1:45";
    // The plain list for 16 is aimed at a cell that is only a weighted generator, while the GS
    // list for the same cell is valid.
    r.drop = "45=0:N3:0:0:0:0:N2B,16=0:N1:0:0:0:0:0,GS|16=N1-30:N0W-5";
    r.map_param = "Tutorial:1,2,3";
    engine::LogCapture log;
    const MapBoardData b(r);
    EXPECT_EQ(std::tie(b.gateEnterX, b.gateEnterY, b.gateExitX, b.gateExitY), std::make_tuple(-1, -1, 4, 5));
    const auto& scripted = (*b.dicGeneratorDropBlock.Find(BoardPosition(4, 5)))->dropBlocks;
    EXPECT_EQ(scripted[1], (game::MapDataDropBlock{3, ChipType::SimpleChip}));
    // The place in the text is the place in the list: N2B is the seventh part and lands at index
    // 6.
    EXPECT_EQ(scripted[6], (game::MapDataDropBlock{2, ChipType::SimpleBomb}));
    // A "0" in the script equals a default entry, the same as if nothing had been set.
    EXPECT_EQ(scripted[0], (game::MapDataDropBlock{}));
    const auto& weights = (*b.dicGeneratorSpecialDropBlock.Find(BoardPosition(1, 6)))->dropBlocks;
    EXPECT_EQ(weights[0].prob, 30);
    // N0W has its fixed place at 24, although it is only the second pair in the text.
    EXPECT_EQ(weights[24].prob, 5);
    EXPECT_EQ(weights[24].chipType, ChipType::RainbowBomb);
    // Three numbers are not enough for two cells; the whole entry is refused, so even the first
    // coordinate stays -1.
    EXPECT_EQ(b.tutorial1X, -1);
    // The scripted list of (1, 6), a cell without "G", and the short tutorial are refused.
    EXPECT_TRUE(log.Contains("names no scripted generator cell"));
    EXPECT_TRUE(log.Contains("is not two tutorial cells"));
}

TEST_F(BoardTextTest, WriterLeavesOutAllRandomListsAndKeepsTheCommaOfAnEmptyOne) {
    MapBoardData b;
    b.AddGeneratorDropList(BoardPosition(0, 8));
    b.AddGeneratorSpecialDropList(BoardPosition(1, 8));
    b.AddGeneratorSpecialDropList(BoardPosition(2, 8));
    // Of the two weighted lists only (2, 8) gets a weight. The one at (1, 8) stays as created and
    // must not appear in the text.
    b.SetGeneratorSpecialDropBlock(BoardPosition(2, 8), 3, "N4", 9);
    // The leading comma separates the scripted part from the weighted part and is written even
    // when the scripted part is empty.
    EXPECT_EQ(PacketGameMapData(1, 1, GoalTarget::Score, b).drop, ",GS|28=N4-9");
    b.SetGeneratorDropBlock(BoardPosition(0, 8), 2, "N5V");
    // Two commas in a row: one ends the scripted list, the other separates the two parts. A list
    // with one set entry is written with all seven, the random ones as 0.
    EXPECT_EQ(PacketGameMapData(1, 1, GoalTarget::Score, b).drop, "08=0:0:N5V:0:0:0:0,,GS|28=N4-9");
    b.SetRailNextPosition(4, 4, 3, 4);
    b.safeObsSlot[4][4] = true;
    // Image 0 is left out of the token, which is sound because the reader takes a rail without an
    // image as 0.
    EXPECT_EQ(b.GetSlotInfoJsonFormat(4, 4, GoalTarget::Score), "R:RAIL34:SAFE");
    b.railImage[4][4] = 12;
    EXPECT_EQ(b.GetSlotInfoJsonFormat(4, 4, GoalTarget::Score), "R:RAIL3412:SAFE");
    // Unset gates are written as -1 pairs, the form the reader accepts for an absent gate.
    EXPECT_EQ(b.GetRoadJsonFormat(), "-1-1:-1-1");
    EXPECT_EQ(b.GetMapParamJsonFormat(), "");
}

// Values the old writer lost or turned into a text that deletes the cell:
// each comes back from a write and a read in the nearest form the reader
// takes, and the loss is logged.
TEST_F(BoardTextTest, WriterKeepsWhatItUsedToLose) {
    MapBoardData b;
    b.SetBlock(0, 0, IBlockType::PastryBag);
    b.param1[0][0] = 4;
    b.param2[0][0] = 7;
    // The block cannot be written, so the piece and the jelly on the same cell show whether the
    // rest of the cell survives.
    b.SetBlock(1, 0, IBlockType::Weed);  // a block without a token
    b.chips[1][0] = 3;
    b.jellyTile[1][0] = true;
    const int specials[] = {2, 6, 7, 8, 9, 14, -1};  // specials without a token
    // Puts each special on its own cell of row 1, with colour 2, so that the colour can be told
    // from the default 0 afterwards.
    for (int i = 0; i < 7; ++i) {
        b.chips[i][1] = 2;
        b.powerUps[i][1] = specials[i];
    }
    b.tunnel[2][0] = 12;  // more than one digit holds
    // A ribbon has room for two digits, so 150 should come back as 99, just as the tunnel above
    // comes back as 9.
    b.ribbon[3][0] = 150;

    engine::LogCapture log;
    // Writes and reads in one statement, so the log holds the lines of both steps.
    const MapBoardData back(PacketGameMapData(1, 1, GoalTarget::Score, b));
    EXPECT_EQ(back.blocks[0][0], IBlockType::PastryBag);
    EXPECT_EQ(back.param1[0][0], 4);
    EXPECT_EQ(back.param2[0][0], 7);
    // The slot is checked first, since a wrong text could turn the whole cell into a deleted one.
    EXPECT_TRUE(back.slots[1][0]);
    EXPECT_EQ(back.chips[1][0], 3);
    EXPECT_TRUE(back.jellyTile[1][0]);
    for (int i = 0; i < 7; ++i) {
        EXPECT_TRUE(back.slots[i][1]) << specials[i];
        EXPECT_EQ(back.chips[i][1], 2) << specials[i];
        // The special is given up and becomes 0; the cell and its colour remain.
        EXPECT_EQ(back.powerUps[i][1], 0) << specials[i];
    }
    EXPECT_EQ(back.tunnel[2][0], 9);
    EXPECT_EQ(back.ribbon[3][0], 99);
    // One line for the Weed block, seven for the specials and two for the values cut to fit, so at
    // least 10.
    EXPECT_GE(Errors(log), 1 + 7 + 2);
    // The loss has to be reported by the writer, where the value is still known, and not only by
    // the reader.
    EXPECT_TRUE(log.Contains("FennickGame MapBoardData.GetSlotInfoJsonFormat"));
}

}  // namespace
}  // namespace leveltest

// Damaged board texts: each reads without a crash, logs what it refused and
// keeps the safe default there.
#include <gtest/gtest.h>

#include <functional>

#include "level/LevelText.h"
#include "LevelFixture.h"

namespace leveltest {
namespace {

using game::BoardPosition;
using game::IBlockType;
using game::MapBoardData;
using game::PacketGameMapData;

// Feeds malformed level records to the board reader and checks what survives. In the table test
// each entry pairs a function that damages a fresh record with one that inspects the board built
// from it. Parsing happens in the MapBoardData constructor, so the log capture has to be open
// before the board is constructed. Two further tests pin the exact number of logged lines for
// boards that are too short or absent.
class BoardTextDamageTest : public LevelFixture {};

struct DamageCase {
    const char* name;
    std::function<void(PacketGameMapData&)> damage;
    int errors;  // lines logged at least
    std::function<void(const MapBoardData&)> check;
};

// Repeats one cell text with commas between, so 81 copies spell a full 9 by 9 board.
std::string Cells(int count, const std::string& cell) {
    std::vector<std::string> cells(static_cast<size_t>(count), cell);
    return Join(cells, ",");
}

TEST_F(BoardTextDamageTest, DamagedTextsReadWithLoggedDefaults) {
    const DamageCase cases[] = {
        {"more than 81 cells", [](auto& r) { r.board_data = Cells(81, "N2") + ",0,0,0"; }, 1,
         [](const MapBoardData& b) {
             // The surplus "0" cells would delete slots if reading wrapped round to the start; the
             // last real cell still holds its N2.
             EXPECT_EQ(b.chips[8][8], 2);
             EXPECT_TRUE(b.slots[0][0]);
         }},
        {"empty content", [](auto& r) { r.board_data = ":J"; }, 1,
         [](const MapBoardData& b) {
             EXPECT_TRUE(b.slots[0][0]);
             EXPECT_TRUE(b.jellyTile[0][0]);
         }},
        {"piece without colour", [](auto& r) { r.board_data = "N,N7,NxB"; }, 3,
         [](const MapBoardData& b) {
             // A piece whose colour is missing, too high or not a digit becomes 0, a random piece,
             // and the B after the bad colour is dropped with it.
             for (int x = 0; x < 3; ++x) EXPECT_EQ(b.chips[x][0], 0);
             EXPECT_EQ(b.powerUps[2][0], 0);
         }},
        {"block numbers out of range", [](auto& r) { r.board_data = "O2.4,O3.0,O8.H9,O11.7.H1,O11.1.H4,O13.99,O2,O8,O3.x"; }, 9,
         [](const MapBoardData& b) {
             for (int x = 0; x < 9; ++x) EXPECT_EQ(b.blocks[x][0], IBlockType::None) << x;
         }},
        {"unknown block token", [](auto& r) { r.board_data = "O99,R:O77"; }, 2,
         [](const MapBoardData& b) { EXPECT_EQ(b.blocks[1][0], IBlockType::None); }},
        {"truncated flags", [](auto& r) { r.board_data = "R:D,R:TN,R:TN12,R:RAIL3,R:RAIL99,R:RBN5,R:RB2,R:GX,R:"; }, 9,
         [](const MapBoardData& b) {
             // The nine texts fill row 0 from left to right, so x is the place in the list: "R:TN"
             // is x 1 and "R:TN12" is x 2.
             EXPECT_EQ(b.tunnel[1][0] + b.tunnel[2][0], 0);
             // RAIL3 lacks its second coordinate and RAIL99 points at (9, 9), outside the range 0
             // to 8, so neither may leave an entry.
             EXPECT_EQ(b.dicRailNextPosition.Count(), 0);
             EXPECT_FALSE(b.rail[3][0]);
             EXPECT_EQ(b.ribbon[5][0], 0);
             EXPECT_EQ(b.dicGeneratorDropBlock.Count(), 0);
         }},
        {"huge numbers", [](auto& r) { r.board_data = "O13.1:99999999999,O6:O6.99999999999.2"; }, 3,
         [](const MapBoardData& b) {
             // 99999999999 does not fit a 32-bit int, so the field keeps 0. The 2 that follows the
             // huge parameter is still read into param2.
             EXPECT_EQ(b.inOrder[0][0], 0);
             EXPECT_EQ(b.param1[1][0], 0);
             EXPECT_EQ(b.param2[1][0], 2);
         }},
        {"short road parts", [](auto& r) { r.road = "4"; }, 2,
         [](const MapBoardData& b) { EXPECT_EQ(b.gateEnterX, -1); }},
        {"road gate off the board", [](auto& r) { r.road = "99:4x"; }, 2,
         [](const MapBoardData& b) {
             EXPECT_EQ(b.gateEnterX, -1);
             EXPECT_EQ(b.gateExitY, -1);
         }},
        {"damaged areas", [](auto& r) {
             r.moving = "26:3,2623,8888:99,2623:00,2623:32";
             r.rotation = "55:9C,4:3C,44:3C";
         }, 6,
         [](const MapBoardData& b) {
             // Only "2623:32" and "44:3C" are whole. The size must be checked before indexing, and
             // it also proves that a refused area adds no entry.
             ASSERT_EQ(b.listMovingSlot.size(), 1u);
             EXPECT_EQ(b.listMovingSlot[0].width, 3);
             ASSERT_EQ(b.listRotationSlot.size(), 1u);
             EXPECT_EQ(b.listRotationSlot[0].size, 3);
         }},
        {"negative, huge and too many weights", [](auto& r) { r.drop_block_prob = "-5,99999999,1,2,3,4,5"; }, 3,
         [](const MapBoardData& b) {
             // -5 is raised to 0, 99999999 is cut to the maximum, and the seventh number is
             // dropped because there are six weights.
             EXPECT_EQ(b.dropBlockProb, (std::array<int, 6>{0, game::LevelText::kMaxWeight, 1, 2, 3, 4}));
         }},
        {"damaged probability lists", [](auto& r) {
             r.board_data = "R:GS";
             r.drop = "GS|00=X9-5:N1:N2-4-4:N3-8,GS|00" + std::string(":N4-1") + "," + "GS|00=" +
                      [] {
                          std::string pairs;
                          for (int i = 0; i < 30; ++i) pairs += (i ? ":" : "") + std::string("N5-1");
                          return pairs;
                      }();
         }, 5,
         [](const MapBoardData& b) {
             // The last list names only N5, yet N3 keeps its 8 from the first: a later list for
             // the same cell changes just the entries it names. Thirty repeats of N5-1 leave 1, so
             // weights are set and not summed.
             const auto& entries = (*b.dicGeneratorSpecialDropBlock.Find(BoardPosition(0, 0)))->dropBlocks;
             EXPECT_EQ(entries[2].prob, 8);
             EXPECT_EQ(entries[3].prob, 0);
             EXPECT_EQ(entries[1].prob, 0);
             EXPECT_EQ(entries[4].prob, 1);
         }},
        {"damaged scripted lists", [](auto& r) {
             r.board_data = "R:G";
             r.drop = "00=N1:N2:N3:N4:N5:N6:N1:N2:N3,00=XX:0,9=N1,99=N1:N2";
         }, 4,
         [](const MapBoardData& b) {
             const auto& entries = (*b.dicGeneratorDropBlock.Find(BoardPosition(0, 0)))->dropBlocks;
             // Nine pieces are given for seven entries; index 6 holds the seventh, N1, so the
             // surplus did not overwrite it.
             EXPECT_EQ(entries[6].chipColor, 1);
             EXPECT_EQ(entries[0].chipColor, 1);  // "XX" leaves the entry as it was
         }},
        {"damaged tutorial", [](auto& r) { r.map_param = "Tutorial:1,2,3,99/Tutorial:1,2/Other:1"; }, 3,
         [](const MapBoardData& b) { EXPECT_EQ(b.tutorial2Y, -1); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PacketGameMapData r;
        c.damage(r);
        engine::LogCapture log;
        const MapBoardData b(r);
        // A lower bound, because a text with fewer than 81 cells logs a line of its own besides
        // the refused tokens.
        EXPECT_GE(Errors(log), c.errors);
        // Block tokens are reported under a different name from the rest of the board, so either
        // prefix counts.
        EXPECT_TRUE(log.Contains("FennickGame MapBoardData.MapBoardData") ||
                    log.Contains("FennickGame MapData.GetBlockTypeFromString"));
        c.check(b);
    }
}

// "NULL" and empty fields are skipped, so they leave an empty board.
TEST_F(BoardTextDamageTest, AShortBoardKeepsItsDefaultCellsWithOneLine) {
    struct Case {
        int cells;
        int errors;
    } cases[] = {{2, 1}, {80, 1}, {81, 0}};
    for (const Case& c : cases) {
        PacketGameMapData r;
        // Even indexes get N1 and odd ones N2. Index 80, the last of a full board, is therefore
        // N1.
        for (int i = 0; i < c.cells; ++i) r.board_data += std::string(i ? "," : "") + (i % 2 ? "N2" : "N1");
        engine::LogCapture log;
        const MapBoardData b(r);
        // Exact on purpose: 79 missing cells and one missing cell both give a single line, not one
        // per cell.
        EXPECT_EQ(Errors(log), c.errors) << c.cells;
        EXPECT_EQ(b.chips[1][0], 2) << c.cells;
        EXPECT_TRUE(b.slots[8][8]);
        EXPECT_EQ(b.chips[8][8], c.cells == 81 ? 1 : 0) << "a missing cell is a random piece";
    }
}

TEST_F(BoardTextDamageTest, NullFieldsLeaveTheEmptyBoardAndAMissingBoardSaysSo) {
    PacketGameMapData r;
    r.board_data = "NULL";
    r.road = "NULL";
    r.drop_block_prob = "";
    engine::LogCapture log;
    const MapBoardData b(r);
    // The absent board gives one line in total, without a second one for its 81 missing cells.
    EXPECT_EQ(Errors(log), 1) << "the other fields may be absent, the board may not";
    EXPECT_TRUE(log.Contains("no board_data"));
    EXPECT_TRUE(b.slots[0][0]);
    EXPECT_EQ(b.dropBlockProb, MapBoardData::kDefaultDropBlockProb);
    EXPECT_EQ(b.gateExitX, -1);
}

}  // namespace
}  // namespace leveltest

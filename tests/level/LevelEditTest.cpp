// The level editor's operations on a level, its boards and the tables.
#include <gtest/gtest.h>

#include "LevelFixture.h"

namespace leveltest {
namespace {

using game::BoardPosition;
using game::ChipType;
using game::GoalTarget;
using game::IBlockType;
using game::MapBoardData;
using game::MapData;
using game::MovingDirection;
using game::PacketGameMapData;

// Runs editing calls on boards and levels, then checks the grids, slot lists and text formats they
// leave behind. Board tests use local MapBoardData values, while level tests go through MapData,
// whose tables, main level and editor hooks are static and shared between tests. LevelFixture
// therefore resets main and the hooks before each test and clears the tables after it. Refused
// edits are checked by their lack of effect: the text or grid must stay as the last accepted call
// left it.
class LevelEditTest : public LevelFixture {};

TEST_F(LevelEditTest, SetChipStoresColourAndSpecialAndClearsUncoveringBlocks) {
    // Each row holds the kind, then the chip and the power expected when SetChip is given colour
    // 4. Kinds with a colour store the 4, those without store 0, and Empty stores -1.
    const std::tuple<ChipType, int, int> cases[] = {
        {ChipType::None, 0, 0},        {ChipType::SimpleChip, 4, 0}, {ChipType::BringDown, 0, 11},
        {ChipType::SimpleBomb, 4, 1},  {ChipType::RainbowBomb, 0, 3}, {ChipType::HBomb, 4, 4},
        {ChipType::VBomb, 4, 5},       {ChipType::CandyChip, 0, 10},  {ChipType::ChamelonChip, 0, 12},
        {ChipType::OreoCracker, 0, 13}, {ChipType::Empty, -1, 0},
    };
    for (const auto& [kind, chip, power] : cases) {
        MapBoardData b;
        // The crow goes in first so that the None expected below proves SetChip removed it.
        b.SetBlock(0, 0, IBlockType::Crow);
        b.SetChip(0, 0, kind, 4);
        EXPECT_EQ(b.chips[0][0], chip) << static_cast<int>(kind);
        EXPECT_EQ(b.powerUps[0][0], power) << static_cast<int>(kind);
        EXPECT_EQ(b.blocks[0][0], IBlockType::None);
    }
    MapBoardData b;
    b.SetChip(1, 1, ChipType::HBomb, 2);
    b.SetBlock(1, 1, IBlockType::ChocolateJail);
    // Chip 2, power 4 and the jail must all survive, so an unsupported kind has to be refused
    // before any of the three grids is written.
    b.SetChip(1, 1, ChipType::CrossBomb, 5);  // a kind the editor does not place changes nothing
    EXPECT_EQ(b.chips[1][1], 2);
    EXPECT_EQ(b.powerUps[1][1], 4);
    EXPECT_EQ(b.blocks[1][1], IBlockType::ChocolateJail);
    b.SetChip(9, 0, ChipType::SimpleChip, 1);  // off the board: refused
}

TEST_F(LevelEditTest, CellMarksAndAreas) {
    MapBoardData b;
    b.SetRescueBear(2, 2, 4, 8);
    EXPECT_EQ(b.rescueGinerManSize[2][2], game::RescueGingerManSize::Size4x8);
    // No size is 3 by 3, so the mark becomes Null; the earlier 4 by 8 mark is overwritten, not
    // kept.
    b.SetRescueBear(2, 2, 3, 3);
    EXPECT_EQ(b.rescueGinerManSize[2][2], game::RescueGingerManSize::Null);
    b.SetRailNextPosition(1, 1, 1, 2);
    b.railImage[1][1] = 5;
    // A rail is spread over a flag, an image and a next-position entry keyed by cell, and removal
    // has to clear all three.
    b.RemoveRail(1, 1);
    EXPECT_FALSE(b.rail[1][1]);
    EXPECT_EQ(b.railImage[1][1], 0);
    EXPECT_FALSE(b.dicRailNextPosition.ContainsKey(BoardPosition(1, 1)));

    // The numbers after the direction are the two sizes and the distance. Going down lowers y, so
    // 3 by 2 cells from (2, 6) over distance 3 end at (2, 3), written "2623:32".
    b.AddMovingSlot(2, 6, MovingDirection::Down, 3, 2, 3);
    b.AddMovingSlot(2, 6, MovingDirection::Right, 1, 1, 1);  // the start is taken
    b.AddMovingSlot(0, 8, MovingDirection::Right, 1, 1, 2);
    EXPECT_EQ(b.GetMovingJsonFormat(), "2623:32,0828:11");
    b.RemoveMovingSlot(2, 6);
    EXPECT_EQ(b.GetMovingJsonFormat(), "0828:11");
    // The last argument picks the closing letter, C for true and R for false, after the centre and
    // the size: "44:3C".
    b.AddRotationSlot(false, 4, 4, 3, true);
    b.AddRotationSlot(true, 4, 4, 2, false);  // the centre is taken
    b.AddRotationSlot(true, 1, 1, 2, false);
    EXPECT_EQ(b.GetRotaitonJsonFormat(), "44:3C,11:2R");
    b.RemoveRotationSlot(4, 4);
    EXPECT_EQ(b.GetRotaitonJsonFormat(), "11:2R");

    // Entries count from 0 and 26 is the last. The text names the cell as "38" and leaves out
    // entries whose weight is 0.
    b.SetGeneratorSpecialDropBlock(BoardPosition(3, 8), 26, "N0R", 12);
    b.SetGeneratorSpecialDropBlock(BoardPosition(3, 8), 27, "N0R", 12);  // past the last entry: refused
    EXPECT_EQ(b.GetGeneratorSpecialDropJsonFormat(), "GS|38=N0R-12");
    EXPECT_EQ(b.GetGeneratorSpecialDrop(BoardPosition(3, 8))->totalProb, 0);  // board build sums it
    MapBoardData copy = b.Clone();  // a copy owns its generator records
    copy.SetGeneratorSpecialDropBlock(BoardPosition(3, 8), 26, "N0R", 1);
    // If the clone shared its records with the board, this weight would now read 1.
    EXPECT_EQ(b.GetGeneratorSpecialDrop(BoardPosition(3, 8))->dropBlocks[26].prob, 12);
    b.RemoveGeneratorSpecialDropList(BoardPosition(3, 8));
    // With its last record gone the board writes no "GS|" prefix either.
    EXPECT_EQ(b.GetGeneratorSpecialDropJsonFormat(), "");
}

TEST_F(LevelEditTest, SubMapsAndTheEditorStartLevel) {
    // A default level already owns one board, so two additions make three, with indexes 0 to 2.
    MapData level;
    level.AddNewSubMap();
    level.AddNewSubMap();
    EXPECT_TRUE(level.listBoardData[2]->isNewMap);
    // Both indexes are moved off 0 so that their reset by the removal below can be seen.
    level.currentBoardDataIndex = 2;
    level.currentLineDataIndex = 5;
    // -1 and 3 lie just outside the valid indexes, and both calls must leave the three boards
    // alone.
    level.RemoveSubMap(-1);
    level.RemoveSubMap(3);
    EXPECT_EQ(level.SubMapCount(), 3);
    // Holding the pointer lets the checks below tell that the same board moved down a place, not
    // an equal copy.
    const auto third = level.listBoardData[2];
    level.RemoveSubMap(1);
    EXPECT_EQ(level.SubMapCount(), 2);
    EXPECT_EQ(level.listBoardData[1], third);
    EXPECT_EQ(level.currentBoardDataIndex, 0);
    EXPECT_EQ(level.currentLineDataIndex, 0);
    level.currentBoardDataIndex = 1;
    // Keeps just the board at currentBoardDataIndex, here the second, and drops the others.
    level.SetCurrentOneMap();
    ASSERT_EQ(level.SubMapCount(), 1);
    EXPECT_EQ(level.listBoardData[0], third);
    level.RemoveSubMap(0);  // the only board stays
    EXPECT_EQ(level.SubMapCount(), 1);

    level.MapToolReset();
    EXPECT_EQ(level.GetCollectJsonFormat(), "O2.1:555");
    auto board = level.CurrentMapBoardData();
    EXPECT_EQ(board->dicGeneratorDropBlock.Count(), 9);
    // Nine generators exist, but a generator with nothing scripted adds no text, so the field is
    // empty until one entry is set.
    EXPECT_EQ(PacketGameMapData(1, 1, GoalTarget::Score, *board).drop, "");
    board->SetGeneratorDropBlock(BoardPosition(4, 8), 0, "N2");
    // The scripted text is always followed by the separator of the probability text.
    EXPECT_EQ(PacketGameMapData(1, 1, GoalTarget::Score, *board).drop, "48=N2:0:0:0:0:0:0,");
    EXPECT_EQ(board->GetSlotInfoJsonFormat(4, 8, GoalTarget::Score), "R:G");
}

// Sets up three sources: level 1 with one board, level 2 complete with three, and level 3 that
// declares two boards but has a record for the first alone. Levels are received before boards
// because a board whose level is not in the table is dropped.
class CopyPasteTest : public LevelEditTest {
protected:
    void SetUp() override {
        LevelEditTest::SetUp();
        auto source = Level(2, 3, GoalTarget::Jelly);
        source.collect_data = "J:30";
        MapData::ReceiveServerGameData({Level(1, 1), source, Level(3, 2)});
        MapData::ReceiveServerMapData({Board(1, 1, "N1"), Board(2, 1, "N2"), Board(2, 2, "N3"), Board(2, 3, "N4"),
                                       Board(3, 1, "N5")});
    }
};

TEST_F(CopyPasteTest, ShowsTheSourceUnderTheTargetAndKeepsTheTables) {
    // Level 1 is already open, so the paste can fill it without the editorChangeLevel hook, which
    // the fixture leaves null.
    MapData::main = std::make_shared<MapData>(1);
    // Both tables are copied by value here, so the comparison at the end catches any write the
    // paste makes to them.
    const auto storedLevel = MapData::dicServerGameData;
    const auto storedBoards = MapData::dicArrayServerMapData;
    MapData::CopyAndPasteGameData(1, 2);

    ASSERT_TRUE(MapData::main);
    EXPECT_EQ(MapData::main->gid, 1);
    EXPECT_EQ(MapData::main->target, GoalTarget::Jelly);
    EXPECT_EQ(MapData::main->GetCollectJsonFormat(), "J:30");
    ASSERT_EQ(MapData::main->SubMapCount(), 3);
    EXPECT_EQ(MapData::main->listBoardData[2]->chips[0][0], 4);
    // The count stays that of level 1's own record, not the 3 of the source. Only the first pasted
    // board has a stored counterpart, so the second and third are marked new.
    EXPECT_EQ(MapData::main->receivedServerMapCount, 1);
    EXPECT_FALSE(MapData::main->listBoardData[0]->isNewMap);
    EXPECT_TRUE(MapData::main->listBoardData[1]->isNewMap);
    EXPECT_TRUE(MapData::main->listBoardData[2]->isNewMap);
    EXPECT_EQ(MapData::dicServerGameData, storedLevel);
    EXPECT_EQ(MapData::dicArrayServerMapData, storedBoards);
}

TEST_F(CopyPasteTest, RefusesAnIncompleteSourceAndPastesOntoANewLevel) {
    engine::LogCapture log;
    MapData::CopyAndPasteGameData(1, 3);  // level 3 lacks board 2
    EXPECT_TRUE(log.Contains("no complete board records"));
    // The refusal comes before any level is opened, so main is still null.
    EXPECT_FALSE(MapData::main);

    int opened = 0;
    // The paste asks this hook to open the target, and the hook has to set main because the pasted
    // boards go there.
    MapData::editorChangeLevel = [&](int id) {
        opened = id;
        MapData::main = std::make_shared<MapData>(id);
    };
    MapData::CopyAndPasteGameData(40, 2);  // no stored record for 40
    EXPECT_EQ(opened, 40);
    ASSERT_TRUE(MapData::main);
    EXPECT_EQ(MapData::main->SubMapCount(), 3);
    EXPECT_TRUE(MapData::main->isNewLevel);
    EXPECT_TRUE(MapData::main->listBoardData[0]->isNewMap);
    EXPECT_FALSE(MapData::dicServerGameData.contains(40));
    EXPECT_FALSE(MapData::dicArrayServerMapData.contains(40));
}

TEST_F(LevelEditTest, NewServerDataStoresTheFirstBoard) {
    MapData level;
    level.target = GoalTarget::Jelly;
    level.CurrentMapBoardData()->SetChip(0, 0, ChipType::SimpleChip, 6);
    // The second board is there to show that it is not stored: one record comes out, with mid 1.
    level.AddNewSubMap();
    MapData::AddNewServerData(12, level);
    EXPECT_EQ(MapData::dicServerGameData.at(12).gid, 12);
    EXPECT_EQ(MapData::dicServerGameData.at(12).game_mode, static_cast<int>(GoalTarget::Jelly));
    const auto& boards = MapData::dicArrayServerMapData.at(12);
    ASSERT_EQ(boards.size(), 1u);
    EXPECT_EQ(boards[0]->mid, 1);
    // Cell (0, 0) is written first, so its colour 6 opens the text.
    EXPECT_EQ(boards[0]->board_data.substr(0, 3), "N6,");
    EXPECT_EQ(MapData::GetDefaultBoardData(), "R/N1/N12/N12:42/P");
}

}  // namespace
}  // namespace leveltest

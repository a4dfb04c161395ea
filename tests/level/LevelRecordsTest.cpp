// The level record's text fields, the level and board tables, their
// queries, the table loader's files and the level build.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "data/ServerDataTable.h"
#include "level/LevelText.h"
#include "LevelFixture.h"
#include "screens/SceneControlManager.h"

namespace leveltest {
namespace {

using game::GoalTarget;
using game::MapData;
using game::PacketGameLevelData;
using game::PacketGameMapData;

// Feeds records and text into MapData and checks what is parsed, stored, built and written back.
// Data runs from level and board records into static tables, from there into a MapData built by
// level id, and then back to records and text. Level records must be received before board
// records, because a level's map_count decides how many board slots it has. Bad values are
// replaced or skipped and reported as error lines, so many tests count the lines captured by a
// LogCapture that is alive during the read or build.
class LevelRecordsTest : public LevelFixture {};

// The slots are compared by position, so a skipped entry shows up as an empty slot, and errors is
// the exact number of error lines the text must cause.
struct CollectCase {
    const char* text;
    std::array<std::pair<const char*, int>, 4> slots;
    int errors;
};

TEST_F(LevelRecordsTest, CollectDataReadsIntoTheFourSlots) {
    // An empty part keeps its place without an error: in "N1:20,,J:3" the J lands in the third
    // slot. An unknown kind or a missing count leaves its slot empty, an unreadable or negative
    // count becomes 0, and a count too large for an int becomes INT32_MAX, each with one error.
    // Entries after the fourth cost one error apiece, so six goals give two.
    const CollectCase cases[] = {
        {"N1:20,O1:5", {{{"N1", 20}, {"O1", 5}, {"", 0}, {"", 0}}}, 0},
        {"N1:20,", {{{"N1", 20}, {"", 0}, {"", 0}, {"", 0}}}, 0},  // the trailing comma
        {"N1:20,,J:3", {{{"N1", 20}, {"", 0}, {"J", 3}, {"", 0}}}, 0},
        {"N1:10,:,O1:x", {{{"N1", 10}, {"", 0}, {"O1", 0}, {"", 0}}}, 2},
        {"N1:1,N2:2,N3:3,N4:4,N5:5,N6:6", {{{"N1", 1}, {"N2", 2}, {"N3", 3}, {"N4", 4}}}, 2},
        {"XX:3,N2:-4,O2.1", {{{"", 0}, {"N2", 0}, {"", 0}, {"", 0}}}, 3},
        {"O11.3:2,O13.6:99999999999", {{{"O11.3", 2}, {"O13.6", INT32_MAX}, {"", 0}, {"", 0}}}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // A new capture for each row keeps the error counts from adding up across rows.
        engine::LogCapture log;
        MapData level;
        level.ReadCollectData(c.text);
        for (size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(level.collectBlocks[i].blockType, c.slots[i].first) << i;
            EXPECT_EQ(level.collectBlocks[i].count, c.slots[i].second) << i;
        }
        EXPECT_EQ(Errors(log), c.errors);
    }
    MapData level;
    // The writer drops empty slots and zero counts and closes the gap, so O1 would be read back
    // into the second slot, not the third.
    level.collectBlocks = {{{"N1", 20}, {"", 0}, {"O1", 5}, {"J", 0}}};
    EXPECT_EQ(level.GetCollectJsonFormat(), "N1:20,O1:5");
}

// The numeric fields hold the whole expected state after the read, including values the text does
// not mention, so a part that leaks into another field is caught.
struct ModeCase {
    GoalTarget goal;
    const char* text;
    int reducing, keep;
    std::array<int, 3> prob;
    std::array<int, 6> throwProb;
    int direction;
    int errors;
};

TEST_F(LevelRecordsTest, MapModeReadsThePartsOfItsGoal) {
    // p0 and t0 are the values a new level starts with; a row that repeats them expects the text
    // to have left that field alone.
    constexpr std::array<int, 3> p0{33, 33, 34};
    constexpr std::array<int, 6> t0{};
    // A part that does not belong to the goal costs an error and changes nothing, as Direction
    // does on a Score level. Short lists are accepted: "Prob:10/20" keeps the default 34 as its
    // third value, while a fourth value is an error. In "5/-3/99999/x" the -3 becomes 0, 99999
    // becomes kMaxWeight and x becomes 0, which makes three errors.
    const ModeCase cases[] = {
        {GoalTarget::Score, "ReducingMoveCount:2,", 2, 3, p0, t0, 1, 0},
        {GoalTarget::Score, "Direction:3", 0, 3, p0, t0, 1, 1},
        {GoalTarget::Digging, "Direction:3", 0, 3, p0, t0, 3, 0},
        {GoalTarget::Digging, "Direction:7", 0, 3, p0, t0, 1, 1},
        {GoalTarget::BringDown, "KeepShow:5,Prob:10/20", 0, 5, {10, 20, 34}, t0, 1, 0},
        {GoalTarget::CollectCracker, "Prob:10/20/30/40", 0, 3, {10, 20, 30}, t0, 1, 1},
        {GoalTarget::BringDown, "Prob,KeepShow", 0, 3, p0, t0, 1, 2},
        {GoalTarget::RescueVS, "ThrowProb:1/2/3/4/5/6", 0, 3, p0, {1, 2, 3, 4, 5, 6}, 1, 0},
        {GoalTarget::RescueVS, "ThrowProb:5/-3/99999/x", 0, 3, p0, {5, 0, game::LevelText::kMaxWeight, 0, 0, 0}, 1, 3},
        {GoalTarget::Jelly, "ReducingMoveCount:-4,Prob:1/1/1", 0, 3, p0, t0, 1, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        engine::LogCapture log;
        MapData level;
        // The goal has to be set before the read, since it decides which parts are accepted.
        level.target = c.goal;
        level.ReadMapMode(c.text);
        EXPECT_EQ(level.reducingMoveCount, c.reducing);
        EXPECT_EQ(level.keepShowBringDownObjectCount, c.keep);
        EXPECT_EQ(level.dropBringDownProb, c.prob);
        EXPECT_EQ(level.bossThrowObsProbs, c.throwProb);
        EXPECT_EQ(level.diggingScrollDirection, c.direction);
        EXPECT_EQ(Errors(log), c.errors);
    }
}

TEST_F(LevelRecordsTest, MapModeWriterGivesWhatTheReaderTakes) {
    // Every level below gets the same field values, so the differences between these texts come
    // from the goal alone. The move part ends in a comma even when nothing follows it, and the
    // reader must accept that.
    const std::pair<GoalTarget, const char*> cases[] = {
        {GoalTarget::Score, "ReducingMoveCount:2,"},
        {GoalTarget::Jelly, "ReducingMoveCount:2,"},
        {GoalTarget::BringDown, "ReducingMoveCount:2,KeepShow:4,Prob:10/20/70"},
        {GoalTarget::CollectCracker, "ReducingMoveCount:2,KeepShow:4,Prob:10/20/70"},
        {GoalTarget::RescueVS, "ReducingMoveCount:2,ThrowProb:1/0/2/0/3/9"},
        {GoalTarget::Digging, "ReducingMoveCount:2,Direction:4"},
    };
    for (const auto& [goal, expected] : cases) {
        MapData level;
        level.target = goal;
        level.reducingMoveCount = 2;
        level.keepShowBringDownObjectCount = 4;
        level.dropBringDownProb = {10, 20, 70};
        level.bossThrowObsProbs = {1, 0, 2, 0, 3, 9};
        level.diggingScrollDirection = 4;
        EXPECT_EQ(level.GetParamJsonFormat(), expected);
        MapData back;
        back.target = goal;
        back.ReadMapMode(level.GetParamJsonFormat());
        // Texts are compared, not fields, because values the goal does not write stay at their
        // defaults in the level read back.
        EXPECT_EQ(back.GetParamJsonFormat(), level.GetParamJsonFormat());
    }
}

TEST_F(LevelRecordsTest, LevelTableKeepsTheFirstRecordAndCountsEpisodes) {
    // Two records share id 5 and differ in move_count, so the 20 checked below shows which was
    // kept.
    PacketGameLevelData first = Level(5, 1);
    PacketGameLevelData second = Level(5, 1);
    second.move_count = 99;
    MapData::ReceiveServerGameData({first, second, Level(45, 1), Level(12000, 1)});
    EXPECT_EQ(MapData::LevelCount(), 3);
    EXPECT_EQ(MapData::dicServerGameData.at(5).move_count, 20);
    EXPECT_EQ(MapData::MaxEpisode, 1);  // 12000 does not count
    // The episode count is worked out again on each call: level 46 raises it to 2, and the next
    // list, holding just level 10000, brings it back to the minimum of 1.
    MapData::ReceiveServerGameData({Level(46, 1), Level(3, 1)});
    EXPECT_EQ(MapData::MaxEpisode, 2);
    MapData::ReceiveServerGameData({Level(10000, 1)});
    EXPECT_EQ(MapData::MaxEpisode, 1);
    // An episode spans 45 levels, so 45 is the last level of episode 1 and 91 the first of episode
    // 3. Level 0 still gives 1.
    EXPECT_EQ(MapData::GetEpsidoeNoByLevel(0), 1);
    EXPECT_EQ(MapData::GetEpsidoeNoByLevel(45), 1);
    EXPECT_EQ(MapData::GetEpsidoeNoByLevel(91), 3);
}

TEST_F(LevelRecordsTest, BoardTableFillsSlotsByBoardNumber) {
    // The map_count values 2, 3, -4 and 1000000 set the number of slots before any board arrives.
    // The last is capped at MaxMapCount, so a record cannot ask for a huge allocation.
    MapData::ReceiveServerGameData({Level(1, 2), Level(2, 3), Level(3, -4), Level(4, 1000000)});
    engine::LogCapture log;
    // A board goes into slot mid - 1. Board 3 of level 1 has no slot among its two and is dropped,
    // and level 9 has no level record, so it gets no entry at all.
    MapData::ReceiveServerMapData({Board(1, 1, "N1"), Board(1, 3), Board(1, 1, "N2"), Board(9, 1), Board(2, 2),
                                   Board(3, 1), Board(4, 31), Board(4, 30)});
    const auto& level1 = MapData::dicArrayServerMapData.at(1);
    ASSERT_EQ(level1.size(), 2u);
    EXPECT_EQ(level1[0]->board_data, "N2");  // the last record of a number wins
    EXPECT_FALSE(level1[1].has_value());
    EXPECT_FALSE(MapData::dicArrayServerMapData.contains(9));
    EXPECT_EQ(MapData::dicArrayServerMapData.at(2).size(), 3u);
    // Board 2 of level 2 sits at index 1 although boards 1 and 3 never came; gaps stay empty and
    // nothing moves up.
    EXPECT_TRUE(MapData::dicArrayServerMapData.at(2)[1].has_value());
    EXPECT_TRUE(MapData::dicArrayServerMapData.at(3).empty());  // a negative map_count owns no slot
    EXPECT_EQ(MapData::dicArrayServerMapData.at(4).size(), static_cast<size_t>(MapData::MaxMapCount));
    EXPECT_TRUE(MapData::dicArrayServerMapData.at(4).back().has_value());
}

// Each record isolates one condition. N0H counts as making a special on a Score level, N0V does
// not, and N0W does not on a BringDown level. The missing id 99 and the unknown game_mode 42 both
// fall back to Score.
TEST_F(LevelRecordsTest, LevelQueries) {
    PacketGameLevelData hard = Level(1, 1, GoalTarget::Jelly);
    hard.res_level = 3;
    PacketGameLevelData special = Level(2, 1);
    special.collect_data = "N1:5,N0H:2";
    PacketGameLevelData vertical = Level(3, 1);
    vertical.collect_data = "N0V:2";
    PacketGameLevelData notScore = Level(4, 1, GoalTarget::BringDown);
    notScore.collect_data = "N0W:1";
    notScore.res_level = 2;
    PacketGameLevelData unknownGoal = Level(5, 1);
    unknownGoal.game_mode = 42;
    MapData::ReceiveServerGameData({hard, special, vertical, notScore, unknownGoal});
    EXPECT_EQ(MapData::GetGoalTarget(1), GoalTarget::Jelly);
    EXPECT_EQ(MapData::GetGoalTarget(99), GoalTarget::Score);
    EXPECT_EQ(MapData::GetGoalTarget(5), GoalTarget::Score);
    EXPECT_TRUE(MapData::IsHardLevel(1));
    EXPECT_FALSE(MapData::IsHardLevel(4));
    EXPECT_FALSE(MapData::IsHardLevel(99));
    EXPECT_TRUE(MapData::IsCollectMakeSpecial(2));
    EXPECT_FALSE(MapData::IsCollectMakeSpecial(3));
    EXPECT_FALSE(MapData::IsCollectMakeSpecial(4));
    EXPECT_FALSE(MapData::IsCollectMakeSpecial(99));
}

TEST_F(LevelRecordsTest, LevelBuildReadsTheRecordAndItsBoards) {
    PacketGameLevelData record = Level(7, 3, GoalTarget::BringDown);
    record.res_level = 1;
    record.res_star = 2;
    record.collect_data = "N0D:4,RB:2";
    record.map_mode = "KeepShow:2,Prob:50/50/0";
    MapData::ReceiveServerGameData({record});
    MapData::ReceiveServerMapData({Board(7, 3, "N3"), Board(7, 1, "N1")});  // slot 1 stays empty
    // The bonus is looked up by the level id as text and must be set before the build: 20 moves
    // plus 3 give the 23 checked below, while orgMoveCount keeps 20.
    game::Context::SetLevelDifficult({{"7", "3"}});

    const MapData level(7);
    EXPECT_EQ(game::Context::CurrentLevel, 7);
    EXPECT_EQ(level.moveCount, 23);
    EXPECT_EQ(level.orgMoveCount, 20);
    EXPECT_EQ(level.target, GoalTarget::BringDown);
    EXPECT_EQ(level.scorePoint, (std::array<int, 3>{100, 200, 300}));
    // This is the record's map_count, so it stays 3 although two boards were built.
    EXPECT_EQ(level.receivedServerMapCount, 3);
    EXPECT_EQ(level.bonusOpenConditionLevel, 1);
    EXPECT_EQ(level.bonusOpenConditionStarCount, 2);
    EXPECT_EQ(level.GetBringDownCount(), 4);
    EXPECT_EQ(level.GetRescueGingerManCount(), 2);
    EXPECT_EQ(level.keepShowBringDownObjectCount, 2);
    EXPECT_EQ(level.dropBringDownProb, (std::array<int, 3>{50, 50, 0}));
    ASSERT_EQ(level.SubMapCount(), 2);
    EXPECT_EQ(level.listBoardData[0]->chips[0][0], 1);
    // Building skips the empty slot, so board 3 becomes index 1, and a list index cannot be turned
    // back into a board number.
    EXPECT_EQ(level.listBoardData[1]->chips[0][0], 3);
    EXPECT_FALSE(level.isNewLevel);

    const PacketGameLevelData written(level);
    EXPECT_EQ(written.move_count, 23);  // the editor's save writes the moves in play
    EXPECT_EQ(written.map_count, 2);
    EXPECT_EQ(written.collect_data, record.collect_data);
    EXPECT_EQ(written.map_mode, record.map_mode);
}

// Moves outside what the editor offers would end the level at once or keep
// its end festival converting moves for ever.
TEST_F(LevelRecordsTest, MoveCountsOutsideTheEditorsRangeAreClampedWithOneLine) {
    // The record's own count must lie in 1 to 50: larger values become 50, while zero, negative or
    // unreadable ones become the default 30. The bonus is added afterwards and the sum is held to
    // 1 to 100, so 50 + 3 = 53 is fine and 20 - 40 gives 1. A bonus of 2147483647 gives 100, where
    // a plain int sum would overflow.
    struct Case {
        const char* json;  // the record's move_count as written in the table
        const char* bonus;
        int org, moves, errors;
    } cases[] = {
        {"20", "0", 20, 20, 0},
        {"1", "0", 1, 1, 0},
        {"50", "3", 50, 53, 0},
        {"51", "0", 50, 50, 1},
        {"2147483647", "0", 50, 50, 1},
        {"0", "0", 30, 30, 1},
        {"-4", "0", 30, 30, 1},
        {"\"many\"", "0", 30, 30, 1},
        {"null", "0", 30, 30, 1},
        {"20", "2147483647", 20, 100, 1},
        {"20", "-40", 20, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.json) + " + " + c.bonus);
        // The value is pasted in as raw JSON so that a string or null can stand where a number is
        // expected.
        const auto json = nlohmann::json::parse(std::string(R"({"gid": 7, "map_count": 1, "move_count": )") + c.json + "}");
        MapData::ReceiveServerGameData({PacketGameLevelData::FromJson(json)});
        // The fixture record belongs to level 7, so the build finds its board and logs no error
        // about missing ones.
        MapData::ReceiveServerMapData({FixtureRecord()});
        game::Context::SetLevelDifficult({{"7", c.bonus}});
        // The capture starts after the tables are filled, so the one expected line has to come
        // from the build itself.
        engine::LogCapture log;
        const MapData level(7);
        EXPECT_EQ(level.orgMoveCount, c.org);
        EXPECT_EQ(level.moveCount, c.moves);
        EXPECT_EQ(Errors(log), c.errors);
    }
}

TEST_F(LevelRecordsTest, UnknownLevelsAndLevelsWithoutBoardsBuildSafely) {
    const MapData untabled(3);  // no level table at all
    EXPECT_TRUE(untabled.isNewLevel);
    EXPECT_TRUE(untabled.listBoardData.at(0)->isNewMap);

    // From here a level table exists, and a missing id is treated differently: it logs an error
    // and is not marked as a new level, yet still gets 30 moves and one board.
    MapData::ReceiveServerGameData({Level(1, 2)});
    engine::LogCapture log;
    const MapData unknown(8);  // within the count of a table whose ids have gaps
    EXPECT_EQ(Errors(log), 1);
    EXPECT_TRUE(log.Contains("level 8 is not in the level table"));
    EXPECT_FALSE(MapData::HasLevel(8));
    EXPECT_TRUE(MapData::HasLevel(1));
    EXPECT_FALSE(unknown.isNewLevel);
    EXPECT_EQ(unknown.moveCount, 30);
    EXPECT_EQ(unknown.SubMapCount(), 1);

    // Clearing drops the line about level 8, so the next check sees only what building level 1
    // logs.
    log.Clear();
    MapData boardless(1);
    EXPECT_TRUE(log.Contains("has no board records"));
    ASSERT_EQ(boardless.SubMapCount(), 1);
    EXPECT_TRUE(boardless.CurrentMapBoardData()->slots[4][4]);
    // An index outside the list falls back to the first board, so callers need not check it.
    boardless.currentBoardDataIndex = -3;
    EXPECT_EQ(boardless.CurrentMapBoardData(), boardless.listBoardData[0]);
}

TEST_F(LevelRecordsTest, EditorSceneReportsLostBoards) {
    // The scene type is what makes a build without explicit values behave as in the editor: lost
    // boards are reported through the hook, and no default board is put in their place.
    game::SceneControlManager::Instance()->CurrentSceneType = game::SceneType::MapTool;
    std::string shown;
    MapData::onMapBoardDataLost = [&](const char* title, const char* text) { shown = std::string(title) + "/" + text; };
    PacketGameLevelData record = Level(1, 1, GoalTarget::Digging);
    record.map_mode = "Direction:2";
    MapData::ReceiveServerGameData({record});
    MapData level(1);
    EXPECT_EQ(shown, "Error/Sorry, Map board data is lost");
    EXPECT_EQ(level.SubMapCount(), 0);
    EXPECT_EQ(level.diggingScrollDirection, 1);  // the build stopped before map_mode
    // Even with no boards in the list the call returns a usable new board, not null.
    EXPECT_TRUE(level.CurrentMapBoardData()->isNewMap);
}

// The editor, the difficulty table and the player's progress reach the build
// through its caller's values.
TEST_F(LevelRecordsTest, TheCallersValuesSteerTheBuild) {
    MapData::ReceiveServerGameData({Level(7, 1), Level(8, 1)});
    MapData::ReceiveServerMapData({Board(7, 1, "N1")});
    // This bonus of 9 is a decoy: had the build read it, the level below would have 29 moves, not
    // 20 + 4 = 24.
    game::Context::SetLevelDifficult({{"7", "9"}});  // the running game's table is not asked
    std::string shown;
    MapData::onMapBoardDataLost = [&](const char* title, const char*) { shown = title; };
    engine::LogCapture log;

    const MapData played(7, {.difficultyBonus = 4, .playerLevel = 12});
    EXPECT_EQ(played.moveCount, 24);
    EXPECT_TRUE(log.Contains("Current Lv: 7-Max Lv: 12"));
    // Empty values mean outside the editor, so level 8, which has no board records, gets one
    // default board and the hook stays silent.
    const MapData outsideTheEditor(8, {});
    EXPECT_EQ(outsideTheEditor.SubMapCount(), 1);
    EXPECT_EQ(shown, "");
    const MapData inTheEditor(8, {.inEditor = true});
    EXPECT_EQ(inTheEditor.SubMapCount(), 0);
    EXPECT_EQ(shown, "Error");
    // Passing explicit values does not stop the build from setting the shared current level.
    EXPECT_EQ(game::Context::CurrentLevel, 8);
}

// The table loader's two files reach the tables; the board file alone loads
// the level file first.
TEST_F(LevelRecordsTest, TableLoaderFilesFillTheTables) {
    // The test writes its own table files, so the assets folder has to be switched before the
    // first write.
    const auto assets = UseOwnAssets();
    const std::vector<PacketGameLevelData> levels{Level(1, 1), Level(2, 2, GoalTarget::Jelly)};
    const std::vector<PacketGameMapData> boards{Board(1, 1, "N1"), Board(2, 1, "N2"), Board(2, 2, "E")};
    // The level table is nested under "game" here and read bare by ReadLevelTable below, so both
    // shapes have to be accepted.
    WriteFile(assets / "table_decrypt/LevelData.txt", "{\"game\": " + game::LevelTableText::WriteLevelTable(levels) + "}");
    WriteFile(assets / "table_decrypt/MapData.txt", game::LevelTableText::WriteBoardTable(boards));

    ASSERT_TRUE(game::ServerDataTable::Instance()->LoadGameMapDataFromLocalFile());
    EXPECT_EQ(MapData::LevelCount(), 2);
    ASSERT_EQ(MapData::dicArrayServerMapData.at(2).size(), 2u);
    EXPECT_EQ(MapData::dicArrayServerMapData.at(2)[1]->board_data, "E");
    EXPECT_EQ(game::LevelTableText::ReadLevelTable(game::LevelTableText::WriteLevelTable(levels)), levels);
    // The null road reads as empty text and the stray 5, which is not an object, is skipped,
    // leaving one plain record.
    EXPECT_EQ(game::LevelTableText::ReadBoardTable("{\"map\": [{\"gid\": 2, \"mid\": 1, \"road\": null}, 5]}"),
              (std::vector<PacketGameMapData>{Board(2, 1)}));
}

// The shape of a shipped-table check: every level of a table text builds
// and is written back, level and boards, to the text it was read from.
TEST_F(LevelRecordsTest, LevelsBuildAndWriteBackToTheirTableText) {
    PacketGameMapData fixture = FixtureRecord();
    // The fixture record comes with gid 7 and must move to level 2, or it would be dropped for
    // want of a level record.
    fixture.gid = 2;
    PacketGameLevelData bringDown = Level(2, 2, GoalTarget::BringDown);
    bringDown.collect_data = "N0D:3,N1:10";
    bringDown.map_mode = "KeepShow:3,Prob:30/30/40";
    PacketGameLevelData score = Level(1, 1);
    score.collect_data = "O1:5";
    PacketGameMapData second = Board(2, 2, FixtureRecord().board_data);
    second.road = "-1-1:-1-1";
    second.drop_block_prob = "25,25,25,25,0,0";
    // The shared board text marks (0, 0) and (4, 5) with GS; each adds an empty entry, and the
    // comma joins them.
    second.drop = ",";  // two probability generators without weights
    PacketGameMapData plain = Board(1, 1, Join(std::vector<std::string>(81, "R"), ","));
    plain.road = "-1-1:-1-1";
    plain.drop_block_prob = "20,20,20,20,20,0";
    const std::string levelText = game::LevelTableText::WriteLevelTable({score, bringDown});
    const std::string boardText = game::LevelTableText::WriteBoardTable({plain, fixture, second});

    engine::LogCapture log;
    MapData::ReceiveServerGameData(game::LevelTableText::ReadLevelTable(levelText));
    MapData::ReceiveServerMapData(game::LevelTableText::ReadBoardTable(boardText));
    std::vector<PacketGameLevelData> levels;
    std::vector<PacketGameMapData> boards;
    // The texts can match only if levels are visited in rising id order, because the input was
    // written with level 1 before level 2 and its boards in the same order.
    for (const auto& [id, record] : MapData::dicServerGameData) {
        const MapData level(id);
        levels.push_back(game::LevelTableText::LevelRecordOf(level));
        for (auto& board : game::LevelTableText::BoardRecordsOf(level)) boards.push_back(board);
    }
    // A value that was replaced on reading could still look right once written, so the error count
    // is checked along with the texts.
    EXPECT_EQ(Errors(log), 0);
    EXPECT_EQ(game::LevelTableText::WriteLevelTable(levels), levelText);
    EXPECT_EQ(game::LevelTableText::WriteBoardTable(boards), boardText);
}

}  // namespace
}  // namespace leveltest

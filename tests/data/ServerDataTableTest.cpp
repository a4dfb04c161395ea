/*
 * Checks how the local tables are loaded, from the shipped files, from files a case writes into
 * its own asset folder and from packets built in memory. Load() runs the full local load, which
 * takes in the coin, option, item and level tables, while the board table waits until MapData is
 * asked for boards. Results land in shared places: the ServerDataTable instance, its static
 * MAX_LEVEL, the booster lists of PlayerDataManager and the static tables of MapData. The cases
 * count on fresh values in them, such as a MAX_LEVEL of 40, although the shipped options set 45. A
 * LogCapture has to exist before the load whose messages it counts.
 */
#include "data/ServerDataTable.h"
#include "level/MapData.h"

#include <gtest/gtest.h>

#include "data/LocalDataManager.h"
#include "data/PlayerDataManager.h"
#include "engine/Log.h"
#include "data/DataFixture.h"

namespace datatest {
namespace {

using game::BoosterType;
using game::ServerDataTable;
using game::ServerItemIndex;

class ServerDataTableTest : public DataFixture {
protected:
    ServerDataTable* Load() {
        ServerDataTable* t = ServerDataTable::Instance();
        t->LoadTableFromLocalFile();
        return t;
    }
    // Gathers the ids in the order the table iterates, so comparing the result with a vector
    // checks the order of the rows as well as their presence.
    static std::vector<int> CoinIds(const ServerDataTable& t) {
        std::vector<int> ids;
        for (const auto& [lid, row] : t.m_dicTableCoin) ids.push_back(lid);
        return ids;
    }
    static game::PacketDataOption Option(const char* id, const char* value) { return {id, value}; }
};

TEST_F(ServerDataTableTest, ShippedTablesLoadWhole) {
    engine::LogCapture log;
    ServerDataTable* t = Load();

    EXPECT_EQ(CoinIds(*t), (std::vector<int>{1, 2, 3, 4, 5}));  // file order
    int visibleRows = 0;
    for (const auto& [lid, row] : t->m_dicTableCoin) {
        EXPECT_GT(row.coin, 0);
        EXPECT_GT(row.price, 0.f);
        // The comparison adds 1 for a row with a nonzero view and 0 for a hidden one, so hidden
        // rows may exist beyond the shop's five.
        visibleRows += row.view != 0;
    }
    EXPECT_LE(visibleRows, 5);  // the coin shop has five rows

    ASSERT_NE(t->m_dicTableItemShop.Find(6), nullptr);  // the continue for coins
    EXPECT_GT(t->m_dicTableItemShop.Find(6)->normal_price, 0);
    const auto* shuffle = t->m_dicTableItemShop.Find(5);
    ASSERT_NE(shuffle, nullptr);
    EXPECT_EQ(shuffle->iid_seq, static_cast<int>(ServerItemIndex::BoosterShuffle));
    // The keys are iid_seq values and the lists hold the iid of each shop row with that value:
    // rows 1 and 2 carry 7, rows 3 and 4 carry 8. A change to the shipped item table has to be
    // followed here.
    EXPECT_EQ(game::PlayerDataManager::Instance()->dicBoosterItemList,
              (std::map<int, std::vector<int>>{{7, {1, 2}}, {8, {3, 4}}, {17, {7, 8}}, {18, {9, 10}}}));

    EXPECT_EQ(ServerDataTable::MAX_LEVEL, 45);
    EXPECT_EQ(t->SessionTimeMinute, 10);
    EXPECT_FALSE(t->EnableLarkwoodCrossPromotion);
    // The result is the slot of a level among the tutorial levels: level 1 sits in slot 0, and
    // level 4 is in no slot, which gives -1.
    EXPECT_EQ(t->GetTutorialIndex(1), 0);
    EXPECT_EQ(t->GetTutorialIndex(4), -1);
    EXPECT_GT(t->dailyBonusTable.coinValueMax, t->dailyBonusTable.coinValueMin);
    EXPECT_TRUE(t->IsEnableLocalPush(0));

    // The names stand in load order. The level table is loaded too but is not entered in this
    // list.
    EXPECT_EQ(t->listLoadedTable, (std::vector<std::string>{"SpecCoin.txt", "Option.txt", "SpecItem.txt"}));
    // The shipped level tables hold every level the options count, without a complaint.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);
    EXPECT_EQ(game::MapData::LevelCount(), ServerDataTable::MAX_LEVEL);
}

TEST_F(ServerDataTableTest, NoTablesAtAllLeavesEverythingAsItWas) {
    // No file is written after this, so each table the loader looks for is missing.
    UseOwnAssets();
    engine::LogCapture log;
    ServerDataTable* t = Load();
    EXPECT_EQ(t->m_dicTableCoin.Count(), 0);
    EXPECT_EQ(t->m_dicTableItemShop.Count(), 0);
    EXPECT_TRUE(t->m_dicTableOption.empty());
    EXPECT_TRUE(t->listLoadedTable.empty());
    // 40 is the value that holds until an option table brings another.
    EXPECT_EQ(ServerDataTable::MAX_LEVEL, 40);
    EXPECT_FALSE(t->LoadGameLevelDataFromLocalFile());
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
    // A missing table is a warning and not an error. The five cover the full load and the direct
    // level table call above; the next step adds the one for the boards.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 5);
    game::MapData::Boards();  // the board table is looked for once boards are needed
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 6);
}

TEST_F(ServerDataTableTest, TablesOfTheWrongShapeAreLoggedAndSkipped) {
    const auto assets = UseOwnAssets();
    // Three kinds of damage: an object where a list of rows is expected, text that breaks off in
    // the middle, and valid JSON that lacks the expected member. Each costs one error, and the
    // load still goes on to the next table.
    WriteFile(assets / "table_decrypt/SpecCoin.txt", R"({"lid": 1})");
    WriteFile(assets / "table_decrypt/Option.txt", "[{\"option_id\": ");
    WriteFile(assets / "table_decrypt/SpecItem.txt", R"({"rows": []})");
    engine::LogCapture log;
    ServerDataTable* t = Load();
    EXPECT_EQ(t->m_dicTableCoin.Count(), 0);
    EXPECT_TRUE(t->listLoadedTable.empty());  // the item table without rows is no table either
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 3);
    EXPECT_TRUE(log.Contains("SpecItem.txt holds no shop_ingame"));
}

// The start paths load the tables again while no level is known, and the
// board table's fill reads the level table once more: a damaged level table
// is still reported once, and a new damage after it once more.
TEST_F(ServerDataTableTest, ADamagedLevelTableIsReportedOnce) {
    const auto assets = UseOwnAssets();
    // "game" is there but holds a text instead of a list of records, so the file parses and still
    // yields no level.
    WriteFile(assets / "table_decrypt/LevelData.txt", R"({"game": "no records here"})");
    WriteFile(assets / "table_decrypt/MapData.txt", R"([{"gid": 1, "mid": 1}])");
    engine::LogCapture log;
    ServerDataTable* t = Load();
    // Repeats what a start path does: the count is still 0, so the same damaged file is read a
    // second time.
    if (game::MapData::LevelCount() == 0) t->LoadTableFromLocalFile();
    EXPECT_EQ(game::MapData::LevelCount(), 0);
    // Counts just the errors that name the level table, so messages about the other tables, which
    // are missing here, cannot disturb the number.
    const auto reports = [&log] {
        int n = 0;
        for (const auto& line : log.Lines())
            n += line.level == engine::LogLevel::Error && line.text.find("LevelData.txt") != std::string::npos;
        return n;
    };
    EXPECT_EQ(reports(), 1);

    // This damage differs from the first, a list that breaks off, so it is reported again. Two
    // loads of it raise the count by one, from 1 to 2.
    WriteFile(assets / "table_decrypt/LevelData.txt", "[1, 2");
    t->LoadGameLevelDataFromLocalFile();
    t->LoadGameLevelDataFromLocalFile();
    EXPECT_EQ(reports(), 2);
}

TEST_F(ServerDataTableTest, LevelTablesInBothFormsReachTheLevelRecords) {
    const auto assets = UseOwnAssets();
    WriteFile(assets / "table_decrypt/LevelData.txt",
              R"({"game": [{"gid": 1, "map_count": 1}, {"gid": 2, "map_count": 1}]})");
    WriteFile(assets / "table_decrypt/MapData.txt", R"([{"gid": 1, "mid": 1}, {"gid": 2, "mid": 0}])");
    engine::LogCapture log;
    ServerDataTable* t = Load();
    EXPECT_EQ(game::MapData::LevelCount(), 2);
    // The log text tells which form was read: totalLevel1 for the object with "game", totalLevel2
    // for the bare array used further down. The number after the colon is the count of levels.
    EXPECT_TRUE(log.Contains("totalLevel1:2"));
    ASSERT_EQ(game::MapData::Boards().count(1), 1u);
    // Boards are kept by level and then by mid less one, so mid 1 fills slot 0. Level 2 has a slot
    // too, from its map_count of 1, but mid 0 would fall before it and the slot stays empty.
    EXPECT_TRUE(game::MapData::Boards()[1][0].has_value());
    ASSERT_EQ(game::MapData::Boards().count(2), 1u);
    EXPECT_FALSE(game::MapData::Boards()[2][0].has_value());  // mid 0 has no slot

    WriteFile(assets / "table_decrypt/LevelData.txt", R"([{"gid": 3, "map_count": 1}])");
    EXPECT_TRUE(t->LoadGameLevelDataFromLocalFile());
    EXPECT_TRUE(log.Contains("totalLevel2:1"));
    EXPECT_EQ(game::MapData::LevelCount(), 1);
    WriteFile(assets / "table_decrypt/MapData.txt", R"({"map": [{"gid": 1, "mid": 1}, {"gid": 3, "mid": 1}]})");
    EXPECT_TRUE(t->LoadGameMapDataFromLocalFile());
    // Boards are kept just for levels the level table knows, so the level table has to be in place
    // before the boards are loaded.
    EXPECT_EQ(game::MapData::Boards().count(1), 0u);  // level 1 is no longer in the level table
    EXPECT_EQ(game::MapData::Boards().count(3), 1u);

    // Ten characters that start like the object form are read as a bare array.
    WriteFile(assets / "table_decrypt/LevelData.txt", R"({"game":[])");
    // Drops the earlier lines, so the exception text looked for below must come from this load.
    log.Clear();
    EXPECT_TRUE(t->LoadGameLevelDataFromLocalFile());
    // The one level is the gid 3 record of the load before: text that fails to parse leaves the
    // old records in place. The call still returns true, so its result alone does not mean that
    // new records arrived.
    EXPECT_EQ(game::MapData::LevelCount(), 1);
    EXPECT_TRUE(log.Contains("FennickGame ServerDataTable.LoadGameLevelDataFromLocalFile ex:"));
}

// The loader leaves the board table until a level asks for boards; a
// table handed over before that takes its place.
TEST_F(ServerDataTableTest, TheBoardTableIsReadWhenFirstNeeded) {
    const auto assets = UseOwnAssets();
    WriteFile(assets / "table_decrypt/LevelData.txt", R"([{"gid": 1, "map_count": 1}, {"gid": 2, "map_count": 1}])");
    WriteFile(assets / "table_decrypt/MapData.txt", R"([{"gid": 1, "mid": 1, "board_data": "N1"}, {"gid": 2, "mid": 1}])");
    Load();
    EXPECT_EQ(game::MapData::LevelCount(), 2);
    // Looks at the stored table directly, because Boards() would fill it and spoil the check.
    EXPECT_TRUE(game::MapData::dicArrayServerMapData.empty());
    // Building a level is what triggers the read. The whole file is taken at once: two levels are
    // stored although just level 1 was asked for.
    const game::MapData level(1);
    ASSERT_EQ(level.listBoardData.size(), 1u);
    EXPECT_EQ(game::MapData::dicArrayServerMapData.size(), 2u);

    // This is no JSON, so a second read could not give the two levels expected next.
    WriteFile(assets / "table_decrypt/MapData.txt", "not read again");
    EXPECT_EQ(game::MapData::Boards().size(), 2u);

    // Without this the boards read above would still count as present, and the handed-over table
    // would not be met in an unfilled state.
    game::MapData::ClearTables();
    Load();
    game::MapData::ReceiveServerMapData({});
    EXPECT_TRUE(game::MapData::Boards().empty());  // the handed-over table stays
}

TEST_F(ServerDataTableTest, OptionValuesAreReadStrictly) {
    ServerDataTable* t = ServerDataTable::Instance();
    // A value other than 0 is set first, so the 0 expected below shows that "abc" was stored as 0
    // and not skipped. An absent option behaves differently and leaves its field alone.
    t->SessionTimeMinute = 25;
    t->LoadTableSpecOption(std::vector<game::PacketDataOption>{
        Option("CP_ENABLE", "true"), Option("SESSION_TIME_MINUTE", "abc"), Option("TUTORIAL_LV_3", " 12 "),
        Option("LOCAL_PUSH_ENABLE_INDEX", "0,x,2"), Option("Name", "first"), Option("Name", "second")});
    // The switch takes "1" for on, as the end of this case shows; the word "true" leaves it off.
    EXPECT_FALSE(t->EnableLarkwoodCrossPromotion);
    EXPECT_EQ(t->SessionTimeMinute, 0);
    EXPECT_EQ(t->InterstitalGameClearCount, 5);  // absent: unchanged
    // The option names count from 1 and the slots from 0, so TUTORIAL_LV_3 fills slot 2. The
    // blanks around 12 are trimmed.
    EXPECT_EQ(t->GetTutorialIndex(12), 2);
    EXPECT_EQ(t->GetTutorialIndex(0), 0);  // the other seven are 0
    EXPECT_TRUE(t->IsEnableLocalPush(0));  // "x" counts as 0
    EXPECT_TRUE(t->IsEnableLocalPush(2));
    EXPECT_FALSE(t->IsEnableLocalPush(1));
    std::string name;
    t->SetOptionValue("Name", name);
    EXPECT_EQ(name, "first");

    t->LoadTableSpecOption(std::vector<game::PacketDataOption>{Option("CP_ENABLE", "1")});
    EXPECT_TRUE(t->EnableLarkwoodCrossPromotion);
}

TEST_F(ServerDataTableTest, ALevelCountThatIsNoCountIsNotTaken) {
    ServerDataTable* t = ServerDataTable::Instance();
    // One text that is no number, and two numbers that cannot be a count. The capture is made anew
    // for each, so the single error belongs to the value being tried.
    for (const char* bad : {"abc", "0", "-3"}) {
        engine::LogCapture log;
        t->LoadTableSpecOption(std::vector<game::PacketDataOption>{Option("MAX_LEVEL", bad)});
        EXPECT_EQ(ServerDataTable::MAX_LEVEL, 40) << bad;
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 1) << bad;
        // The limit itself is still open: with 40 levels, 40 can be played and 41 is locked.
        EXPECT_TRUE(t->IsLockedLevel(41));
        EXPECT_FALSE(t->IsLockedLevel(40));
    }
    t->LoadTableSpecOption(std::vector<game::PacketDataOption>{Option("MAX_LEVEL", "90")});
    EXPECT_EQ(t->GetLimitLevel(), 90);
}

TEST_F(ServerDataTableTest, ItemTableRowsAndBoosterLists) {
    ServerDataTable* t = ServerDataTable::Instance();
    auto row = [](int iid, int seq) {
        game::PacketDataSpecItemData r;
        r.iid = iid;
        r.iid_seq = seq;
        return r;
    };
    game::PacketDataSpecItem table;
    // Four rows give three items, since 12 comes twice. Its second row, with iid_seq 8, is dropped
    // before the booster lists are built, so list 8 stays empty while 7 holds 12 and 13. Row 11
    // has an iid_seq of 16, which belongs to no booster list.
    table.shop_ingame = std::vector<game::PacketDataSpecItemData>{row(11, 16), row(12, 7), row(12, 8), row(13, 7)};
    t->LoadTableSpecItem(table);
    EXPECT_EQ(t->m_dicTableItemShop.Count(), 3);
    EXPECT_EQ(t->m_dicTableItemShop.Find(12)->iid_seq, 7);  // the first row of a repeated id stays
    EXPECT_EQ(game::PlayerDataManager::Instance()->dicBoosterItemList,
              (std::map<int, std::vector<int>>{{7, {12, 13}}, {8, {}}, {17, {}}, {18, {}}}));

    t->LoadTableSpecItem(game::PacketDataSpecItem{});  // no rows: nothing changes
    EXPECT_EQ(t->m_dicTableItemShop.Count(), 3);
}

TEST_F(ServerDataTableTest, BoosterAndItemKindsMapBothWays) {
    // These four kinds are the ones that must survive the way there and back. Shuffle has a server
    // index as well, but the mapping answers None and NONE for it, as checked after the loop.
    const std::pair<BoosterType, ServerItemIndex> pairs[] = {
        {BoosterType::Hammer, ServerItemIndex::BoosterHammer},
        {BoosterType::CandyPack, ServerItemIndex::BoosterCandyPack},
        {BoosterType::HBomb, ServerItemIndex::BoosterHBomb},
        {BoosterType::VBomb, ServerItemIndex::BoosterVBomb},
    };
    for (const auto& [booster, item] : pairs) {
        EXPECT_EQ(ServerDataTable::GetBoosterItemIndex(booster), item);
        EXPECT_EQ(ServerDataTable::GetBoosterTypeFromServerItemIndex(item), booster);
    }
    EXPECT_EQ(ServerDataTable::GetBoosterItemIndex(BoosterType::Shuffle), ServerItemIndex::None);
    EXPECT_EQ(ServerDataTable::GetBoosterTypeFromServerItemIndex(ServerItemIndex::BoosterShuffle), BoosterType::NONE);
    EXPECT_EQ(ServerDataTable::GetBoosterTypeFromServerItemIndex(ServerItemIndex::Coin), BoosterType::NONE);
}

}  // namespace
}  // namespace datatest

/*
 * Follows the language table from file to label. The system language gives a two-letter code, the
 * code names a file with English as the fallback, and the rows become a map from key to text.
 * Lookups trim the text and turn written line breaks into real ones, parameter calls fill
 * bracketed tokens, and widget calls show the key itself when no text is left. A load replaces the
 * whole table or, when the file is unusable, leaves the old one in place.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/DataFixture.h"
#include "data/ServerDataTable.h"
#include "screens/SceneBuild.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/Resources.h"
#include "engine/Text.h"

namespace datatest {
namespace {

using game::PacketDataLanguageData;
using game::ServerDataTable;

// The inner braces of key and value pairs become a JSON object and array() wraps it, giving
// [{"lang_key":"Hello","lang_value":"Ola"}] for "Ola". Dumping through the library also escapes
// quotes in the value.
std::string LangFile(const std::string& value) {
    return nlohmann::json::array({{{"lang_key", "Hello"}, {"lang_value", value}}}).dump();
}

class LangTableTest : public DataFixture {
protected:
    ServerDataTable* Table() { return ServerDataTable::Instance(); }
    engine::Text* MakeText(const std::string& shown) {
        engine::Text* text = world->CreateObject("Label")->AddComponent<engine::Text>();
        text->text = shown;
        return text;
    }
    // The code is part of the file name: "PO" is written to table_decrypt/LangPO.txt, where the
    // loader looks for it.
    void WriteLang(const std::filesystem::path& assets, const std::string& code, const std::string& text) {
        WriteFile(assets / "table_decrypt" / ("Lang" + code + ".txt"), text);
    }
};

// Of the Chinese names just ChineseSimplified has its own code; the other two get English, as does
// a name the table does not know.
TEST_F(LangTableTest, CodeOfEachSystemLanguage) {
    const std::vector<std::pair<const char*, const char*>> codes = {
        {"French", "FR"},   {"German", "GE"},     {"Italian", "IT"},           {"Japanese", "JP"},
        {"Korean", "KR"},   {"Portuguese", "PO"}, {"Spanish", "SP"},           {"ChineseSimplified", "CH"},
        {"Chinese", "EN"},  {"ChineseTraditional", "EN"}, {"English", "EN"}, {"Klingon", "EN"}};
    for (const auto& [language, code] : codes) EXPECT_EQ(ServerDataTable::GetLangCode(language), code) << language;
    // Without an argument the code comes from the platform's current language.
    engine::Platform::SetSystemLanguage("Japanese");
    EXPECT_EQ(ServerDataTable::GetLangCode(), "JP");
}

// The system language's file, else English; with neither the rows stay.
TEST_F(LangTableTest, FileOfTheSystemLanguageElseEnglish) {
    const auto assets = UseOwnAssets();
    WriteLang(assets, "PO", LangFile("Ola"));
    WriteLang(assets, "EN", LangFile("Hi"));
    // Two roads lead to "Hi": ChineseTraditional already maps to EN, while Korean maps to KR,
    // whose file was not written, so the loader falls back to English.
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"Portuguese", "Ola"}, {"ChineseTraditional", "Hi"}, {"Korean", "Hi"}, {"English", "Hi"}};
    for (const auto& [language, shown] : cases) {
        engine::Platform::SetSystemLanguage(language);
        Table()->LoadLangTableFromLocalFile();
        EXPECT_EQ(Table()->GetLangValue("Hello"), shown) << language;
    }

    // Now neither LangKR.txt nor LangEN.txt exists. The "Hi" expected below is what the last round
    // of the loop loaded, and the failed load adds one error.
    std::filesystem::remove(assets / "table_decrypt" / "LangEN.txt");
    engine::LogCapture log;
    engine::Platform::SetSystemLanguage("Korean");
    Table()->LoadLangTableFromLocalFile();
    EXPECT_EQ(Table()->GetLangValue("Hello"), "Hi");
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
}

// A file is accepted whole or not at all. Two of the cases put a good row with the text "Bad"
// before the broken one, so a loader that stored rows while reading would fail here.
TEST_F(LangTableTest, CorruptFileKeepsTheTable) {
    const auto assets = UseOwnAssets();
    Table()->LoadLangTable({{"Hello", "Hi"}});
    const std::vector<std::pair<const char*, std::string>> corrupt = {
        {"not JSON", "[{\"lang_key\": \"Hello\", "},
        {"not an array", R"({"lang_key": "Hello", "lang_value": "Bad"})"},
        {"a row without its key", R"([{"lang_key": "Hello", "lang_value": "Bad"}, {"lang_value": "x"}])"},
        {"a row without its text", R"([{"lang_key": "Hello"}])"},
        {"a row that is not an object", R"([{"lang_key": "Hello", "lang_value": "Bad"}, 3])"},
    };
    for (const auto& [what, text] : corrupt) {
        WriteLang(assets, "EN", text);
        // A new capture for each round keeps the expected count at one.
        engine::LogCapture log;
        Table()->LoadLangTableFromLocalFile();
        EXPECT_EQ(Table()->GetLangValue("Hello"), "Hi") << what;
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 1) << what;
        EXPECT_TRUE(log.Contains("LangEN.txt")) << what;
    }
}

TEST_F(LangTableTest, FirstRowOfAKeyWinsAndEmptyKeysDrop) {
    ServerDataTable* t = Table();
    t->LoadLangTable({{"Old", "gone"}});
    t->LoadLangTable({{"A", "first"}, {"", "nameless"}, {"A", "second"}, {"B", "b"}});
    // Of the four rows, the nameless one and the second "A" are dropped, which leaves "A" and "B".
    EXPECT_EQ(t->m_dicTableLang.size(), 2u);
    EXPECT_EQ(t->GetLangValue("A"), "first");
    EXPECT_EQ(t->GetLangValue(""), "");
    EXPECT_EQ(t->GetLangValue("Old"), "");  // the table was emptied first
}

TEST_F(LangTableTest, ValueTrimmedWithLineBreaks) {
    ServerDataTable* t = Table();
    // In these literals \\n is a backslash followed by an n, as two characters of table text.
    t->LoadLangTable({{"Two", "   two\\nlines "}, {"Tail", "end\\n"}, {"Blank", "  \t"}});
    EXPECT_EQ(t->GetLangValue("Two"), "two\nlines");
    // Trimming has to come before the line breaks are made: done afterwards, it would take away
    // the break at the end of this text.
    EXPECT_EQ(t->GetLangValue("Tail"), "end\n");
    EXPECT_EQ(t->GetLangValue("Blank"), "");
    EXPECT_EQ(t->GetLangValue("Missing"), "");
}

// A window never shows an empty label: a key without text shows itself.
TEST_F(LangTableTest, WidgetsShowTheKeyWhenTheTextIsMissing) {
    ServerDataTable* t = Table();
    t->LoadLangTable({{"Play", " Play "}, {"Blank", " "}});
    engine::Text* label = MakeText("scene text");
    t->SetLangValue(label, "Play");
    EXPECT_EQ(label->text, "Play");
    t->SetLangValue(label, "Missing_Key");
    EXPECT_EQ(label->text, "Missing_Key");
    // A text of blanks trims to nothing and so counts as missing, which is why the key is shown
    // although the table has a row for it.
    t->SetLangValue(label, "Blank");
    EXPECT_EQ(label->text, "Blank");
    EXPECT_EQ(t->GetLangLabel("Play"), "Play");
    EXPECT_EQ(t->GetLangLabel("Missing_Key"), "Missing_Key");
    t->SetLangValue(nullptr, "Play");  // no widget: nothing to set

    t->SetLangValueParam(label, "Missing_Key", 1, 2, 3, 4, 5, 6, "n", "u", "i", "t", 7, 8, 9);
    EXPECT_EQ(label->text, "Missing_Key");
}

TEST_F(LangTableTest, TokensFilled) {
    ServerDataTable* t = Table();
    t->LoadLangTable({
        {"Twice", "[LEVEL] then [LEVEL] for [CURRENCY]"},
        {"All", "[LEVEL] [POINT] [STAR] [COUNT] [EPISODE] [STAGE] [NAME] [USER_NAME] [ITEM_NAME] [TIME] [SALE] "
                "[COIN] [TOKEN]"},
    });
    // The arguments follow the order of the tokens in the "All" row: 12 fills [LEVEL], 2 fills
    // [POINT], and so on to 9 for [TOKEN]. Being told apart by position alone, neighbouring
    // numbers are easily swapped, so nearly each has its own value here.
    const auto fill = [t](const char* key) {
        return t->GetLangValueParam(key, 12, 2, 3, 4, 5, 6, "Nia", "Sam", "Hammer", "1:00", 30, 500, 9);
    };
    // A token is replaced wherever it occurs, and one the table does not know, such as [CURRENCY],
    // stays as written.
    EXPECT_EQ(fill("Twice"), "12 then 12 for [CURRENCY]");
    EXPECT_EQ(fill("All"), "12 2 3 4 5 6 Nia Sam Hammer 1:00 30 500 9");
    EXPECT_EQ(fill("Missing"), "");
    // A replacement that holds its own token is not filled again.
    t->LoadLangTable({{"Named", "[NAME]!"}});
    // A fill that searched again from the start after each replacement would find [NAME] forever
    // and never return.
    EXPECT_EQ(t->GetLangValueParam("Named", 0, 0, 0, 0, 0, 0, "[NAME]", "", "", "", 0, 0, 0), "[NAME]!");

    engine::Text* label = MakeText("");
    t->SetLangValueParam(label, "Named", 0, 0, 0, 0, 0, 0, "Ava", "", "", "", 0, 0, 0);
    EXPECT_EQ(label->text, "Ava!");
}

// The keys the game's windows show today; the shipped English table must hold each.
const char* const kShippedKeys[] = {
    "Popup_Level", "Popup_GameMessageStart_Goal", "Popup_GameMessageStart_Moves", "Popup_GameClear_Title",
    "Popup_GameClear_Score", "Popup_GameOver_Title", "Popup_GameOver_Remaining", "Popup_GameOver_RemainingGoal",
    "Popup_GameOver_Coins", "Popup_GameOver_Continue", "Popup_GameQuit_Title", "Popup_GameQuit_Message",
    "Popup_Rating_Title", "Popup_Rating_Message", "Popup_Tutorial_Title", "Popup_Tutorial_Message",
    "Popup_ShopCoin_Title", "Popup_ShopCoin_Message", "Popup_ItemStore_Title", "Popup_ItemStore_Message",
    "Popup_ConnectionLost_Title", "Popup_ConnectionLost_Message", "Popup_BoosterPack_Title",
    "Popup_BoosterPack_Message", "Popup_Button_Play", "Popup_Button_NextLevel", "Popup_Button_Close",
    "Popup_Button_GiveUp", "Popup_Button_Quit", "Popup_Button_Retry", "Popup_Button_KeepPlaying",
    "Popup_Button_Yes", "Popup_Button_No", "Popup_Button_OK", "Popup_LevelInfo_CollectMode",
    "Popup_LevelInfo_CollectMakeSpecial", "Popup_LevelInfo_BringDownMode", "Popup_LevelInfo_MarzipathMode",
    "Popup_LevelInfo_WitchDefeatMode", "Popup_LevelInfo_GingerRescueMode", "Popup_LevelInfo_JellyMode",
    "Popup_LevelInfo_DiggingMode", "Popup_ResoureceDown_Des1", "Popup_ResoureceDown_Des2", "InGame_Level",
    "InGame_LevelShort", "InGame_Moves", "InGame_GoalDone", "InGame_Guide_Hammer", "InGame_Guide_CandyPack",
    "InGame_Guide_HBomb", "InGame_Guide_VBomb", "Goal_NormalRed", "Goal_NormalOrange", "Goal_NormalYellow",
    "Goal_NormalGreen", "Goal_NormalBlue", "Goal_NormalPurple", "Goal_RescueGingerMan", "Goal_BringDown",
    "Goal_RockCandy", "Goal_Crow", "Goal_RescueFriend", "Goal_Crunky", "Goal_ChocolateJail", "Goal_Jelly",
    "Goal_Chameleon", "Goal_PastryBag", "Goal_MagicalCrow", "Goal_MakeSimpleBomb", "Goal_MakeHBomb",
    "Goal_MakeVBomb", "Goal_MakeCandyChip", "Goal_MakeRainbowChip", "Goal_DiggingCandy", "Goal_MarzipathConnect",
    "Goal_DiggingTreasure_G3", "Goal_DiggingTreasure_G2", "Goal_DiggingTreasure_G1", "Goal_OreoCracker",
    "Goal_CarbonatedDrink", "Goal_PocketCandy", "Goal_NumberChocolate",
};

// The start step reads the shipped English table whole: every row has its own
// key, and every key the windows use has a text.
TEST_F(LangTableTest, ShippedEnglishTableLoadsAtStart) {
    // The capture opens before the scene is built so that it covers the load made in the start
    // step.
    engine::LogCapture log;
    // The scene has to exist before StartPlayer, which runs the step in which the language table
    // is read.
    game::BuildFirstScene(*world);  // its start step reads the language table
    StartPlayer();
    const ServerDataTable* t = Table();
    const auto shipped = engine::Resources::LoadText("table_decrypt/LangEN");
    ASSERT_TRUE(shipped.has_value());
    const auto rows = nlohmann::json::parse(*shipped);
    // Loading drops repeated and empty keys, so equal sizes show that no row of the file was lost
    // that way. With a duplicate among 100 rows the table would hold 99.
    EXPECT_EQ(t->m_dicTableLang.size(), rows.size());
    for (const char* key : kShippedKeys) EXPECT_FALSE(t->GetLangValue(key).empty()) << key;
    EXPECT_EQ(t->GetLangValue("Popup_Button_Play"), "Play");
    EXPECT_EQ(t->GetLangValue("Popup_ResoureceDown_Des2"),
              "The download failed.\nCheck your connection and try again.");
    EXPECT_EQ(t->GetLangValueParam("Popup_GameClear_Title", 7, 0, 0, 0, 0, 0, "", "", "", "", 0, 0, 0),
              "Level 7 cleared!");
    // The loader's error lines would carry its name, so its absence shows that the file was read
    // without complaint.
    EXPECT_FALSE(log.Contains("LoadLangTableFromLocalFile"));
}

}  // namespace
}  // namespace datatest

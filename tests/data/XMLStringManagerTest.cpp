/*
 * Checks the localized texts at two levels: StringDataTable, which reads one language column out
 * of an XML table, and XMLStringManager, which owns the current language, its texts and its sprite
 * names. Creating the manager loads the English table. A later switch replaces the texts at once,
 * shows the loading sign, and a frame later reads the atlas, refreshes the widgets and hides the
 * sign. The fixture records both events to check that order.
 */
#include "data/XMLStringManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/GameDataFixture.h"

namespace {

using game::LanguageCode;
using game::StringData;
using game::StringDataTable;
using game::XMLStringManager;

// Each row tests one rule: the first two share an index once the blanks are trimmed, the third has
// none, and the fourth has no Korean text.
constexpr const char* kTwoLanguages = R"(<?xml version="1.0"?>
<table>
  <StrIndex><Index> Hello </Index><en> Hi </en><kr>An</kr></StrIndex>
  <StrIndex><Index>Hello</Index><en>Second</en></StrIndex>
  <StrIndex><en>No index</en></StrIndex>
  <StrIndex><Index>OnlyEnglish</Index><en>Only</en></StrIndex>
</table>)";

TEST(StringDataTableTest, RowsOfOneLanguage) {
    StringDataTable english;
    ASSERT_TRUE(english.LoadXML(kTwoLanguages, LanguageCode::en));
    // Two of the four rows remain: the repeated Hello and the row without an index are left out.
    EXPECT_EQ(english.m_Table.size(), 2u);
    StringData row;
    ASSERT_TRUE(english.LookupData("Hello", row));
    EXPECT_EQ(row.m_strIndex, "Hello");
    EXPECT_EQ(row.m_strData, "Hi");  // the first row of an index wins, trimmed
    EXPECT_FALSE(english.LookupData("No index", row));

    StringDataTable korean;
    ASSERT_TRUE(korean.LoadXML(kTwoLanguages, LanguageCode::kr));
    ASSERT_TRUE(korean.LookupData("OnlyEnglish", row));
    // A row without the wanted language is still stored, with no text, so the lookup succeeds and
    // the caller has to check the data.
    EXPECT_EQ(row.m_strData, std::nullopt);

    StringDataTable other;
    // An empty document is a failure, but a document with another root element loads successfully
    // with no rows.
    EXPECT_FALSE(other.LoadXML("", LanguageCode::en));
    EXPECT_TRUE(other.LoadXML("<rows><StrIndex><Index>A</Index></StrIndex></rows>", LanguageCode::en));
    EXPECT_TRUE(other.m_Table.empty());
}

class XMLStringManagerTest : public testsupport::GameDataFixture {
protected:
    void TearDown() override {
        // The events are static and outlive the fixture, while the listeners hold its pointer.
        // They must be removed before the object goes, or a later event would call into a dead
        // one.
        for (int id : listeners_.first) XMLStringManager::loadingShown.Remove(id);
        for (int id : listeners_.second) XMLStringManager::localizedWidgetsRefresh.Remove(id);
        GameDataFixture::TearDown();
    }
    void Listen() {
        listeners_.first.push_back(XMLStringManager::loadingShown.Add([this](bool on) { loading.push_back(on); }));
        listeners_.second.push_back(XMLStringManager::localizedWidgetsRefresh.Add([this] { ++refreshes; }));
    }

    std::vector<bool> loading;
    int refreshes = 0;

private:
    std::pair<std::vector<int>, std::vector<int>> listeners_;
};

TEST_F(XMLStringManagerTest, ShippedTableLoadsInEnglishAtCreation) {
    XMLStringManager* strings = XMLStringManager::Instance();
    EXPECT_TRUE(strings->isInit);
    EXPECT_EQ(strings->SelectedLanguageCode, LanguageCode::en);
    EXPECT_EQ(strings->GetString("STR_PLAY"), "Play");
    EXPECT_EQ(strings->GetString("STR_NO_CONNECTION"), "No connection: check it & try again");
    EXPECT_EQ(strings->GetString("STR_MISSING"), "");
    EXPECT_EQ(strings->GetSprite("Title"), std::nullopt);  // no atlas at start
}

TEST_F(XMLStringManagerTest, SwitchLoadsTableThenAtlasAndRefreshes) {
    const auto assets = UseOwnAssets();
    // The files have to be in place before the first Instance() call, which already reads the
    // table.
    WriteFile(assets / "Table" / "StrIndex.xml", kTwoLanguages);
    WriteFile(assets / "AtlasLocalizeImage" / "AtlasLocalize_kr.txt", "Title\r\nButtonPlay\n\n");
    XMLStringManager* strings = XMLStringManager::Instance();
    Listen();

    // Asking again for the loaded language keeps its rows and starts nothing.
    strings->LoadData(LanguageCode::en, false);
    EXPECT_EQ(strings->GetString("Hello"), "Hi");
    // Gives a wrongly scheduled atlas load a frame in which it would show itself.
    Step();
    EXPECT_TRUE(loading.empty());

    strings->LoadData(LanguageCode::kr, false);
    EXPECT_EQ(strings->GetString("Hello"), "An");
    // The sign goes on within the call and off in the frame that reads the atlas, so the record
    // grows from {true} to {true, false}.
    EXPECT_EQ(loading, std::vector<bool>{true});
    EXPECT_EQ(strings->GetSprite("Title"), std::nullopt);  // the atlas comes a frame later
    Step();
    // The atlas file mixes both kinds of line end and has a blank line; a carriage return left on
    // "Title" would make this lookup fail.
    EXPECT_EQ(strings->GetSprite("Title"), "Title");
    EXPECT_EQ(strings->GetSprite("ButtonPlay"), "ButtonPlay");
    EXPECT_EQ(strings->GetSprite("Other"), std::nullopt);
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(loading, (std::vector<bool>{true, false}));

    // A first load reads the atlas at once and refreshes nothing; a language
    // without an atlas keeps the sprites it had.
    strings->LoadData(LanguageCode::jp, true);
    EXPECT_EQ(strings->SelectedLanguageCode, LanguageCode::jp);
    EXPECT_EQ(strings->GetSprite("Title"), "Title");
    // One frame was enough for the switch above, so two would reveal any delayed work. The counts
    // stay at one refresh and the two loading changes of that switch.
    Step(2);
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(loading.size(), 2u);
}

}  // namespace

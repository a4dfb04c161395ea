/*
 * Loads the app's configuration into the static ConfigData record and checks the numbers worked
 * out from its version text. A version of three numbers overrides the numeric fields in the file;
 * text that does not parse leaves them as read, and a missing or broken file leaves the defaults.
 */
#include "data/GlobalSetting.h"

#include <gtest/gtest.h>

#include "engine/Log.h"
#include "data/DataFixture.h"

namespace datatest {
namespace {

using game::GlobalSetting;

class GlobalSettingTest : public DataFixture {
protected:
    // UseOwnAssets gives the test an asset folder of its own, so the shipped configuration is not
    // the one read.
    void WriteConfig(const std::string& text) { WriteFile(UseOwnAssets() / "config.json.android", text); }
};

TEST_F(GlobalSettingTest, ShippedConfigurationGivesItsVersion) {
    GlobalSetting::LoadConfigData();
    EXPECT_EQ(GlobalSetting::ConfigData.AppVersion, "1.0.0");
    EXPECT_EQ(GlobalSetting::ConfigData.AppVersionNumber, 100000);
    EXPECT_EQ(GlobalSetting::ConfigData.AppContentVersion, "1.0");
    EXPECT_EQ(GlobalSetting::ConfigData.AppVersionCode, 100000);
}

TEST_F(GlobalSettingTest, NumbersAreDerivedFromTheVersionText) {
    WriteConfig(R"({"AppVersion": "2.13.4", "AppContentVersion": "9.9", "AppVersionNumber": 1})");
    GlobalSetting::LoadConfigData();
    // 2 * 100000 + 13 * 100 + 4 = 201304, in place of the file's 1. The content version keeps the
    // first two parts, and the version code is the major part alone, 2 * 100000.
    EXPECT_EQ(GlobalSetting::ConfigData.AppVersionNumber, 201304);
    EXPECT_EQ(GlobalSetting::ConfigData.AppContentVersion, "2.13");
    EXPECT_EQ(GlobalSetting::ConfigData.AppVersionCode, 200000);
}

TEST_F(GlobalSettingTest, AVersionThatIsNotThreeNumbersKeepsTheRecordsNumbers) {
    // Too few parts, a part that is no number, too many parts, and a major part whose product with
    // 100000 does not fit a 32-bit int.
    for (const char* version : {"1.2", "1.x.3", "1.2.3.4", "99999.0.0"}) {
        // ConfigData is static, so without this a round could pass on values left by the one
        // before.
        GlobalSetting::ConfigData = game::ConfigJson{};
        WriteConfig(std::string(R"({"AppVersionNumber": 7, "AppVersion": ")") + version + "\"}");
        engine::LogCapture log;
        GlobalSetting::LoadConfigData();
        EXPECT_EQ(GlobalSetting::ConfigData.AppVersion, version);
        EXPECT_EQ(GlobalSetting::ConfigData.AppVersionNumber, 7) << version;
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 1) << version;
    }
}

TEST_F(GlobalSettingTest, MissingOrBrokenConfigurationKeepsTheDefaults) {
    UseOwnAssets();
    GlobalSetting::LoadConfigData();
    EXPECT_EQ(GlobalSetting::ConfigData.AppVersionNumber, 100000);
    // The default version number is already 100000, so it is this 0 that shows nothing was
    // derived.
    EXPECT_EQ(GlobalSetting::ConfigData.AppVersionCode, 0);

    WriteConfig("{\"AppVersion\": ");
    engine::LogCapture log;
    GlobalSetting::LoadConfigData();
    EXPECT_EQ(GlobalSetting::ConfigData.AppVersion, "1.0.0");
    EXPECT_EQ(GlobalSetting::ConfigData.AppVersionCode, 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
}

}  // namespace
}  // namespace datatest

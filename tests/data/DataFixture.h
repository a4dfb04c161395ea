#pragma once
// A world with a fresh data folder, a fixed local clock and the data layer's
// run state forgotten, so each test starts as a fresh install on a known day.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "level/MapData.h"
#include "data/Context.h"
#include "data/GlobalSetting.h"
#include "data/PlayerDataManager.h"
#include "data/ServerDataTable.h"
#include "engine/Clock.h"
#include "engine/Log.h"
#include "engine/Paths.h"
#include "engine/Platform.h"
#include "engine/Prefs.h"
#include "services/FirebaseAnalytics.h"
#include "services/NotificationController.h"
#include "services/SocialSdk.h"
#include "support/WorldFixture.h"

namespace datatest {

inline const engine::DateTime kToday{2026, 3, 10, 12, 0, 0};

class DataFixture : public testsupport::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        engine::Log::SetEcho(false);
        clock = std::make_shared<engine::FixedClock>(kToday);
        engine::Clock::SetCurrent(clock);
        engine::Platform::Reset();
        ::unsetenv("MATCH3_TABLE_KEY");
        game::Context::ResetRun();
        game::GlobalSetting::ConfigData = game::ConfigJson{};
        game::ServerDataTable::MAX_LEVEL = 40;
        game::MapData::ClearTables();
        game::PlayerDataManager::deviceID.clear();
        game::FirebaseAnalytics::ResetUserProperties();
        game::NotificationController::CancelAll();
        game::SocialSdk::Reset();
    }
    void TearDown() override {
        ::unsetenv("MATCH3_TABLE_KEY");
        engine::Paths::SetAssetsDir({});
        engine::Clock::SetCurrent(nullptr);
        engine::Log::SetEcho(true);
        WorldFixture::TearDown();
    }

    // The manager after its start step (progress loaded, tables read).
    game::PlayerDataManager* StartPlayer() {
        game::PlayerDataManager* player = game::PlayerDataManager::Instance();
        Step();
        return player;
    }

    // Ends the run and starts a new one on the stored files, as a relaunch does.
    void Relaunch() {
        world.reset();
        engine::Prefs::Reset();
        engine::Prefs::Load();
        game::PlayerDataManager::deviceID.clear();
        world = std::make_unique<engine::World>();
        world->time().targetFrameRate = 50;
    }

    // A folder of shipped resources of the test's own.
    std::filesystem::path UseOwnAssets() {
        const auto dir = dataDir / "assets";
        std::filesystem::create_directories(dir / "table_decrypt");
        engine::Paths::SetAssetsDir(dir);
        return dir;
    }
    static void WriteFile(const std::filesystem::path& path, const std::string& text) {
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }

    std::shared_ptr<engine::FixedClock> clock;
};

}  // namespace datatest

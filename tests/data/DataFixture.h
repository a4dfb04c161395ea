#pragma once
// A world with a fresh data folder, a fixed local clock and the data layer's
// run state forgotten, so each test starts as a fresh install on a known day.
// The services listen as they do in the game, so a test sees what progress
// and the start-up steps make of them.
#include <cstdlib>
#include <memory>

#include "data/GlobalSetting.h"
#include "data/PlayerDataManager.h"
#include "data/ServerDataTable.h"
#include "engine/Clock.h"
#include "engine/Platform.h"
#include "engine/Prefs.h"
#include "services/FirebaseAnalytics.h"
#include "services/NotificationController.h"
#include "services/ServiceHooks.h"
#include "services/SocialSdk.h"
#include "support/GameDataFixture.h"

namespace datatest {

inline const engine::DateTime kToday{2026, 3, 10, 12, 0, 0};

class DataFixture : public testsupport::GameDataFixture {
protected:
    void SetUp() override {
        GameDataFixture::SetUp();
        clock = std::make_shared<engine::FixedClock>(kToday);
        engine::Clock::SetCurrent(clock);
        engine::Platform::Reset();
        ::unsetenv("MATCH3_TABLE_KEY");
        game::GlobalSetting::ConfigData = game::ConfigJson{};
        game::ServerDataTable::MAX_LEVEL = 40;
        game::PlayerDataManager::deviceID.clear();
        game::FirebaseAnalytics::ResetUserProperties();
        game::NotificationController::CancelAll();
        game::SocialSdk::Reset();
        game::ServiceHooks::Install();
    }
    void TearDown() override {
        ::unsetenv("MATCH3_TABLE_KEY");
        engine::Clock::SetCurrent(nullptr);
        GameDataFixture::TearDown();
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

    std::shared_ptr<engine::FixedClock> clock;
};

}  // namespace datatest

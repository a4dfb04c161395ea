#pragma once
// The board fixture's scene with the in-level panel and its booster bar,
// a landed board in play, and the player's booster counts set by the test.
#include <algorithm>

#include "board/BoardFixture.h"
#include "data/GlobalSetting.h"
#include "data/PlayerDataManager.h"
#include "engine/Time.h"
#include "pieces/Booster.h"
#include "play/CPanelGameUI.h"
#include "play/HeadlessRun.h"
#include "screens/PopupManager.h"
#include "screens/SceneControlManager.h"

namespace boostertest {

using namespace game;

class BoosterFixture : public boardtest::BoardFixture {
protected:
    void SetUp() override {
        BoardFixture::SetUp();
        HeadlessRun::RegisterEffectStandIns();
        SceneControlManager::Instance()->CurrentSceneType = SceneType::Game;
        MakeBar();
    }
    void MakeBar() {
        panel = gm->gameObject().AddComponent<CPanelGameUI>();
        panel->BuildBoosterBar(panel->transform());
    }
    // The board landed and in play, as after the level's first phase.
    void Ready(const std::vector<std::string>& rows) {
        BuildBoard(rows);
        ASSERT_TRUE(StepUntilQuiet());
        gm->isPlaying = true;
        gm->SetMoveCount(20);
    }
    Booster* B(BoosterType kind) const { return panel->FindBooster(kind); }
    static PlayerDataManager& Player() { return *PlayerDataManager::Instance(); }
    static void SetCount(BoosterType kind, int n) { Player().UpdateBoosterData(kind, n); }
    static int CountOf(BoosterType kind) { return Player().BoosterCount[static_cast<size_t>(kind)]; }
    static PopupManager& Popups() { return *PopupManager::Instance(); }
    // Runs frames until the booster is neither chosen nor resolving and the
    // booster turn has ended.
    bool StepUntilUsed(Booster* b, int maxFrames = 1500) {
        return StepUntil([&] { return !b->IsBusy() && gm->isTurnResultEnd && gm->isPlaying && Quiet(); },
                         maxFrames);
    }
    // Chooses the booster, lets its aim settle and aims it at (x, y).
    void UseOn(BoosterType kind, int x, int y) {
        Booster* b = B(kind);
        ASSERT_TRUE(b);
        b->UseBooster(false);
        ASSERT_TRUE(b->onSelect) << Booster::KindName(kind) << " was not chosen";
        b->AimAt(x, y);
        ASSERT_TRUE(StepUntilUsed(b));
    }

    CPanelGameUI* panel = nullptr;
};

}  // namespace boostertest

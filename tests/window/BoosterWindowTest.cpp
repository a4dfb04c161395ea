// The booster bar in the window: a click on the hammer and a click on a
// cell crush that cell's piece, lower the hammer's count and spend no move;
// Escape gives a chosen booster up without opening the quit window.
#include "WindowFixture.h"
#include "board/BoardManager.h"
#include "board/Slot.h"
#include "data/GlobalSetting.h"
#include "data/PlayerDataManager.h"
#include "data/ServerDataTable.h"
#include "engine/Button.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"
#include "engine/Time.h"
#include "level/MapData.h"
#include "pieces/Booster.h"
#include "pieces/Chip.h"
#include "play/CPanelGameUI.h"
#include "play/GameMain.h"
#include "play/GameSession.h"
#include "screens/PopupManager.h"

namespace windowtest {
namespace {

using game::BoosterType;
using game::GameMain;
using game::PopupManager;
using game::PopupType;

class BoosterWindowTest : public WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        game::MapData::ClearTables();
        game::MapData::main.reset();
        engine::Time::SetTargetFrameRate(game::GlobalSetting::FPS);
        game::GlobalSetting::LoadConfigData();
        world->CreateObject("Managers")->AddComponent<game::PlayerDataManager>();
        Frame();
        if (game::MapData::LevelCount() == 0) game::ServerDataTable::Instance()->LoadTableFromLocalFile();
        ASSERT_GT(game::MapData::LevelCount(), 0);
        game::PlayerDataManager::Instance()->UpdateBoosterData(BoosterType::Hammer, 2);
        engine::GameObject* host = world->CreateObject("Session");
        world->DontDestroyOnLoad(host);
        session = host->AddComponent<game::GameSession>();
        session->Begin(1);
        ASSERT_TRUE(FramesUntil([] { return Popups().TopKind() == PopupType::PopupGameMessageStart; }));
        Frame();
        Click("ButtonPlay");
        ASSERT_TRUE(FramesUntilSettled());
    }
    void TearDown() override {
        game::MapData::main.reset();
        game::MapData::ClearTables();
        WindowFixture::TearDown();
    }
    bool FramesUntil(const std::function<bool()>& done, int maxFrames = 3000) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            if (!Frame()) return false;
        }
        return done();
    }
    static GameMain* Gm() { return GameMain::main.Get(); }
    static PopupManager& Popups() { return *PopupManager::Instance(); }
    bool FramesUntilSettled() {
        int calm = 0;
        return FramesUntil([&] {
            GameMain* gm = Gm();
            const bool playable = gm && gm->isPlaying && !gm->isFirstBoardSetting && gm->isTurnResultEnd &&
                                  gm->CanIWait() && !gm->isGameResult && !gm->doingStartCameraTween &&
                                  !Popups().IsOpen();
            calm = playable ? calm + 1 : 0;
            return calm >= 60;
        });
    }
    void ClickAt(engine::Vector2 at) {
        inject.MouseDown(at);
        Frame();
        inject.MouseUp(at);
        Frame();
    }
    void Click(const std::string& name) {
        engine::GameObject* obj = world->FindObject(name);
        ASSERT_TRUE(obj) << name;
        const engine::Rect r = engine::RectTransform::FrameOf(*obj).ScreenRect();
        ClickAt(window.ScreenToWindow({r.x + r.width / 2, r.y + r.height / 2}));
    }
    engine::Vector2 WindowPointOfCell(int x, int y) {
        game::Slot* slot = game::BoardManager::main->GetSlot(x, y);
        return WindowPointOf(*session->camera(), slot->transform().position());
    }
    static game::Booster* Hammer() { return game::CPanelGameUI::Instance()->FindBooster(BoosterType::Hammer); }
    static int Hammers() {
        return game::PlayerDataManager::Instance()->BoosterCount[static_cast<size_t>(BoosterType::Hammer)];
    }

    game::GameSession* session = nullptr;
};

TEST_F(BoosterWindowTest, TheHammerChosenAndACellClickedCrushesThatPieceAndSpendsNoMove) {
    ASSERT_TRUE(Hammer());
    EXPECT_EQ(Hammer()->TextBoosterCount->text, "2");
    // The level's goals out of reach: the cascade cannot win it, and play goes on.
    for (size_t i = 0; i < Gm()->countOfEachTargetCount.size(); ++i)
        if (Gm()->countOfEachTargetCount[i] > 0) {
            Gm()->countOfEachTargetCount[i] += 1000;
            Gm()->countOfEachTargetCountPreValue[i] += 1000;
        }
    const int moves = Gm()->MoveCount();
    game::Chip* piece = game::BoardManager::main->GetSlot(4, 4)->GetChip();
    ASSERT_TRUE(piece && piece->chipType == game::ChipType::SimpleChip);
    const engine::Ref<game::Chip> before(piece);
    Click("ButtonBooster_Hammer");
    ASSERT_TRUE(Hammer()->onSelect);
    FramesUntil([] { return false; }, 10);  // the aim waits for a quiet moment
    ClickAt(WindowPointOfCell(4, 4));
    ASSERT_TRUE(FramesUntil([] { return Hammers() == 1; }, 300));
    ASSERT_TRUE(FramesUntilSettled());
    EXPECT_NE(game::BoardManager::main->GetSlot(4, 4)->GetChip(), before.Get());
    EXPECT_EQ(Gm()->MoveCount(), moves);
    EXPECT_EQ(Hammer()->TextBoosterCount->text, "1");
    EXPECT_FALSE(Hammer()->IsBusy());
}

TEST_F(BoosterWindowTest, EscapeGivesTheChosenBoosterUpAndOpensNoWindow) {
    Click("ButtonBooster_Hammer");
    ASSERT_TRUE(Hammer()->onSelect);
    EXPECT_FALSE(world->FindObject("ButtonBooster_Shuffle")->GetComponent<engine::Button>()->interactable)
        << "the other boosters are unusable meanwhile";
    inject.Key(engine::Key::Escape, true);
    Frame();
    inject.Key(engine::Key::Escape, false);
    Frame();
    EXPECT_FALSE(Hammer()->onSelect);
    EXPECT_FALSE(Popups().IsOpen());
    EXPECT_EQ(Hammers(), 2);
    EXPECT_TRUE(world->FindObject("ButtonBooster_Shuffle")->GetComponent<engine::Button>()->interactable);
}

}  // namespace
}  // namespace windowtest

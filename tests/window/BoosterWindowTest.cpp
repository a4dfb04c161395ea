// The booster bar in the window: a click on the hammer and a click on a
// cell crush that cell's piece, lower the hammer's count and spend no move;
// Escape gives a chosen booster up without opening the quit window.
#include "GameSessionFixture.h"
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

class BoosterWindowTest : public GameSessionFixture {
protected:
    void SetUp() override {
        GameSessionFixture::SetUp();
        if (HasFatalFailure()) return;
        game::PlayerDataManager::Instance()->UpdateBoosterData(BoosterType::Hammer, 2);
        StartLevelAndPlay(1);
    }
    static game::Booster* Hammer() { return game::CPanelGameUI::Instance()->FindBooster(BoosterType::Hammer); }
    static int Hammers() {
        return game::PlayerDataManager::Instance()->BoosterCount[static_cast<size_t>(BoosterType::Hammer)];
    }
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

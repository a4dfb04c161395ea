// A board left alone in the window: after the idle time the hinted pieces
// wobble on screen, drawn larger and turned, and rest again at the next move.
#include <cmath>

#include "GameSessionFixture.h"
#include "board/BoardManager.h"
#include "board/Slot.h"
#include "data/GlobalSetting.h"
#include "data/PlayerDataManager.h"
#include "data/ServerDataTable.h"
#include "engine/Button.h"
#include "engine/RectTransform.h"
#include "engine/Time.h"
#include "level/MapData.h"
#include "pieces/Chip.h"
#include "play/GameMain.h"
#include "play/GameSession.h"
#include "screens/PopupManager.h"

namespace windowtest {
namespace {

using game::GameMain;

class HintWindowTest : public GameSessionFixture {
protected:
    // A piece grown by its wobble, if any.
    static game::Chip* Wobbling() {
        game::BoardManager* board = game::BoardManager::main.Get();
        for (int x = 0; board && x < board->BoardWidth(); ++x)
            for (int y = 0; y < board->BoardHeight(); ++y) {
                game::Slot* slot = board->GetSlot(x, y);
                game::Chip* chip = slot ? slot->GetChip() : nullptr;
                if (chip && chip->transform().localScale().x > game::Chip::baseScale.x * 1.05f) return chip;
            }
        return nullptr;
    }
    // Pixels of the cell's square on screen that differ between two shots.
    int ChangedPixels(const engine::Texture2D& a, const engine::Texture2D& b, engine::Vector3 centre) const {
        const engine::Camera& cam = *session->camera();
        const engine::Vector3 c = cam.WorldToScreenPoint(centre);
        const engine::Vector3 edge = cam.WorldToScreenPoint(centre + engine::Vector3{kPitch / 2, 0, 0});
        const int half = static_cast<int>(std::fabs(edge.x - c.x));
        int changed = 0;
        for (int dx = -half; dx <= half; ++dx)
            for (int dy = -half; dy <= half; ++dy) {
                const int px = static_cast<int>(c.x) + dx, py = static_cast<int>(c.y) + dy;
                if (px < 0 || py < 0 || px >= a.width() || py >= a.height()) continue;
                if (Distance(a.GetPixel(px, py), b.GetPixel(px, py)) > 0.1f) ++changed;
            }
        return changed;
    }
};

TEST_F(HintWindowTest, LeftAloneAHintedPieceWobblesOnScreen) {
    session->Begin(1);
    PassTheStartWindows();
    if (HasFatalFailure()) return;
    int calm = 0;
    ASSERT_TRUE(FramesUntil(
        [&] {
            GameMain* gm = GameMain::main.Get();
            const bool playable = gm && gm->isPlaying && !gm->isFirstBoardSetting && gm->CanIWait() &&
                                  !gm->doingStartCameraTween && !Popups().IsOpen();
            calm = playable ? calm + 1 : 0;
            return calm >= 10;
        },
        3000));
    ASSERT_EQ(Wobbling(), nullptr);
    auto rest = window.Screenshot();
    ASSERT_TRUE(rest);
    // 0.5 s and 3.5 s of quiet, at most a frame's lag each.
    ASSERT_TRUE(FramesUntil([] { return Wobbling() != nullptr; }, 5 * 50));
    game::Chip* chip = Wobbling();
    const engine::Ref<game::Chip> hinted(chip);
    for (int i = 0; i < 20; ++i) Frame();  // grown and turning
    ASSERT_TRUE(hinted);
    const engine::Vector3 centre = chip->GetSlot()->transform().position();
    auto wobbling = window.Screenshot();
    ASSERT_TRUE(wobbling);
    EXPECT_GT(ChangedPixels(*rest, *wobbling, centre), 20) << "the wobble is not drawn";
    // The next board event ends it: drawn as before.
    GameMain::main->EventCounter();
    Frame();
    Frame();
    EXPECT_EQ(chip->transform().localScale(), game::Chip::baseScale);
    auto after = window.Screenshot();
    ASSERT_TRUE(after);
    EXPECT_LT(ChangedPixels(*rest, *after, centre), 5);
}

}  // namespace
}  // namespace windowtest

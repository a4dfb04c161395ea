// Work kept between frames: the match finder's cells that may hold a line
// and a cell's fall neighbours follow every board change that matters, so
// play finds in each frame what a full look finds.
#include <functional>

#include "board/BoardFixture.h"
#include "board/SlotGravity.h"

namespace boardtest {
namespace {

class OnChangeTest : public BoardFixture {
protected:
    void BuildLanded(const std::vector<std::string>& rows) {
        BuildBoard(rows);
        Step();
        gm->isPlaying = true;
    }
    // The finder's answer now, checked against the full scan.
    std::vector<GameMain::Solution> Found() {
        std::vector<GameMain::Solution> kept = gm->FindSolutionsSinceChange();
        EXPECT_EQ(kept, gm->FindSolutions());
        return kept;
    }
};

TEST_F(OnChangeTest, ALineMadeByHandingPiecesOverOrMovingACellIsFoundAtOnce) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        std::function<void()> change;
        int y;  // the row of the line made
    };
    const Case cases[] = {
        {"two pieces trade holders, as the shuffle hands them over",
         {"N3 N1 N4", "N1 N2 N1"},
         [this] {
             Chip* low = ChipAt(1, 0);
             Chip* high = ChipAt(1, 1);
             At(1, 0)->SetChip(high);
             At(1, 1)->SetChip(low);
         },
         0},
        {"a cell with its piece moves into a gap, as a moving section does",
         {"N1 N1 . N1"},
         [this] { board->MoveSlot(3, 0, 2, 0, 0.1f, engine::Ease::Linear); },
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RestartWorld(7);
        BuildLanded(c.rows);
        EXPECT_TRUE(Found().empty());
        c.change();
        const std::vector<GameMain::Solution> found = Found();
        ASSERT_FALSE(found.empty());
        EXPECT_EQ(found.front().y, c.y);
        EXPECT_TRUE(found.front().h);
    }
}

TEST_F(OnChangeTest, APieceThatLandsOnALineIsMatchableInItsLandingFrameAndNotBefore) {
    BuildLanded({"N3 N1 N4", "N1 N2 N1"});
    Chip* faller = ChipAt(1, 1);
    ChipAt(1, 0)->HideChip(false);
    int landedFrame = -1;
    int foundFrame = -1;
    for (int frame = 0; frame < 200 && foundFrame < 0; ++frame) {
        Step();
        const bool landed = ChipAt(1, 0) == faller && !faller->move &&
                            faller->transform().position() == At(1, 0)->transform().position();
        if (landed && landedFrame < 0) landedFrame = frame;
        if (!Found().empty()) foundFrame = frame;
    }
    ASSERT_GE(landedFrame, 1) << "the piece needs frames to fall";
    EXPECT_EQ(foundFrame, landedFrame);
}

TEST_F(OnChangeTest, ALinkCutWhileAPieceWaitsStopsItsFall) {
    BuildLanded({"N1", "N2"});
    Chip* top = ChipAt(0, 1);
    ChipAt(0, 0)->HideChip(false);
    At(0, 1)->SetWall(Side::Bottom);
    Step(20);
    EXPECT_EQ(ChipAt(0, 0), nullptr);
    EXPECT_EQ(ChipAt(0, 1), top);
}

}  // namespace
}  // namespace boardtest

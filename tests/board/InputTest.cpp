// The board input: touch and mouse give the same swaps, the drag length
// and angle choose the side, a second tap on a neighbour swaps, a short
// drag is a tap with its feedback, busy boards refuse, a press held off the
// board or over an obstacle shakes, a dragged candy rolls or combines, and
// the boosters get the cell under the finger.
#include <algorithm>
#include <cmath>
#include <functional>

#include "SwapFixture.h"
#include "pieces/CandyChip.h"

namespace boardtest {
namespace {

// Swapping (1,1) down makes a line of three in row 0.
const std::vector<std::string> kLineBoard{
    "N3:G N4:G N3:G N4:G",
    "N4 N3 N4 N3",
    "N3 N1 N3 N4",
    "N1 N2 N1 N4",
};

// A centre piece with four neighbours and no line whatever it swaps with.
const std::vector<std::string> kCross{"N1 N2 N3", "N4 N5 N6", "N2 N3 N1"};

// Tests reach the input code in two ways. Scripted touches and mouse events pass through the input
// system frame by frame and also test how a piece is picked. Setting pressedChip and calling
// CheckSwap directly skips the press, which allows exact drag vectors and a known pressed piece.
class InputTest : public SwapFixture {
protected:
    // Finger 0 (or the mouse button) goes down at `from`, moves to `to` in
    // `steps` frames and is lifted there.
    void ScriptDrag(bool mobile, engine::Vector2 from, engine::Vector2 to, int steps) {
        control->UseMobileInput(mobile);
        if (mobile) {
            // The touch step must not lean on the mouse that touches drive.
            world->Service<engine::InputSystem>().SetSimulateMouseWithTouches(false);
            script->Drag(from, to, steps);
            return;
        }
        // The script is laid out by frame and plays only when the test steps: press at frame 0, a
        // move in each of the frames 1 to steps, release one frame later. With four steps the
        // first move covers a quarter of the way; the float casts keep that fraction from becoming
        // zero.
        script->PressMouse(from);
        for (int i = 1; i <= steps; ++i) script->MoveMouse(from + (to - from) * (float(i) / float(steps)), i);
        script->ReleaseMouse(to, 0, steps + 1);
    }
    // Steps the frames itself, so it must be called while the shake is due. Angles run from 0 to
    // 360, so a tilt of -5 degrees reads as 355 and the smaller of 355 and 5 is taken.
    float MaxTilt(const Chip* chip, int frames) {
        float tilt = 0;
        for (int i = 0; i < frames; ++i) {
            Step();
            float z = chip->transform().localRotation().EulerAngles().z;
            tilt = std::max(tilt, std::min(z, 360 - z));
        }
        return tilt;
    }
};

TEST_F(InputTest, TouchAndMouseGiveTheSameSwapAndAShortDragNone) {
    for (bool mobile : {true, false}) {
        SCOPED_TRACE(mobile ? "touch" : "mouse");
        BuildAtRest(kLineBoard);
        Chip* upper = ChipAt(1, 1);
        Chip* lower = ChipAt(1, 0);
        const engine::Vector2 from = ScreenAt(1, 1);
        // y grows upward on the screen too, so a negative y drags toward (1, 0). The same
        // direction is used by the longer drag below, which leaves length as the only difference.
        ScriptDrag(mobile, from, from + engine::Vector2{0, -25}, 3);
        Step(8);
        EXPECT_EQ(Played(SFXIndex::BlockSwap), 0) << "25 pixels are no drag";
        EXPECT_EQ(ChipAt(1, 1), upper);
        EXPECT_EQ(gm->MoveCount(), 20);

        ScriptDrag(mobile, from, ScreenAt(1, 0), 4);
        // Waiting for swapEvent as well as for the end of the swap matters: before the script has
        // played, no swap is running either, and the wait would end too early.
        ASSERT_TRUE(StepUntil([this] { return gm->swapEvent == 1 && !Swapping(); }, 60));
        EXPECT_EQ(ChipAt(1, 0), upper);
        EXPECT_EQ(ChipAt(1, 1), lower);
        EXPECT_EQ(gm->MoveCount(), 19);
        EXPECT_EQ(Played(SFXIndex::BlockSwap), 1) << "one drag, one swap";
        EXPECT_FALSE(control->pressedChip) << "a drag forgets the press";
        ASSERT_TRUE(StepUntilSwapAndTurnEnd());
        // The sound history and the simulation setting belong to the world and not to the board,
        // so a rebuild does not reset them for the next pass.
        world->Service<engine::SoundManager>().ClearHistory();
        world->Service<engine::InputSystem>().SetSimulateMouseWithTouches(true);
    }
}

TEST_F(InputTest, TheDragsLengthAndAngleChooseTheSide) {
    struct Case {
        const char* name;
        engine::Vector2 move;
        int toX, toY;  // -1: no swap, a tap
        bool lockTop;
    };
    // At 40 degrees a drag of 50 pixels is about (38, 32). Both parts are longer than 30, so this
    // case shows that the angle chooses the side, with 45 degrees as the border between right and
    // up.
    const float rad40 = 40 * 3.14159265f / 180;
    const Case cases[] = {
        {"30 pixels right swap right", {30, 0}, 2, 1, false},
        {"29 pixels are a tap", {29, 0}, -1, -1, false},
        {"40 degrees above the right still swap right", {50 * std::cos(rad40), 50 * std::sin(rad40)}, 2, 1, false},
        {"down", {3, -60}, 1, 0, false},
        {"left", {-35, 10}, 0, 1, false},
        {"up", {5, 31}, 1, 2, false},
        {"exactly on the diagonal the top goes first", {40, 40}, 1, 2, false},
        {"exactly on the diagonal with the top locked, right", {40, 40}, 2, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BuildAtRest(kCross);
        world->Service<engine::SoundManager>().ClearHistory();
        animator->forceSwap = true;  // every side commits, so the chosen one shows
        // Locking the cell above takes the top out of the choice, so the diagonal drag falls to
        // the right side instead of being dropped.
        At(1, 2)->canBeControl = !c.lockTop;
        Chip* pressed = ChipAt(1, 1);
        Chip* partner = c.toX >= 0 ? ChipAt(c.toX, c.toY) : nullptr;
        control->pressedChip = pressed;
        // Called without a finger on the screen; the vector is the whole drag in pixels from the
        // press point.
        control->CheckSwap(c.move);
        ASSERT_TRUE(StepUntilSwapAndTurnEnd());
        if (partner) {
            EXPECT_EQ(ChipAt(c.toX, c.toY), pressed);
            EXPECT_EQ(ChipAt(1, 1), partner);
            EXPECT_FALSE(control->pressedChip);
        } else {
            EXPECT_EQ(ChipAt(1, 1), pressed);
            EXPECT_EQ(Played(SFXIndex::ClickBlock), 1) << "a tap plays the piece's feedback";
            EXPECT_EQ(control->pressedChip.Get(), pressed) << "a tap keeps the press";
        }
    }
}

TEST_F(InputTest, ASecondTapOnANeighbourWithinASecondSwaps) {
    struct Case {
        int gapFrames;
        bool swaps;
    };
    // At 50 frames a second the gaps are 0.5 and 1.2 seconds, one on each side of the one second
    // limit.
    for (const Case& c : {Case{25, true}, Case{60, false}}) {
        SCOPED_TRACE(c.gapFrames);
        BuildAtRest(kLineBoard);
        Chip* upper = ChipAt(1, 1);
        Chip* lower = ChipAt(1, 0);
        script->Tap(ScreenAt(1, 1));
        script->Tap(ScreenAt(1, 0), c.gapFrames);
        // The script has to play out first. Between the two taps the board is at rest, so waiting
        // for the turn's end right away would return before the second tap arrives.
        Step(c.gapFrames + 3);
        ASSERT_TRUE(StepUntilSwapAndTurnEnd());
        EXPECT_EQ(gm->swapEvent, c.swaps ? 1 : 0);
        EXPECT_EQ(ChipAt(1, 0), c.swaps ? upper : lower);
        if (!c.swaps) {
            EXPECT_EQ(control->pressedChip.Get(), lower) << "after a second the tap is a new press";
        }
    }
}

TEST_F(InputTest, ATapPlaysThePiecesFeedbackUnlessItsCellIsLocked) {
    struct Case {
        bool mobile;
        bool locked;
    };
    for (const Case& c : {Case{true, false}, Case{false, false}, Case{true, true}}) {
        SCOPED_TRACE(std::string(c.mobile ? "touch" : "mouse") + (c.locked ? ", locked" : ""));
        BuildAtRest(kCross);
        world->Service<engine::SoundManager>().ClearHistory();
        // A locked cell refuses the press itself, so no piece is remembered, no sound plays and
        // neither counter moves.
        At(0, 0)->canBeControl = !c.locked;
        Chip* piece = ChipAt(0, 0);
        // Both counters are compared with their value before the tap, since building the board may
        // already have raised them.
        const int events = gm->eventCount;
        const int order = gm->shuffleOrder;
        control->UseMobileInput(c.mobile);
        if (c.mobile) {
            script->Tap(ScreenAt(0, 0));
        } else {
            script->PressMouse(ScreenAt(0, 0));
            script->ReleaseMouse(ScreenAt(0, 0), 0, 1);
        }
        Step(3);
        EXPECT_EQ(Played(SFXIndex::ClickBlock), c.locked ? 0 : 1);
        EXPECT_EQ(piece->isPlayingClickAnimation, !c.locked);
        EXPECT_EQ(gm->eventCount, events + (c.locked ? 0 : 1));
        EXPECT_EQ(gm->shuffleOrder, order + (c.locked ? 0 : 1));
        EXPECT_EQ(control->pressedChip.Get(), c.locked ? nullptr : piece);
        EXPECT_FALSE(Swapping());
        // With the three frames above this makes 53, just over a second, after which the pending
        // press must be gone.
        Step(50);
        EXPECT_FALSE(control->pressedChip) << "a pending press is forgotten after a second";
    }
}

TEST_F(InputTest, InputIsRefusedWhileTheBoardOrTheLevelIsBusy) {
    // One board serves all cases, so each case must undo its own condition. A condition left on
    // would make the later cases pass for the wrong reason.
    BuildAtRest(kLineBoard);
    struct Case {
        const char* name;
        // Called with true to make the level busy and with false to restore it; some flags are
        // stored the other way round, which the functions hide.
        std::function<void(bool)> set;
    };
    const Case cases[] = {
        {"a piece is falling", [this](bool on) { gm->gravity = on ? 1 : 0; }},
        {"a crush is playing", [this](bool on) { gm->matching = on ? 1 : 0; }},
        {"milk is filling the road", [this](bool on) { gm->fillingMilkEffectCount = on ? 1 : 0; }},
        {"an item flies in", [this](bool on) { gm->throwingMoveEffectCount = on ? 1 : 0; }},
        {"input is paused", [this](bool on) { gm->PauseControl = on; }},
        {"the road is connected", [this](bool on) { gm->isConnectedMarzipath = on; }},
        {"the result is decided", [this](bool on) { gm->isGameResult = on; }},
        {"the turn has not ended", [this](bool on) { gm->isTurnResultEnd = !on; }},
        {"no move is left", [this](bool on) { gm->SetMoveCount(on ? 0 : 20); }},
        {"every goal is reached", [this](bool on) { gm->isCollectMode = on; }},
        {"candy factories may go off", [this](bool on) { gm->canBombCandyFactory = on; }},
        {"the opening jelly has not landed", [](bool on) { Slot::isFirstJellyComplete = !on; }},
        {"the level is not played", [this](bool on) { gm->isPlaying = !on; }},
    };
    Chip* upper = ChipAt(1, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.set(true);
        // Set anew in each case because a refusal clears it. The drag of 40 pixels down is long
        // enough and would make a line, so only the busy condition can stop it.
        control->pressedChip = upper;
        control->CheckSwap({0, -40});
        Step();
        EXPECT_FALSE(Swapping());
        EXPECT_EQ(ChipAt(1, 1), upper);
        EXPECT_FALSE(control->pressedChip) << "a refused press is forgotten";
        c.set(false);
    }
    // The counter-check for the whole table: the same press and drag are accepted once nothing is
    // busy.
    control->pressedChip = upper;
    control->CheckSwap({0, -40});
    EXPECT_TRUE(Swapping()) << "with every condition undone the same drag swaps";
}

TEST_F(InputTest, APressHeldOffTheBoardOrOverAnObstacleShakesThePiece) {
    struct Case {
        const char* name;
        bool offBoard;
    };
    for (const Case& c : {Case{"off the board", true}, Case{"over an obstacle", false}}) {
        SCOPED_TRACE(c.name);
        BuildAtRest(kCross);
        // The obstacle is put over a cell that already has its piece, so the piece must still be
        // there after the refused drag.
        if (!c.offBoard) PutObstacle(2, 1);
        Chip* pressed = ChipAt(1, 1);
        Chip* partner = ChipAt(2, 1);
        const engine::Vector2 to = c.offBoard ? engine::Vector2{4, 4} : ScreenAt(2, 1);
        // The finger moves away at frame 1 and is lifted at frame 4, so it is held over the target
        // for a few frames. The six frames of MaxTilt cover the whole script.
        script->BeginTouch(0, ScreenAt(1, 1), 0);
        script->MoveTouch(0, to, 1);
        script->EndTouch(0, to, 4);
        EXPECT_GT(MaxTilt(pressed, 6), 3) << "the piece shakes";
        EXPECT_FALSE(Swapping());
        EXPECT_EQ(ChipAt(1, 1), pressed);
        EXPECT_EQ(ChipAt(2, 1), partner);
        EXPECT_FALSE(control->pressedChip);
        Step(30);
        // The shake has to end in exactly the original rotation, or repeated shakes would leave
        // the piece crooked.
        EXPECT_EQ(pressed->transform().localRotation(), engine::Quaternion::Identity());
    }
}

TEST_F(InputTest, ADraggedCandyRollsUnlessItsNeighbourCombinesWithIt) {
    RecordCombinations();
    struct Case {
        const char* name;
        std::string row;
        bool obstacle;
        engine::Vector2 move;
        std::string effect;  // empty: nothing happens
        // The column where the effect must start. A roll starts from the candy's own cell, 0; a
        // combination happens after the swap, in the partner's cell, 1.
        int x;
    };
    const std::string roll = PieceSpawn::BlockName(SpawnStringBlockType::SmallCandyMixEffect);
    const std::string mix = PieceSpawn::BlockName(SpawnStringBlockType::SmallCandySimpleBombMixEffect);
    const Case cases[] = {
        {"toward an empty cell it rolls", "N0L E", false, {40, 0}, roll, 0},
        {"toward a plain piece it rolls", "N0L N1", false, {40, 0}, roll, 0},
        {"toward a bomb it swaps and combines", "N0L N2B", false, {40, 0}, mix, 1},
        {"toward a bomb under an obstacle it rolls", "N0L N2B", true, {40, 0}, roll, 0},
        {"toward the board's edge nothing happens", "N0L N1", false, {-40, 0}, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The records are shared by all cases, and the checks below expect exactly one entry.
        MixRecords().clear();
        BuildAtRest({c.row});
        if (c.obstacle) PutObstacle(1, 0);
        // The cast makes sure that the row text really produced a candy; with a plain piece the
        // roll would never be tried.
        auto* candy = dynamic_cast<CandyChip*>(ChipAt(0, 0));
        ASSERT_NE(candy, nullptr);
        // Both pointers are set by hand, as CheckSwap is called with no press before it.
        control->pressedChip = candy;
        control->pressedCandyChip = candy;
        control->CheckSwap(c.move);
        ASSERT_TRUE(StepUntilSwapAndTurnEnd());
        if (c.effect.empty()) {
            // Toward the edge there is neither a cell to roll into nor one to swap with, so no
            // effect starts and the move is not spent.
            EXPECT_TRUE(MixRecords().empty());
            EXPECT_EQ(ChipAt(0, 0), candy);
            EXPECT_EQ(gm->MoveCount(), 20);
            continue;
        }
        ASSERT_EQ(MixRecords().size(), 1u);
        EXPECT_EQ(MixRecords()[0].name, c.effect);
        EXPECT_EQ(MixRecords()[0].x, c.x);
        // Only a roll has a direction to compare, and it must follow the drag.
        if (c.effect == roll) {
            EXPECT_EQ(MixRecords()[0].rollSide, Side::Right);
        }
        EXPECT_EQ(gm->MoveCount(), 19) << "the candy's move ends the turn";
        // Each effect raises counters while it plays; one left raised would keep the board busy
        // and block the next input.
        ExpectCountersAtRest();
    }
}

TEST_F(InputTest, BoostersGetTheCellUnderTheFinger) {
    // The second cell holds no piece. It must be found all the same, since the lookup is for cells
    // and not for pieces.
    BuildAtRest({"N1 E"});
    control->UseMobileInput(false);
    struct Case {
        engine::Vector2 point;
        Slot* cell;
    };
    const Case cases[] = {{ScreenAt(0, 0), At(0, 0)}, {ScreenAt(1, 0), At(1, 0)}, {{4, 4}, nullptr}};
    for (const Case& c : cases) {
        script->MoveMouse(c.point);
        // Scripted input takes effect in a frame, so one step is needed before the position can be
        // asked for.
        Step();
        EXPECT_EQ(control->GetSlotFromTouch(), c.cell);
    }
    // The mouse still has its last position, but in touch mode it is not consulted: without a
    // finger the answer is null until the touch below begins.
    control->UseMobileInput(true);
    EXPECT_EQ(control->GetSlotFromTouch(), nullptr) << "no finger, no cell";
    script->BeginTouch(0, ScreenAt(1, 0));
    Step();
    EXPECT_EQ(control->GetSlotFromTouch(), At(1, 0));
}

}  // namespace
}  // namespace boardtest

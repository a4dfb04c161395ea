// The animated swap of two pieces: a swap that makes a line stays and the
// board comes back to rest, one that makes none goes back, refused swaps,
// pairs of specials handed on to their combination, the immediate swap of
// the shuffles, the refusal shake, and a swap whose piece vanishes half-way.
#include <cmath>
#include <functional>
#include <set>
#include <utility>

#include "SwapFixture.h"
#include "board/BombPair.h"

namespace boardtest {
namespace {

// Swapping (1,1) down makes a line of three N1 in row 0; swapping (0,0)
// right makes none. No line stands at the start.
const std::vector<std::string> kLineBoard{
    "N3:G N4:G N3:G N4:G",
    "N4 N3 N4 N3",
    "N3 N1 N3 N4",
    "N1 N2 N1 N4",
};

// Euler angles come back from 0 to 360, so a tilt of -10 degrees reads as 350. Taking off 360
// above 180 restores the sign, which the shake test needs to tell left from right.
float SignedZ(const Chip* chip) {
    const float z = chip->transform().localRotation().EulerAngles().z;
    return z > 180 ? z - 360 : z;
}

class SwapTest : public SwapFixture {
protected:
    // Crushes every line on the board, as match execution will, and lets
    // the board settle, until it rests without a line.
    bool CrushLinesUntilNone() {
        // Refilled pieces can form new lines, so one pass may not be enough. The limit of 20
        // rounds turns endless chains into a false result instead of a hang.
        for (int round = 0; round < 20; ++round) {
            const std::vector<GameMain::Solution> lines = gm->FindSolutions();
            if (lines.empty()) return true;
            // A set, because a horizontal and a vertical line can share a cell, which must be
            // crushed once.
            std::set<std::pair<int, int>> cells;
            for (const auto& s : lines) {
                // The line reaches negH cells to the left and posH to the right of its own cell: x
                // = 1 with 1 on either side gives columns 0 to 2.
                if (s.h)
                    for (int x = s.x - s.negH; x <= s.x + s.posH; ++x) cells.insert({x, s.y});
                if (s.v)
                    for (int y = s.y - s.negV; y <= s.y + s.posV; ++y) cells.insert({s.x, y});
            }
            // Crushing starts after all lines are collected, while the coordinates found by
            // FindSolutions() still match the board.
            for (auto [x, y] : cells)
                board->SlotCrush(x, y, true, ScoreType::None, true, 0, -1, Side::Null, false, -1);
            if (!StepUntilQuiet()) return false;
        }
        return false;
    }
};

TEST_F(SwapTest, ASwapThatMakesALineStaysSwappedAndTheBoardComesBackToRest) {
    BuildAtRest(kLineBoard);
    Chip* upper = ChipAt(1, 1);
    Chip* lower = ChipAt(1, 0);
    const int events = gm->eventCount;

    // This brings the N1 from (1, 1) down between the two N1 of row 0, so the swap has a line to
    // stay for.
    upper->Swap(Side::Bottom);
    EXPECT_TRUE(Swapping());
    // The counter is held at 1 for the length of the animation and must be back at 0 afterwards,
    // or the board would count as busy for good.
    EXPECT_EQ(gm->animate, 1);
    EXPECT_FALSE(gm->CanIWait()) << "a swap keeps the board busy";
    ASSERT_TRUE(StepUntil([this] { return !Swapping(); }, 30));

    EXPECT_EQ(ChipAt(1, 0), upper);
    EXPECT_EQ(ChipAt(1, 1), lower);
    EXPECT_EQ(gm->animate, 0);
    EXPECT_EQ(gm->eventCount, events + 1);
    EXPECT_EQ(gm->swapEvent, 1);
    // The level starts with 20 moves, and a swap that stays costs one.
    EXPECT_EQ(gm->MoveCount(), 19);
    EXPECT_FALSE(gm->firstChipGeneration);
    EXPECT_EQ(gm->lastMovementId, 1);
    EXPECT_EQ(upper->movementID, 1);
    EXPECT_EQ(lower->movementID, 1) << "both pieces of one swap carry one new id";
    EXPECT_EQ(Played(SFXIndex::BlockSwap), 1);
    EXPECT_EQ(Played(SFXIndex::BlockMismatch), 0);

    // The swap leaves its line standing. Crushing it here lets the generators in the top row
    // refill the columns and the turn come to its end.
    ASSERT_TRUE(CrushLinesUntilNone());
    ASSERT_TRUE(StepUntil([this] { return gm->isTurnResultEnd; }));
    ExpectCountersAtRest();
    ExpectGridMatchesCells();
    for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 4; ++y) EXPECT_NE(ChipAt(x, y), nullptr) << x << "," << y << " refilled";
}

TEST_F(SwapTest, ASwapThatMakesNoLineGoesBackAlongItsArcAndSpendsNoMove) {
    BuildAtRest(kLineBoard);
    Chip* left = ChipAt(0, 0);
    Chip* right = ChipAt(1, 0);
    Chip* corner = ChipAt(3, 3);
    const engine::Vector3 cellA = At(0, 0)->transform().position();
    const engine::Vector3 cellB = At(1, 0)->transform().position();
    const int events = gm->eventCount;

    left->Swap(Side::Right);
    // Five frames are 0.1 s, half of the 0.2 s that the way there takes.
    Step(5);
    // Half-way there: along the row, each piece lifted to its own side of it.
    EXPECT_GT(left->transform().position().x, cellA.x);
    EXPECT_LT(left->transform().position().x, cellB.x);
    EXPECT_GT(left->transform().position().y, cellA.y);
    // The two pieces bend to opposite sides of the row, the dragged one above it and its partner
    // below.
    EXPECT_LT(right->transform().position().y, cellB.y);
    // One swap at a time.
    corner->Swap(Side::Bottom);
    // The count has risen by one for the running swap; the swap asked for in the corner adds
    // nothing.
    EXPECT_EQ(gm->eventCount, events + 1);

    // The five frames stepped above are part of the swap's length.
    int frames = 5;
    bool handedOver = false;
    while (Swapping() && frames < 60) {
        Step();
        ++frames;
        // The exchanged cells last only until the swap has gone back, so they are looked for after
        // each frame; the final state would not show them.
        handedOver = handedOver || ChipAt(1, 0) == left;
    }
    EXPECT_TRUE(handedOver) << "the cells were exchanged before the swap went back";
    EXPECT_NEAR(frames, 20, 1) << "0.2 s there and 0.2 s back";
    EXPECT_EQ(ChipAt(0, 0), left);
    EXPECT_EQ(ChipAt(1, 0), right);
    EXPECT_EQ(ChipAt(3, 3), corner);
    // The positions are compared exactly: the pieces must end on their cells, not merely near
    // them.
    EXPECT_EQ(left->transform().position(), cellA);
    EXPECT_EQ(right->transform().position(), cellB);
    EXPECT_EQ(Played(SFXIndex::BlockMismatch), 1);
    // The way there and back is free, so all 20 moves are left.
    EXPECT_EQ(gm->MoveCount(), 20);
    EXPECT_EQ(gm->swapEvent, 0);
    EXPECT_TRUE(gm->isTurnResultEnd) << "a refused swap ends no turn";
    EXPECT_EQ(gm->animate, 0);
    EXPECT_EQ(left->movementID, 2) << "a new id there and another back";
    EXPECT_EQ(right->movementID, 2);
    ExpectGridMatchesCells();
}

TEST_F(SwapTest, ASwapIsRefusedWhileTheBoardIsBusyOrThePiecesMayNotMove) {
    BuildAtRest(kLineBoard);
    struct Case {
        const char* name;
        std::function<void(bool)> set;
    };
    // Each entry sets up one reason for refusal and takes it back again. The entries share one
    // board, so a condition left standing would hide whether the next one works.
    const Case cases[] = {
        {"a piece is falling", [this](bool on) { gm->gravity = on ? 1 : 0; }},
        {"a crush is playing", [this](bool on) { gm->matching = on ? 1 : 0; }},
        {"a candy rolls", [this](bool on) { gm->rolling = on ? 1 : 0; }},
        {"no move is left", [this](bool on) { gm->SetMoveCount(on ? 0 : 20); }},
        {"the level is not played", [this](bool on) { gm->isPlaying = !on; }},
        {"the partner's cell is locked", [this](bool on) { At(1, 0)->canBeControl = !on; }},
        {"the partner is a mouse piece",
         [this](bool on) { ChipAt(1, 0)->chipType = on ? ChipType::MouseChip : ChipType::SimpleChip; }},
        {"an obstacle stands on the partner's cell",
         [this](bool on) {
             // Undoing this clears the cell's link to the obstacle; the obstacle object itself
             // stays in the world.
             if (on)
                 PutObstacle(1, 0);
             else
                 At(1, 0)->SetBlock(nullptr);
         }},
    };
    // This is the swap that makes a line in the first test, so a refusal here comes from the
    // condition and not from the pieces.
    Chip* upper = ChipAt(1, 1);
    const engine::Vector3 cell = At(1, 1)->transform().position();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int events = gm->eventCount;
        c.set(true);
        upper->Swap(Side::Bottom);
        // Two frames give a swap that was wrongly started time to move the piece, which the
        // position check would then see.
        Step(2);
        EXPECT_FALSE(Swapping());
        EXPECT_EQ(ChipAt(1, 1), upper);
        EXPECT_EQ(upper->transform().position(), cell);
        EXPECT_EQ(gm->eventCount, events);
        c.set(false);
    }
    EXPECT_EQ(gm->animate, 0);
    // Without this last swap the loop would also pass if the piece could never be swapped at all.
    upper->Swap(Side::Bottom);
    EXPECT_TRUE(Swapping()) << "with every condition undone the same swap runs";
}

TEST_F(SwapTest, TwoSpecialsHandTheirCellsOnToTheirCombination) {
    // The recording templates have to be registered before a swap spawns its combination.
    RecordCombinations();
    struct Case {
        const char* name;
        std::string row;
        SpawnStringBlockType effect;
        int targetId;  // -9: the dragged rainbow's colour id
        int subId;
    };
    // The rainbow's colour id is known only once the board is built, so the table holds this
    // marker and the loop puts the real id in its place.
    constexpr int kRainbow = -9;
    // Ids are one less than the digit in the row. Two bombs pass the dragged piece's colour as
    // target and the partner's as sub: 0 and 1. With a rainbow or a candy the order of dragging
    // does not matter: N4 gives target 3 and N3B gives target 2 either way.
    const Case cases[] = {
        {"a rainbow onto a plain piece", "N0W N4", SpawnStringBlockType::RainbowChipMixEffect, 3, kRainbow},
        {"a plain piece onto a rainbow", "N4 N0W", SpawnStringBlockType::RainbowChipMixEffect, 3, kRainbow},
        {"a bomb onto a bomb", "N1B N2B", SpawnStringBlockType::SimpleSimpleMixEffect, 0, 1},
        {"a candy onto a bomb", "N0L N3B", SpawnStringBlockType::SmallCandySimpleBombMixEffect, 2, -1},
        {"a bomb onto a candy", "N3B N0L", SpawnStringBlockType::SmallCandySimpleBombMixEffect, 2, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MixRecords().clear();
        BuildAtRest({c.row});
        engine::Ref<Chip> a(ChipAt(0, 0));
        engine::Ref<Chip> b(ChipAt(1, 0));
        // Either piece may be the rainbow. In the rows without one this picks b's id, which is
        // then not used.
        const int rainbowId = a->chipType == ChipType::RainbowBomb ? a->id : b->id;
        const int events = gm->eventCount;

        a->Swap(Side::Right);
        ASSERT_TRUE(StepUntil([this] { return !Swapping(); }, 30));
        ASSERT_EQ(MixRecords().size(), 1u);
        const MixRecord& r = MixRecords().front();
        EXPECT_EQ(r.name, PieceSpawn::BlockName(c.effect));
        // The effect stands in (1, 0) whichever special was dragged, because each case drags from
        // (0, 0) to the right.
        EXPECT_EQ(r.x, 1) << "the effect plays in the cell dragged onto";
        EXPECT_EQ(r.y, 0);
        EXPECT_EQ(r.targetId, c.targetId);
        EXPECT_EQ(r.subId, c.subId == kRainbow ? rainbowId : c.subId);
        // Both pieces are marked as going and switched off at once, so neither can set off its own
        // blast beside the combination.
        for (const engine::Ref<Chip>& special : {a, b}) {
            EXPECT_TRUE(special->destroing) << "both specials leave without exploding";
            EXPECT_FALSE(special->gameObject().activeSelf());
        }
        EXPECT_EQ(Played(SFXIndex::BlockRemove), 0);
        EXPECT_EQ(gm->animate, 0);
        EXPECT_EQ(gm->eventCount, events + 1);
        EXPECT_EQ(gm->MoveCount(), 19) << "a combination ends the turn";
        // The recording effect gives its cell back straight away, so the turn can end without a
        // real combination playing.
        ASSERT_TRUE(StepUntilSwapAndTurnEnd());
        ExpectCountersAtRest();
        ExpectGridMatchesCells();
    }
}

TEST_F(SwapTest, AnImmediateSwapExchangesTheCellsAtOnceButNeverOnAnObstacle) {
    BuildAtRest(kLineBoard);
    Chip* a = ChipAt(0, 0);
    // The two cells lie in opposite corners: an immediate swap does not need neighbours.
    Chip* b = ChipAt(3, 3);
    animator->SwapTwoItemNow(a, b);
    EXPECT_EQ(ChipAt(3, 3), a);
    EXPECT_EQ(ChipAt(0, 0), b);
    EXPECT_EQ(a->movementID, 1);
    EXPECT_EQ(b->movementID, 1);
    // No move is spent, although both pieces get a new movement id as in a dragged swap.
    EXPECT_EQ(gm->MoveCount(), 20);
    ASSERT_TRUE(StepUntilQuiet()) << "the pieces travel to their new cells themselves";
    ExpectGridMatchesCells();

    // The obstacle stands on the cell that now holds a. It must block the exchange whether a is
    // passed first or second, and swapping a piece with itself must change nothing either.
    PutObstacle(3, 3);
    Chip* other = ChipAt(1, 0);
    animator->SwapTwoItemNow(a, other);
    animator->SwapTwoItemNow(other, a);
    animator->SwapTwoItemNow(other, other);
    // A piece without a cell has none to give.
    Chip* loose = ChipAt(2, 2);
    // Afterwards the piece still exists but has no parentSlot, so there is no cell to put the
    // other piece into.
    loose->ParentRemove();
    animator->SwapTwoItemNow(loose, other);
    EXPECT_EQ(ChipAt(3, 3), a);
    EXPECT_EQ(ChipAt(1, 0), other);
    EXPECT_EQ(loose->parentSlot.Get(), nullptr);
    // The id is still the one from the first exchange, so none of the refused calls took a new
    // one.
    EXPECT_EQ(gm->lastMovementId, 1);
}

// A piece or its cell that goes away during the animation must not keep
// the board refusing swaps.
TEST_F(SwapTest, APieceOrItsHolderVanishingHalfWayGivesTheBoardBack) {
    struct Case {
        const char* name;
        int x, y;
        Side side;
        int frame;
        int vanishing;  // 0: the dragged piece, 1: its partner
        bool detachOnly;
    };
    // The way there takes ten frames, so frame 3 falls into it and frame 14 into the way back. The
    // last case needs the swap that makes no line, since one that makes a line has no way back.
    const Case cases[] = {
        {"the dragged piece goes on the way there", 1, 1, Side::Bottom, 3, 0, false},
        {"the partner goes on the way there", 1, 1, Side::Bottom, 3, 1, false},
        {"the dragged piece loses its cell on the way there", 1, 1, Side::Bottom, 3, 0, true},
        {"the partner goes on the way back", 0, 0, Side::Right, 14, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BuildAtRest(kLineBoard);
        Chip* dragged = ChipAt(c.x, c.y);
        // The partner is looked up before the swap starts, while it still stands in the
        // neighbouring cell.
        Chip* partner = board->GetNearSlot(c.x, c.y, c.side)->GetChip();
        dragged->Swap(c.side);
        Step(c.frame);
        // If the swap had already ended by this frame, the case would test nothing.
        ASSERT_TRUE(Swapping());
        Chip* gone = c.vanishing == 0 ? dragged : partner;
        // Detaching leaves the piece alive without a cell, while hiding takes the piece itself
        // away. The animation has to give up in both situations.
        if (c.detachOnly)
            gone->ParentRemove();
        else
            gone->HideChip(false);
        Step(2);
        EXPECT_FALSE(Swapping());
        EXPECT_EQ(gm->animate, 0);
        ASSERT_TRUE(StepUntilQuiet());
        // Column 3 takes no part in the broken swaps, so this piece is there in each case and can
        // show that the board accepts input again.
        Chip* next = ChipAt(3, 1);
        ASSERT_NE(next, nullptr);
        next->Swap(Side::Top);
        EXPECT_TRUE(Swapping()) << "the next swap is taken";
        // The swap is run to its end because the next case builds a new board in the same world.
        ASSERT_TRUE(StepUntilSwapAndTurnEnd());
    }
}

TEST_F(SwapTest, TheRefusalShakeWobblesThePieceBothWaysAndLeavesItUpright) {
    BuildAtRest({"N1"});
    Chip* chip = ChipAt(0, 0);
    animator->ShakeChip(chip);
    // A null piece must be ignored and must not disturb the shake that has just begun.
    animator->ShakeChip(nullptr);
    float low = 0, high = 0;
    for (int frame = 0; frame < 25; ++frame) {
        Step();
        low = std::min(low, SignedZ(chip));
        high = std::max(high, SignedZ(chip));
    }
    // The tilt is read once a frame and can miss the peak, so the swing must lie between 8 and 10
    // degrees on either side, with a little room for rounding.
    EXPECT_LT(low, -8);
    EXPECT_GE(low, -10.01f);
    EXPECT_GT(high, 8);
    EXPECT_LE(high, 10.01f);
    EXPECT_NE(SignedZ(chip), 0) << "still shaking after 0.5 s";
    // Three more frames make 28, or 0.56 s, by which time the piece must be upright again and not
    // left at its last tilt.
    Step(3);
    EXPECT_NEAR(SignedZ(chip), 0, 1e-3f);
}

TEST_F(SwapTest, BombPairsAreUnordered) {
    const BombPair pair(ChipType::SimpleBomb, ChipType::HBomb);
    EXPECT_EQ(pair, BombPair(ChipType::HBomb, ChipType::SimpleBomb));
    // Pairs that compare equal must hash equal, or a hash table would miss an entry looked up in
    // the other order.
    EXPECT_EQ(std::hash<BombPair>()(pair), std::hash<BombPair>()(BombPair(ChipType::HBomb, ChipType::SimpleBomb)));
    EXPECT_TRUE(pair.CompareTo(ChipType::HBomb, ChipType::SimpleBomb));
    EXPECT_FALSE(pair == BombPair(ChipType::SimpleBomb, ChipType::VBomb));
    // Both members here occur in the first pair, so comparing by membership alone would wrongly
    // accept it; each member has to be matched once.
    EXPECT_FALSE(pair == BombPair(ChipType::HBomb, ChipType::HBomb));
}

}  // namespace
}  // namespace boardtest

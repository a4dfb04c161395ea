// The cell model: neighbour links by drop direction, walls, holders and the
// gravity pause.
#include "BoardFixture.h"
#include "board/Wall.h"

namespace boardtest {
namespace {

class SlotTest : public BoardFixture {};

TEST_F(SlotTest, ACellLinksToItsOwnPartsMadeFromItsTemplateOrPutTogether) {
    BuildBoard({"R R"});
    std::vector<engine::GameObject*> cells;
    for (int x = 0; x < 2; ++x) cells.push_back(&At(x, 0)->gameObject());
    // Put together by hand, the parts before and after the cell component.
    engine::GameObject* loose = world->CreateObject("loose");
    // The object stays inactive until all four parts are on it. Slot is added before SlotForChip
    // and the renderer, so links made while the parts were still being added could miss them.
    loose->SetActive(false);
    loose->AddComponent<SlotGravity>();
    loose->AddComponent<Slot>();
    loose->AddComponent<engine::SpriteRenderer>();
    loose->AddComponent<SlotForChip>();
    loose->SetActive(true);
    cells.push_back(loose);
    for (engine::GameObject* cell : cells) {
        SCOPED_TRACE(cell->name());
        Slot* slot = cell->GetComponent<Slot>();
        ASSERT_NE(slot, nullptr);
        // The null checks stand beside the comparisons because two missing parts would compare
        // equal.
        EXPECT_NE(slot->slotForChip.Get(), nullptr);
        EXPECT_EQ(slot->slotForChip.Get(), cell->GetComponent<SlotForChip>());
        EXPECT_NE(slot->slotGravity.Get(), nullptr);
        EXPECT_EQ(slot->slotGravity.Get(), cell->GetComponent<SlotGravity>());
        EXPECT_NE(slot->SlotSpriteRenderer.Get(), nullptr);
        EXPECT_EQ(slot->SlotSpriteRenderer.Get(), cell->GetComponent<engine::SpriteRenderer>());
    }
    EXPECT_NE(At(0, 0)->slotForChip.Get(), At(1, 0)->slotForChip.Get()) << "each cell links its own parts";
    // This cell belongs to no board, so the test removes it itself.
    world->Destroy(loose);
}

TEST_F(SlotTest, RelativeNeighboursFollowTheDropDirection) {
    // The centre of a 3 by 3 board has all eight neighbours, so no comparison below can pass by
    // matching null with null.
    BuildBoard({"R R R", "R R R", "R R R"});
    Slot* c = At(1, 1);
    // The sides turn together with the fall. Falling right is a quarter turn counter-clockwise
    // from falling down: down becomes Right, left becomes Bottom and down-left becomes
    // BottomRight.
    struct Case {
        DropDirection dir;
        Side up, down, left, right, downLeft, downRight;
    } cases[] = {
        {DropDirection::Down, Side::Top, Side::Bottom, Side::Left, Side::Right, Side::BottomLeft, Side::BottomRight},
        {DropDirection::Right, Side::Left, Side::Right, Side::Bottom, Side::Top, Side::BottomRight, Side::TopRight},
        {DropDirection::Left, Side::Right, Side::Left, Side::Top, Side::Bottom, Side::TopLeft, Side::BottomLeft},
        {DropDirection::Up, Side::Bottom, Side::Top, Side::Right, Side::Left, Side::TopRight, Side::TopLeft},
    };
    for (const Case& k : cases) {
        c->SetDropDirection(k.dir);
        SCOPED_TRACE(static_cast<int>(k.dir));
        EXPECT_EQ(c->GetNearSlotDropUp(), c->Item(k.up));
        EXPECT_EQ(c->GetNearSlotDropDown(), c->Item(k.down));
        EXPECT_EQ(c->GetNearSlotDropLeft(), c->Item(k.left));
        EXPECT_EQ(c->GetNearSlotDropRight(), c->Item(k.right));
        EXPECT_EQ(c->GetNearSlotDropDownLeft(), c->Item(k.downLeft));
        EXPECT_EQ(c->GetNearSlotDropDownRight(), c->Item(k.downRight));
        EXPECT_NE(c->GetNearSlotDropDown(), nullptr);
    }
    // A value outside the four directions must give no neighbour and Side::Null, and looking up
    // Side::Null must give null too, so the calls can be chained.
    c->SetDropDirection(static_cast<DropDirection>(7));
    EXPECT_EQ(c->GetNearSlotDropDown(), nullptr);
    EXPECT_EQ(c->GetSideSlotHead(), Side::Null);
    EXPECT_EQ(c->Item(Side::Null), nullptr);
}

// The centre's own direction is never changed here. What decides its head is which way the
// neighbours fall, so turning a neighbour is enough to lose or gain one.
TEST_F(SlotTest, TheDropHeadIsTheNeighbourFallingIntoTheCell) {
    BuildBoard({"R R R", "R R R", "R R R"});
    Slot* c = At(1, 1);
    EXPECT_EQ(c->GetNearSlotDropHead(), At(1, 2));
    At(1, 2)->SetDropDirection(DropDirection::Left);  // now falls away
    EXPECT_EQ(c->GetNearSlotDropHead(), nullptr);
    At(0, 1)->SetDropDirection(DropDirection::Right);
    EXPECT_EQ(c->GetNearSlotDropHead(), At(0, 1));
}

// Rows top first: column 0 and 1, two rows.
TEST_F(SlotTest, AVerticalWallInTheTopRowCutsTheStraightLinkAndTheOneBelow) {
    // The wall stands on the right edge of (0, 1), between the columns. It cuts the diagonal from
    // (0, 0) to (1, 1) and leaves the one from (0, 1) to (1, 0). Each cut is checked from both
    // ends because either cell keeps its own link.
    BuildBoard({"R:WV R", "R R"});
    EXPECT_EQ(At(0, 1)->Item(Side::Right), nullptr);
    EXPECT_EQ(At(1, 1)->Item(Side::Left), nullptr);
    EXPECT_EQ(At(0, 0)->Item(Side::TopRight), nullptr);
    EXPECT_EQ(At(1, 1)->Item(Side::BottomLeft), nullptr);
    EXPECT_EQ(At(0, 1)->Item(Side::BottomRight), At(1, 0)) << "the other diagonal passes";
    EXPECT_EQ(At(0, 0)->Item(Side::Right), At(1, 0));
    ASSERT_EQ(board->listWall.size(), 1u);
    EXPECT_EQ(board->listWall[0]->gameObject().name(), "WallV_0x1");
}

TEST_F(SlotTest, AHorizontalWallInColumnZeroCutsTheVerticalLinkAndOneDiagonal) {
    // Here the wall lies on the upper edge of (0, 0), between the two rows, and again the diagonal
    // from (0, 0) to (1, 1) is the one cut.
    BuildBoard({"R R", "R:WH R"});
    EXPECT_EQ(At(0, 0)->Item(Side::Top), nullptr);
    EXPECT_EQ(At(0, 1)->Item(Side::Bottom), nullptr);
    EXPECT_EQ(At(0, 0)->Item(Side::TopRight), nullptr);
    EXPECT_EQ(At(1, 1)->Item(Side::BottomLeft), nullptr);
    EXPECT_EQ(At(1, 0)->Item(Side::TopLeft), At(0, 1));
}

TEST_F(SlotTest, AWallBesideAMissingCellRemovesItselfAndCutsNothing) {
    // The wall would stand between (0, 0) and (1, 0), but (1, 0) is a hole. The remaining links of
    // (0, 0) must look as if no wall had been asked for.
    BuildBoard({"R R", "R:WV ."});
    EXPECT_EQ(At(0, 0)->Item(Side::Top), At(0, 1));
    EXPECT_EQ(At(0, 0)->Item(Side::TopRight), At(1, 1));
    // The wall object is looked for after a frame, once its removal has taken effect.
    Step();
    EXPECT_EQ(world->FindObject("WallV_0x0", true), nullptr);
}

TEST_F(SlotTest, InitializeRunsOnce) {
    BuildBoard({"R R", "R R"});
    At(0, 0)->SetWall(Side::Top);
    // The board build has already initialized the cell. Linking the neighbours a second time would
    // reopen the side that the wall has just closed.
    At(0, 0)->Initialize();
    EXPECT_EQ(At(0, 0)->Item(Side::Top), nullptr);
    EXPECT_EQ(At(0, 1)->Item(Side::Bottom), nullptr) << "a wall cuts both directions";
}

TEST_F(SlotTest, HandingAPieceOnEmptiesItsOldCellInTheChipGrid) {
    BuildBoard({"N1 E N3"});
    Chip* p = ChipAt(0, 0);
    At(1, 0)->slotForChip->SetChip(p);
    EXPECT_EQ(ChipAt(0, 0), nullptr);
    EXPECT_EQ(ChipAt(1, 0), p);
    // The chip grid holds -1 for an empty cell and otherwise the colour id, which is one less than
    // the digit in the row text: N1 is stored as 0 and N3 as 2.
    EXPECT_EQ(board->boardData->chips[0][0], -1);
    EXPECT_EQ(board->boardData->chips[1][0], 0);
}

// A piece taken out of a cell keeps its link to it; when the cell has taken
// another piece since, placing the first piece elsewhere must leave it be.
TEST_F(SlotTest, AStaleBackLinkDoesNotEmptyACellThatHoldsAnotherPiece) {
    BuildBoard({"N1 E N3"});
    Chip* p = ChipAt(0, 0);
    Chip* q = ChipAt(2, 0);
    // Emptying the cell does not clear the piece's parentSlot, so from here on p points at a cell
    // that no longer holds it.
    At(0, 0)->SetChip(nullptr);
    EXPECT_EQ(p->parentSlot.Get(), At(0, 0)->slotForChip.Get());
    At(0, 0)->SetChip(q);
    // Placing p follows its old link to (0, 0). That cell may be emptied only if it still holds p;
    // now it holds q and must keep it.
    At(1, 0)->SetChip(p);
    EXPECT_EQ(ChipAt(0, 0), q);
    EXPECT_EQ(board->boardData->chips[0][0], 2);
    EXPECT_EQ(ChipAt(1, 0), p);
    EXPECT_EQ(ChipAt(2, 0), nullptr);
    EXPECT_EQ(board->boardData->chips[2][0], -1);
}

TEST_F(SlotTest, TheLatestTimedPauseEndsTheGravityPause) {
    struct Case {
        // The second call comes 0.2 s after the first and decides the end even when it is the
        // shorter one: 0.2 + 0.5 = 0.7, although the first pause would have run to 1.0. In the
        // last case the first pause is untimed, and the timed one still ends it at 0.2 + 0.3 =
        // 0.5.
        float first, second, expectedEnd;
    } cases[] = {{1.0f, 0.5f, 0.7f}, {0.5f, 1.0f, 1.2f}, {0.0f, 0.3f, 0.5f}};
    BuildBoard({"R"});
    Slot* s = At(0, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expectedEnd);
        const double start = world->time().time;
        s->PauseGravity(c.first);
        Step(10);  // 0.2 s
        s->PauseGravity(c.second);
        ASSERT_TRUE(s->isPausingGravity);
        ASSERT_TRUE(StepUntil([s] { return !s->isPausingGravity; }, 200));
        // The tolerance is just over one frame of 0.02 s, since the end of a pause is seen at a
        // frame boundary.
        EXPECT_NEAR(world->time().time - start, c.expectedEnd, 0.021);
    }
    s->PauseGravity(0);
    // A hundred frames are 2 s, longer than any timed pause above.
    Step(100);
    EXPECT_TRUE(s->isPausingGravity) << "an untimed pause lasts until resumed";
    s->ResumeGravity();
    EXPECT_FALSE(s->isPausingGravity || s->isInfinityPauseGravity);
}

// (0,0) falls right into (1,0), which falls up into (1,1), which falls left
// into (0,1), which falls down into (0,0): a ring of drop heads.
TEST_F(SlotTest, ADropHeadLoopCountsAsAPieceOnItsWay) {
    BuildBoard({"E E:DL", "E:DR E:DU"});
    // The walk from head to head meets neither a piece nor an end here. It must stop by itself and
    // answer true from whichever cell it starts.
    for (auto [x, y] : {std::pair{0, 0}, {1, 0}, {1, 1}, {0, 1}}) EXPECT_TRUE(At(x, y)->GetChipShadow());
}

TEST_F(SlotTest, TheChipShadowWalksUpstreamUntilAPieceOrABreak) {
    // Column 1 has its piece at the top with two empty cells below, while the top of column 0 is a
    // hole, so the walk up from (0, 0) runs out without a piece.
    BuildBoard({". R .", "E E E", "E E E"});
    EXPECT_TRUE(At(1, 0)->GetChipShadow()) << "a piece waits two cells up";
    EXPECT_FALSE(At(0, 0)->GetChipShadow()) << "the column ends at a missing cell";
    At(1, 1)->gravity = false;
    EXPECT_FALSE(At(1, 0)->GetChipShadow());
    // Gravity is switched back on first, so that the pause alone explains the next false answer.
    At(1, 1)->gravity = true;
    At(1, 1)->PauseGravity(0);
    EXPECT_FALSE(At(1, 0)->GetChipShadow());
}

}  // namespace
}  // namespace boardtest

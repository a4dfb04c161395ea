// The board build: cells from the board record, centring, obstacles,
// tunnels, goal-mode markers, sub-boards and removal.
#include "BoardFixture.h"

#include <cstring>

#include "engine/Templates.h"
#include "foundation/GamePools.h"
#include "pieces/ChocolateJail.h"
#include "pieces/Crow.h"
#include "pieces/DigBlank.h"
#include "pieces/NumberChocolateBlock.h"
#include "pieces/PastryBag.h"
#include "pieces/RockCandy.h"

namespace boardtest {
namespace {

class BoardBuildTest : public BoardFixture {};

TEST_F(BoardBuildTest, CellsStandOnTheirGridPositionsWithThePiecesOfTheRecord) {
    // Rows are written from the top down, so N1 stands at (0, 1) and N3 at (0, 0). The N numbers
    // start at 1 and colours at 0; a dot leaves no slot at all, while E is a slot without a piece.
    BuildBoard({"N1 N2 .", "N3 E N4"});
    ASSERT_NE(board->slotGroup.Get(), nullptr);
    EXPECT_EQ(board->slotGroup->name(), "Slots");
    EXPECT_EQ(At(2, 1), nullptr);
    EXPECT_EQ(At(9, 0), nullptr);
    Slot* s = At(1, 0);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->gameObject().name(), "Slot_1x0");
    // Cells are 68 apart and the expected values put cell (4, 4) at the origin: column 1 is three
    // cells to its left (-204) and row 0 four below (-272).
    EXPECT_EQ(s->transform().position(), (engine::Vector3{-68.0f * 3, -68.0f * 4, 0}));
    EXPECT_EQ(ColourAt(0, 1), 0);
    EXPECT_EQ(ColourAt(1, 1), 1);
    EXPECT_EQ(ColourAt(0, 0), 2);
    EXPECT_EQ(ChipAt(1, 0), nullptr);
    EXPECT_EQ(ChipAt(0, 1)->gameObject().name(), "Chip_Red");
    EXPECT_EQ(At(0, 0)->Item(Side::Right), At(1, 0));
    // The hole at (2, 1) has no slot, so the link towards it is null.
    EXPECT_EQ(At(1, 1)->Item(Side::Right), nullptr);
    EXPECT_EQ(gm->eventCount, 1) << "every build is one board event";
    // The checks above see the board as built; from here it runs until nothing moves. N2 drops
    // from (1, 1) to (1, 0), and no new piece follows it.
    ASSERT_TRUE(StepUntilQuiet());
    EXPECT_EQ(ColourAt(1, 0), 1) << "the piece above fell into the empty cell";
    EXPECT_EQ(ChipAt(1, 1), nullptr);
    ExpectGridMatchesCells();
    ExpectCountersAtRest();
}

// l and r are the empty columns left and right. With l = 0 and r = 1 the pieces fill columns 0 to
// 7, whose middle is 3.5, half a cell left of column 4, so the group moves right by 68 / 2 = 34.
// With r = 2 they fill 0 to 6 around column 3; the difference is even and the board stays where it
// is.
TEST_F(BoardBuildTest, AnOddDifferenceOfEmptyColumnsShiftsTheBoardHalfACell) {
    struct Case {
        const char* row;
        float x;
    } cases[] = {
        {"R R R R R R R R .", 34},  // l = 0, r = 1
        {". R R R R R R . .", 34},  // l = 1, r = 2
        {"R R R R R R R . .", 0},   // l = 0, r = 2
    };
    for (const Case& c : cases) {
        BuildBoard({c.row});
        EXPECT_EQ(board->slotGroup->transform().position().x, c.x) << c.row;
    }
}

TEST_F(BoardBuildTest, ObstaclesStandOnTheirCellsAndOnlyCoveringOnesKeepAPiece) {
    // The number after O picks the obstacle and the rest are its settings: O6.3.2 makes a bag with
    // turn count 3 and chocolate count 2, O13.2:5 a number chocolate of the second colour (colorID
    // 1) with order 5. A piece written before the colon shares the cell.
    BuildBoard({"R:O1 O4 R:O6.3.2 O13.2:5"});
    auto* jail = dynamic_cast<ChocolateJail*>(At(0, 0)->GetBlock());
    // ASSERT ends the test here on a null pointer, which the following lines would otherwise
    // dereference.
    ASSERT_NE(jail, nullptr);
    EXPECT_NE(ChipAt(0, 0), nullptr) << "a jail holds a piece";
    EXPECT_EQ(jail->gameObject().name(), "ChocolateJail_0x0");
    EXPECT_EQ(jail->transform().parent(), &At(0, 0)->transform());
    EXPECT_EQ(jail->slot.Get(), At(0, 0));

    ASSERT_NE(dynamic_cast<Crow*>(At(1, 0)->GetBlock()), nullptr);
    EXPECT_EQ(ChipAt(1, 0), nullptr) << "a crow takes the cell";
    ASSERT_EQ(board->listCrowBlock.size(), 1u);

    ASSERT_EQ(board->listPastryBag.size(), 1u);
    EXPECT_EQ(board->listPastryBag[0]->makeTurnCount, 3);
    EXPECT_EQ(board->listPastryBag[0]->makeChocolateCount, 2);

    auto* chocolate = dynamic_cast<NumberChocolateBlock*>(At(3, 0)->GetBlock());
    ASSERT_NE(chocolate, nullptr);
    EXPECT_EQ(chocolate->colorID, 1);
    EXPECT_EQ(chocolate->inOrder, 5);
    // The record's grids are indexed [x][y], so this is column 3 of row 0.
    EXPECT_EQ(board->boardData->blocks[3][0], IBlockType::NumberChocolate_2);
    EXPECT_EQ(board->listNumberChocolate.size(), 1u);
}

TEST_F(BoardBuildTest, ADiggingBoardTurnsEveryHoleIntoAWalledBlank) {
    // The goal has to be set before the build, which reads it to decide what becomes of a hole.
    level->target = GoalTarget::Digging;
    BuildBoard({"R . R", "R R R"});
    Slot* blank = At(1, 1);
    ASSERT_NE(blank, nullptr);
    EXPECT_NE(dynamic_cast<DigBlank*>(blank->GetBlock()), nullptr);
    EXPECT_FALSE(blank->canBeCrush);
    EXPECT_FALSE(blank->canBeControl);
    // The blank is a real slot, yet it has no neighbours on its four sides. The next line checks
    // the link from the other side too, since a one-way link would still lead into it.
    for (Side side : {Side::Top, Side::Bottom, Side::Left, Side::Right}) EXPECT_EQ(blank->Item(side), nullptr);
    EXPECT_EQ(At(0, 1)->Item(Side::Right), nullptr);
    EXPECT_EQ(ChipAt(1, 1), nullptr);
}

TEST_F(BoardBuildTest, ATunnelCutsTheDiagonalsAndTwoStraightSides) {
    // Code 3 on the middle cell leaves only the links down and left. All eight neighbours exist,
    // so a null link here comes from the tunnel and not from the board's edge.
    BuildBoard({"R R R", "R R:TN3 R", "R R R"});
    Slot* t = At(1, 1);
    EXPECT_EQ(t->Item(Side::Bottom), At(1, 0));
    EXPECT_EQ(t->Item(Side::Left), At(0, 1));
    for (Side side : {Side::Top, Side::Right, Side::TopLeft, Side::TopRight, Side::BottomLeft, Side::BottomRight})
        EXPECT_EQ(t->Item(side), nullptr) << static_cast<int>(side);
    // The cut works from the neighbour's side as well: (2, 1) cannot reach the tunnel cell through
    // its left link.
    EXPECT_EQ(At(2, 1)->Item(Side::Left), nullptr);
}

TEST_F(BoardBuildTest, MilkLevelsGiveEveryCellAHiddenMilkLayer) {
    // Score comes last, so its null check also shows that a rebuild keeps no layer from the two
    // milk boards before it.
    for (GoalTarget goal : {GoalTarget::Marzipath, GoalTarget::CollectCracker, GoalTarget::Score}) {
        level->target = goal;
        BuildBoard({"R R"});
        engine::SpriteRenderer* milk = At(1, 0)->MilkLayer.Get();
        if (goal == GoalTarget::Score) {
            EXPECT_EQ(milk, nullptr);
            continue;
        }
        ASSERT_NE(milk, nullptr);
        // The layer is there from the start but hidden in two places: its own renderer is disabled
        // and its first child is inactive.
        EXPECT_FALSE(milk->enabled());
        EXPECT_FALSE(milk->transform().GetChild(0)->gameObject().activeSelf());
    }
}

TEST_F(BoardBuildTest, BringDownCellsGetTheirMarkersByDropDirection) {
    level->target = GoalTarget::BringDown;
    // BDS marks a start cell and BDE an end cell; DR turns the drop sideways. The top row holds
    // the starts, so (0, 1) feeds downwards and (0, 0) collects.
    BuildBoard({"R:BDS R:BDS:DR", "R:BDE R:BDE:DR"});
    EXPECT_TRUE(At(0, 0)->bringDownEndSlot);
    EXPECT_FALSE(At(0, 1)->bringDownEndSlot);
    EXPECT_TRUE(board->bringDownGenerator[0][1]);
    auto marker = [this](int x, int y, const char* name) {
        engine::Transform* t = At(x, y)->transform().Find(name);
        // A missing marker gives a position no marker has, so the comparison fails with a readable
        // message instead of a null dereference.
        return t ? t->localPosition() : engine::Vector3{999, 999, 999};
    };
    // Markers sit 48 from the cell's centre, on the side where pieces leave at an end and enter at
    // a start: below and above by default, right (+48) and left (-48) with DR.
    EXPECT_EQ(marker(0, 0, "BringDownEndInfo"), (engine::Vector3{0, -48, 0}));
    EXPECT_EQ(marker(1, 0, "BringDownEndInfo"), (engine::Vector3{48, 0, 0}));
    EXPECT_EQ(marker(0, 1, "BringDownStartInfo"), (engine::Vector3{0, 48, 0}));
    EXPECT_EQ(marker(1, 1, "BringDownStartInfo"), (engine::Vector3{-48, 0, 0}));
}

TEST_F(BoardBuildTest, OnlyTheFirstSubBoardResetsTheLevel) {
    Record({"R R"});
    // The second board is a deep enough copy of the first to be built by itself, so any difference
    // in the results comes from the index and not from the layout.
    level->listBoardData.push_back(std::make_shared<MapBoardData>(level->listBoardData[0]->Clone()));
    Build();
    // Values a reset would clear, so that the checks after each build can tell whether one took
    // place.
    gm->SetScore(500);
    gm->countOfEachTargetCount[3] = 2;
    board->CurrentMapIndex = 1;
    level->currentBoardDataIndex = 1;
    board->CreateBoard();
    // Play builds from a copy of the stored record.
    ASSERT_TRUE(board->boardData);
    // The pointers must differ while the slots are equal: play changes its board, and the stored
    // record has to stay fit for another start.
    EXPECT_NE(board->boardData, level->listBoardData[1]);
    EXPECT_EQ(board->boardData->slots, level->listBoardData[1]->slots);
    EXPECT_EQ(gm->Score(), 500);
    EXPECT_EQ(gm->countOfEachTargetCount[3], 2);
    level->currentBoardDataIndex = 0;
    // Back at index 0, the start must clear the score and the target counts and refill the moves
    // from the level.
    board->StartBoard();
    EXPECT_EQ(gm->Score(), 0);
    EXPECT_EQ(gm->countOfEachTargetCount[3], 0);
    EXPECT_EQ(gm->MoveCount(), level->moveCount);
}

TEST_F(BoardBuildTest, DamagedBoardValuesAreSkippedAndNeverReachOutsideTheGrids) {
    // Record only fills in the level's data and returns it, which leaves room to spoil single
    // values before Build reads them.
    MapBoardData& record = Record({"R R:WV", "R R:WV"});
    record.blocks[0][0] = ToBlockType(99);
    record.teleport[1][1] = 500;  // a target far off the board
    record.teleport[0][1] = -4;
    record.tunnel[1][0] = 42;  // no such code: only the diagonals are cut
    record.powerUps[0][1] = 77;
    // The loops over the board must stop at the grid's edge, whatever width the record claims.
    record.width = 12;  // wider than the grids
    Build();
    // Type 99 is unknown, so the cell gets no obstacle; likewise power-up 77 leaves an ordinary
    // piece at (0, 1).
    EXPECT_EQ(At(0, 0)->GetBlock(), nullptr);
    // Tunnel code 42 still counts as a tunnel, so the diagonal is gone, but it names no straight
    // side to cut and the link up survives.
    EXPECT_EQ(At(1, 0)->Item(Side::TopLeft), nullptr);
    EXPECT_EQ(At(1, 0)->Item(Side::Top), At(1, 1));
    EXPECT_EQ(ChipAt(0, 1)->chipType, ChipType::SimpleChip);
    // The bad teleport targets, 500 and -4, are tried by running the board: the piece at (1, 1)
    // must still be there once all is quiet.
    ASSERT_TRUE(StepUntilQuiet());
    EXPECT_NE(ChipAt(1, 1), nullptr) << "a teleport without a target stays idle";
}

TEST_F(BoardBuildTest, RemovingTheBoardReturnsPiecesAndLeavesNoHandleToItsObstacles) {
    BuildBoard({"R O13.1:1 R"});
    Step();
    engine::Pool* blocks = GamePools::PoolGameBlocks();
    // The two R pieces come from this pool; the obstacle between them does not add to the count.
    EXPECT_EQ(blocks->CountSpawned(), 2);
    // A handle of the test's own, taken before the removal, so the group can still be watched
    // afterwards. It is tested after a step and must have turned false by then.
    engine::Ref<engine::GameObject> group = board->slotGroup;
    board->RemoveBoard();
    EXPECT_EQ(blocks->CountSpawned(), 0);
    EXPECT_TRUE(board->listNumberChocolate.empty());
    EXPECT_EQ(At(0, 0), nullptr);
    Step();
    EXPECT_FALSE(group) << "the slot group is destroyed with its cells";
    EXPECT_EQ(gm->gravity, 0);
}

// Same bits, not merely equal floats: a copy made under its cell must stand
// exactly where one moved there afterwards stood.
template <class T>
bool SameBits(const T& a, const T& b) {
    // Bytes tell apart values that == takes as equal, such as 0.0 and -0.0. T must have no
    // padding, whose bytes could differ between equal values.
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// Compares local values, then the world values derived from them, then the children in order, so a
// failure shows where two copies part. The path in `where` grows with each level and names the
// child at fault.
void ExpectSamePlacement(const engine::Transform& made, const engine::Transform& moved, const std::string& where) {
    EXPECT_TRUE(SameBits(made.localPosition(), moved.localPosition())) << where;
    EXPECT_TRUE(SameBits(made.localRotation(), moved.localRotation())) << where;
    EXPECT_TRUE(SameBits(made.localScale(), moved.localScale())) << where;
    EXPECT_TRUE(SameBits(made.localToWorld(), moved.localToWorld())) << where;
    EXPECT_TRUE(SameBits(made.rotation(), moved.rotation())) << where;
    EXPECT_TRUE(SameBits(made.lossyScale(), moved.lossyScale())) << where;
    EXPECT_EQ(made.gameObject().activeInHierarchy(), moved.gameObject().activeInHierarchy()) << where;
    // The counts must match before the loop, which uses the same index on both sides. ASSERT only
    // leaves this call; the caller goes on.
    ASSERT_EQ(made.childCount(), moved.childCount()) << where;
    for (int i = 0; i < made.childCount(); ++i)
        ExpectSamePlacement(*made.GetChild(i), *moved.GetChild(i), where + "/" + made.GetChild(i)->gameObject().name());
}

TEST_F(BoardBuildTest, ACopyMadeUnderItsParentStandsWhereAMovedRootCopyStood) {
    // A parent whose placement rounds: a fractional offset, turned and scaled.
    engine::GameObject* outer = world->CreateObject("outer");
    outer->transform().SetPosition({37.3f, -101.9f, 0.7f});
    outer->transform().SetLocalScale({1.37f, 0.83f, 1});
    engine::GameObject* parent = world->CreateObject("parent", &outer->transform());
    parent->transform().SetLocalPosition({-13.1f, 7.9f, 0});
    parent->transform().SetLocalEulerAngles({0, 0, 23.f});
    // A cell, a layer with a child, an obstacle and a frame piece (three children).
    for (const char* key : {"SlotEmpty", "MilkLayer", "RockCandy", "BoardOutline_LT"}) {
        if (!engine::Templates::Has(key)) {
            // A missing template counts as a failure, but the loop goes on so the other keys are
            // still tested.
            ADD_FAILURE() << "no template " << key;
            continue;
        }
        content->AddItem(key);
        // One copy starts at the root and is moved under the parent, the other is made there
        // directly. Both remain as siblings, so they share the same parent matrix and any
        // difference comes from the way they were made.
        engine::GameObject* moved = content->GetItem(key);
        ASSERT_NE(moved, nullptr) << key;
        moved->transform().SetParent(&parent->transform(), false);
        engine::GameObject* made = content->GetItemUnder(key, &parent->transform());
        ASSERT_NE(made, nullptr) << key;
        EXPECT_EQ(made->transform().parent(), &parent->transform()) << key;
        // The content object must also remember the copy made under a parent as its latest item.
        EXPECT_EQ(content->zObj.Get(), made) << key;
        ExpectSamePlacement(made->transform(), moved->transform(), key);
        // And after the placement the build gives it.
        for (engine::GameObject* copy : {made, moved}) copy->transform().SetLocalPosition({-34.f, 102.f, 0});
        ExpectSamePlacement(made->transform(), moved->transform(), std::string(key) + " placed");
    }
    EXPECT_EQ(content->GetItemUnder("NoSuchTemplate", &parent->transform()), nullptr);
    // Four templates with two copies each make 8; the unknown name just before must not leave an
    // empty child behind.
    EXPECT_EQ(parent->transform().childCount(), 8);

    // Under a hidden parent the copy is hidden too, its components created
    // (a rock candy finds its renderer there) as a root copy's are.
    parent->SetActive(false);
    RockCandy* hidden = content->GetItemUnder<RockCandy>("RockCandy", &parent->transform());
    ASSERT_NE(hidden, nullptr);
    EXPECT_EQ(hidden->transform().parent(), &parent->transform());
    // The parent alone was switched off, and activeInHierarchy takes the parents into account.
    EXPECT_FALSE(hidden->gameObject().activeInHierarchy());
    EXPECT_TRUE(hidden->created());
    EXPECT_NE(hidden->tileRenderer, nullptr);
}

}  // namespace
}  // namespace boardtest

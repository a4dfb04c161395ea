// The board's frame (corner pieces, gate openings, dig edges, fades), the
// section outlines and the tutorial outline with its hand cursor.
#include <algorithm>
#include <cmath>
#include <map>

#include "BoardFixture.h"
#include "engine/Log.h"
#include "engine/SpriteRenderer.h"
#include "foundation/GamePools.h"
#include "level/MapDataMovingSlot.h"
#include "level/MapDataRotationSlot.h"

namespace boardtest {
namespace {

using OT = BoardOutlineType;

// Looks the name up by the enum's numeric value, so the template names must stay in the same order
// as BoardOutlineType.
std::string Piece(OT t) { return BoardOutlineTemplateNames()[static_cast<size_t>(t)]; }

class BoardFrameTest : public BoardFixture {
protected:
    // A w x h board of empty cells (no pieces, so nothing moves), without the given cells.
    MapBoardData& SmallRecord(int w, int h, std::vector<std::pair<int, int>> holes = {}) {
        std::vector<std::string> rows(static_cast<size_t>(h));
        for (int r = 0; r < h; ++r)
            for (int x = 0; x < w; ++x) {
                // Row 0 of the text is the top one, so with h = 3 it holds the cells of y = 2;
                // holes are given in board coordinates and need this turn before they are
                // compared.
                const int y = h - 1 - r;
                const bool hole = std::find(holes.begin(), holes.end(), std::pair{x, y}) != holes.end();
                rows[static_cast<size_t>(r)] += hole ? ". " : "E ";
            }
        MapBoardData& record = Record(rows);
        // The board text is padded to 9 by 9 whatever its size, so the real size has to be set
        // here, before Build. It decides both where the cells are centred and where the frame
        // treats the board as ending.
        record.width = w;
        record.height = h;
        return record;
    }
    // Frame pieces by template name, with their positions.
    std::multimap<std::string, engine::Vector3> Frame() const {
        // A multimap, because straight pieces share one template name and would overwrite each
        // other in a map.
        std::multimap<std::string, engine::Vector3> out;
        engine::GameObject* group = board->BoardOutlineGroup.Get();
        if (!group) return out;
        // A piece already marked for destruction can still be a child of the group until the frame
        // ends. Without this test a redraw of a 3 by 3 frame could count 24 pieces instead of 12.
        for (engine::Transform* child : group->transform().children())
            if (!child->gameObject().isPendingDestroy()) out.emplace(child->gameObject().name(), child->position());
        return out;
    }
    bool HasPiece(OT type, engine::Vector3 at) const {
        // Frame returns a new map by value, so it is held in a local to keep the iterators of the
        // range valid. Positions are compared exactly; an offset that is slightly off counts as no
        // piece.
        auto pieces = Frame();
        auto [from, to] = pieces.equal_range(Piece(type));
        for (auto it = from; it != to; ++it)
            if (it->second == at) return true;
        return false;
    }
    int Count(OT type) const { return static_cast<int>(Frame().count(Piece(type))); }
    engine::Vector3 Cell(int x, int y) { return board->GetSlotPosition(x, y); }
    // Also returns inactive sprites. The group is used without a check, so the board must have
    // been built first.
    std::vector<engine::SpriteRenderer*> FrameSprites() const {
        return board->BoardOutlineGroup->GetComponentsInChildren<engine::SpriteRenderer>(true);
    }
};

TEST_F(BoardFrameTest, EveryCellMaskOfACornerPointGivesItsPiece) {
    // Mask bits: TL 1, TR 2, BL 4, BR 8 around the corner point (1, 1).
    const OT expected[16] = {OT::Null,  OT::RoundRB, OT::RoundLB, OT::HB,    OT::RoundRT, OT::VR,
                             OT::LT_RB, OT::LT,      OT::RoundLT, OT::RT_LB, OT::VL,      OT::RT,
                             OT::HT,    OT::LB,      OT::RB,      OT::Null};
    MapBoardData& record = SmallRecord(2, 2);
    // The record is handed to the board directly, without a build: the piece is worked out from
    // the record's cell flags and size, and no cell objects are needed.
    board->boardData = level->listBoardData.front();
    for (int mask = 0; mask < 16; ++mask) {
        record.slots = FilledGrid(false);
        // Mask 1 fills just the cell up and left of the point, whose right bottom corner is there,
        // hence RoundRB. Mask 5 adds the cell below it, giving the straight VR; mask 7 lacks one
        // cell and gives the square LT; mask 15 is inside the board and gives Null.
        record.slots[0][1] = mask & 1;
        record.slots[1][1] = mask & 2;
        record.slots[0][0] = mask & 4;
        record.slots[1][0] = mask & 8;
        EXPECT_EQ(board->GetOutlineType(1, 1), expected[mask]) << "mask " << mask;
    }
    // The grid is now full beyond the 2 by 2 size, so around (2, 2) four flags are set but just
    // (1, 1) lies within width and height. That one cell gives RoundRT, where reading the flags
    // alone would give Null.
    record.slots = FilledGrid(true);
    EXPECT_EQ(board->GetOutlineType(0, 0), OT::RoundLB);
    EXPECT_EQ(board->GetOutlineType(2, 2), OT::RoundRT) << "cells beyond the board's edge count as none";
}

TEST_F(BoardFrameTest, AThreeByThreeBoardHasRoundCornersTwoStraightPiecesASideAndNothingInside) {
    SmallRecord(3, 3);
    Build();
    auto frame = Frame();
    // A 3 by 3 board has 4 * 4 = 16 corner points: 4 inner ones give nothing, 4 are round corners
    // and the other 8 are straight, two a side.
    EXPECT_EQ(frame.size(), 12u);
    for (OT t : {OT::RoundLT, OT::RoundRT, OT::RoundLB, OT::RoundRB}) EXPECT_EQ(Count(t), 1) << Piece(t);
    for (OT t : {OT::HT, OT::HB, OT::VL, OT::VR}) EXPECT_EQ(Count(t), 2) << Piece(t);
    EXPECT_EQ(board->BoardOutlineGroup->name(), "outline");
    EXPECT_EQ(board->BoardOutlineGroup->transform().parent(), &board->slotGroup->transform());
    // Rounded corners stand 20 in from the corner cell's centre, straight pieces on the corner points.
    EXPECT_TRUE(HasPiece(OT::RoundLT, Cell(0, 2) + engine::Vector3{-20, 20, 0}));
    EXPECT_TRUE(HasPiece(OT::RoundRT, Cell(2, 2) + engine::Vector3{20, 20, 0}));
    EXPECT_TRUE(HasPiece(OT::RoundLB, Cell(0, 0) + engine::Vector3{-20, -20, 0}));
    EXPECT_TRUE(HasPiece(OT::RoundRB, Cell(2, 0) + engine::Vector3{20, -20, 0}));
    // Corner points lie half a cell, 34, from a cell's centre on both axes. This one is point (1,
    // 3), the left end of the top edge of cell (1, 2).
    EXPECT_TRUE(HasPiece(OT::HT, Cell(1, 2) + engine::Vector3{-34, 34, 0}));
    EXPECT_TRUE(HasPiece(OT::HB, Cell(1, 0) + engine::Vector3{-34, -34, 0}));
    EXPECT_TRUE(HasPiece(OT::VL, Cell(0, 1) + engine::Vector3{-34, -34, 0}));
    EXPECT_TRUE(HasPiece(OT::VR, Cell(2, 1) + engine::Vector3{34, -34, 0}));

    board->DrawBoardOutline();  // a rebuild replaces the frame
    EXPECT_EQ(Frame().size(), 12u);
}

TEST_F(BoardFrameTest, NotchesAndDiagonalNeighboursGiveSquareAndCrossedPieces) {
    SmallRecord(2, 2, {{1, 0}});  // an L: the bottom right cell is missing
    Build();
    // The three filled cells around point (1, 1) make mask 7. The square piece is placed from the
    // centre of the missing cell, 15 towards the notch's corner, and not on the corner point
    // itself.
    EXPECT_TRUE(HasPiece(OT::LT, Cell(1, 0) + engine::Vector3{-15, 15, 0}));

    // With the filled cells up left and down right of the point the mask is 1 + 8 = 9, which gives
    // RT_LB; the other diagonal below is 2 + 4 = 6 and gives LT_RB.
    SmallRecord(2, 2, {{0, 0}, {1, 1}});  // (0, 1) and (1, 0) touch at a corner
    Build();
    EXPECT_TRUE(HasPiece(OT::RT_LB, Cell(1, 1) + engine::Vector3{-15, -15, 0}));
    SmallRecord(2, 2, {{0, 1}, {1, 0}});  // (0, 0) and (1, 1)
    Build();
    EXPECT_TRUE(HasPiece(OT::LT_RB, Cell(0, 1) + engine::Vector3{15, -15, 0}));
}

TEST_F(BoardFrameTest, RoadGatesOpenTheFrameWhereTheyMeetARoundCorner) {
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> holes;
        // A gate of -1, -1 is absent, so each case tests an entry or an exit by itself.
        int enterX, enterY, exitX, exitY;
        // Number of boards in the level. The same exit opens the frame with 2 boards and leaves
        // the round corner with 1, because the exit of the last board leads nowhere.
        int boards;
        OT piece;  // expected at the reference cell's centre plus the offset
        int refX, refY;
        engine::Vector3 offset;
    };
    // In the first case the entry at (0, 2) turns the round corner at point (0, 3) into a straight
    // VL, so the side runs on upwards. The reference cell (0, 3) is outside the board, which works
    // because a position is computed from coordinates alone.
    const Case cases[] = {
        {"entry at the top row's leftmost cell", {}, 0, 2, -1, -1, 1, OT::VL, 0, 3, {-34, -34, 0}},
        {"entry at the top row's rightmost cell", {}, 2, 2, -1, -1, 1, OT::VR, 2, 3, {34, -34, 0}},
        {"exit at the bottom right of a first sub-board", {}, -1, -1, 2, 0, 2, OT::VR, 2, 0, {34, -34, 0}},
        {"exit on the last sub-board stays closed", {}, -1, -1, 2, 0, 1, OT::RoundRB, 2, 0, {20, -20, 0}},
        {"entry at the bottom row's leftmost cell", {}, 0, 0, -1, -1, 1, OT::VL, 0, 0, {-34, -34, 0}},
        {"entry in the left column under a notch", {{0, 2}}, 0, 1, -1, -1, 1, OT::HT, 0, 1, {-34, 34, 0}},
        {"entry in the right column under a notch", {{2, 2}}, 2, 1, -1, -1, 1, OT::HT, 3, 1, {-34, 34, 0}},
        {"entry in the right column over a notch", {{2, 0}}, 2, 1, -1, -1, 1, OT::HB, 3, 1, {-34, -34, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        level->target = GoalTarget::Marzipath;
        MapBoardData& r = SmallRecord(3, 3, c.holes);
        r.gateEnterX = c.enterX, r.gateEnterY = c.enterY, r.gateExitX = c.exitX, r.gateExitY = c.exitY;
        // SmallRecord has just reset the level to a single board, so the further ones must be
        // appended after it and before Build.
        for (int i = 1; i < c.boards; ++i) {
            PacketGameMapData next;
            next.board_data = BoardText({"E"});
            level->listBoardData.push_back(std::make_shared<MapBoardData>(next));
        }
        Build();
        EXPECT_TRUE(HasPiece(c.piece, Cell(c.refX, c.refY) + c.offset));
    }
    // A gate in the middle of the top row meets straight pieces: the frame stays as it is.
    MapBoardData& r = SmallRecord(3, 3);
    Build();
    const auto closed = Frame();
    // r still refers to the record the board was built from, so the change reaches the redraw
    // without a new build. Both points above cell (1, 2) carry HT pieces, and there is no round
    // corner to open.
    r.gateEnterX = 1, r.gateEnterY = 2;
    board->DrawBoardOutline();
    EXPECT_EQ(Frame(), closed);
}

TEST_F(BoardFrameTest, ADiggingBoardTakesEdgePiecesAtTheRoundCornersAndDrawsThemAtOrderZero) {
    SmallRecord(3, 3);
    Build();
    // The target changes after the build, so the cells come from an ordinary board and just the
    // redrawn frame follows the digging rules.
    level->target = GoalTarget::Digging;
    board->DrawBoardOutline();
    EXPECT_EQ(Count(OT::RoundLT) + Count(OT::RoundRT) + Count(OT::RoundLB) + Count(OT::RoundRB), 0);
    EXPECT_TRUE(HasPiece(OT::LT_Edge, Cell(0, 2) + engine::Vector3{-20, 20, 0}));
    EXPECT_TRUE(HasPiece(OT::RT_Edge, Cell(2, 2) + engine::Vector3{20, 20, 0}));
    EXPECT_TRUE(HasPiece(OT::LB_Edge, Cell(0, 0) + engine::Vector3{-20, -20, 0}));
    EXPECT_TRUE(HasPiece(OT::RB_Edge, Cell(2, 0) + engine::Vector3{20, -20, 0}));
    for (engine::SpriteRenderer* r : FrameSprites()) EXPECT_EQ(r->sortingOrder, 0);
}

TEST_F(BoardFrameTest, FadesEndOnTheirEndValueAndALaterFadeTakesOver) {
    SmallRecord(3, 3);
    Build();
    board->OffBoardOutline();
    // The alpha drops to 0 at once, with no frame run, while the colour stays white.
    for (engine::SpriteRenderer* r : FrameSprites()) EXPECT_EQ(r->color, (engine::Color{1, 1, 1, 0}));

    board->FadeBoardOutline(true);
    Step(10);  // 0.2 s of 0.42
    // The bounds are wide because the fade's curve is not the point here; the value just has to be
    // well away from both ends when the second fade starts.
    const float halfway = FrameSprites().front()->color.a;
    EXPECT_GT(halfway, 0.3f);
    EXPECT_LT(halfway, 0.7f);
    // A fade out started now is the only one acting: the alpha only falls from here.
    board->FadeBoardOutline(false);
    float last = 1;
    // 30 frames are 0.6 s, longer than the 0.42 s fade. If the first fade were still writing the
    // alpha, some frame would show it rising and fail the comparison.
    for (int i = 0; i < 30; ++i) {
        Step();
        const float a = FrameSprites().front()->color.a;
        EXPECT_LE(a, last);
        last = a;
    }
    // Compared exactly: the last step must write the end value itself, not the value nearest to it
    // that the frame times happen to reach.
    for (engine::SpriteRenderer* r : FrameSprites()) EXPECT_EQ(r->color.a, 0.f);

    board->FadeBoardOutline(true);
    Step(30);
    for (engine::SpriteRenderer* r : FrameSprites()) EXPECT_EQ(r->color, engine::Color::White());
}

TEST_F(BoardFrameTest, SectionOutlinesMarkTheOpenSidesOfTheirCellsWithinTheGrid) {
    SmallRecord(9, 9, {{1, 8}});
    Build();
    // A 2 x 2 section at the top left corner, its top right cell missing.
    MapDataMovingSlot moving(0, 8, 4, 8, 2, 2);
    board->DrawMovingSlotOutlineEffect(moving);
    // (0, 8): Left, Top, Right (no cell beside it); (0, 7): Left, Bottom; (1, 7): Right, Top, Bottom.
    ASSERT_EQ(moving.listEffects.size(), 8u);
    // Collects the marks parented to one cell, keyed by their turn, so the drawing order of
    // different sides does not matter. The turns are 0 for Left, 90 for Bottom, 180 for Right and
    // 270 for Top, rounded because they come back from a float rotation.
    auto marksOf = [&](int x, int y) {
        std::multimap<float, engine::Vector3> out;  // turn -> local position
        for (auto& ref : moving.listEffects)
            if (ref->transform().parent() == &At(x, y)->transform())
                out.emplace(std::round(ref->transform().localEulerAngles().z), ref->transform().localPosition());
        return out;
    };
    using Marks = std::multimap<float, engine::Vector3>;
    EXPECT_EQ(marksOf(0, 8), (Marks{{0, {-34, 0, 0}}, {180, {34, 0, 0}}, {270, {0, 34, 0}}}));
    EXPECT_EQ(marksOf(0, 7), (Marks{{0, {-34, 0, 0}}, {90, {0, -34, 0}}}));
    EXPECT_EQ(marksOf(1, 7), (Marks{{180, {34, 0, 0}}, {270, {0, 34, 0}}, {90, {0, -34, 0}}}));

    // The section at its target: the old marks go back to their pool.
    std::vector<engine::Ref<engine::GameObject>> old = moving.listEffects;
    // In this state the outline is taken at the target, (4, 8). Cells outside the section count as
    // open sides even where the board has cells, so the solid 2 by 2 block gets 4 * 2 = 8 marks.
    moving.isMoveReverse = true;
    board->DrawMovingSlotOutlineEffect(moving);
    EXPECT_EQ(moving.listEffects.size(), 8u);  // 2 x 2 at (4, 8): every cell has two open sides
    // Passes for a mark whose object is gone as well as for one the pool no longer counts as
    // spawned.
    for (auto& ref : old) EXPECT_FALSE(ref && GamePools::PoolGamePlaying()->IsSpawned(ref.Get()));

    // A section reaching past the grid's edge is clipped to it.
    MapDataMovingSlot past(7, 1, 0, 0, 4, 4);
    board->DrawMovingSlotOutlineEffect(past);
    EXPECT_EQ(past.listEffects.size(), 8u) << "cells (7..8, 0..1) only";

    // A rotating 3 x 3 square around (4, 4): its outer ring of twelve sides.
    MapDataRotationSlot turning(false, 4, 4, 3, true);
    board->DrawRotationSlotOutlineEffect(turning);
    EXPECT_EQ(turning.listEffects.size(), 12u);
    // An even size has no middle cell: the given (4, 4) is the upper right of the four, and the
    // square extends to the left and downwards.
    MapDataRotationSlot grid(true, 4, 4, 2, true);  // 2 x 2: columns 3..4, rows 3..4
    board->DrawRotationSlotOutlineEffect(grid);
    ASSERT_EQ(grid.listEffects.size(), 8u);
    for (auto& ref : grid.listEffects) {
        const Slot* cell = ref->transform().parent()->gameObject().GetComponent<Slot>();
        EXPECT_TRUE(cell->x >= 3 && cell->x <= 4 && cell->y >= 3 && cell->y <= 4);
    }
}

TEST_F(BoardFrameTest, OpenSidesOfACellAreItsGridEdgesAndMissingNeighbours) {
    BoardGrid<bool> grid = FilledGrid(false);
    grid[4][4] = grid[5][4] = grid[0][0] = true;
    auto sides = [](std::initializer_list<SideCheckFill> list) {
        SideCheckFill s = SideCheckFill::None;
        for (SideCheckFill f : list) s = s | f;
        return s;
    };
    using S = SideCheckFill;
    EXPECT_EQ(BoardManager::GetOutlineSideType(grid, 4, 4), sides({S::Left, S::Top, S::Bottom}));
    EXPECT_EQ(BoardManager::GetOutlineSideType(grid, 5, 4), sides({S::Right, S::Top, S::Bottom}));
    // Two of these sides are the grid's edge and two are empty neighbours; both kinds count as
    // open.
    EXPECT_EQ(BoardManager::GetOutlineSideType(grid, 0, 0), sides({S::Left, S::Right, S::Top, S::Bottom}));
    grid = FilledGrid(true);
    EXPECT_EQ(BoardManager::GetOutlineSideType(grid, 8, 8), sides({S::Right, S::Top}));
    EXPECT_EQ(BoardManager::GetOutlineSideType(grid, 4, 4), S::None);
    std::vector<engine::Ref<engine::GameObject>> marks;
    // With no open side nothing is drawn, so the null cell is acceptable here and the list stays
    // empty.
    board->DrawOutlineEffect(marks, nullptr, S::None);
    EXPECT_TRUE(marks.empty());
}

TEST_F(BoardFrameTest, ASectionPulseGrowsHoldsAndShrinksBack) {
    engine::GameObject* obj = world->CreateObject("section");
    board->StartRoutine(board->TweenScaleSlot(obj, engine::Ease::Linear));
    // Frames add up over the whole pulse: grown by 0.24 s, still held at 0.74 s, and back to size
    // by 1.04 s.
    Step(12);  // 0.24 s
    EXPECT_FLOAT_EQ(obj->transform().localScale().x, 1.2f);
    Step(25);  // the hold
    EXPECT_FLOAT_EQ(obj->transform().localScale().x, 1.2f);
    Step(15);
    EXPECT_FLOAT_EQ(obj->transform().localScale().x, 1.f);
}

TEST_F(BoardFrameTest, ADragLineStandsHalfACellAlongItsDirectionTurnedToIt) {
    SmallRecord(3, 3);
    Build();
    // The diagonal reference directions are unit vectors, and they are set by hand before a line
    // is requested.
    board->dragLineRotationVector45_1 = engine::Vector3{1, 1, 0} * (1 / std::sqrt(2.f));
    board->dragLineRotationVectorM45_1 = engine::Vector3{1, -1, 0} * (1 / std::sqrt(2.f));
    struct Case {
        engine::Vector3 to;
        // Right and left share 90 because a line looks the same after half a turn; the two
        // diagonals need different turns, 315 and 45.
        float turn;
    } cases[] = {{{68, 0, 0}, 90}, {{-68, 0, 0}, 90}, {{0, 68, 0}, 0}, {{68, 68, 0}, 315}, {{68, -68, 0}, 45}};
    for (const Case& c : cases) {
        engine::GameObject* line = board->GetNewFruitBoxDragLine({}, c.to);
        ASSERT_NE(line, nullptr);
        EXPECT_NEAR(std::round(line->transform().eulerAngles().z), c.turn, 1e-3) << c.to.x << "," << c.to.y;
        // The distance is 34 along the direction, whatever the length of the drag. For (68, 68),
        // about 96.2 long, that is roughly (24, 24) and not the midpoint (34, 34).
        EXPECT_NEAR((line->transform().position() - c.to * (34 / c.to.Magnitude())).Magnitude(), 0, 1e-3);
    }
}

// ---------------------------------------------------------------- tutorial

class TutorialOutlineTest : public BoardFrameTest {
protected:
    void BuildWithTutorial(int x1, int y1, int x2, int y2, std::vector<std::pair<int, int>> holes = {}) {
        MapBoardData& r = SmallRecord(9, 9, std::move(holes));
        // Set before Build, because starting the board is what draws the outline and creates the
        // cursor.
        r.tutorial1X = x1, r.tutorial1Y = y1, r.tutorial2X = x2, r.tutorial2Y = y2;
        Build();
    }
    // The tutorial edges under a cell, by side, as local position and turn.
    std::vector<std::pair<engine::Vector3, float>> EdgesOf(int x, int y) const {
        std::vector<std::pair<engine::Vector3, float>> out;
        for (auto& ref : board->objTutorialEffects)
            if (ref && ref->transform().parent() == &At(x, y)->transform())
                out.emplace_back(ref->transform().localPosition(), std::round(ref->transform().localEulerAngles().z));
        return out;
    }
};

using Edges = std::vector<std::pair<engine::Vector3, float>>;
const engine::Vector3 kTop{0, 34, 0}, kBottom{0, -34, 0}, kLeft{-34, 0, 0}, kRight{34, 0, 0};

TEST_F(TutorialOutlineTest, AColumnPairIsOutlinedAndTheHandShuttlesFromTheUpperCellToTheLower) {
    BuildWithTutorial(4, 3, 4, 2);
    EXPECT_TRUE(board->enabledTutorialOutlineEffect);
    // Two cells have 8 sides; the one they share is left out on both, which leaves 6.
    ASSERT_EQ(board->objTutorialEffects.size(), 6u);
    EXPECT_EQ(EdgesOf(4, 2), (Edges{{kBottom, 90}, {kLeft, 0}, {kRight, 0}}));
    EXPECT_EQ(EdgesOf(4, 3), (Edges{{kLeft, 0}, {kRight, 0}, {kTop, 90}}));
    engine::GameObject* cursor = board->objTutorialGuideCursor.Get();
    ASSERT_NE(cursor, nullptr);
    // The hand first waits beside the lower cell, offset by 10 on both axes, whichever cell the
    // record names first.
    EXPECT_EQ(cursor->transform().position(), (Cell(4, 2) + engine::Vector3{10, 10, 0}));

    Step(100);  // wait, press, then 1 s of moving: at the lower cell
    EXPECT_EQ(cursor->transform().position(), Cell(4, 2));
    Step(50);  // lift and 0.74 s back: at the upper cell
    EXPECT_EQ(cursor->transform().position(), Cell(4, 3));
    EXPECT_FLOAT_EQ(cursor->transform().localScale().x, 1.3f);

    board->RemoveTutorialOutlineEffect();
    // Lets the frame finish, so destroyed objects are gone from the cell's children and the
    // cursor's reference reads as empty.
    Step();
    EXPECT_FALSE(board->enabledTutorialOutlineEffect);
    EXPECT_TRUE(board->objTutorialEffects.empty());
    EXPECT_FALSE(board->objTutorialGuideCursor);
    for (engine::Transform* child : At(4, 2)->transform().children())
        EXPECT_NE(child->gameObject().name(), "TutorialOutlineEffect");
    Step(200);  // the cursor's routine has ended quietly
}

TEST_F(TutorialOutlineTest, ARowPairStartsAtItsLeftCell) {
    // The right cell is given first, yet the hand waits at the left one, so the start depends on
    // position and not on the order in the record.
    BuildWithTutorial(3, 5, 2, 5);
    EXPECT_EQ(EdgesOf(2, 5), (Edges{{kBottom, 90}, {kLeft, 0}, {kTop, 90}}));
    EXPECT_EQ(EdgesOf(3, 5), (Edges{{kBottom, 90}, {kRight, 0}, {kTop, 90}}));
    ASSERT_TRUE(board->objTutorialGuideCursor);
    EXPECT_EQ(board->objTutorialGuideCursor->transform().position(), (Cell(2, 5) + engine::Vector3{10, 10, 0}));
    Step(100);
    EXPECT_EQ(board->objTutorialGuideCursor->transform().position(), Cell(3, 5));
}

TEST_F(TutorialOutlineTest, CellsThatAreNoSwapPairOrNoCellsGetNoOutline) {
    struct Case {
        const char* what;
        int x1, y1, x2, y2;
        std::vector<std::pair<int, int>> holes;
        // Coordinates that form no swap pair are skipped silently. A proper pair with a missing
        // cell gives one warning, as the level's data then points at nothing.
        int warnings;
    } cases[] = {
        {"none", -1, -1, -1, -1, {}, 0},
        {"one coordinate missing", 4, 2, 4, -1, {}, 0},
        {"two cells apart", 4, 2, 4, 4, {}, 0},
        {"diagonal", 4, 2, 5, 3, {}, 0},
        {"the same cell", 4, 2, 4, 2, {}, 0},
        {"a neighbour without a cell", 4, 2, 4, 3, {{4, 3}}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Created before the build, since that is when the warning is logged, and once per case so
        // the counts do not add up.
        engine::LogCapture log;
        BuildWithTutorial(c.x1, c.y1, c.x2, c.y2, c.holes);
        EXPECT_FALSE(board->enabledTutorialOutlineEffect);
        EXPECT_TRUE(board->objTutorialEffects.empty());
        EXPECT_FALSE(board->objTutorialGuideCursor);
        EXPECT_EQ(log.Count(engine::LogLevel::Warning), c.warnings);
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
        Step();
    }
}

TEST_F(TutorialOutlineTest, RemovingTheBoardRemovesTheOutlineAndTheHand) {
    BuildWithTutorial(4, 3, 4, 2);
    ASSERT_TRUE(board->enabledTutorialOutlineEffect);
    // Removing the board must clear the tutorial as well, without a separate call to
    // RemoveTutorialOutlineEffect.
    board->RemoveBoard();
    Step();
    EXPECT_FALSE(board->enabledTutorialOutlineEffect);
    EXPECT_FALSE(board->objTutorialGuideCursor);
}

}  // namespace
}  // namespace boardtest

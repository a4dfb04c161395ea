// Rescue figures laid out under the board, and the rock-candy layer of a
// cell: its levels, its goal and the figure check when it clears.
#include <cmath>
#include <string>
#include <vector>

#include "BoardFixture.h"
#include "engine/Animator.h"
#include "engine/Log.h"
#include "engine/SpriteRenderer.h"
#include "foundation/RescueGingerManSize.h"
#include "foundation/Utils.h"
#include "pieces/RockCandy.h"

namespace boardtest {
namespace {

using game::RescueGingerManSize;

// Row strings run from the top of the board down, so row y sits at index 9 - 1 - y: row 5 is
// rows[3] and row 2 is rows[6].
const std::vector<std::string> kFull(9, "R R R R R R R R R");

class RescueFigureTest : public BoardFixture {
protected:
    // A 9 by 9 board (holes where rows say "."), with the figures and a goal for them.
    MapBoardData& FigureRecord(const std::vector<std::pair<BoardPosition, RescueGingerManSize>>& figures,
                               const std::vector<std::string>& rows = kFull) {
        // The record is filled here but not laid out. Callers run Build() afterwards, so a test
        // can still add rock candy to the returned record first.
        MapBoardData& record = Record(rows);
        // The size goes into the anchor cell alone. Spreading it over the rest of the area is the
        // build's work, and the first test checks it.
        for (const auto& [at, size] : figures) record.rescueGinerManSize[at.x][at.y] = size;
        // The goal counts the figures asked for, even one that the build will skip because its
        // anchor cell is a hole.
        level->collectBlocks[0] = MapDataCollectBlock{"RB", static_cast<int>(figures.size())};
        return record;
    }
    // Null means that no figure is filed under the key. The lookup uses find because operator[]
    // would add an entry and spoil the tests that count the map's figures.
    engine::GameObject* Figure(const std::string& key) const {
        auto it = board->ObjRescueGingerMan.find(key);
        return it == board->ObjRescueGingerMan.end() ? nullptr : it->second.Get();
    }
};

TEST_F(RescueFigureTest, AFigureFillsItsAreaDownAndRightAndIsPlacedKeyedAndTurnedBySize) {
    struct Case {
        RescueGingerManSize size;
        int x, y;
        const char* sprite;
        float dx, dy;  // from the anchor cell's centre
        bool turned;
    };
    // Cells are 68 apart, so the figure's centre lies (w - 1) * 34 right of the anchor and (h - 1)
    // * 34 below it. Size4x2 gives 3 * 34 = 102 and -34; Size3x6 gives 68 and -170. The wide sizes
    // share a sprite with the tall ones and are turned by 90 degrees.
    const Case cases[] = {
        {RescueGingerManSize::Size2x1, 3, 5, "RescueFigure_21", 34, 0, true},
        {RescueGingerManSize::Size1x2, 6, 5, "RescueFigure_21", 0, -34, false},
        {RescueGingerManSize::Size4x2, 1, 8, "RescueFigure_42", 102, -34, true},
        {RescueGingerManSize::Size3x6, 0, 6, "RescueFigure_63", 68, -170, false},
    };
    // The cases build one after another in the same world, so a figure left over from the board
    // before would break the count of one below.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sprite + std::string(" at ") + std::to_string(c.x) + "," + std::to_string(c.y));
        FigureRecord({{BoardPosition(c.x, c.y), c.size}});
        Build();
        const MapBoardData& data = *board->boardData;
        const int w = game::Utils::GetRescueGingerManSizeWidth(c.size);
        const int h = game::Utils::GetRescueGingerManSizeHeight(c.size);
        for (int x = 0; x < 9; ++x)
            for (int y = 0; y < 9; ++y) {
                // The anchor is the top left cell and y grows upwards. Size4x2 at (1, 8) therefore
                // covers columns 1 to 4 and rows 8 and 7.
                const bool inside = x >= c.x && x < c.x + w && y <= c.y && y > c.y - h;
                // The whole grid is compared, so a size that spills outside the area fails as well
                // as one missing inside it.
                ASSERT_EQ(data.rescueGinerManSize[x][y], inside ? c.size : RescueGingerManSize::Null) << x << "," << y;
                if (!inside) continue;
                // Sub positions count from the anchor, the second one downwards: in the Size3x6
                // figure at (0, 6), cell (2, 1) holds 2 and 5.
                EXPECT_EQ(data.rescueGingerManSubPosX[x][y], x - c.x);
                EXPECT_EQ(data.rescueGingerManSubPosY[x][y], c.y - y);
            }
        const std::string key = std::to_string(c.x) + "x" + std::to_string(c.y);
        ASSERT_EQ(board->ObjRescueGingerMan.size(), 1u);
        engine::GameObject* figure = Figure(key);
        ASSERT_TRUE(figure);
        EXPECT_EQ(figure->name(), key);
        EXPECT_EQ(figure->transform().parent(), &board->rescueGingerManGroup->transform());
        // Under the new board's cells, not under those of the board just removed.
        EXPECT_EQ(board->rescueGingerManGroup->transform().parent(), &board->slotGroup->transform());
        // Offsets are taken from the anchor cell's real position, so the expectation does not
        // depend on where the board stands in the scene.
        const engine::Vector3 anchor = At(c.x, c.y)->transform().position();
        EXPECT_NEAR(figure->transform().position().x, anchor.x + c.dx, 1e-3f);
        EXPECT_NEAR(figure->transform().position().y, anchor.y + c.dy, 1e-3f);
        EXPECT_NEAR(figure->transform().position().z, 0, 1e-3f);
        EXPECT_NEAR(figure->transform().eulerAngles().z, c.turned ? 90 : 0, 1e-2f);
        auto* sprite = figure->GetComponent<engine::SpriteRenderer>();
        ASSERT_TRUE(sprite);
        EXPECT_EQ(sprite->sprite, c.sprite);
        // Drawn over exactly the figure's cells once turned.
        const engine::Bounds b = sprite->bounds();
        // A quarter turn exchanges the sides of the bounds, so the turned Size4x2 figure must
        // measure 272 by 136, not 136 by 272.
        EXPECT_NEAR(b.size.x, 68.f * static_cast<float>(w), 0.1f);
        EXPECT_NEAR(b.size.y, 68.f * static_cast<float>(h), 0.1f);
        auto* animator = figure->GetComponent<engine::Animator>();
        ASSERT_TRUE(animator);
        EXPECT_TRUE(animator->HasParameter("Rotation", engine::AnimatorParameterType::Trigger));
        EXPECT_TRUE(animator->HasParameter("NoRotation", engine::AnimatorParameterType::Trigger));
    }
}

// All eight cells of the area carry the same size value as the anchor. A build that took each
// filled cell for an anchor would lay out more than one figure, which the count rules out.
TEST_F(RescueFigureTest, BuildingTheSameRecordAgainLaysOutTheSameFiguresOnce) {
    FigureRecord({{BoardPosition(3, 5), RescueGingerManSize::Size2x4}});
    Build();
    Build();
    ASSERT_EQ(board->ObjRescueGingerMan.size(), 1u);
    EXPECT_TRUE(Figure("3x5"));
    // Cell (4, 2) is in the figure's second column and lowest row, three below the anchor row: 5 -
    // 2 = 3.
    EXPECT_EQ(board->boardData->rescueGingerManSubPosY[4][2], 3);
}

TEST_F(RescueFigureTest, HolesUnderAFigureHoldNothingAndAFigureWithoutAnAnchorCellIsSkipped) {
    std::vector<std::string> rows = kFull;
    rows[9 - 1 - 5] = "R R R R . R R R R";  // row 5: (4, 5) is a hole
    rows[9 - 1 - 2] = "R . R R R R R R R";  // row 2: (1, 2) is a hole
    // The first figure has a hole under its second cell, the second has one under its anchor, and
    // the third runs past the right and the bottom edge.
    FigureRecord({{BoardPosition(3, 5), RescueGingerManSize::Size2x1},
                  {BoardPosition(1, 2), RescueGingerManSize::Size1x2},
                  {BoardPosition(8, 1), RescueGingerManSize::Size2x4}},
                 rows);
    // The capture has to exist before Build(), which is where the errors are logged.
    engine::LogCapture log;
    Build();
    const MapBoardData& data = *board->boardData;
    EXPECT_EQ(data.rescueGinerManSize[3][5], RescueGingerManSize::Size2x1);
    EXPECT_EQ(data.rescueGinerManSize[4][5], RescueGingerManSize::Null) << "a hole keeps nothing";
    EXPECT_TRUE(Figure("3x5"));
    EXPECT_FALSE(Figure("1x2")) << "no anchor cell, no figure";
    // Cell (1, 1) is on the board, yet it stays empty: without an anchor none of the area is
    // filled.
    EXPECT_EQ(data.rescueGinerManSize[1][1], RescueGingerManSize::Null);
    // Only its cells on the board: (8, 1) and (8, 0).
    EXPECT_TRUE(Figure("8x1"));
    EXPECT_EQ(data.rescueGinerManSize[8][0], RescueGingerManSize::Size2x4);
    // An exact count also shows that the hole under the first figure's second cell is no error.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 2) << "the missing anchor and the figure past the edge";

    // Checks at the holes and off the grid find no figure there.
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{4, 5}, {1, 2}, {1, 1}, {-1, 3}, {9, 9}})
        gm->CheckRescueGingerMan(x, y);
    // The figures at (3, 5) and (8, 1) are left, so the checks above freed neither of them.
    EXPECT_EQ(board->ObjRescueGingerMan.size(), 2u);
    // The hole and the positions past the edge do not keep a figure.
    gm->CheckRescueGingerMan(3, 5);
    // This asks at the lower cell, not at the anchor, and the figure filed under "8x1" must still
    // go. A check has to find its figure from any covered cell.
    gm->CheckRescueGingerMan(8, 0);
    EXPECT_FALSE(Figure("3x5"));
    EXPECT_FALSE(Figure("8x1"));
}

TEST_F(RescueFigureTest, RockCandyLosesALevelPerCrushAndItsLastOneCountsTheGoalAndFreesTheFigure) {
    // The figure covers (0, 1) and (0, 0), and both cells get rock candy, so clearing one of them
    // is not enough to free it.
    MapBoardData& record = FigureRecord({{BoardPosition(0, 1), RescueGingerManSize::Size1x2}});
    record.rockCandyTile[0][1] = 2;
    record.rockCandyTile[0][0] = 1;
    Build();
    const auto rock = static_cast<size_t>(game::CollectBlockType::RockCandy);
    // The level's goal entry is for the figures, so the rock candy counters are set by hand. Both
    // start at 5 so that a step to 4 can be read from either.
    gm->countOfEachTargetCount[rock] = gm->countOfEachTargetCountPreValue[rock] = 5;
    Slot* top = At(0, 1);
    ASSERT_TRUE(top->rockCandy.Get());
    EXPECT_EQ(top->rockCandy->Level(), 2);

    top->RockCandyCrush();
    EXPECT_EQ(top->rockCandy->Level(), 1);
    EXPECT_TRUE(top->IsExistRockCandy());
    EXPECT_EQ(gm->countOfEachTargetCount[rock], 5);

    // Cleared without counting: the other cell no longer covers the figure.
    At(0, 0)->RockCandyRemove();
    EXPECT_FALSE(At(0, 0)->IsExistRockCandy());
    EXPECT_EQ(gm->countOfEachTargetCount[rock], 5);
    // RockCandyRemove() leaves both the goal and the figure alone. The lower cell is cleared first
    // so that the crush below uncovers the last covered cell.
    EXPECT_TRUE(Figure("0x1")) << "nothing checked the figure yet";

    // This takes the level from 1 to 0. Only now does the goal drop, by one for the whole layer
    // and not by one per level.
    top->RockCandyCrush();
    EXPECT_FALSE(top->IsExistRockCandy());
    EXPECT_EQ(gm->countOfEachTargetCount[rock], 4);
    EXPECT_EQ(gm->countOfEachTargetCountPreValue[rock], 4);
    EXPECT_FALSE(Figure("0x1")) << "the last level's crush frees the figure";

    top->RockCandyCrush();
    EXPECT_EQ(gm->countOfEachTargetCount[rock], 4) << "a cleared layer counts no more";
}

TEST_F(RescueFigureTest, MakingRockCandyAgainReplacesTheCellsLayer) {
    BuildBoard({"R"});
    Slot* cell = At(0, 0);
    cell->GenerateRockCandy(1);
    // A Ref reads as null once its object is destroyed, where a plain pointer would dangle after
    // the second call.
    const engine::Ref<game::RockCandy> first = cell->rockCandy;
    cell->GenerateRockCandy(2);
    // The old layer is expected to be gone after a frame, not straight after the call.
    Step();
    EXPECT_FALSE(first.Get());
    ASSERT_TRUE(cell->rockCandy.Get());
    EXPECT_EQ(cell->rockCandy->Level(), 2);
    // An old layer left under the cell beside the new one would make this 2, even with the cell's
    // own link already correct.
    EXPECT_EQ(cell->gameObject().GetComponentsInChildren<game::RockCandy>(true).size(), 1u);
}

}  // namespace
}  // namespace boardtest

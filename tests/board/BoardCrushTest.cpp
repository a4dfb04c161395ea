// Board queries, the piece factories, AddPowerup and the crush entry points.
#include <functional>
#include <limits>

#include "BoardFixture.h"
#include "pieces/BlockInterface.h"
#include "play/ScoreManager.h"

namespace boardtest {
namespace {

// An obstacle that counts its hits and, when asked, accepts hits from a
// crushed neighbour.
class CountingBlock : public BlockInterface {
public:
    int hits = 0;
    bool sideHits = true;
    bool CanBeCrushedByNearSlot() const override { return sideHits; }
    // Counting is the whole effect: the block stays in its cell after a hit, so a second crush can
    // reach it again.
    void BlockCrush(int, int) override { ++hits; }
};

// The helpers are public because a case table's lambda calls PutBlock through a BoardCrushTest
// reference, which protected access from a test's derived class would not allow.
class BoardCrushTest : public BoardFixture {
public:
    // Links cell and block in both directions, since the block is made from a bare object and not
    // by the board's own build.
    CountingBlock* PutBlock(int x, int y, bool sideHits = true) {
        auto* b = world->CreateObject("Counting")->AddComponent<CountingBlock>();
        b->sideHits = sideHits;
        At(x, y)->SetBlock(b);
        b->slot = At(x, y);
        return b;
    }
    bool Crush(int x, int y, bool radius, bool includeChip, Side dir = Side::Null) {
        return board->SlotCrush(x, y, radius, ScoreType::ChipCrushByItemBlock, includeChip, 0, -1, dir, false, -1);
    }
};

TEST_F(BoardCrushTest, QueriesAnswerNoneOutsideTheBoardAndOnHoles) {
    BuildBoard({"R R", "R ."});
    EXPECT_EQ(At(1, 0), nullptr);
    EXPECT_EQ(At(-1, 0), nullptr);
    EXPECT_EQ(At(0, 9), nullptr);
    EXPECT_EQ(board->GetNearSlot(0, 0, Side::TopRight), At(1, 1));
    EXPECT_EQ(board->GetNearSlot(0, 0, Side::Left), nullptr);
    EXPECT_EQ(board->GetSlotFromSlotPosition(1, 1), At(1, 1));
    EXPECT_EQ(board->GetSlotFromSlotPosition(1, 0), nullptr);
    // Despite its name this query answers true for a position inside the 9 by 9 grid, whose last
    // cell is (8, 8), and false once x reaches 9.
    EXPECT_TRUE(board->IsInvalidCoordi(8, 8));
    EXPECT_FALSE(board->IsInvalidCoordi(9, 0));
    EXPECT_EQ(board->GetBlock(0, 0), nullptr);
}

TEST_F(BoardCrushTest, SlotPositionsAreCentredOnTheBoardWidth) {
    BuildBoard({"R"});
    const float x0 = board->slotGroup->transform().position().x;
    // The width is read at the call, not kept from the build. With 8 columns the middle falls
    // between columns 3 and 4, so column 0 stands at (0 - 3.5) * 68 = -238 from the group and
    // column 7 at 238.
    board->boardData->width = 8;
    EXPECT_FLOAT_EQ(board->GetSlotPosition(0, 4).x - x0, -238);
    EXPECT_FLOAT_EQ(board->GetSlotPosition(7, 4).x - x0, 238);
    EXPECT_EQ(board->retPosition, board->GetSlotPosition(7, 4));
}

TEST_F(BoardCrushTest, AnUncrushableCellRefusesTheHitButStillTriggersItsArea) {
    MapBoardData& record = Record({"N1 N2", "N3 N4"});
    // The section's top left cell is (0, 1) and it is 2 by 2, so it reaches down to (0, 0), the
    // cell crushed below.
    record.listMovingSlot.emplace_back(0, 1, 1, 1, 2, 2);
    Build();
    Step();
    At(0, 0)->canBeCrush = false;
    Chip* piece = ChipAt(0, 0);
    EXPECT_FALSE(Crush(0, 0, true, true));
    // The area is triggered although the call returned false, so the trigger must not depend on
    // the cell accepting the hit.
    EXPECT_TRUE(board->boardData->listMovingSlot[0].isTrigger);
    EXPECT_EQ(ChipAt(0, 0), piece);
    EXPECT_FALSE(piece->destroing);
    EXPECT_EQ(gm->Score(), 0);
}

TEST_F(BoardCrushTest, ACrushOnAHoleHitsTheNeighboursThatAcceptSideHits) {
    BuildBoard({"R R R", "R . R", "R R R"});
    CountingBlock* top = PutBlock(1, 2);
    CountingBlock* left = PutBlock(0, 1, false);
    CountingBlock* right = PutBlock(2, 1);
    At(2, 1)->canBeCrush = false;
    // The hole has no cell object, so the neighbours must be found from the coordinates; the
    // result is false even though the obstacle above was hit.
    EXPECT_FALSE(Crush(1, 1, true, true));
    EXPECT_EQ(top->hits, 1);
    EXPECT_EQ(left->hits, 0) << "it refuses hits from a neighbour";
    EXPECT_EQ(right->hits, 0) << "its cell cannot be hit";
    EXPECT_FALSE(Crush(1, 1, false, true)) << "no radius, no side hits";
    EXPECT_EQ(top->hits, 1);
}

TEST_F(BoardCrushTest, ACellWithItsOwnObstacleHitsOnlyThatOne) {
    BuildBoard({"R R R"});
    CountingBlock* own = PutBlock(1, 0);
    CountingBlock* side = PutBlock(0, 0);
    Chip* piece = ChipAt(1, 0);
    EXPECT_TRUE(board->BlockCrush(1, 0, true, -1, -1));
    EXPECT_EQ(own->hits, 1);
    EXPECT_EQ(side->hits, 0);
    // Marked as going, the obstacle still receives the call, so hits reaches 2, but the result
    // turns to false.
    own->destroying = true;
    EXPECT_FALSE(board->BlockCrush(1, 0, true, -1, -1)) << "already on its way out";
    EXPECT_EQ(own->hits, 2);
    EXPECT_EQ(ChipAt(1, 0), piece);
}

TEST_F(BoardCrushTest, AnInvulnerablePieceIsNeitherScoredNorDestroyed) {
    BuildBoard({"N1 N2"});
    Step();
    CountingBlock* block = PutBlock(1, 0);
    Chip* piece = ChipAt(0, 0);
    piece->SetMutekiTime(0.4f);
    Crush(0, 0, true, true);
    EXPECT_FALSE(piece->destroing);
    EXPECT_EQ(gm->Score(), 0);
    EXPECT_EQ(block->hits, 1) << "the obstacles beside it still take the hit";
}

TEST_F(BoardCrushTest, APlainPieceCrushedIsScoredAndLeavesItsCell) {
    BuildBoard({"N1 N2"});
    Step();
    gm->ComboCount = 2;
    Crush(0, 0, false, true);
    // 60 points times the combo of 2, added within the crush itself, before another frame runs.
    EXPECT_EQ(gm->Score(), 120);
    ASSERT_TRUE(StepUntilQuiet());
    EXPECT_EQ(ChipAt(0, 0), nullptr);
    ExpectCountersAtRest();
    ExpectGridMatchesCells();
}

TEST_F(BoardCrushTest, ACrushThatDestroysNoPieceScoresNothing) {
    struct Case {
        const char* name;
        std::function<void(BoardCrushTest&, Chip&)> prepare;
    } cases[] = {
        {"merging into a special", [](BoardCrushTest&, Chip& c) { c.CombineBomb(1, 0); }},
        {"already going", [](BoardCrushTest&, Chip& c) { c.DestroyChip(-1, Side::Null, false); }},
        {"its obstacle takes the hit", [](BoardCrushTest& t, Chip&) { t.PutBlock(0, 0); }},
        {"not destroyable", [](BoardCrushTest&, Chip& c) { c.destroyable = false; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh world per case keeps the obstacle or unfinished merge of one case out of the
        // next. It replaces the fixture's board and gm pointers, so the piece is looked up after
        // it.
        RestartWorld(3);
        BuildBoard({"N1 N2"});
        Step();
        Chip* piece = ChipAt(0, 0);
        c.prepare(*this, *piece);
        // Clears whatever the preparation may have scored, so the check covers the crush alone.
        gm->SetScore(0);
        Crush(0, 0, false, true);
        EXPECT_EQ(gm->Score(), 0);
        ASSERT_TRUE(StepUntilQuiet());
        ExpectCountersAtRest();
    }
}

TEST_F(BoardCrushTest, TheScoreHoldsAtItsLargestValueInsteadOfWrapping) {
    BuildBoard({"R"});
    constexpr int kMax = std::numeric_limits<int>::max();
    // Leaves room for 100 points, so the sum must stop at the largest int where a plain addition
    // would overflow.
    gm->SetScore(kMax - 100);
    gm->ComboCount = kMax / 10;  // a unit times this combo is beyond any int
    board->SetScore(0, 0, ScoreType::MixItem5x1to5x1, 0, 80);
    EXPECT_EQ(gm->Score(), kMax);
    board->SetScore(0, 0, ScoreType::Match3, 0, 0);
    EXPECT_EQ(gm->Score(), kMax);
    EXPECT_EQ(ScoreManager::Add(kMax - 1, 5), kMax);
    EXPECT_EQ(ScoreManager::Add(100, 60), 160);
}

TEST_F(BoardCrushTest, ALineBombHitAlongItsLineTurnsAcrossBeforeItFires) {
    struct Case {
        Powerup bomb;
        Side dir;
        ChipType fired;
    } cases[] = {
        {Powerup::ColorHBomb, Side::Left, ChipType::VBomb},
        {Powerup::ColorHBomb, Side::Top, ChipType::HBomb},
        {Powerup::ColorVBomb, Side::Bottom, ChipType::HBomb},
        {Powerup::ColorVBomb, Side::Right, ChipType::VBomb},
    };
    // An HBomb hit towards Left becomes a VBomb, while one hit towards Top already lies across the
    // hit and keeps its type; the vertical bombs mirror this.
    for (const Case& c : cases) {
        BuildBoard({"N1 N2 N3", "N4 N2 N1", "N3 N4 N2"});
        Step();
        board->AddPowerup(1, 1, c.bomb, 4);
        Crush(1, 1, false, true, c.dir);
        // Read without a frame in between: the turned bomb must already sit in the cell and be on
        // its way out when the call returns, with colour 4 kept through the turn.
        Chip* fired = ChipAt(1, 1);
        ASSERT_NE(fired, nullptr);
        EXPECT_EQ(fired->chipType, c.fired) << static_cast<int>(c.dir);
        EXPECT_EQ(fired->id, 4);
        EXPECT_TRUE(fired->destroing);
    }
}

TEST_F(BoardCrushTest, ScoresAreMultipliedByTheComboOutsideTheBonus) {
    BuildBoard({"R"});
    struct Case {
        int combo;
        bool bonus;
        ScoreType type;
        int extra, expected;
    } cases[] = {
        {0, false, ScoreType::Match3, 0, 60}, {3, false, ScoreType::Match3, 1, 240},
        {3, true, ScoreType::Match3, 1, 80},  {2, false, ScoreType::MakeItem5x1, 4, 560},
        {5, false, ScoreType::None, 3, 0},
    };
    // With combo 3 and one extra, Match3 gives 80 * 3 = 240, or a plain 80 in the bonus; combo 0
    // counts as 1, giving 60, and None gives 0 even at combo 5.
    for (const Case& c : cases) {
        gm->SetScore(0);
        gm->ComboCount = c.combo;
        gm->isBonusTime = c.bonus;
        board->SetScore(0, 0, c.type, 0, c.extra);
        EXPECT_EQ(gm->Score(), c.expected) << c.combo << " " << c.bonus;
    }
    board->SetScore(5, 5, ScoreType::Match3, 0, 0);
    EXPECT_EQ(gm->Score(), 0) << "no cell there";
}

TEST_F(BoardCrushTest, AddPowerupReplacesThePieceOrLeavesItForKindsWithoutAFactory) {
    BuildBoard({"N1 N2 N3 N4 N1 N2 N3 N4"});
    Chip* old = ChipAt(0, 0);
    // A kind or colour that cannot be made hands back the piece already in the cell, so a non-null
    // result is no proof of a new bomb; null is the answer where there is no cell.
    EXPECT_EQ(board->AddPowerup(0, 0, Powerup::CrossBomb, -1), old);
    EXPECT_EQ(board->AddPowerup(0, 0, Powerup::SimpleBomb, 9), old) << "no bomb of colour 9";
    EXPECT_EQ(ChipAt(0, 0), old);
    EXPECT_EQ(board->AddPowerup(5, 5, Powerup::SimpleBomb, -1), nullptr);

    Chip* bomb = board->AddPowerup(0, 0, Powerup::SimpleBomb, -1);
    ASSERT_NE(bomb, nullptr);
    EXPECT_EQ(bomb->chipType, ChipType::SimpleBomb);
    EXPECT_EQ(bomb->id, 0) << "the colour of the piece it replaced";
    EXPECT_EQ(ChipAt(0, 0), bomb);
    EXPECT_EQ(bomb->gameObject().name(), "Bomb_Red");
    EXPECT_FALSE(old->gameObject().activeSelf()) << "the old piece went back to its pool";

    for (int x = 1; x < 8; ++x) {
        Chip* line = board->AddPowerup(x, 0, Powerup::ColorRandomLineBomb, -1);
        ASSERT_NE(line, nullptr);
        EXPECT_TRUE(line->chipType == ChipType::HBomb || line->chipType == ChipType::VBomb);
    }
}

TEST_F(BoardCrushTest, AddPowerupOnAnEmptyCellDrawsItsColourFromTheBoardWeights) {
    BuildBoard({"E"});
    // assign(1, 2) makes a list with the single entry 2, so the draw has one outcome; the colour
    // argument -1 finds no piece here to copy from.
    board->boardData->dropRandomChipColor.assign(1, 2);  // weights that give only colour 2
    Chip* bomb = board->AddPowerup(0, 0, Powerup::ColorHBomb, -1);
    ASSERT_NE(bomb, nullptr);
    EXPECT_EQ(bomb->id, 2);
    EXPECT_EQ(bomb->gameObject().name(), "ColorHBombYellow");
}

TEST_F(BoardCrushTest, FactoriesMakeNothingForAColourOutsideTheSix) {
    BuildBoard({"E"});
    const engine::Vector3 p = At(0, 0)->transform().position();
    EXPECT_EQ(board->GetNewSimpleChip(0, 0, p, 6), nullptr);
    EXPECT_EQ(board->GetNewBomb(0, 0, p, -1, false), nullptr);
    EXPECT_EQ(ChipAt(0, 0), nullptr);
    Chip* special = board->GetNewColorVBomb(0, 0, p, 3, true);
    ASSERT_NE(special, nullptr);
    EXPECT_TRUE(special->isMuteki) << "a special made by a match is invulnerable for a moment";
    EXPECT_EQ(special->gameObject().name(), "ColorVBombGreen");
}

TEST_F(BoardCrushTest, ADelayedCrushHitsTheCellLater) {
    BuildBoard({"N1 N2"});
    Step();
    CountingBlock* block = PutBlock(1, 0);
    // 0.2 s is 10 frames at 50 fps: after 5 frames the hit is still pending, and after 15 it has
    // landed.
    board->DelaySlotCrush(0.2f, 1, 0, false, ScoreType::None, false, 0, -1, Side::Null, false, -1);
    Step(5);
    EXPECT_EQ(block->hits, 0);
    Step(10);
    EXPECT_EQ(block->hits, 1);
}

}  // namespace
}  // namespace boardtest

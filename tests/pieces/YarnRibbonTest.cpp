// Yarn and ribbons: button levels cut one per hit, threads unravelling up to
// the next button, knots cut one per hit and a knot-free chain rolling up
// ribbon by ribbon; the chain walks and the turns of their pictures.
#include <string>
#include <vector>

#include "board/BoardFixture.h"
#include "board/SlotGravity.h"
#include "pieces/Ribbon.h"
#include "pieces/Yarn.h"

namespace boardtest {
namespace {

using game::Ribbon;
using game::Side;
using game::Yarn;

// Board rows are given top down, so the last row is y = 0, and x counts from the left. Yarn comes
// from the row text, while ribbons are put on by hand with MakeRibbon and joined with Chain.
class YarnRibbonTest : public BoardFixture {
protected:
    void SetUp() override {
        BoardFixture::SetUp();
        engine::Log::SetEcho(false);
    }
    // Null for an empty cell and for a block of another kind alike, so a test that reads through
    // the result asserts it first. The cell itself must exist.
    Yarn* YarnAt(int x, int y) const { return dynamic_cast<Yarn*>(At(x, y)->GetBlock()); }
    // Frames of game time at the fixture's 50 fps.
    void StepSeconds(float seconds) { Step(static_cast<int>(seconds * 50 + 0.5f)); }
    // An effect of that name shown under the cell.
    bool ShowsEffect(int x, int y, const std::string& name) const {
        // Only direct children are searched. An inactive child of that name does not count and
        // does not end the search, so a switched-off copy cannot hide a showing one.
        for (engine::Transform* child : At(x, y)->transform().children())
            if (child->gameObject().name() == name && child->gameObject().activeSelf()) return true;
        return false;
    }
    // Lays a straight "H" ribbon and ties cell and ribbon to each other before Initialize and
    // CreateKnot run. Zero knots give a knot-free ribbon. No neighbour is linked here; that is
    // left to Chain.
    Ribbon* MakeRibbon(int x, int y, int knots) {
        Slot* cell = At(x, y);
        auto* ribbon = content->GetItem<Ribbon>("Obstacle_Ribbon", cell->transform().position());
        cell->SetBlock(ribbon);
        ribbon->slot = cell;
        ribbon->Initialize("H");
        ribbon->CreateKnot(knots, "H");
        return ribbon;
    }
    // Ribbons joined in the given order, each one's next the following one.
    static void Chain(const std::vector<Ribbon*>& ribbons, bool closed = false) {
        // Written as i + 1 < size because size() - 1 would wrap round to a huge number for an
        // empty list. The first ribbon's prev and the last one's next keep whatever they held
        // before.
        for (size_t i = 0; i + 1 < ribbons.size(); ++i) {
            ribbons[i]->nextRibbon = ribbons[i + 1];
            ribbons[i + 1]->prevRibbon = ribbons[i];
        }
        // Closing needs at least one ribbon, since front and back of an empty vector are
        // undefined.
        if (closed) {
            ribbons.back()->nextRibbon = ribbons.front();
            ribbons.front()->prevRibbon = ribbons.back();
        }
    }
};

TEST_F(YarnRibbonTest, TheBuildLaysThreadsButtonsAndLinks) {
    BuildBoard({"R:YARN.2 R:YARN R:YARN R:YARN.3 R"});
    Yarn* left = YarnAt(0, 0);
    Yarn* right = YarnAt(3, 0);
    ASSERT_TRUE(left && right);
    // The number after the dot is the button level; yarn without one is plain thread at level 0.
    EXPECT_EQ(left->clothButtonLevel, 2);
    EXPECT_EQ(right->clothButtonLevel, 3);
    for (int x = 1; x <= 2; ++x) {
        SCOPED_TRACE(x);
        Yarn* plain = YarnAt(x, 0);
        ASSERT_TRUE(plain);
        EXPECT_EQ(plain->gameObject().name(), "Yarn_" + std::to_string(x) + "x0");
        EXPECT_EQ(plain->clothButtonLevel, 0);
        EXPECT_TRUE(plain->HasThread(Side::Left) && plain->HasThread(Side::Right));
        EXPECT_EQ(plain->LinkedYarn(Side::Left), YarnAt(x - 1, 0));
        EXPECT_EQ(plain->LinkedYarn(Side::Right), YarnAt(x + 1, 0));
        // A cell under yarn has its gravity off; the unravelling tests check that it comes back on
        // when the yarn goes.
        EXPECT_FALSE(At(x, 0)->gravity);
        EXPECT_EQ(ChipAt(x, 0), nullptr);
        EXPECT_FALSE(plain->EnableBoosterHammer() || plain->CanBeCrushedByNearSlot());
    }
    // A thread runs only toward a neighbour that is yarn too, so each end of the row has one on
    // its inner side.
    EXPECT_TRUE(left->HasThread(Side::Right));
    EXPECT_FALSE(left->HasThread(Side::Left));
    EXPECT_TRUE(right->HasThread(Side::Left));
    EXPECT_TRUE(left->EnableBoosterHammer() && left->CanBeCrushedByNearSlot());
    EXPECT_FALSE(left->EnableBoosterCandyPack() || left->EnableBoosterCandyCrane());
    // The board data is indexed by x first, then y, and must agree with the blocks on the cells.
    EXPECT_EQ(board->boardData->blocks[1][0], game::IBlockType::Yarn);
    EXPECT_NE(ChipAt(4, 0), nullptr);
}

TEST_F(YarnRibbonTest, ALevelTwoButtonHitTwiceUnravelsEverySide) {
    // The button at (1, 1) has threads to the right and upward, each to a
    // button with no other thread.
    BuildBoard({". R:YARN.3 .", ". R:YARN .", "E R:YARN.2 R:YARN R:YARN.1", ". . ."});
    // The third of four rows is y = 1, so the threads lead over (2, 1) to the button at (3, 1) and
    // over (1, 2) to the one at (1, 3).
    Yarn* button = YarnAt(1, 1);
    ASSERT_TRUE(button);
    button->BlockCrush(-1, -1);
    EXPECT_EQ(button->clothButtonLevel, 1);
    EXPECT_TRUE(ShowsEffect(1, 1, "Eff_clothbutton_remove_hp2"));
    // The level drops at once but the pictures lag: the map is empty while the effect plays and
    // gets the entry for the new level only afterwards. Both halves are checked, on either side of
    // a 1.1 s wait.
    EXPECT_TRUE(button->dicClothButton.empty()) << "the level-2 picture went with the hit";
    StepSeconds(1.1f);
    ASSERT_TRUE(button->dicClothButton.contains(1)) << "the level-1 picture comes after the effect";
    EXPECT_EQ(YarnAt(1, 1), button);

    // The last cut destroys the button, after which the raw pointer must not be read. The Ref
    // gives null instead, so it is taken before the hit.
    const engine::Ref<Yarn> ref(button);
    button->BlockCrush(-1, -1);
    EXPECT_EQ(button->clothButtonLevel, 0);
    EXPECT_FALSE(button->EnableBoosterHammer());
    // Long enough for both threads to run out one after the other and for the far buttons to
    // follow.
    StepSeconds(4);
    EXPECT_FALSE(ref.Get());
    // The button, two threads and two far buttons. The far ones had levels 1 and 3 and were not
    // hit themselves, so a button without threads goes whatever its level.
    for (auto [x, y] : std::vector<std::pair<int, int>>{{1, 1}, {2, 1}, {3, 1}, {1, 2}, {1, 3}}) {
        SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
        EXPECT_EQ(At(x, y)->GetBlock(), nullptr) << "the far buttons lost their only thread and went too";
        EXPECT_TRUE(At(x, y)->gravity);
        EXPECT_EQ(board->boardData->blocks[x][y], game::IBlockType::None);
    }
}

TEST_F(YarnRibbonTest, CuttingTheNearButtonTakesTheFarButtonOnlyWhenNoThreadIsLeftOnIt) {
    struct Case {
        bool farHasAnotherThread;
    } cases[] = {{true}, {false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.farHasAnotherThread ? "another thread" : "no other thread");
        // Each case gets a new world, so all pointers are fetched again after the build.
        RestartWorld(5);
        if (c.farHasAnotherThread)
            BuildBoard({". . . R:YARN.1", ". . . R:YARN", "R:YARN.1 R:YARN R:YARN R:YARN.2"});
        else
            BuildBoard({"R:YARN.1 R:YARN R:YARN R:YARN.2"});
        Yarn* near = YarnAt(0, 0);
        // Only the far button needs a Ref: it is read after the wait and may be gone by then,
        // while the near one is not touched again after its hit.
        const engine::Ref<Yarn> far(YarnAt(3, 0));
        ASSERT_TRUE(near && far.Get());
        near->BlockCrush(-1, -1);
        StepSeconds(4);
        EXPECT_EQ(At(1, 0)->GetBlock(), nullptr);
        EXPECT_EQ(At(2, 0)->GetBlock(), nullptr);
        EXPECT_EQ(At(0, 0)->GetBlock(), nullptr);
        if (c.farHasAnotherThread) {
            ASSERT_TRUE(far.Get());
            // Losing a thread costs no level. The button stays at 2, its left side is cleared, and
            // the upward thread to (3, 1) is what keeps it on the board.
            EXPECT_EQ(far->clothButtonLevel, 2);
            EXPECT_FALSE(far->HasThread(Side::Left));
            EXPECT_TRUE(far->HasThread(Side::Top));
            EXPECT_EQ(far->LinkedYarn(Side::Left), nullptr);
            EXPECT_NE(YarnAt(3, 1), nullptr);
        } else {
            EXPECT_FALSE(far.Get()) << "whatever its level";
            EXPECT_EQ(At(3, 0)->GetBlock(), nullptr);
        }
    }
}

TEST_F(YarnRibbonTest, AHitDuringTheCutEffectIsNotUndoneByTheLatePicture) {
    BuildBoard({"R:YARN.3 R:YARN R:YARN.1 R"});
    Yarn* button = YarnAt(0, 0);
    button->BlockCrush(-1, -1);
    // Half a second falls inside the first cut's effect, before its picture for level 2 is due.
    StepSeconds(0.5f);
    button->BlockCrush(-1, -1);
    // 1.7 s after the first cut and 1.2 s after the second, so both pictures would have come by
    // now. A single entry with key 1 shows that the one for level 2 was dropped.
    StepSeconds(1.2f);
    EXPECT_EQ(button->clothButtonLevel, 1) << "the first cut's picture comes no more once a second cut followed";
    EXPECT_EQ(button->dicClothButton.size(), 1u);
    EXPECT_TRUE(button->dicClothButton.contains(1));
}

TEST_F(YarnRibbonTest, AThreeRibbonChainRollsUpOnceItsLastKnotIsCut) {
    BuildBoard({"E E E E"});
    Ribbon* first = MakeRibbon(0, 0, 1);
    Ribbon* middle = MakeRibbon(1, 0, 0);  // knots 1, 0, 2
    Ribbon* third = MakeRibbon(2, 0, 2);
    Chain({first, middle, third});
    // With no knot there is nothing to cut, so neither the hammer nor a crush next door may pick
    // this ribbon.
    EXPECT_FALSE(middle->EnableBoosterHammer() || middle->CanBeCrushedByNearSlot());
    EXPECT_TRUE(third->EnableBoosterHammer() && third->CanBeCrushedByNearSlot());
    const engine::Ref<Ribbon> refs[] = {first, middle, third};

    first->BlockCrush(-1, -1);
    // The first ribbon's only knot is cut, but two remain on the third. The walk along the chain
    // finds them and the roll-up must not start.
    StepSeconds(2);
    for (const auto& r : refs) EXPECT_TRUE(r.Get()) << "another ribbon still has knots";
    EXPECT_EQ(first->knotLevel, 0);
    middle->BlockCrush(-1, -1);
    StepSeconds(1);
    EXPECT_TRUE(refs[1].Get()) << "a knot-free ribbon not asked by a neighbour ignores hits";

    // Two cuts close together: the first cut's late knot picture must not
    // bring a knot back.
    third->BlockCrush(-1, -1);
    // Five frames are 0.1 s, well inside the first cut's effect. The level goes from 2 to 1 to 0
    // while that effect is still playing.
    Step(5);
    third->BlockCrush(-1, -1);
    EXPECT_EQ(third->knotLevel, 0);
    StepSeconds(0.8f);
    EXPECT_EQ(third->knotLevel, 0);
    EXPECT_TRUE(refs[0].Get() && refs[1].Get() && refs[2].Get()) << "the cut ribbon goes after its effect";
    // 1.3 s after the last cut: the ribbon that was cut has gone, while the far end of the chain
    // still waits for its neighbour.
    StepSeconds(0.5f);
    EXPECT_FALSE(refs[2].Get());
    EXPECT_TRUE(refs[0].Get()) << "the roll-up goes outward one ribbon at a time";
    StepSeconds(2);
    for (const auto& r : refs) EXPECT_FALSE(r.Get());
    for (int x = 0; x < 3; ++x) {
        EXPECT_EQ(At(x, 0)->GetBlock(), nullptr);
        EXPECT_TRUE(At(x, 0)->gravity);
    }
}

TEST_F(YarnRibbonTest, AChainRollsRoundItsCornerToItsEndPieceAndLeavesNothingBehind) {
    BuildBoard({". E", "E E"});
    Ribbon* start = MakeRibbon(0, 0, 1);
    Ribbon* corner = MakeRibbon(1, 0, 0);
    // MakeRibbon lays each piece as "H", so the shapes of the corner and the end are set by hand
    // before the hit starts the roll-up.
    corner->curRibbonName = "TL";
    Ribbon* end = MakeRibbon(1, 1, 0);
    end->curRibbonName = "SB";
    Chain({start, corner, end});
    // Capturing starts after the build, so the error count at the end covers the roll-up alone.
    engine::LogCapture log;
    start->BlockCrush(-1, -1);
    // Frame 63 lies between the first ribbon's cut effect and the end of the corner's own roll,
    // the time in which the pivot exists.
    StepSeconds(1.25f);
    // The roll enters the corner from (0, 0) on its left, so its direction is the way it travels,
    // not the side it came from.
    EXPECT_EQ(corner->startDir, Side::Right);
    bool pivot = false;
    for (engine::Transform* child : At(1, 0)->transform().children())
        pivot = pivot || child->gameObject().name() == "PivotParent";
    EXPECT_TRUE(pivot) << "the corner's roller turns about a pivot";
    StepSeconds(2);
    for (auto [x, y] : std::vector<std::pair<int, int>>{{0, 0}, {1, 0}, {1, 1}}) {
        EXPECT_EQ(At(x, y)->GetBlock(), nullptr);
        for (engine::Transform* child : At(x, y)->transform().children())
            EXPECT_NE(child->gameObject().name(), "PivotParent");
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0) << (log.Lines().empty() ? "" : log.Lines().front().text);
    engine::Pool* effects = world->pools().Find("GameEffect");
    // Nothing spawned would also hold if no effect had ever played; the parked counts below show
    // that they did play and were handed back.
    EXPECT_EQ(effects->CountSpawned(), 0);
    EXPECT_EQ(effects->CountParked("Eff_ribbon_rolling"), 2) << "both rollers went back to their pool";
    EXPECT_EQ(effects->CountParked("Eff_ribbon_rolling_end"), 1);
}

TEST_F(YarnRibbonTest, ChainWalksFindKnotsAndTurnLinksAwayFromTheStart) {
    BuildBoard({"E E E E E"});
    std::vector<Ribbon*> loop;
    for (int x = 0; x < 4; ++x) loop.push_back(MakeRibbon(x, 0, 1));
    // Setting the level directly cuts nothing, so no effect or roll-up starts and the walks can be
    // tested by themselves.
    for (Ribbon* r : loop) r->knotLevel = 0;
    Chain(loop, true);
    EXPECT_TRUE(board->CheckCanRemoveRibbonBlock(0, 0, loop[0])) << "a closed knot-free loop";
    loop[0]->knotLevel = 2;
    EXPECT_TRUE(board->CheckCanRemoveRibbonBlock(0, 0, loop[0])) << "the start's own knot is not looked at";
    loop[0]->knotLevel = 0;
    // Ribbon 2 lies opposite the start, two links away whichever way the loop is walked.
    loop[2]->knotLevel = 1;
    EXPECT_FALSE(board->CheckCanRemoveRibbonBlock(0, 0, loop[0]));
    EXPECT_FALSE(board->CheckCanRemoveRibbonBlock(0, 0, nullptr));

    // Other link: the previous one unless it is the start.
    EXPECT_EQ(loop[1]->GetOtherRibbon(loop[0]), loop[2]);
    EXPECT_EQ(loop[1]->GetOtherRibbon(loop[2]), loop[0]);
    EXPECT_EQ(loop[1]->GetOtherRibbon(nullptr), loop[0]);

    // A closed loop of four turned from its first ribbon: both walks meet on
    // the opposite ribbon, which loses its links.
    loop[2]->knotLevel = 0;
    // One walk goes 0, 1, 2 and the other 0, 3, 2. Ribbons 1 and 3 keep the links Chain gave them,
    // and only the meeting point is cleared.
    board->ReplaceRibbonLink(0, 0, loop[0]);
    EXPECT_EQ(loop[3]->nextRibbon.Get(), loop[0]);
    EXPECT_EQ(loop[3]->prevRibbon.Get(), loop[2]);
    EXPECT_EQ(loop[1]->prevRibbon.Get(), loop[0]);
    EXPECT_EQ(loop[1]->nextRibbon.Get(), loop[2]);
    EXPECT_EQ(loop[2]->prevRibbon.Get(), nullptr);
    EXPECT_EQ(loop[2]->nextRibbon.Get(), nullptr);

    // An open chain turned from its middle; a knot stops the walk.
    Ribbon* a = MakeRibbon(4, 0, 1);
    a->knotLevel = 0;
    Ribbon* b = loop[0];
    Ribbon* c = loop[1];
    // Chain leaves the outer links of its ends alone, so without these resets c would still lead
    // on to the old loop's ribbon 2.
    b->prevRibbon.Reset();
    b->nextRibbon.Reset();
    c->prevRibbon.Reset();
    c->nextRibbon.Reset();
    Chain({a, b, c});
    a->prevRibbon = c;  // a broken chain that leads round in circles: the walks still end
    board->ReplaceRibbonLink(0, 0, b);
    EXPECT_EQ(a->nextRibbon.Get(), b);
    EXPECT_EQ(c->prevRibbon.Get(), b);
}

TEST_F(YarnRibbonTest, DirectionsAndTurnsFollowTheirTables) {
    BuildBoard({"E E E", "E E E", "E E E"});
    Ribbon* centre = MakeRibbon(1, 1, 1);
    // The cell passed in is where the roll comes from and the answer points away from it: the cell
    // on the left gives Right, the one below gives Top. The ribbon's own cell has no direction.
    struct Dir {
        int x, y;
        Side expected;
    } dirs[] = {{0, 1, Side::Right}, {2, 1, Side::Left}, {1, 0, Side::Top}, {1, 2, Side::Bottom}, {1, 1, Side::Null}};
    for (const Dir& d : dirs) EXPECT_EQ(centre->GetDirectionStartEffect(At(d.x, d.y)), d.expected) << d.x << d.y;

    using V = engine::Vector3;
    EXPECT_EQ(Ribbon::KnotRotation("H"), (V{0, 0, 0}));
    EXPECT_EQ(Ribbon::KnotRotation("V"), (V{0, 0, 270}));
    const std::pair<Side, V> rollers[] = {{Side::Right, {0, 180, 0}},
                                          {Side::Left, {0, 0, 0}},
                                          {Side::Top, {0, 180, 270}},
                                          {Side::Bottom, {0, 0, 90}}};
    for (auto [side, turn] : rollers) EXPECT_EQ(Ribbon::RollerRotation(side), turn) << static_cast<int>(side);
    // Straight pieces turn by side, corners by name. Two names share each corner turn: BL and ST
    // 0, TL and SR 270, TR and SB 180, BR and SL 90. V toward Top is not flipped about y, unlike
    // the roller's turn for Top.
    struct Shape {
        const char* name;
        Side dir;
        V turn;
    } shapes[] = {{"H", Side::Right, {0, 180, 0}}, {"H", Side::Left, {0, 0, 0}},  {"V", Side::Top, {0, 0, 270}},
                  {"V", Side::Bottom, {0, 0, 90}}, {"BL", Side::Top, {0, 0, 0}},   {"ST", Side::Left, {0, 0, 0}},
                  {"TL", Side::Left, {0, 0, 270}}, {"SR", Side::Top, {0, 0, 270}}, {"TR", Side::Top, {0, 0, 180}},
                  {"SB", Side::Top, {0, 0, 180}},  {"BR", Side::Top, {0, 0, 90}},  {"SL", Side::Top, {0, 0, 90}}};
    for (const Shape& s : shapes) EXPECT_EQ(Ribbon::EffectRotation(s.name, s.dir), s.turn) << s.name;
    // The offset points against the side, so Top ends at y = -34 and Right at x = -34. Null leaves
    // the roller in the middle.
    const std::pair<Side, V> ends[] = {{Side::Top, {0, -34, 0}},
                                       {Side::Bottom, {0, 34, 0}},
                                       {Side::Right, {-34, 0, 0}},
                                       {Side::Left, {34, 0, 0}},
                                       {Side::Null, {0, 0, 0}}};
    for (auto [side, at] : ends) EXPECT_EQ(Ribbon::RollerEndPosition(side), at) << static_cast<int>(side);
}

}  // namespace
}  // namespace boardtest

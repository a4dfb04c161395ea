// The cell layers of the jelly and milk goals: painting jelly, the opening
// flights, one milk-fill step of the road and its sources, the cracker milk
// rows, and the road gates of a sub-board.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "BoardFixture.h"
#include "engine/SpriteRenderer.h"
#include "foundation/Utils.h"
#include "play/CPanelGameUI.h"
#include "play/HeadlessRun.h"

namespace boardtest {
namespace {

// Plays small boards frame by frame and checks the flags, goal counters, layers and effects that
// jelly and milk leave on their cells. A test records rows, sets the goal, builds, acts on a cell
// or on the board, then steps frames until the timed part is due. SetUp hooks the effect pool, so
// each spawn from it lands in one log that the tests search by name. The goal has to be in place
// before the build, since the build prepares the cells for it. Frames last 0.02 s, which is how
// the step counts relate to the times in the messages.
class JellyMilkTest : public BoardFixture {
protected:
    // The base set-up goes first because the hook below reaches the effect pool through the world
    // it makes.
    void SetUp() override {
        BoardFixture::SetUp();
        HeadlessRun::RegisterEffectStandIns();
        // The name is copied at spawn time, so a later search reads the log alone and never has to
        // follow a reference whose object may be gone.
        world->pools().Find("GameEffect")->OnSpawned([this](engine::GameObject& obj) {
            spawned.push_back({&obj, obj.name()});
        });
    }

    struct Spawned {
        engine::Ref<engine::GameObject> obj;
        std::string name;
    };
    // Returns copies in spawn order. An effect that has gone back to the pool stays in the log, so
    // the size counts spawns since the log was last cleared, not effects still alive.
    std::vector<Spawned> Named(const std::string& name) const {
        std::vector<Spawned> found;
        for (const Spawned& s : spawned)
            if (s.name == name) found.push_back(s);
        return found;
    }
    // Turns above the half circle become negative, so 270 reads as -90. The limit is 180.5 rather
    // than 180 because a half turn may come back as 180.01, which would otherwise read as -179.99
    // and miss an expected 180.
    static float ZTurn(const engine::GameObject& obj) {
        float z = obj.transform().eulerAngles().z;
        return z > 180.5f ? z - 360 : z;
    }
    // An empty reference also counts as not shown. A test that means "there is a layer, but
    // hidden" must check the reference itself as well.
    static bool Shown(const engine::Ref<engine::SpriteRenderer>& layer) {
        const engine::SpriteRenderer* r = layer.Get();
        return r && r->enabled();
    }

    // The goal is written between recording the rows and building, so the build already sees a
    // jelly level. The collect counters are set up last; JellyLeft reads them.
    void JellyLevel(const std::vector<std::string>& rows, int jellyGoal) {
        Record(rows);
        level->target = GoalTarget::Jelly;
        level->collectBlocks[0] = MapDataCollectBlock{"J", jellyGoal};
        Build();
        gm->SetupCollectGoals();
    }
    // One more sub-board of the level, made from the same rows.
    void AddSubBoard(const std::vector<std::string>& rows) {
        // Call this after Record and before Build. With a second board in the list the first is no
        // longer the last one, which decides whether its exit gate is kept.
        PacketGameMapData packet;
        packet.board_data = BoardText(rows);
        packet.drop_block_prob = "25,25,25,25,0,0";
        level->listBoardData.push_back(std::make_shared<MapBoardData>(packet));
    }
    // Counts down from the goal: with a goal of 10, one counted paint leaves 9.
    int JellyLeft() const { return gm->countOfEachTargetCount[static_cast<int>(CollectBlockType::Jelly)]; }

    std::vector<Spawned> spawned;
};

// --- Jelly ---------------------------------------------------------------------

TEST_F(JellyMilkTest, ACrushPaintsOnceAndCountsOnlyWhenAsked) {
    JellyLevel({"R R R", "R R R"}, 10);
    Slot* cell = At(0, 0);
    ASSERT_TRUE(cell->JellyLayer) << "every cell of a jelly board has a hidden layer";
    EXPECT_FALSE(Shown(cell->JellyLayer));

    // The flag, the count and the effect change within the call itself; only the visible layer is
    // delayed.
    cell->PaintJelly(true);
    EXPECT_TRUE(cell->IsPaintedJelly);
    EXPECT_EQ(JellyLeft(), 9);
    EXPECT_EQ(Named("Eff_Jam_make").size(), 1u);
    // 65 frames are 1.3 s and the next 10 bring it to 1.5 s, so the two checks stand on either
    // side of the 1.4 s delay.
    Step(65);
    EXPECT_FALSE(Shown(cell->JellyLayer)) << "the jelly shows only after 1.4 s";
    Step(10);
    EXPECT_TRUE(Shown(cell->JellyLayer));

    cell->PaintJelly(true);
    EXPECT_EQ(JellyLeft(), 9) << "a painted cell is not counted again";
    EXPECT_EQ(Named("Eff_Jam_make").size(), 1u);

    // A fresh cell is used here, so the unchanged count comes from the argument and not from the
    // cell being painted already.
    At(1, 0)->PaintJelly(false);
    EXPECT_TRUE(At(1, 0)->IsPaintedJelly);
    EXPECT_EQ(JellyLeft(), 9) << "painted without counting";
}

TEST_F(JellyMilkTest, NoPaintOnARailCellOrOutsideAJellyLevel) {
    // Both paints below ask for counting, so a goal still at 10 shows that they were refused and
    // not merely left uncounted.
    JellyLevel({"R R R"}, 10);
    At(0, 0)->isRailRoad = true;
    At(0, 0)->PaintJelly(true);
    EXPECT_FALSE(At(0, 0)->IsPaintedJelly);
    // The second cell is no rail cell, so only the changed goal can stop its paint.
    level->target = GoalTarget::Score;
    At(1, 0)->PaintJelly(true);
    EXPECT_FALSE(At(1, 0)->IsPaintedJelly);
    EXPECT_EQ(JellyLeft(), 10);
    EXPECT_TRUE(spawned.empty());
}

TEST_F(JellyMilkTest, TheOpeningFlightArcsAboveItsStartAndLaysTheTileWithoutCounting) {
    auto* panel = world->CreateObject("Panel")->AddComponent<CPanelGameUI>();
    const engine::Vector3 icon{-400, 900, 0};
    // The flight starts from this position, so it is registered before the board sends anything
    // off.
    panel->SetCollectObjectGameCameraPosition(CollectBlockType::Jelly, icon);
    JellyLevel({"R R R", "R R:J R", "R R R"}, 10);
    Slot* tile = At(1, 1);
    const engine::Vector3 target = board->GetSlotPosition(1, 1);
    // The start must be above the cell, or a highest point above the icon would say nothing about
    // the arc.
    ASSERT_LT(target.y, icon.y);

    board->GenerateJellyFirst();
    // The tile is marked as painted when the flight is ordered, while the shared completion flag
    // waits for the landing.
    EXPECT_TRUE(tile->IsPaintedJelly);
    EXPECT_FALSE(Slot::isFirstJellyComplete);
    // 49 frames are 0.98 s, just short of the wait, and two more pass it.
    Step(49);
    EXPECT_TRUE(Named("Eff_jam_yellow_attack").empty()) << "the flight waits 1 s";
    Step(2);
    const auto blobs = Named("Eff_jam_yellow_attack");
    ASSERT_EQ(blobs.size(), 1u);
    const engine::Ref<engine::GameObject> blob = blobs.front().obj;
    float highest = -1e9f;
    int frames = 0;
    // The cap of 200 frames, 4 s, ends the loop if the flight never lands, and the assertion after
    // it then fails instead of the test hanging.
    while (!Slot::isFirstJellyComplete && frames < 200) {
        // The height is read before each step because the landing frame gives the blob back to the
        // pool.
        highest = std::max(highest, blob->transform().position().y);
        Step();
        ++frames;
    }
    ASSERT_TRUE(Slot::isFirstJellyComplete);
    EXPECT_NEAR(frames, 50, 3) << "one second of flight at speed 1";
    // The curve's control point is 300 above the icon, so the blob rises
    // above the icon before coming down onto the cell.
    EXPECT_GT(highest, icon.y + 40);
    EXPECT_FALSE(world->pools().Find("GameEffect")->IsSpawned(blob.Get())) << "the blob went back at once";
    EXPECT_EQ(Named("Eff_jam_yellow_damage").size(), 1u);
    EXPECT_TRUE(Shown(tile->JellyLayer));
    EXPECT_EQ(JellyLeft(), 10) << "the opening tiles count nothing";
    EXPECT_FALSE(At(0, 0)->IsPaintedJelly);
}

TEST_F(JellyMilkTest, AJellyBoardWithoutAFlightMarksTheFirstJellyAtOnce) {
    JellyLevel({"R R R"}, 10);
    // The flag is static and outlives a board, so each build has to clear it. With no flight there
    // is no landing to set it, and GenerateJellyFirst must do so itself.
    EXPECT_FALSE(Slot::isFirstJellyComplete) << "the build clears it";
    board->GenerateJellyFirst();
    EXPECT_TRUE(Slot::isFirstJellyComplete);

    // A tile that cannot be painted (a rail cell) gives no flight either.
    JellyLevel({"R:J R R"}, 10);
    // The rail mark is set after the build but before the flights are chosen, so the jelly tile
    // exists and is passed over.
    At(0, 0)->isRailRoad = true;
    board->GenerateJellyFirst();
    EXPECT_TRUE(Slot::isFirstJellyComplete);
}

// --- Milk ----------------------------------------------------------------------

class MilkFillTest : public JellyMilkTest {
protected:
    // A 3 by 3 road board; the centre cell is filled from its neighbours.
    void RoadBoard(int enterX = -1, int enterY = -1, const std::vector<std::string>& rows = {"R R R", "R R R", "R R R"}) {
        // The record is edited in place and must be complete before Build reads it. Gate
        // coordinates of -1 mean no entry gate, which leaves the neighbours as the only source of
        // milk.
        MapBoardData& record = Record(rows);
        record.gateEnterX = enterX;
        record.gateEnterY = enterY;
        level->target = GoalTarget::Marzipath;
        Build();
        spawned.clear();  // the gate's own effects
    }
};

TEST_F(MilkFillTest, SourcesOfOneFillStep) {
    // A full straight neighbour gives a flow from its side. A full diagonal one gives a flow only
    // if the straight neighbour beside it has started to fill, and no straight flow is given.
    struct Case {
        const char* name;
        std::vector<Side> filled;   // neighbours full of milk
        std::vector<Side> started;  // neighbours whose fill has started
        const char* effect;
        std::vector<float> turns;
    };
    // An unturned flow comes from the bottom, so top is 180, right 90 and left -90. A diagonal
    // flow takes the turn of the straight side it lies beside: top-left beside top is 180,
    // bottom-left beside left is -90.
    const Case cases[] = {
        {"top", {Side::Top}, {}, "Eff_fillmilk", {180}},
        {"bottom", {Side::Bottom}, {}, "Eff_fillmilk", {0}},
        {"right", {Side::Right}, {}, "Eff_fillmilk", {90}},
        {"left", {Side::Left}, {}, "Eff_fillmilk", {-90}},
        {"two straight", {Side::Top, Side::Left}, {}, "Eff_fillmilk", {180, -90}},
        {"straight wins over diagonal", {Side::Top, Side::TopRight}, {Side::Top}, "Eff_fillmilk", {180}},
        {"top-left beside top", {Side::TopLeft}, {Side::Top}, "Eff_fillmilk_diagonal", {180}},
        {"top-right beside right", {Side::TopRight}, {Side::Right}, "Eff_fillmilk_diagonal", {90}},
        {"bottom-right beside bottom", {Side::BottomRight}, {Side::Bottom}, "Eff_fillmilk_diagonal", {0}},
        {"bottom-left beside left", {Side::BottomLeft}, {Side::Left}, "Eff_fillmilk_diagonal", {-90}},
        {"diagonal with nothing beside", {Side::TopLeft}, {Side::Bottom}, nullptr, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new board for each case drops the milk flags of the previous one and empties the
        // effect log, so the totals below belong to this case alone.
        RoadBoard();
        Slot* centre = At(1, 1);
        for (Side s : c.filled) centre->Item(s)->IsFilledSweet = true;
        for (Side s : c.started) centre->Item(s)->isFillSweet = true;
        centre->FillMilk();
        // The case without an effect still needs a name to search for. Its list of turns is empty,
        // and the total of spawned effects then rules out both kinds.
        const auto flows = Named(c.effect ? c.effect : "Eff_fillmilk");
        ASSERT_EQ(flows.size(), c.turns.size());
        EXPECT_EQ(spawned.size(), c.turns.size()) << "no flow of the other kind";
        // Flows are compared in spawn order, so "two straight" also fixes that the top side is
        // served before the left.
        for (size_t i = 0; i < flows.size(); ++i) EXPECT_NEAR(ZTurn(*flows[i].obj), c.turns[i], 0.01f);
        EXPECT_EQ(gm->fillingMilkEffectCount, static_cast<int>(c.turns.size()));
        // 13 frames are 0.26 s, one frame past the fill time.
        Step(13);
        EXPECT_TRUE(centre->IsFilledSweet) << "full after 0.24 s, with or without a source";
    }
}

TEST_F(MilkFillTest, AFillStepsThroughItsTimesAndReleasesItsEffects) {
    RoadBoard(1, 0);
    Slot* gate = At(1, 0);
    // Both calls fall in the same frame, before isFillSweet is marked, so that flag cannot be what
    // stops the second flow.
    gate->FillMilk();
    gate->FillMilk();  // a side gives its flow once
    const auto flows = Named("Eff_fillmilk");
    ASSERT_EQ(flows.size(), 1u) << "the entry gate is its own source";
    EXPECT_NEAR(ZTurn(*flows[0].obj), 0, 0.01f) << "from the bottom side of the board";
    EXPECT_FALSE(gate->isFillSweet) << "marked at the end of the frame";
    EXPECT_FALSE(Shown(gate->MilkLayer));
    Step();
    EXPECT_TRUE(gate->isFillSweet);
    EXPECT_FALSE(gate->IsEnableContinuousDiagonalFill());
    // Seven frames in, 0.14 s, the cell already lets milk on across a corner although it is not
    // full until 0.24 s.
    Step(6);
    EXPECT_TRUE(gate->IsEnableContinuousDiagonalFill());
    EXPECT_FALSE(gate->IsFilledSweet);
    Step(6);
    EXPECT_TRUE(gate->IsFilledSweet);
    EXPECT_TRUE(Shown(gate->MilkLayer));
    EXPECT_EQ(gate->MilkLayer->sprite, gm->SpriteFilledMilk);
    EXPECT_EQ(gm->fillingMilkEffectCount, 1) << "busy until the flow ends";
    // The flow outlasts the fill: the counter drops only when the effect returns to the pool, not
    // when the cell is full.
    Step(40);
    EXPECT_EQ(gm->fillingMilkEffectCount, 0);
    EXPECT_FALSE(world->pools().Find("GameEffect")->IsSpawned(flows[0].obj.Get()));
    // An extra release with the counter at 0 checks that it is held there; a negative value would
    // hide a later flow that is still running.
    gate->InvokeBubbleEffectDespawn();
    EXPECT_EQ(gm->fillingMilkEffectCount, 0) << "never below 0";
}

// The spread rests after a pass that filled nothing. Each change that can let
// milk into one more cell wakes it: the cell is filled on the next pass, and
// the fixture's check mode counts a rest that missed it.
TEST_F(MilkFillTest, ARestingSpreadWakesForEachChangeThatLetsMilkIn) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        std::function<void(BoardManager&)> setUp;   // before the first pass
        std::function<void(BoardManager&)> change;  // by the game's own paths
        // A fill takes 12 frames, so 16 passes let (1,0) turn full and the next cell start. The
        // diagonal case has only 3, too few for (1,0) to be full, so its milk must come across the
        // corner.
        int passes;                                 // spread passes, a frame after each
        BoardPosition fills;
    };
    const Case cases[] = {
        {"a neighbour turns full", {"R R R", "R R R", "R R R"}, [](BoardManager&) {},
         [](BoardManager& b) { b.GetSlot(1, 0)->FillMilk(); }, 16, {1, 1}},
        // Both straight neighbours of the full corner hold rock candy, so
        // only the diagonal can take the milk on, once a fill beside it starts.
        {"a diagonal opens", {"R R R", "R R R", "R R R"},
         [](BoardManager& b) {
             b.GetSlot(0, 0)->IsFilledSweet = true;
             b.GetSlot(1, 0)->GenerateRockCandy(1);
             b.GetSlot(0, 1)->GenerateRockCandy(1);
         },
         [](BoardManager& b) { b.GetSlot(1, 0)->FillMilk(); }, 3, {1, 1}},
        {"a rock candy is crushed away", {"R R"},
         [](BoardManager& b) {
             b.GetSlot(0, 0)->IsFilledSweet = true;
             b.GetSlot(1, 0)->GenerateRockCandy(1);
         },
         [](BoardManager& b) { b.GetSlot(1, 0)->RockCandyCrush(); }, 2, {1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RoadBoard(-1, -1, c.rows);
        c.setUp(*board);
        // The first pass takes whatever the set-up allows; the second finds nothing and puts the
        // spread to rest, the state each change must end.
        gm->SpreadMilk();
        Step();
        gm->SpreadMilk();  // nothing to fill: rests
        Slot* target = At(c.fills.x, c.fills.y);
        ASSERT_FALSE(target->isFillSweet);
        c.change(*board);
        for (int i = 0; i < c.passes; ++i) {
            // The frame comes before the pass because a started fill is marked only at the end of
            // its frame. For the same reason one more frame follows the last pass.
            Step();
            gm->SpreadMilk();
        }
        Step();
        EXPECT_TRUE(target->isFillSweet) << "the spread woke and started the fill";
    }
}

TEST_F(JellyMilkTest, CrackerMilkRows) {
    level->target = GoalTarget::CollectCracker;
    BuildBoard({"R R R", "R R R", "R R R", "R R R"});
    EXPECT_EQ(gm->curOreoMilkHeight, 0) << "no milk tile";

    level->target = GoalTarget::CollectCracker;
    // Rows are written top first, so the three tiles lie at heights 2, 1 and 0 from left to right.
    // The milk height is the highest of them, and the build shows the tiles themselves, not whole
    // rows.
    BuildBoard({"R R R", "R R R", "R:MK R R", "R R:MK R", "R R R:MK"});
    EXPECT_EQ(gm->curOreoMilkHeight, 2);
    EXPECT_TRUE(Shown(At(0, 2)->MilkLayer));
    EXPECT_FALSE(Shown(At(1, 2)->MilkLayer));

    // Rows -1 and 5 are both outside this board of five rows and must be ignored; the top row,
    // next to the upper limit, stays dry.
    board->GenerateMilkTileRow(-1);
    board->GenerateMilkTileRow(board->BoardHeight());
    for (int x = 0; x < 3; ++x) EXPECT_FALSE(Shown(At(x, 4)->MilkLayer));
    board->GenerateMilkTileRow(3);
    for (int x = 0; x < 3; ++x) {
        EXPECT_TRUE(Shown(At(x, 3)->MilkLayer));
        EXPECT_FALSE(Shown(At(x, 4)->MilkLayer));
    }
}

// --- Road gates ----------------------------------------------------------------

TEST_F(JellyMilkTest, GatesLieOnTheirBoardSideRowsFirst) {
    struct Case {
        int x, y;
        Side side;
        engine::Vector3 offset;
        float turn;
    };
    const float o = board->arrowOffset;
    // A corner lies on two sides and takes top or bottom before left or right: (0,0) gives Bottom
    // and (8,8) gives Top. A cell inside the board, such as (4,4), falls through to Right with no
    // offset and no turn.
    const Case cases[] = {
        {4, 0, Side::Bottom, {0, -o, 0}, 180}, {0, 0, Side::Bottom, {0, -o, 0}, 180},
        {4, 8, Side::Top, {0, o, 0}, 0},       {0, 4, Side::Left, {-o, 0, 0}, 90},
        {8, 4, Side::Right, {o, 0, 0}, -90},   {8, 8, Side::Top, {0, o, 0}, 0},
        {4, 4, Side::Right, {0, 0, 0}, 0},
    };
    const std::vector<std::string> rows(9, "R R R R R R R R R");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        // Two sub-boards: the first keeps its exit gate.
        MapBoardData& record = Record(rows);
        record.gateEnterX = 2;
        record.gateEnterY = 0;
        record.gateExitX = c.x;
        record.gateExitY = c.y;
        AddSubBoard(rows);
        level->target = GoalTarget::Marzipath;
        Build();
        EXPECT_EQ(board->GetGateDirection(c.x, c.y), c.side);
        engine::GameObject* exit = board->objMarzipathGateExit.Get();
        ASSERT_TRUE(exit);
        // The difference from the cell's own position leaves only the push outwards, whatever the
        // place of the board.
        const engine::Vector3 at = exit->transform().position() - At(c.x, c.y)->transform().position();
        EXPECT_NEAR(at.x, c.offset.x, 0.01f);
        EXPECT_NEAR(at.y, c.offset.y, 0.01f);
        EXPECT_NEAR(ZTurn(*exit), c.turn, 0.01f);
        EXPECT_TRUE(board->objMarzipathGateExitArrow);
    }
}

TEST_F(JellyMilkTest, TheLastSubBoardHasNoExitAndAFullExitPoursMilk) {
    const std::vector<std::string> rows{"R R R", "R R R"};
    MapBoardData& record = Record(rows);
    record.gateEnterX = 0;
    record.gateEnterY = 0;
    record.gateExitX = 2;
    record.gateExitY = 1;
    level->target = GoalTarget::Marzipath;
    Build();
    // With a single board in the level this one is the last, so the build replaces the recorded
    // exit (2,1) by -1 and places no gate.
    EXPECT_EQ(board->boardData->gateExitX, -1);
    EXPECT_EQ(board->boardData->gateExitY, -1);
    EXPECT_FALSE(board->objMarzipathGateExit);
    ASSERT_TRUE(board->objMarzipathGateEnter);
    EXPECT_EQ(board->objMarzipathGateEnter->transform().childCount(), 1) << "milk pours in";

    // Two sub-boards: the entry's milk starts once per gate placed, and the
    // exit pours once when its cell first fills.
    AddSubBoard(rows);
    // The exit is set again because the first build left it at -1.
    record.gateExitX = 2;
    record.gateExitY = 1;
    Build();
    EXPECT_EQ(board->objMarzipathGateEnter->transform().childCount(), 2);
    engine::GameObject* exit = board->objMarzipathGateExit.Get();
    ASSERT_TRUE(exit);
    // The arrow is held by a reference that turns empty when the object goes, which is what the
    // check below reads; a plain pointer would dangle.
    const engine::Ref<engine::GameObject> arrow = board->objMarzipathGateExitArrow;
    ASSERT_TRUE(arrow);
    Slot* cell = At(2, 1);
    // The cell is filled again on each of 12 frames, so a single child on the exit at the end
    // shows that repeated fills do not pour again.
    for (int i = 0; i < 12; ++i) {
        cell->FillMilk();
        Step();
    }
    Step(12);
    EXPECT_TRUE(cell->IsFilledSweet);
    EXPECT_FALSE(arrow) << "the arrow goes when milk reaches the exit";
    EXPECT_EQ(exit->transform().childCount(), 1);
}

}  // namespace
}  // namespace boardtest

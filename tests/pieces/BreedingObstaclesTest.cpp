// The obstacles that make things on the board: green slime growing children
// over pieces, pastry bags shooting chocolate jails and candy factories
// throwing jam, with their stuns, skips and boosters.
#include <algorithm>
#include <set>
#include <utility>

#include "board/BoardFixture.h"
#include "board/RefOf.h"
#include "board/SlotGravity.h"
#include "engine/Log.h"
#include "engine/SpriteRenderer.h"
#include "level/MapDataGeneratorDrop.h"
#include "pieces/BoosterMagicHammer.h"
#include "pieces/CandyFactory.h"
#include "pieces/ChocolateJail.h"
#include "pieces/GreenSlimeChild.h"
#include "pieces/GreenSlimeParent.h"
#include "pieces/PastryBag.h"
#include "pieces/PieceSpawn.h"
#include "pieces/RainbowChipMixEffect.h"

namespace boardtest {
namespace {

// The steps that turn seconds into frames rely on this rate: 0.2 s is 10 frames and 2.8 s is 140.
constexpr int kFps = 50;
// Rounds up, so a test waits at least as long as the delay it checks. 0.5 s gives exactly 25
// frames and 0.21 s (10.5 frames) gives 11. Adding 0.999 rather than 1 keeps a whole number of
// frames from gaining an extra one.
int Frames(float seconds) { return static_cast<int>(seconds * kFps + 0.999f); }

// Fixture for the slime and pastry bag tests, and the base of the candy factory one. Board rows
// are written from the top down, so the last string is row y = 0, and a piece N1 to N6 has the
// colour number one lower. In {"N1 N2", "O9 N3"} the slime parent stands at (0,0), the piece at
// (1,0) has colour 2 and the one at (1,1) has colour 1.
class BreedingTest : public BoardFixture {
protected:
    void TearDown() override {
        // The flag is static and outlives the world of one test. A test that leaves early with it
        // set would make the next test's slime parents ignore plain hits.
        BoosterMagicHammer::isMagicHammerUsing = false;
        BoardFixture::TearDown();
    }

    // A child slime of `parent` on the cell, as the parent makes one.
    GreenSlimeChild* PutChild(int x, int y, GreenSlimeParent* parent) {
        // The cell must exist, because neither it nor the item taken from the content is checked.
        // The block, the slot link and the parent link are wired by hand, so a test gets its slime
        // without using up a breeding phase. Initialize comes last, when the child already knows
        // its cell.
        Slot* cell = At(x, y);
        engine::GameObject* obj = content->GetItem("Obstacle_Slime_idle", cell->transform().position());
        auto* child = obj->GetComponent<GreenSlimeChild>();
        obj->transform().SetParent(&cell->transform(), true);
        cell->SetBlock(child);
        child->slot = RefOf(cell);
        child->Initialize(parent);
        return child;
    }
    // Null means either an empty cell or a block of another kind. The cell itself must exist,
    // since the result of At is used unchecked.
    template <class T>
    T* BlockAt(int x, int y) const {
        return dynamic_cast<T*>(At(x, y)->GetBlock());
    }
    template <class T>
    int Count() const {
        // The scan covers 9 by 9 whatever the size of the board built, so positions without a cell
        // have to be skipped before their block is read.
        int n = 0;
        for (int x = 0; x < 9; ++x)
            for (int y = 0; y < 9; ++y)
                if (At(x, y) && dynamic_cast<T*>(At(x, y)->GetBlock())) ++n;
        return n;
    }
    // Runs the routine to its end (on the controller, as level play does).
    void RunToEnd(engine::Routine routine, engine::Component* owner, int maxFrames = 600) {
        // The handle is captured by value, so the wait follows this one run. The default limit of
        // 600 frames is 12 seconds. A timeout fails the test but returns from this helper alone;
        // the caller's next lines still run.
        engine::RoutineHandle h = owner->StartRoutine(std::move(routine));
        ASSERT_TRUE(StepUntil([h] { return !h.IsRunning(); }, maxFrames));
    }
    // One disabled renderer is enough to count as hidden, and an object with no renderer at all
    // counts as shown.
    static bool SpritesShown(const engine::GameObject& obj) {
        for (auto* r : obj.GetComponents<engine::SpriteRenderer>())
            if (!r->enabled()) return false;
        return true;
    }
};

// ---------------------------------------------------------------- green slime

TEST_F(BreedingTest, SlimeFloodsThroughItsChildrenAndListsAPieceOncePerSlimeNextToIt) {
    // The parent is walled in by crackers and its children: the only piece
    // it can reach lies beyond the far end of the chain.
    BuildBoard({"O2.1 O2.1 O2.1 O2.1", "O9 N2 N3 N1"});
    auto* parent = BlockAt<GreenSlimeParent>(0, 0);
    ASSERT_TRUE(parent);
    PutChild(1, 0, parent);
    PutChild(2, 0, parent);
    engine::LogCapture log;

    RunToEnd(parent->DoBreeding(), parent);
    // The search walks from (0,0) through the children at (1,0) and (2,0) and finds the piece at
    // (3,0). That piece touches a single slime cell, (2,0), hence one entry. The two entries in
    // searchedSlot match the two children passed on the way.
    ASSERT_EQ(parent->availableSlot.size(), 1u);
    EXPECT_EQ(parent->availableSlot[0].Get(), At(3, 0));
    EXPECT_EQ(parent->searchedSlot.size(), 2u);
    auto* made = BlockAt<GreenSlimeChild>(3, 0);
    ASSERT_TRUE(made);
    EXPECT_EQ(made->gameObject().name(), "GreenSlimeChild_3x0");
    EXPECT_EQ(made->parentSlime.Get(), parent);
    // The two children placed by PutChild are not in this list; it holds the one the parent bred
    // itself. A search that relied on this list would stop at the parent's own neighbours.
    EXPECT_EQ(parent->listSimeChild.size(), 1u);
    EXPECT_EQ(board->boardData->blocks[3][0], IBlockType::GreenSlimeChild);
    EXPECT_EQ(ColourAt(3, 0), 0) << "the child covers the piece";
    EXPECT_FALSE(At(3, 0)->gravity);
    EXPECT_TRUE(gm->isPlaying);
    EXPECT_FALSE(gm->isLockDrop);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);

    // Next phase: nothing is left to cover, and play is given back at once.
    gm->isPlaying = true;
    // The list is rebuilt on each phase: the entry for (3,0) from the first phase must be gone, as
    // that cell now holds slime and its other neighbour is a cracker.
    RunToEnd(parent->DoBreeding(), parent);
    EXPECT_TRUE(parent->availableSlot.empty());
    EXPECT_TRUE(gm->isPlaying);
    EXPECT_FALSE(gm->isLockDrop);
}

TEST_F(BreedingTest, APieceBetweenTwoSlimeCellsIsListedTwice) {
    BuildBoard({"N1 N2", "O9 N3"});
    auto* parent = BlockAt<GreenSlimeParent>(0, 0);
    PutChild(0, 1, parent);
    PutChild(1, 0, parent);
    // Starting the routine runs it up to its first wait inside this call, so the list and the play
    // flags can be read without a single Step. RunToEnd would hide the state in between.
    parent->StartRoutine(parent->DoBreeding());
    // The search runs before the breeding's first wait.
    ASSERT_EQ(parent->availableSlot.size(), 2u);
    // One entry comes from the child at (0,1) and one from the child at (1,0). The parent at (0,0)
    // does not touch (1,1) and adds none. Duplicates are kept, so the size of the list is not the
    // number of free pieces.
    EXPECT_EQ(parent->availableSlot[0].Get(), At(1, 1));
    EXPECT_EQ(parent->availableSlot[1].Get(), At(1, 1));
    EXPECT_FALSE(gm->isPlaying) << "play is held while it breeds";
    EXPECT_TRUE(gm->isLockDrop);
    // The wait ends on the very frame the child appears, and play must already be back by then:
    // covering the piece and releasing the hold happen within one step.
    ASSERT_TRUE(StepUntil([&] { return BlockAt<GreenSlimeChild>(1, 1) != nullptr; }, 200));
    EXPECT_TRUE(gm->isPlaying);
}

TEST_F(BreedingTest, AHitStunsTheParentItSkipsOnePhaseThenWakesAndBreeds) {
    BuildBoard({"N1 N2", "O9 N3"});
    auto* parent = BlockAt<GreenSlimeParent>(0, 0);
    parent->BlockCrush(-1, -1);
    // Two flags work together here. CanBreeding goes off at the hit and decides what the next
    // phase does, while isEffecting covers just the start of the stun and keeps a second hit from
    // starting it again.
    EXPECT_FALSE(parent->CanBreeding);
    EXPECT_TRUE(parent->isEffecting);
    EXPECT_FALSE(SpritesShown(parent->gameObject()));
    parent->BlockCrush(-1, -1);  // ignored while the stun starts
    Step(Frames(GreenSlimeParent::kStunStartTime) + 1);
    EXPECT_FALSE(parent->isEffecting);
    ASSERT_TRUE(parent->objCrushedEffect);
    // The address is kept to compare identity: a second stun would put another loop object in its
    // place even though the flags looked the same.
    const engine::GameObject* loop = parent->objCrushedEffect.Get();
    parent->BlockCrush(-1, -1);  // already stunned: nothing new
    EXPECT_EQ(parent->objCrushedEffect.Get(), loop);

    // The first phase only restores the breeding; the stun stays.
    RunToEnd(parent->DoBreeding(), parent);
    // The stun takes two phases to clear. The first finds CanBreeding off, sets it back on and
    // ends without touching the effect. The second finds it on, removes the effect and breeds, so
    // one hit costs exactly one phase.
    EXPECT_TRUE(parent->CanBreeding);
    EXPECT_TRUE(parent->objCrushedEffect);
    EXPECT_EQ(Count<GreenSlimeChild>(), 0);

    // The next one ends the stun, shows the parent again and breeds.
    RunToEnd(parent->DoBreeding(), parent);
    EXPECT_FALSE(parent->objCrushedEffect);
    // The sprites return on a timer of their own that may outlast the breeding routine, so the end
    // of the routine is not enough to check them.
    Step(Frames(GreenSlimeParent::kBreedShowTime));
    EXPECT_TRUE(SpritesShown(parent->gameObject()));
    EXPECT_EQ(Count<GreenSlimeChild>(), 1);
}

TEST_F(BreedingTest, AHitChildPopsOncePerEventAndItsParentSkipsItsNextPhaseWithoutAStun) {
    BuildBoard({"N1 N2", "O9 N3"});
    auto* parent = BlockAt<GreenSlimeParent>(0, 0);
    GreenSlimeChild* child = PutChild(1, 0, parent);
    EXPECT_TRUE(child->EnableBoosterHammer() && child->EnableBoosterCandyPack() && child->CanBeCrushedByNearSlot());
    // SlotGravity is a component of the cell, not of the slime. It is off while the child stands
    // there and has to come back on with the removal, or the cell would stay cut off from falling
    // pieces.
    auto* gravity = At(1, 0)->GetComponent<SlotGravity>();
    EXPECT_FALSE(gravity->enabled());
    child->BlockCrush(-1, -1);
    EXPECT_FALSE(child->destroying) << "made during this event";
    // Moves the board to a new event. A child ignores hits during the event it was made in, so
    // without this line the second crush would be ignored like the first.
    gm->EventCounter();
    child->BlockCrush(-1, -1);
    EXPECT_TRUE(child->destroying);
    // The pop reaches the parent at once, before the child is gone. It clears the same CanBreeding
    // flag a direct hit clears, but starts no effect, so the parent loses one phase while looking
    // unchanged.
    EXPECT_FALSE(parent->CanBreeding);
    EXPECT_FALSE(parent->objCrushedEffect);
    EXPECT_FALSE(parent->isEffecting) << "no stun for the parent";

    // The child is destroyed or pooled during the wait, so the raw pointer must not be used
    // afterwards. The reference turns null and can still be asked.
    const engine::Ref<GreenSlimeChild> ref(child);
    Step(Frames(GreenSlimeChild::kRemoveDelay) + 2);
    EXPECT_FALSE(ref.Get());
    EXPECT_EQ(At(1, 0)->GetBlock(), nullptr);
    EXPECT_TRUE(At(1, 0)->gravity);
    EXPECT_TRUE(gravity->enabled());
    EXPECT_EQ(board->boardData->blocks[1][0], IBlockType::None);
    // Colour 2 is the N3 the board was built with at (1,0): the piece stayed under the slime all
    // along and was not replaced.
    EXPECT_EQ(ColourAt(1, 0), 2) << "the covered piece is free again";

    RunToEnd(parent->DoBreeding(), parent);
    EXPECT_EQ(Count<GreenSlimeChild>(), 0) << "the phase is skipped";
    RunToEnd(parent->DoBreeding(), parent);
    EXPECT_EQ(Count<GreenSlimeChild>(), 1);
}

TEST_F(BreedingTest, TheHammerPutsAParentOutForGoodAndItsHitsGoOnlyThroughTheBooster) {
    BuildBoard({"N1 N2", "O9 N3"});
    auto* parent = BlockAt<GreenSlimeParent>(0, 0);
    EXPECT_TRUE(parent->EnableBoosterHammer());
    EXPECT_FALSE(parent->EnableBoosterCandyPack());
    EXPECT_FALSE(parent->CanBeCrushedByNearSlot());
    // While this flag is set the parent ignores BlockCrush and leaves the work to CrushByBooster.
    // Otherwise the crush that comes with the hammer would stun a parent about to be put out.
    BoosterMagicHammer::isMagicHammerUsing = true;
    parent->BlockCrush(-1, -1);
    EXPECT_TRUE(parent->CanBreeding) << "the hammer's own crush is not a stun";
    // The booster type matters: a candy pack leaves the parent as it was, in line with
    // EnableBoosterCandyPack being false, and just the hammer call below sets isCrushed.
    parent->CrushByBooster(BoosterType::CandyPack);
    EXPECT_FALSE(parent->isCrushed);
    parent->CrushByBooster(BoosterType::Hammer);
    BoosterMagicHammer::isMagicHammerUsing = false;
    EXPECT_TRUE(parent->isCrushed);
    EXPECT_FALSE(parent->EnableBoosterHammer());
    Step(Frames(GreenSlimeParent::kDeathStartTime) + 1);
    EXPECT_TRUE(parent->objDeathLoopEffect);
    // A phase on a parent that is out must still run to its end, or level play waiting for it
    // would hang. It simply makes no child.
    RunToEnd(parent->DoBreeding(), parent);
    EXPECT_EQ(Count<GreenSlimeChild>(), 0);
    EXPECT_EQ(At(0, 0)->GetBlock(), parent) << "it stays on its cell";
    // The hammer flag is off again by now, so it is isCrushed that turns this hit away.
    parent->BlockCrush(-1, -1);
    EXPECT_FALSE(parent->isEffecting);
}

TEST_F(BreedingTest, SlimeParentsWorkingAtOnceHoldPlayUntilTheLastOneEnds) {
    BuildBoard({"N1 N2 N3 N4", "O9 N3 N2 O9"});
    auto* first = BlockAt<GreenSlimeParent>(0, 0);
    auto* second = BlockAt<GreenSlimeParent>(3, 0);
    first->StartRoutine(first->DoBreeding());
    // One frame between the starts also puts one frame between the ends. Started together, both
    // parents could finish in the same step and the moment with a single one working would not be
    // seen.
    Step();
    second->StartRoutine(second->DoBreeding());
    // The count is shared by the parents. Play and the drop lock are given back when it reaches
    // zero, not when any one routine ends.
    EXPECT_EQ(GreenSlimeParent::WorkingCount(), 2);
    ASSERT_TRUE(StepUntil([] { return GreenSlimeParent::WorkingCount() < 2; }, 200));
    EXPECT_EQ(GreenSlimeParent::WorkingCount(), 1);
    EXPECT_FALSE(gm->isPlaying) << "the second parent still works";
    EXPECT_TRUE(gm->isLockDrop);
    ASSERT_TRUE(StepUntil([] { return GreenSlimeParent::WorkingCount() == 0; }, 10));
    EXPECT_TRUE(gm->isPlaying);
    EXPECT_FALSE(gm->isLockDrop);
    EXPECT_EQ(Count<GreenSlimeChild>(), 2);
}

// ---------------------------------------------------------------- pastry bags

TEST_F(BreedingTest, APastryBagShootsOnEveryOtherPhaseAndAHitMovesItsNextShot) {
    // The bag starts with makeTurnCount 1, so phase 1 counts down and phase 2 shoots. A hit after
    // phase 2 makes phase 3 the waking one, phase 4 counts and phase 5 shoots. Another hit after
    // phase 3 makes phase 4 wake again, phase 5 count and phase 6 shoot.
    struct Case {
        const char* name;
        std::set<int> hitsAfter;  // phases after which the bag is hit
        std::vector<int> shots;   // phases that shoot a jail
    } cases[] = {
        {"no hit", {}, {2, 4, 6}},
        {"hit after the first shot", {2}, {2, 5}},
        {"hit again once awake", {2, 3}, {2, 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh world for each case, since jails and stuns left by the last one would change the
        // counts. Pointers into the old world are void after this, so the bag is looked up again
        // below.
        RestartWorld(3);
        BuildBoard({"N1 N2 N3 N4", "N2 N3 N4 N1", "N3 N4 N1 N2", "O6:O6.1.1 N1 N2 N3"});
        auto* bag = BlockAt<PastryBag>(0, 0);
        ASSERT_TRUE(bag);
        EXPECT_EQ(bag->makeTurnCount, 1);
        std::vector<int> shots;
        for (int phase = 1; phase <= 6; ++phase) {
            const int before = Count<ChocolateJail>();
            // The shot runs on the level controller, not on the bag, unlike the slime's breeding.
            RunToEnd(bag->ShotChocolate(), gm);
            if (Count<ChocolateJail>() > before) shots.push_back(phase);
            if (c.hitsAfter.count(phase)) {
                bag->BlockCrush(-1, -1);
                EXPECT_TRUE(bag->isStunned);
                // The start of the stun is played out before the next phase, so that phase meets a
                // bag whose stun effect is fully in place.
                Step(Frames(PastryBag::kStunStartTime) + 1);
                EXPECT_TRUE(bag->mObjCrushedEffect);
            }
            // A hit only stuns: the bag stays on the board and in its record.
            EXPECT_FALSE(bag->destroying);
            EXPECT_EQ(board->boardData->blocks[0][0], IBlockType::PastryBag);
            EXPECT_EQ(At(0, 0)->GetBlock(), bag);
        }
        EXPECT_EQ(shots, c.shots);
        EXPECT_TRUE(gm->isPlaying);
        EXPECT_FALSE(gm->isLockDrop);
        EXPECT_FALSE(bag->shotRoutine.IsRunning());
    }
}

TEST_F(BreedingTest, AShotJailLandsHiddenOnAPlainPieceAndShowsWhenMade) {
    BuildBoard({"O6 N1"});
    auto* bag = BlockAt<PastryBag>(0, 0);
    engine::LogCapture log;
    gm->StartRoutine(bag->ShotChocolate());
    // Read without a Step in between: the jail is placed before the routine's first wait, which
    // reserves its cell while the shot still has to fly. This bag has no turn count in its board
    // code and shoots on its first phase.
    auto* jail = BlockAt<ChocolateJail>(1, 0);
    ASSERT_TRUE(jail) << "made at once on the only plain piece";
    EXPECT_EQ(jail->gameObject().name(), "ChocolateJail_1x0");
    EXPECT_FALSE(SpritesShown(jail->gameObject()));
    EXPECT_FALSE(gm->isPlaying);
    EXPECT_TRUE(gm->isLockDrop);
    // The three waits are added up and two frames allowed for rounding. At this point the flight
    // is over and the bag shows again, but the jail stays hidden until kJailMakeTime has passed
    // too.
    Step(Frames(PastryBag::kBeforeFlight + PastryBag::kFlightWait + PastryBag::kAfterFlight) + 2);
    EXPECT_FALSE(SpritesShown(jail->gameObject()));
    EXPECT_TRUE(SpritesShown(bag->gameObject()));
    Step(Frames(PastryBag::kJailMakeTime) + 1);
    EXPECT_TRUE(SpritesShown(jail->gameObject()));
    EXPECT_TRUE(gm->isPlaying);
    EXPECT_EQ(board->boardData->blocks[1][0], IBlockType::ChocolateJail);
    EXPECT_EQ(ColourAt(1, 0), 0) << "the jail covers its piece";
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

TEST_F(BreedingTest, JailsLandOnlyOnPlainPiecesThatNoJailSlimeRailTunnelOrGeneratorConcerns) {
    BuildBoard({"N1 N2 N3 N4 N1 N2", "N0W R:O1 O9 N3 N4 N1"});
    board->boardData->railImage[3][0] = 1;
    board->boardData->tunnel[4][0] = 1;
    board->dicGeneratorDrop[BoardPosition{5, 0}] = std::make_shared<MapDataGeneratorDrop>();
    // The key alone rules the cell out; the null value behind it makes no difference.
    board->dicGeneratorSpecialDrop[BoardPosition{5, 1}] = nullptr;
    std::set<std::pair<int, int>> got;
    for (Slot* cell : PastryBag::ShotCandidates()) got.insert({cell->x, cell->y});
    // In the lower row (0,0), (1,0) and (2,0) drop out by what they hold, (3,0) by the rail, (4,0)
    // by the tunnel and (5,0) by the generator. In the upper row just (5,1) is lost, which leaves
    // these five.
    const std::set<std::pair<int, int>> want{{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}};
    EXPECT_EQ(got, want);
}

TEST_F(BreedingTest, TheHammerPutsABagOutAfterItsShotEnds) {
    BuildBoard({"O6 N1 N2"});
    auto* bag = BlockAt<PastryBag>(0, 0);
    gm->StartRoutine(bag->ShotChocolate());
    Step(5);
    ASSERT_TRUE(bag->shotRoutine.IsRunning());
    bag->CrushByBooster(BoosterType::Hammer);
    // The bag counts as crushed from this call on, although its show waits for the running shot.
    // Level code can therefore rely on isCrushed before anything is visible.
    EXPECT_TRUE(bag->isCrushed);
    EXPECT_FALSE(bag->EnableBoosterHammer());
    // With the five frames above this is 145 frames into the shot, which still runs.
    Step(Frames(2.8f));
    EXPECT_FALSE(bag->objCrushedEffect) << "the crushed show waits for the shot";
    ASSERT_TRUE(StepUntil([&] { return !bag->shotRoutine.IsRunning(); }, 200));
    Step(Frames(PastryBag::kDamagedTime) + 2);
    EXPECT_TRUE(bag->objCrushedEffect);
    const int jails = Count<ChocolateJail>();
    RunToEnd(bag->ShotChocolate(), gm);
    EXPECT_EQ(Count<ChocolateJail>(), jails) << "a crushed bag never shoots again";
    EXPECT_EQ(At(0, 0)->GetBlock(), bag);
}

// ---------------------------------------------------------------- candy factories

class CandyFactoryTest : public BreedingTest {
protected:
    // A purple factory among nine pieces of other colours and two of its own.
    CandyFactory* Factory() {
        BuildBoard({"N1 N2 N3 N4", "N6 N1 N2 N3", "O3.6 N4 N6 N1"});
        auto* factory = BlockAt<CandyFactory>(0, 0);
        EXPECT_TRUE(factory);
        EXPECT_EQ(factory->SpewCandyID, 5);
        return factory;
    }
    // A new event before each hit, because a factory takes at most one jam per event.
    void Hit(CandyFactory* factory) {
        gm->EventCounter();
        factory->BlockCrush(-1, -1);
    }
    // Cells whose piece is now a new one of the factory's colour.
    int Turned(const std::vector<std::pair<Slot*, Chip*>>& before, int colour) const {
        // The piece must be another object than before and have the colour. Colour alone would
        // also count the two purple pieces that stood there from the start. The old pointer is
        // compared and not followed, so it may point to a piece already removed.
        int n = 0;
        for (auto [cell, chip] : before)
            if (cell->GetChip() != chip && ColourAt(cell->x, cell->y) == colour) ++n;
        return n;
    }
    // The bounds are those of the 4 by 3 board that Factory builds. The factory's own cell has no
    // piece and is left out, which gives eleven entries.
    std::vector<std::pair<Slot*, Chip*>> Pieces() const {
        std::vector<std::pair<Slot*, Chip*>> out;
        for (int x = 0; x < 4; ++x)
            for (int y = 0; y < 3; ++y)
                if (ChipAt(x, y)) out.push_back({At(x, y), ChipAt(x, y)});
        return out;
    }
};

TEST_F(CandyFactoryTest, ThreeHitsFillItThenItWaitsForLevelPlayAndThrowsThreePieces) {
    CandyFactory* factory = Factory();
    EXPECT_TRUE(factory->EnableBoosterHammer() && factory->CanBeCrushedByNearSlot());
    EXPECT_FALSE(factory->EnableBoosterCandyPack());
    auto* sprite = factory->GetComponent<engine::SpriteRenderer>();
    EXPECT_EQ(sprite->sprite, "CandyFactory_Purple");
    Hit(factory);
    factory->BlockCrush(-1, -1);  // the same event again
    // The counter starts at 3 and falls with each jam: two calls in one event take it to 2, not 1.
    // The number at the end of the sprite name is 3 minus this counter, and the plain name stands
    // for zero jams.
    EXPECT_EQ(factory->needCreateCandyCount, 2);
    EXPECT_EQ(sprite->sprite, "CandyFactory_Purple_1") << "it shows the jams it holds";
    Hit(factory);
    EXPECT_FALSE(factory->SpewPending());
    Hit(factory);
    EXPECT_EQ(sprite->sprite, "CandyFactory_Purple_3");
    EXPECT_EQ(factory->needCreateCandyCount, 0);
    // A full factory just marks itself as pending. The throw needs canBombCandyFactory as well,
    // which lets level play choose the moment.
    EXPECT_TRUE(factory->SpewPending());
    EXPECT_FALSE(factory->completeBombCandyFactory);
    Hit(factory);  // while pending: ignored
    const auto before = Pieces();
    Step(100);
    EXPECT_EQ(Turned(before, 5), 0) << "no throw before level play allows it";
    EXPECT_EQ(gm->SpewingCandyFactoryCount, 0);

    gm->canBombCandyFactory = true;
    // Two waits are needed: the count is zero before the spew as well as after it, so waiting for
    // zero alone would pass at once.
    ASSERT_TRUE(StepUntil([&] { return gm->SpewingCandyFactoryCount == 1; }, 100));
    ASSERT_TRUE(StepUntil([&] { return gm->SpewingCandyFactoryCount == 0; }, 200));
    EXPECT_EQ(Turned(before, 5), 3);
    EXPECT_EQ(factory->needCreateCandyCount, 3);
    EXPECT_EQ(sprite->sprite, "CandyFactory_Purple");
    // Completion may come some frames after the count is back at zero, so it has a wait of its
    // own.
    ASSERT_TRUE(StepUntil([&] { return factory->completeBombCandyFactory; }, 100));
    // Its own colour is never a target.
    for (auto [cell, chip] : before)
        if (chip->id == 5) {
            EXPECT_EQ(cell->GetChip(), chip);
        }
}

TEST_F(CandyFactoryTest, ABoosterSpewsOncePerFillingWithTwiceAsManyPieces) {
    // One more hit follows hitsFirst in each case. With 0 the factory holds one jam when the
    // booster arrives; with 2 it is already full and has a throw of three pending, which the
    // booster must turn into six instead of adding to it.
    struct Case {
        const char* name;
        int hitsFirst;
        BoosterType booster;
        bool oneByOne;
    } cases[] = {
        {"hammer on an empty factory", 0, BoosterType::Hammer, true},
        {"hammer filling the last jam", 2, BoosterType::Hammer, true},
        {"candy pack filling the last jam", 2, BoosterType::CandyPack, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RestartWorld(9);
        CandyFactory* factory = Factory();
        gm->canBombCandyFactory = true;
        for (int i = 0; i < c.hitsFirst; ++i) Hit(factory);
        // The booster's own crush of the cell comes first, then its call.
        Hit(factory);
        factory->SpewCandyByBooster(c.booster);
        const auto before = Pieces();
        // One entry per frame with a change, not per piece: six pieces turning on one frame make
        // one entry, six turning one after another make six.
        std::vector<int> landings;  // frames on which pieces turned
        int turned = 0;
        ASSERT_TRUE(StepUntil([&] { return gm->SpewingCandyFactoryCount == 1; }, 100));
        for (int frame = 0; frame < 300 && gm->SpewingCandyFactoryCount > 0; ++frame) {
            Step();
            const int now = Turned(before, 5);
            if (now > turned) landings.push_back(frame);
            turned = now;
        }
        ASSERT_TRUE(StepUntil([&] { return factory->completeBombCandyFactory; }, 200));
        // Time for a wrongly queued second spew to land and push the count above six.
        Step(100);
        EXPECT_EQ(Turned(before, 5), 6) << "one spew of six, not three and then six";
        EXPECT_EQ(factory->needCreateCandyCount, 3);
        if (c.oneByOne) {
            EXPECT_EQ(landings.size(), 6u);
            if (landings.size() == 6) {
                EXPECT_EQ(landings[1] - landings[0], Frames(CandyFactory::kThrowInterval));
            }
        } else {
            EXPECT_EQ(landings.size(), 1u) << "all at once";
        }
    }
}

TEST_F(CandyFactoryTest, WithFewPiecesOfOtherColoursItThrowsToAsManyAsThereAre) {
    // Just (1,1) and (2,0) have another colour, so a booster spew of six finds two targets. It
    // must still end and report completion instead of waiting for the missing four.
    BuildBoard({"N6 N1 N6", "O3.6 N6 N2"});
    auto* factory = BlockAt<CandyFactory>(0, 0);
    gm->canBombCandyFactory = true;
    factory->SpewCandyByBooster(BoosterType::CandyPack);
    ASSERT_TRUE(StepUntil([&] { return factory->completeBombCandyFactory; }, 400));
    for (int x = 0; x < 3; ++x)
        for (int y = 0; y < 2; ++y)
            if (ChipAt(x, y)) {
                EXPECT_EQ(ColourAt(x, y), 5) << x << "," << y;
            }
}

TEST_F(CandyFactoryTest, JamTurnsOnlyAPlainPieceASpecialThatArrivedMeanwhileStays) {
    // (1,1) is the one piece of another colour, so the target of the jam is certain without
    // knowing the random draw.
    BuildBoard({"N6 N1 N6", "O3.6 N6 N6"});
    auto* factory = BlockAt<CandyFactory>(0, 0);
    gm->canBombCandyFactory = true;
    Hit(factory);
    Hit(factory);
    Hit(factory);
    ASSERT_TRUE(StepUntil([&] { return gm->SpewingCandyFactoryCount == 1; }, 100));
    Step(5);  // the jam is in the air
    // Taken before the rainbow candy is made, as that puts itself into the cell and ChipAt would
    // then return the new piece.
    Chip* old = ChipAt(1, 1);
    Chip* rainbow = board->GetNewRainbowBomb(1, 1, At(1, 1)->transform().position(), false);
    ASSERT_TRUE(rainbow);
    PieceSpawn::DespawnBlock(&old->gameObject());
    ASSERT_TRUE(StepUntil([&] { return factory->completeBombCandyFactory; }, 300));
    EXPECT_EQ(ChipAt(1, 1), rainbow);
    EXPECT_EQ(rainbow->chipType, ChipType::RainbowBomb);
}

TEST_F(CandyFactoryTest, TheKingCandyWaveSetsOffAFactoryAsACandyPack) {
    CandyFactory* factory = Factory();
    engine::GameObject* obj = world->CreateObject("KingCandy");
    auto* wave = obj->AddComponent<RainbowRainbowMixEffect>();
    wave->ProcessWorkingBlock(At(1, 0));  // a piece's cell: nothing
    EXPECT_FALSE(factory->SpewPending());
    wave->ProcessWorkingBlock(At(0, 0));
    EXPECT_TRUE(factory->SpewPending());
    // The wave fills the factory in one go, from 3 to 0, the same as a booster does. It stays
    // pending here because canBombCandyFactory is not set.
    EXPECT_EQ(factory->needCreateCandyCount, 0);
}

}  // namespace
}  // namespace boardtest

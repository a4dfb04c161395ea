// The piece's travel to its holder: the fall and its busy counter, the
// landing, the match test while pieces move, invulnerability and the tap.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/Sound.h"
#include "engine/Time.h"
#include "PieceFixture.h"
#include "pieces/SoundSFX.h"

namespace piecetest {
namespace {

class ChipTravelTest : public PieceFixture {
protected:
    int Plays(game::SFXIndex index) const {
        const std::string clip = game::SoundSFX::GetClipName(index);
        const auto& history = engine::SoundManager::Get().History();
        return static_cast<int>(std::count_if(history.begin(), history.end(),
                                              [&](const engine::SoundRecord& r) { return r.clip == clip; }));
    }
    // Empties (0, 0) of a settled column so the pieces above fall one cell.
    void CrushBottom() {
        board->SlotCrush(0, 0, false, game::ScoreType::None, true, 0, -1, game::Side::Null, false, -1);
    }
};

TEST_F(ChipTravelTest, PiecesBuiltOnTheirCellsLandInTheFirstFrame) {
    Build({"N1 N2 N3", "N4 N5 N6", "N1 N2 N3"});
    EXPECT_EQ(CountPieces(), 9);
    EXPECT_EQ(gm->gravity, 9);  // spawned pieces count as travelling until they land
    Step();
    EXPECT_EQ(gm->gravity, 0);
    EXPECT_EQ(Plays(game::SFXIndex::BlockDrop), 9);
    for (int x = 0; x < 3; ++x)
        for (int y = 0; y < 3; ++y) {
            Chip* chip = At(x, y);
            ASSERT_TRUE(AtRest(chip)) << x << "," << y;
            EXPECT_TRUE(chip->isBouncePlaying);
            EXPECT_EQ(chip->transform().localScale(), Chip::baseScale);
        }
    Step(16);  // the bounce lasts 0.3 s
    EXPECT_FALSE(At(0, 0)->isBouncePlaying);
}

// A fall starts at speed 2, gains 2000 per second up to 1000, snaps exactly
// onto the cell and counts in `gravity` from its start to its landing.
TEST_F(ChipTravelTest, FallCountsFromItsStartToItsLanding) {
    Build({"N1", "N2", "N3"});
    ASSERT_TRUE(Settle());
    Chip* falling = At(0, 1);
    CrushBottom();
    // Cells step before pieces: the frame of the hand-over is the first of the fall.
    StepUntil([&] { return At(0, 0) == falling; });
    const float dt = 1.f / 50;
    EXPECT_TRUE(falling->move);
    EXPECT_EQ(gm->gravity, 2);  // both pieces above fall
    EXPECT_FLOAT_EQ(falling->velocity, 2 + 2000 * dt);
    EXPECT_EQ(falling->transform().localScale(), Chip::dropScale);
    Step();
    EXPECT_FLOAT_EQ(falling->velocity, 2 + 2 * 2000 * dt);
    ASSERT_TRUE(StepUntil([&] { return !falling->move; }, 100));
    EXPECT_EQ(falling->transform().position(), Cell(0, 0)->transform().position());
    EXPECT_EQ(falling->transform().localScale(), Chip::baseScale);
    EXPECT_EQ(falling->velocity, 0);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(gm->gravity, 0);
    EXPECT_FALSE(At(0, 2));
}

TEST_F(ChipTravelTest, VelocityIsCappedAtTheLimit) {
    Build({"N1", "E", "E", "E", "E", "E", "E", "E", "E"});
    Chip* chip = At(0, 8);
    float highest = 0;
    for (int i = 0; i < 60 && chip->move; ++i) {
        Step();
        highest = std::max(highest, chip->velocity);
    }
    EXPECT_EQ(highest, Chip::velocityLimit);
    EXPECT_EQ(At(0, 0), chip);
}

// Arriving over an empty cell hands the piece on in the same frame: it
// lands once, at the bottom.
TEST_F(ChipTravelTest, PieceFallsThroughCellsWithoutStopping) {
    Build({"N1", "E", "E"});
    Chip* chip = At(0, 2);
    const int drops = Plays(game::SFXIndex::BlockDrop);
    int frames = 0;
    while (frames < 100 && !(At(0, 0) == chip && !chip->move)) {
        Step();
        ++frames;
        if (chip->move) {
            EXPECT_EQ(gm->gravity, 1);
        }
    }
    EXPECT_EQ(At(0, 0), chip);
    EXPECT_EQ(Plays(game::SFXIndex::BlockDrop), drops + 1);
    EXPECT_EQ(gm->gravity, 0);
}

// A piece handed on as it arrives goes on from where its frame began: each
// frame of a fall moves a piece by its speed, straight down or along a
// diagonal alike, and no frame ends on a cell it passes; only the last frame
// snaps onto the cell it lands on. Column 0 drops a piece through an empty
// cell; in columns 2 and 3 the middle piece slides down to the right.
TEST_F(ChipTravelTest, FallingPieceMovesByItsSpeedEveryFrame) {
    Build({"N1 0 N4 0", "E 0 N5 E", "E 0 N6 E"});
    struct Tracked {
        const char* name;
        Chip* piece;
        int landX;
        engine::Vector3 before;
        int steps = 0;
    };
    Tracked tracked[] = {{"straight", At(0, 2), 0, {}}, {"diagonal", At(2, 1), 3, {}}};
    const engine::Vector3 passed = Cell(0, 1)->transform().position();
    const float dt = 1.f / 50;
    for (Tracked& t : tracked) {
        ASSERT_TRUE(t.piece) << t.name;
        t.before = t.piece->transform().position();
    }
    auto landed = [&](const Tracked& t) { return At(t.landX, 0) == t.piece && !t.piece->move; };
    for (int frame = 0; frame < 100 && !(landed(tracked[0]) && landed(tracked[1])); ++frame) {
        Step();
        for (Tracked& t : tracked) {
            SCOPED_TRACE(std::string(t.name) + " frame " + std::to_string(frame));
            const engine::Vector3 now = t.piece->transform().position();
            if (now != t.before && t.piece->move) {
                ++t.steps;
                EXPECT_NEAR((now - t.before).Magnitude(), t.piece->velocity * dt, 1e-3f);
                EXPECT_NE(now, passed);
            }
            t.before = now;
        }
    }
    for (const Tracked& t : tracked) {
        SCOPED_TRACE(t.name);
        EXPECT_TRUE(landed(t));
        EXPECT_EQ(t.piece->transform().position(), Cell(t.landX, 0)->transform().position());
        EXPECT_GE(t.steps, 2);
    }
}

// Within 0.1 of its cell a resting piece moves there without counting as
// falling, and arrives without a bounce or a sound.
TEST_F(ChipTravelTest, ShortHopIsNotAFall) {
    Build({"N1"});
    ASSERT_TRUE(Settle());
    Chip* chip = At(0, 0);
    Step(20);
    const int drops = Plays(game::SFXIndex::BlockDrop);
    chip->transform().SetPosition(chip->transform().position() + engine::Vector3{0.05f, 0, 0});
    Step();
    EXPECT_EQ(gm->gravity, 0);
    EXPECT_FALSE(chip->move);
    EXPECT_EQ(chip->transform().position(), Cell(0, 0)->transform().position());
    EXPECT_FALSE(chip->isBouncePlaying);
    EXPECT_EQ(Plays(game::SFXIndex::BlockDrop), drops);
}

TEST_F(ChipTravelTest, NoTravelWithoutPlayOrDuringTheOpeningCameraMove) {
    Build({"N1", "E"});
    Chip* chip = At(0, 1);
    Step();  // handed to (0, 0), not yet moved
    const engine::Vector3 start = chip->transform().position();
    gm->doingStartCameraTween = true;
    Step(5);
    EXPECT_EQ(chip->transform().position(), start);
    gm->doingStartCameraTween = false;
    gm->isPlaying = false;
    Step(5);
    EXPECT_EQ(chip->transform().position(), start);
    gm->isGameResult = true;  // the result phase still lets pieces fall
    ASSERT_TRUE(Settle());
    EXPECT_EQ(At(0, 0), chip);
}

TEST_F(ChipTravelTest, MatchTestWhilePiecesMove) {
    Build({"N1 N2", "N3 N4", "N5 N6"});
    ASSERT_TRUE(Settle());
    // With nothing travelling any coloured movable piece may match, wherever it stands.
    Chip* chip = At(0, 2);
    chip->transform().SetPosition(chip->transform().position() + engine::Vector3{20, 0, 0});
    EXPECT_TRUE(chip->IsMatchable());
    ASSERT_TRUE(Settle());

    struct Case {
        const char* what;
        void (*change)(Chip*);
    } cases[] = {
        {"no colour", [](Chip* c) { c->id = -1; }},
        {"being destroyed", [](Chip* c) { c->destroing = true; }},
        {"merging", [](Chip* c) { c->isCombineBomb = true; }},
        {"held still", [](Chip* c) { c->canMove = false; }},
    };
    for (const Case& c : cases) {
        const int id = chip->id;
        c.change(chip);
        EXPECT_FALSE(chip->IsMatchable()) << c.what;
        chip->id = id;
        chip->destroing = chip->isCombineBomb = false;
        chip->canMove = true;
        EXPECT_TRUE(chip->IsMatchable()) << c.what;
    }

    // While a piece travels, only pieces at rest on their cells may match.
    CrushBottom();
    ASSERT_TRUE(StepUntil([&] { return At(0, 0) && At(0, 0)->move; }));
    EXPECT_FALSE(At(0, 0)->IsMatchable());
    EXPECT_TRUE(At(1, 0)->IsMatchable());
}

TEST_F(ChipTravelTest, InvulnerabilityEndsWhenTheBoardRests) {
    Build({"N1", "N2", "E"});
    ASSERT_TRUE(Settle());
    Chip* chip = At(0, 1);
    chip->SetMutekiTime(0.4f);
    Step();
    EXPECT_FALSE(chip->isMuteki);  // the board is quiet: it ends at once

    // While the board is busy it lasts 0.4 s of busy time.
    chip->SetMutekiTime(0.4f);
    ++gm->animate;
    Step(10);
    EXPECT_TRUE(chip->isMuteki);
    Step(11);
    EXPECT_FALSE(chip->isMuteki);
    --gm->animate;
}

TEST_F(ChipTravelTest, TapPlaysOnceAndRaisesTheEventWithTheShuffleOrder) {
    Build({"N1"});
    ASSERT_TRUE(Settle());
    Chip* chip = At(0, 0);
    Step(20);  // past the landing bounce
    const int events = gm->eventCount, order = gm->shuffleOrder;
    chip->OnClick();
    EXPECT_TRUE(chip->isPlayingClickAnimation);
    EXPECT_EQ(chip->aniController->GetCurrentState().name, "Idle");
    Step();
    EXPECT_EQ(chip->aniController->GetCurrentState().name, "Click");
    chip->OnClick();  // during the tap animation: nothing
    EXPECT_EQ(gm->eventCount, events + 1);
    EXPECT_EQ(gm->shuffleOrder, order + 1);
    Step(26);
    EXPECT_FALSE(chip->isPlayingClickAnimation);
    chip->OnClick();
    EXPECT_EQ(gm->eventCount, events + 2);
}

}  // namespace
}  // namespace piecetest

// Cells and pieces at rest skip their per-frame steps. Each case changes a
// board that rests in one way; the cells the change reaches must take up
// their steps again, with the rests in use and with every rest checked
// against the full step (the fixture's check mode), and the random stream
// must go on as the full steps move it.
#include <functional>

#include "board/BoardFixture.h"
#include "pieces/PieceSpawn.h"

namespace boardtest {
namespace {

class RestingTest : public BoardFixture {
protected:
    // Column 0 holds one piece at the bottom under two empty cells, column 2
    // is full, and no cell lies between them: nothing can move.
    void BuildStill() {
        BuildBoard({"E . N1", "E . N2", "N3 . N4"});
        gm->isPlaying = true;
        ASSERT_TRUE(StepUntilQuiet());
    }
    void ExpectAllAtRest() const {
        for (int x = 0; x < 9; ++x)
            for (int y = 0; y < 9; ++y) {
                Slot* s = At(x, y);
                if (!s) continue;
                SCOPED_TRACE("cell " + std::to_string(x) + "," + std::to_string(y));
                EXPECT_TRUE(s->slotGravity->AtRest());
                if (Chip* c = s->GetChip()) {
                    EXPECT_TRUE(c->AtRest());
                }
            }
    }
    // Puts the piece into the cell, already on its position.
    void Place(Chip* piece, int x, int y) {
        At(x, y)->SetChip(piece);
        piece->transform().SetPosition(At(x, y)->transform().position());
    }
    void SetCheck(bool on) {
        SlotGravity::checkCells = on;
        Chip::checkRest = on;
    }
};

TEST_F(RestingTest, ACellOrPieceThatAChangeReachesTakesUpItsStepAgain) {
    struct Case {
        const char* name;
        std::function<void()> change;
        // Which piece ends where: (x, y) and the piece, taken before the change.
        std::function<void()> expect;
    };
    Chip* top = nullptr;     // the piece at (2, 2)
    Chip* middle = nullptr;  // the piece at (2, 1)
    const Case cases[] = {
        {"a piece handed into an empty cell at rest falls on",
         [&] { Place(top, 0, 2); },
         [&] {
             EXPECT_EQ(ChipAt(0, 1), top);
             EXPECT_EQ(ChipAt(0, 2), nullptr);
         }},
        {"a piece handed away leaves room for the piece above it",
         [&] { Place(middle, 0, 2); },
         [&] {
             EXPECT_EQ(ChipAt(2, 1), top);
             EXPECT_EQ(ChipAt(0, 1), middle);
         }},
        {"a piece taken out of its cell leaves room for the piece above it",
         [&] {
             At(2, 1)->SetChip(nullptr);
             middle->HideChip(false);
         },
         [&] { EXPECT_EQ(ChipAt(2, 1), top); }},
        {"a piece gone back to its pool and out again leaves its old cell empty",
         [&] {
             PieceSpawn::DespawnBlock(&middle->gameObject());
             Chip* again = board->GetNewSimpleChip(0, 2, At(0, 2)->transform().position(), middle->id);
             ASSERT_EQ(again, middle) << "the pool hands the same piece out again";
         },
         [&] {
             EXPECT_EQ(ChipAt(2, 1), top);
             EXPECT_EQ(ChipAt(0, 1), middle);
         }},
        {"a destroyed piece leaves its cell empty",
         [&] { world->Destroy(&middle->gameObject()); },
         [&] { EXPECT_EQ(ChipAt(2, 1), top); }},
        {"a piece pushed off its cell travels back",
         [&] { top->transform().SetPosition(At(2, 2)->transform().position() + engine::Vector3{30, 0, 0}); },
         [&] {
             EXPECT_EQ(ChipAt(2, 2), top);
             EXPECT_EQ(top->transform().position(), At(2, 2)->transform().position());
         }},
    };
    for (const bool check : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (check ? ", checked" : ", at rest"));
            RestartWorld(5);
            SetCheck(check);
            BuildStill();
            ExpectAllAtRest();
            top = ChipAt(2, 2);
            middle = ChipAt(2, 1);
            c.change();
            ASSERT_TRUE(StepUntilQuiet());
            c.expect();
            ExpectAllAtRest();
        }
    }
}

// A cell whose piece rests draws its slide order every frame, between the
// draws of the generators' colours: play with the rests gives the same
// pieces and leaves the random stream where the full steps leave it.
TEST_F(RestingTest, PlayWithRestsDrawsTheSameRandomStreamAsTheFullSteps) {
    struct Outcome {
        std::vector<int> colours;
        uint64_t next = 0;
        bool operator==(const Outcome&) const = default;
    };
    auto play = [this](bool check) {
        RestartWorld(11);
        SetCheck(check);
        BuildBoard({"R:G R:G R:G R:G R:G", "R R R R R", "R R R R R", "R R R R R", "R R R R R"});
        gm->isPlaying = true;
        EXPECT_TRUE(StepUntilQuiet());
        ExpectAllAtRest();
        for (int round = 0; round < 4; ++round) {
            // Two crushes a few frames apart: resting and falling cells mix.
            board->SlotCrush(round % 5, 1, true, ScoreType::None, true, 0, -1, Side::Null, false, -1);
            Step(7);
            board->SlotCrush((round + 2) % 5, 2, true, ScoreType::None, true, 0, -1, Side::Null, false, -1);
            EXPECT_TRUE(StepUntilQuiet());
        }
        Outcome out;
        for (int x = 0; x < 5; ++x)
            for (int y = 0; y < 5; ++y) out.colours.push_back(ColourAt(x, y));
        out.next = engine::Random::Global().NextU64();
        return out;
    };
    const Outcome atRest = play(false);
    const Outcome full = play(true);
    EXPECT_EQ(atRest, full);
}

}  // namespace
}  // namespace boardtest

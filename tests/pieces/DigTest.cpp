// Dig blocks: one level off per board event, the goal object of a candy or
// treasure block flies to its icon once, and the question blocks blast
// their square or column, or give five moves.
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "board/BoardFixture.h"
#include "engine/Random.h"
#include "engine/Sound.h"
#include "pieces/Dig.h"
#include "pieces/DigBlank.h"
#include "pieces/SoundSFX.h"
#include "play/CPanelGameUI.h"

namespace boardtest {
namespace {

using Cell = std::pair<int, int>;

// The tests hit dig blocks in numbered board events and read back the level, the cell and the
// counters. A block remembers the event it was last hit in, so HitInNewEvent first moves the count
// on; direct crushes without that step check the one-hit rule. BuildEarth surrounds a block with
// three-level earth, where each blasted cell shows as a lowered level and HitCells can collect the
// shape of a blast.
class DigTest : public BoardFixture {
protected:
    // A 9 by 9 board of three-level earth with `token` at (x, y).
    void BuildEarth(int x, int y, const std::string& token) {
        std::vector<std::string> rows;
        for (int r = 0; r < 9; ++r) {
            std::string row;
            // Rows are listed from the top, so row r holds y = 8 - r: a token for (4, 0) goes into
            // the last row, r = 8.
            for (int c = 0; c < 9; ++c) row += (c ? " " : "") + std::string(c == x && 8 - r == y ? token : "O8.H3");
            rows.push_back(row);
        }
        BuildBoard(rows);
    }
    // Null stands for a missing cell, an empty one or another kind of block, so it can be asked
    // about any position.
    Dig* DigAt(int x, int y) const { return At(x, y) ? dynamic_cast<Dig*>(At(x, y)->GetBlock()) : nullptr; }
    // A new board event and one hit on the block at (x, y).
    void HitInNewEvent(int x, int y) {
        gm->EventCounter();
        // A failed ASSERT leaves this helper but not the test that called it. Here it keeps the
        // next line from using a null block.
        ASSERT_TRUE(DigAt(x, y));
        DigAt(x, y)->BlockCrush(-1, -1);
    }
    // The cells whose plain earth lost a level.
    std::set<Cell> HitCells() const {
        // The level is compared with 3 because plain earth keeps its Digging_HP3 type when it
        // loses a level. The question block in the middle has another type and stays out of the
        // set.
        std::set<Cell> hit;
        for (int x = 0; x < 9; ++x)
            for (int y = 0; y < 9; ++y)
                if (Dig* d = DigAt(x, y); d && d->blockType == IBlockType::Digging_HP3 && d->level < 3)
                    hit.insert({x, y});
        return hit;
    }
    // Turns seconds into frames at 50 a second, with two to spare for rounding and for the frame
    // in which a wait begins: 0.4 s gives 22.
    static int Frames(float seconds) { return static_cast<int>(seconds * 50) + 2; }
};

TEST_F(DigTest, OneLevelOffPerEventTheArtFollowsAndTheLastLevelClearsTheCell) {
    BuildBoard({"N1 N2 N3", "N2 O8.H3 N1", "E N3 E"});
    Dig* dig = DigAt(1, 1);
    ASSERT_TRUE(dig);
    ASSERT_EQ(dig->level, 3);
    EXPECT_FALSE(At(1, 1)->gravity);
    auto* sprite = dig->GetComponent<engine::SpriteRenderer>();
    // Both are used below, and a missing one would crash the test instead of failing it.
    ASSERT_TRUE(sprite && dig->changeAnimator);

    // One made during the current event is not hit by it.
    dig->eventCountBorn = gm->eventCount;
    dig->BlockCrush(-1, -1);
    EXPECT_EQ(dig->level, 3);
    // Side damage of the empty cell below, twice in one event: one level.
    gm->EventCounter();
    // Two crushes of the neighbouring cell below and one direct hit fall into the same event.
    // Together they take one level, from 3 to 2.
    board->SlotCrush(1, 0, true, ScoreType::Match3, false, 0, 2, Side::Null, false, -1);
    board->SlotCrush(1, 0, true, ScoreType::Match3, false, 0, 2, Side::Null, false, -1);
    dig->BlockCrush(-1, -1);
    EXPECT_EQ(dig->level, 2);
    EXPECT_EQ(sprite->sprite, "Dig_HP2");
    Step(Frames(0.3f));
    // The sprite changes with the hit, while the animator needs a moment to reach the state of the
    // new level, hence the 17 frames before this check.
    EXPECT_TRUE(dig->changeAnimator->GetCurrentState(0).IsName("Obstacle_D_normal_lv2"));

    HitInNewEvent(1, 1);
    EXPECT_EQ(dig->level, 1);
    EXPECT_EQ(sprite->sprite, "Dig_HP1");
    EXPECT_EQ(At(1, 1)->GetBlock(), dig) << "still standing";

    // The last hit frees the cell but the object lives on, so its end has to be watched through a
    // Ref.
    const engine::Ref<Dig> ref(dig);
    HitInNewEvent(1, 1);
    EXPECT_TRUE(dig->destroying);
    EXPECT_EQ(At(1, 1)->GetBlock(), nullptr) << "a plain block clears its cell at once";
    EXPECT_TRUE(At(1, 1)->gravity);
    EXPECT_EQ(board->boardData->blocks[1][1], IBlockType::None);
    // 92 frames are just short of two seconds. The 22 that follow bring the total to 114, past the
    // 100 at which the object goes.
    Step(Frames(1.8f));
    EXPECT_TRUE(ref.Get()) << "the object goes two seconds later";
    Step(Frames(0.4f));
    EXPECT_FALSE(ref.Get());
    ASSERT_TRUE(StepUntilQuiet());
    EXPECT_NE(ChipAt(1, 1), nullptr) << "pieces fall into the freed cell";
}

// After the last level the block waits in its cell with the goal object shown on it, then the
// flight starts and the cell is freed, then the object arrives. The early counter falls at the
// start of the flight and the other one at its end.
TEST_F(DigTest, ACandyOrTreasureIsThrownToItsGoalOnceAndCountedOnArrival) {
    const struct {
        const char* token;
        CollectBlockType goal;
        const char* sprite;
    } cases[] = {
        {"O8.H1.C1", CollectBlockType::DiggingCandy, "DigCollectCandy"},
        {"O8.G1.T1", CollectBlockType::DiggingTreasure_G1, "DigCollectTreasureG1"},
        {"O8.B2.T1", CollectBlockType::DiggingTreasure_G3, "DigCollectTreasureG3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.token);
        RestartWorld(5);
        BuildBoard({"N1 N2 N3", std::string("N2 ") + c.token + " N1", "N3 N1 N2"});
        const auto goal = static_cast<size_t>(c.goal);
        gm->countOfEachTargetCount[goal] = 2;
        gm->countOfEachTargetCountPreValue[goal] = 2;
        Dig* dig = DigAt(1, 1);
        ASSERT_TRUE(dig);
        while (dig->level > 1) HitInNewEvent(1, 1);
        // The loop above stops at level one, whatever level the token starts with, so this is the
        // hit that takes the last level.
        HitInNewEvent(1, 1);
        ASSERT_TRUE(dig->destroying);
        EXPECT_EQ(At(1, 1)->GetBlock(), dig) << "the goal object shows on the block first";
        engine::Pool* pool = world->pools().Find("GamePlaying");
        engine::GameObject* collect = nullptr;
        // The sprite sits on a child of the pooled object, so the parent is the one to ask the
        // pool about.
        for (engine::SpriteRenderer* r : world->FindAll<engine::SpriteRenderer>())
            if (r->sprite == c.sprite) collect = &r->gameObject().transform().parent()->gameObject();
        ASSERT_TRUE(collect);
        EXPECT_TRUE(pool->IsSpawned(collect));

        // 10 frames are 0.2 s, still inside the wait. The block is in its cell and can be hit
        // again, but it must not throw a second goal object or count twice.
        Step(10);
        HitInNewEvent(1, 1);  // during the wait: no second goal
        EXPECT_EQ(gm->countOfEachTargetCountPreValue[goal], 2);
        // 32 frames after the last hit the flight is under way: the early counter reads 1, the
        // other still 2.
        Step(Frames(0.4f));
        EXPECT_EQ(gm->countOfEachTargetCountPreValue[goal], 1) << "counted early when the flight starts";
        EXPECT_EQ(At(1, 1)->GetBlock(), nullptr);
        EXPECT_EQ(gm->countOfEachTargetCount[goal], 2) << "counted on arrival";
        Step(Frames(2.f));
        EXPECT_EQ(gm->countOfEachTargetCount[goal], 1);
        EXPECT_EQ(gm->countOfEachTargetCountPreValue[goal], 1);
        EXPECT_FALSE(pool->IsSpawned(collect)) << "the goal object went back to its pool";
        // The number of objects in flight has to come back to zero, or the game would go on
        // treating a landed one as still on its way.
        EXPECT_EQ(gm->throwingCollectItemCount, 0);
    }
}

TEST_F(DigTest, TheSquareBlastHitsItsNineCellsAndTheFourTwoStepsAwayInsideTheBoard) {
    // The middle of the board gets the whole shape, and two opposite corners check that the parts
    // beyond the edge are dropped.
    const struct {
        int x, y;
        const char* token;
    } cases[] = {{4, 4, "O8.H2.B1"}, {0, 0, "O8.H1.B1"}, {8, 8, "O8.H1.B1"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        RestartWorld(3);
        BuildEarth(c.x, c.y, c.token);
        // The block destroys itself with the blast, and the Ref lets the end of the test see that
        // its object is gone.
        const engine::Ref<Dig> question(DigAt(c.x, c.y));
        while (question->level > 1) HitInNewEvent(c.x, c.y);
        EXPECT_TRUE(HitCells().empty()) << "nothing before its last level goes";
        HitInNewEvent(c.x, c.y);
        std::set<Cell> expected;
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy) expected.insert({c.x + dx, c.y + dy});
        for (Cell far : {Cell{c.x + 2, c.y}, Cell{c.x - 2, c.y}, Cell{c.x, c.y + 2}, Cell{c.x, c.y - 2}})
            expected.insert(far);
        // Cells beyond the edge and the block's own cell are taken out. In the middle this leaves
        // 9 + 4 - 1 = 12 cells; in the corner (0, 0) it leaves (1, 0), (0, 1), (1, 1), (2, 0) and
        // (0, 2).
        std::erase_if(expected, [&](const Cell& p) {
            return p.first < 0 || p.second < 0 || p.first > 8 || p.second > 8 || p == Cell{c.x, c.y};
        });
        EXPECT_EQ(HitCells(), expected);
        // A level of exactly 2 also shows that no cell was hit twice by the same blast.
        for (const Cell& p : expected) EXPECT_EQ(DigAt(p.first, p.second)->level, 2) << "one level per event";
        EXPECT_EQ(At(c.x, c.y)->GetBlock(), nullptr);
        Step(Frames(2.f));
        EXPECT_FALSE(question.Get());
    }
}

// For the block at (2, 6) the bomb at (3, 6) has the offset (1, 0), which gives right, along the
// bomb's row, so it turns vertical. The cell's own coordinates (3, 6) would give top, across the
// row, and leave it horizontal. The second case is the same with the axes exchanged.
TEST_F(DigTest, TheSquareBlastTakesItsSideFromTheOffsetToTheBlock) {
    // A line bomb reached along its own line turns across it: only the side
    // from the block does that here, the cell's board coordinates would not.
    const struct {
        Cell block, bomb;
        Powerup made;
        ChipType after;
    } cases[] = {
        {{2, 6}, {3, 6}, Powerup::ColorHBomb, ChipType::VBomb},  // to the right of it
        {{6, 2}, {6, 3}, Powerup::ColorVBomb, ChipType::HBomb},  // above it
    };
    for (const auto& c : cases) {
        RestartWorld(9);
        std::vector<std::string> rows(9, "R R R R R R R R R");
        // Each token of a row is one letter and a space, so column x starts at character 2x. The
        // block at (2, 6) replaces character 4 of row 2.
        rows[8 - c.block.second].replace(static_cast<size_t>(c.block.first) * 2, 1, "O8.H1.B1");
        BuildBoard(rows);
        ASSERT_TRUE(DigAt(c.block.first, c.block.second));
        ASSERT_TRUE(board->AddPowerup(c.bomb.first, c.bomb.second, c.made, -1));
        HitInNewEvent(c.block.first, c.block.second);
        ASSERT_TRUE(ChipAt(c.bomb.first, c.bomb.second));
        EXPECT_EQ(ChipAt(c.bomb.first, c.bomb.second)->chipType, c.after);
    }
}

// The arguments are the x and y offsets. The one with the larger magnitude picks the axis and its
// sign the side: (1, -4) goes to the bottom. No offset gives Null.
TEST_F(DigTest, FindRollingDirectionFollowsTheLongerAxisAndTossesOnADiagonal) {
    EXPECT_EQ(Dig::FindRollingDirection(1, -4), Side::Bottom);
    EXPECT_EQ(Dig::FindRollingDirection(2, 5), Side::Top);
    EXPECT_EQ(Dig::FindRollingDirection(-2, 1), Side::Left);
    EXPECT_EQ(Dig::FindRollingDirection(0, 0), Side::Null);
    int right = 0, bottom = 0;
    for (int i = 0; i < 400; ++i) {
        const Side s = Dig::FindRollingDirection(3, -3);
        right += s == Side::Right;
        bottom += s == Side::Bottom;
    }
    // The sum shows that a diagonal gave no side other than the two it lies between.
    EXPECT_EQ(right + bottom, 400);
    // An even toss gives about 200 of 400 with a standard deviation of 10, so a limit of 140 is
    // six deviations away and chance practically never fails it.
    EXPECT_GT(right, 140);
    EXPECT_GT(bottom, 140);
}

// The block stands at one end of the column, so the blast covers the eight other cells and leaves
// the neighbouring columns untouched; HitCells looks at the whole board to prove both.
TEST_F(DigTest, TheColumnBlastHitsTheRestOfItsColumnAwayFromTheBlock) {
    const struct {
        int y;
        Side side;
    } cases[] = {{0, Side::Top}, {8, Side::Bottom}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.y);
        RestartWorld(4);
        BuildEarth(4, c.y, "O8.H1.B3");
        HitInNewEvent(4, c.y);
        std::set<Cell> expected;
        for (int y = 0; y < 9; ++y)
            if (y != c.y) expected.insert({4, y});
        EXPECT_EQ(HitCells(), expected);
        EXPECT_EQ(At(4, c.y)->GetBlock(), nullptr);
    }
    // Rows upward are reached from below: a vertical bomb there turns across.
    RestartWorld(4);
    std::vector<std::string> rows(9, "R R R R R R R R R");
    // The last row is y 0, and character 8 is column 4, so the block lies at the foot of the
    // column with the bomb at (4, 5) above it.
    rows[8].replace(8, 1, "O8.H1.B3");
    BuildBoard(rows);
    ASSERT_TRUE(board->AddPowerup(4, 5, Powerup::ColorVBomb, -1));
    HitInNewEvent(4, 0);
    ASSERT_TRUE(ChipAt(4, 5));
    EXPECT_EQ(ChipAt(4, 5)->chipType, ChipType::HBomb);
    // The other pieces of the column are gone or being destroyed. Row 5 is left out because its
    // bomb turned and was checked above.
    for (int y = 1; y < 9; ++y) {
        if (y != 5) {
            EXPECT_TRUE(!ChipAt(4, y) || ChipAt(4, y)->destroing) << y;
        }
    }
}

// The gift is granted at once when there is no panel, and with a panel when its flight lands. In
// both ways 3 moves become 8, unless the result is already decided, where they stay 3.
TEST_F(DigTest, TheGiftSoundsByLevelAndGrantsFiveMovesOnLandingUnlessTheResultIsDecided) {
    const struct {
        bool panel, decided;
        int moves;
    } cases[] = {{false, false, 8}, {false, true, 3}, {true, false, 8}, {true, true, 3}};
    const std::string dig5 = game::SoundSFX::GetClipName(SFXIndex::Dig5Move);
    const std::string block = game::SoundSFX::GetClipName(SFXIndex::DigBlock);
    const std::string last = game::SoundSFX::GetClipName(SFXIndex::DigLastBlock);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.panel) + " " + std::to_string(c.decided));
        RestartWorld(6);
        // The panel has to exist before the last hit, since its presence is what makes the moves
        // fly.
        if (c.panel) world->CreateObject("Panel")->AddComponent<CPanelGameUI>();
        BuildBoard({"N1 N2 N3", "N2 O8.H3.B2 N1", "N3 N1 N2"});
        gm->SetMoveCount(3);
        // Decided: the win's festival is running.
        gm->isGameResult = c.decided;
        gm->isPlaying = !c.decided;
        gm->isBonusTime = c.decided;
        // Cleared after the board is built, so the history starts with the first of the three
        // hits.
        engine::SoundManager::Get().ClearHistory();
        for (int hit = 0; hit < 3; ++hit) HitInNewEvent(1, 1);
        std::vector<std::string> digSounds;
        bool music = false;
        for (const auto& r : engine::SoundManager::Get().History()) {
            // Other clips may play in between. Keeping just these three lets the order be compared
            // exactly.
            if (r.clip == dig5 || r.clip == block || r.clip == last) digSounds.push_back(r.clip);
            music = music || r.kind == engine::SoundKind::Music;
        }
        // The hits at levels 3, 2 and 1 have a clip each, in this order.
        EXPECT_EQ(digSounds, (std::vector<std::string>{dig5, block, last}));
        if (c.panel) {
            EXPECT_EQ(gm->MoveCount(), 3) << "the moves land with their flight";
            // The board has to wait even in the decided case, where the flight brings no moves.
            EXPECT_FALSE(gm->CanIWait()) << "the flight holds the board";
            Step(Frames(CPanelGameUI::kMoveFlyTime));
        }
        EXPECT_EQ(gm->MoveCount(), c.moves);
        // A flight that was not counted off again would leave the board waiting.
        EXPECT_EQ(gm->throwingMoveEffectCount, 0);
        EXPECT_EQ(gm->isGameResult, c.decided) << "a gift is no continue";
        EXPECT_EQ(gm->isPlaying, !c.decided);
        EXPECT_TRUE(gm->IsGettingItem);
        // The history is read again because the panel's flight has run since the first pass, and
        // its landing must not start music either.
        for (const auto& r : engine::SoundManager::Get().History())
            music = music || r.kind == engine::SoundKind::Music;
        EXPECT_FALSE(music) << "no continue's music";
    }
}

TEST_F(DigTest, ADigBlankTakesNoHit) {
    // Set before the board is built, because under this goal the '.' cell becomes a dig blank.
    level->target = GoalTarget::Digging;
    BuildBoard({"N1 N2 N3", "N2 . N1", "N3 N1 N2"});
    auto* blank = dynamic_cast<DigBlank*>(At(1, 1)->GetBlock());
    ASSERT_TRUE(blank);
    // A new event rules out that the block is spared merely because it was made during the current
    // one.
    gm->EventCounter();
    // One hit comes through the board and one goes to the block directly, so neither route may
    // remove it.
    board->SlotCrush(1, 1, true, ScoreType::Match3, true, 0, 1, Side::Null, false, -1);
    blank->BlockCrush(1, -1);
    EXPECT_EQ(At(1, 1)->GetBlock(), blank);
    EXPECT_FALSE(blank->destroying);
    EXPECT_EQ(board->boardData->blocks[1][1], IBlockType::DiggingBlank);
}

}  // namespace
}  // namespace boardtest

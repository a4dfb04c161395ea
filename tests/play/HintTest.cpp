// Hints: after 0.5 s (unscaled) and 3.5 s (game time) of unbroken quiet the
// pieces of one move wobble, once per board event; which move is shown.
#include <array>
#include <cmath>
#include <optional>
#include <set>
#include <utility>

#include "engine/Random.h"
#include "engine/Time.h"
#include "LevelPlayFixture.h"
#include "pieces/Chip.h"

namespace playtest {
namespace {

using Cell = std::pair<int, int>;

class HintPlayTest : public LevelPlayFixture {
protected:
    // One move: (0,1) > (1,1) makes a line of three on the top row.
    void StartQuietLevel() {
        Level({"N1 N2 N1 N1", "N3 N4 N3 N4"}, 20, {{"N5", 10}});
        StartAndClose();
        ASSERT_TRUE(StepUntilPlayable());
        gm->EventCounter();  // a board event that has had no hint yet
        restScale = ChipAt(0, 0)->transform().localScale().x;
    }
    // The cells whose piece is grown by its wobble.
    std::set<Cell> Wobbling() const {
        std::set<Cell> cells;
        for (int x = 0; x < 9; ++x)
            for (int y = 0; y < 9; ++y)
                if (Chip* c = ChipAt(x, y); c && c->transform().localScale().x > restScale * 1.01f)
                    cells.insert({x, y});
        return cells;
    }
    float restScale = 1;
    // Steps that much unscaled time at the level's frame rate.
    void Seconds(float seconds) {
        Step(static_cast<int>(std::lround(seconds * static_cast<float>(world->time().targetFrameRate))));
    }
    // A frame on which the board is busy: the hint's wait starts over.
    void Blip() {
        ++gm->animate;
        Step();
        --gm->animate;
    }
    static GameMain::Move Line(int potential, int i51 = 0, int i41 = 0, int i33 = 0, int box = 0) {
        GameMain::Move m;
        GameMain::Solution s;
        s.potential = potential;
        s.itemBlock51Count = i51;
        s.itemBlock41Count = i41;
        s.itemBlock33Count = i33;
        s.boxCombinationCount = box;
        m.solution = s;
        m.potencial = potential;
        return m;
    }
    std::optional<Cell> ChosenFrom(engine::Random& random) {
        auto chosen = GameMain::ChooseHintMove(gm->FindMoves(false), random);
        if (!chosen) return std::nullopt;
        return Cell{chosen->fromX, chosen->fromY};
    }
};

TEST_F(HintPlayTest, AHintNeedsHalfASecondUnscaledAndThreeAndAHalfOfGameTime) {
    struct Case {
        float timeScale;
        float noneAt, shownAt;  // unscaled seconds after the last busy frame
    } cases[] = {{1.f, 3.85f, 4.15f}, {0.5f, 7.35f, 7.65f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.timeScale);
        StartQuietLevel();
        engine::Time::SetTimeScale(c.timeScale);
        Blip();
        Seconds(3);  // 3 s untouched: nothing yet
        EXPECT_TRUE(Wobbling().empty());
        Seconds(c.noneAt - 3);
        EXPECT_TRUE(Wobbling().empty());
        Seconds(c.shownAt - c.noneAt);
        // The line's other cells and the moving piece; not the cell it moves into.
        EXPECT_EQ(Wobbling(), (std::set<Cell>{{0, 1}, {2, 1}, {3, 1}}));
        engine::Time::SetTimeScale(1);
        RestartWorld(5);
        SceneControlManager::Instance()->CurrentSceneType = SceneType::Game;
    }
}

TEST_F(HintPlayTest, ABusyFrameStartsTheWaitAgain) {
    StartQuietLevel();
    Blip();
    Seconds(3.6f);
    Blip();
    Seconds(3.85f);
    EXPECT_TRUE(Wobbling().empty());
    Seconds(0.3f);
    EXPECT_FALSE(Wobbling().empty());
}

TEST_F(HintPlayTest, OneHintPerBoardEventAndTheWobbleEndsWithTheNextEvent) {
    StartQuietLevel();
    Blip();
    ASSERT_TRUE(StepUntil([this] { return !Wobbling().empty(); }, 300));
    ASSERT_TRUE(StepUntil([this] { return Wobbling().empty(); }, 200));  // the wobble runs its course
    for (int frame = 0; frame < 12 * world->time().targetFrameRate; ++frame) {
        Step();
        ASSERT_TRUE(Wobbling().empty()) << "a second hint for the same event, frame " << frame;
    }
    gm->EventCounter();
    ASSERT_TRUE(StepUntil([this] { return !Wobbling().empty(); }, 300));
    gm->EventCounter();
    Step();
    EXPECT_TRUE(Wobbling().empty());
    Chip* piece = ChipAt(0, 1);
    EXPECT_EQ(piece->transform().localRotation(), engine::Quaternion::Identity());
}

TEST_F(HintPlayTest, TheChoicePrefersFiveThenShapesThenTheHeaviestThenChance) {
    struct Case {
        const char* name;
        std::vector<GameMain::Move> moves;
        std::optional<size_t> chosen;  // none: drawn by chance
    } cases[] = {
        {"the last five-line", {Line(3), Line(5, 1), Line(4, 0, 1), Line(5, 1)}, 3},
        {"a four or a shape over a heavy line", {Line(9), Line(4, 0, 1), Line(5, 0, 0, 1), Line(9)}, 2},
        {"a box counts as a shape", {Line(9), Line(4, 0, 0, 0, 1)}, 1},
        {"the first of the heaviest", {Line(3), Line(9), Line(9), Line(5)}, 1},
        {"four is heavy enough", {Line(3), Line(4)}, 1},
        {"nothing above 3: chance", {Line(3), Line(3), Line(2), Line(3)}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<GameMain::Move> moves = c.moves;
        for (size_t i = 0; i < moves.size(); ++i) moves[i].fromX = static_cast<int>(i);
        engine::Random random(11);
        engine::Random same(11);
        auto chosen = GameMain::ChooseHintMove(moves, random);
        ASSERT_TRUE(chosen.has_value());
        const size_t expected = c.chosen ? *c.chosen : static_cast<size_t>(same.Range(0, static_cast<int>(moves.size())));
        EXPECT_EQ(chosen->fromX, static_cast<int>(expected));
    }
    engine::Random random(11);
    EXPECT_FALSE(GameMain::ChooseHintMove({}, random).has_value());
}

// Pairs of specials weigh the product of their pieces' weights. Line bombs
// weigh 12 as pieces, so a pair of them (144) is shown by weight too.
TEST_F(HintPlayTest, PairsOfSpecialsWeighTheirPieces) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        Cell from;
    } cases[] = {
        {"two rainbows over two bombs", {"N1B N2B N3 N4 N0W N0W"}, {4, 0}},
        {"two bombs over a line with a bomb", {"N1 N2B N1 N1 N4 N3B N5B"}, {5, 0}},
        {"a line with a bomb over a plain line", {"N3 N4 N3 N3 N2B N1 N2 N2"}, {4, 0}},
        // Both neighbours of the rainbow weigh 5: the first listed wins.
        {"a rainbow beside a plain piece over a plain line", {"N1 N2 N1 N1 N0W N4"}, {3, 0}},
        {"two line bombs", {"N1 N2 N1 N1 N1H N2V"}, {4, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BuildBoard(c.rows);
        Step();
        engine::Random random(3);
        EXPECT_EQ(ChosenFrom(random), std::optional<Cell>(c.from));
        RestartWorld(3);
    }
}

// Plain lines of three weigh 3: the shown one is drawn by chance, from the
// source of what only shows, so the game's own sequence stays where it was.
TEST_F(HintPlayTest, AChanceHintLeavesTheGamesRandomSequenceAlone) {
    BuildBoard({"N1 N2 N1 N1 N3 N4 N3 N3"});
    Step();
    gm->isPlaying = true;
    const engine::Random before = engine::Random::Global();
    gm->ShowHint();
    ASSERT_TRUE(gm->bestMove.has_value());
    EXPECT_EQ(engine::Random::Global().NextU64(), engine::Random(before).NextU64());
}

TEST_F(HintPlayTest, TheTutorialSwapReplacesACachedMove) {
    // Two moves: (0,0) > (1,0) and (4,0) > (5,0); the tutorial names the second.
    MapBoardData& record = Record({"N1 N2 N1 N1 N3 N4 N3 N3"});
    record.tutorial1X = 5;
    record.tutorial1Y = 0;
    record.tutorial2X = 4;
    record.tutorial2Y = 0;
    Build();
    Step();
    gm->isPlaying = true;
    auto moves = gm->FindMoves(false);
    ASSERT_EQ(moves.size(), 2u);
    gm->bestMove = moves.front();
    board->enabledTutorialOutlineEffect = true;
    gm->ShowHint();
    ASSERT_TRUE(gm->bestMove.has_value());
    EXPECT_EQ(gm->bestMove->fromX, 4);
    board->enabledTutorialOutlineEffect = false;
    gm->bestMove = moves.front();
    gm->ShowHint();  // without the outline the cached move stays
    EXPECT_EQ(gm->bestMove->fromX, 0);
}

TEST_F(HintPlayTest, WithoutAMoveACandyWobblesEvenInAJail) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        std::set<Cell> wobbling;
    } cases[] = {
        {"a jailed candy, a free rainbow", {"N0L:O1 0 N0W"}, {{0, 0}}},
        {"only a rainbow", {"N1 N2 0 N0W"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BuildBoard(c.rows);
        Step();
        ASSERT_TRUE(gm->FindMoves(false).empty());
        gm->isPlaying = true;
        std::array<float, 4> rest{};
        for (int x = 0; x < 4; ++x)
            if (Chip* p = ChipAt(x, 0)) rest[static_cast<size_t>(x)] = p->transform().localScale().x;
        gm->ShowHint();
        Step(20);
        std::set<Cell> cells;
        for (int x = 0; x < 4; ++x)
            if (Chip* p = ChipAt(x, 0); p && p->transform().localScale().x > rest[static_cast<size_t>(x)] * 1.01f)
                cells.insert({x, 0});
        EXPECT_EQ(cells, c.wobbling);
        RestartWorld(3);
    }
}

}  // namespace
}  // namespace playtest

// The score table, the combo multiplier over a cascade, and the floating
// number: its digits, font and size.
#include "board/BoardFixture.h"
#include "engine/Templates.h"
#include "foundation/GamePools.h"
#include "play/ScoreEffect.h"
#include "play/ScoreManager.h"

namespace boardtest {
namespace {

// These cases check the scoring from the table to the screen: the unit score of a kind, its
// multiplication by the combo when a match is resolved, and the number that floats up. The table
// needs no board, while the other cases run on a small one. For them the fixture registers its own
// number template, so the digits can be read back as image names.
TEST(ScoreTableTest, UnitScoresByKind) {
    const ScoreManager table;
    const std::pair<ScoreType, int> cases[] = {
        {ScoreType::None, 0},          {ScoreType::Match3, 60},         {ScoreType::ChipCrushByItemBlock, 60},
        {ScoreType::MakeItem3x3, 200}, {ScoreType::MakeItem4x1, 120},   {ScoreType::CrushItem5x1, 200},
        {ScoreType::MixItem3x3to3x3, 400}, {ScoreType::MixItem5x1to5x1, 800}, {ScoreType::RemainMove, 3000},
        {ScoreType::CollectItem, 4000}, {ScoreType::Max, 0},
    };
    for (const auto& [kind, unit] : cases) EXPECT_EQ(table.GetScoreUnit(kind), unit) << static_cast<int>(kind);
}

// The template is registered after the base set-up and removed before the base tear-down, so it
// exists only while a case of this class runs.
class ScoreTest : public BoardFixture {
protected:
    void SetUp() override {
        BoardFixture::SetUp();
        // A number with seven digit images, so the six-digit limit shows.
        engine::Templates::Register("ScoreEffect", [](engine::GameObject& root) {
            auto* effect = root.AddComponent<ScoreEffect>();
            for (int i = 0; i < 10; ++i) {
                // Each image name carries its font and its digit, so one text comparison checks
                // both.
                effect->SpriteImageFontRed[i] = "red" + std::to_string(i);
                effect->SpriteImageFontOrange[i] = "orange" + std::to_string(i);
            }
            // With only six images a number cut at six digits would look the same as one that ran
            // out of images.
            for (int k = 0; k < 7; ++k) {
                engine::GameObject* digit = root.world().CreateObject("digit");
                digit->transform().SetParent(&root.transform(), false);
                // The image and the layout element at one index belong to the same digit object,
                // so both lists must grow together.
                effect->ImageScoresDigit.push_back(engine::Ref<engine::Image>(digit->AddComponent<engine::Image>()));
                effect->LayoutElementScoreDigit.push_back(
                    engine::Ref<engine::LayoutElement>(digit->AddComponent<engine::LayoutElement>()));
            }
        });
    }
    void TearDown() override {
        engine::Templates::Unregister("ScoreEffect");
        BoardFixture::TearDown();
    }
    ScoreEffect* Spawned() { return world->FindFirst<ScoreEffect>(); }
    std::string Shown(const ScoreEffect& e) {
        std::string text;
        // Image 0 holds the units, so each further digit goes in front. For 60 the text is first
        // "red0", then "red6 red0". Inactive digits are left out.
        for (const auto& image : e.ImageScoresDigit)
            if (image->gameObject().activeSelf()) text = image->sprite + (text.empty() ? "" : " ") + text;
        return text;
    }
};

TEST_F(ScoreTest, ACascadeScoresEachMatchTimesItsComboOutsideTheFestival) {
    BuildBoard({"N2 N3 N2", "N1 N1 N1"});
    Step();
    gm->isPlaying = true;
    // The cell is looked up at each call, so the lambda also works on the boards built after a
    // restart. It dereferences the analysis, so the piece at (1, 0) must be part of a match.
    auto match = [&] { gm->MatchSolution(*At(1, 0)->slotForChip->MatchAnaliz(false)); };
    match();
    EXPECT_EQ(gm->Score(), 60);
    RestartWorld(2);
    BuildBoard({"N2 N3 N2", "N1 N1 N1"});
    Step();
    gm->isPlaying = true;
    // The count starts at 0 for the first match, so the factor is the count plus one: 60 times 3
    // gives 180.
    gm->ComboCount = 2;  // the third match of the turn
    match();
    EXPECT_EQ(gm->Score(), 180);
    RestartWorld(2);
    BuildBoard({"N2 N3 N2", "N1 N1 N1"});
    Step();
    gm->isBonusTime = true;
    // As a normal turn this count would give 60 times 5, or 300.
    gm->ComboCount = 4;
    match();
    EXPECT_EQ(gm->Score(), 60) << "the festival has no combo factor";
}

TEST_F(ScoreTest, TheNumberShowsItsLastSixDigitsInTheColoursFont) {
    BuildBoard({"N1 N2"});
    // Colour 1 picks the orange font. The leading 1 of the seven digits is dropped and the rest
    // stay in order.
    ScoreEffect::SetScoreEffect(1234567, {}, 1);
    ScoreEffect* e = Spawned();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(Shown(*e), "orange2 orange3 orange4 orange5 orange6 orange7");
    EXPECT_FLOAT_EQ(e->transform().localScale().x, 1.4f);
    // Colour 0 is red, and values without a font of their own fall back to it. Restarting the same
    // object with a shorter number must also hide the four digits left from the last one.
    for (int colour : {0, 7, -1}) {
        e->StartScoreEffect(60, colour);
        EXPECT_EQ(Shown(*e), "red6 red0") << colour;
    }
}

TEST_F(ScoreTest, BigNumbersAreDrawnLargerAndEveryNumberGoesAway) {
    BuildBoard({"N1 N2"});
    // Four digits stay at scale 1, against 1.4 for the seven-digit number in the case above.
    ScoreEffect::SetScoreEffect(1995, {}, 0);
    ScoreEffect* small = Spawned();
    ASSERT_NE(small, nullptr);
    EXPECT_FLOAT_EQ(small->transform().localScale().x, 1.0f);
    // The lifetime is in seconds and there are 50 frames to a second; two more frames allow for
    // rounding. The object is only switched off, so the pointer can still be read.
    Step(static_cast<int>(ScoreEffect::TweenTimeValue * 50) + 2);
    EXPECT_FALSE(small->gameObject().activeSelf()) << "back in the pool after its life";
}

}  // namespace
}  // namespace boardtest

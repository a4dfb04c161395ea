// The teleport's lightning bolt between two objects.
#include "engine/AnimationClips.h"
#include "PieceFixture.h"

namespace piecetest {
namespace {

class LightningTest : public PieceFixture {};

// Follows one bolt from its creation through its shape to its removal, which is set off by losing
// an end.
TEST_F(LightningTest, BoltJoinsItsEndsAndGoesWhenOneIsReleased) {
    Build({"N1 N2 N3"});
    game::Lightning* bolt =
        game::Lightning::CreateLightning(5, &Cell(0, 0)->transform(), &Cell(2, 0)->transform(), Chip::colors[2]);
    ASSERT_TRUE(bolt);
    EXPECT_EQ(bolt->transform().parent(), &board->slotGroup->transform());
    EXPECT_EQ(bolt->transform().localPosition().z, -1);
    Step();
    engine::LineRenderer* line = bolt->line;
    ASSERT_TRUE(line);
    // The 5 passed at creation is the number of inner points; with the two ends that makes 7
    // points and 6 sections, hence the i / 6 below.
    ASSERT_EQ(line->positionCount(), 7);
    const engine::Vector3 a = Cell(0, 0)->transform().position(), b = Cell(2, 0)->transform().position();
    EXPECT_EQ(line->GetPosition(0), a);
    EXPECT_EQ(line->GetPosition(6), b);
    EXPECT_EQ(line->startColor, Chip::colors[2]);
    // Inner points may stray from the straight line by a tenth of its length, on each axis
    // separately.
    const float reach = (a - b).Magnitude() * 0.1f;
    for (int i = 1; i <= 5; ++i) {
        engine::Vector3 straight = engine::Vector3::Lerp(a, b, i / 6.f);
        engine::Vector3 off = line->GetPosition(i) - straight;
        EXPECT_LE(std::abs(off.x), reach + 1e-3f);
        EXPECT_LE(std::abs(off.y), reach + 1e-3f);
    }
    // This reference turns empty when the object is destroyed, so the wait below does not have to
    // touch the bolt's own pointer.
    engine::Ref<engine::GameObject> obj(&bolt->gameObject());
    bolt->end.Reset();
    Step();
    EXPECT_TRUE(bolt->destroing);
    EXPECT_TRUE(bolt->GetComponent<engine::ClipPlayer>()->IsPlaying(game::Lightning::kFadeOutClip));
    ASSERT_TRUE(StepUntil([&] { return !obj; }, 30));
}

}  // namespace
}  // namespace piecetest

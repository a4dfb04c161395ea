// The board effects' camera shake: shakes that overlap (a large candy shakes
// at every cell it rolls over) leave the camera exactly where it stood.
#include <gtest/gtest.h>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "pieces/CameraShake.h"
#include "support/WorldFixture.h"

namespace {

class CameraShakeTest : public testsupport::WorldFixture {};

TEST_F(CameraShakeTest, OverlappingShakesEndWhereTheCameraStood) {
    engine::GameObject* eye = world->CreateObject("Main Camera");
    eye->SetTag(engine::Camera::kMainCameraTag);
    auto* camera = eye->AddComponent<engine::Camera>();
    const engine::Vector3 home{10, -4, -100};
    camera->transform().SetPosition(home);
    engine::Random::Global().Seed(9);

    game::ShakeMainCamera(0.2f, 3);
    Step(3);
    EXPECT_NE(camera->transform().position(), home) << "the first shake moves the camera";
    game::ShakeMainCamera(0.2f, 3);  // starts while the first still runs
    Step(2);
    game::ShakeMainCamera(1.3f, 20);
    Step(200);
    EXPECT_EQ(camera->transform().position(), home);
    engine::Random fresh(9);
    EXPECT_EQ(engine::Random::Global().NextU64(), fresh.NextU64()) << "shakes draw nothing from the game's source";
}

}  // namespace

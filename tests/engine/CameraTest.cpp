// Cameras, the screen and the platform description.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Paths.h"
#include "engine/Platform.h"
#include "engine/Screen.h"
#include "engine/World.h"

using namespace engine;

namespace {

// Checks a camera's conversions between world, viewport and screen pixels against places worked
// out by hand and by going there and back, then which cameras are found, and the screen and
// platform settings. In viewport and screen points z is the distance in front of the camera, so it
// has to be carried along for the way back to the world. The cameras read the screen size as they
// convert, which lets a test change the resolution under an existing camera. Screen, Platform and
// Paths hold state for the whole process, and the fixture puts them back after each test.
void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

class CameraTest : public ::testing::Test {
protected:
    // The device id depends on the data folder, so the folder is put back together with the
    // platform. Otherwise a later test could start from this one's id or size.
    ~CameraTest() override {
        Screen::Reset();
        Platform::Reset();
        Paths::SetDataDir({});
    }
    // With the camera at z -10 and not rotated, points at z 0 lie 10 in front of it, which is
    // where the 10s in the expected values come from.
    Camera* MakeCamera(const std::string& name, Vector3 at, const std::string& tag = "") {
        GameObject* go = world.CreateObject(name);
        go->SetTag(tag);
        go->transform().SetPosition(at);
        return go->AddComponent<Camera>();
    }
    World world;
};

TEST_F(CameraTest, OrthographicViewportRectAndMovedCameraRoundTrip) {
    Camera* cam = MakeCamera("board", {100, -50, -10});
    // Half the height of the view in world units. The rect below is 360 x 640 pixels, so half the
    // width is 320 x 0.5625 = 180 and the top-right corner lies at (100 + 180, -50 + 320).
    cam->orthographicSize = 320;
    cam->rect = {0.25f, 0.5f, 0.5f, 0.5f};  // upper middle of the 720 x 1280 screen
    // Shares of the screen counted from the bottom left: 0.25 x 720 = 180 and 0.5 x 1280 = 640
    // give the corner in pixels.
    EXPECT_EQ(cam->pixelRect(), (Rect{180, 640, 360, 640}));
    EXPECT_FLOAT_EQ(cam->aspect(), 0.5625f);

    // Known places: the camera's centre and the view's top-right corner.
    ExpectNear(cam->WorldToViewportPoint({100, -50, 0}), {0.5f, 0.5f, 10});
    ExpectNear(cam->WorldToScreenPoint({100, -50, 0}), {360, 960, 10});
    ExpectNear(cam->WorldToViewportPoint({280, 270, 0}), {1, 1, 10});
    ExpectNear(cam->WorldToScreenPoint({280, 270, 0}), {540, 1280, 10});
    ExpectNear(cam->ScreenToWorldPoint({180, 640, 10}), {-80, -370, 0});

    // Some of these lie far outside the view and at other depths. The conversions must not clamp,
    // or the way back would miss the point.
    const Vector3 points[] = {{0, 0, 0}, {100, -50, 5}, {-333.25f, 812.5f, 0}, {280, 270, -2}, {2000, -1500, 0}};
    for (Vector3 p : points) {
        SCOPED_TRACE(testing::Message() << p);
        ExpectNear(cam->ViewportToWorldPoint(cam->WorldToViewportPoint(p)), p, 1e-3f);
        ExpectNear(cam->ScreenToWorldPoint(cam->WorldToScreenPoint(p)), p, 1e-3f);
        Vector3 screen = cam->WorldToScreenPoint(p);
        ExpectNear(cam->ViewportToScreenPoint(cam->ScreenToViewportPoint(screen)), screen, 1e-3f);
    }
}

TEST_F(CameraTest, ConversionsFollowTheScreenSizeAndCameraRotation) {
    Camera* cam = MakeCamera("cam", {0, 0, -10});
    cam->orthographicSize = 5;
    Screen::SetResolution(1080, 1920);
    ExpectNear(cam->ViewportToScreenPoint({0.25f, 0.75f, 0}), {270, 1440, 0});
    // The top-right pixel is half a view away from the centre: 5 up and 5 x 0.5625 to the right.
    ExpectNear(cam->ScreenToWorldPoint({1080, 1920, 10}), {5 * 0.5625f, 5, 0});

    // Turned a quarter to the left: the camera's right is the world's up.
    cam->transform().SetEulerAngles({0, 0, 90});
    // 2.8125 is half the width of the view. Going that far up in the world now ends at the right
    // edge and leaves the viewport's y in the middle.
    ExpectNear(cam->WorldToViewportPoint({0, 2.8125f, 0}), {1, 0.5f, 10}, 1e-4f);
    Vector3 p{1.5f, -2.25f, 3};
    ExpectNear(cam->ViewportToWorldPoint(cam->WorldToViewportPoint(p)), p, 1e-4f);
}

TEST_F(CameraTest, PerspectiveConvertsAtTheGivenDistance) {
    Camera* cam = MakeCamera("persp", {0, 0, 0});
    cam->orthographic = false;
    // The angle is the vertical one. At distance 4 the view reaches 4 up and down and 4 x 0.5625
    // to each side, so its size grows with z.
    cam->fieldOfView = 90;  // half-height equals the distance
    ExpectNear(cam->WorldToViewportPoint({0, 10, 10}), {0.5f, 1, 10}, 1e-4f);
    ExpectNear(cam->WorldToViewportPoint({0.5625f * 4, -4, 4}), {1, 0, 4}, 1e-4f);
    ExpectNear(cam->ViewportToWorldPoint({0.5f, 0.5f, 7}), {0, 0, 7}, 1e-4f);
    ExpectNear(cam->ViewportToWorldPoint({1, 1, 2}), {1.125f, 2, 2}, 1e-4f);
    Vector3 p{-3, 1.25f, 6};
    ExpectNear(cam->ScreenToWorldPoint(cam->WorldToScreenPoint(p)), p, 1e-3f);
}

TEST_F(CameraTest, PointsCarryFromOneCameraToAnotherThroughTheScreen) {
    Camera* board = MakeCamera("board", {0, 0, -10});
    // The view is 1280 units high on a screen of 1280 pixels, one unit to a pixel, which puts the
    // top-right corner at (360, 640).
    board->orthographicSize = 640;
    Camera* ui = MakeCamera("ui", {1000, 0, -10});
    ui->orthographicSize = 5;
    // The board's top-right corner is the UI camera's top-right corner.
    ExpectNear(Camera::OtherCameraWorld(*board, *ui, {360, 640, 0}), {1000 + 5 * 0.5625f, 5, 0});
    // Both cameras stand at z -10, so the distance of 13 that is carried over gives z 3 again.
    ExpectNear(Camera::OtherCameraWorld(*board, *ui, {0, 0, 3}), {1000, 0, 3});

    ui->rect = {0.5f, 0, 0.5f, 1};  // the right half: screen pixels, not viewports, are shared
    // Board x 180 is pixel 540, the middle of the UI camera's half from 360 to 720. Passing on
    // viewport shares would land at 0.75 of that half.
    Vector3 p = Camera::OtherCameraWorld(*board, *ui, {180, 0, 0});
    ExpectNear(ui->WorldToScreenPoint(p), board->WorldToScreenPoint({180, 0, 0}));
}

TEST_F(CameraTest, MainIsTheFirstActiveEnabledCameraTaggedMainCamera) {
    EXPECT_EQ(Camera::Main(), nullptr);
    MakeCamera("untagged", {});
    EXPECT_EQ(Camera::Main(), nullptr);

    Camera* first = MakeCamera("first", {}, "MainCamera");
    Camera* second = MakeCamera("second", {}, "MainCamera");
    EXPECT_EQ(Camera::Main(), first);
    first->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), second);
    first->SetEnabled(true);  // creation order decides, not the order of enabling
    EXPECT_EQ(Camera::Main(), first);
    first->gameObject().SetActive(false);
    EXPECT_EQ(Camera::Main(), second);
    // The object is gone once the step has run. The first camera is still inactive and the
    // untagged one never counts, so none is left.
    world.Destroy(&second->gameObject());
    world.Step();
    EXPECT_EQ(Camera::Main(), nullptr);
}

TEST_F(CameraTest, AllCamerasByDepthThenCreation) {
    Camera* ui = MakeCamera("ui", {});
    ui->depth = 5;
    Camera* back = MakeCamera("back", {});
    back->depth = -1;
    Camera* game = MakeCamera("game", {});
    Camera* overlay = MakeCamera("overlay", {});
    Camera* off = MakeCamera("off", {});
    off->SetEnabled(false);
    // Ties with ui on purpose. Among equal depths the one created earlier comes first, while game
    // keeps the default depth between -1 and 5.
    overlay->depth = 5;
    EXPECT_EQ(Camera::AllCameras(), (std::vector<Camera*>{back, game, ui, overlay}));
    // Five were made, and the disabled one is neither listed nor counted.
    EXPECT_EQ(Camera::AllCamerasCount(), 4);
}

TEST_F(CameraTest, CullingMaskPicksLayers) {
    Camera* cam = MakeCamera("cam", {});
    EXPECT_TRUE(cam->SeesLayer(0));
    EXPECT_TRUE(cam->SeesLayer(31));
    cam->cullingMask = 1u << 5;
    EXPECT_TRUE(cam->SeesLayer(5));
    EXPECT_FALSE(cam->SeesLayer(4));
    // The mask has 32 bits, for layers 0 to 31. Shifting by 32 or by a negative number is
    // undefined in C++, so the range has to be checked before the shift.
    EXPECT_FALSE(cam->SeesLayer(32));
    EXPECT_FALSE(cam->SeesLayer(-1));
}

// ---------------------------------------------------------------- screen and platform

TEST_F(CameraTest, ScreenDefaultsSettersAndReset) {
    EXPECT_EQ(Screen::Width(), 720);
    EXPECT_EQ(Screen::Height(), 1280);
    EXPECT_EQ(Screen::Orientation(), ScreenOrientation::Portrait);
    EXPECT_FALSE(Screen::IsLandscape());
    EXPECT_EQ(Screen::SafeArea(), (Rect{0, 0, 720, 1280}));

    // A height of 0 is raised to 1, which keeps it usable as a divisor for the aspect.
    Screen::SetResolution(1920, 0);
    EXPECT_EQ(Screen::Height(), 1);
    Screen::SetHeight(1080);
    EXPECT_EQ(Screen::SafeArea(), (Rect{0, 0, 1920, 1080}));  // follows the size until set
    Screen::SetSafeArea({0, 40, 1920, 1000});
    // An area set by hand is neither scaled nor cut to the new size. Only Reset makes it follow
    // the screen again.
    Screen::SetResolution(2000, 1200);
    EXPECT_EQ(Screen::SafeArea(), (Rect{0, 40, 1920, 1000}));
    Screen::SetOrientation(ScreenOrientation::LandscapeLeft);
    EXPECT_TRUE(Screen::IsLandscape());
    EXPECT_EQ(Screen::Width(), 2000);  // orientation does not swap the size
    Screen::SetOrientation(ScreenOrientation::AutoRotation);
    EXPECT_TRUE(Screen::IsLandscape());

    Screen::Reset();
    EXPECT_EQ(Screen::Width(), 720);
    EXPECT_EQ(Screen::SafeArea(), (Rect{0, 0, 720, 1280}));
    EXPECT_EQ(Screen::Orientation(), ScreenOrientation::Portrait);
}

TEST_F(CameraTest, PlatformDefaultsAndSettings) {
    EXPECT_EQ(Platform::Kind(), RuntimePlatform::Android);
    EXPECT_TRUE(Platform::IsMobile());
    EXPECT_EQ(Platform::SystemLanguage(), "English");
    EXPECT_EQ(Platform::InternetReachability(), NetworkReachability::ViaLocalArea);

    Platform::SetKind(RuntimePlatform::WebGL);
    EXPECT_FALSE(Platform::IsMobile());
    EXPECT_STREQ(Platform::KindName(Platform::Kind()), "WebGL");
    Platform::SetSystemLanguage("Korean");
    EXPECT_EQ(Platform::SystemLanguage(), "Korean");
    Platform::SetInternetReachability(NetworkReachability::NotReachable);
    EXPECT_EQ(Platform::InternetReachability(), NetworkReachability::NotReachable);
}

TEST_F(CameraTest, DeviceIdIsStablePerDataFolderAndSettable) {
    Paths::SetDataDir("/tmp/match3-camera-test/a");
    // Kept as a copy, since the settings it came from are reset and changed below.
    const std::string a = Platform::DeviceUniqueIdentifier();
    ASSERT_EQ(a.size(), 32u);
    // The cast matters because isxdigit is undefined for a negative char. Digits count as not
    // upper case, so this accepts 0 to 9 and a to f.
    for (char c : a) EXPECT_TRUE(std::isxdigit(static_cast<unsigned char>(c)) && !std::isupper(c)) << a;
    // Drops the id held in memory but not the data folder, so deriving it again has the same
    // input.
    Platform::Reset();
    EXPECT_EQ(Platform::DeviceUniqueIdentifier(), a);  // derived again, the same

    Paths::SetDataDir("/tmp/match3-camera-test/b");
    EXPECT_EQ(Platform::DeviceUniqueIdentifier(), a);  // kept for the process once made
    // Until this call the id made for the first folder stays in force, and only now is the second
    // one used.
    Platform::Reset();
    EXPECT_NE(Platform::DeviceUniqueIdentifier(), a);

    // A set id is returned as given and need not be 32 hex digits.
    Platform::SetDeviceUniqueIdentifier("device-42");
    EXPECT_EQ(Platform::DeviceUniqueIdentifier(), "device-42");
}

TEST_F(CameraTest, OpenURLRecordsTheAddressAndCallsTheHandler) {
    EXPECT_EQ(Platform::LastOpenedURL(), "");
    std::vector<std::string> handled;
    // The handler refers to the local vector, so no address may be opened through it after this
    // body ends.
    Platform::SetURLHandler([&handled](const std::string& url) { handled.push_back(url); });
    Platform::OpenURL("https://example.com/store");
    Platform::OpenURL("https://example.com/help");
    EXPECT_EQ(Platform::LastOpenedURL(), "https://example.com/help");
    EXPECT_EQ(Platform::OpenedURLs().size(), 2u);
    // The handler sees each address once and in the order of opening, the same as the platform's
    // own record.
    EXPECT_EQ(handled, Platform::OpenedURLs());
    Platform::Reset();
    EXPECT_EQ(Platform::LastOpenedURL(), "");
}

}  // namespace

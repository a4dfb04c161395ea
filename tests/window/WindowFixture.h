#pragma once
// A world with a fresh data folder and an open window on it.
//
// Under Xvfb (or any X display) the window is a real X window; without a
// display SDL's offscreen driver stands in, so the same checks run on any
// machine. The software renderer gives the same pixels everywhere. Its input
// is scripted: tests that run at once share the display, and their windows
// opening and closing over each other must not reach into another's input.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "engine/SortingLayers.h"
#include "engine/SpriteRenderer.h"
#include "engine/Texture.h"
#include "support/WorldFixture.h"
#include "window/DesktopWindow.h"
#include "window/EventInjector.h"
#include "window/SpriteArt.h"

namespace windowtest {

// Calls a function every frame (and another on quit).
class Probe : public engine::Component {
public:
    std::function<void()> onUpdate;
    std::function<void()> onQuit;

protected:
    void OnUpdate() override {
        if (onUpdate) onUpdate();
    }
    void OnQuit() override {
        if (onQuit) onQuit();
    }
};

class WindowFixture : public testsupport::WorldFixture {
protected:
    // Wider than the game's aspect: bars left and right, 0.46875 window pixels per screen pixel.
    static constexpr int kWindowWidth = 400;
    static constexpr int kWindowHeight = 600;
    static constexpr float kPitch = 68;

    void SetUp() override {
        WorldFixture::SetUp();
        engine::Screen::Reset();
        engine::SortingLayers::Reset();
        window::WindowOptions options;
        options.software = true;
        options.allowOffscreen = true;
        options.scriptedInput = true;
        ASSERT_TRUE(window.Open("window test", kWindowWidth, kWindowHeight, options));
        RecordProperty("videoDriver", window.videoDriver());  // x11 under Xvfb, offscreen without a display
    }
    void TearDown() override {
        window.Close();
        WorldFixture::TearDown();
    }

    bool Frame() { return window.StepOnce(*world, 0.02); }
    // Frames until done holds; false when it never did or the window closed.
    bool FramesUntil(const std::function<bool()>& done, int maxFrames = 3000) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            if (!Frame()) return false;
        }
        return done();
    }

    engine::Camera* MakeCamera() {
        engine::GameObject* obj = world->CreateObject("Main Camera");
        obj->SetTag(engine::Camera::kMainCameraTag);
        obj->transform().SetPosition({0, 0, -10});
        auto* cam = obj->AddComponent<engine::Camera>();
        cam->backgroundColor = {0, 0, 0, 1};
        return cam;
    }

    engine::SpriteRenderer* MakeSprite(const std::string& sprite, engine::Vector3 at, const char* layer = "Chip") {
        engine::GameObject* obj = world->CreateObject(sprite);
        obj->transform().SetPosition(at);
        auto* r = obj->AddComponent<engine::SpriteRenderer>();
        r->sprite = sprite;
        r->sortingLayerName = layer;
        return r;
    }

    // The colour of the screenshot's pixel under a world point.
    static engine::Color PixelAt(const engine::Texture2D& shot, const engine::Camera& cam, engine::Vector3 world) {
        engine::Vector3 s = cam.WorldToScreenPoint(world);
        return shot.GetPixel(static_cast<int>(std::floor(s.x)), static_cast<int>(std::floor(s.y)));
    }

    static float Distance(engine::Color a, engine::Color b) {
        return std::sqrt((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b));
    }

    // The window point over a world point seen by the camera.
    engine::Vector2 WindowPointOf(const engine::Camera& cam, engine::Vector3 world) const {
        engine::Vector3 s = cam.WorldToScreenPoint(world);
        return window.ScreenToWindow({s.x, s.y});
    }

    window::DesktopWindow window;
    window::EventInjector inject{window};
};

}  // namespace windowtest

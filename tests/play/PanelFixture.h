/*
 * Builds the scene that the panel tests share, on top of the level scene. SetUp registers a goal
 * icon template, makes a main and a UI camera and hands both to gm, then hangs a CPanelGameUI with
 * one portrait layout on an inactive root and activates it once the layout is wired. Tests then
 * drive the panel or gm, advance time with Step and read the results back through the layout's
 * references. TearDown undoes the engine-wide registrations, so one test's template, sprite sizes
 * or resolution do not reach the next.
 */
#pragma once
// A game scene with the in-level panel and its portrait layout: texts,
// star gauges with their full-star effects, the free-item button, the board
// anchors, the goal group with an icon template, and the cameras.
#include <string>

#include "LevelPlayFixture.h"
#include "engine/Camera.h"
#include "engine/Image.h"
#include "engine/Screen.h"
#include "engine/Slider.h"
#include "engine/Templates.h"
#include "engine/Text.h"
#include "play/CPanel.h"
#include "play/CPanelGameUI.h"
#include "play/InGameUICollectBlock.h"
#include "play/InGameUIOrientationVariable.h"

namespace playtest {

inline constexpr const char* kGoalIconTemplate = "TestGoalIcon";

// A UI image (with its rectangle) on a new child.
inline engine::Image* MakeImage(engine::GameObject& parent, const std::string& name) {
    engine::GameObject* obj = parent.CreateChild(name);
    obj->AddComponent<engine::RectTransform>();
    return obj->AddComponent<engine::Image>();
}

class PanelFixture : public LevelPlayFixture {
protected:
    void SetUp() override {
        LevelPlayFixture::SetUp();
        // The builder fills in one icon copy. The panel's goal code reaches the image, the count
        // and the check mark through these three references, so a new part of the icon must be
        // wired here too.
        engine::Templates::Register(kGoalIconTemplate, [](engine::GameObject& root) {
            auto* icon = root.AddComponent<InGameUICollectBlock>();
            icon->ImageTarget = engine::Ref<engine::Image>(MakeImage(root, "Image"));
            icon->TextTargetCount = engine::Ref<engine::Text>(root.CreateChild("Count")->AddComponent<engine::Text>());
            icon->ObjCheck = engine::Ref<engine::GameObject>(root.CreateChild("Check"));
        });
        engine::GameObject* mainCamObj = world->CreateObject("MainCamera");
        mainCamObj->SetTag(engine::Camera::kMainCameraTag);
        mainCam = mainCamObj->AddComponent<engine::Camera>();
        uiCam = world->CreateObject("UICamera")->AddComponent<engine::Camera>();
        gm->UIGameCamera = engine::Ref<engine::Camera>(uiCam);
        gm->GameEffectCamera = engine::Ref<engine::Camera>(mainCam);

        engine::GameObject* root = world->CreateObject("Panel");
        // The root stays inactive while the references are filled in, so activating it at the end
        // finds a complete layout.
        root->SetActive(false);
        panel = root->AddComponent<CPanelGameUI>();
        layout = root->CreateChild("Portrait")->AddComponent<InGameUIOrientationPortrait>();
        panel->varPortrait = engine::Ref<InGameUIOrientationPortrait>(layout);
        layout->TextLevel = Text("Level");
        layout->TextScore = Text("Score");
        layout->TextMoveCount = Text("Moves");
        for (size_t i = 0; i < 3; ++i) {
            layout->starGauges[i] = engine::Ref<engine::Slider>(Child("Gauge")->AddComponent<engine::Slider>());
            layout->FullStarEffects[i] = engine::Ref<engine::GameObject>(Child("Star"));
            // The effects start dark because the star tests count the active ones.
            layout->FullStarEffects[i].Get()->SetActive(false);
        }
        layout->buttonItem = engine::Ref<engine::GameObject>(Child("FreeItem"));
        layout->buttonItem.Get()->SetActive(false);
        layout->AnchorBoardPositionTop = engine::Ref<engine::GameObject>(Child("AnchorTop"));
        layout->AnchorBoardPositionBottom = engine::Ref<engine::GameObject>(Child("AnchorBottom"));
        layout->ObjCollectParent = engine::Ref<engine::GameObject>(Child("Goals"));
        layout->CollectTemplate = kGoalIconTemplate;
        layout->throwingTarget = engine::Ref<engine::GameObject>(Child("Moves target"));
        root->SetActive(true);
    }
    void TearDown() override {
        // The template, the sprite sizes and the screen are static state and would outlive this
        // test's world.
        engine::Templates::Unregister(kGoalIconTemplate);
        engine::SpriteSizes::Clear();
        engine::Screen::Reset();
        LevelPlayFixture::TearDown();
    }
    // Needs layout, so it can be called only after the portrait object exists.
    engine::GameObject* Child(const std::string& name) { return layout->gameObject().CreateChild(name); }
    engine::Ref<engine::Text> Text(const std::string& name) {
        return engine::Ref<engine::Text>(Child(name)->AddComponent<engine::Text>());
    }
    // Game time runs at 50 frames a second. Adding a half before the cast rounds to the nearest
    // frame: 1.96 s gives 98 and 0.25 s gives 13.
    static int Frames(float seconds) { return static_cast<int>(seconds * 50 + 0.5f); }

    // These point at components the world's objects hold; a test that destroys the panel must not
    // use panel afterwards.
    engine::Camera* mainCam = nullptr;
    engine::Camera* uiCam = nullptr;
    CPanelGameUI* panel = nullptr;
    InGameUIOrientationPortrait* layout = nullptr;
};

}  // namespace playtest

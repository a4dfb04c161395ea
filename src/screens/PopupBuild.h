#pragma once
// The building blocks every window template is laid out with: the panel,
// its title and message, a column of buttons. The templates of each window
// family live beside their window's code and are registered in PopupTemplates.
#include <string>
#include <utility>
#include <vector>

#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Math.h"
#include "engine/Text.h"
#include "engine/Transform.h"
#include "screens/Popup.h"
#include "screens/UiBuild.h"

namespace game::popupbuild {

inline const engine::Color kPanel{0.16f, 0.12f, 0.24f, 0.97f};
inline const engine::Color kMain{0.22f, 0.62f, 0.3f, 1};
inline const engine::Color kOther{0.45f, 0.4f, 0.55f, 1};
inline constexpr float kBoxWidth = 600;
inline constexpr float kButtonPitch = 110;

// The window's root covers the layer without taking presses (the blocker
// behind it does); its panel holds the content.
template <class P>
std::pair<P*, engine::Transform*> MakeWindow(engine::GameObject& root, engine::Vector2 boxSize) {
    ui::Stretch(root);
    P* popup = root.AddComponent<P>();
    engine::Image* panel = ui::MakePanel(root.transform(), "Panel", {0.5f, 0.5f}, {0, 0}, boxSize, kPanel);
    return {popup, &panel->transform()};
}

engine::Text* Title(engine::Transform& box, const std::string& name, const std::string& text);
engine::Text* Message(engine::Transform& box, const std::string& text);

// Buttons listed top to bottom, the main one first; they pop in with the window.
struct ButtonPlan {
    const char* name;
    const char* labelKey;
    void (Popup::*event)();
};
std::vector<engine::Button*> Buttons(Popup& popup, engine::Transform& box, const std::vector<ButtonPlan>& plans);

// A row of goal widgets, centred, each keeping its own size, placed under
// the top of the box.
engine::GameObject* GoalRow(engine::Transform& box, float top, engine::Vector2 size, float spacing);

// A panel's height for that many buttons below its texts.
float BoxHeight(size_t buttons);
engine::Text* LabelOf(engine::Button* button);

}  // namespace game::popupbuild

namespace game {
// The level windows' templates, registered in PopupTemplates.
void BuildGameStart(engine::GameObject& root);
void BuildGameOver(engine::GameObject& root);
void BuildGameQuit(engine::GameObject& root);
void BuildStartLevel(engine::GameObject& root);
}  // namespace game

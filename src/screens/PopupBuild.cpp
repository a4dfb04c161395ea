/*
 * Lays out the common parts of a window's panel: title, message, button column and goal row.
 * Buttons also binds each press to the window's event and enters the button in the window's pop-in
 * list, so it has to run before the window starts. The positions assume a panel sized with
 * BoxHeight or similar room.
 */
#include "screens/PopupBuild.h"

#include "engine/LayoutElement.h"
#include "engine/World.h"
#include "screens/PopupTemplates.h"

namespace game::popupbuild {

engine::Text* Title(engine::Transform& box, const std::string& name, const std::string& text) {
    engine::Text* title =
        ui::MakeText(box, name, text, 52, engine::TextAnchor::MiddleCenter, {0.5f, 1}, {0, -80}, {560, 120});
    // A long title shrinks to fit its two lines rather than lose its end.
    title->resizeTextForBestFit = true;
    title->resizeTextMinSize = 30;
    title->resizeTextMaxSize = 52;
    return title;
}

engine::Text* Message(engine::Transform& box, const std::string& text) {
    return ui::MakeText(box, "TextMessage", text, 34, engine::TextAnchor::UpperCenter, {0.5f, 1}, {0, -280},
                        {540, 240});
}

std::vector<engine::Button*> Buttons(Popup& popup, engine::Transform& box, const std::vector<ButtonPlan>& plans) {
    std::vector<engine::Button*> made;
    // The first button stands highest and the last always at 80 above the bottom edge: three
    // buttons get y 300, 190 and 80.
    float y = 80 + kButtonPitch * static_cast<float>(plans.size() - 1);
    for (size_t i = 0; i < plans.size(); ++i, y -= kButtonPitch) {
        engine::Button* button = ui::MakeButton(box, plans[i].name, PopupTemplates::Text(plans[i].labelKey),
                                                {0.5f, 0}, {0, y}, {460, 90}, i == 0 ? kMain : kOther, nullptr);
        // A plan with a null event leaves the button unbound, and the caller can wire the returned
        // button itself.
        if (plans[i].event) Popup::Bind(*button, popup, plans[i].event);
        popup.DefaultTweeningButtons.emplace_back(&button->gameObject());
        made.push_back(button);
    }
    return made;
}

// Each button adds one pitch, so the room above the column stays the same: two buttons give 640,
// three give 750.
float BoxHeight(size_t buttons) { return 420 + kButtonPitch * static_cast<float>(buttons); }

engine::Text* LabelOf(engine::Button* button) {
    return button ? button->gameObject().GetComponentInChildren<engine::Text>(true) : nullptr;
}

engine::GameObject* GoalRow(engine::Transform& box, float top, engine::Vector2 size, float spacing) {
    engine::GameObject* targets = box.gameObject().world().CreateObject("TargetList", &box);
    ui::Place(*targets, {0.5f, 1}, {0, top}, size);
    auto* row = targets->AddComponent<engine::HorizontalLayoutGroup>();
    row->childAlignment = engine::TextAnchor::MiddleCenter;
    row->childForceExpandWidth = false;
    // With width and height control off, the row only positions the widgets and does not resize
    // them.
    row->childControlWidth = false;
    row->childControlHeight = false;
    row->spacing = spacing;
    return targets;
}

}  // namespace game::popupbuild

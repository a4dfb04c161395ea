/*
 * Builds widgets in layers: Place and Stretch set up an object's rectangle, MakePanel and MakeText
 * create a child object and place it, and MakeButton combines a panel with a stretched label.
 * Children are created in the world of their parent. Each Make function returns the component that
 * callers are likely to adjust further, and its object is reachable through that component.
 */
#include "screens/UiBuild.h"

#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"
#include "engine/World.h"

namespace game::ui {

engine::Canvas* MakeCanvas(engine::World& world, const std::string& name, int sortingOrder,
                           engine::Transform* parent) {
    engine::GameObject* obj = world.CreateObject(name, parent);
    obj->AddComponent<engine::RectTransform>();
    auto* canvas = obj->AddComponent<engine::Canvas>();
    canvas->sortingOrder = sortingOrder;
    auto* scaler = obj->AddComponent<engine::CanvasScaler>();
    // Keeps the whole reference area on screen whatever the window's aspect.
    scaler->screenMatchMode = engine::ScreenMatchMode::Expand;
    return canvas;
}

engine::RectTransform* Place(engine::GameObject& obj, engine::Vector2 anchor, engine::Vector2 position,
                             engine::Vector2 size) {
    // Reuses an existing rectangle, so an object can be placed again without gaining a second one.
    auto* rect = obj.GetComponent<engine::RectTransform>();
    if (!rect) rect = obj.AddComponent<engine::RectTransform>();
    rect->anchorMin = anchor;
    // With both anchors on one point, sizeDelta is the actual size, and the central pivot makes
    // `position` the offset of the centre. Anchor {0, 0.5}, position {100, 0} and width 200 cover
    // 0 to 200 from the parent's left edge.
    rect->anchorMax = anchor;
    rect->pivot = {0.5f, 0.5f};
    rect->anchoredPosition = position;
    rect->sizeDelta = size;
    return rect;
}

engine::RectTransform* Stretch(engine::GameObject& obj) {
    auto* rect = obj.GetComponent<engine::RectTransform>();
    if (!rect) rect = obj.AddComponent<engine::RectTransform>();
    rect->anchorMin = {0, 0};
    rect->anchorMax = {1, 1};
    rect->anchoredPosition = {0, 0};
    // With the anchors on opposite corners, sizeDelta is the difference from the parent's size, so
    // 0 fills it and follows later resizing. The pivot is left as it was.
    rect->sizeDelta = {0, 0};
    return rect;
}

engine::Image* MakePanel(engine::Transform& parent, const std::string& name, engine::Vector2 anchor,
                         engine::Vector2 position, engine::Vector2 size, engine::Color color,
                         const std::string& sprite) {
    engine::GameObject* obj = parent.gameObject().world().CreateObject(name, &parent);
    Place(*obj, anchor, position, size);
    auto* image = obj->AddComponent<engine::Image>();
    image->color = color;
    image->sprite = sprite;
    return image;
}

engine::Text* MakeText(engine::Transform& parent, const std::string& name, const std::string& text, int fontSize,
                       engine::TextAnchor alignment, engine::Vector2 anchor, engine::Vector2 position,
                       engine::Vector2 size) {
    engine::GameObject* obj = parent.gameObject().world().CreateObject(name, &parent);
    Place(*obj, anchor, position, size);
    auto* label = obj->AddComponent<engine::Text>();
    label->text = text;
    label->fontSize = fontSize;
    label->alignment = alignment;
    // Text lets pointer hits through, so a label does not take the clicks meant for the button
    // under it.
    label->raycastTarget = false;
    return label;
}

engine::Button* MakeButton(engine::Transform& parent, const std::string& name, const std::string& label,
                           engine::Vector2 anchor, engine::Vector2 position, engine::Vector2 size,
                           engine::Color color, std::function<void()> onClick) {
    engine::Image* face = MakePanel(parent, name, anchor, position, size, color);
    auto* button = face->gameObject().AddComponent<engine::Button>();
    // An empty function is not registered, since calling an empty std::function throws.
    if (onClick) button->onClick.AddListener(std::move(onClick));
    // The font size is 45% of the button's height, rounded down: a height of 90 gives 40.
    engine::Text* text = MakeText(face->gameObject().transform(), "Label", label, static_cast<int>(size.y * 0.45f),
                                  engine::TextAnchor::MiddleCenter, {0.5f, 0.5f}, {0, 0}, size);
    // Replaces the fixed size just given to the label, so it keeps covering the face if the button
    // is resized later.
    Stretch(text->gameObject());
    return button;
}

}  // namespace game::ui

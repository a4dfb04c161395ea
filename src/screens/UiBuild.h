#pragma once
// Small builders for the screens' widgets made in code: a canvas, a filled
// panel, a text and a labelled button, each on its own object under a
// parent. The screens that have no layout file of their own (the popup view
// and the in-level panel view) are put together from these.
#include <functional>
#include <string>

#include "engine/Canvas.h"
#include "engine/Math.h"

namespace engine {
class Button;
class GameObject;
class Image;
class RectTransform;
class Text;
class Transform;
class World;
}  // namespace engine

namespace game::ui {

// A root canvas covering the screen, scaled from the portrait reference
// resolution, drawn above canvases of lower sortingOrder.
engine::Canvas* MakeCanvas(engine::World& world, const std::string& name, int sortingOrder,
                           engine::Transform* parent = nullptr);

// A rectangle anchored at the parent's anchor point (0..1 on both axes).
engine::RectTransform* Place(engine::GameObject& obj, engine::Vector2 anchor, engine::Vector2 position,
                             engine::Vector2 size);
// The parent's whole rectangle.
engine::RectTransform* Stretch(engine::GameObject& obj);

engine::Image* MakePanel(engine::Transform& parent, const std::string& name, engine::Vector2 anchor,
                         engine::Vector2 position, engine::Vector2 size, engine::Color color,
                         const std::string& sprite = "");
engine::Text* MakeText(engine::Transform& parent, const std::string& name, const std::string& text, int fontSize,
                       engine::TextAnchor alignment, engine::Vector2 anchor, engine::Vector2 position,
                       engine::Vector2 size);
engine::Button* MakeButton(engine::Transform& parent, const std::string& name, const std::string& label,
                           engine::Vector2 anchor, engine::Vector2 position, engine::Vector2 size,
                           engine::Color color, std::function<void()> onClick);

}  // namespace game::ui

#pragma once
// Placement of a UI widget inside its parent's rectangle: anchors, pivot,
// anchored position and size delta, as UI layout systems define them. It sits
// beside the object's Transform; the window lays widgets out from it.
//
//   size            = parentSize * (anchorMax - anchorMin) + sizeDelta
//   pivot position  = lerp(parentSize * anchorMin, parentSize * anchorMax, pivot) + anchoredPosition
//
// The parent rectangle is that of the nearest ancestor with a RectTransform;
// an object without one simply takes its parent's rectangle whole. The
// topmost Canvas above a widget maps canvas units to the screen (Canvas.h);
// without a canvas a root rectangle lies on the screen at one pixel per unit.
// The Transform's local scale scales a widget (and its children) about its
// pivot; the Transform's position plays no part in UI layout: widgets move
// through anchoredPosition.
//
// Screen coordinates are pixels, origin at the lower-left corner, y up.
#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

class GameObject;
class RectTransform;

enum class Axis { Horizontal = 0, Vertical = 1 };
enum class RectEdge { Left, Right, Top, Bottom };

// Where a rectangle lies on the screen: its lower-left corner in pixels, its
// size in its own units, and the pixels per unit on each axis (the canvas
// scale times the local scales on the way down).
struct UiFrame {
    Vector2 origin{};
    Vector2 size{};
    Vector2 scale{1, 1};

    Rect ScreenRect() const;
    // A screen point in this rectangle's units, measured from its lower-left corner.
    Vector2 ToLocal(Vector2 screen) const;
    // The frame of a child placed by rt with the given local scale (rt null: the child fills this rectangle).
    UiFrame Child(const RectTransform* rt, Vector2 localScale) const;
};

class RectTransform : public Component {
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition{};
    Vector2 sizeDelta{100, 100};

    // The rectangle in its own space (origin at the pivot) inside a parent rectangle of parentSize.
    Rect RectIn(Vector2 parentSize) const;
    // The same inside the actual parent (for a canvas root: the canvas size).
    Rect rect() const;
    Vector2 ParentSize() const;

    // Sets the size on one axis, keeping the anchors (sizeDelta absorbs the parent's share).
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Pins the rectangle to one parent edge, inset from it, with the given size along that axis.
    void SetInsetAndSizeFromParentEdge(RectEdge edge, float inset, float size);

    // Corners relative to the anchor corners: lower-left and upper-right.
    Vector2 offsetMin() const;
    Vector2 offsetMax() const;
    void SetOffsetMin(Vector2 v);
    void SetOffsetMax(Vector2 v);

    UiFrame Frame() const { return FrameOf(gameObject()); }
    Rect ScreenRect() const { return Frame().ScreenRect(); }

    // The frame of any object in a UI tree, computed from its topmost canvas down.
    static UiFrame FrameOf(const GameObject& obj);

protected:
    bool WantsUpdate() const override { return false; }
};

}  // namespace engine

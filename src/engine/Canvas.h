#pragma once
// The UI root and what it draws.
//
// Canvas: the root of a UI tree. A canvas with no canvas above it covers the
// screen; its rectangle is the screen size divided by its scale factor (with
// a CanvasScaler on the same object, that is the reference resolution when
// the screen has the reference aspect). A canvas under another one is laid out
// like any widget; with overrideSorting it draws (and is hit) as its own layer.
// A screen-space camera canvas is laid out exactly like an overlay one; only
// its place in the draw order differs.
//
// Draw order, back to front: screen-space camera canvases, then overlay
// canvases; within each, by sortingOrder, ties in the order the canvases were
// enabled; within a canvas, depth first in child order (a parent before its
// children, later siblings on top). CollectDrawList gives exactly that order
// with everything a renderer needs; the UI hit test walks the same list.
//
// Graphic: the base of every drawn widget (Image, RawImage, Text).
// RectMask2D / Mask: clip drawing and hits of a subtree to the rectangle.
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/RectTransform.h"

namespace engine {

class Camera;
class CanvasGroup;
class CanvasScaler;
class ContentSizeFitter;
class GameObject;
class Image;
class LayoutElement;
class LayoutGroup;
class PointerHandler;
class RectMask2D;
class World;
class Graphic;  // below

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera };

// Where content sits in its rectangle (text alignment, layout child alignment).
enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight
};
// x: 0 left, 0.5 centre, 1 right; y: 0 top, 0.5 middle, 1 bottom.
Vector2 AnchorFraction(TextAnchor a);

class Canvas : public Component {
public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    // The camera of a screen-space camera canvas: held directly, or named for the window to find.
    Ref<Camera> worldCamera;
    std::string worldCameraName;
    float planeDistance = 100;
    int sortingOrder = 0;
    // For a nested canvas: draw as its own layer at its own sortingOrder.
    bool overrideSorting = false;

    bool isRootCanvas() const;
    Canvas* rootCanvas();
    // Canvas units to pixels: the root canvas's enabled scaler, else 1.
    float scaleFactor() const;
    // The root rectangle in canvas units.
    Vector2 size() const;
    UiFrame RootFrame() const;

    // The screen in pixels (Screen::Width/Height).
    static Vector2 ScreenSize();

    // Every enabled graphic of every enabled canvas, back to front. Reuses out's storage.
    static void CollectDrawList(World& world, std::vector<struct UiDrawItem>& out);

protected:
    void OnEnable() override;
    void OnDisable() override;
    bool WantsUpdate() const override { return false; }
};

enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

// Sets the scale factor of the canvas on its object. With ScaleWithScreenSize
// and MatchWidthOrHeight, match 0 scales by width, 1 by height, and values in
// between blend the two on a logarithmic scale; Expand takes the smaller
// ratio (the whole reference area fits), Shrink the larger one.
class CanvasScaler : public Component {
public:
    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    float scaleFactor = 1;  // ConstantPixelSize
    Vector2 referenceResolution{720, 1280};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight = 0;

    float ScaleFactorFor(Vector2 screen) const;
    float CurrentScaleFactor() const { return ScaleFactorFor(Canvas::ScreenSize()); }

protected:
    bool WantsUpdate() const override { return false; }
};

class Graphic : public Component {
public:
    Color color = Color::White();
    bool raycastTarget = true;
    // Multiplied into color when drawn; selectables and toggles write it (state
    // colours, a checkmark's visibility), game code leaves it alone.
    Color tint = Color::White();

    // color x tint, alpha x the canvas groups above.
    Color DrawColor() const;
    Rect ScreenRect() const { return RectTransform::FrameOf(gameObject()).ScreenRect(); }

protected:
    bool WantsUpdate() const override { return false; }
};

class RectMask2D : public Component {
protected:
    bool WantsUpdate() const override { return false; }
};

// A clipping mask whose own graphic may be hidden; clips to its rectangle like RectMask2D.
class Mask : public RectMask2D {
public:
    bool showMaskGraphic = true;
};

// The UI components of one object, looked up once per world and kept: every
// lookup checks the entry against the object's component list, so added and
// removed components are seen at once. The pointers are to live components,
// enabled or not (callers check). This is what keeps the per-frame UI walks
// (drawing, hit tests, layout, canvas groups) free of type tests.
struct UiParts {
    RectTransform* rect = nullptr;
    Canvas* canvas = nullptr;
    CanvasScaler* scaler = nullptr;
    RectMask2D* mask = nullptr;
    Image* image = nullptr;
    LayoutGroup* layoutGroup = nullptr;
    ContentSizeFitter* fitter = nullptr;
    LayoutElement* layoutElement = nullptr;
    std::vector<Graphic*> graphics;
    std::vector<CanvasGroup*> groups;
    std::vector<PointerHandler*> handlers;

    static const UiParts& Of(const GameObject& obj);
};

struct UiDrawItem {
    Graphic* graphic = nullptr;
    Rect screenRect;        // pixels
    bool clipped = false;   // true: draw and hit only inside clipRect
    Rect clipRect;
    Color color;            // DrawColor(); alpha 0 for a hidden mask graphic
    bool raycastable = false;  // raycastTarget, and every canvas group above blocks raycasts
    const Canvas* canvas = nullptr;  // the layer it is drawn in
    bool Hit(Vector2 screen) const {
        return raycastable && screenRect.Contains(screen) && (!clipped || clipRect.Contains(screen));
    }
};

}  // namespace engine

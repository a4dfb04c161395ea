/*
 * Lays out root canvases on the screen and flattens the enabled canvases' widgets into one
 * back-to-front draw list. CollectDrawList makes a layer for each root canvas, and a Collector
 * walks each layer's objects depth first, carrying frame, group alpha, raycast blocking and clip
 * rectangle down the tree. A nested canvas that overrides sorting becomes a further layer, walked
 * later from the state saved where it was found. The layers' item ranges are finally put in
 * drawing order.
 */
#include "engine/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/CanvasGroup.h"
#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "engine/World.h"

namespace engine {

Vector2 AnchorFraction(TextAnchor a) {
    // Relies on the enum listing three columns per row, top row first: MiddleRight is 5, so 5 % 3
    // = 2 gives x = 1 and 5 / 3 = 1 gives y = 0.5.
    int i = static_cast<int>(a);
    return {(i % 3) * 0.5f, (i / 3) * 0.5f};
}

Vector2 Canvas::ScreenSize() { return {static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())}; }

// ---------------------------------------------------------------- canvases

namespace {
// The enabled canvases of a world, in the order they were enabled.
struct CanvasRegistry : WorldService {
    explicit CanvasRegistry(World&) {}
    std::vector<Canvas*> list;
};

Color Multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }
}  // namespace

// A canvas enabled again goes to the end of the list, and so draws above others with the same
// sorting order.
void Canvas::OnEnable() { world().Service<CanvasRegistry>().list.push_back(this); }

void Canvas::OnDisable() {
    if (auto* reg = world().FindService<CanvasRegistry>()) std::erase(reg->list, this);
}

// A disabled canvas above still counts here, since UiParts holds components whether enabled or
// not.
bool Canvas::isRootCanvas() const {
    for (const Transform* t = transform().parent(); t; t = t->parent())
        if (UiParts::Of(t->gameObject()).canvas) return false;
    return true;
}

Canvas* Canvas::rootCanvas() {
    // The walk does not stop at the first canvas found; each higher one replaces it, so the
    // topmost wins.
    Canvas* top = this;
    for (const Transform* t = transform().parent(); t; t = t->parent())
        if (Canvas* c = UiParts::Of(t->gameObject()).canvas) top = c;
    return top;
}

float Canvas::scaleFactor() const {
    const Canvas* root = const_cast<Canvas*>(this)->rootCanvas();
    const CanvasScaler* scaler = UiParts::Of(root->gameObject()).scaler;
    if (!scaler || !scaler->enabled()) return 1;
    float f = scaler->CurrentScaleFactor();
    // Sizes are divided by this factor, so a zero, negative, infinite or NaN value falls back to
    // 1.
    return f > 0 && std::isfinite(f) ? f : 1.f;
}

Vector2 Canvas::size() const { return ScreenSize() / scaleFactor(); }

UiFrame Canvas::RootFrame() const {
    float f = scaleFactor();
    UiFrame frame;
    // Size times scale gives back the pixels: a 1440x2560 screen with factor 2 becomes a 720x1280
    // frame at scale 2.
    frame.size = ScreenSize() / f;
    frame.scale = {f, f};
    return frame;
}

float CanvasScaler::ScaleFactorFor(Vector2 screen) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1.f;
    Vector2 ref = referenceResolution;
    // Written as a negated test so that NaN sizes also end up at 1, and neither the divisions nor
    // the logarithms see a zero.
    if (!(screen.x > 0 && screen.y > 0 && ref.x > 0 && ref.y > 0)) return 1;
    float byWidth = screen.x / ref.x, byHeight = screen.y / ref.y;
    switch (screenMatchMode) {
        case ScreenMatchMode::Expand: return std::min(byWidth, byHeight);
        case ScreenMatchMode::Shrink: return std::max(byWidth, byHeight);
        case ScreenMatchMode::MatchWidthOrHeight: break;
    }
    float m = Clamp01(matchWidthOrHeight);
    // The ends are exact ratios; in between the blend is even on a logarithmic scale.
    if (m == 0) return byWidth;
    if (m == 1) return byHeight;
    // With ratios 1 and 4 and m = 0.5 the logarithms are 0 and 2, their middle is 1, and the
    // result is 2 rather than the plain average 2.5.
    return std::exp2(Lerp(std::log2(byWidth), std::log2(byHeight), m));
}

Color Graphic::DrawColor() const {
    Color c = Multiply(color, tint);
    // This walks up through the groups on each call; the draw list gets the same product by
    // carrying alpha down, so a change to group rules has to reach both.
    c.a *= CanvasGroup::EffectiveAlpha(gameObject());
    return c;
}

// ---------------------------------------------------------------- draw list

namespace {

// One separately sorted run of draw items, with the state its root object inherits from above. The
// alpha and blocks values leave out the root object's own groups, which Visit applies.
struct Layer {
    const Canvas* canvas;
    GameObject* root;
    UiFrame frame;
    float alpha;
    bool blocks;
    bool clipped;
    Rect clip;
    int overlay;  // overlay layers draw above camera layers
    int order;
    size_t seq;
    size_t begin = 0, end = 0;  // its items in the output
};

Rect Intersect(Rect a, Rect b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    // Rectangles that do not meet give a zero size, never a negative one: spans 0 to 10 and 20 to
    // 30 give x = 20 and width 0.
    return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}

size_t EnableIndex(const std::vector<Canvas*>& list, const Canvas* c) {
    return static_cast<size_t>(std::find(list.begin(), list.end(), c) - list.begin());
}

// Walks one layer at a time, so each layer's items form one unbroken range of the output, which
// the final reordering depends on.
class Collector {
public:
    Collector(std::vector<UiDrawItem>& out, std::vector<Layer>& layers, const std::vector<Canvas*>& enabled)
        : out_(out), layers_(layers), enabled_(enabled) {}

    void Run(size_t layerIndex) {
        Layer layer = layers_[layerIndex];  // copy: nested layers are appended while it runs
        layer_ = layerIndex;
        layers_[layerIndex].begin = out_.size();
        Visit(*layer.root, layer.frame, layer.alpha, layer.blocks, layer.clipped, layer.clip, true);
        layers_[layerIndex].end = out_.size();
    }

private:
    void Visit(GameObject& obj, UiFrame frame, float alpha, bool blocks, bool clipped, Rect clip, bool isRoot) {
        // An inactive object hides its whole subtree, while a disabled component below only loses
        // its own effect.
        if (!obj.activeInHierarchy()) return;
        const UiParts& parts = UiParts::Of(obj);
        RectMask2D* rectMask = parts.mask && parts.mask->enabled() ? parts.mask : nullptr;
        const Mask* mask = dynamic_cast<const Mask*>(rectMask);
        Canvas* canvas = parts.canvas && parts.canvas->enabled() ? parts.canvas : nullptr;
        bool resetGroups = false;
        float groupAlpha = 1;
        bool groupBlocks = true;
        for (const CanvasGroup* g : parts.groups) {
            if (!g->enabled()) continue;
            // One group that ignores its parents is enough to drop everything inherited, but all
            // enabled groups on this object still combine.
            resetGroups = resetGroups || g->ignoreParentGroups;
            groupAlpha *= Clamp01(g->alpha);
            groupBlocks = groupBlocks && g->blocksRaycasts;
        }
        // A layer's root arrives with its frame already worked out; applying the child step again
        // would place it twice.
        if (!isRoot) {
            Vector3 s = obj.transform().localScale();
            frame = frame.Child(parts.rect, {s.x, s.y});
        }
        // Without the isRoot test, a nested layer's own visit would queue the same canvas again
        // without end.
        if (!isRoot && canvas && canvas->overrideSorting) {
            // Its own layer, drawn where its sorting order puts it; that visit applies this object's groups.
            int overlay = layers_[layer_].overlay;
            // The overlay value is inherited, so a nested canvas sorts among the camera or overlay
            // layers its root belongs to, whatever its own renderMode says.
            layers_.push_back({canvas, &obj, frame, alpha, blocks, clipped, clip, overlay, canvas->sortingOrder,
                               EnableIndex(enabled_, canvas)});
            return;
        }
        // The reset comes before this object's groups are applied: an inherited 0.5 and an own 0.4
        // give 0.2, or 0.4 when parents are ignored.
        if (resetGroups) {
            alpha = 1;
            blocks = true;
        }
        alpha *= groupAlpha;
        blocks = blocks && groupBlocks;

        if (!parts.graphics.empty()) {
            Rect screen = frame.ScreenRect();
            for (Graphic* g : parts.graphics) {
                if (!g->enabled()) continue;
                UiDrawItem item;
                item.graphic = g;
                item.screenRect = screen;
                item.clipped = clipped;
                item.clipRect = clip;
                item.color = Multiply(g->color, g->tint);
                item.color.a *= alpha;
                // The hidden graphic stays in the list with alpha 0, so it can still take pointer
                // hits.
                if (mask && !mask->showMaskGraphic) item.color.a = 0;
                item.raycastable = g->raycastTarget && blocks;
                item.canvas = layers_[layer_].canvas;
                out_.push_back(item);
            }
        }
        // Done after the object's own graphics, so a mask clips its children but not itself.
        // Nested masks narrow the area, as each one intersects with the clip from above.
        if (rectMask) {
            Rect r = frame.ScreenRect();
            clip = clipped ? Intersect(clip, r) : r;
            clipped = true;
        }
        for (Transform* child : obj.transform().children())
            Visit(child->gameObject(), frame, alpha, blocks, clipped, clip, false);
    }

    std::vector<UiDrawItem>& out_;
    std::vector<Layer>& layers_;
    const std::vector<Canvas*>& enabled_;
    size_t layer_ = 0;
};

}  // namespace

void Canvas::CollectDrawList(World& world, std::vector<UiDrawItem>& out) {
    out.clear();
    auto* reg = world.FindService<CanvasRegistry>();
    if (!reg || reg->list.empty()) return;
    std::vector<Layer> layers;
    for (size_t i = 0; i < reg->list.size(); ++i) {
        Canvas* c = reg->list[i];
        // Nested canvases are reached through their root's walk; starting from them as well would
        // list their graphics twice.
        if (!c->isRootCanvas()) continue;
        GameObject& obj = c->gameObject();
        // Groups above the canvas count too; the root visit applies the canvas object's own.
        const Transform* parent = obj.transform().parent();
        float alpha = parent ? CanvasGroup::EffectiveAlpha(parent->gameObject()) : 1.f;
        bool blocks = parent ? CanvasGroup::BlocksRaycasts(parent->gameObject()) : true;
        layers.push_back({c, &obj, c->RootFrame(), alpha, blocks, false, Rect{},
                          c->renderMode == RenderMode::ScreenSpaceOverlay ? 1 : 0, c->sortingOrder, i});
    }
    Collector collect(out, layers, reg->list);
    for (size_t i = 0; i < layers.size(); ++i) collect.Run(i);  // runs the nested layers found on the way too

    std::vector<size_t> order(layers.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    // Camera layers come first, then lower sorting orders, then earlier enabled canvases: an
    // overlay canvas of order -5 still draws above a camera canvas of order 10.
    auto key = [&layers](size_t i) { return std::tie(layers[i].overlay, layers[i].order, layers[i].seq); };
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return key(a) < key(b); });
    // When the layers were already walked in drawing order, the common single-canvas case
    // included, the copy below is skipped.
    bool sorted = true;
    for (size_t i = 0; i < order.size(); ++i) sorted = sorted && order[i] == i;
    if (sorted) return;
    std::vector<UiDrawItem> byLayer;
    byLayer.reserve(out.size());
    // Whole ranges are moved, which keeps the depth-first order inside each layer.
    for (size_t i : order) byLayer.insert(byLayer.end(), out.begin() + layers[i].begin, out.begin() + layers[i].end);
    out.swap(byLayer);
}

}  // namespace engine

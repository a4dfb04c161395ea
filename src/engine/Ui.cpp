// UI geometry and the small data widgets: rectangles, canvas groups, images.
#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>

#include "engine/Canvas.h"
#include "engine/CanvasGroup.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/LayoutElement.h"
#include "engine/RectTransform.h"
#include "engine/UIInput.h"
#include "engine/World.h"

namespace engine {

namespace {
float& At(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
float Get(Vector2 v, int axis) { return axis == 0 ? v.x : v.y; }
Vector2 Mul(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
}  // namespace

// ---------------------------------------------------------------- parts

namespace {

// Of() looks objects up here by slot number, so repeated calls for an unchanged object skip the
// dynamic_casts in Fill.
struct UiPartsCache : WorldService {
    explicit UiPartsCache(World& w) : world(&w) {}
    ~UiPartsCache() override {
        // The static pointer outlives this world, so it must not go on naming a cache that is
        // being freed.
        if (last == this) last = nullptr;
    }
    struct Entry {
        uint64_t objectSerial = 0;  // the use of the slot it was filled for
        // Catches the removal of a component that is not the last one, which leaves lastSerial as
        // it was.
        size_t count = 0;
        uint64_t lastSerial = 0;  // components are only ever appended: a new last one means a change
        UiParts parts;
    };
    World* world;
    // By the object's slot: an entry stays where it is while the world lives,
    // and a later object in the slot refills it.
    std::vector<std::unique_ptr<Entry>> bySlot;
    // The cache looked up last; finding a service by type costs more than the lookup it serves.
    static inline UiPartsCache* last = nullptr;
};

// Sorts the components by kind. The casts form one chain, so a component is filed under the first
// kind it matches. Graphics, handlers and groups are all kept, while for the other kinds the first
// in component order wins.
void Fill(UiParts& p, const GameObject& obj) {
    p = UiParts{};
    const Component* tr = &obj.transform();
    for (Component* c : obj.components()) {
        if (c == tr) continue;
        if (auto* g = dynamic_cast<Graphic*>(c)) {
            p.graphics.push_back(g);
            if (!p.image) p.image = dynamic_cast<Image*>(g);
        } else if (auto* h = dynamic_cast<PointerHandler*>(c)) {
            p.handlers.push_back(h);
        } else if (auto* r = dynamic_cast<RectTransform*>(c)) {
            if (!p.rect) p.rect = r;
        } else if (auto* cg = dynamic_cast<CanvasGroup*>(c)) {
            p.groups.push_back(cg);
        } else if (auto* m = dynamic_cast<RectMask2D*>(c)) {
            if (!p.mask) p.mask = m;
        } else if (auto* cv = dynamic_cast<Canvas*>(c)) {
            if (!p.canvas) p.canvas = cv;
        } else if (auto* sc = dynamic_cast<CanvasScaler*>(c)) {
            if (!p.scaler) p.scaler = sc;
        } else if (auto* lg = dynamic_cast<LayoutGroup*>(c)) {
            if (!p.layoutGroup) p.layoutGroup = lg;
        } else if (auto* le = dynamic_cast<LayoutElement*>(c)) {
            if (!p.layoutElement) p.layoutElement = le;
        } else if (auto* f = dynamic_cast<ContentSizeFitter*>(c)) {
            if (!p.fitter) p.fitter = f;
        }
    }
}

}  // namespace

// The entry is refilled when the slot's object, the number of components or the last component
// differs from the last fill. The reference stays valid while the world lives, but a later call
// after a component change rewrites what it shows.
const UiParts& UiParts::Of(const GameObject& obj) {
    World& w = obj.world();
    UiPartsCache* cache = UiPartsCache::last;
    if (!cache || cache->world != &w) cache = UiPartsCache::last = &w.Service<UiPartsCache>();
    const uint32_t slot = obj.slot();
    // Growing moves only the owning pointers, so references handed out earlier still point at
    // their entries.
    if (slot >= cache->bySlot.size()) cache->bySlot.resize(slot + 1);
    std::unique_ptr<UiPartsCache::Entry>& held = cache->bySlot[slot];
    if (!held) held = std::make_unique<UiPartsCache::Entry>();
    UiPartsCache::Entry& e = *held;
    const auto& comps = obj.components();
    const uint64_t lastSerial = comps.empty() ? 0 : comps.back()->serial();
    if (e.objectSerial != obj.serial() || e.count != comps.size() || e.lastSerial != lastSerial) {
        e.objectSerial = obj.serial();
        e.count = comps.size();
        e.lastSerial = lastSerial;
        Fill(e.parts, obj);
    }
    return e.parts;
}

// ---------------------------------------------------------------- frames

Rect UiFrame::ScreenRect() const {
    float w = size.x * scale.x, h = size.y * scale.y;
    Rect r{origin.x, origin.y, w, h};
    // A negative scale mirrors the rectangle; keep the result well-formed.
    if (r.width < 0) {
        // A width of -50 from x 100 covers 50 to 100, which gives x 50 and width 50.
        r.x += r.width;
        r.width = -r.width;
    }
    if (r.height < 0) {
        r.y += r.height;
        r.height = -r.height;
    }
    return r;
}

// The result is measured from the frame's origin corner, not from the pivot. An axis with zero
// scale gives 0 instead of a division by zero.
Vector2 UiFrame::ToLocal(Vector2 screen) const {
    Vector2 d = screen - origin;
    return {scale.x != 0 ? d.x / scale.x : 0, scale.y != 0 ? d.y / scale.y : 0};
}

// The pivot point is placed in the parent's scale, and the child's own scale then works around it.
// With a parent 200 wide, anchors 0 to 1, sizeDelta -20, pivot 0.5 and all scales 1, the size is
// 180, the pivot lies at 100 and the origin at 10. Without a RectTransform the parent's frame is
// passed on and localScale is ignored.
UiFrame UiFrame::Child(const RectTransform* rt, Vector2 localScale) const {
    if (!rt) return *this;
    Vector2 lo = Mul(size, rt->anchorMin);
    Vector2 span = Mul(size, rt->anchorMax) - lo;
    UiFrame f;
    f.size = span + rt->sizeDelta;
    Vector2 pivotPos = lo + Mul(span, rt->pivot) + rt->anchoredPosition;
    f.scale = Mul(scale, localScale);
    f.origin = origin + Mul(scale, pivotPos) - Mul(f.scale, Mul(f.size, rt->pivot));
    return f;
}

// ---------------------------------------------------------------- RectTransform

Rect RectTransform::RectIn(Vector2 parentSize) const {
    // The rectangle is relative to the pivot: size 200 by 100 with pivot 0.5, 0.5 starts at -100,
    // -50.
    Vector2 size = Mul(parentSize, anchorMax - anchorMin) + sizeDelta;
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

Rect RectTransform::rect() const {
    Vector2 size = FrameOf(gameObject()).size;
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

// The size is in the parent's own units, before scaling; a root object measures against the
// screen.
Vector2 RectTransform::ParentSize() const {
    const Transform* p = transform().parent();
    return p ? FrameOf(p->gameObject()).size : Canvas::ScreenSize();
}

// The anchors already contribute their share of the parent. With a parent 400 wide and anchors
// 0.25 to 0.75, asking for 300 stores 300 - 200 = 100.
void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    int a = static_cast<int>(axis);
    At(sizeDelta, a) = size - Get(ParentSize(), a) * (At(anchorMax, a) - At(anchorMin, a));
}

// Both anchors collapse onto the edge, so sizeDelta is the whole size. For the right edge with
// inset 10, size 50 and pivot 0.5, the position is -10 - 25 = -35, which puts the right side 10
// inside the parent.
void RectTransform::SetInsetAndSizeFromParentEdge(RectEdge edge, float inset, float size) {
    int a = (edge == RectEdge::Left || edge == RectEdge::Right) ? 0 : 1;
    bool far = edge == RectEdge::Right || edge == RectEdge::Top;
    float anchor = far ? 1.f : 0.f;
    At(anchorMin, a) = anchor;
    At(anchorMax, a) = anchor;
    At(sizeDelta, a) = size;
    float p = At(pivot, a);
    At(anchoredPosition, a) = far ? -inset - size * (1 - p) : inset + size * p;
}

// Distance of the lower left corner from the lower left anchor; the anchor span cancels out, so no
// parent size is needed.
Vector2 RectTransform::offsetMin() const { return anchoredPosition - Mul(sizeDelta, pivot); }

Vector2 RectTransform::offsetMax() const { return anchoredPosition + Mul(sizeDelta, Vector2{1, 1} - pivot); }

// Moves the lower left corner and leaves offsetMax as it was. With pivot 0.5, a move of 10 takes
// 10 off sizeDelta and adds 5 to the position.
void RectTransform::SetOffsetMin(Vector2 v) {
    Vector2 d = v - offsetMin();
    sizeDelta -= d;
    anchoredPosition += Mul(d, Vector2{1, 1} - pivot);
}

// The mirror of SetOffsetMin: the upper right corner moves and offsetMin stays.
void RectTransform::SetOffsetMax(Vector2 v) {
    Vector2 d = v - offsetMax();
    sizeDelta += d;
    anchoredPosition += Mul(d, pivot);
}

namespace {
// The frame of g; underCanvas tells whether a canvas at or above g set the screen mapping.
UiFrame FrameAndCanvas(const GameObject& g, bool& underCanvas) {
    // Recurses to the root first, since each frame is built from the one above it.
    const Transform* parent = g.transform().parent();
    UiFrame above;
    bool canvasAbove = false;
    if (parent)
        above = FrameAndCanvas(parent->gameObject(), canvasAbove);
    else
        above.size = Canvas::ScreenSize();
    const UiParts& parts = UiParts::Of(g);
    // A canvas below another canvas is laid out like any other rectangle.
    if (!canvasAbove && parts.canvas) {
        underCanvas = true;  // the topmost canvas restarts the mapping from the screen
        return parts.canvas->RootFrame();
    }
    underCanvas = canvasAbove;
    Vector3 s = g.transform().localScale();
    return above.Child(parts.rect, {s.x, s.y});
}
}  // namespace

UiFrame RectTransform::FrameOf(const GameObject& obj) {
    bool underCanvas = false;
    return FrameAndCanvas(obj, underCanvas);
}

// ---------------------------------------------------------------- CanvasGroup

namespace {
// Calls fn for every enabled group from obj upwards, ending after the level of a group that ignores its parents.
template <class Fn>
void ForEachGroup(const GameObject& obj, Fn fn) {
    for (const Transform* t = &obj.transform(); t; t = t->parent()) {
        // The walk ends after the whole level, so other enabled groups on the same object still
        // count.
        bool stop = false;
        for (CanvasGroup* g : UiParts::Of(t->gameObject()).groups)
            if (g->enabled()) {
                fn(*g);
                stop = stop || g->ignoreParentGroups;
            }
        if (stop) return;
    }
}
}  // namespace

// Alphas multiply: 0.5 under 0.5 gives 0.25. Without an enabled group the result is 1.
float CanvasGroup::EffectiveAlpha(const GameObject& obj) {
    float a = 1;
    ForEachGroup(obj, [&a](const CanvasGroup& g) { a *= Clamp01(g.alpha); });
    return a;
}

bool CanvasGroup::IsInteractable(const GameObject& obj) {
    bool on = true;
    ForEachGroup(obj, [&on](const CanvasGroup& g) { on = on && g.interactable; });
    return on;
}

bool CanvasGroup::BlocksRaycasts(const GameObject& obj) {
    bool on = true;
    ForEachGroup(obj, [&on](const CanvasGroup& g) { on = on && g.blocksRaycasts; });
    return on;
}

// ---------------------------------------------------------------- images

namespace {
// The transparent comparator lets Get and Has search by string_view without building a string.
std::map<std::string, Vector2, std::less<>>& spriteSizes() {
    static std::map<std::string, Vector2, std::less<>> sizes;
    return sizes;
}
}  // namespace

void SpriteSizes::Set(std::string name, float width, float height) {
    spriteSizes()[std::move(name)] = {width, height};
}

// A name that was never set counts as 100 by 100.
Vector2 SpriteSizes::Get(std::string_view name) {
    auto it = spriteSizes().find(name);
    return it == spriteSizes().end() ? Vector2{100, 100} : it->second;
}

bool SpriteSizes::Has(std::string_view name) { return spriteSizes().find(name) != spriteSizes().end(); }

void SpriteSizes::Clear() { spriteSizes().clear(); }

// NaN has no place in the range, so it becomes 0 before the clamp.
void Image::SetFillAmount(float amount) { fillAmount_ = std::isnan(amount) ? 0.f : Clamp01(amount); }

// Collapsing the anchors removes the parent's share, so sizeDelta alone is the size. Nothing
// changes without a RectTransform or an active sprite.
void Image::SetNativeSize() {
    auto* rt = GetComponent<RectTransform>();
    if (!rt || activeSprite().empty()) return;
    rt->anchorMax = rt->anchorMin;
    rt->sizeDelta = SpriteSizes::Get(activeSprite());
}

}  // namespace engine

// Tweens of what is drawn: UI placement, alpha and colour.
#include "engine/TweenCore.h"

#include "engine/Canvas.h"
#include "engine/CanvasGroup.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/SpriteRenderer.h"

namespace engine {
namespace detail {

// Every sprite under a root, each from its own alpha.
class FadeTreeCore : public TweenCore {
public:
    // Held as a Ref because the root may be destroyed before Startup; no parts are then gathered.
    Ref<GameObject> root;
    float endAlpha = 0;
    // Keeping a start per sprite lets sprites of unequal alpha meet at endAlpha together.
    struct Part {
        Ref<SpriteRenderer> sprite;
        float start;
    };
    std::vector<Part> parts;

    // Records the sprites and their alphas as they are when the tween starts, not when it is made.
    // Clearing first keeps a repeated Startup from listing a sprite twice. A sprite added under
    // the root later is not faded.
    void Startup() override {
        parts.clear();
        if (GameObject* g = root.Get())
            for (SpriteRenderer* s : g->GetComponentsInChildren<SpriteRenderer>(true))
                parts.push_back({Ref<SpriteRenderer>(s), s->color.a});
    }
    // Start and end are written exactly rather than computed, so rounding leaves no residue.
    // Between them, a start of 0.2 and an endAlpha of 1 at e = 0.5 give 0.6. Values of e outside 0
    // to 1 extrapolate, as nothing here clamps them. Sprites destroyed since Startup are skipped.
    void Render(int loop, double u, bool) override {
        double e = Eased(loop, u);
        for (const Part& p : parts)
            if (SpriteRenderer* s = p.sprite.Get())
                s->color.a = e == 0 ? p.start : e == 1 ? endAlpha : p.start + (endAlpha - p.start) * static_cast<float>(e);
    }
};

}  // namespace detail

namespace tween {

using namespace detail;

// The target is checked before its pointer is taken. The lambdas capture that raw pointer, so they
// must not run once the RectTransform is gone; the same pointer goes to ValueTween as the tween's
// target.
Tween AnchorPos(Arg<RectTransform> rt, Vector2 to, float duration, bool snapping) {
    if (MissingTarget(rt, "AnchorPos")) return {};
    RectTransform* r = rt.ptr;
    return ValueTween<Vector2>(
               r, [r] { return r->anchoredPosition; }, [r](Vector2 v) { r->anchoredPosition = v; }, to, duration)
        .SetSnapping(snapping);
}

// Writes x alone, so it can run beside AnchorPosY on the same RectTransform without either undoing
// the other.
Tween AnchorPosX(Arg<RectTransform> rt, float to, float duration, bool snapping) {
    if (MissingTarget(rt, "AnchorPosX")) return {};
    RectTransform* r = rt.ptr;
    return ValueTween<float>(
               r, [r] { return r->anchoredPosition.x; }, [r](float v) { r->anchoredPosition.x = v; }, to, duration)
        .SetSnapping(snapping);
}

Tween AnchorPosY(Arg<RectTransform> rt, float to, float duration, bool snapping) {
    if (MissingTarget(rt, "AnchorPosY")) return {};
    RectTransform* r = rt.ptr;
    return ValueTween<float>(
               r, [r] { return r->anchoredPosition.y; }, [r](float v) { r->anchoredPosition.y = v; }, to, duration)
        .SetSnapping(snapping);
}

Tween SizeDelta(Arg<RectTransform> rt, Vector2 to, float duration, bool snapping) {
    if (MissingTarget(rt, "SizeDelta")) return {};
    RectTransform* r = rt.ptr;
    return ValueTween<Vector2>(
               r, [r] { return r->sizeDelta; }, [r](Vector2 v) { r->sizeDelta = v; }, to, duration)
        .SetSnapping(snapping);
}

// Touches alpha only. Tint on the same sprite writes the whole colour, alpha included, so the two
// running together would overwrite each other's alpha.
Tween Fade(Arg<SpriteRenderer> s, float alpha, float duration) {
    if (MissingTarget(s, "Fade")) return {};
    SpriteRenderer* r = s.ptr;
    return ValueTween<float>(
        r, [r] { return r->color.a; }, [r](float a) { r->color.a = a; }, alpha, duration);
}

// Works on the graphic's color, not on the separate tint that Selectable fades for its states, so
// both can run at once.
Tween Fade(Arg<Graphic> g, float alpha, float duration) {
    if (MissingTarget(g, "Fade")) return {};
    Graphic* i = g.ptr;
    return ValueTween<float>(
        i, [i] { return i->color.a; }, [i](float a) { i->color.a = a; }, alpha, duration);
}

// Writes the group's single alpha and leaves the colours of the graphics below it as they are.
Tween Fade(Arg<CanvasGroup> g, float alpha, float duration) {
    if (MissingTarget(g, "Fade")) return {};
    CanvasGroup* cg = g.ptr;
    return ValueTween<float>(
        cg, [cg] { return cg->alpha; }, [cg](float a) { cg->alpha = a; }, alpha, duration);
}

// Only the root and the end alpha are stored here; the core looks up the sprites in Startup.
Tween FadeTree(Arg<GameObject> root, float alpha, float duration) {
    if (MissingTarget(root, "FadeTree")) return {};
    auto c = std::make_shared<detail::FadeTreeCore>();
    c->root = Ref<GameObject>(root.ptr);
    c->endAlpha = alpha;
    return RegisterTween(std::move(c), duration, root.ptr);
}

// Interpolates all four channels, so `to` must carry the wanted alpha as well.
Tween Tint(Arg<SpriteRenderer> s, Color to, float duration) {
    if (MissingTarget(s, "Tint")) return {};
    SpriteRenderer* r = s.ptr;
    return ValueTween<Color>(
        r, [r] { return r->color; }, [r](Color c) { r->color = c; }, to, duration);
}

Tween Tint(Arg<Graphic> g, Color to, float duration) {
    if (MissingTarget(g, "Tint")) return {};
    Graphic* i = g.ptr;
    return ValueTween<Color>(
        i, [i] { return i->color; }, [i](Color c) { i->color = c; }, to, duration);
}

}  // namespace tween
}  // namespace engine

/*
 * Scrolls by changing content's anchoredPosition. Pointer events set it at once; OnLateUpdate
 * springs, coasts or clamps it when no drag is on, then reports movement. Both rest on GetBounds,
 * which places the content in the view's coordinates, and on OffsetToBounds, which gives the
 * correction that brings a proposed position back inside. During a drag with inertia, OnLateUpdate
 * measures velocity_, which coasting takes over after the release.
 */
#include "engine/ScrollRect.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/World.h"

namespace engine {

namespace {
float& At(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }

// Critically damped spring towards target, reaching it in about smoothTime; never overshoots.
float SpringTo(float current, float target, float& velocity, float smoothTime, float dt) {
    float omega = 2.f / std::max(1e-4f, smoothTime);
    float change = current - target;
    float k = (velocity + omega * change) * dt;
    float decay = std::exp(-omega * dt);
    velocity = (velocity - omega * k) * decay;
    float next = target + (change + k) * decay;
    // Passing the target ends the motion: from 0 towards 10, a next of 10.5 returns 10 and clears
    // the velocity.
    if ((current < target) == (next > target)) {
        velocity = 0;
        return target;
    }
    return next;
}

// How far content pulled overStretch beyond its bounds is shown out of them: less, and ever less.
float Resisted(float overStretch, float viewSize) {
    // The result nears viewSize but never reaches it: in a view of 100, a pull of 100 shows about
    // 35 and a pull of 200 about 52. The sign is kept.
    if (viewSize <= 0) return 0;
    float shown = (1 - 1 / (std::abs(overStretch) * 0.55f / viewSize + 1)) * viewSize;
    return overStretch < 0 ? -shown : shown;
}
}  // namespace

RectTransform* ScrollRect::View() const {
    if (RectTransform* v = viewport.Get()) return v;
    return GetComponent<RectTransform>();
}

// contentOffset asks about a place the content has not moved to yet. Returns false, leaving b
// untouched, without content or a view.
bool ScrollRect::GetBounds(Bounds& b, Vector2 contentOffset) const {
    RectTransform* c = content.Get();
    RectTransform* v = View();
    if (!c || !v) return false;
    b.view = RectTransform::FrameOf(v->gameObject()).size;
    Vector2 lo{b.view.x * c->anchorMin.x, b.view.y * c->anchorMin.y};
    Vector2 span{b.view.x * (c->anchorMax.x - c->anchorMin.x), b.view.y * (c->anchorMax.y - c->anchorMin.y)};
    // Example on one axis: view 100, anchors 0 to 1, pivot 0.5, anchoredPosition 10, sizeDelta 200
    // and scale 1 put the pivot at 60, give size 300 and so min -90.
    Vector2 pivotPos = lo + Vector2{span.x * c->pivot.x, span.y * c->pivot.y} + c->anchoredPosition + contentOffset;
    Vector3 s = c->transform().localScale();
    Vector2 size = span + c->sizeDelta;
    b.size = {size.x * s.x, size.y * s.y};
    b.min = pivotPos - Vector2{b.size.x * c->pivot.x, b.size.y * c->pivot.y};
    for (int a = 0; a < 2; ++a) {
        float extra = At(b.view, a) - At(b.size, a);
        if (extra > 0) {  // smaller than the view: counts as the view's size, grown about its pivot
            // With view 100, size 60, pivot 0.5 and min 20, extra is 40, so min becomes 0 and size
            // 100: the content counts as within bounds.
            At(b.min, a) -= extra * At(c->pivot, a);
            At(b.size, a) = At(b.view, a);
        }
    }
    return true;
}

Vector2 ScrollRect::OffsetToBounds(Vector2 contentOffset) const {
    Vector2 off{};
    Bounds b;
    if (movementType == MovementType::Unrestricted || !GetBounds(b, contentOffset)) return off;
    for (int a = 0; a < 2; ++a) {
        if (!(a == 0 ? horizontal : vertical)) continue;
        // Size is at least the view's here, so there is no gap at both ends. With view 100 and
        // size 300, min 20 gives -20, and min -250 gives 50.
        float lo = At(b.min, a), hi = lo + At(b.size, a);
        if (lo > 0)
            At(off, a) = -lo;
        else if (hi < At(b.view, a))
            At(off, a) = At(b.view, a) - hi;
    }
    return off;
}

Vector2 ScrollRect::normalizedPosition() const {
    Bounds b;
    if (!GetBounds(b)) return {};
    Vector2 n{};
    for (int a = 0; a < 2; ++a) {
        // Size 300 in a view of 100 hides 200, so min -50 reads as 0.25. When nothing is hidden
        // the position is 0.
        float hidden = At(b.size, a) - At(b.view, a);
        At(n, a) = hidden > 1e-4f ? -At(b.min, a) / hidden : 0.f;
    }
    return n;
}

void ScrollRect::SetNormalizedPosition(Vector2 p) {
    SetNormalizedAxis(0, p.x);
    SetNormalizedAxis(1, p.y);
}

void ScrollRect::SetNormalizedAxis(int axis, float value) {
    Bounds b;
    RectTransform* c = content.Get();
    if (!c || !GetBounds(b)) return;
    float hidden = At(b.size, axis) - At(b.view, axis);
    if (hidden <= 0) return;
    // Shifts by the difference between wanted and present min. value is not clamped, and the axis
    // moves even if scrolling on it is disabled.
    At(c->anchoredPosition, axis) += -value * hidden - At(b.min, axis);
}

void ScrollRect::SetContentPosition(Vector2 p) {
    RectTransform* c = content.Get();
    if (!c) return;
    // Wheel, drag and coasting all end here, so a disabled axis keeps its place whatever they
    // computed.
    if (!horizontal) p.x = c->anchoredPosition.x;
    if (!vertical) p.y = c->anchoredPosition.y;
    c->anchoredPosition = p;
}

Vector2 ScrollRect::PointerInView(Vector2 screen) const {
    RectTransform* v = View();
    return v ? RectTransform::FrameOf(v->gameObject()).ToLocal(screen) : screen;
}

bool ScrollRect::HandlesEvent(PointerEventType type) const {
    return type == PointerEventType::InitializePotentialDrag || type == PointerEventType::BeginDrag ||
           type == PointerEventType::Drag || type == PointerEventType::EndDrag || type == PointerEventType::Scroll;
}

void ScrollRect::OnPointerEvent(PointerEventType type, PointerEventData& data) {
    RectTransform* c = content.Get();
    if (!c) return;
    if (type == PointerEventType::Scroll) {
        Vector2 d = data.scrollDelta;
        // A list that scrolls one way takes either wheel.
        if (vertical && !horizontal && std::abs(d.x) > std::abs(d.y)) d.y = d.x;
        if (horizontal && !vertical && std::abs(d.y) > std::abs(d.x)) d.x = d.y;
        Vector2 pos = c->anchoredPosition - d * scrollSensitivity;
        pos += OffsetToBounds(pos - c->anchoredPosition);
        SetContentPosition(pos);
        return;
    }
    if (data.button != PointerButton::Left) return;
    switch (type) {
        case PointerEventType::InitializePotentialDrag: velocity_ = {}; break;
        case PointerEventType::BeginDrag:
            // From the press, not from where the threshold was crossed: the content stays under the finger.
            pointerStart_ = PointerInView(data.pressPosition);
            contentStart_ = c->anchoredPosition;
            dragging_ = true;
            onBeginDrag.Invoke(data);
            break;
        case PointerEventType::Drag: {
            if (!dragging_) break;
            Vector2 pos = contentStart_ + (PointerInView(data.position) - pointerStart_);
            Vector2 off = OffsetToBounds(pos - c->anchoredPosition);
            pos += off;
            if (movementType == MovementType::Elastic) {
                Bounds b;
                GetBounds(b);
                // pos now sits on the bound, and subtracting the resisted part lets content out
                // again: off -100 in a view of 100 ends about 35 beyond. b is read only where off
                // is nonzero, which means GetBounds succeeded.
                for (int a = 0; a < 2; ++a)
                    if (At(off, a) != 0) At(pos, a) -= Resisted(At(off, a), At(b.view, a));
            }
            SetContentPosition(pos);
            break;
        }
        case PointerEventType::EndDrag:
            if (!dragging_) break;
            dragging_ = false;
            onEndDrag.Invoke(data);
            break;
        default: break;
    }
}

// A move made while disabled raises no onValueChanged on the first frame back.
void ScrollRect::OnEnable() { hasLastPosition_ = false; }

void ScrollRect::OnDisable() {
    dragging_ = false;
    velocity_ = {};
}

void ScrollRect::OnLateUpdate() {
    RectTransform* c = content.Get();
    if (!c) return;
    float dt = world().time().unscaledDeltaTime;
    if (dt > 0) {
        Vector2 offset = OffsetToBounds({});
        if (!dragging_ && (offset != Vector2{} || velocity_ != Vector2{})) {
            Vector2 pos = c->anchoredPosition;
            for (int a = 0; a < 2; ++a) {
                float& v = At(velocity_, a);
                if (!(a == 0 ? horizontal : vertical)) {
                    v = 0;
                } else if (movementType == MovementType::Elastic && At(offset, a) != 0) {
                    // This comes before the inertia test, so content springs back with inertia off
                    // too. The velocity carries over from the coasting.
                    At(pos, a) = SpringTo(At(pos, a), At(pos, a) + At(offset, a), v, elasticity, dt);
                    if (std::abs(v) < 1) v = 0;
                } else if (inertia) {
                    v *= std::pow(decelerationRate, dt);
                    if (std::abs(v) < 1) v = 0;
                    At(pos, a) += v * dt;
                } else {
                    v = 0;
                }
            }
            if (movementType == MovementType::Clamped) {
                Vector2 off = OffsetToBounds(pos - c->anchoredPosition);
                for (int a = 0; a < 2; ++a)
                    if (At(off, a) != 0) At(velocity_, a) = 0;
                pos += off;
            }
            SetContentPosition(pos);
        }
        if (dragging_ && inertia) {
            // Blends in a fraction of dt * 10 of this frame's speed, 20 percent at 0.02 s, so one
            // jerky frame counts little and holding still before release fades the throw.
            Vector2 now = (c->anchoredPosition - dragPrevious_) / dt;
            velocity_ = Vector2::Lerp(velocity_, now, std::min(1.f, dt * 10));
        }
    }
    dragPrevious_ = c->anchoredPosition;
    if (hasLastPosition_ && c->anchoredPosition != lastPosition_) onValueChanged.Invoke(normalizedPosition());
    // Read after the handlers have run, so a move made by one of them is not reported again next
    // frame.
    lastPosition_ = c->anchoredPosition;
    hasLastPosition_ = true;
}

}  // namespace engine

/*
 * Maps a value to anchors and a pointer position back to a value. Changes to the value, by
 * setters, range edits, pointer or OnEnable, pass through Set, which clamps, stores, redraws and
 * only then notifies, so a handler sees the new value and visuals. Both directions of the mapping
 * go through the normalized 0..1 position, mirrored for RightToLeft and TopToBottom.
 */
#include "engine/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Image.h"

namespace engine {

namespace {
float& At(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
RectTransform* ParentRect(const RectTransform* r) {
    const Transform* p = r ? r->transform().parent() : nullptr;
    return p ? p->gameObject().GetComponent<RectTransform>() : nullptr;
}
}  // namespace

float Slider::Clamped(float v) const {
    float lo = std::min(min_, max_), hi = std::max(min_, max_);
    // std::clamp would let NaN through. Rounding is clamped again because it can leave the range:
    // with max 2.6, 2.6 rounds to 3 and comes back to 2.6.
    if (std::isnan(v)) v = lo;
    v = std::clamp(v, lo, hi);
    if (whole_) v = std::clamp(std::round(v), lo, hi);
    return v;
}

void Slider::Set(float v, bool notify) {
    float c = Clamped(v);
    if (c == value_) {
        // The range may have changed although the value did not: value 1 in 0..2 moves from 0.5 to
        // 0.25 when max becomes 4.
        UpdateVisuals();
        return;
    }
    value_ = c;
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(c);
}

void Slider::SetMinValue(float v) {
    if (v == min_) return;
    min_ = v;
    Set(value_, true);
}

void Slider::SetMaxValue(float v) {
    if (v == max_) return;
    max_ = v;
    Set(value_, true);
}

void Slider::SetWholeNumbers(bool on) {
    if (on == whole_) return;
    whole_ = on;
    Set(value_, true);
}

// Works for a reversed range too: min 10, max 0 and value 7.5 give 0.25.
float Slider::normalizedValue() const { return min_ == max_ ? 0.f : (value_ - min_) / (max_ - min_); }

void Slider::SetNormalizedValue(float t) { SetValue(Lerp(min_, max_, Clamp01(t))); }

void Slider::UpdateVisuals() {
    float n = normalizedValue();
    int axis = direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft ? 0 : 1;
    bool reverse = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    if (RectTransform* fill = fillRect.Get()) {
        auto* img = fill->GetComponent<Image>();
        if (img && img->type == ImageType::Filled) {
            img->SetFillAmount(n);
            // The fill amount shows the value, so the rectangle spans the whole axis.
            At(fill->anchorMin, axis) = 0;
            At(fill->anchorMax, axis) = 1;
        } else {
            // At n 0.25 a reversed fill covers 0.75 to 1.
            At(fill->anchorMin, axis) = reverse ? 1 - n : 0;
            At(fill->anchorMax, axis) = reverse ? 1 : n;
        }
    }
    if (RectTransform* handle = handleRect.Get()) {
        float at = reverse ? 1 - n : n;
        At(handle->anchorMin, axis) = at;
        At(handle->anchorMax, axis) = at;
    }
}

void Slider::SetFromPointer(Vector2 screen) {
    // Anchors are fractions of the parent, so the pointer is measured in the parent's area for the
    // handle to land under it.
    RectTransform* area = ParentRect(handleRect.Get());
    if (!area) area = ParentRect(fillRect.Get());
    UiFrame f = RectTransform::FrameOf(area ? area->gameObject() : gameObject());
    int axis = direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft ? 0 : 1;
    float length = axis == 0 ? f.size.x : f.size.y;
    if (!(length > 0)) return;
    Vector2 local = f.ToLocal(screen);
    float t = Clamp01((axis == 0 ? local.x : local.y) / length);
    if (direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom) t = 1 - t;
    SetNormalizedValue(t);
}

bool Slider::HandlesEvent(PointerEventType type) const {
    return type == PointerEventType::InitializePotentialDrag || type == PointerEventType::Drag ||
           Selectable::HandlesEvent(type);
}

void Slider::OnPointerEvent(PointerEventType type, PointerEventData& data) {
    Selectable::OnPointerEvent(type, data);
    if (data.button != PointerButton::Left || !IsInteractable()) return;
    if (type == PointerEventType::PointerDown || type == PointerEventType::Drag) SetFromPointer(data.position);
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    Set(value_, false);
}

}  // namespace engine

#pragma once
// A value between minValue and maxValue, set by code or by pointer.
//
// The value is kept clamped (and rounded with wholeNumbers); changing the
// range or wholeNumbers re-clamps it. Setters notify onValueChanged only when
// the value changes; the WithoutNotify forms never do. With min above max the
// range runs between them the other way round. fillRect and handleRect, when
// set, get their anchors moved to show the value (a Filled fill image gets
// its fillAmount instead). A press or drag on the slider sets the value from
// the pointer's place in the handle's (else the fill's, else the slider's own)
// parent area.
#include "engine/RectTransform.h"
#include "engine/UIInput.h"

namespace engine {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Selectable {
public:
    UiEvent<float> onValueChanged;
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    SliderDirection direction = SliderDirection::LeftToRight;

    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    bool wholeNumbers() const { return whole_; }
    void SetMinValue(float v);
    void SetMaxValue(float v);
    void SetWholeNumbers(bool on);

    float value() const { return value_; }
    void SetValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    // 0 at min, 1 at max (0 when min equals max).
    float normalizedValue() const;
    void SetNormalizedValue(float t);

    bool HandlesEvent(PointerEventType type) const override;
    void OnPointerEvent(PointerEventType type, PointerEventData& data) override;

protected:
    void OnEnable() override;

private:
    void Set(float v, bool notify);
    float Clamped(float v) const;
    void UpdateVisuals();
    void SetFromPointer(Vector2 screen);
    float min_ = 0;
    float max_ = 1;
    bool whole_ = false;
    float value_ = 0;
};

}  // namespace engine

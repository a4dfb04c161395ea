#pragma once
// A viewport over larger content, dragged by pointer or wheel.
//
// content must be a child of the viewport (the scroll rect's own rectangle
// when viewport is empty); scrolling moves content's anchoredPosition on the
// enabled axes. normalizedPosition is 0..1 per axis: x 0 shows the left edge
// of the content, y 1 its top. Once released the content coasts: each frame
// velocity *= decelerationRate ^ dt (unscaled seconds) and stops below one
// unit per second; without inertia it stops at once. Elastic content beyond
// its bounds resists the drag and springs back in about elasticity seconds,
// Clamped content never leaves them. onValueChanged fires at the end of each
// frame in which the content moved, with the new normalized position.
// A content smaller than the viewport counts as the viewport's size. A drag
// moves the content from where the press began (the pointer keeps its spot
// on the content); a wheel moves it at once and, unless Unrestricted, keeps
// it within bounds.
#include "engine/RectTransform.h"
#include "engine/UIInput.h"

namespace engine {

enum class MovementType { Unrestricted, Elastic, Clamped };

class ScrollRect : public PointerHandler {
public:
    Ref<RectTransform> content;
    Ref<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;
    float scrollSensitivity = 1;
    UiEvent<Vector2> onValueChanged;
    UiEvent<const PointerEventData&> onBeginDrag;
    UiEvent<const PointerEventData&> onEndDrag;

    Vector2 velocity() const { return velocity_; }
    void SetVelocity(Vector2 v) { velocity_ = v; }
    void StopMovement() { velocity_ = {}; }
    bool dragging() const { return dragging_; }

    Vector2 normalizedPosition() const;
    void SetNormalizedPosition(Vector2 p);
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void SetHorizontalNormalizedPosition(float x) { SetNormalizedAxis(0, x); }
    void SetVerticalNormalizedPosition(float y) { SetNormalizedAxis(1, y); }

    bool HandlesEvent(PointerEventType type) const override;
    void OnPointerEvent(PointerEventType type, PointerEventData& data) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnLateUpdate() override;

private:
    struct Bounds {
        Vector2 min, size;  // content in viewport units, from the viewport's lower-left corner
        Vector2 view;       // viewport size
    };
    RectTransform* View() const;
    bool GetBounds(Bounds& b, Vector2 contentOffset = {}) const;
    Vector2 OffsetToBounds(Vector2 contentOffset) const;
    void SetNormalizedAxis(int axis, float value);
    void SetContentPosition(Vector2 p);
    Vector2 PointerInView(Vector2 screen) const;

    Vector2 velocity_{};
    bool dragging_ = false;
    Vector2 pointerStart_{};
    Vector2 contentStart_{};
    Vector2 lastPosition_{};
    bool hasLastPosition_ = false;
    Vector2 dragPrevious_{};
};

}  // namespace engine

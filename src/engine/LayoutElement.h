#pragma once
// Automatic layout: sizes that widgets ask for, groups that place their
// children, and a fitter that sizes a rectangle to its content.
//
// A group places its active children that have a RectTransform and no
// ignoreLayout, in child order: it pins each child to its own upper-left
// corner and sets anchoredPosition (and sizeDelta on the axes it controls).
// A child's min / preferred / flexible size comes from a LayoutElement
// (values below 0 mean unset), else from a layout group on it, else from an
// Image's sprite size (preferred); on an axis the group does not control, a
// child counts with its current size. Space beyond the preferred sizes goes
// to flexible children in proportion (forceExpand makes every child at least
// 1 flexible); below them, sizes shrink from preferred towards min.
//
// Layout runs every frame in late update from each controller that has no
// controller above it, through its whole subtree, horizontal before
// vertical at each level; ForceRebuildLayoutImmediate does the same at once.
#include <vector>

#include "engine/Canvas.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/RectTransform.h"

namespace engine {

class LayoutElement : public Component {
public:
    bool ignoreLayout = false;
    float minWidth = -1;
    float minHeight = -1;
    float preferredWidth = -1;
    float preferredHeight = -1;
    float flexibleWidth = -1;
    float flexibleHeight = -1;

protected:
    bool WantsUpdate() const override { return false; }
};

struct LayoutSizes {
    float min = 0;
    float preferred = 0;
    float flexible = 0;
    bool operator==(const LayoutSizes&) const = default;
};

struct RectOffset {
    float left = 0, right = 0, top = 0, bottom = 0;
};

class LayoutGroup : public Component {
public:
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    // What this group asks of its parent on an axis (0 horizontal, 1 vertical).
    virtual LayoutSizes ComputeSizes(int axis) const = 0;
    // Places the children on one axis inside the group's current rectangle.
    virtual void SetLayout(int axis) = 0;

    std::vector<RectTransform*> LayoutChildren() const;

protected:
    void OnLateUpdate() override;
    // Pins a child to the upper-left corner on one axis and puts it at pos (from that corner) with size.
    static void PlaceChild(RectTransform& child, int axis, float pos, float size);
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0;
    bool childControlWidth = true;
    bool childControlHeight = true;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;
    bool reverseArrangement = false;

    LayoutSizes ComputeSizes(int axis) const override;
    void SetLayout(int axis) override;

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}

private:
    LayoutSizes ChildSizes(RectTransform& child, int axis, Vector2 groupSize) const;
    bool vertical_;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

// Cells of one size in rows and columns. Flexible fits as many columns as
// the width holds (rows, for a vertical start axis, as the height holds).
class GridLayoutGroup : public LayoutGroup {
public:
    enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
    enum class StartAxis { Horizontal, Vertical };
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    Vector2 cellSize{100, 100};
    Vector2 spacing{};
    Corner startCorner = Corner::UpperLeft;
    StartAxis startAxis = StartAxis::Horizontal;
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

    LayoutSizes ComputeSizes(int axis) const override;
    void SetLayout(int axis) override;

private:
    void Grid(int count, Vector2 size, int& cols, int& rows) const;
};

// Sizes its own rectangle on each axis to the min or preferred size of its
// layout (a group on the same object, a LayoutElement, an image).
class ContentSizeFitter : public Component {
public:
    enum class FitMode { Unconstrained, MinSize, PreferredSize };
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    void SetLayout(int axis);

protected:
    void OnLateUpdate() override;
};

class LayoutRebuilder {
public:
    // Lays out every group and fitter in the subtree of rect, now.
    static void ForceRebuildLayoutImmediate(RectTransform& rect);
    // The min / preferred / flexible size of a widget on an axis, as a parent group sees it.
    static LayoutSizes GetSizes(const GameObject& obj, int axis);
    // The frame's own layout pass (late update, from the top controllers).
    static void RebuildFromController(Component& controller);
};

}  // namespace engine

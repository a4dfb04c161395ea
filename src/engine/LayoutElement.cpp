/*
 * Works out how large UI objects want to be and writes positions and sizes into their rectangles.
 * Late update of a group or fitter enters through RebuildFromController, which lets a single
 * controller at the top start RebuildNode for the whole subtree. Sizes are pulled up from the
 * leaves, as GetSizes and ComputeSizes call each other; placements are pushed down by SetLayout
 * and PlaceChild. No size is cached: each step reads the rectangles as earlier steps left them, so
 * parents must be handled before children and the horizontal axis before the vertical.
 */
#include "engine/LayoutElement.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Image.h"

namespace engine {

namespace {
float& At(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
float Get(Vector2 v, int axis) { return axis == 0 ? v.x : v.y; }

Vector2 OwnSize(const Component& c) { return RectTransform::FrameOf(c.gameObject()).size; }

// A child's current size on an axis inside a parent of parentSize.
float CurrentSize(const RectTransform& rt, Vector2 parentSize, int axis) {
    Rect r = rt.RectIn(parentSize);
    return axis == 0 ? r.width : r.height;
}

// Null passes through as null, so callers can hand over UiParts pointers unchecked.
template <class T>
T* Enabled(T* c) {
    return c && c->enabled() ? c : nullptr;
}

// The first enabled controller of an object, in component order.
Component* FirstController(const GameObject& g) {
    const UiParts& p = UiParts::Of(g);
    Component* group = Enabled(p.layoutGroup);
    Component* fitter = Enabled(p.fitter);
    // Component order matters only when both are enabled; otherwise the one present, or null, is
    // the answer.
    if (!group || !fitter) return group ? group : fitter;
    for (Component* c : g.components())
        if (c == group || c == fitter) return c;
    return nullptr;
}

void RebuildNode(GameObject& obj) {
    // An inactive object ends the descent, so its whole subtree keeps its old layout.
    if (!obj.activeInHierarchy()) return;
    const UiParts& p = UiParts::Of(obj);
    ContentSizeFitter* fitter = Enabled(p.fitter);
    LayoutGroup* group = Enabled(p.layoutGroup);
    for (int axis = 0; axis < 2; ++axis) {
        if (fitter) fitter->SetLayout(axis);  // own size first, then the children inside it
        if (group) group->SetLayout(axis);
    }
    // Children come after both axes of this object because their own SetLayout reads the size just
    // written here. Objects without a controller are walked through too, which reaches groups
    // nested deeper.
    for (Transform* child : obj.transform().children()) RebuildNode(child->gameObject());
}

// Rounds up: 7 items in columns of 3 give (7 + 2) / 3 = 3.
int CeilDiv(int a, int b) { return b > 0 ? (a + b - 1) / b : 0; }
// Spacing lies only between cells: 3 cells of 100 with spacing 10 span 320. Zero cells span 0, not
// minus one spacing.
float Span(int count, float cell, float spacing) { return count > 0 ? count * cell + (count - 1) * spacing : 0.f; }
}  // namespace

// ---------------------------------------------------------------- rebuilding

LayoutSizes LayoutRebuilder::GetSizes(const GameObject& obj, int axis) {
    LayoutSizes s;
    const UiParts& p = UiParts::Of(obj);
    // An enabled group takes precedence, so an image on the same object then adds nothing to the
    // size.
    if (LayoutGroup* group = Enabled(p.layoutGroup)) {
        s = group->ComputeSizes(axis);
    } else if (Image* img = Enabled(p.image)) {
        if (!img->activeSprite().empty() && (img->type == ImageType::Simple || img->type == ImageType::Filled))
            s.preferred = Get(SpriteSizes::Get(img->activeSprite()), axis);
    }
    // Overrides value by value: a field below 0 leaves what the group or image gave.
    if (LayoutElement* le = Enabled(p.layoutElement); le && !le->ignoreLayout) {
        float mn = axis == 0 ? le->minWidth : le->minHeight;
        float pref = axis == 0 ? le->preferredWidth : le->preferredHeight;
        float flex = axis == 0 ? le->flexibleWidth : le->flexibleHeight;
        if (mn >= 0) s.min = mn;
        if (pref >= 0) s.preferred = pref;
        if (flex >= 0) s.flexible = flex;
    }
    // Keeps preferred at or above min, which the shrink step in SetLayout relies on. A minWidth of
    // 50 over a sprite 30 wide yields preferred 50.
    s.preferred = std::max(s.preferred, s.min);
    return s;
}

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform& rect) { RebuildNode(rect.gameObject()); }

void LayoutRebuilder::RebuildFromController(Component& controller) {
    GameObject& g = controller.gameObject();
    // One pass per subtree: run by the first controller of the topmost controlled object.
    if (FirstController(g) != &controller) return;
    // Checks every ancestor, not just the parent, because RebuildNode from any of them would reach
    // this object as well.
    for (const Transform* t = g.transform().parent(); t; t = t->parent())
        if (FirstController(t->gameObject())) return;
    RebuildNode(g);
}

// ---------------------------------------------------------------- groups

std::vector<RectTransform*> LayoutGroup::LayoutChildren() const {
    std::vector<RectTransform*> out;
    for (Transform* t : transform().children()) {
        GameObject& g = t->gameObject();
        if (!g.activeInHierarchy()) continue;
        const UiParts& p = UiParts::Of(g);
        if (!p.rect) continue;
        LayoutElement* le = Enabled(p.layoutElement);
        if (le && le->ignoreLayout) continue;
        out.push_back(p.rect);
    }
    return out;
}

void LayoutGroup::OnLateUpdate() { LayoutRebuilder::RebuildFromController(*this); }

void LayoutGroup::PlaceChild(RectTransform& child, int axis, float pos, float size) {
    // Both anchors go to the same point, so sizeDelta becomes the full size. A child that was
    // stretched by its anchors would change size if sizeDelta were not written along with them.
    At(child.anchorMin, axis) = axis == 0 ? 0.f : 1.f;
    At(child.anchorMax, axis) = axis == 0 ? 0.f : 1.f;
    At(child.sizeDelta, axis) = size;
    // The pivot, not the edge, is what anchoredPosition places. With pos 10, size 100 and pivot
    // 0.5, x is 60 and y is -60; y is negated because pos counts downwards from the top.
    if (axis == 0)
        child.anchoredPosition.x = pos + size * child.pivot.x;
    else
        child.anchoredPosition.y = -pos - size * (1 - child.pivot.y);
}

LayoutSizes HorizontalOrVerticalLayoutGroup::ChildSizes(RectTransform& child, int axis, Vector2 own) const {
    bool control = axis == 0 ? childControlWidth : childControlHeight;
    bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    LayoutSizes s;
    if (control) {
        s = LayoutRebuilder::GetSizes(child.gameObject(), axis);
    } else {
        // Equal min and preferred keep the child out of any shrinking. The group's size is needed
        // because a stretched child's size depends on it.
        s.min = s.preferred = CurrentSize(child, own, axis);
    }
    // Applies to uncontrolled children too: they get a wider slot but keep their own size inside
    // it.
    if (expand) s.flexible = std::max(s.flexible, 1.f);
    return s;
}

LayoutSizes HorizontalOrVerticalLayoutGroup::ComputeSizes(int axis) const {
    Vector2 own = OwnSize(*this);
    std::vector<RectTransform*> kids = LayoutChildren();
    // True when the axis is the one the children are stacked on; there sizes add up, while across
    // it the largest child decides.
    bool along = (axis == 1) == vertical_;
    LayoutSizes total;
    for (RectTransform* kid : kids) {
        LayoutSizes s = ChildSizes(*kid, axis, own);
        if (along) {
            total.min += s.min;
            total.preferred += s.preferred;
            total.flexible += s.flexible;
        } else {
            total.min = std::max(total.min, s.min);
            total.preferred = std::max(total.preferred, s.preferred);
            total.flexible = std::max(total.flexible, s.flexible);
        }
    }
    if (along && kids.size() > 1) {
        // Example along the axis: children with min 20 and 30, preferred 50 and 60, spacing 10 and
        // padding 5 on both sides ask for min 70 and preferred 130.
        float gaps = spacing * static_cast<float>(kids.size() - 1);
        total.min += gaps;
        total.preferred += gaps;
    }
    float pad = axis == 0 ? padding.left + padding.right : padding.top + padding.bottom;
    total.min += pad;
    total.preferred = std::max(total.preferred + pad, total.min);
    return total;
}

void HorizontalOrVerticalLayoutGroup::SetLayout(int axis) {
    Vector2 own = OwnSize(*this);
    std::vector<RectTransform*> kids = LayoutChildren();
    if (kids.empty()) return;
    if (reverseArrangement) std::reverse(kids.begin(), kids.end());
    bool along = (axis == 1) == vertical_;
    bool control = axis == 0 ? childControlWidth : childControlHeight;
    float start = axis == 0 ? padding.left : padding.top;
    // May be negative when the padding exceeds the rectangle; the min sizes below still hold then.
    float avail = At(own, axis) - (axis == 0 ? padding.left + padding.right : padding.top + padding.bottom);
    float align = Get(AnchorFraction(childAlignment), axis);
    std::vector<LayoutSizes> sizes;
    sizes.reserve(kids.size());
    for (RectTransform* kid : kids) sizes.push_back(ChildSizes(*kid, axis, own));

    if (!along) {
        for (size_t i = 0; i < kids.size(); ++i) {
            const LayoutSizes& s = sizes[i];
            // Across the axis a flexible child fills the space and others are cut to it, but min
            // is applied last and wins. With 200 available, preferred 300 and min 250, the child
            // gets 250 and at align 0.5 starts 25 before the padding edge.
            float size = s.flexible > 0 ? avail : std::min(avail, s.preferred);
            if (!control) size = s.preferred;  // its current size
            size = std::max(size, s.min);
            PlaceChild(*kids[i], axis, start + (avail - size) * align, size);
        }
        return;
    }

    float minSum = 0, prefSum = 0, flexSum = 0;
    for (const LayoutSizes& s : sizes) {
        minSum += s.min;
        prefSum += s.preferred;
        flexSum += s.flexible;
    }
    // The gaps enter both sums, so they cancel in the shrink ratio and only the children give way.
    float gaps = spacing * static_cast<float>(kids.size() - 1);
    minSum += gaps;
    prefSum += gaps;
    float shrink = 1;  // 1: preferred sizes, 0: min sizes
    float perFlex = 0;
    float pos = start;
    // With 150 available, minSum 100 and prefSum 200, shrink is 0.5 and a child of min 40,
    // preferred 80 gets 60. Below minSum the ratio clamps to 0 and the run overflows. Equal sums
    // would divide by zero, hence the fixed 1. With 300 available, prefSum 200 and flexible values
    // 1 and 3, perFlex is 25 and the children grow by 25 and 75.
    if (avail < prefSum)
        shrink = prefSum > minSum ? Clamp01((avail - minSum) / (prefSum - minSum)) : 1.f;
    else if (flexSum > 0)
        perFlex = (avail - prefSum) / flexSum;
    else
        pos += (avail - prefSum) * align;  // room to spare and nothing to grow: align the whole run
    for (size_t i = 0; i < kids.size(); ++i) {
        const LayoutSizes& s = sizes[i];
        float slot = Lerp(s.min, s.preferred, shrink) + s.flexible * perFlex;
        if (control) {
            PlaceChild(*kids[i], axis, pos, slot);
        } else {
            float actual = s.preferred;
            // The position advances by the slot, not the child's size, so an uncontrolled child is
            // aligned inside its share: slot 120 and size 80 at align 0.5 shift it by 20.
            PlaceChild(*kids[i], axis, pos + (slot - actual) * align, actual);
        }
        pos += slot + spacing;
    }
}

void GridLayoutGroup::Grid(int count, Vector2 size, int& cols, int& rows) const {
    // A line of k cells has k - 1 gaps, so one gap is added before dividing: 320 available with
    // cell 100 and gap 10 gives 330 / 110 = 3. The small tolerance keeps an exact fit from being
    // lost to rounding. A step of zero or less cannot be divided by, so all cells go in one line.
    auto fit = [](float avail, float cell, float gap, int n) {
        if (cell + gap <= 0) return n;
        return static_cast<int>(std::floor((avail + gap + 1e-3f) / (cell + gap)));
    };
    if (constraint == Constraint::FixedColumnCount) {
        cols = std::max(1, constraintCount);
        rows = CeilDiv(count, cols);
    } else if (constraint == Constraint::FixedRowCount) {
        rows = std::max(1, constraintCount);
        cols = CeilDiv(count, rows);
    } else if (startAxis == StartAxis::Horizontal) {
        // At least 1 keeps the divisor valid; at most count keeps empty columns out of the width
        // that gets aligned.
        cols = std::clamp(fit(size.x - padding.left - padding.right, cellSize.x, spacing.x, count), 1,
                          std::max(1, count));
        rows = CeilDiv(count, cols);
    } else {
        rows = std::clamp(fit(size.y - padding.top - padding.bottom, cellSize.y, spacing.y, count), 1,
                          std::max(1, count));
        cols = CeilDiv(count, rows);
    }
}

LayoutSizes GridLayoutGroup::ComputeSizes(int axis) const {
    int n = static_cast<int>(LayoutChildren().size());
    LayoutSizes s;
    if (axis == 0) {
        float pad = padding.left + padding.right;
        int minCols = 1, prefCols;
        if (constraint == Constraint::FixedColumnCount)
            minCols = prefCols = std::max(1, constraintCount);
        else if (constraint == Constraint::FixedRowCount)
            minCols = prefCols = CeilDiv(n, std::max(1, constraintCount));
        else
            prefCols = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
        s.min = pad + Span(minCols, cellSize.x, spacing.x);
        s.preferred = std::max(s.min, pad + Span(prefCols, cellSize.x, spacing.x));
    } else {
        int cols = 0, rows = 0;
        // The row count can depend on the current width, so this answer is right only after the
        // horizontal pass has settled it.
        Grid(n, OwnSize(*this), cols, rows);
        s.min = s.preferred = padding.top + padding.bottom + Span(rows, cellSize.y, spacing.y);
    }
    return s;
}

void GridLayoutGroup::SetLayout(int axis) {
    if (axis == 0) return;  // both axes in the vertical pass, once the width is known
    Vector2 own = OwnSize(*this);
    std::vector<RectTransform*> kids = LayoutChildren();
    int n = static_cast<int>(kids.size());
    // Also guards the divisions below, since a count of zero can leave cols or rows at 0.
    if (n == 0) return;
    int cols = 0, rows = 0;
    Grid(n, own, cols, rows);
    Vector2 align = AnchorFraction(childAlignment);
    Vector2 used{Span(cols, cellSize.x, spacing.x), Span(rows, cellSize.y, spacing.y)};
    Vector2 start{padding.left + (own.x - padding.left - padding.right - used.x) * align.x,
                  padding.top + (own.y - padding.top - padding.bottom - used.y) * align.y};
    bool right = startCorner == Corner::UpperRight || startCorner == Corner::LowerRight;
    bool lower = startCorner == Corner::LowerLeft || startCorner == Corner::LowerRight;
    for (int i = 0; i < n; ++i) {
        // With 3 columns and a horizontal start axis, child 4 lands in column 1, row 1.
        int cx = startAxis == StartAxis::Horizontal ? i % cols : i / rows;
        int cy = startAxis == StartAxis::Horizontal ? i / cols : i % rows;
        // Mirrors within the full grid, so an incomplete last row hugs the right edge: with 3
        // columns, child 3 moves from column 0 to 2.
        if (right) cx = cols - 1 - cx;
        if (lower) cy = rows - 1 - cy;
        PlaceChild(*kids[static_cast<size_t>(i)], 0, start.x + cx * (cellSize.x + spacing.x), cellSize.x);
        PlaceChild(*kids[static_cast<size_t>(i)], 1, start.y + cy * (cellSize.y + spacing.y), cellSize.y);
    }
}

// ---------------------------------------------------------------- fitter

void ContentSizeFitter::SetLayout(int axis) {
    FitMode fit = axis == 0 ? horizontalFit : verticalFit;
    if (fit == FitMode::Unconstrained) return;
    auto* rt = GetComponent<RectTransform>();
    if (!rt) return;
    // Asks for the same sizes a parent group would see, LayoutElement overrides included.
    LayoutSizes s = LayoutRebuilder::GetSizes(gameObject(), axis);
    // Must run before the group on this object places its children, as that group reads the new
    // size. The cast needs Axis to number horizontal 0 and vertical 1.
    rt->SetSizeWithCurrentAnchors(static_cast<Axis>(axis), fit == FitMode::MinSize ? s.min : s.preferred);
}

void ContentSizeFitter::OnLateUpdate() { LayoutRebuilder::RebuildFromController(*this); }

}  // namespace engine

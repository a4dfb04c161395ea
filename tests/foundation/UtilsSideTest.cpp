// Side geometry and rescue-figure footprints.
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

#include "foundation/Utils.h"

using game::RescueGingerManSize;
using game::Side;
using game::Utils;

namespace {

// Two sets of board lookups are checked against full tables: the geometry of the sides, and the
// footprints of rescue figures. Each row states everything expected of one side, so its mirror,
// offsets, parts and diagonal flag are tested together. Footprints are looked up in both
// directions, from size to width and height and back again. Inputs that match no entry are
// included, because these lookups answer with Null or zero.
struct SideCase {
    Side side;
    Side mirror;
    int dx, dy;
    Side horizontal, vertical;
    bool diagonal;
};

TEST(UtilsSide, GeometryOfEverySide) {
    // Top is y + 1, so y grows upwards. A diagonal is the sum of its two parts: TopLeft is (-1,
    // 1), with Left and Top as its parts, and its mirror negates both offsets to give BottomRight.
    // The number 42 names no side and gets the same answers as Null.
    const SideCase cases[] = {
        {Side::Null, Side::Null, 0, 0, Side::Null, Side::Null, false},
        {Side::Top, Side::Bottom, 0, 1, Side::Null, Side::Top, false},
        {Side::Bottom, Side::Top, 0, -1, Side::Null, Side::Bottom, false},
        {Side::Right, Side::Left, 1, 0, Side::Right, Side::Null, false},
        {Side::Left, Side::Right, -1, 0, Side::Left, Side::Null, false},
        {Side::TopRight, Side::BottomLeft, 1, 1, Side::Right, Side::Top, true},
        {Side::TopLeft, Side::BottomRight, -1, 1, Side::Left, Side::Top, true},
        {Side::BottomRight, Side::TopLeft, 1, -1, Side::Right, Side::Bottom, true},
        {Side::BottomLeft, Side::TopRight, -1, -1, Side::Left, Side::Bottom, true},
        {static_cast<Side>(42), Side::Null, 0, 0, Side::Null, Side::Null, false},
    };
    for (const SideCase& c : cases) {
        // The trace adds the side's number to a failure message, since the checks share the same
        // lines for all rows.
        SCOPED_TRACE(static_cast<int>(c.side));
        EXPECT_EQ(Utils::MirrorSide(c.side), c.mirror);
        EXPECT_EQ(Utils::SideOffsetX(c.side), c.dx);
        EXPECT_EQ(Utils::SideOffsetY(c.side), c.dy);
        EXPECT_EQ(Utils::SideHorizontal(c.side), c.horizontal);
        EXPECT_EQ(Utils::SideVertical(c.side), c.vertical);
        EXPECT_EQ(Utils::IsDiagonalSide(c.side), c.diagonal);
    }
}

TEST(UtilsSide, ListsHoldEachSideOnceInTheBoardOrder) {
    // The board visits neighbours in exactly this order.
    EXPECT_EQ(Utils::allSides[4], Side::TopLeft);
    EXPECT_EQ(Utils::allSides[5], Side::TopRight);
    // The straight and slanted lists must agree with IsDiagonalSide, or code that loops over one
    // and tests with the other would disagree.
    for (Side s : Utils::straightSides) EXPECT_FALSE(Utils::IsDiagonalSide(s));
    for (Side s : Utils::slantedSides) EXPECT_TRUE(Utils::IsDiagonalSide(s));
    // Each entry is counted within its own list, so a side entered twice would give 2.
    for (Side s : Utils::allSides) EXPECT_EQ(std::count(Utils::allSides.begin(), Utils::allSides.end(), s), 1);
}

TEST(UtilsRescueSize, SizesRoundTripThroughWidthAndHeight) {
    struct Case {
        RescueGingerManSize size;
        int width, height;
    };
    // Width comes first, so 1x2 and 2x1 are different sizes. The longer side is twice the shorter
    // in each pair.
    const Case cases[] = {
        {RescueGingerManSize::Size1x2, 1, 2}, {RescueGingerManSize::Size2x1, 2, 1},
        {RescueGingerManSize::Size2x4, 2, 4}, {RescueGingerManSize::Size4x2, 4, 2},
        {RescueGingerManSize::Size3x6, 3, 6}, {RescueGingerManSize::Size6x3, 6, 3},
        {RescueGingerManSize::Size4x8, 4, 8}, {RescueGingerManSize::Size8x4, 8, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.size));
        EXPECT_EQ(Utils::GetRescueGingerManSizeWidth(c.size), c.width);
        EXPECT_EQ(Utils::GetRescueGingerManSizeHeight(c.size), c.height);
        EXPECT_EQ(Utils::GetRescueGingerManSize(c.width, c.height), c.size);
    }
}

TEST(UtilsRescueSize, PairsWithoutASizeAreNull) {
    // Equal sides, zeros and negative numbers have no size. A negative is not taken by its
    // magnitude: 1 by -2 stays Null although 1 by 2 exists.
    const std::pair<int, int> none[] = {{5, 5}, {0, 0}, {2, 2}, {-1, 2}, {1, -2}, {12, 1}};
    for (auto [w, h] : none) EXPECT_EQ(Utils::GetRescueGingerManSize(w, h), RescueGingerManSize::Null) << w << "x" << h;
    // The raw values 9 and -1 are handled like Null, with zero in both directions, so a loop over
    // such a footprint covers no cells.
    for (auto size :
         {RescueGingerManSize::Null, static_cast<RescueGingerManSize>(9), static_cast<RescueGingerManSize>(-1)}) {
        EXPECT_EQ(Utils::GetRescueGingerManSizeWidth(size), 0);
        EXPECT_EQ(Utils::GetRescueGingerManSizeHeight(size), 0);
    }
}

}  // namespace

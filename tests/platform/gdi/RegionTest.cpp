/*
 * Checks region arithmetic: boxes, hit tests, combine modes, curved shapes, polygon fills and
 * offsets. Regions are built from rectangles or by the From factories, then read back through
 * GetBox, Box, Contains and Rects. Right and bottom edges lie outside a region, so {10, 10, 20,
 * 15} ends at pixel (19, 14).
 */
#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/Region.h"

#include <gtest/gtest.h>

#include <vector>

namespace platform {
namespace {

int PixelCount(const Region& r)
{
    // The sum equals the area only while Rects() yields rectangles that do not overlap; a shared
    // pixel would be counted twice.
    int n = 0;
    for (const Rect& rect : r.Rects())
        n += rect.Width() * rect.Height();
    return n;
}

TEST(Regions, RectanglesAndTheirBoxes)
{
    Region r(Rect{10, 10, 20, 15});
    Rect box;
    EXPECT_EQ(r.GetBox(box), SIMPLEREGION);
    EXPECT_EQ(box, (Rect{10, 10, 20, 15}));
    EXPECT_TRUE(r.Contains(10, 10));
    EXPECT_TRUE(r.Contains(19, 14));
    EXPECT_FALSE(r.Contains(20, 14));
    EXPECT_FALSE(r.Contains(19, 15));
    // This rectangle shares just pixel (19, 14) with r; the next one starts at (20, 15), past both
    // exclusive edges.
    EXPECT_TRUE(r.Intersects(Rect{19, 14, 30, 30}));
    EXPECT_FALSE(r.Intersects(Rect{20, 15, 30, 30}));
    // A reversed rectangle is normalised; an empty one gives an empty region.
    EXPECT_EQ(Region(Rect{20, 15, 10, 10}), r);
    EXPECT_EQ(Region(Rect{5, 5, 5, 9}).GetBox(box), NULLREGION);
}

TEST(Regions, Combinations)
{
    const Region a(Rect{0, 0, 10, 10}), b(Rect{5, 5, 15, 15});
    struct Case { int mode; int kind; int pixels; bool hasCentreOfA; bool hasCentreOfB; };
    // Each square holds 100 pixels and they share 25: OR gives 200 - 25 = 175, XOR 200 - 50 = 150,
    // DIFF 100 - 25 = 75. The probes (2, 2) and (12, 12) each lie in one square only, so AND
    // misses both.
    const Case cases[] = {
        {RGN_AND, SIMPLEREGION, 25, false, false},
        {RGN_OR, COMPLEXREGION, 175, true, true},
        {RGN_XOR, COMPLEXREGION, 150, true, true},
        {RGN_DIFF, COMPLEXREGION, 75, true, false},
        {RGN_COPY, SIMPLEREGION, 100, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        Region r;
        EXPECT_EQ(r.Combine(a, b, c.mode), c.kind);
        EXPECT_EQ(PixelCount(r), c.pixels);
        EXPECT_EQ(r.Contains(2, 2), c.hasCentreOfA);
        EXPECT_EQ(r.Contains(12, 12), c.hasCentreOfB);
    }
    // Starts with a value of its own, so that a failed Combine which cleared or overwrote the
    // target would show.
    Region r(Rect{1, 1, 2, 2});
    EXPECT_EQ(r.Combine(a, b, 99), RGN_ERROR);
    EXPECT_EQ(r, Region(Rect{1, 1, 2, 2})); // unchanged
}

TEST(Regions, EllipseAndRoundedRectangle)
{
    const Region e = Region::FromEllipse(Rect{0, 0, 20, 10});
    EXPECT_TRUE(e.Contains(10, 5));
    EXPECT_TRUE(e.Contains(0, 5));
    EXPECT_FALSE(e.Contains(0, 0));
    EXPECT_FALSE(e.Contains(19, 9));
    EXPECT_EQ(e.Box(), (Rect{0, 0, 20, 10}));
    const Region rr = Region::FromRoundRect(Rect{0, 0, 20, 20}, 8, 8);
    EXPECT_FALSE(rr.Contains(0, 0));
    EXPECT_TRUE(rr.Contains(4, 0));
    EXPECT_TRUE(rr.Contains(0, 10));
    EXPECT_TRUE(rr.Contains(19, 10));
    EXPECT_FALSE(rr.Contains(19, 19));
    // Corners larger than the rectangle make it an ellipse.
    EXPECT_EQ(Region::FromRoundRect(Rect{0, 0, 20, 10}, 50, 50), e);
}

TEST(Regions, PolygonFillModesAndOffsets)
{
    // Two overlapping squares drawn as one figure in the same direction.
    const std::vector<Point> figure{{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0},
                                    {5, 5}, {15, 5}, {15, 15}, {5, 15}, {5, 5}};
    const Region alternate = Region::FromPolygon(figure, ALTERNATE);
    const Region winding = Region::FromPolygon(figure, WINDING);
    // (7, 7) lies in both squares: its even number of crossings leaves it out under ALTERNATE, its
    // winding number of 2 keeps it under WINDING.
    EXPECT_FALSE(alternate.Contains(7, 7));
    EXPECT_TRUE(winding.Contains(7, 7));
    EXPECT_TRUE(alternate.Contains(2, 2));
    EXPECT_TRUE(Region::FromPolygon(std::vector<Point>{{0, 0}, {5, 5}}, ALTERNATE).IsEmpty());

    Region moved = Region::FromPolygon(std::vector<Point>{{0, 0}, {4, 0}, {4, 4}, {0, 4}}, ALTERNATE);
    EXPECT_EQ(moved, Region(Rect{0, 0, 4, 4}));
    moved.Offset(3, -2);
    EXPECT_EQ(moved.Box(), (Rect{3, -2, 7, 2}));
    EXPECT_EQ(Region::FromRects(std::vector<Rect>{{0, 0, 2, 2}, {2, 0, 4, 2}}), Region(Rect{0, 0, 4, 2}));
}

} // namespace
} // namespace platform

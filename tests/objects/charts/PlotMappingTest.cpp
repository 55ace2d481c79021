/*
 * Checks the conversion from data values to device pixels, both on straight axes and around a
 * circle. Bounds grow as points are included, the scales are then set by hand, and the mapped
 * points are compared with exact pixels, including the limits and an axis without extent.
 */
#include "objects/charts/PlotMapping.h"

#include <gtest/gtest.h>

#include <numbers>

namespace
{

TEST(PlotMappingTest, AngleOctants)
{
    struct Case
    {
        double angle;
        int octant;
    };
    const double pi = std::numbers::pi;
    // Each octant is centred on a multiple of pi / 4 and reaches about 0.39 to either side. So 0.3
    // is still in octant 0 and 0.5 in octant 1, while 6.0 is past 5.89 and wraps back to 0.
    const Case cases[] = {
        {0.0, 0}, {0.3, 0}, {0.5, 1}, {1.5, 2}, {2.0, 3}, {pi, 4}, {4.0, 5}, {3 * pi / 2, 6},
        {5.8, 7}, {6.0, 0}, {2 * pi, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.angle);
        EXPECT_EQ(AngleOctant(c.angle), c.octant);
    }
}

TEST(PlotMappingTest, ResetAndOnePointGiveThatPointAsBothBounds)
{
    PlotMapping mapping;
    // Leaves old bounds behind, which would show in the checks below if Reset kept them.
    mapping.Include(-10, 40);
    mapping.Reset();
    EXPECT_TRUE(IsMissingValue(mapping.minimumX));
    mapping.Include(2, 5);
    EXPECT_EQ(mapping.minimumX, 2);
    EXPECT_EQ(mapping.maximumX, 2);
    EXPECT_EQ(mapping.minimumY, 5);
    EXPECT_EQ(mapping.maximumY, 5);
    mapping.Include(-1, 7);
    EXPECT_EQ(mapping.minimumX, -1);
    EXPECT_EQ(mapping.maximumX, 2);
    EXPECT_EQ(mapping.minimumY, 5);
    EXPECT_EQ(mapping.maximumY, 7);
}

TEST(PlotMappingTest, DevicePoints)
{
    PlotMapping mapping;
    mapping.plot = {10, 20, 111, 221};
    mapping.Include(0, 0);
    mapping.scaleX = 2;
    mapping.scaleY = 0.5;
    // x is 10 + 5 * 2 = 20. y is counted up from 220, the last row inside the plot, so 220 - 10 *
    // 0.5 = 215.
    EXPECT_EQ(mapping.ToDevice(5, 10), (platform::Point{20, 215}));
    // A point far outside is held at the limits the drawing calls accept.
    EXPECT_EQ(mapping.ToDevice(1e9, 1e9), (platform::Point{32767, -32767}));
    EXPECT_EQ(mapping.ToDevice(-1e9, -1e9), (platform::Point{-32767, 32767}));
    // An axis without extent puts every point on the middle line.
    mapping.scaleX = 0;
    mapping.scaleY = 0;
    for (double x : {-100.0, 0.0, 3.5, 1e12})
    {
        SCOPED_TRACE(x);
        EXPECT_EQ(mapping.ToDevice(x, x), (platform::Point{60, 120}));
    }
}

TEST(PlotMappingTest, PolarPointsTurnClockwiseFromTheTop)
{
    const platform::Rect box{0, 0, 200, 100};
    EXPECT_EQ(PolarPoint(box, 0, 1), (platform::Point{100, 0}));
    EXPECT_EQ(PolarPoint(box, std::numbers::pi / 2, 1), (platform::Point{200, 50}));
    // The vertical radius is 50, and half of it below the centre gives 50 + 25 = 75.
    EXPECT_EQ(PolarPoint(box, std::numbers::pi, 0.5), (platform::Point{100, 75}));
}

} // namespace

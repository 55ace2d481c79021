#include "analysis/analyses/ca/CorrespondenceMap.h"
#include "analysis/analyses/factor/MapBlock.h"
#include "tests/analysis/analyses/ca/CaTestTables.h"

#include <gtest/gtest.h>

using namespace quorin;
using namespace catest;

namespace
{

// A 2 x 2 cross table whose map block holds row 1 at (100, 100) and column 2
// at (-100, -100), the rest at the centre.
void EqualExtents(ResultTable& t, MapBlock& b)
{
    FillCrossTable(t, {12, 28, 0, 22}, 2, 2);
    b.pointScale = 100;
    b.squareSize = 100;
    b.horizontalAxis = 0;
    b.verticalAxis = 1;
    b.Factor(0, FactorRowEntry + 1) = 100;
    b.Factor(1, FactorRowEntry + 1) = 100;
    b.Factor(0, FactorLoadingEntry + 2) = -100;
    b.Factor(1, FactorLoadingEntry + 2) = -100;
}

} // namespace

// Equal extents: the vertical scale (315 / extent / 2) is the smaller and wins.
TEST(CorrespondenceMapTest, EqualExtentsGiveTheVerticalRange)
{
    ResultTable t;
    MapBlock b;
    EqualExtents(t, b);
    const int lineHeight = 16;
    const CaMapLayout l = LayoutCorrespondenceMap(t, b, {0, 0}, 50, lineHeight);
    EXPECT_EQ(l.extentH, 100);
    EXPECT_EQ(l.extentV, 100);
    EXPECT_DOUBLE_EQ(l.scale, 1.575);
    EXPECT_EQ(l.mapRect.bottom - l.mapRect.top - 40 - 2 * lineHeight, 315);
    EXPECT_EQ(l.mapRect.right - l.mapRect.left, 315 + 50 + 100);
    ASSERT_EQ(l.rows.size(), 3u);
    ASSERT_EQ(l.columns.size(), 3u);
    EXPECT_EQ(l.rows[1].centre.x - l.centre.x, 157);
    EXPECT_EQ(l.centre.y - l.rows[1].centre.y, 157);
    EXPECT_EQ(l.columns[2].centre.x - l.centre.x, -157);
}

// Proportional surfaces: the half-side follows the square root of the share;
// a line of zero total still gets a square of half-side 1.
TEST(CorrespondenceMapTest, SquareSizes)
{
    ResultTable t;
    MapBlock b;
    EqualExtents(t, b);
    t.Cells[2][3] = 0.0; // row 2's total
    const CaMapLayout l = LayoutCorrespondenceMap(t, b, {0, 0}, 50, 16);
    ASSERT_EQ(l.rows.size(), 3u);
    EXPECT_EQ(l.rows[2].half, 1);
    // Row 1: sqrt(40 / 62) x 33 = 26.5.
    EXPECT_EQ(l.rows[1].half, 26);
    t.Profile[20] = CaFixedSquares;
    const CaMapLayout fixed = LayoutCorrespondenceMap(t, b, {0, 0}, 50, 16);
    // 5 x 33 / (2 + 2).
    EXPECT_EQ(fixed.rows[1].half, 41);
    EXPECT_EQ(fixed.rows[2].half, 41);
}

// Scaled by inertia: x sqrt(share / 100), the share in hundredths of a percent.
TEST(CorrespondenceMapTest, CoordinatesScaledByTheFactorsInertia)
{
    MapBlock b;
    b.Factor(0, FactorRowEntry + 3) = 200;
    b.Factor(0, FactorShareEntry) = 6400;
    b.Factor(0, FactorLoadingEntry + 1) = -50;
    EXPECT_DOUBLE_EQ(MapCoordinate(b, 0, 1, 3, false), 200.0);
    EXPECT_DOUBLE_EQ(MapCoordinate(b, 0, 1, 3, true), 1600.0);
    EXPECT_DOUBLE_EQ(MapCoordinate(b, 0, 2, 1, true), -400.0);
}

// The separate legend makes the map taller by its lines plus two.
TEST(CorrespondenceMapTest, SeparateLegendAddsItsLines)
{
    ResultTable t;
    MapBlock b;
    EqualExtents(t, b);
    const CaMapLayout plain = LayoutCorrespondenceMap(t, b, {0, 0}, 50, 16);
    t.Profile[20] = CaSeparateLegend;
    const CaMapLayout legend = LayoutCorrespondenceMap(t, b, {0, 0}, 50, 16);
    // 465 pixels wide: 5 entries of 90 a line, one line for the rows and one for the columns.
    EXPECT_EQ(legend.legendPerLine, 5);
    EXPECT_EQ((legend.mapRect.bottom - legend.mapRect.top) - (plain.mapRect.bottom - plain.mapRect.top), 4 * 16);
}

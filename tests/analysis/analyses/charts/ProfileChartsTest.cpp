#include "tests/analysis/analyses/charts/ChartTestSupport.h"

#include "analysis/analyses/charts/ProfileCharts.h"
#include "analysis/shell/draw/Colors.h"

using namespace quorin;
using charts_test::Canvas;

namespace
{

class ProfileChartsTest : public charts_test::ChartTest
{
protected:
    static void Size(ResultTable& t)
    {
        t.BarThickness() = 50;
        t.GraphHeight() = 100;
        t.MarkerSize() = 4;
        t.GraphDiameter() = 200;
    }
};

} // namespace

// A missing value breaks the line: no segment to or from it, the next point starts again.
TEST_F(ProfileChartsTest, AMissingValueBreaksTheProfileLine)
{
    auto t = charts_test::FlatTable({10, 20, 30, 40});
    Size(*t);
    Canvas canvas;
    const CurveLayout whole = DrawProfileChart(*canvas.dc, *t, {30, 30});
    EXPECT_EQ(whole.segments, 3);
    t->Cells[2][1] = ChartMissingValue;
    const CurveLayout broken = DrawProfileChart(*canvas.dc, *t, {30, 30});
    EXPECT_EQ(broken.segments, 1); // only 30 - 40
    ASSERT_EQ(broken.present.size(), 1u);
    EXPECT_FALSE(broken.present[0][1]);
    // The points run from the top (largest) to the baseline (smallest).
    EXPECT_EQ(broken.points[0][3].y, broken.baseline - 100);
    EXPECT_EQ(broken.points[0][0].y, broken.baseline);
}

TEST_F(ProfileChartsTest, AnAreaWithAMissingValueWritesTheMessageInsteadOfItsArea)
{
    auto t = charts_test::FlatTable({10, 20, 30});
    Size(*t);
    Canvas canvas;
    const CurveLayout filled = DrawAreaChart(*canvas.dc, *t, {30, 30});
    EXPECT_FALSE(filled.impossible);
    // Under the middle point the area has the first series' colour.
    const platform::Point p = filled.points[0][1];
    EXPECT_EQ(canvas.Pixel(p.x, (p.y + filled.baseline) / 2), charts_test::AsPixel(GetPaletteColor(0)));
    t->Cells[2][1] = ChartMissingValue;
    Canvas other;
    const CurveLayout impossible = DrawAreaChart(*other.dc, *t, {30, 30});
    EXPECT_TRUE(impossible.impossible);
    EXPECT_NE(other.Pixel(p.x, (p.y + impossible.baseline) / 2), charts_test::AsPixel(GetPaletteColor(0)));
}

// Spokes: the first at 3 o'clock, then clockwise on the screen.
TEST_F(ProfileChartsTest, AFourCategoryRadarHasSpokesRightDownLeftUp)
{
    auto t = charts_test::FlatTable({1, 2, 3, 4});
    Size(*t);
    Canvas canvas;
    const CurveLayout radar = DrawRadarChart(*canvas.dc, *t, {30, 30});
    ASSERT_EQ(radar.spokeEnds.size(), 4u);
    const platform::Point c = radar.centre;
    EXPECT_EQ(radar.spokeEnds[0], (platform::Point{c.x + 100, c.y}));
    EXPECT_EQ(radar.spokeEnds[1], (platform::Point{c.x, c.y + 100}));
    EXPECT_EQ(radar.spokeEnds[2], (platform::Point{c.x - 100, c.y}));
    EXPECT_EQ(radar.spokeEnds[3], (platform::Point{c.x, c.y - 100}));
    // The largest value on its spoke's end, the smallest at the centre.
    EXPECT_EQ(radar.points[0][3], radar.spokeEnds[3]);
    EXPECT_EQ(radar.points[0][0], c);
}

TEST_F(ProfileChartsTest, FixedLimitsWidenTheAxisToThem)
{
    auto t = charts_test::FlatTable({20, 50, 80});
    Size(*t);
    Canvas canvas;
    EXPECT_DOUBLE_EQ(DrawProfileChart(*canvas.dc, *t, {30, 30}).low, 20.0);
    t->GraphFlags2() = Graph2FixedLimits;
    Charts().lowerLimit = 0.0;
    Charts().upperLimit = 100.0;
    const CurveLayout fixed = DrawProfileChart(*canvas.dc, *t, {30, 30});
    EXPECT_DOUBLE_EQ(fixed.low, 0.0);
    EXPECT_DOUBLE_EQ(fixed.high, 100.0);
    EXPECT_EQ(fixed.points[0][0].y, fixed.baseline - 20);
    // Limits inside the values' range do not narrow it.
    Charts().lowerLimit = 30.0;
    Charts().upperLimit = 60.0;
    const CurveLayout inside = DrawProfileChart(*canvas.dc, *t, {30, 30});
    EXPECT_DOUBLE_EQ(inside.low, 20.0);
    EXPECT_DOUBLE_EQ(inside.high, 80.0);
}

// "Colonnes" and "Lignes" give the transposed curves of a cross table.
TEST_F(ProfileChartsTest, CurvesOnColumnsAndOnRowsAreTransposed)
{
    auto t = charts_test::CrossTable({{1, 2, 3}, {4, 5, 6}});
    Size(*t);
    t->ChartOptions() = GraphOnColumns;
    const CurveSeries onColumns = ReadCurveSeries(*t);
    t->ChartOptions() = 0;
    const CurveSeries onRows = ReadCurveSeries(*t);
    ASSERT_EQ(onColumns.count, 3);
    ASSERT_EQ(onColumns.points, 2);
    ASSERT_EQ(onRows.count, 2);
    ASSERT_EQ(onRows.points, 3);
    for (int s = 0; s < 3; s++)
        for (int p = 0; p < 2; p++)
            EXPECT_DOUBLE_EQ(onColumns.values[static_cast<std::size_t>(s)][static_cast<std::size_t>(p)],
                             onRows.values[static_cast<std::size_t>(p)][static_cast<std::size_t>(s)]);
    EXPECT_EQ(onRows.seriesLabels[0], "r1");
    EXPECT_EQ(onColumns.seriesLabels[0], "k1");
    // Selecting rows puts the curves on the rows and shows only the selected ones.
    t->ChartOptions() = GraphOnColumns;
    t->SelectionAxis = 1;
    t->SelectionMarks[2] = 1;
    const CurveSeries selected = ReadCurveSeries(*t);
    EXPECT_TRUE(selected.onRows);
    EXPECT_EQ(selected.shown, std::vector<int>{2});
}

TEST_F(ProfileChartsTest, EqualValuesStayOnTheBaselineWithoutFailing)
{
    auto t = charts_test::FlatTable({7, 7, 7});
    Size(*t);
    Canvas canvas;
    const CurveLayout flat = DrawProfileChart(*canvas.dc, *t, {30, 30});
    for (const platform::Point& p : flat.points[0])
        EXPECT_EQ(p.y, flat.baseline);
    const CurveLayout radar = DrawRadarChart(*canvas.dc, *t, {30, 30});
    for (const platform::Point& p : radar.points[0])
        EXPECT_EQ(p, radar.centre);
}

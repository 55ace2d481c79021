#include "tests/analysis/analyses/charts/ChartTestSupport.h"

#include "analysis/analyses/charts/BarometerOptions.h"
#include "analysis/analyses/charts/ChartModel.h"
#include "analysis/analyses/charts/ResultChartDrawing.h"
#include "analysis/tabulation/windows/ResultCharts.h"
#include "analysis/tabulation/windows/ResultKeys.h"
#include "core/Service.h"

using namespace quorin;

namespace
{

// The analysis window's keys on a chart reach the sizes of the pie and the
// barometer through the program's charts, as the start-up installs them.
class ChartKeysTest : public charts_test::ChartTest
{
protected:
    ProgramResultCharts charts;
    ScopedService<ResultCharts> installed{&charts};
    std::unique_ptr<ResultTable> Chart(int type)
    {
        auto t = charts_test::FlatTable({3, 5, 2});
        t->DisplayForm = 1;
        t->ChartType() = type;
        return t;
    }
};

} // namespace

TEST_F(ChartKeysTest, PieKeysChangeTheDiameterAndIn3DTheRatioAndDepth)
{
    struct Case
    {
        int key;
        bool ctrl;
        int threeD;
        bool changed;
        int diameter;
        double ratio;
        int depth;
    };
    // From a diameter of 20, ratio 0.5, depth 12.
    const Case cases[] = {
        {KeyNarrow, false, 0, false, 20, 0.5, 12},  // 20 - 20 is not above 0
        {KeyNarrow, true, 0, true, 16, 0.5, 12},
        {KeyWiden, false, 0, true, 40, 0.5, 12},
        {KeyRaise, false, 0, false, 20, 0.5, 12},   // flat pies have no ratio
        {KeyRaise, false, 1, true, 20, 0.525, 12},
        {KeySmaller, false, 1, true, 20, 0.5, 10},  // 12 - 5 stops at 10
        {KeyCycleContent, false, 1, false, 20, 0.5, 12},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.key);
        auto t = Chart(PieChart);
        t->GraphDiameter() = 20;
        t->ThreeD() = c.threeD;
        Charts().pieRatio = 0.5;
        Charts().pieDepth = 12;
        EXPECT_EQ(ApplyTableKey(*t, c.key, c.ctrl), c.changed);
        EXPECT_EQ(t->GraphDiameter(), c.diameter);
        EXPECT_DOUBLE_EQ(Charts().pieRatio, c.ratio);
        EXPECT_EQ(Charts().pieDepth, c.depth);
    }
    // F6 never raises the ratio above 1.
    auto t = Chart(PieChart);
    t->ThreeD() = 1;
    Charts().pieRatio = 0.99;
    EXPECT_TRUE(ApplyTableKey(*t, KeyRaise, false));
    EXPECT_DOUBLE_EQ(Charts().pieRatio, 1.0);
}

TEST_F(ChartKeysTest, BarometerAndProfileBarKeysSwitchTheValuesAndTheZoneWidths)
{
    const BarometerOptions saved = Barometer();
    for (const int type : {static_cast<int>(BarometerChart), static_cast<int>(ProfileBarsChart)})
    {
        SCOPED_TRACE(type);
        auto t = Chart(type);
        t->Profile[6] = 22;
        t->BarWidth2() = 100;
        Barometer().valuesShown = 1;
        EXPECT_TRUE(ApplyTableKey(*t, KeyCycleContent, false));
        EXPECT_EQ(Barometer().valuesShown, 2);
        EXPECT_TRUE(ApplyTableKey(*t, KeyNarrow, false));
        EXPECT_EQ(t->Profile[6], 20);
        EXPECT_EQ(t->BarWidth2(), 95);
        EXPECT_TRUE(ApplyTableKey(*t, KeyWiden, true));
        EXPECT_EQ(t->Profile[6], 21);
        EXPECT_EQ(t->BarWidth2(), 96);
        EXPECT_FALSE(ApplyTableKey(*t, KeyRaise, false));
    }
    Barometer() = saved;
}

// A chart shown as a table, or a chart type with keys of the tabulation, is
// not the charts' business.
TEST_F(ChartKeysTest, TablesAndOtherChartsKeepTheirOwnKeys)
{
    auto t = Chart(PieChart);
    t->DisplayForm = 2;
    t->GraphDiameter() = 40;
    EXPECT_FALSE(charts.ApplyKey(*t, KeyWiden, false));
    EXPECT_EQ(t->GraphDiameter(), 40);
    t = Chart(RadarChart);
    t->GraphDiameter() = 40;
    EXPECT_TRUE(ApplyTableKey(*t, KeyWiden, false));
    EXPECT_FALSE(charts.ApplyKey(*t, KeyWiden, false));
}

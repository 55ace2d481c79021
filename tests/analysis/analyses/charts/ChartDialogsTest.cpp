/*
 * Checks the rules behind the chart dialogs without opening a window. OpenChartOptionsBoxes turns
 * a table into ticks, texts and a list of unavailable controls; a test edits these as a user
 * would, and AcceptChartOptions writes them back to the table and to Charts(). Further tests cover
 * the edits each chart type uses, the font metrics kept during recording, and the hand-over of a
 * chart from one drawing service to the next. Charts() and CurrentSettings() are shared, so the
 * order of the steps inside a test matters.
 */
#include "tests/analysis/analyses/charts/ChartTestSupport.h"

#include "analysis/analyses/charts/ChartDialogs.h"
#include "analysis/analyses/charts/ResultChartDrawing.h"
#include "analysis/tabulation/output/DrawnResultPictures.h"
#include "core/Service.h"
#include "platform/gdi/Metafile.h"

using namespace quorin;
using charts_test::Canvas;

namespace
{

class ChartDialogsTest : public charts_test::ChartTest
{
};

// A control missing from the list counts as available.
bool Unavailable(const ChartOptionsBoxes& b, int control) { return b.unavailable.count(control) != 0; }

} // namespace

TEST_F(ChartDialogsTest, OptionsShowTheFlagsAndOfferOnlyWhatTheChartTypeUses)
{
    struct Case
    {
        int kind, type;
        std::vector<int> available, unavailable;
    };
    // Kind and type decide together: profile bars offer the values box for a table of kind 1 but
    // not for one of kind 2.
    const Case cases[] = {
        {1, BarsChart, {OptionTouchingBars, Option3D, OptionFixedValues}, {OptionEqualBars, OptionRows, OptionColumns, OptionTotalCurve}},
        {2, StackedBarsChart, {OptionEqualBars, Option3D}, {OptionTouchingBars, OptionRadarStyle}},
        {2, RadarChart, {OptionRadarStyle, OptionRows, OptionColumns}, {OptionEqualBars, OptionTouchingBars, Option3D}},
        {3, ProfileLinesChart, {OptionTotalCurve, OptionRows}, {OptionFixedValues, Option3D, OptionCounts, OptionSingleColour}},
        {2, ProfileBarsChart, {Option3D}, {OptionShowValues, OptionCounts}},
        {1, ProfileBarsChart, {OptionSingleColour, OptionShowValues}, {OptionRows}},
    };
    for (const Case& c : cases)
    {
        ResultTable t;
        t.Kind = c.kind;
        t.ChartType() = c.type;
        t.ChartOptions() = GraphShowCounts;
        const ChartOptionsBoxes b = OpenChartOptionsBoxes(t, false);
        for (int control : c.available)
            EXPECT_FALSE(Unavailable(b, control)) << c.kind << "/" << c.type << " " << control;
        for (int control : c.unavailable)
            EXPECT_TRUE(Unavailable(b, control)) << c.kind << "/" << c.type << " " << control;
        // The counts flag alone ticks both boxes. This holds even where the case lists them as
        // unavailable, so a tick follows the flags and not whether the control can be used.
        EXPECT_TRUE(b.checked.at(OptionShowValues));
        EXPECT_TRUE(b.checked.at(OptionCounts));
    }
    ResultTable t;
    t.subtitle = "titre";
    // With true as the second argument the title can't be edited and comes back empty, although
    // the table has a subtitle.
    EXPECT_TRUE(Unavailable(OpenChartOptionsBoxes(t, true), OptionTitleText));
    EXPECT_EQ(OpenChartOptionsBoxes(t, true).title, "");
}

// "Colonnes" sets 0x2000 and "Lignes" clears it; "Valeurs fixées" with an
// empty limit sets the limit and the lower limit to 0; moving the curves off
// the selected axis clears the selection.
TEST_F(ChartDialogsTest, OkStoresTheBoxes)
{
    ResultTable t;
    t.Kind = 2;
    // No box for equal bars is touched below, so GraphEqualBars must survive OK, while
    // GraphOnColumns must go.
    t.ChartOptions() = GraphOnColumns | GraphEqualBars;
    t.SelectionAxis = 2;
    t.SelectionMarks[1] = 1;
    ChartOptionsBoxes b = OpenChartOptionsBoxes(t, false);
    b.checked[OptionColumns] = false;
    b.checked[OptionRows] = true;
    b.checked[OptionShowValues] = true;
    b.checked[OptionCounts] = false;
    b.checked[OptionPercentages] = true;
    b.checked[OptionFixedValues] = true;
    b.limit = "";
    b.checked[OptionTitle] = true;
    b.title = "Mon titre";
    // Starts away from 0 so that the reset made by the empty limit can be seen.
    Charts().lowerLimit = 5.0;
    AcceptChartOptions(t, b);
    // The mask limits the comparison to the five flags this test is about; other bits may have any
    // value.
    EXPECT_EQ(t.ChartOptions() & (GraphOnColumns | GraphShowPercentages | GraphShowCounts | GraphFixedScale | GraphEqualBars),
              GraphShowPercentages | GraphFixedScale | GraphEqualBars);
    EXPECT_EQ(t.GraphLimit(), 0);
    EXPECT_EQ(t.GraphFlags2() & Graph2FixedLimits, Graph2FixedLimits);
    EXPECT_DOUBLE_EQ(Charts().lowerLimit, 0.0);
    EXPECT_EQ(t.ShowTitle(), 1);
    EXPECT_EQ(t.subtitle, "Mon titre");
    EXPECT_EQ(t.SelectionMarks[1], 0);
    // The rows box is still ticked from the first round, yet GraphOnColumns comes back: the flag
    // follows the columns box.
    b.checked[OptionColumns] = true;
    b.limit = "-40";
    AcceptChartOptions(t, b);
    EXPECT_EQ(t.ChartOptions() & GraphOnColumns, GraphOnColumns);
    // A negative limit is stored as 0, just as an empty one is.
    EXPECT_EQ(t.GraphLimit(), 0);
}

TEST_F(ChartDialogsTest, DimensionsShowTheFieldsOfTheChartType)
{
    EXPECT_EQ(DimensionEditsShown(PieChart), std::vector<int>{11});
    // The comparison of vectors also fixes the order of the ids, not just which ones are present.
    EXPECT_EQ(DimensionEditsShown(BarsChart), (std::vector<int>{7, 9}));
    EXPECT_EQ(DimensionEditsShown(RadarChart), (std::vector<int>{11, 13}));
    EXPECT_TRUE(DimensionEditsShown(15).empty());
}

// A chart recorded into a picture keeps the line heights measured on the screen.
TEST_F(ChartDialogsTest, MetricsStayThoseOfTheScreenWhileRecording)
{
    Canvas canvas;
    MeasureChartFonts(canvas.dc.get());
    // A copy, since each MeasureChartFonts call may overwrite the shared metrics.
    const ChartMetrics screen = Charts().metrics;
    EXPECT_GT(screen.textLine, 4);
    EXPECT_GT(screen.digitWidth, 0);
    // The font changes before the recording starts, so measuring on the metafile would give other
    // heights if it were not ignored. The last measurement, on the canvas with this same font,
    // proves that by giving a taller line.
    CurrentSettings().chartFont = {"Liberation Sans", 20};
    auto picture = platform::Metafile::Create(100, 100);
    auto recording = platform::DeviceContext::CreateForMetafile(picture);
    MeasureChartFonts(recording.get());
    EXPECT_EQ(Charts().metrics.textLine, screen.textLine);
    MeasureChartFonts(canvas.dc.get());
    EXPECT_GT(Charts().metrics.textLine, screen.textLine);
}

// The service draws the chart types of this folder and hands the others on;
// the chart picture comes from that drawing.
TEST_F(ChartDialogsTest, TheServiceDrawsTheChartAndThePictureComesFromIt)
{
    // Stands in for the next service and only counts the draws handed to it, which tells whether
    // ProgramResultCharts drew a chart itself.
    struct Recorder : ResultCharts
    {
        void Draw(platform::DeviceContext&, const ResultTable&, platform::Point) override { drawn++; }
        bool LabelRect(const ResultTable&, ChartLabelKind, int, platform::Rect*) override { return false; }
        void MoveLabel(ResultTable&, ChartLabelKind, int, platform::Point) override {}
        int drawn = 0;
    } before;
    ScopedService<ResultCharts> installed(&before);
    ProgramResultCharts charts;
    // Calls go straight to charts below; this link is where it passes on the types it does not
    // draw.
    charts.SetNext(&before);
    auto t = charts_test::FlatTable({10, 40, 20});
    t->DisplayForm = 1;
    t->BarThickness() = 40;
    t->GraphHeight() = 100;
    Canvas canvas;
    charts.Draw(*canvas.dc, *t, {0, 0});
    EXPECT_EQ(before.drawn, 0);
    EXPECT_EQ(t->graphRect.left, 30); // the view's margin
    t->ChartType() = 9;             // drawn by the tables of means
    charts.Draw(*canvas.dc, *t, {0, 0});
    // The count was still 0 after the first draw, so this one comes from type 9 alone.
    EXPECT_EQ(before.drawn, 1);
    EXPECT_TRUE(DrawsChartType(PieChart));
    EXPECT_FALSE(DrawsChartType(15));
}

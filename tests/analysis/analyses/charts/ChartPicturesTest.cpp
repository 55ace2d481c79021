#include "tests/analysis/analyses/means/MeansFixture.h"
#include "tests/analysis/analyses/charts/ChartTestSupport.h"

#include "analysis/analyses/charts/BarCharts.h"
#include "analysis/analyses/charts/NumbersTable.h"
#include "analysis/analyses/charts/PieCharts.h"
#include "analysis/analyses/charts/ResultChartDrawing.h"
#include "analysis/shell/draw/Colors.h"
#include "analysis/tabulation/ResultKinds.h"
#include "analysis/tabulation/counting/CountingPass.h"
#include "analysis/tabulation/output/DrawnResultPictures.h"
#include "core/Service.h"
#include "platform/image/ImageCodecs.h"

#include <filesystem>

using namespace quorin;

namespace
{

// Real tables of a survey drawn through the charts service as the program
// installs it, and their chart pictures.
class ChartPicturesTest : public MeansFixture
{
protected:
    void SetUp() override
    {
        MeansFixture::SetUp();
        savedFont = CurrentSettings().chartFont;
        CurrentSettings().chartFont = {"Liberation Sans", 8};
        fruit = AddQuestion({.type = 1, .name = "FRUIT", .categories = "pomme;poire;prune", .categoryCount = 3});
        for (int k = 0; k < 7; k++)
            numbers.push_back(AddQuestion({.type = 4, .name = "N", .categoryCount = 1}));
        colour = AddQuestion({.type = 1, .name = "COULEUR", .categories = "rouge;vert", .categoryCount = 2});
        Open();
        const int answers[] = {1, 1, 1, 1, 2, 2, 3, 1, 2, 1};
        const int colours[] = {1, 1, 1, 2, 2, 1, 2, 1, 2, 1};
        int i = 0;
        for (int a : answers)
        {
            std::vector<std::vector<unsigned char>> fields{{static_cast<unsigned char>(a)}};
            for (int k = 0; k < 7; k++)
                fields.push_back(Number(k + i));
            fields.push_back({static_cast<unsigned char>(colours[i])});
            Append(fields);
            i++;
        }
        charts.SetNext(nullptr);
        installed = std::make_unique<ScopedService<ResultCharts>>(&charts);
    }
    void TearDown() override
    {
        installed.reset();
        CurrentSettings().chartFont = savedFont;
        MeansFixture::TearDown();
    }

    ResultTable& FlatOfFruit()
    {
        EnsureQuestionCounts();
        ResultTable& t = NewResultTable(1);
        t.Source = QuestionCounts(fruit);
        BuildResultLayout();
        return t;
    }

    int fruit = 0, colour = 0;
    std::vector<int> numbers;
    ProgramResultCharts charts;
    std::unique_ptr<ScopedService<ResultCharts>> installed;
    FontSetting savedFont;
};

} // namespace

// The flat table of a closed question as a pie: its first sector (6 of 10
// answers, from 12 o'clock to 216 degrees) in the first colour at its
// centre; the picture is that drawing on white, larger than the chart by the margin.
TEST_F(ChartPicturesTest, TheFlatTablesPieIsTheChartPicture)
{
    ResultTable& t = FlatOfFruit();
    t.DisplayForm = 1;
    t.ChartType() = PieChart;
    t.GraphDiameter() = 200;
    t.ThreeD() = 0;
    DrawnResultPictures pictures;
    ASSERT_TRUE(pictures.HasChart());
    PictureRecord* record = pictures.MakeChartPicture();
    ASSERT_NE(record, nullptr);
    ASSERT_TRUE(record->picture);
    EXPECT_EQ(record->widthExtent, t.graphRect.right + 30);
    EXPECT_FALSE(t.subtitle.empty()); // the question's name
    const std::string out = std::string(SUITE_OUTPUT_DIR) + "/charts";
    std::filesystem::create_directories(out);
    EXPECT_EQ(platform::SavePng(*record->picture, out + "/flat-pie.png"), platform::ImageError::None);
    // The sector's centre: the box is found again by drawing once more.
    auto probe = platform::Bitmap::Create(1, 1);
    auto dc = platform::DeviceContext::CreateForBitmap(probe);
    const PieLayout pie = DrawPieChart(*dc, t, {30, 30});
    ASSERT_EQ(pie.sweeps.size(), 3u); // the three fruits
    const double first = pie.starts[0] + pie.sweeps[0] / 2;
    const platform::Point p = PointOnCircle(pie.centre.x, pie.centre.y, 60, first);
    EXPECT_EQ(record->picture->GetPixel(p.x, p.y) & 0xFFFFFF, charts_test::AsPixel(GetPaletteColor(0)));
    EXPECT_DOUBLE_EQ(pie.sweeps[0], 6 * 36.0);
    const platform::Point second = PointOnCircle(pie.centre.x, pie.centre.y, 60, pie.starts[1] + pie.sweeps[1] / 2);
    EXPECT_EQ(record->picture->GetPixel(second.x, second.y) & 0xFFFFFF, charts_test::AsPixel(GetPaletteColor(1)));
}

// A table of numbers made from seven numeric questions on three columns shows two rows of three.
TEST_F(ChartPicturesTest, ATableOfNumbersReadsTheCountsOfItsQuestions)
{
    ResultTable& t = NewResultTable(NumbersTableKind);
    t.CellContentMode() = NumbersMeans;
    FillNumbersTable(t, NumbersGroup{.name = "", .columns = 3, .questions = numbers});
    EXPECT_EQ(t.RowCount, 3);
    EXPECT_EQ(t.ColumnCount, 4);
    // Question k holds k + i for observation i = 0..9: its mean is k + 4.5.
    EXPECT_DOUBLE_EQ(t.ShownValues[1][1], 4.5);
    EXPECT_DOUBLE_EQ(t.ShownValues[2][3], 9.5);
    EXPECT_DOUBLE_EQ(t.ShownValues[1][4], (4.5 + 5.5 + 6.5) / 3);
    t.CellContentMode() = NumbersCounts;
    ComputeNumbersTable(t, SelectedObservationCount());
    EXPECT_DOUBLE_EQ(t.ShownValues[1][2], 10.0);
    EXPECT_DOUBLE_EQ(t.ShownValues[3][4], 10.0);
}

// A cross table as grouped bars: in each row's group one bar a column, in the
// column's colour, as tall as its count over the largest.
TEST_F(ChartPicturesTest, ACrossTablesGroupedBarsHaveOneBarAColumn)
{
    ASSERT_GE(ProgramCrossPair(fruit, colour), 0);
    EnsureQuestionCounts();
    ResultTable& t = NewResultTable(2);
    t.Source = FindCrossRecord(fruit, colour);
    ASSERT_NE(t.Source, nullptr);
    BuildResultLayout();
    t.DisplayForm = 1;
    t.ChartType() = BarsChart;
    t.BarThickness() = 60;
    t.GraphHeight() = 120;
    t.ThreeD() = 0;
    DrawnResultPictures pictures;
    PictureRecord* record = pictures.MakeChartPicture();
    ASSERT_NE(record, nullptr);
    auto probe = platform::Bitmap::Create(1, 1);
    auto dc = platform::DeviceContext::CreateForBitmap(probe);
    const BarChartLayout bars = DrawGroupedBars(*dc, t, {30, 30});
    const int columns = ResultTableDataColumns(t);
    ASSERT_EQ(static_cast<int>(bars.bars.size()), ResultTableDataRows(t) * columns);
    // pomme x rouge: 4 of the 10, the largest cell: the full height, in the colour of its column.
    int tallest = 0;
    for (std::size_t k = 1; k < bars.bars.size(); k++)
        if (bars.bars[k].bottom - bars.bars[k].top > bars.bars[static_cast<std::size_t>(tallest)].bottom - bars.bars[static_cast<std::size_t>(tallest)].top)
            tallest = static_cast<int>(k);
    const platform::Rect top = bars.bars[static_cast<std::size_t>(tallest)];
    EXPECT_EQ(top.bottom - top.top, 120);
    const int column = tallest % columns + 1;
    EXPECT_EQ(t.ColumnHeaders[static_cast<std::size_t>(column)], "rouge");
    EXPECT_EQ(record->picture->GetPixel((top.left + top.right) / 2, top.top + 3) & 0xFFFFFF,
              charts_test::AsPixel(GetPaletteColor(column - 1)));
    EXPECT_EQ(record->picture->GetPixel((top.left + top.right) / 2, top.top - 3) & 0xFFFFFF, 0xFFFFFFu);
    const std::string out = std::string(SUITE_OUTPUT_DIR) + "/charts";
    std::filesystem::create_directories(out);
    EXPECT_EQ(platform::SavePng(*record->picture, out + "/cross-bars.png"), platform::ImageError::None);
}

#include "tests/analysis/analyses/means/MeansFixture.h"

#include "analysis/analyses/factor/MapBlock.h"
#include "analysis/analyses/factor/TableAcp.h"
#include "analysis/analyses/means/CategoryMeans.h"
#include "analysis/analyses/means/MeansCharts.h"
#include "analysis/analyses/means/MeansLayout.h"
#include "analysis/analyses/means/MeansTwoCriteria.h"
#include "analysis/analyses/means/TwoEvaluations.h"
#include "analysis/analyses/charts/NumbersTable.h"
#include "analysis/tabulation/summary/SummaryTables.h"
#include "analysis/tabulation/ResultKinds.h"
#include "analysis/tabulation/means/MeansTable.h"
#include "analysis/tabulation/windows/ResultTablePaint.h"
#include "analysis/tabulation/windows/TableView.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/image/Bitmap.h"
#include "platform/image/ImageCodecs.h"

#include <limits>

using namespace quorin;

namespace
{

constexpr double NA = std::numeric_limits<double>::quiet_NaN();
constexpr int LineHeight = 14;
constexpr int TitleWidth = 60;
constexpr std::uint32_t White = 0xFFFFFFFF;

} // namespace

class MeansChartsTest : public MeansFixture
{
protected:
    // Means of V1: non-response 6, c1 5, c2 8.5, c3 2.5; of V2: 13, 11, 13.33, 8.5.
    void SetUp() override
    {
        MeansFixture::SetUp();
        g = AddQuestion({.type = 1, .name = "G", .categories = "c1;c2;c3", .categoryCount = 3});
        v1 = AddQuestion({.type = 4, .name = "V1", .categoryCount = 1});
        v2 = AddQuestion({.type = 4, .name = "V2", .categoryCount = 1});
        Open();
        const double rows[][3] = {{1, 4, 10}, {1, 6, NA}, {1, 5, 12}, {2, 8, 15}, {2, 9, 11},
                                  {2, 7, 14}, {2, 10, NA}, {3, 3, 9},  {3, 2, 8},  {0, 6, 13}};
        for (const auto& r : rows)
            Append({{static_cast<unsigned char>(r[0])}, Number(r[1]), Number(r[2])});
        ChosenQuestions().MeansRowQuestion = g;
        ChosenQuestions().CriteriaList = {v1, v2};
        ChosenQuestions().CriteriaCount = 2;
        ASSERT_EQ(BuildCategoryMeansTable(), 1);
        t = CurrentResult();
        ASSERT_NE(t, nullptr);
        t->DisplayForm = 1;
        // The total row's curve only where a test asks for it.
        t->Profile[21] &= ~ChartTotalCurve;
        savedWidth = MeansDispersionWidth();
    }
    void TearDown() override
    {
        MeansDispersionWidth() = savedWidth;
        MeansFixedMinimum() = 1.0;
        MeansFixedMaximum() = 5.0;
        MeansFixture::TearDown();
    }
    // The table shown as its two-criteria chart, with its default title.
    static void DrawTwoCriteria(ResultTable& table, MeansResultCharts& charts)
    {
        table.DisplayForm = 1;
        table.ChartType() = TwoCriteriaChart;
        table.subtitle.clear();
        auto bitmap = platform::Bitmap::Create(900, 700);
        bitmap->Fill(White);
        auto dc = platform::DeviceContext::CreateForBitmap(bitmap);
        charts.Draw(*dc, table, {0, 0});
        dc->Flush();
    }
    ProfileChart Profiles() { return LayOutMeansProfiles(*t, *CurrentCategoryMeans(), {0, 0}, LineHeight, TitleWidth); }

    int g = -1, v1 = -1, v2 = -1;
    int savedWidth = 1;
    ResultTable* t = nullptr;
};

TEST_F(MeansChartsTest, TheTotalRowAlwaysCarriesTheStar)
{
    struct Case
    {
        std::vector<int> marked;
        std::vector<MeansMarker> markers;
    };
    using M = MeansMarker;
    const Case cases[] = {
        {{}, {M::Circle, M::Square, M::Triangle, M::Circle, M::Star}},
        // Two marked rows: those two, then the total.
        {{2, 4}, {M::Circle, M::Square, M::Star}},
    };
    t->Profile[21] |= ChartTotalCurve;
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.marked.size());
        ResetTableSelection(*t);
        t->SelectionAxis = SelectionRows;
        for (int r : k.marked)
            t->SelectionMarks[static_cast<std::size_t>(r)] = 1;
        const ProfileChart chart = Profiles();
        std::vector<MeansMarker> markers;
        for (const ProfileRow& row : chart.rows)
            markers.push_back(row.marker);
        EXPECT_EQ(markers, k.markers);
        ASSERT_FALSE(chart.rows.empty());
        EXPECT_EQ(chart.rows.back().row, t->RowCount);
    }
    // Without the total curve the total is not drawn.
    t->Profile[21] &= ~ChartTotalCurve;
    ResetTableSelection(*t);
    const ProfileChart chart = Profiles();
    ASSERT_EQ(chart.rows.size(), 4u);
    EXPECT_EQ(chart.rows.back().marker, MeansMarker::Circle);
}

TEST_F(MeansChartsTest, PointsOutsideFixedLimitsGetNeitherMarkerNorSegment)
{
    t->Profile[21] |= ChartFixedLimits;
    MeansFixedMinimum() = 5.0;
    MeansFixedMaximum() = 9.0;
    const ProfileChart chart = Profiles();
    ASSERT_EQ(chart.rows.size(), 4u);
    ASSERT_EQ(chart.columns.size(), 2u);
    EXPECT_EQ(chart.minimum, (std::vector<double>{5.0, 5.0}));
    // c2 (8.5 on V1, 13.33 on V2) and c3 (2.5, 8.5).
    const ProfileRow& c2 = chart.rows[2];
    const ProfileRow& c3 = chart.rows[3];
    EXPECT_TRUE(c2.points[0].shown);
    EXPECT_FALSE(c2.points[1].shown);
    EXPECT_FALSE(c3.points[0].shown);
    EXPECT_TRUE(c3.points[1].shown);
    // Drawn: a marker where the point is shown, nothing where it is not.
    auto bitmap = platform::Bitmap::Create(1400, 500);
    bitmap->Fill(White);
    auto dc = platform::DeviceContext::CreateForBitmap(bitmap);
    t->ChartType() = ProfilesChart;
    const ProfileChart drawn = DrawMeansProfiles(*dc, *t, {0, 0});
    dc->Flush();
    EXPECT_EQ(platform::SavePng(*bitmap, std::string(SUITE_OUTPUT_DIR) + "/means_profiles_fixed.png"),
              platform::ImageError::None);
    ASSERT_EQ(drawn.rows.size(), 4u);
    const platform::Point shown = drawn.rows[2].points[0].at;
    const platform::Point hidden = drawn.rows[2].points[1].at;
    EXPECT_NE(bitmap->GetPixel(shown.x, shown.y), White);
    // No segment from c2's V1 point towards its V2 point beyond the limits.
    EXPECT_EQ(bitmap->GetPixel((shown.x + hidden.x) / 2, (shown.y + hidden.y) / 2), White);
}

TEST_F(MeansChartsTest, ProportionalMarkersGrowFromTwoPixels)
{
    t->Profile[12] = 8;
    t->Profile[21] |= ChartProportionalMarkers;
    const ProfileChart chart = Profiles();
    ASSERT_EQ(chart.rows.size(), 4u);
    // Counts on V1: non-response 1, c1 3, c2 4, c3 2; the smallest is 1, the largest 4.
    EXPECT_EQ(chart.rows[0].points[0].halfSize, 2);
    EXPECT_EQ(chart.rows[2].points[0].halfSize, 8);
    EXPECT_EQ(chart.rows[1].points[0].halfSize, 6);
    EXPECT_NE(chart.legendSentence.find("proportionnelle aux effectifs pour le crit"), std::string::npos);
}

TEST_F(MeansChartsTest, DispersionOfOneCategoryWithoutWidthDrawsOnlyTheMarks)
{
    MeansDispersionWidth() = 0;
    t->ChartType() = CriteriaDispersionChart;
    ResetTableSelection(*t);
    t->SelectionAxis = SelectionRows;
    t->SelectionMarks[3] = 1; // c2
    const DispersionChart chart = LayOutMeansDispersion(*t, *CurrentCategoryMeans(), {0, 0}, LineHeight, TitleWidth);
    ASSERT_EQ(chart.items.size(), 2u) << "one item per criterion";
    EXPECT_EQ(Utf8(chart.title), "Dispersion de 'G' : 'c2'");
    EXPECT_TRUE(chart.barHeading.empty());
    for (const DispersionItem& item : chart.items)
    {
        EXPECT_EQ(item.from, item.at);
        EXPECT_EQ(item.to, item.at);
    }
    // The scale spans the means.
    EXPECT_DOUBLE_EQ(chart.low, 8.5);
    EXPECT_NEAR(chart.high, 13.333333333333334, 1e-12);
    // One standard deviation widens the bars around the means.
    MeansDispersionWidth() = 1;
    const DispersionChart wide = LayOutMeansDispersion(*t, *CurrentCategoryMeans(), {0, 0}, LineHeight, TitleWidth);
    EXPECT_LT(wide.items[0].from, wide.items[0].at);
    EXPECT_GT(wide.items[0].to, wide.items[0].at);
    EXPECT_EQ(Utf8(wide.barHeading), "Dispersion (sur 1 écart-type)");
}

// The map of the table: the principal components of its two columns over the
// four data rows (non-response, c1, c2, c3).
// R: M <- cbind(c(6, 5, 8.5, 2.5), c(13, 11, 40/3, 8.5)); cor(M)[1, 2] = 0.935021694891484
//    Xs <- scale(M) / sqrt(3); e <- eigen(t(Xs) %*% Xs); e$values[1] = 1.9350216948914851
//    (Xs %*% e$vectors)[, 1] = 0.365046338324679, -0.166289096122733, 0.837199881111749, -1.035957123313695
TEST_F(MeansChartsTest, TheMapIsThePrincipalComponentsOfTheColumns)
{
    MapBlock* b = CurrentMapBlock();
    ASSERT_NE(b, nullptr);
    b->rowLabels[2].dx = 40;
    ASSERT_EQ(ComputeMeansPca(), 1);
    EXPECT_TRUE(t->StateWord & MeansPcaComputedBit);
    EXPECT_EQ(b->rowLabels[2].dx, 0) << "a new analysis places its labels anew";
    const TableAcp& acp = CurrentTableAcp();
    EXPECT_NEAR(acp.factors.R(0, 1), 0.935021694891484, 1e-9);
    EXPECT_EQ(b->Correlation(0, 1), 94);
    EXPECT_NEAR(acp.factors.eigenvalues[0], 1.9350216948914851, 5e-5);
    const double rows[4] = {0.365046338324679, -0.166289096122733, 0.837199881111749, -1.035957123313695};
    for (int r = 0; r < 4; r++)
    {
        EXPECT_NEAR(acp.RowCoordinate(0, r), rows[r], 5e-3) << r;
        EXPECT_EQ(b->Factor(0, FactorRowEntry + r), static_cast<int>(acp.RowCoordinate(0, r) * 100.0)) << r;
    }

    // Drawn as a map of the criteria and the categories: each row a labelled point.
    t->DisplayForm = 3;
    b->displayMode = 3;
    auto bitmap = platform::Bitmap::Create(900, 700);
    bitmap->Fill(White);
    auto dc = platform::DeviceContext::CreateForBitmap(bitmap);
    MeansResultCharts charts;
    charts.Draw(*dc, *t, {0, 0});
    dc->Flush();
    EXPECT_EQ(platform::SavePng(*bitmap, std::string(SUITE_OUTPUT_DIR) + "/means_pca_map.png"),
              platform::ImageError::None);
    // The same map without the categories, to tell their points from the map's ground.
    auto bare = platform::Bitmap::Create(900, 700);
    bare->Fill(White);
    auto bareDc = platform::DeviceContext::CreateForBitmap(bare);
    std::vector<LabelBox> placed = b->rowLabels;
    b->displayFlags &= ~ShowCategories;
    charts.Draw(*bareDc, *t, {0, 0});
    bareDc->Flush();
    b->displayFlags |= ShowCategories;
    for (int r = 1; r <= 4; r++)
    {
        const LabelBox& label = placed[static_cast<std::size_t>(r)];
        EXPECT_GT(label.width, 0) << r;
        // The point about its label's anchor, on the map drawn 30 pixels in
        // (a point on an axis line covers only part of it).
        const int x = label.x + ResultDrawingMargin, y = label.y + ResultDrawingMargin + 3;
        bool drawn = false;
        for (int dy = -3; dy <= 3 && !drawn; dy++)
            for (int dx = -3; dx <= 3 && !drawn; dx++)
                drawn = bitmap->GetPixel(x + dx, y + dy) != bare->GetPixel(x + dx, y + dy);
        EXPECT_TRUE(drawn) << r;
    }
    EXPECT_GT(b->columnLabels[1].width, 0) << "the criteria are drawn too";
    // Each category's mark is a disc of half-size twice the squares' size:
    // about that wide next to its centre (the centre line may be an axis,
    // drawn over it), its bounding square's corners left alone.
    const int half = 2 * b->squareSize;
    for (int r = 1; r <= 4; r++)
    {
        const LabelBox& label = placed[static_cast<std::size_t>(r)];
        const int cx = label.x + ResultDrawingMargin, cy = label.y + ResultDrawingMargin + half + 1;
        int wide = 0;
        for (const int y : {cy - 1, cy + 1})
        {
            int across = 0;
            for (int x = cx - 3 * half; x <= cx + 3 * half; x++)
                across += bitmap->GetPixel(x, y) != bare->GetPixel(x, y) ? 1 : 0;
            wide = std::max(wide, across);
        }
        EXPECT_NEAR(wide, 2 * half + 1, 3) << r;
        EXPECT_EQ(bitmap->GetPixel(cx - half, cy - half), bare->GetPixel(cx - half, cy - half)) << r;
    }

    // Computed figures stay until the table is computed again.
    b->rowLabels[2].dx = 40;
    charts.Draw(*dc, *t, {0, 0});
    EXPECT_EQ(b->rowLabels[2].dx, 40);
    ComputeResultTable();
    EXPECT_FALSE(t->StateWord & MeansPcaComputedBit);
}

// Chart type 15: each data row at its means on the two chosen criteria.
TEST_F(MeansChartsTest, TheTwoCriteriaChartPlacesEachRowAtItsTwoMeans)
{
    EXPECT_EQ(TwoCriteriaColumns(*t), (std::array<int, 2>{1, 2})) << "no selection: the first two columns";
    const std::vector<TwoCriteriaPoint> points = MeansTwoCriteriaPoints(*t, *CurrentCategoryMeans(), {1, 2});
    ASSERT_EQ(points.size(), 4u) << "non-response, c1, c2, c3; not the total";
    // R: tapply(v1, g, mean); tapply(v2, g, mean, na.rm = TRUE); tapply(v1, g, sd)
    const double x[4] = {6, 5, 8.5, 2.5}, y[4] = {13, 11, 13.333333333333334, 8.5};
    const double sdX[4] = {0, 1, 1.2909944487358056, 0.70710678118654757};
    for (std::size_t k = 0; k < 4; k++)
    {
        EXPECT_EQ(points[k].number, static_cast<int>(k) + 1);
        EXPECT_NEAR(points[k].x, x[k], 1e-12) << k;
        EXPECT_NEAR(points[k].y, y[k], 1e-12) << k;
        EXPECT_NEAR(points[k].xDeviation, sdX[k], 1e-12) << k;
    }
    EXPECT_EQ(Utf8(points[2].label), "c2");

    t->ChartType() = TwoCriteriaChart;
    t->subtitle.clear();
    auto bitmap = platform::Bitmap::Create(900, 700);
    bitmap->Fill(White);
    auto dc = platform::DeviceContext::CreateForBitmap(bitmap);
    MeansResultCharts charts;
    charts.Draw(*dc, *t, {0, 0});
    dc->Flush();
    EXPECT_EQ(platform::SavePng(*bitmap, std::string(SUITE_OUTPUT_DIR) + "/means_two_criteria.png"),
              platform::ImageError::None);
    EXPECT_EQ(Utf8(t->subtitle), "V1 / V2");
    EXPECT_GT(t->graphRect.Width(), 0);
    // A label dragged stays where it was put.
    platform::Rect before;
    ASSERT_TRUE(charts.LabelRect(*t, ChartLabelKind::PointRow, 3, &before));
    EXPECT_FALSE(charts.LabelRect(*t, ChartLabelKind::PointRow, 5, &before)) << "the total has no point";
    ASSERT_TRUE(charts.LabelRect(*t, ChartLabelKind::PointRow, 3, &before));
    charts.MoveLabel(*t, ChartLabelKind::PointRow, 3, {12, -7});
    charts.Draw(*dc, *t, {0, 0});
    platform::Rect after;
    ASSERT_TRUE(charts.LabelRect(*t, ChartLabelKind::PointRow, 3, &after));
    EXPECT_EQ(after.left, before.left + 12);
    EXPECT_EQ(after.top, before.top - 7);
}

// Chart type 15 of two evaluations (kind 23) and of a table of numbers
// (kind 21): each data row at its two cells, a row with a missing cell left
// out, markers of one size and the chart's default title.
TEST_F(MeansChartsTest, TheTwoCriteriaChartOfOtherTablesPlacesEachRowAtItsCells)
{
    for (const int kind : {TwoEvaluationsKind, NumbersTableKind})
    {
        ResultTable& table = NewResultTable(kind);
        // Kind 23's rows are all data; kind 21's last one is its total.
        table.RowCount = kind == TwoEvaluationsKind ? 3 : 4;
        table.ColumnCount = 2;
        const char* labels[] = {"", "accueil", "prix", "choix", "Total"};
        for (int r = 1; r <= 4; r++)
            table.RowLabels[static_cast<std::size_t>(r)] = labels[r];
        table.ColumnHeaders[1] = "avant";
        table.ColumnHeaders[2] = "après";
        const double cells[][2] = {{3.5, 2.25}, {4.0, MeansMissingValue}, {1.5, 0.75}, {9, 9}};
        for (int r = 1; r <= 4; r++)
            for (int c = 1; c <= 2; c++)
                table.ShownValues[r][c] = cells[r - 1][c - 1];
        ASSERT_TRUE(HasTableTwoCriteria(table)) << kind;
        const std::vector<TwoCriteriaPoint> points = CellTwoCriteriaPoints(table, TwoCriteriaColumns(table));
        ASSERT_EQ(points.size(), 2u) << kind << ": the row with a missing cell and the total are left out";
        EXPECT_EQ(points[0].number, 1);
        EXPECT_EQ(points[1].number, 3);
        EXPECT_DOUBLE_EQ(points[1].x, 1.5);
        EXPECT_DOUBLE_EQ(points[1].y, 0.75);
        EXPECT_EQ(points[0].xDeviation, points[1].xDeviation) << "markers of one size";
        EXPECT_EQ(points[1].label, "choix");

        MeansResultCharts charts;
        DrawTwoCriteria(table, charts);
        EXPECT_EQ(Utf8(table.subtitle), "Graphique deux critères") << kind;
        EXPECT_GT(table.graphRect.Width(), 0) << kind;
        platform::Rect label;
        EXPECT_TRUE(charts.LabelRect(table, ChartLabelKind::PointRow, 3, &label)) << kind;
        EXPECT_FALSE(charts.LabelRect(table, ChartLabelKind::PointRow, 2, &label)) << kind << ": no point, no label";
    }
}

// Chart type 15 of a summary of numeric questions (kind 13): a point per
// pair of its questions at their means, the pairs taken one after the other
// or, with "Critères alternés", at the same place in the two halves.
TEST_F(MeansChartsTest, TheTwoCriteriaChartOfASummaryPairsItsQuestions)
{
    ResultTable& table = NewResultTable(SummaryNumericKind);
    // V1, V1, V2, V2 and the "Ensemble" row.
    table.RowCount = 5;
    table.ColumnCount = 1;
    const int rows[] = {v1, v1, v2, v2};
    for (int r = 1; r <= 4; r++)
        table.Cells[r][0] = rows[r - 1];
    // R: mean(c(4, 6, 5, 8, 9, 7, 10, 3, 2, 6)); mean(c(10, 12, 15, 11, 14, 9, 8, 13))
    const double meanV1 = 6.0, meanV2 = 11.5;
    std::vector<TwoCriteriaPoint> points = SummaryTwoCriteriaPoints(table, false);
    ASSERT_EQ(points.size(), 2u);
    EXPECT_DOUBLE_EQ(points[0].x, meanV1);
    EXPECT_DOUBLE_EQ(points[0].y, meanV1);
    EXPECT_DOUBLE_EQ(points[1].x, meanV2);
    EXPECT_DOUBLE_EQ(points[1].y, meanV2);
    EXPECT_EQ(points[0].label, "V1") << "the two names alike: the name";
    points = SummaryTwoCriteriaPoints(table, true);
    ASSERT_EQ(points.size(), 2u);
    EXPECT_DOUBLE_EQ(points[0].x, meanV1);
    EXPECT_DOUBLE_EQ(points[0].y, meanV2);
    EXPECT_EQ(points[0].label, "V") << "what the names share";
    // R: sd(c(4, 6, 5, 8, 9, 7, 10, 3, 2, 6))
    EXPECT_NEAR(points[0].xDeviation, 2.5819888974716112, 1e-12);

    MeansResultCharts charts;
    DrawTwoCriteria(table, charts);
    EXPECT_GT(table.graphRect.Width(), 0);
    platform::Rect label;
    EXPECT_TRUE(charts.LabelRect(table, ChartLabelKind::PointRow, 2, &label)) << "a point per pair";
    EXPECT_FALSE(charts.LabelRect(table, ChartLabelKind::PointRow, 3, &label));
}

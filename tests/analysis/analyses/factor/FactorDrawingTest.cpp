#include "tests/analysis/analyses/factor/FactorTestSupport.h"
#include "tests/analysis/analyses/PictureSheet.h"

#include "analysis/analyses/factor/AcpAnalysis.h"
#include "analysis/analyses/factor/FactorDrawing.h"
#include "analysis/analyses/factor/FactorMapModel.h"
#include "analysis/analyses/factor/MapBlock.h"
#include "analysis/analyses/factor/ObservationArrays.h"
#include "analysis/shell/settings/Preferences.h"
#include "analysis/shell/settings/Settings.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/image/Bitmap.h"

using namespace quorin;

TEST(FactorDrawingTest, DiagramLinksAboveTheThirdThresholdOnly)
{
    MapBlock b;
    const int n = 4;
    const int r[4][4] = {{100, 90, -72, 50}, {90, 100, 51, -95}, {-72, 51, 100, 10}, {50, -95, 10, 100}};
    for (int i = 0; i < n; i++)
        for (int j = 0; j < n; j++)
            b.Correlation(i, j) = r[i][j];
    b.linkThresholds = {85, 70, 50};
    struct Case
    {
        int maxLinks;
        std::vector<std::pair<int, int>> links;
    };
    const Case cases[] = {
        // 50 is not above the third threshold; -95 before 90 (magnitude).
        {10, {{1, 3}, {0, 1}, {0, 2}, {1, 2}}},
        {2, {{1, 3}, {0, 1}}},
        {0, {}},
    };
    for (const Case& k : cases)
    {
        b.maxLinks = k.maxLinks;
        EXPECT_EQ(CorrelationLinks(b, n), k.links) << k.maxLinks;
    }
}

TEST(FactorDrawingTest, OffsetsRoundHalvesAwayFromZero)
{
    EXPECT_EQ(MapOffset(0.5, 1.0, 1.0), 1);
    EXPECT_EQ(MapOffset(-0.5, 1.0, 1.0), -1);
    EXPECT_EQ(MapOffset(50, 200, 100), 100);
    EXPECT_EQ(MapOffset(-1.49, 10, 10), -1);
}

class FactorMapDrawingTest : public FactorFixture
{
};

TEST_F(FactorMapDrawingTest, NoDisplayBitShowsCriteriaAndPoints)
{
    SmallSurvey();
    ASSERT_EQ(PrepareAcp(), 1);
    ASSERT_EQ(ComputeAcp(), 1);
    MapBlock& b = *CurrentMapBlock();
    b.displayFlags = 0;
    b.displayMode = 3;
    b.pointScale = 0;
    b.criteriaScale = 100;
    auto bitmap = platform::Bitmap::Create(600, 600);
    auto dc = platform::DeviceContext::CreateForBitmap(bitmap);
    DrawFactorialResult(*dc, 500, 400);
    const FactorMapDrawing& d = LastFactorDrawing();
    // 500 x 400 with a grid of 30: half of 400 rounded up to 210, a square of 420.
    EXPECT_EQ(b.pointScale, 210);
    EXPECT_EQ(d.mapRect.Width(), 420);
    ASSERT_EQ(d.pointRects.size(), 5u);
    for (const platform::Rect& r : d.pointRects)
        EXPECT_FALSE(r.IsEmpty());
    for (int j = 1; j <= 3; j++)
        EXPECT_GT(b.columnLabels[static_cast<std::size_t>(j)].width, 0) << j;
    // The farthest point lies on the edge of the points' square (extent E).
    int farthest = 0;
    for (const platform::Rect& r : d.pointRects)
        farthest = std::max({farthest, std::abs((r.left + r.right) / 2 - d.origin.x),
                             std::abs((r.top + r.bottom) / 2 - d.origin.y)});
    EXPECT_NEAR(farthest, 210, 1);
    EXPECT_EQ(d.graphRect, d.mapRect);
    // Its text: the title, then each criterion on the two axes (loadings of AcpComputationTest).
    const std::string text = Acp().extraText;
    EXPECT_NE(text.find("\r\nx1\t0.96\t-0.15\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\r\nx3\t-0.95\t0.20\r\n"), std::string::npos) << text;
}

TEST_F(FactorMapDrawingTest, MatrixAndContributionsHaveTheirSize)
{
    SmallSurvey();
    ASSERT_EQ(PrepareAcp(), 1);
    ASSERT_EQ(ComputeAcp(), 1);
    MapBlock& b = *CurrentMapBlock();
    auto bitmap = platform::Bitmap::Create(800, 600);
    auto dc = platform::DeviceContext::CreateForBitmap(bitmap);
    b.displayMode = 1;
    b.displayFlags = ShowCorrelationMatrix;
    b.columnWidth = 70;
    DrawFactorialResult(*dc, 500, 400);
    const int matrixWidth = LastFactorDrawing().graphRect.Width();
    b.columnWidth = 90;
    DrawFactorialResult(*dc, 500, 400);
    EXPECT_EQ(LastFactorDrawing().graphRect.Width(), matrixWidth + 3 * 20);
    // Contributions: one column per factor up to the larger axis shown, the cells' texts as the result's text.
    b.displayMode = 2;
    DrawFactorialResult(*dc, 500, 400);
    EXPECT_GT(LastFactorDrawing().graphRect.Width(), 0);
    const std::string text = Acp().extraText;
    EXPECT_NE(text.find("x1"), std::string::npos);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2);
}

// Points coloured by a closed question: each observation gets its category,
// each category a centroid with its label, the 3D export its colours and kinds.
TEST_F(FactorMapDrawingTest, ColouringQuestionGivesCodesCentroidsAndExportColours)
{
    AddNumeric("x1");
    AddNumeric("x2");
    AddNumeric("x3");
    const int group = AddClosed("g", "un;deux", 2);
    Open();
    const std::vector<std::vector<double>> rows = {{2, 1, 6, 1}, {5, 4, 2, 2}, {3, 6, 5, 1}, {8, 3, 1, 2}, {7, 5, 3, 2}};
    for (const auto& row : rows)
        Append(row);
    AcpCriteria() = questions;
    ASSERT_EQ(PrepareAcp(), 1);
    ASSERT_EQ(ComputeAcp(), 1);
    MapBlock& b = *CurrentMapBlock();
    b.colourQuestion = group;
    b.observationDisplay = OnePointEach | ColourByQuestion;
    b.displayFlags = ShowObservations;
    ASSERT_EQ(ComputeAcpCodes(), 1);
    const ObservationArrays& a = Observations();
    for (int i = 0; i < 5; i++)
        EXPECT_EQ(a.codes[static_cast<std::size_t>(i)], static_cast<int>(rows[static_cast<std::size_t>(i)][3])) << i;
    auto bitmap = platform::Bitmap::Create(600, 600);
    auto dc = platform::DeviceContext::CreateForBitmap(bitmap);
    DrawFactorialResult(*dc, 500, 400);
    EXPECT_GT(CentroidLabels()[1].width, 0);
    EXPECT_GT(CentroidLabels()[2].width, 0);
    EXPECT_EQ(CentroidLabels()[3].width, 0);
    // A numeric question cannot colour: it is dropped.
    b.colourQuestion = questions[0];
    ASSERT_EQ(ComputeAcpCodes(), 1);
    EXPECT_EQ(b.colourQuestion, -1);
}


// A criterion's label parked on the bottom edge shows on the screen but is
// left out of a picture recorded for another document; one away from the
// edge is in both.
TEST_F(FactorMapDrawingTest, LabelParkedOnTheBottomEdgeIsLeftOutOfPictures)
{
    SmallSurvey();
    ASSERT_EQ(PrepareAcp(), 1);
    ASSERT_EQ(ComputeAcp(), 1);
    MapBlock& b = *CurrentMapBlock();
    b.displayFlags = ShowCriteria;
    b.displayMode = 3;
    b.criteriaScale = 100;
    auto bitmap = platform::Bitmap::Create(600, 600);
    auto screen = platform::DeviceContext::CreateForBitmap(bitmap);
    DrawFactorialResult(*screen, 500, 400);
    LabelBox& parked = b.columnLabels[1];
    ToggleLabelAtEdge(parked, LastFactorDrawing().mapRect);
    struct Case
    {
        bool picture;
        bool parkedDrawn;
    };
    for (const Case& k : {Case{false, true}, Case{true, false}})
    {
        const auto sheet = DrawnOnSheet(600, k.picture, [](platform::DeviceContext& dc) { DrawFactorialResult(dc, 500, 400); });
        const int lineHeight = LastFactorDrawing().lineHeight;
        EXPECT_EQ(InkIn(*sheet, LabelRect(parked, lineHeight)) > 0, k.parkedDrawn) << k.picture;
        EXPECT_GT(InkIn(*sheet, LabelRect(b.columnLabels[2], lineHeight)), 0) << k.picture;
    }
}

// The contributions table follows the settings it shares with the multiple
// correspondence table: lines per half ("nbcontribmax") and values beside
// the labels ("avecvalcontrib"); its columns leave room for 100 % written
// with the percentages' decimals.
TEST_F(FactorMapDrawingTest, ContributionsFollowTheirSettings)
{
    SmallSurvey();
    ASSERT_EQ(PrepareAcp(), 1);
    ASSERT_EQ(ComputeAcp(), 1);
    MapBlock& b = *CurrentMapBlock();
    b.displayMode = 2;
    auto bitmap = platform::Bitmap::Create(800, 600);
    auto dc = platform::DeviceContext::CreateForBitmap(bitmap);
    const Preferences kept = Prefs();
    const int decimals = CurrentSettings().percentDecimals;
    struct Case
    {
        int lines;
        int values;
        int percentDecimals;
    };
    struct Drawn
    {
        int width, height;
        bool percent;
    };
    std::vector<Drawn> drawn;
    for (const Case& k : {Case{30, 1, 0}, Case{1, 1, 0}, Case{30, 0, 0}, Case{30, 1, 2}})
    {
        Prefs().nbcontribmax = k.lines;
        Prefs().avecvalcontrib = k.values;
        CurrentSettings().percentDecimals = k.percentDecimals;
        DrawFactorialResult(*dc, 500, 400);
        const std::string text = Acp().extraText;
        drawn.push_back({LastFactorDrawing().graphRect.Width(), LastFactorDrawing().graphRect.Height(),
                         text.find('%') != std::string::npos});
    }
    Prefs() = kept;
    CurrentSettings().percentDecimals = decimals;
    // Three criteria: two lines per half, one with the setting at 1.
    const int lineHeight = LastFactorDrawing().lineHeight + 2;
    EXPECT_EQ(drawn[0].height - drawn[1].height, 2 * lineHeight);
    EXPECT_TRUE(drawn[0].percent);
    EXPECT_FALSE(drawn[2].percent);
    EXPECT_GT(drawn[3].width, drawn[0].width);
}

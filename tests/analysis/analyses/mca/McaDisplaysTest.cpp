/*
 * Checks what the multiple correspondence analysis shows of its result: the contributions table,
 * the Burt table, the factor map, the comment and title texts and the 3D export. Most tests build
 * a small survey of two questions, run it through Computed(), then set fields of the current
 * MapBlock such as displayMode, displayFlags or pointScale and compare what the drawing and text
 * functions return or leave behind. The results pass through global state (Mca(), Prefs(),
 * LastFactorDrawing()), so a test draws first and reads afterwards.
 */
#include "tests/analysis/analyses/mca/McaTestSupport.h"
#include "tests/analysis/analyses/PictureSheet.h"
#include "analysis/shell/util/Regional.h"

#include "analysis/analyses/factor/FactorDrawing.h"
#include "analysis/analyses/factor/FactorMapModel.h"
#include "analysis/analyses/factor/MapBlock.h"
#include "analysis/analyses/factor/ObservationArrays.h"
#include "analysis/analyses/mca/Mca3DExport.h"
#include "analysis/analyses/mca/McaData.h"
#include "analysis/analyses/mca/McaDisplays.h"
#include "analysis/analyses/mca/McaTexts.h"
#include "analysis/shell/draw/Colors.h"
#include "analysis/shell/settings/Preferences.h"
#include "analysis/tabulation/export/ViewExport.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/image/Bitmap.h"

#include <algorithm>
#include <cmath>

using namespace quorin;

namespace
{

class McaDisplaysTest : public McaFixture
{
};

// Twelve entries with their contributions to factors 1 and 2.
std::vector<McaEntry> Entries(const std::vector<std::pair<double, double>>& contributions)
{
    std::vector<McaEntry> entries;
    for (const auto& [first, second] : contributions)
    {
        McaEntry e;
        // The code is the index plus one; the expected lists in the test below hold indexes, not
        // codes.
        e.code = static_cast<int>(entries.size()) + 1;
        e.contributions[0] = first;
        e.contributions[1] = second;
        entries.push_back(e);
    }
    return entries;
}

bool Holds(const std::vector<int>& v, int x) { return std::find(v.begin(), v.end(), x) != v.end(); }

} // namespace

TEST_F(McaDisplaysTest, ContributionLinesAndPicks)
{
    int setting = 30;
    // The setting is both a wish and a result: 30 is cut to 12 entries / 2 columns = 6 and written
    // back, 4 is under that limit and stays, and 0 gives 7 / 3 = 2 in whole numbers.
    EXPECT_EQ(McaContributionLines(12, 2, setting), 6);
    EXPECT_EQ(setting, 6);
    setting = 4;
    EXPECT_EQ(McaContributionLines(12, 2, setting), 4);
    setting = 0;
    EXPECT_EQ(McaContributionLines(7, 3, setting), 2);

    std::vector<McaEntry> e = Entries({{40, 30}, {25, 20}, {10, -5}, {5, 5}, {-30, -20}, {-20, 10},
                                       {-10, -10}, {-5, -5}, {3, 2}, {-2, -3}, {0, 0}, {0, 0}});
    // A non-response entry with the largest contribution takes no line.
    e[0].nonResponse = true;
    const auto columns = SelectMcaContributions(e, 2, 6, false);
    ASSERT_EQ(columns.size(), 2u);
    ASSERT_FALSE(columns[0].upper.empty());
    EXPECT_EQ(columns[0].upper.front(), 1);
    // In column 0 the values 25, 10, 5 and 3 put indexes 1, 2, 3 and 8 in the upper half, and -30,
    // -20, -10, -5 and -2 put 4, 5, 6, 7 and 9 in the lower one, largest size first. The two
    // entries at 0 belong to neither half.
    EXPECT_EQ(columns[0].upper, (std::vector<int>{1, 2, 3, 8}));
    EXPECT_EQ(columns[0].lower, (std::vector<int>{4, 5, 6, 7, 9}));
    // Without selectcontrib a category can show in both columns.
    EXPECT_TRUE(Holds(columns[1].upper, 1));
    // With the last argument true, what column 0 took in either half is kept out of both halves of
    // column 1.
    const auto across = SelectMcaContributions(e, 2, 6, true);
    for (int i : across[0].upper)
        EXPECT_FALSE(Holds(across[1].upper, i) || Holds(across[1].lower, i)) << i;
    for (int i : across[0].lower)
        EXPECT_FALSE(Holds(across[1].upper, i) || Holds(across[1].lower, i)) << i;
    // A half ends at its line count.
    EXPECT_EQ(SelectMcaContributions(e, 1, 2, false)[0].lower, (std::vector<int>{4, 5}));
}

TEST_F(McaDisplaysTest, TheContributionsTableWritesBackItsLineCount)
{
    // Two questions of 5 categories, non-responses counted: 2 x (1 + 5) = 12
    // entries over 2 factor columns, 6 lines per half written back.
    ClosedSurvey(5, 5, {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 1}, {0, 1}, {1, 0}});
    // Set before Computed(), because the entries are built from it: without the two non-response
    // entries there would be 10.
    Mca().nonResponseOption = 1;
    Computed();
    const int n = static_cast<int>(Mca().entries.size());
    ASSERT_EQ(n, 12);
    // Mode 2 is the contributions table. Drawing it is what lowers nbcontribmax from the fixture's
    // 30 to 6.
    CurrentMapBlock()->displayMode = 2;
    auto bitmap = platform::Bitmap::Create(800, 600);
    auto dc = platform::DeviceContext::CreateForBitmap(bitmap);
    DrawMcaResult(*dc, 800, 600);
    EXPECT_EQ(Prefs().nbcontribmax, 6);
    // The copy as text: two halves of 2 heading lines and 6 lines.
    const std::vector<std::string> lines = Lines(CopyExtraText());
    // 2 x (2 + 6) = 16 lines, so the negative half starts at index 8. Three tabs part the four
    // cells of a line.
    ASSERT_EQ(lines.size(), 16u);
    EXPECT_EQ(lines[0], "CONTRIBUTIONS POSITIVES\t\t\t");
    EXPECT_EQ(lines[8], "CONTRIBUTIONS NEGATIVES\t\t\t");
    EXPECT_EQ(std::count(lines[2].begin(), lines[2].end(), '\t'), 3);
}

TEST_F(McaDisplaysTest, BurtCellsBetweenCategoriesOfOneQuestionShowTheNonResponseString)
{
    SixObservations();
    Computed();
    // Entries 0 and 1 are Q1's categories, 2 to 4 are Q2's. The diagonal is a category's own
    // count: a1 is answered by observations 1, 2 and 5. Cell (0, 3) counts a1 together with b2,
    // observations 2 and 5, and the table is symmetric.
    EXPECT_EQ(McaBurtCellText(0, 1), "-");
    EXPECT_EQ(McaBurtCellText(2, 4), "-");
    EXPECT_EQ(McaBurtCellText(0, 0), "3");
    EXPECT_EQ(McaBurtCellText(4, 4), "2");
    EXPECT_EQ(McaBurtCellText(0, 3), "2");
    EXPECT_EQ(McaBurtCellText(3, 0), "2");
}

TEST_F(McaDisplaysTest, SquaresAndColours)
{
    struct Case
    {
        int size;
        bool proportional;
        double count;
        int expected;
    };
    // In proportion, the area of a square follows the count, not its side: 25 of 100 gives 4 *
    // sqrt(0.25) = 2, and a size of 5 gives 2.5, expected as 2. A count near zero still gets a
    // square of 1, while a size of 0 gives none.
    for (const Case& c : {Case{4, true, 100, 4}, Case{4, true, 25, 2}, Case{5, true, 25, 2}, Case{4, false, 1, 4},
                          Case{4, true, 1e-4, 1}, Case{0, true, 50, 0}})
        EXPECT_EQ(McaSquareSize(c.size, c.proportional, c.count, 100.0), c.expected) << c.size << " " << c.count;
    for (int k = 0; k < 6; k++)
        EXPECT_EQ(McaSquareColour(k), k);
    EXPECT_EQ(McaSquareColour(6), -10);
    EXPECT_EQ(McaSquareColour(20), -10);
}

TEST_F(McaDisplaysTest, TheExtentComesFromTheCategoriesWhenNoObservationIsLeft)
{
    SixObservations();
    Computed();
    MapBlock& b = *CurrentMapBlock();
    double mh = 0.0, mv = 0.0, mo = 0.0;
    // Categories are measured on factors 0 and 1, the axes of a fresh map; the observations below
    // are measured on three factors.
    for (const McaEntry& e : Mca().entries)
    {
        mh = std::max(mh, std::fabs(e.coordinates[0]));
        mv = std::max(mv, std::fabs(e.coordinates[1]));
    }
    for (const auto& c : Observations().coordinates)
        for (int k = 0; k < 3; k++)
            mo = std::max(mo, std::fabs(c[static_cast<std::size_t>(k)]));
    // The observations get a margin of their own before the comparison: with mo = 1, mh = 1.05 and
    // mv = 0.9 the extent is 1.1 * 1.1 = 1.21.
    EXPECT_DOUBLE_EQ(McaMapExtent(b), 1.1 * std::max({1.1 * mo, mh, mv}));
    // Observations hidden on the map: same extent.
    b.displayFlags &= ~ShowObservations;
    EXPECT_DOUBLE_EQ(McaMapExtent(b), 1.1 * std::max({1.1 * mo, mh, mv}));
    // Exclusion, unlike hiding, takes the observations out of the extent, so the map keeps its
    // scale when they are merely switched off.
    for (auto& x : Observations().excluded)
        x = 1;
    EXPECT_DOUBLE_EQ(McaMapExtent(b), 1.1 * std::max(mh, mv));
}

TEST_F(McaDisplaysTest, CommentLinesByDisplay)
{
    // The program's French number form, whatever a test before left.
    struct DecimalComma
    {
        bool saved = Display().decimalComma;
        DecimalComma() { Display().decimalComma = true; }
        // The destructor also runs when an ASSERT leaves the test early, so the setting does not
        // leak into later tests.
        ~DecimalComma() { Display().decimalComma = saved; }
    } comma;
    SixObservations();
    Computed();
    MapBlock& b = *CurrentMapBlock();
    b.displayFlags = ShowObservations | ShowCategories;
    b.observationDisplay = OnePointEach;
    const std::vector<std::string> map = Lines(BuildMcaComment(b, 6, 0, 0));
    ASSERT_EQ(map.size(), 4u);
    EXPECT_EQ(Utf8(map[0]), "La carte montre les positions des 5 modalités et les coordonnées des 6 observations.");
    char share[32];
    // The shares are held in hundredths of a percent: 4500 and 3000 would print as 75.00.
    std::snprintf(share, sizeof share, "%.2f",
                  (b.Factor(0, FactorShareEntry) + b.Factor(1, FactorShareEntry)) / 100.0);
    std::string withComma = share;
    withComma[withComma.find('.')] = ','; // the program's decimal comma
    EXPECT_EQ(Utf8(map[1]), withComma + "% de la variance est expliquée par les deux axes représentés.");
    EXPECT_EQ(Utf8(map[2]), "Les non-réponses ont été ignorées.");
    EXPECT_EQ(Utf8(map[3]), "Chaque observation est représentée par un point.");

    // The angle of the projection threshold in the program's code page.
    b.projectionThresholdOn = 1;
    b.projectionAngle = 45;
    const std::string far = BuildMcaComment(b, 6, 0, 2);
    // Compared as raw bytes, without Utf8(): in the Western European Windows code page the degree
    // sign is the single byte B0.
    EXPECT_NE(far.find("(angle > 45\xB0)"), std::string::npos);

    // The Burt table ends with the legend of its short labels.
    b.displayMode = 1;
    const std::vector<std::string> burt = Lines(BuildMcaComment(b, 6, 0, 0));
    ASSERT_EQ(burt.size(), 3u);
    EXPECT_EQ(Utf8(burt[0]), "Le tableau est le tableau des effectifs (tableau de Burt) pour les 5 modalités.");
    // Here Q1 to Q3 number a category within its question and are not question names: b3 is Q3
    // although the survey has two questions. Two blanks follow each pair, the last one included.
    EXPECT_EQ(burt[2], "Q1 : a1  Q2 : a2  Q1 : b1  Q2 : b2  Q3 : b3  ");
    EXPECT_EQ(BuildMcaTitle(), "Analyse des correspondances multiples\r\nVariables : Q1, Q2.");
}

// The 3D export of the map: a line per category below 255, coloured by its
// question, on the map's point scale over the analysis's extent.
TEST_F(McaDisplaysTest, TheExportWritesTheCategoriesOfTheAnalysedQuestions)
{
    SixObservations();
    Computed();
    MapBlock& b = *CurrentMapBlock();
    b.displayFlags = ShowCategories;
    // The export divides by this extent. With 2 and a pointScale of 300, a coordinate of 0.5 lands
    // at 0.5 * 300 / 2 = 75.
    Mca().extent = 2.0;
    const std::vector<Export3DPoint> points = Mca3DPoints(b);
    std::vector<const McaEntry*> categories;
    for (const McaEntry& e : Mca().entries)
        if (!e.nonResponse && e.code < McaNonResponseCode)
            categories.push_back(&e);
    // The loop below pairs points[k] with categories[k], so the sizes must agree and the export
    // must keep the order of the entries.
    ASSERT_EQ(points.size(), categories.size());
    ASSERT_EQ(points.size(), 5u) << "Q1's two categories and Q2's three";
    for (std::size_t k = 0; k < points.size(); k++)
    {
        const McaEntry& e = *categories[k];
        EXPECT_DOUBLE_EQ(points[k].x, e.coordinates[0] * b.pointScale / 2.0) << k;
        EXPECT_DOUBLE_EQ(points[k].z, e.coordinates[2] * b.pointScale / 2.0) << k;
        EXPECT_EQ(points[k].kind, 1);
        EXPECT_EQ(points[k].colour, GetPaletteColor(e.question == Mca().questions[0] ? 0 : 1)) << k;
        EXPECT_FALSE(points[k].label.empty());
    }
    // Observations shown too: one more line per selected observation.
    b.displayFlags = ShowCategories | ShowObservations;
    EXPECT_EQ(Mca3DPoints(b).size(), points.size() + 6u);
    b.displayFlags = 0;
    EXPECT_TRUE(Mca3DPoints(b).empty());
}

// A map fitted to its view (scale 0) lies inside it, margins and the last
// grid step included, and fills its smaller side to a grid step.
TEST_F(McaDisplaysTest, AFittedMapStaysInsideItsView)
{
    SixObservations();
    Computed();
    MapBlock& b = *CurrentMapBlock();
    // At least 1, as the scale is divided by it below.
    const int grid = std::max(1, static_cast<int>(b.gridSize));
    struct Case
    {
        int width, height;
    } cases[] = {{900, 600}, {600, 900}, {1572, 820}, {401, 401}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        // The draw replaces the 0 by the scale it chose, so it has to be put back for each size.
        b.pointScale = 0;
        auto bitmap = platform::Bitmap::Create(c.width, c.height);
        auto dc = platform::DeviceContext::CreateForBitmap(bitmap);
        DrawMcaMap(*dc, c.width, c.height);
        const platform::Rect map = LastFactorDrawing().mapRect;
        const int smaller = std::min(c.width, c.height);
        EXPECT_LE(map.right + FactorDrawingMargin, c.width);
        EXPECT_LE(map.bottom + FactorDrawingMargin, c.height);
        // The scale is the distance from the origin to the extent, so one more grid step widens
        // the map on both sides, by 2 * grid. Ending further from the edge than that would mean a
        // larger scale still fitted.
        EXPECT_GT(map.bottom + FactorDrawingMargin + 2 * grid, smaller) << "the view is used";
        EXPECT_EQ(b.pointScale % grid, 0);
    }
}

// A category's label parked on the bottom edge is on the screen but left
// out of a picture recorded for another document; the other labels are in both.
TEST_F(McaDisplaysTest, ALabelParkedOnTheBottomEdgeIsLeftOutOfPictures)
{
    SixObservations();
    Computed();
    MapBlock& b = *CurrentMapBlock();
    b.displayMode = 3;
    b.displayFlags = ShowCategories;
    ASSERT_GE(Mca().entries.size(), 2u);
    auto bitmap = platform::Bitmap::Create(700, 700);
    auto screen = platform::DeviceContext::CreateForBitmap(bitmap);
    // This first draw places the labels and sets mapRect, which parking a label needs.
    DrawMcaResult(*screen, 600, 600);
    // A reference into the entries, so the draws below see the parked state and the test reads the
    // place they use.
    LabelBox& parked = Mca().entries[0].label;
    ToggleLabelAtEdge(parked, LastFactorDrawing().mapRect);
    for (const bool picture : {false, true})
    {
        const auto sheet = DrawnOnSheet(700, picture, [](platform::DeviceContext& dc) { DrawMcaResult(dc, 600, 600); });
        const int lineHeight = LastFactorDrawing().lineHeight;
        EXPECT_EQ(InkIn(*sheet, LabelRect(parked, lineHeight)) > 0, !picture) << picture;
        // The label that is not parked shows that the picture is not simply blank.
        EXPECT_GT(InkIn(*sheet, LabelRect(Mca().entries[1].label, lineHeight)), 0) << picture;
    }
}

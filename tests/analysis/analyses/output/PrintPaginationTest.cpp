/*
 * Checks the arithmetic of printing on plain numbers and rectangles, without a dialog, a printer
 * or a survey. One group places elements on pages and works out the range to print. The other
 * follows the layout from the area used on the paper, through the boxes for table and chart, to
 * the fitted table and the scaled preview. The cases share no state and can run in any order.
 */
#include "analysis/analyses/output/PrintLayout.h"
#include "analysis/analyses/output/PrintPagination.h"

#include <gtest/gtest.h>

using namespace quorin;

namespace
{

// Builds elements from heights alone. A negative height stands for an empty element; page and y
// are left for the pagination to fill in.
std::vector<PrintElement> Elements(const std::vector<int>& heights)
{
    std::vector<PrintElement> elements;
    for (const int height : heights)
    {
        PrintElement e;
        e.height = height;
        e.kind = height < 0 ? PrintElementEmpty : PrintElementFlat;
        elements.push_back(e);
    }
    return elements;
}

} // namespace

TEST(PrintPaginationTest, ElementsFollowOneAnotherAndANewPageStartsWhenOneDoesNotFit)
{
    struct Case
    {
        std::vector<int> heights;
        std::vector<int> pages, ys;
        int count;
    };
    // The page runs from 100 to 3000. In the first case the elements end at 500 and 2000; the
    // third would end at 3200, so it opens page 2 at 100 and the fourth follows at 1300. In the
    // third case 1500 + 1500 reaches 3000 exactly and still fits.
    const Case cases[] = {
        {{400, 1500, 1200, 900}, {1, 1, 2, 2}, {100, 500, 100, 1300}, 2},
        // A first element taller than the page stays on page 1: no blank page.
        {{3500, 200}, {1, 2}, {100, 100}, 2},
        // An element exactly filling what is left stays.
        {{1400, 1500}, {1, 1}, {100, 1500}, 1},
        // Empty elements take no room and get no page.
        {{400, -1, 2600}, {1, 0, 2}, {100, 0, 100}, 2},
        {{}, {}, {}, 1},
    };
    for (const Case& c : cases)
    {
        std::vector<PrintElement> elements = Elements(c.heights);
        // An empty list still counts as one page.
        EXPECT_EQ(c.count, PaginatePrintElements(elements, 100, 3000));
        for (std::size_t i = 0; i < elements.size(); ++i)
        {
            SCOPED_TRACE(i);
            // Page 0 marks an element that is not printed, as for the empty one in the fourth
            // case.
            EXPECT_EQ(c.pages[i], elements[i].page);
            EXPECT_EQ(c.ys[i], elements[i].y);
        }
    }
}

TEST(PrintPaginationTest, TheChosenRangeIsKeptWithinThePagesAndCountedFromOne)
{
    // Pages 3 to 5 make a job of 5 - 3 + 1 = 3 pages, so the progress text calls page 3 the first
    // of three.
    const PrintPageRange range = ChoosePrintPages(3, 5, 5);
    EXPECT_EQ(3, range.from);
    EXPECT_EQ(5, range.to);
    EXPECT_EQ("Impression en cours de la page 1 sur 3", PrintProgressText(3, range));
    EXPECT_EQ("Impression en cours de la page 3 sur 3", PrintProgressText(5, range));
    // Both ends are pulled into the document: 0 becomes page 1 and 9 becomes the last page, 4.
    const PrintPageRange beyond = ChoosePrintPages(0, 9, 4);
    EXPECT_EQ(1, beyond.from);
    EXPECT_EQ(4, beyond.to);
}

TEST(PrintLayoutTest, TheRetroSizeIsASquareAtTheTopLeft)
{
    const platform::Rect printable{100, 100, 4100, 6100};
    // The full-page bit is missing here, which selects the retro size: the height is cut from 6000
    // to the printable width, 4000.
    const platform::Rect square = ComputePrintArea(printable, PrintTable);
    EXPECT_EQ(100, square.left);
    EXPECT_EQ(100, square.top);
    EXPECT_EQ(4000, square.Width());
    EXPECT_EQ(4000, square.Height());
    const platform::Rect full = ComputePrintArea(printable, PrintTable | PrintFullPage);
    EXPECT_EQ(6000, full.Height());
}

TEST(PrintLayoutTest, TableAndChartShareTheContentInProportion)
{
    const int margin = 100;
    const platform::Rect k{0, 300, 3000, 3300};
    // The table twice as wide as the chart, side by side.
    const ContentBoxes beside = LayOutContent(k, {0, 0, 800, 100}, {0, 0, 400, 900}, PrintTable | PrintChart, margin);
    EXPECT_EQ(2000 - 50, beside.table.right);
    EXPECT_EQ(2000 + 50, beside.chart.left);
    EXPECT_EQ(k.top, beside.table.top);
    EXPECT_EQ(k.bottom, beside.chart.bottom);
    // Above: by the heights.
    const ContentBoxes above =
        LayOutContent(k, {0, 0, 800, 100}, {0, 0, 400, 300}, PrintTable | PrintChart | PrintTableAbove, margin);
    EXPECT_EQ(300 + 750 - 50, above.table.bottom);
    EXPECT_EQ(3300 - 2250 + 50, above.chart.top);
    EXPECT_EQ(k.right, above.chart.right);
    // One of them alone takes the whole box.
    const ContentBoxes alone = LayOutContent(k, {0, 0, 800, 100}, {}, PrintTable, margin);
    EXPECT_EQ(k.right, alone.table.right);
    EXPECT_EQ(k.bottom, alone.table.bottom);
}

TEST(PrintLayoutTest, ATableShrinksToItsBoxAndIsNeverEnlargedBeyondTheDensityRatio)
{
    struct Case
    {
        int width, height;
        platform::Rect expected;
    };
    const platform::Rect box{0, 0, 3000, 2000};
    const Case cases[] = {
        {400, 200, {900, 700, 2100, 1300}},  // 3 × the screen size, centred
        {2000, 500, {0, 625, 3000, 1375}},   // too wide: shrunk to the width
        {1000, 4000, {1250, 0, 1750, 2000}}, // too tall: shrunk to the height
    };
    for (const Case& c : cases)
    {
        // The scale is the smallest of 3.0, box width / width and box height / height. For 400 ×
        // 200 that is 3, giving 1200 × 600 with 900 free at the left and 700 above; for 2000 × 500
        // it is 1.5, and for 1000 × 4000 it is 0.5.
        const platform::Rect fitted = FitIntoBox(c.width, c.height, box, 3.0);
        EXPECT_EQ(c.expected.left, fitted.left);
        EXPECT_EQ(c.expected.top, fitted.top);
        EXPECT_EQ(c.expected.right, fitted.right);
        EXPECT_EQ(c.expected.bottom, fitted.bottom);
    }
}

TEST(PrintLayoutTest, TheDateCountsOnlyWithTheHeader)
{
    PrintOptionBoxes boxes;
    boxes.table = true;
    boxes.date = true;
    // The date is ticked without the header, so its bit stays off and its box is disabled. With
    // the table alone there is nothing to place, so the placement choice is closed as well.
    PrintOptionReading reading = ReadPrintOptionBoxes(boxes);
    EXPECT_FALSE(reading.dateEnabled);
    EXPECT_EQ(0u, reading.bits & PrintDate);
    EXPECT_FALSE(reading.placementEnabled);
    boxes.header = true;
    boxes.chart = true;
    reading = ReadPrintOptionBoxes(boxes);
    EXPECT_TRUE(reading.dateEnabled);
    EXPECT_NE(0u, reading.bits & PrintDate);
    EXPECT_TRUE(reading.placementEnabled);
}

TEST(PrintLayoutTest, ThePreviewPageIsTheUsedAreaScaledIntoTheFrame)
{
    // The margin of 500 is added on both sides, so 5000 dots must fit the frame's 200 × 300, and
    // the narrower side sets the scale at 0.04. The page becomes 4000 × 0.04 = 160 square and is
    // centred: 10 + 40 / 2 = 30 and 10 + 140 / 2 = 80.
    const PreviewPlacement placement = PlacePreview({10, 10, 210, 310}, {0, 0, 4000, 4000}, 500);
    EXPECT_DOUBLE_EQ(200.0 / 5000.0, placement.scale);
    EXPECT_EQ(160, placement.page.Width());
    EXPECT_EQ(160, placement.page.Height());
    EXPECT_EQ(30, placement.page.left);
    EXPECT_EQ(80, placement.page.top);
}

/*
 * Prints a sheet of text boxes straight to a PDF, reads the words back with their positions and
 * compares them with the boxes' rectangles. The sheet is recalculated before printing, and the
 * print target is shared state that must be reset afterwards. The whole run is repeated with
 * smoothing off and on.
 */
#include "tests/shell/view/ViewTestSupport.h"

#include "objects/drawn/TextBox.h"
#include "shell/sheetwin/SheetWindows.h"
#include "shell/view/ViewPrint.h"
#include "tests/support/PdfWords.h"

#include <filesystem>
#include <string>
#include <vector>

using namespace viewtest;
using testsupport::PdfWord;
using testsupport::ReadPdfWords;

namespace
{

class ViewPrintTextTest : public ViewTest
{
protected:
    // The sheet's view is closed before the base fixture takes down what it set up.
    void TearDown() override
    {
        CloseSheetView(&sheet);
        ViewTest::TearDown();
    }
};

// Text boxes printed to a PDF, drawn smoothed or not: each word read back
// lies inside its box (the page's screen pixels at 72/96 points each) and is
// no taller than the box, as the preview draws it, at the sizes of the cases.
class ViewPrintTextModes : public ViewPrintTextTest, public ::testing::WithParamInterface<bool>
{
};

TEST_P(ViewPrintTextModes, PrintedTextsStayInsideTheirObjectsAtThePreviewsSize)
{
    sheet.antiAliasing = GetParam();
    struct Case
    {
        const char* text;
        int size; // points; 0 the box's own
        platform::Rect rect;
    };
    const Case cases[] = {
        {"Bonjour", 0, {100, 100, 400, 130}},
        {"Effectifs", 8, {100, 200, 400, 222}},
        {"Total", 14, {100, 300, 500, 340}},
    };
    std::vector<LegendObject*> boxes;
    for (const Case& c : cases)
    {
        std::unique_ptr<Object> made = MakeObject(KindTextBox, &sheet);
        auto* box = dynamic_cast<LegendObject*>(made.get());
        ASSERT_NE(box, nullptr);
        box->SetText(c.text);
        // Zero keeps the font size the new box came with.
        if (c.size > 0)
            box->font.size = c.size;
        sheet.AttachObject(std::move(made));
        box->rect = c.rect;
        boxes.push_back(box);
    }
    ASSERT_TRUE(sheet.Recalculate(false));
    const auto folder = std::filesystem::path(SUITE_OUTPUT_DIR) / "viewprint";
    std::filesystem::create_directories(folder);
    const std::string pdf = (folder / (GetParam() ? "smoothed.pdf" : "plain.pdf")).string();
    // Removes an earlier run's file, so that a print that wrote nothing cannot pass on old output.
    std::filesystem::remove(pdf);
    SetDirectPrintFile(pdf);
    EXPECT_TRUE(PrintSheet(&sheet, -1, 0, true));
    SetDirectPrintFile("");
    const std::vector<PdfWord> words = ReadPdfWords(pdf, 1, 1);
    const platform::Rect page = sheet.GetFullPageRect(0);
    // One point of slack allows for rounding and glyph edges. A box 300 pixels wide comes to 225
    // points.
    constexpr double PointsPerPixel = 72.0 / 96.0, Slack = 1.0;
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        SCOPED_TRACE(cases[i].text);
        const platform::Rect& r = cases[i].rect;
        // Measured from the page's corner, because the PDF counts from there and the sheet's
        // rectangles do not.
        const double left = (r.left - page.left) * PointsPerPixel, top = (r.top - page.top) * PointsPerPixel;
        const double right = (r.right - page.left) * PointsPerPixel, bottom = (r.bottom - page.top) * PointsPerPixel;
        int found = 0;
        for (const PdfWord& w : words)
            if (w.text == cases[i].text)
            {
                ++found;
                EXPECT_GE(w.xMin, left - Slack);
                EXPECT_LE(w.xMax, right + Slack);
                EXPECT_GE(w.yMin, top - Slack);
                EXPECT_LE(w.yMax, bottom + Slack);
                // No slack here: a 30-pixel box allows a word of at most 22.5 points.
                EXPECT_LE(w.yMax - w.yMin, bottom - top) << "taller than its box";
            }
        // Catches both a missing word and one printed twice; without it a lost text would pass
        // unchecked.
        EXPECT_EQ(found, 1) << "read back " << words.size() << " words";
    }
}

INSTANTIATE_TEST_SUITE_P(Drawing, ViewPrintTextModes, ::testing::Bool());

} // namespace

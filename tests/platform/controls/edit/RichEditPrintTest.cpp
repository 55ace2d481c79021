/*
 * Checks how a hidden rich edit measures and draws its text page by page through EM_FORMATRANGE.
 * The fixture pairs the control with a 750 x 600 bitmap, drawn through a device context of 150
 * dots per inch. Format turns a pixel area into twips, sends the message and returns the position
 * where the next page starts. InkColumns then searches the bitmap for dark pixels, which is why
 * SetUp first fills the page with white.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "tests/platform/controls/ControlTestSupport.h"
#include "platform/controls/edit/RichEdit.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/image/Bitmap.h"
#include "platform/win/Messages.h"
#include "platform/win/Windows.h"

using namespace platform;
using namespace controltest;

namespace {

// Chosen apart from the screen's 96, so that a size left in screen units lands visibly in the
// wrong place.
constexpr int Dpi = 150;
constexpr int PageWidthPx = 750;  // 5 inches
constexpr int PageHeightPx = 600; // 4 inches
// A negative height asks for the height of the characters rather than of the line cell.
constexpr int ScreenFontHeight = -13;

// There are 1440 twips to an inch: 750 pixels give 750 * 1440 / 150 = 7200, or five inches.
// Division drops fractions, so 2 pixels give 19.
int ToTwips(int px) { return px * 1440 / Dpi; }

// A hidden rich edit of no size, as a printing routine makes it, with a font of 13 screen pixels.
class RichEditPrint : public ::testing::Test
{
protected:
    void SetUp() override
    {
        HWND parent = MakeParent();
        edit = CreateWindowEx(0, RichEditClassicClassName, "", WS_CHILD | ES_MULTILINE, 0, 0, 0, 0, parent,
                              reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(54321)), nullptr, nullptr);
        ASSERT_NE(edit, nullptr);
        LogFont body;
        body.height = ScreenFontHeight;
        body.faceName = "DejaVu Sans Mono";
        // WM_SETFONT passes a bare handle. The member keeps the font alive until after TearDown
        // has destroyed the control.
        font = CreateFontIndirect(body);
        SendMessage(edit, WM_SETFONT, reinterpret_cast<WPARAM>(font.get()), 0);
        SendMessage(edit, EM_EXLIMITTEXT, 0, 0xFFFFFF);
        page = Bitmap::Create(PageWidthPx, PageHeightPx);
        // The context draws into page, so the tests can read the result straight from the bitmap.
        dc = DeviceContext::CreateForBitmap(page, Dpi);
        Clear();
    }

    void TearDown() override
    {
        DestroyWindow(edit);
    }

    void Clear() { dc->FillRect(Rect{0, 0, PageWidthPx, PageHeightPx}, 0xFFFFFF); }

    // The line height of the body font on the page: the screen size scaled to the page's resolution.
    int PageLineHeight()
    {
        LogFont scaled;
        scaled.faceName = "DejaVu Sans Mono";
        // -13 * 150 / 96 is -20.3, rounded to -20.
        scaled.height = static_cast<int>(std::lround(ScreenFontHeight * static_cast<double>(Dpi) / 96));
        auto previous = dc->SelectFont(CreateFontIndirect(scaled));
        int h = dc->GetTextMetrics().height;
        // The same context is later handed to the control, so its previous font is put back.
        dc->SelectFont(previous);
        return h;
    }

    // Returns the position after the last character that fitted. With render false the text is
    // measured but not drawn. An end of -1 stands for the end of the text.
    LRESULT Format(int from, bool render, Rect pixels, int to = -1)
    {
        FORMATRANGE range;
        range.hdc = range.hdcTarget = dc.get();
        range.rc = Rect{ToTwips(pixels.left), ToTwips(pixels.top), ToTwips(pixels.right), ToTwips(pixels.bottom)};
        range.rcPage = Rect{0, 0, ToTwips(PageWidthPx), ToTwips(PageHeightPx)};
        range.chrg = CHARRANGE{from, to};
        return SendMessage(edit, EM_FORMATRANGE, render, reinterpret_cast<LPARAM>(&range));
    }

    // Looks at the lowest colour byte alone, which is enough for black text on white.
    bool Dark(int x, int y) const { return (page->GetPixel(x, y) & 0xFF) < 0x80; }

    // The columns holding ink between two rows.
    std::pair<int, int> InkColumns(int top, int bottom) const
    {
        // With no ink these starting values come back unchanged, so a second value of -1 means
        // that the rows are empty. The bottom row isn't included.
        int left = PageWidthPx, right = -1;
        for (int y = top; y < bottom; ++y)
            for (int x = 0; x < PageWidthPx; ++x)
                if (Dark(x, y))
                {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        return {left, right};
    }

    HWND edit = nullptr;
    FontHandle font;
    std::shared_ptr<Bitmap> page;
    std::unique_ptr<DeviceContext> dc;
};

std::string NumberedLines(int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += "ligne " + std::to_string(i) + "\r\n";
    return text;
}

TEST_F(RichEditPrint, PagesHoldAsManyLinesAsTheirHeightAllows)
{
    std::string text = NumberedLines(100);
    SetWindowText(edit, text.c_str());
    const Rect area{0, 0, PageWidthPx, PageHeightPx};
    // Integer division: a line that would fit in part goes to the next page.
    const int perPage = PageHeightPx / PageLineHeight();
    ASSERT_LT(perPage, 100);
    int pos = 0, pages = 0, line = 0;
    while (pos < static_cast<int>(text.size()))
    {
        SCOPED_TRACE("page " + std::to_string(pages + 1));
        LRESULT measured = Format(pos, false, area);
        LRESULT next = Format(pos, true, area);
        // Measuring and drawing must break the page at the same place, or a page count taken
        // beforehand would not match the output.
        EXPECT_EQ(measured, next);
        line = std::min(100, line + perPage);
        // The next page must start with the line numbered "line". Searching with the trailing
        // return keeps "ligne 1" from matching "ligne 10". After the last line the end of the text
        // is expected instead.
        int expected = line == 100 ? static_cast<int>(text.size()) : static_cast<int>(text.find("ligne " + std::to_string(line) + "\r"));
        ASSERT_EQ(next, expected);
        pos = static_cast<int>(next);
        ++pages;
    }
    // Rounds up so that a partly filled last page counts: with 30 lines a page, 129 / 30 gives 4.
    EXPECT_EQ(pages, (100 + perPage - 1) / perPage);
    EXPECT_EQ(Format(0, false, area, 20), 20);  // the range's end stops it
    EXPECT_EQ(SendMessage(edit, EM_FORMATRANGE, 0, 0), 0);
}

TEST_F(RichEditPrint, RenderingDrawsInsideTheRectangleOnly)
{
    // Far more lines than 250 pixel rows can hold, so text running on past the area would show
    // below it.
    SetWindowText(edit, NumberedLines(200).c_str());
    const Rect area{100, 50, 400, 300};
    ASSERT_GT(Format(0, false, area), 0);
    EXPECT_EQ(InkColumns(0, PageHeightPx).second, -1);  // measuring draws nothing
    LRESULT next = Format(0, true, area);
    EXPECT_GT(next, 0);
    auto [left, right] = InkColumns(0, PageHeightPx);
    EXPECT_GE(left, area.left);
    EXPECT_LT(right, area.right);
    EXPECT_EQ(InkColumns(0, area.top).second, -1);
    EXPECT_EQ(InkColumns(area.bottom, PageHeightPx).second, -1);
}

TEST_F(RichEditPrint, LongParagraphsWrapAtThePageWidthAndCentre)
{
    std::string paragraph;
    for (int i = 0; i < 60; ++i)
        paragraph += "mot" + std::to_string(i) + " ";
    SetWindowText(edit, paragraph.c_str());
    PARAFORMAT pf;
    pf.dwMask = PFM_ALIGNMENT;
    pf.wAlignment = PFA_CENTER;
    SendMessage(edit, EM_SETSEL, 0, -1);
    // The selection covers the whole text, so its single paragraph is centred before it is
    // measured.
    ASSERT_TRUE(SendMessage(edit, EM_SETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&pf)));
    const int lh = PageLineHeight();
    // Three lines fit: the page ends after the blank that ends the third.
    const Rect area{0, 0, 400, 3 * lh + lh / 2};
    // The half line left over is too small for a fourth line, so the area takes three.
    LRESULT next = Format(0, true, area);
    ASSERT_GT(next, 0);
    ASSERT_LT(next, static_cast<LRESULT>(paragraph.size()));
    EXPECT_EQ(paragraph[static_cast<size_t>(next) - 1], ' ');
    for (int row = 0; row < 3; ++row)
    {
        SCOPED_TRACE(row);
        auto [left, right] = InkColumns(row * lh, (row + 1) * lh);
        ASSERT_GE(right, left);
        // The area starts at column 0, so left is itself the gap on that side. With the last ink
        // at column 379, the right gap is 400 - 1 - 379 = 20. The 8 pixels allow for the blank
        // space around the letters.
        EXPECT_NEAR(left, area.right - 1 - right, 8);  // as much room on both sides
    }
    EXPECT_EQ(InkColumns(3 * lh, PageHeightPx).second, -1);
}

TEST_F(RichEditPrint, APageTooSmallForALineStillTakesOne)
{
    SetWindowText(edit, "un\r\ndeux\r\n");
    // Two pixel rows can't hold a line, but one is taken all the same, or a print loop would stay
    // on the same position for ever. "un" and its break end at 4, "deux" and its break at 10.
    EXPECT_EQ(Format(0, false, Rect{0, 0, 400, 2}), 4);
    EXPECT_EQ(Format(4, false, Rect{0, 0, 400, 2}), 10);
    // At the end of the text the start comes back unchanged, which tells a caller that nothing is
    // left.
    EXPECT_EQ(Format(10, false, Rect{0, 0, 400, 2}), 10);
    // Out of range starts are clamped; an empty text is done at once.
    EXPECT_EQ(Format(50, false, Rect{0, 0, 400, 400}), 10);
    SetWindowText(edit, "");
    EXPECT_EQ(Format(0, true, Rect{0, 0, 400, 400}), 0);
}

TEST_F(RichEditPrint, TabStopsSetInScreenTwipsLandOnThePage)
{
    SetWindowText(edit, "a\tb");
    PARAFORMAT pf;
    pf.dwMask = PFM_TABSTOPS;
    pf.cTabCount = 1;
    // 2880 twips are two inches, or 300 pixels on this page.
    pf.rgxTabs[0] = 2 * 1440;  // two inches
    SendMessage(edit, EM_SETSEL, 0, -1);
    ASSERT_TRUE(SendMessage(edit, EM_SETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&pf)));
    ASSERT_EQ(Format(0, true, Rect{0, 0, PageWidthPx, PageHeightPx}), 3);
    // The "b" starts two inches in.
    auto [left, right] = InkColumns(0, PageLineHeight());
    // The leftmost ink is the "a", within the first half inch. The rightmost is the "b", which
    // must lie between pixel 300 and one line height further.
    EXPECT_LT(left, Dpi / 2);
    EXPECT_GE(right, 2 * Dpi);
    EXPECT_LT(right, 2 * Dpi + PageLineHeight());
}

} // namespace

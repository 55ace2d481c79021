/*
 * Turns a sheet's paper and margins, given in tenths of a millimetre, into pixel rectangles. Each
 * step narrows the one before: paper size, page rectangle, page area, content, and then header,
 * trailer and the body between them. Pages are stacked downwards without gaps, page p starting at
 * p times the page height, and PageOfY reverses this. These methods keep no results, so a changed
 * setting shows at the next call.
 */
#include "sheets/Sheet.h"

#include "core/draw/ScreenUnits.h"
#include "platform/win/Display.h"
#include "ui/sys/PrinterPaper.h"

#include <algorithm>

namespace
{

constexpr int FirstScreenPaper = 69;
constexpr int WindowFrameHeight = 85;
constexpr int PrintableInset = 50; // tenths of a millimetre on each side of printer paper

int ToPixelsX(int tenths)
{
    return ScreenMmTenthsToPixelsX(tenths);
}

int ToPixelsY(int tenths)
{
    return ScreenMmTenthsToPixelsY(tenths);
}

// Takes the side lengths (tenths) off each side of the rectangle.
void Deflate(platform::Rect& rect, const platform::Rect& sides)
{
    rect.left += ToPixelsX(sides.left);
    rect.top += ToPixelsY(sides.top);
    rect.right -= ToPixelsX(sides.right);
    rect.bottom -= ToPixelsY(sides.bottom);
}

bool ScreenPaperSize(int code, int& widthPixels, int& heightPixels)
{
    switch (code)
    {
    case 69:
    case 71: widthPixels = 800; heightPixels = 600; return true;
    case 70: widthPixels = 640; heightPixels = 480; return true;
    case 72: widthPixels = 1024; heightPixels = 768; return true;
    case 73: widthPixels = 1280; heightPixels = 1024; return true;
    default: return false;
    }
}

} // namespace

bool GetScreenPaperPixels(int code, int& widthPixels, int& heightPixels)
{
    return ScreenPaperSize(code, widthPixels, heightPixels);
}

void Sheet::GetPaperSize(int& w, int& h) const
{
    int widthPixels = 0;
    int heightPixels = 0;
    if (paper >= 1 && paper <= 67)
        ::GetPaperSize(paper, orientation, w, h);
    else if (ScreenPaperSize(paper, widthPixels, heightPixels))
    {
        w = ScreenPixelsToMmTenthsX(widthPixels);
        // The frame height comes off before the conversion: code 69 gives 800 by 515 pixels.
        h = ScreenPixelsToMmTenthsY(heightPixels - WindowFrameHeight);
    }
    else
    {
        // Codes outside both ranges, 68 among them, use the sheet's own size.
        w = width;
        h = height;
    }
}

platform::Rect Sheet::GetPageRect() const
{
    int w = 0;
    int h = 0;
    GetPaperSize(w, h);
    platform::Rect rect{0, 0, ToPixelsX(w), ToPixelsY(h)};
    // Every code below 69 is inset, the sheet's own size included: a width of 2100 tenths leaves
    // about 2000.
    if (paper < FirstScreenPaper)
        Deflate(rect, {PrintableInset, PrintableInset, PrintableInset, PrintableInset});
    return rect;
}

int Sheet::GetPageHeight() const
{
    return GetFullPageRect(0).Height();
}

platform::Rect Sheet::GetFullPageRect(int page) const
{
    int w = 0;
    int h = 0;
    GetPaperSize(w, h);
    const int pageHeight = ToPixelsY(h);
    // Multiplies the height already rounded to pixels, so that one page's bottom is exactly the
    // next one's top.
    return {0, page * pageHeight, ToPixelsX(w), (page + 1) * pageHeight};
}

platform::Rect Sheet::GetPageAreaRect(int page) const
{
    platform::Rect rect = GetPageRect();
    // Page -1 is measured as page 0 and moved to the origin at the end, which gives the area's
    // size free of its position.
    rect.Offset(0, std::max(page, 0) * GetPageHeight());
    if (kind == 4 && scanner)
        Deflate(rect, {scannerMargins.left + 40, scannerMargins.top + 40, scannerMargins.right + 40,
                       scannerMargins.bottom + 40});
    if (page == -1)
        rect.Offset(-rect.left, -rect.top);
    return rect;
}

platform::Rect Sheet::GetContentRect(int page) const
{
    platform::Rect rect = GetPageAreaRect(page);
    if (kind == 4 && scanner)
    {
        if (scannerCodes)
            rect.bottom -= ToPixelsY(80);
        Deflate(rect, {20, 20, 20, 20});
    }
    // Comes after the scanner insets, so the sheet's margins add to them. For page -1 the content
    // therefore starts at these insets, not at the origin.
    Deflate(rect, margins);
    return rect;
}

platform::Rect Sheet::GetHeaderRect(int page) const
{
    platform::Rect rect = GetContentRect(page);
    // The cap of a third, also used for the trailer, leaves the body at least a third: of 900
    // pixels, header and trailer take at most 300 each.
    rect.bottom = rect.top + std::min(ToPixelsY(headerHeight), rect.Height() / 3);
    return rect;
}

platform::Rect Sheet::GetTrailerRect(int page) const
{
    platform::Rect rect = GetContentRect(page);
    rect.top = rect.bottom - std::min(ToPixelsY(trailerHeight), rect.Height() / 3);
    return rect;
}

platform::Rect Sheet::GetBodyRect(int page) const
{
    platform::Rect rect = GetContentRect(page);
    rect.top = GetHeaderRect(page).bottom;
    rect.bottom = GetTrailerRect(page).top;
    return rect;
}

int Sheet::PageOfY(int y) const
{
    const int pageHeight = GetPageHeight();
    // With pages of 1000 pixels, y 2500 is on page 2. A height of 0 gives page 0 instead of a
    // division by zero.
    return pageHeight > 0 ? y / pageHeight : 0;
}

platform::Rect Sheet::GetPagesRect() const
{
    platform::Rect rect = GetFullPageRect(pageCount);
    rect.top = 0;
    return rect;
}

platform::Rect Sheet::GetVisibleRect() const
{
    platform::Rect visible;
    if (view)
        visible = view->GetVisibleRect();
    else
    {
        // Without a view, three quarters of the screen stand in for the window.
        const platform::Size desktop = platform::GetDisplay().GetScreenSize();
        visible = {0, 0, desktop.cx * 3 / 4, desktop.cy * 3 / 4};
    }
    return platform::IntersectRects(visible, GetPagesRect());
}

void Sheet::GetSpacing(int h, int v, int& sx, int& sy) const
{
    // One pixel less than the converted distance, so a spacing of 0 becomes -1.
    sx = ToPixelsX(h) - 1;
    sy = ToPixelsY(v) - 1;
}

platform::Rect Sheet::GetNextPageBody(int page, const platform::Rect& rect) const
{
    // Takes top and bottom from the next page's body but keeps the sides of the given rectangle,
    // so a narrower column continues at its own width.
    platform::Rect body = GetBodyRect(page + 1);
    body.left = rect.left;
    body.right = rect.right;
    return body;
}

/*
 * Lays out a character range inside a rectangle given in twips and returns the position where the
 * next page has to start. FormatRange clips the range to the text, converts the rectangle to the
 * context's pixels and takes lines from TextLayout until the height is used up. Drawing is
 * optional, so a caller can measure first and get the same position.
 */
#include "platform/controls/edit/RichEditPrint.h"

#include <cmath>
#include <string_view>

#include "platform/controls/ControlSupport.h"
#include "platform/controls/edit/EditText.h"
#include "platform/controls/edit/EditView.h"
#include "platform/controls/edit/RichEdit.h"
#include "platform/controls/edit/TextLayout.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/win/SystemMetrics.h"

namespace platform::controls {

namespace {

constexpr int RichEditPrintTwipsPerInch = 1440;

int FromTwips(int twips, int dpi)
{
    // 720 twips at 600 dpi give 300 pixels; the product is taken in 64 bits so that it cannot
    // overflow before the division.
    return static_cast<int>(static_cast<long long>(twips) * dpi / RichEditPrintTwipsPerInch);
}

// The control's font at the context's resolution: fonts are sized in screen pixels.
FontHandle ScaledFont(HWND hwnd, const DeviceContext& target)
{
    FontHandle font = ControlFont(hwnd);
    ClientDC screen(hwnd);
    int screenDpi = screen ? std::max(1, screen->Dpi()) : 96;
    LogFont description = font->Description();
    if (description.height == 0 && screen)
    {
        TextMetrics tm = screen->GetTextMetrics();
        description.height = -(tm.height - tm.internalLeading);
    }
    // A height of -13 on a 96 dpi screen becomes -81 at 600 dpi; the sign, which tells character
    // height from cell height, is kept.
    description.height = static_cast<int>(std::lround(static_cast<double>(description.height) *
                                                      target.GetDeviceCaps(LOGPIXELSY) / screenDpi));
    return CreateFontIndirect(description);
}

} // namespace

LRESULT FormatRange(HWND hwnd, const EditState& s, bool render, const FORMATRANGE* range)
{
    // Without a range the caller only releases what the last pages kept; nothing is kept here.
    if (!range)
        return 0;
    const int n = Size(s);
    const int from = std::clamp(range->chrg.cpMin, 0, n);
    const int to = range->chrg.cpMax < 0 ? n : std::clamp(range->chrg.cpMax, from, n);
    DeviceContext* dc = range->hdc ? range->hdc : range->hdcTarget;
    if (!dc)
        return from;
    const int dpiX = std::max(1, dc->GetDeviceCaps(LOGPIXELSX));
    const int dpiY = std::max(1, dc->GetDeviceCaps(LOGPIXELSY));
    const Rect area{FromTwips(range->rc.left, dpiX), FromTwips(range->rc.top, dpiY), FromTwips(range->rc.right, dpiX),
                    FromTwips(range->rc.bottom, dpiY)};
    dc->SaveDC();
    dc->SelectFont(ScaledFont(hwnd, *dc));
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(GetSysColor(COLOR_WINDOWTEXT));
    const int lineHeight = std::max(1, dc->GetTextMetrics().height);
    // The view stops at the range's end, so the layout takes that place for the end of the text,
    // while offsets stay those of the whole text.
    std::string_view text(s.text.data(), static_cast<size_t>(to));
    // At least one pixel wide, since TextLayout takes a width of 0 or less as no wrapping.
    TextLayout layout(*dc, text, std::max(1, area.Width()), MakeLook(hwnd, s, *dc, ParagraphOf(s.text, from)));
    int pos = from, paragraph = 0, y = area.top;
    while (pos < to)
    {
        if (pos > from && y + lineHeight > area.bottom)
            break;
        TextLine line = layout.LineAt(pos, paragraph);
        if (render)
            layout.Draw(*dc, line, line.start, line.end, area.left + layout.Indent(line, area.Width()), y);
        y += lineHeight;
        if (line.last)
        {
            pos = to;
            break;
        }
        if (!line.wrapped)
            ++paragraph;
        pos = line.next;
    }
    (void)dc->RestoreDC(-1);
    return pos;
}

} // namespace platform::controls

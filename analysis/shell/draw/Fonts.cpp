/*
 * Converts between points and font heights, creates styled fonts, and draws or colours the text of
 * dialog controls. The label path runs from DrawOwnerLabel, which reads the alignment from the
 * control's style, to DrawDlgItemText, which finds the rectangle, text and font and restores the
 * device state it changed. The two functions that answer colour messages share one stored brush,
 * so a call to either replaces the brush kept by the other.
 */
#include "analysis/shell/draw/Fonts.h"

#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/draw/Colors.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/win/Dialogs.h"
#include "platform/win/SystemMetrics.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"
#include "ui/draw/PlatformObjects.h"

#include <cmath>

namespace quorin
{

namespace
{

// The static handle keeps the brush owned after the function that made it has returned, while the
// control still paints with it.
platform::BrushHandle& ControlColorBrush()
{
    static platform::BrushHandle brush;
    return brush;
}

// The dialog's coordinates of a control's rectangle; false when the control is missing.
bool DlgItemTextRect(platform::HWND dialog, int id, platform::Rect* rect)
{
    const platform::HWND item = platform::GetDlgItem(dialog, id);
    if (item == nullptr || !platform::GetWindowRect(item, rect))
        return false;
    // ScreenToClient converts single points, so the two corners are converted separately and the
    // rectangle is put together again.
    platform::Point topLeft{rect->left, rect->top};
    platform::Point bottomRight{rect->right, rect->bottom};
    (void)platform::ScreenToClient(dialog, &topLeft);
    (void)platform::ScreenToClient(dialog, &bottomRight);
    *rect = platform::Rect{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
    return true;
}

} // namespace

int ScreenPixelsPerInch()
{
    platform::DeviceContext* screen = GetScreenDeviceContext();
    const int dpi = screen != nullptr ? screen->GetDeviceCaps(platform::LOGPIXELSY) : 0;
    // The fallback covers both a missing screen device and a reported 0, so PointsFromFontHeight
    // can divide by the result.
    return dpi > 0 ? dpi : 96;
}

int FontHeightFromPoints(int points)
{
    // A negative height asks Windows for the character height without internal leading. At 96
    // pixels per inch, 10 points give 13.33, hence -13.
    return -static_cast<int>(std::lround(points * ScreenPixelsPerInch() / 72.0));
}

int PointsFromFontHeight(int height)
{
    // Rounding brings the usual sizes back: -13 at 96 pixels per inch gives 9.75, hence 10 points.
    return static_cast<int>(std::lround(-height * 72.0 / ScreenPixelsPerInch()));
}

platform::FontHandle CreateStyledFont(const std::string& face, int height, int style, int charset)
{
    platform::LogFont description;
    description.height = height;
    // 700 and 400 are the Windows weights for bold and normal.
    description.weight = (style & FontBold) != 0 ? 700 : 400;
    description.italic = (style & FontItalic) != 0;
    description.underline = (style & FontUnderline) != 0;
    description.strikeOut = (style & FontStrikeOut) != 0;
    description.charSet = charset;
    description.faceName = face;
    return platform::CreateFontIndirect(description);
}

platform::BrushHandle SetControlColors(platform::DeviceContext& dc, platform::ColorRef text)
{
    // The brush and the text background use the same system colour, so no differing box shows
    // behind the letters.
    const platform::ColorRef face = platform::GetSysColor(platform::COLOR_BTNFACE);
    (void)dc.SetTextColor(text);
    (void)dc.SetBkColor(face);
    ControlColorBrush() = platform::CreateSolidBrush(face);
    return ControlColorBrush();
}

platform::BrushHandle SetControlTextColor(platform::DeviceContext& dc, platform::ColorRef text)
{
    (void)dc.SetTextColor(text);
    // The background colour is read from the device and not set, so the caller must have chosen it
    // beforehand.
    ControlColorBrush() = platform::CreateSolidBrush(dc.GetBkColor());
    return ControlColorBrush();
}

void TextOutInCurrentColor(platform::DeviceContext& dc, int x, int y, std::string_view text)
{
    // The device's own text colour is put back afterwards, so the table's colour applies to this
    // one text only.
    const platform::ColorRef previous = dc.SetTextColor(ColorTable().currentTextColor);
    dc.TextOut(x, y, text);
    (void)dc.SetTextColor(previous);
}

void DrawDlgItemText(platform::HWND dialog, int id, platform::HFONT font, platform::DeviceContext& dc, unsigned format,
                     platform::ColorRef color)
{
    platform::Rect rect{};
    if (!DlgItemTextRect(dialog, id, &rect))
        return;
    std::string text;
    (void)GetDlgItemString(dialog, id, &text, 4096);
    // The control itself may also report no font; the device's selected font is then used and
    // nothing has to be restored.
    if (font == nullptr)
        font = GetDlgItemFont(dialog, id);
    platform::FontHandle previousFont;
    const bool withFont = font != nullptr;
    // The control keeps its font alive; the handle only borrows it.
    if (withFont)
        previousFont = dc.SelectFont(platform::FontHandle(platform::FontHandle(), font));
    // Transparent mode keeps what is already painted behind the letters.
    const int mode = dc.SetBkMode(platform::TRANSPARENT);
    const platform::ColorRef previousColor = dc.SetTextColor(color);
    (void)dc.DrawText(text, rect, format);
    (void)dc.SetTextColor(previousColor);
    (void)dc.SetBkMode(mode);
    // Selecting the former font again takes the borrowed one out of the device, which must not
    // depend on it once the control is gone.
    if (withFont)
        (void)dc.SelectFont(previousFont);
}

void DrawOwnerLabel(platform::HWND dialog, int id, platform::DeviceContext& dc, platform::ColorRef color)
{
    const platform::HWND item = platform::GetDlgItem(dialog, id);
    if (item == nullptr)
        return;
    // The two low style bits tell the alignments apart; a value that is neither centre nor right
    // is drawn left-aligned.
    const auto style = static_cast<unsigned long>(platform::GetWindowLong(item, platform::GWL_STYLE));
    unsigned format = platform::DT_LEFT | platform::DT_WORDBREAK;
    if ((style & 0x3) == platform::SS_CENTER)
        format = platform::DT_CENTER | platform::DT_WORDBREAK;
    else if ((style & 0x3) == platform::SS_RIGHT)
        format = platform::DT_RIGHT | platform::DT_WORDBREAK;
    DrawDlgItemText(dialog, id, nullptr, dc, format, color);
}

} // namespace quorin

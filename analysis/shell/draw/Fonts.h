#pragma once

#include "platform/gdi/Color.h"
#include "platform/gdi/Forward.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/win/WinTypes.h"

#include <string>
#include <string_view>

// Fonts by points and style bits, the colours answered to the controls'
// colour messages, and texts drawn in the program's current text colour.
namespace quorin
{

// Style bits of CreateStyledFont.
inline constexpr int FontItalic = 1;
inline constexpr int FontBold = 2;
inline constexpr int FontUnderline = 4;
inline constexpr int FontStrikeOut = 8;

// The screen's vertical resolution (96 when none is known).
int ScreenPixelsPerInch();
// -(points x resolution / 72), rounded.
int FontHeightFromPoints(int points);
// The inverse, rounded.
int PointsFromFontHeight(int height);
platform::FontHandle CreateStyledFont(const std::string& face, int height, int style, int charset);

// The text colour on the button face; the brush answers the message (kept
// until the next call).
platform::BrushHandle SetControlColors(platform::DeviceContext& dc, platform::ColorRef text);
// The same on the device's own background colour.
platform::BrushHandle SetControlTextColor(platform::DeviceContext& dc, platform::ColorRef text);
void TextOutInCurrentColor(platform::DeviceContext& dc, int x, int y, std::string_view text);
// The control's text inside its rectangle (in the dialog's coordinates), in
// the font given (null: the control's own), transparent, in the colour.
void DrawDlgItemText(platform::HWND dialog, int id, platform::HFONT font, platform::DeviceContext& dc, unsigned format,
                     platform::ColorRef color);
// A static control's text with its font and its style's alignment (centre, right or left).
void DrawOwnerLabel(platform::HWND dialog, int id, platform::DeviceContext& dc, platform::ColorRef color);

} // namespace quorin

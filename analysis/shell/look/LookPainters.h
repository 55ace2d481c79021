#pragma once

#include "platform/win/WinTypes.h"

namespace platform
{
struct DRAWITEMSTRUCT;
class DeviceContext;
struct Rect;
} // namespace platform

// The look fonts and the painters of the panels' owner-drawn buttons: each
// painter reads the button's label its own way, takes the text colour of the
// button's state and draws the label transparently; under the customised look
// the picture buttons are drawn as rounded buttons.
namespace quorin
{

inline constexpr int LookFontCount = 12;

struct LookFontSpec
{
    const char* face;
    int points;
    int style; // bits of CreateStyledFont
};
// LookFont1 to LookFont12 of the look.
LookFontSpec LookFontDescription(int n, bool customised);
// The font n (1 to 12) made by CreateLookResources; null before or after.
platform::HFONT LookFont(int n);
// The look colours, then the look fonts; at start-up and when the look changes.
void CreateLookResources(bool customised);
void DeleteLookFonts();

// A rectangle with rounded corners (diameter 8) in the current pen and brush.
void DrawRoundedFrame(platform::DeviceContext& dc, const platform::Rect& rect);
void DrawRoundedButton(const platform::DRAWITEMSTRUCT& item);
void DrawTextButtonLight(const platform::DRAWITEMSTRUCT& item);
void DrawTextButton(const platform::DRAWITEMSTRUCT& item);
void DrawCentredButton(const platform::DRAWITEMSTRUCT& item);
// The label 5 pixels after the 42-pixel picture square of stage index.
void DrawStageButton(const platform::DRAWITEMSTRUCT& item, int index);
void DrawSmallIconButton(const platform::DRAWITEMSTRUCT& item);
// The label size pixels from the left edge, after the 10-pixel picture.
void DrawIconButton(const platform::DRAWITEMSTRUCT& item, int pictureId, int size);
void DrawIconButtonDefault(const platform::DRAWITEMSTRUCT& item);
// The label 41 pixels from the left edge, after the 36-pixel picture.
void DrawLargeIconButton(const platform::DRAWITEMSTRUCT& item, int index);

} // namespace quorin

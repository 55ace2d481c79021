#pragma once

#include "platform/gdi/Forward.h"
#include "platform/win/WinTypes.h"

// The pictures the panels paint under their controls: the logo in the place
// of control 10000, the background over the client area and the product
// image of the about box, each as the customised mode decides.
namespace quorin
{

inline constexpr int LogoPlaceControl = 10000;

// The logo of the variant (0 home and side panels, 1 start screen and about
// box, 2 other) at the top-left corner of the window's control 10000, at its
// own size; nothing in customised mode or without that control.
void DrawHomeLogo(platform::HWND window, platform::DeviceContext& dc, int variant);
// Standard mode: picture 6000 + 10 x variant stretched over the client area.
// Customised mode: the customisation's "fond" picture at its own size from the
// window's corner; without one, picture 3000 + offset (which the program does
// not have, so nothing shows).
void DrawPanelBackground(platform::HWND window, platform::DeviceContext& dc, int offset, int variant);
// The customised background is kept once loaded until the home panel closes.
void FreePanelBackground();
// The product image ("image" among the program's files, or the customisation's
// [OEM] image), from its point (2, 2) to the window's; nothing without one.
void DrawCustomisedImage(platform::HWND window, platform::DeviceContext& dc);
// The product image is kept for the run; tests forget it.
void FreeCustomisedImage();

// A dialog's background and logo (none for a negative variant) painted on its
// own WM_PAINT, the controls painting above them; true when it was painted.
bool PaintPanelPictures(platform::HWND dialog, int offset, int backgroundVariant, int logoVariant);

} // namespace quorin

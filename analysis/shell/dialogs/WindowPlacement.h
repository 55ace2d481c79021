#pragma once

#include "platform/win/WinTypes.h"

// Placing and sizing the analysis program's dialogs and views.
namespace quorin
{

// Mode 2: centred on the parent (the desktop without one), and on the desktop
// when it would then pass the desktop's right or bottom edge; pending keys
// are dropped. Other modes: centred in the main window's client area, its
// left and top never below 0. Either way then kept on the work area.
void CenterWindow(platform::HWND window, int mode);
platform::HWND LastCenteredWindow();
// A view sized to the main window's client area (at least 630 x 415), one
// pixel above and left of it and one pixel larger, then kept on the work area.
void FitWindowToMainArea(platform::HWND window);
// Over the visible main window's client area, the caption risen 20 pixels
// above it, 21 pixels taller and 1 pixel wider (the entry windows).
void PlaceOverMainClientArea(platform::HWND window);
// A window of its own (not a child) moved, and shrunk when larger, so that it
// lies wholly within the work area of the screen.
void FitToWorkArea(platform::HWND window);
// The rectangle a resizable dialog keeps when it opens.
platform::Rect& LayoutRect();
// The window's client size less the one kept in LayoutRect.
void GetClientGrowth(platform::HWND window, platform::Size* growth);
// A position change that keeps the window in its place.
void KeepWindowInPlace(platform::WINDOWPOS* position);
void BringWindowToFront(platform::HWND window);
// Disables the control, or hides it when the preference cacheougrise is 1.
void DisableOrHideItem(platform::HWND dialog, int id);

} // namespace quorin

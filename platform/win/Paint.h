#pragma once

#include <memory>

#include "platform/gdi/Forward.h"
#include "platform/win/WinTypes.h"

// Invalidation and painting. Each top-level window paints into a back buffer
// of its size; a child paints into its top-level window's buffer through a
// device context whose origin is its client area and whose clip keeps it
// inside its visible part.

namespace platform {

using HDC = DeviceContext*;

struct PAINTSTRUCT
{
    HDC hdc = nullptr;
    bool fErase = false;
    Rect rcPaint;
};

bool InvalidateRect(HWND hwnd, const Rect* rect, bool erase);
bool ValidateRect(HWND hwnd, const Rect* rect);
// False when nothing waits for painting; the rectangle is in client coordinates.
bool GetUpdateRect(HWND hwnd, Rect* rect, bool erase);
// Sends WM_PAINT now when part of the window waits for it (children not included).
bool UpdateWindow(HWND hwnd);
bool RedrawWindow(HWND hwnd, const Rect* rect, UINT flags);

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* paint);
bool EndPaint(HWND hwnd, const PAINTSTRUCT* paint);
// A context on the client area (null window: the screen reference context); give it back with ReleaseDC.
HDC GetDC(HWND hwnd);
// A context on the whole window, frame included.
HDC GetWindowDC(HWND hwnd);
int ReleaseDC(HWND hwnd, HDC dc);

// The back buffer of a top-level window (null for a child or before it was shown).
std::shared_ptr<Bitmap> GetWindowBuffer(HWND topLevel);
// Paints the window and its visible children now, frame included, and gives a
// copy of what it shows (null when it is not a window or has no area).
std::shared_ptr<Bitmap> RenderWindowImage(HWND hwnd);

} // namespace platform

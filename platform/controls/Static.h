#pragma once

#include "platform/win/WinTypes.h"

// The "Static" class: text (left, centre, right, with or without prefix),
// rectangles, frames, etched lines, a bitmap (STM_SETIMAGE with IMAGE_BITMAP
// and a Bitmap* the caller keeps alive) and owner drawing.
//
// Colours: before painting, a static sends WM_CTLCOLORSTATIC to its parent
// (wParam the drawing context, lParam the static). A parent that answers
// non-zero has set the context's text colour, and its background colour for
// the fill; one that answers 0 leaves the system colours. A disabled text
// is grey in either case.

namespace platform {

constexpr const char* StaticClassName = "Static";
LRESULT StaticWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
[[nodiscard]] bool RegisterStaticClass();

} // namespace platform

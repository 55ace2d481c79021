#pragma once

#include "platform/gdi/Color.h"
#include "platform/win/WinTypes.h"

#include <initializer_list>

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

// A parent's answer to WM_CTLCOLORSTATIC that draws the text of the statics
// with these ids in the colour and leaves their fill alone; 0 for the others.
LRESULT ColourStaticsText(WPARAM dc, LPARAM control, std::initializer_list<int> ids, ColorRef colour);

} // namespace platform

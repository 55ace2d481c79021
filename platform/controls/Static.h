#pragma once

#include "platform/win/WinTypes.h"

// The "Static" class: text (left, centre, right, with or without prefix),
// rectangles, frames, etched lines, a bitmap (STM_SETIMAGE with IMAGE_BITMAP
// and a Bitmap* the caller keeps alive) and owner drawing.

namespace platform {

constexpr const char* StaticClassName = "Static";
LRESULT StaticWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
[[nodiscard]] bool RegisterStaticClass();

} // namespace platform

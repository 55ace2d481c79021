#pragma once

#include "platform/win/WinTypes.h"

// The "Button" class: push and default push buttons, check boxes (two- and
// three-state, manual and automatic), radio buttons (automatic ones clear the
// others of their group: siblings from the one with WS_GROUP up to the next),
// group boxes, push-like check boxes and owner-drawn buttons (WM_DRAWITEM to
// the parent with the ODS_* state bits).

namespace platform {

constexpr const char* ButtonClassName = "Button";
LRESULT ButtonWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
[[nodiscard]] bool RegisterButtonClass();

} // namespace platform

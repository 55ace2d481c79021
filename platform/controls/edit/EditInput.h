#pragma once

#include "platform/controls/edit/EditState.h"
#include "platform/win/WinTypes.h"

// Keyboard and mouse of an edit control. Home, End, Up and Down work on the
// displayed lines, so in a wrapping edit they follow what the user sees.

namespace platform::controls {

LRESULT EditKeyDown(HWND hwnd, EditState& s, WPARAM key);
LRESULT EditChar(HWND hwnd, EditState& s, WPARAM ch);
LRESULT EditMouse(HWND hwnd, EditState& s, UINT message, LPARAM lParam);
LRESULT EditWheel(HWND hwnd, EditState& s, WPARAM wParam);

} // namespace platform::controls

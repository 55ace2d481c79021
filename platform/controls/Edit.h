#pragma once

#include "platform/win/WinTypes.h"

// The "Edit" class, single and multi-line: caret and selection by mouse and
// keyboard, cut/copy/paste through the clipboard, one level of undo (undoing
// twice redoes), a limit, password, read-only, number-only, upper/lower case,
// alignment and automatic scrolling. Lines of a multi-line edit end in
// "\r\n". EN_UPDATE comes before the new text is shown, EN_CHANGE after;
// EN_MAXTEXT when typing meets the limit.

namespace platform {

constexpr const char* EditClassName = "Edit";
LRESULT EditWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
[[nodiscard]] bool RegisterEditClass();

} // namespace platform

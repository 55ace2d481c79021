#pragma once

#include "platform/win/WinTypes.h"

// The "Edit" class, single and multi-line: caret and selection by mouse and
// keyboard, cut/copy/paste through the clipboard, one level of undo (undoing
// twice redoes), a limit, password, read-only, number-only, upper/lower case,
// alignment and automatic scrolling. Lines of a multi-line edit end in
// "\r\n"; without ES_AUTOHSCROLL they wrap at the client width, and the line
// messages (EM_GETLINECOUNT, EM_LINEINDEX, EM_GETLINE ...) count the lines as
// shown. EM_FMTLINES makes WM_GETTEXT mark soft breaks with "\r\r\n". A
// WS_VSCROLL bar follows the first shown line. EN_UPDATE comes before the new
// text is shown, EN_CHANGE after; EN_MAXTEXT when typing meets the limit.

namespace platform {

namespace controls {
struct EditState;
// The messages of an edit, for the controls built on it (the rich edit).
LRESULT HandleEditMessage(HWND hwnd, EditState& s, UINT message, WPARAM wParam, LPARAM lParam);
} // namespace controls

constexpr const char* EditClassName = "Edit";
LRESULT EditWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
[[nodiscard]] bool RegisterEditClass();

} // namespace platform

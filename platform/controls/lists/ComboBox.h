#pragma once

#include "platform/win/WinTypes.h"

// The "ComboBox" class: simple (edit over a list always shown), drop-down
// (edit and a list popup) and drop-down list (a selection field and the
// popup). Items, item data, exact and prefix find and owner-drawn items are
// the list's; the combo box tells its parent CBN_SELCHANGE for the user's
// choices, CBN_DROPDOWN before the list opens, CBN_CLOSEUP after it closes
// with CBN_SELENDOK or CBN_SELENDCANCEL, and CBN_EDITUPDATE / CBN_EDITCHANGE
// for typing. Its edit has the id 1001.

namespace platform {

constexpr const char* ComboBoxClassName = "ComboBox";
constexpr int ComboEditId = 1001;
constexpr int ComboListId = 1000;
LRESULT ComboBoxWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
[[nodiscard]] bool RegisterComboBoxClass();

} // namespace platform

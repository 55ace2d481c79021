#pragma once

#include "platform/win/WinTypes.h"

// The tick-list box ("TickListBox"): a list box (every "ListBox" message,
// style and notification, multiple selection included) whose items each
// carry a tick box drawn before the text. A click on the box, or Space on
// the selected items, flips the tick and sends TLBN_CHECKCHANGE to the
// parent; the list's own notifications reach the parent as from a list box.

namespace platform {

constexpr const char* TickListBoxClassName = "TickListBox";
// wParam the item (-1 every item), lParam 1 ticked or 0; LB_ERR for a bad item.
constexpr unsigned TLB_SETCHECK = 0x0401;
// wParam the item: 1 ticked, 0 not, LB_ERR for a bad item.
constexpr unsigned TLB_GETCHECK = 0x0402;
constexpr unsigned TLBN_CHECKCHANGE = 0x0100;

LRESULT TickListBoxWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
[[nodiscard]] bool RegisterTickListBoxClass();

// The same through the messages.
void SetTickListCheck(HWND list, int item, bool ticked);
bool GetTickListCheck(HWND list, int item);

} // namespace platform

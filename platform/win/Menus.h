#pragma once

#include "platform/win/WinConstants.h"
#include "platform/win/WinTypes.h"

// Menu bars and popup menus: items by position or by command (searched
// through the sub-menus), check and enable state, texts, and tracking a
// popup. A menu set on a window is destroyed with it; DestroyMenu destroys
// the sub-menus too.

namespace platform {

HMENU CreateMenu();
HMENU CreatePopupMenu();
bool DestroyMenu(HMENU menu);
bool IsMenu(HMENU menu);

// idOrPopup is a command id, or the sub-menu handle with MF_POPUP.
bool AppendMenu(HMENU menu, UINT flags, UINT_PTR idOrPopup, const char* text);
bool InsertMenu(HMENU menu, UINT position, UINT flags, UINT_PTR idOrPopup, const char* text);
// Replaces an item; MF_BYCOMMAND finds it by its id.
bool ModifyMenu(HMENU menu, UINT position, UINT flags, UINT_PTR idOrPopup, const char* text);
// DeleteMenu destroys a sub-menu of the item; RemoveMenu keeps it.
bool DeleteMenu(HMENU menu, UINT position, UINT flags);
bool RemoveMenu(HMENU menu, UINT position, UINT flags);

// The previous state (MF_CHECKED / MF_UNCHECKED), or -1 when there is no such item.
DWORD CheckMenuItem(HMENU menu, UINT item, UINT flags);
bool CheckMenuRadioItem(HMENU menu, UINT first, UINT last, UINT check, UINT flags);
// The previous state (MF_ENABLED, MF_GRAYED, MF_DISABLED), or -1 when there is no such item.
int EnableMenuItem(HMENU menu, UINT item, UINT flags);
// MF_CHECKED, MF_GRAYED, MF_DISABLED, MF_POPUP, MF_SEPARATOR, MF_DEFAULT bits; 0xFFFFFFFF when there is no such item.
UINT GetMenuState(HMENU menu, UINT item, UINT flags);
int GetMenuString(HMENU menu, UINT item, char* buffer, int size, UINT flags);
int GetMenuItemCount(HMENU menu);
// The item's command id; 0xFFFFFFFF for a sub-menu or a position out of range.
UINT GetMenuItemID(HMENU menu, int position);
HMENU GetSubMenu(HMENU menu, int position);
bool SetMenuDefaultItem(HMENU menu, UINT item, UINT byPosition);

bool SetMenu(HWND hwnd, HMENU menu);
HMENU GetMenu(HWND hwnd);
// The screen rectangle of the window's menu bar item at that position; false
// for another menu or a position past the end (popup items have no place
// until their window shows).
bool GetMenuItemRect(HWND hwnd, HMENU menu, UINT position, Rect* out);
bool DrawMenuBar(HWND hwnd);

// Shows a popup menu at a screen point for the owner window, which gets
// WM_INITMENUPOPUP first. With TPM_RETURNCMD the chosen command (0 for none)
// is returned; otherwise it is posted to the owner as WM_COMMAND.
int TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner, const Rect* ignored);
// Headless runs: the next popups choose these commands in turn (0 = dismissed).
void QueuePopupMenuChoice(UINT command);
// The number of popup menus tracked so far (tests).
int GetTrackedPopupCount();

HACCEL CreateAcceleratorTable(const ACCEL* entries, int count);
bool DestroyAcceleratorTable(HACCEL table);
int CopyAcceleratorTable(HACCEL table, ACCEL* entries, int count);
// A key message matching an entry becomes WM_COMMAND (high word 1) sent to the window.
bool TranslateAccelerator(HWND hwnd, HACCEL table, const MSG* msg);

} // namespace platform

#pragma once

#include "core/text/Strings.h"
#include "platform/controls/lists/TreeView.h"
#include "platform/win/WinTypes.h"
#include "ui/window/Window.h"

// Free functions the dialogs use on their controls and on the message queue.

// Combo boxes and list boxes by handle. Texts are in the current code page.
// Fills the box; a combo box's drop-down becomes as wide as its widest text
// plus 30, a list box scrolls as far as its widest text plus 4.
void FillComboBox(platform::HWND comboBox, const Strings& texts);
void FillListBox(platform::HWND listBox, const Strings& texts);
// Selects the entry of exactly that text (none when absent); gives its index or -1.
int SelectComboString(platform::HWND comboBox, const String& text);
String GetComboBoxText(platform::HWND comboBox, int index);
String GetListBoxText(platform::HWND listBox, int index);
// Replace an entry's text, keeping its item data; nothing at all happens when
// the text is the same (no flicker, the selection stays).
void SetComboBoxText(platform::HWND comboBox, int index, const String& text);
// Also puts the caret back when it was on the entry, and selects it when asked.
void SetListBoxText(platform::HWND listBox, int index, const String& text, bool select);

// List views, tab controls and trees by handle; a bad index reads as empty
// (or -1) and changes nothing.
// The text of a cell (sub-item 0 is the item's label), however long.
String GetListCtrlText(platform::HWND listView, int item, int subItem);
// Sets the cell's text, and the item's image unless image is -1.
bool SetListViewItem(platform::HWND listView, int item, int subItem, const String& text, int image);
// Adds an untitled column of that width at the index.
void InsertListViewColumn(platform::HWND listView, int index, int width);
int GetListViewItemImage(platform::HWND listView, int item);
// The first selected item, -1 when none.
int GetListViewSelection(platform::HWND listView);
// A tab's text, up to 255 characters.
String GetTabText(platform::HWND tabControl, int index);
bool SetTabText(platform::HWND tabControl, int index, const String& text);
// Deletes the item and every sibling after it (nothing for a null item).
void DeleteTreeItems(platform::HWND tree, platform::HTREEITEM item);
// Deletes the item and the siblings after it up to the first one whose text
// is exactly the given one, which is kept and becomes the item. True when the
// end was reached without a match (the item is then null).
bool DeleteTreeItemsUntil(platform::HWND tree, platform::HTREEITEM& item, const String& text);

// The text of a menu item by position (empty when there is none).
String GetMenuText(platform::HMENU menu, int position);
// Gives the item of that command a new text, keeping its id.
void SetMenuCommandText(platform::HMENU menu, unsigned commandId, const String& text);

// Whether a WM_COMMAND notification is a change the page must react to: never
// while the page is hidden; else EN_CHANGE of an edit, BN_CLICKED of a button,
// or a selection change (1) of a combo box or list box.
bool IsChangeNotification(const Window& page, unsigned code, platform::HWND control);

// Handles every message waiting in the thread's queue, the dialog manager
// first, and returns once the queue is empty (long operations call it).
void PumpMessages();

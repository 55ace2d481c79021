#pragma once

#include "platform/gdi/DeviceContext.h"
#include "platform/win/WinTypes.h"

#include <span>
#include <string>
#include <vector>

// Menu items, the four shape styles of drawing, report list views, and the
// text views that show a text file in an edit control.
namespace quorin
{

// Menus.
void GetMenuItemText(platform::HMENU menu, int position, std::string* text);
// Every '|' of the label becomes a tab: the shortcut is shown after it.
void SetMenuItemText(platform::HMENU menu, unsigned command, std::string text);
void EnableMenuItemIf(platform::HMENU menu, unsigned command, bool enable);
void EnableMenuCommand(platform::HMENU menu, unsigned command);
void GrayMenuCommand(platform::HMENU menu, unsigned command);
void CheckMenuCommand(platform::HMENU menu, unsigned command, bool check);

// Shape styles: 0 outline only, 1 filled black, 2 white without outline, 3 the
// current pen and brush combined by exclusive or (drawn twice it goes away).
platform::PenHandle SelectBlackPen(platform::DeviceContext& dc);
void SetShapeStyle(platform::DeviceContext& dc, int style);
void RestoreShapeStyle(platform::DeviceContext& dc, int style);
void DrawRectangleShape(platform::DeviceContext& dc, const platform::Rect& rect, int style);
void DrawEllipseShape(platform::DeviceContext& dc, const platform::Rect& rect, int style);
void DrawPolygonShape(platform::DeviceContext& dc, std::span<const platform::Point> points, int style);
inline int RectWidth(const platform::Rect& rect) { return rect.right - rect.left; }
inline int RectHeight(const platform::Rect& rect) { return rect.bottom - rect.top; }

// Report list views.
void ClearListView(platform::HWND list);
int InsertListViewColumn(platform::HWND list, const std::string& title, int format, int index);
int AppendListViewItemText(platform::HWND list, const std::string& text);
// A row of cells: the first is the item's own text, the others its columns.
int AppendListViewRow(platform::HWND list, const std::vector<std::string>& cells);
int AppendListViewItemData(platform::HWND list, platform::LPARAM value);
platform::LPARAM GetListViewItemData(platform::HWND list, int item);
void SetListViewItemData(platform::HWND list, int item, platform::LPARAM value);
void GetListViewColumnTitle(platform::HWND list, int column, std::string* title);
int CountListViewColumns(platform::HWND list);
// Adds the change to every column, never below 5 pixels.
void WidenListViewColumns(platform::HWND list, int change);
int GetListViewSelection(platform::HWND list);
void SelectListViewItem(platform::HWND list, int item, bool select);
void SelectListViewItemOnly(platform::HWND list, int item);
int IsListViewItemSelected(platform::HWND list, int item);

// Text views. 1 when the whole file is shown; -1 when it was cut at 32,000
// bytes (two line breaks and thirteen dots follow, and the control is made
// read-only so that the cut text can never be saved over the file); 0 when
// the control or the file is missing. Flag 2 turns tabs into the byte 1.
int LoadTextFileIntoDlgItem(platform::HWND dialog, int id, const std::string& path, int flags);
// 1 when written; 0 when the file does not exist, the control is missing or empty.
int SaveDlgItemTextToFile(platform::HWND dialog, int id, const std::string& path);
// The fixed-pitch font of text views (null: the dialog's own).
platform::HFONT& FixedTextFont();

} // namespace quorin

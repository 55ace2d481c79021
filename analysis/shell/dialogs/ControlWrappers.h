#pragma once

#include "platform/win/WinTypes.h"

#include <initializer_list>
#include <string>

// The thin wrappers through which every dialog of the analysis program reads
// and fills its controls, addressed by (dialog, control id). A dialog that has
// no such control is no error: the wrapper returns its "missing" value and
// changes nothing. 32767 is the missing number: an empty field, and no bound.
namespace quorin
{

inline constexpr int MissingNumber = 32767;
inline constexpr double MissingDouble = 32767.0;
// Texts of 32,000 characters and more are shown cut, with a line break and dots.
inline constexpr std::size_t EditTextLimit = 32000;

// Visibility, enabling, focus and buttons.
int HideDlgItem(platform::HWND dialog, int id);
int ShowDlgItem(platform::HWND dialog, int id);
int ShowDlgItemIf(platform::HWND dialog, int id, bool show);
void DisableDlgItem(platform::HWND dialog, int id);
void EnableDlgItem(platform::HWND dialog, int id);
int EnableDlgItemIf(platform::HWND dialog, int id, bool enable);
int IsDlgItemEnabled(platform::HWND dialog, int id);
int FocusDlgItem(platform::HWND dialog, int id);
int CheckDlgItem(platform::HWND dialog, int id, int state);
int IsDlgItemChecked(platform::HWND dialog, int id);

// Texts, edit controls and keys.
// The text cut to size - 1 characters; its length (0 and an empty text when missing).
int GetDlgItemString(platform::HWND dialog, int id, std::string* text, int size);
int GetDlgItemTextLength(platform::HWND dialog, int id);
void SetDlgItemString(platform::HWND dialog, int id, const std::string& text);
void SetDlgItemFont(platform::HWND dialog, int id, platform::HFONT font);
platform::HFONT GetDlgItemFont(platform::HWND dialog, int id);
int SetEditModified(platform::HWND dialog, int id, bool modified);
int IsEditModified(platform::HWND dialog, int id);
int SetEditReadOnly(platform::HWND dialog, int id, bool readOnly);
int SetEditLimit(platform::HWND dialog, int id, int limit);
void SelectEditText(platform::HWND dialog, int id, int start, int end);
int SetEditTabStops(platform::HWND dialog, int id, int count, const int* stops);
long GetDlgItemStyle(platform::HWND dialog, int id);
int SetDlgItemRedraw(platform::HWND dialog, int id, bool redraw);
int SendUpArrowKey(platform::HWND dialog, int id);
int SendDownKey(platform::HWND dialog, int id);

// Numbers in fields: decimal, leading blanks skipped, an optional sign, the digits.
int ReadDlgItemInt(platform::HWND dialog, int id, int* value);
int ReadDlgItemCount(platform::HWND dialog, int id);
int ReadDlgItemClamped(platform::HWND dialog, int id, int lowerBound, int upperBound);
double GetDlgItemDouble(platform::HWND dialog, int id);
void SetDlgItemNumber(platform::HWND dialog, int id, int value);
void SetDlgItemIntOrBlank(platform::HWND dialog, int id, int value);
void SetDlgItemDouble(platform::HWND dialog, int id, double value);
// The decimal integer at the start of a text (0 without digits), within int.
int ParseLeadingInt(const std::string& text);

// List boxes.
int AddListString(platform::HWND dialog, int id, const std::string& text);
int AddListStringOnce(platform::HWND dialog, int id, const std::string& text);
int InsertListString(platform::HWND dialog, int id, int index, const std::string& text);
void ReplaceListItem(platform::HWND dialog, int id, int index, const std::string& text);
int DeleteListItem(platform::HWND dialog, int id, int index);
int DeleteSelectedListItems(platform::HWND dialog, int id);
int ClearList(platform::HWND dialog, int id);
int GetListCount(platform::HWND dialog, int id);
void GetListItemText(platform::HWND dialog, int id, int index, std::string* text);
int FindListString(platform::HWND dialog, int id, const std::string& text, int start);
int GetListSelection(platform::HWND dialog, int id);
int SetListSelection(platform::HWND dialog, int id, int index);
int IsListItemSelected(platform::HWND dialog, int id, int index);
int SelectListItems(platform::HWND dialog, int id, int index, bool select);
int GetListSelectedCount(platform::HWND dialog, int id);
int SetListCaret(platform::HWND dialog, int id, int index);
int GetListCaret(platform::HWND dialog, int id);
int SetListTabStops(platform::HWND dialog, int id, int count, const int* stops);
void FitListHorizontalExtent(platform::HWND dialog, int id);
// A list whose lines stand in columns: the shared fixed font (when made) and
// a horizontal extent of the given pixels.
void ShowListInFixedFont(platform::HWND dialog, int id, int extent);

// Combo boxes.
void AddComboString(platform::HWND dialog, int id, const std::string& text);
int AddComboStringOnce(platform::HWND dialog, int id, const std::string& text);
int DeleteComboItem(platform::HWND dialog, int id, int index);
void ClearCombo(platform::HWND dialog, int id);
int GetComboCount(platform::HWND dialog, int id);
void GetComboItemText(platform::HWND dialog, int id, int index, std::string* text);
int FindComboString(platform::HWND dialog, int id, const std::string& text);
int GetComboSelection(platform::HWND dialog, int id);
int SetComboSelection(platform::HWND dialog, int id, int index);
int SetComboItemData(platform::HWND dialog, int id, int index, int value);
void FitComboDropWidth(platform::HWND dialog, int id);

// Geometry and windows.
void GetDlgItemRect(platform::HWND dialog, int id, platform::Rect* rect);
void MoveDlgItem(platform::HWND dialog, int id, const platform::Rect& rect);
// Moves each item by (dx, dy) and widens it by grow and heightens it by growHeight.
void ShiftDlgItems(platform::HWND dialog, std::initializer_list<int> ids, int dx, int dy, int grow, int growHeight);
void GetCursorPosInWindow(platform::HWND window, platform::Point* point);
void SendCommand(platform::HWND window, int command);
void SetRedraw(platform::HWND window, bool redraw);
// 1 while no left-button release, left double-click, right-button press or
// release waits in the queue (nothing is removed).
int NoMouseButtonPending();

} // namespace quorin

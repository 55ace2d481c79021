#pragma once

#include "platform/win/WinTypes.h"

#include <string>

// What the grid's in-place editors (the edit field and the list) share.

// The window text shown for a cell's UTF-8 text, and back.
std::string ToWindowText(const std::string& utf8);
std::string FromWindowText(const std::string& text);
// Keys that leave the editor for a neighbouring cell.
bool IsLeavingKey(platform::WPARAM key);
// Tells the editor's owner (or else its parent) that editing of the cell
// ended, with the key that ended it and the editor's window text.
void SendEndEditNotice(platform::HWND editor, int row, int column, int lastKey, const std::string& windowText);

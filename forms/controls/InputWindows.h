#pragma once

#include "core/text/String.h"
#include "platform/gdi/Geometry.h"
#include "platform/win/WinTypes.h"

class Font;

// The native entry windows of the answer controls: the platform's standard
// controls subclassed by window procedure. Each asks for all keys and hands
// the characters the form moves with to its parent window as the same
// WM_CHAR (same key code and flags).

// "Edit": Tab, and Enter unless the box was made with ES_WANTRETURN, go to
// the parent and are not processed.
platform::HWND CreateInputEditBox(platform::HWND parent, platform::DWORD style, const platform::Rect& rect, int id,
                                  Font& font);
// "ComboBox" and "ListBox": every character goes to the parent first; Tab,
// Enter, blank and digits stop there, so that letters still select by their
// first letter while numbers are left to the answer control.
platform::HWND CreateInputComboBox(platform::HWND parent, platform::DWORD style, const platform::Rect& rect, int id,
                                   Font& font);
platform::HWND CreateInputListBox(platform::HWND parent, platform::DWORD style, const platform::Rect& rect, int id,
                                  Font& font);
// "SysDateTimePick32": Tab and Enter go to the parent and are not processed.
platform::HWND CreateInputDateBox(platform::HWND parent, platform::DWORD style, const platform::Rect& rect, int id,
                                  Font& font);

// The text of a window, and setting it.
String GetInputWindowText(platform::HWND hwnd);

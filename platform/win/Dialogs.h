#pragma once

#include <functional>

#include "platform/win/Resources.h"
#include "platform/win/WinConstants.h"
#include "platform/win/WinTypes.h"

// The dialog manager: dialogs made from templates (controls by class, id,
// text, rectangle in dialog units, styles), modal and modeless, the default
// push button, and keyboard navigation (Tab and Shift+Tab by tab stop, arrows
// inside groups, Enter to the default button, Escape to cancel, mnemonics).

namespace platform {

// The class of dialogs made without a class of their own.
constexpr const char* DialogClassName = "#32770";

HWND CreateDialogIndirectParam(HINSTANCE instance, const DialogTemplate* dialog, HWND owner, DLGPROC proc, LPARAM param);
HWND CreateDialogParam(HINSTANCE instance, const char* nameOrId, HWND owner, DLGPROC proc, LPARAM param);
// Modal: the owner is disabled while the dialog runs its own message loop; the
// end code is EndDialog's, or -1 when the dialog could not be made.
INT_PTR DialogBoxIndirectParam(HINSTANCE instance, const DialogTemplate* dialog, HWND owner, DLGPROC proc, LPARAM param);
INT_PTR DialogBoxParam(HINSTANCE instance, const char* nameOrId, HWND owner, DLGPROC proc, LPARAM param);
// Runs the modal loop of a dialog already made (hidden) until it ends; each
// message goes first to the filter (true = handled), then to the dialog
// manager. The owner is disabled meanwhile; the dialog is destroyed at the end.
INT_PTR RunModalDialog(HWND dialog, HWND owner, const std::function<bool(MSG&)>& filter);
bool EndDialog(HWND dialog, INT_PTR result);
// True once EndDialog was called; the code it was given goes to result.
bool IsDialogEnded(HWND dialog, INT_PTR* result = nullptr);
// The procedure of every dialog window: the dialog procedure first, then the defaults.
LRESULT DefDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// A window procedure of a class derived from the dialog class calls this for the defaults.
LRESULT DialogDefaults(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// Lets a window created by other means (a property page) act as a dialog of the manager.
bool AttachDialogProc(HWND hwnd, DLGPROC proc);

HWND GetDlgItem(HWND dialog, int id);
LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam);
bool SetDlgItemText(HWND dialog, int id, const char* text);
int GetDlgItemText(HWND dialog, int id, char* buffer, int size);
bool SetDlgItemInt(HWND dialog, int id, int value, bool isSigned);
int GetDlgItemInt(HWND dialog, int id, bool* translated, bool isSigned);
bool CheckDlgButton(HWND dialog, int id, UINT check);
UINT IsDlgButtonChecked(HWND dialog, int id);
bool CheckRadioButton(HWND dialog, int first, int last, int check);

// Keyboard handling of a dialog's messages; true when the message was for it
// (it has then been handled: translated and dispatched or turned into navigation).
bool IsDialogMessage(HWND dialog, MSG* msg);
HWND GetNextDlgTabItem(HWND dialog, HWND control, bool previous);
HWND GetNextDlgGroupItem(HWND dialog, HWND control, bool previous);
// Moves the focus as the dialog manager does (the default button follows it).
void GotoDlgCtrl(HWND dialog, HWND control);

// Base units of the UI font (low word width, high word height), and a
// rectangle converted from the dialog's units to pixels.
long GetDialogBaseUnits();
bool MapDialogRect(HWND dialog, Rect* rect);
// The font given to the dialog's controls (null: the UI font).
HFONT GetDialogFont(HWND dialog);
// The UI font ("MS Sans Serif" 8 points).
HFONT GetUIFont();

} // namespace platform

#pragma once

#include "platform/win/WinTypes.h"

// The one way the table dialogs run: the result table they edit handed to
// the dialog, its steps (opening, a command, OK) called on it, and whether
// the dialog ended with OK kept in LastDialogOk.
namespace quorin
{

struct ResultTable;

using TableDialogInit = void (*)(platform::HWND dialog, ResultTable& table);
// True when the command was the dialog's.
using TableDialogCommand = bool (*)(platform::HWND dialog, ResultTable& table, int id);
// OK: false keeps the dialog open (a refused entry).
using TableDialogStore = bool (*)(platform::HWND dialog, ResultTable& table);

// The procedure body of a table dialog: the table comes as the opening's
// parameter; OK and Cancel end it (OK once store accepted).
platform::INT_PTR RunTableDialogStep(platform::HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                     platform::LPARAM lParam, TableDialogInit init, TableDialogCommand command,
                                     TableDialogStore store);
// The table the dialog edits.
ResultTable* DialogResultTable(platform::HWND dialog);

// Runs the template on the table: 1 after OK, else 0.
[[nodiscard]] int RunTableDialog(const char* templateName, platform::DLGPROC proc, ResultTable& table);
// The same on the current result; 0 without one.
[[nodiscard]] int RunCurrentTableDialog(const char* templateName, platform::DLGPROC proc);

} // namespace quorin

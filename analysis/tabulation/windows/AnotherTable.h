#pragma once

#include "platform/win/WinTypes.h"

// "Autre" of the analysis window: the window closes and the command that
// chooses a table of the same kind runs (a table of counts: its dialog on
// the table's text).
namespace quorin
{

// The analysis-stage command choosing a table of the kind; 0 for a kind
// that has none (kind 15 opens the dialog of the table of counts instead).
int AnotherTableCommand(int kind);
// Whether "Autre" can act on a table of the kind: its command is installed.
bool CanOpenAnotherTable(int kind);
// Closes the window (no next view) and runs the kind's command; 1 when it did.
int OpenAnotherTable(platform::HWND window);

} // namespace quorin

#pragma once

#include <string>

// The main window's status line: a status bar along the bottom of its client
// area, shown while it holds a message ("Enquête enregistrée" after a save
// that the user did not ask for by name). The next command of the main
// window hides it again. While it shows, the views fit above it; hiding it
// moves no window (a view moved under a command loses the keys the window
// manager was giving it), the views fit the whole area again at their next
// fitting.
namespace quorin
{

// Shows the text (in the program's code page) in the status line, made at
// its first use; nothing without a main window.
void ShowStatusMessage(const std::string& text);
// Hides the status line.
void HideStatusMessage();
// The text shown, empty while the status line is hidden.
std::string StatusMessage();
// The height the status line takes from the client area, 0 while hidden.
int StatusLineHeight();
// The main window's size changed: the status line follows its width.
void FitStatusLine();

} // namespace quorin

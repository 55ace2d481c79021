#pragma once

#include "platform/win/WinTypes.h"

// The program's main window and the owner of its dialogs and message boxes.
namespace quorin
{

// Set by the main window when it is created and cleared when it goes.
platform::HWND& MainWindow();
// The main window's last active pop-up (a window it owns that is active), the
// main window itself, or the desktop when there is no main window yet.
platform::HWND GetDialogOwner();

} // namespace quorin

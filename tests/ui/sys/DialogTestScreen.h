#pragma once

#include <string>

#include "platform/display/HeadlessDisplay.h"
#include "platform/win/WinTypes.h"

// The screen the desktop dialogs are driven on: the dialog is the active
// window while its modal loop runs the queued steps.

namespace dialogtest {

// Closes what an earlier test left open and puts a fresh headless display in place.
void FreshScreen();
platform::HeadlessDisplay& Screen();
platform::HWND Dialog();
platform::HWND Item(int id);
// Replaces a field's text by typing, as a user would.
void QueueTypeInto(int id, const std::string& text);

} // namespace dialogtest

#pragma once

#include <string>
#include <vector>

#include "platform/win/WinTypes.h"

// Small controls and a message recorder for the window layer's tests: enough
// of a button, an edit box and a label for the dialog manager to work with.

namespace testwin {

struct Seen
{
    platform::HWND hwnd;
    platform::UINT message;
    platform::WPARAM wParam;
    platform::LPARAM lParam;
};

// Every message that a recording window or a test control receives, in order.
std::vector<Seen>& Log();
// The log as "name:message" lines (names given by Name), only the given messages.
std::vector<std::string> Trace(const std::vector<platform::UINT>& messages);
void Name(platform::HWND hwnd, const std::string& name);
std::string NameOf(platform::HWND hwnd);
std::string Join(const std::vector<std::string>& lines);

// Registers "Recorder" (records everything, DefWindowProc otherwise) and the
// test controls "Button", "Edit" and "Static" once.
void RegisterTestClasses();
// Installs a fresh headless display and clears the log and the message boxes.
void Reset();
// Runs the thread's loop until the predicate holds or the time is up; false on time-out.
bool PumpUntil(bool (*done)(), int milliseconds = 30000);
void PumpPending();

} // namespace testwin

#pragma once

#include "platform/win/WinTypes.h"

#include <functional>
#include <map>
#include <string>

// The dialog "Gérer les observations" over the list of ManagementPanel.h:
// its rows drawn two cells each, a click in column 1 of a function's row
// closing it, and the chosen function run afterwards.
namespace quorin
{

inline constexpr const char* ManagementPanelTemplate = "IDD_001_GESTION";

// The named tools of the list that live above the shell (the data tools'
// dialogs), by their function's name; a tool nobody installed does nothing.
std::map<std::string, std::function<int(int action)>>& ManagementTools();

// Shows the dialog and runs the chosen entry.
void ShowManagementPanel();
// Runs the function of an entry code (any other code does nothing); the
// function's result, 0 when nothing ran.
int RunManagementEntry(int code);
platform::INT_PTR ManagementPanelProc(platform::HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                      platform::LPARAM lParam);

} // namespace quorin

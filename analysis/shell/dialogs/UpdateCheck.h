#pragma once

#include "platform/win/WinTypes.h"

#include <functional>
#include <string>

// The software update check. The finding and downloading is the update
// library's ("QvnMaj", from the Modules folder only); the program asks, calls
// it and shows its answer. A downloaded update is never started by the
// program: its folder is opened with the desktop's opener and the user
// installs it.
namespace quorin
{

struct UpdateState
{
    std::string downloadedUpdatePath;
    std::string updateMessageText;
    bool libraryLoadedLastCheck = false; // whether the last check loaded the library
};

UpdateState& Updates();

// The library's result, -3 when it is absent, -1 when it cannot be loaded,
// -2 without its entry point.
int CallUpdateLibrary();
// Mode 0 asks whether to check, 1 whether to install, 2 shows the library's
// message; true when it ended with OK.
bool ShowUpdateDialog(int mode);
void CheckForUpdate();

// The distributor's page for a version and a product title (blanks removed).
std::string DistributorUpdateAddress(const std::string& version, const std::string& productTitle);
// The maker's update page ("/v50/maj.htm" on the update host).
std::string UpdatePageAddress();

// What is done with a downloaded update: its folder handed to the desktop's
// opener (a test records it).
std::function<bool(const std::string& folder)>& UpdateFolderOpener();

platform::INT_PTR UpdateDialogProc(platform::HWND, platform::UINT, platform::WPARAM, platform::LPARAM);

} // namespace quorin

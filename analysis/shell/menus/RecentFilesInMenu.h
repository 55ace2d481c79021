#pragma once

#include "analysis/shell/settings/Settings.h"
#include "platform/win/WinTypes.h"

#include <string>
#include <vector>

// The recent surveys in the File menu of the menu bar (the first of the stage
// menus): "&1 path" ... with commands 10000 and on, and a separator of their
// own, just above "Quitter" (command 9).
namespace quorin
{

class FileMenuRecentFiles : public RecentFilesMenu
{
public:
    bool HasFileMenu() const override;
    void ShowRecentFiles(const std::vector<std::string>& labels) override;

private:
    // The menu they were put into and how many: a menu bar built again
    // comes without them.
    platform::HMENU shownIn = nullptr;
    int shownCount = -1;
};

// Installs the File menu's recent files for the program (Service<RecentFilesMenu>).
void InstallRecentFilesMenu();

} // namespace quorin

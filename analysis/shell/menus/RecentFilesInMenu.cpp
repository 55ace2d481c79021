/*
 * Keeps the recent files listed in the File menu, just above the exit command and followed by a
 * separator. The place is found by searching for that command, so other items may come and go
 * above the list. The menu handle comes from StageMenus(), which SetUpMenus must have filled. The
 * object remembers which menu it filled and with how many entries, so that the next call can take
 * them out.
 */
#include "analysis/shell/menus/RecentFilesInMenu.h"

#include "analysis/shell/menus/MenuBar.h"
#include "core/Service.h"
#include "platform/win/Menus.h"
#include "platform/win/WinConstants.h"

namespace quorin
{

namespace
{

constexpr unsigned ExitCommand = 9;
constexpr unsigned FirstRecentFileCommand = 10000;

platform::HMENU FileMenuOfTheBar() { return StageMenus().menus[FileMenu]; }

int PositionOfCommand(platform::HMENU menu, unsigned command)
{
    for (int i = 0, count = platform::GetMenuItemCount(menu); i < count; ++i)
        if (platform::GetSubMenu(menu, i) == nullptr && platform::GetMenuItemID(menu, i) == command)
            return i;
    return -1;
}

} // namespace

bool FileMenuRecentFiles::HasFileMenu() const { return FileMenuOfTheBar() != nullptr; }

// With "Quitter" at position 8, three labels take 8 to 10, the separator 11, and "Quitter" moves
// to 12; the next call deletes four items. A rebuilt menu has another handle, so nothing is
// deleted from it.
void FileMenuRecentFiles::ShowRecentFiles(const std::vector<std::string>& labels)
{
    const platform::HMENU menu = FileMenuOfTheBar();
    if (menu == nullptr)
        return;
    // The entries shown before and their separator, the items just above "Quitter".
    if (menu == shownIn)
        for (int n = 0; n <= shownCount; ++n)
        {
            // Searched again each time, because every deletion moves the command up by one.
            const int exit = PositionOfCommand(menu, ExitCommand);
            if (exit < 1)
                break;
            (void)platform::DeleteMenu(menu, static_cast<platform::UINT>(exit - 1), platform::MF_BYPOSITION);
        }
    const int exit = PositionOfCommand(menu, ExitCommand);
    if (exit < 0)
        return;
    int position = exit;
    for (std::size_t i = 0; i < labels.size(); ++i)
        (void)platform::InsertMenu(menu, static_cast<platform::UINT>(position++),
                                   platform::MF_BYPOSITION | platform::MF_STRING,
                                   FirstRecentFileCommand + static_cast<unsigned>(i), labels[i].c_str());
    (void)platform::InsertMenu(menu, static_cast<platform::UINT>(position), platform::MF_BYPOSITION | platform::MF_SEPARATOR,
                               0, nullptr);
    shownIn = menu;
    shownCount = static_cast<int>(labels.size());
}

void InstallRecentFilesMenu()
{
    static FileMenuRecentFiles menu;
    Service<RecentFilesMenu>::Install(&menu);
}

} // namespace quorin

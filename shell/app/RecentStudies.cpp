/*
 * Keeps the recent-study list in order and shows it as numbered items in a menu. The menu
 * functions take the paths as an argument and find their place by command id, so the items can be
 * rebuilt after each change of the list.
 */
#include "shell/app/RecentStudies.h"

#include "core/io/File.h"
#include "platform/win/Menus.h"
#include "platform/win/WinConstants.h"

#include <algorithm>
#include <string>

void RecentStudies::Add(const String& path)
{
    // An equal path is removed first, so reopening a study moves it to the head instead of listing
    // it twice.
    paths.erase(std::remove_if(paths.begin(), paths.end(), [&](const String& p) { return p == path; }),
                paths.end());
    paths.insert(paths.begin(), path);
    if (paths.size() > MaximumCount)
        paths.resize(MaximumCount);
}

void RecentStudies::Assign(const std::vector<String>& list)
{
    paths.clear();
    // Read back in reverse so that the first stays the most recent.
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        if (!it->IsEmpty())
            Add(*it);
}

String FormatRecentStudyItem(int number, const String& path)
{
    const File file(path);
    const String folder = file.GetDirectory().AbbreviatePath(20);
    return String("&") + String(std::to_string(number).c_str()) + " " + String(file.GetName()) + " (" + folder + ")";
}

namespace
{

int FindRecentPlaceholder(platform::HMENU menu)
{
    const int count = platform::GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i)
        if (platform::GetMenuItemID(menu, i) == FirstRecentStudyCommand)
            return i;
    return -1;
}

} // namespace

bool UpdateRecentStudiesMenu(platform::HMENU menu, const std::vector<String>& paths)
{
    using namespace platform;
    const int position = FindRecentPlaceholder(menu);
    if (position < 0)
        return false;
    UINT id = FirstRecentStudyCommand;
    while (position < GetMenuItemCount(menu) && GetMenuItemID(menu, position) == id)
    {
        // The position stays fixed because each deletion moves the next item up into it; the id
        // advances, so a run of 35094, 35095 goes and the first other id stops the loop.
        DeleteMenu(menu, static_cast<UINT>(position), MF_BYPOSITION);
        ++id;
    }
    if (paths.empty())
    {
        // The disabled item keeps the id 35094, so the next update can find its place again.
        InsertMenu(menu, static_cast<UINT>(position), MF_BYPOSITION | MF_STRING | MF_GRAYED, FirstRecentStudyCommand,
                   "...");
        return true;
    }
    for (size_t n = 0; n < paths.size(); ++n)
    {
        const String text = FormatRecentStudyItem(static_cast<int>(n) + 1, paths[n]);
        InsertMenu(menu, static_cast<UINT>(position + static_cast<int>(n)), MF_BYPOSITION | MF_STRING,
                   FirstRecentStudyCommand + n, text.GetText());
    }
    return true;
}

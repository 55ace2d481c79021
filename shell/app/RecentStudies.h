#pragma once

#include "core/text/String.h"
#include "platform/win/WinTypes.h"

#include <vector>

// The recent studies: full paths, most recent first, at most four, no two
// equal. Paths are compared exactly (file names are case-sensitive here).
class RecentStudies
{
public:
    static constexpr int MaximumCount = 4;

    // A study opened or saved under a name goes to the head.
    void Add(const String& path);
    void Assign(const std::vector<String>& paths);
    const std::vector<String>& Get() const { return paths; }
    bool IsEmpty() const { return paths.empty(); }

private:
    std::vector<String> paths;
};

// The first id of the recent-study items; the menu holds a placeholder of it.
constexpr platform::UINT FirstRecentStudyCommand = 35094;

// "&1 name.hyp (folder)": the file name and its folder shortened to 20 characters.
String FormatRecentStudyItem(int number, const String& path);

// Replaces the placeholder (and the items that follow it with the next ids)
// by one item per study, or by one disabled "..." when there is none. False
// when the menu has no item 35094.
bool UpdateRecentStudiesMenu(platform::HMENU menu, const std::vector<String>& paths);

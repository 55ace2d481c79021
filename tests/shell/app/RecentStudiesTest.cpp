/*
 * Checks the list of recent studies as plain data, then the menu items made from it. Joined turns
 * a list into one string, so order and content are compared at once, and ReadMenu copies a menu
 * into simple records by position. The menu test updates the same menu several times, because each
 * update has to find and replace what the one before it left.
 */
#include "shell/app/RecentStudies.h"

#include "platform/win/Menus.h"
#include "platform/win/WinConstants.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

// Each path is followed by ";", so an empty entry would still show.
std::string Joined(const std::vector<String>& paths)
{
    std::string out;
    for (const String& p : paths)
        out += std::string(p.GetText()) + ";";
    return out;
}

TEST(RecentStudiesTest, KeepsTheLastFourMostRecentFirstWithoutDuplicates)
{
    RecentStudies recent;
    for (const char* p : {"/e/1.hyp", "/e/2.hyp", "/e/3.hyp", "/e/4.hyp", "/e/5.hyp"})
        recent.Add(p);
    EXPECT_EQ(Joined(recent.Get()), "/e/5.hyp;/e/4.hyp;/e/3.hyp;/e/2.hyp;");
    // A path already in the list moves to the head instead of being added again, so the length
    // stays at four and nothing drops off.
    recent.Add("/e/4.hyp");
    EXPECT_EQ(Joined(recent.Get()), "/e/4.hyp;/e/5.hyp;/e/3.hyp;/e/2.hyp;");
    // Exact comparison: another letter case is another file.
    recent.Add("/E/3.hyp");
    EXPECT_EQ(Joined(recent.Get()), "/E/3.hyp;/e/4.hyp;/e/5.hyp;/e/3.hyp;");
}

TEST(RecentStudiesTest, AssignKeepsOrderAndDropsEmptyAndDuplicates)
{
    RecentStudies recent;
    // Of seven entries the empty one and the second "/a.hyp" go, and the limit of four then cuts
    // "/e.hyp". Unlike repeated Add calls, the first entry given stays first.
    recent.Assign({"/a.hyp", "", "/b.hyp", "/a.hyp", "/c.hyp", "/d.hyp", "/e.hyp"});
    EXPECT_EQ(Joined(recent.Get()), "/a.hyp;/b.hyp;/c.hyp;/d.hyp;");
}

struct MenuItem
{
    platform::UINT id;
    std::string text;
    bool grayed;
};

std::vector<MenuItem> ReadMenu(platform::HMENU menu)
{
    std::vector<MenuItem> items;
    for (int i = 0; i < platform::GetMenuItemCount(menu); ++i)
    {
        char buffer[256] = {};
        platform::GetMenuString(menu, static_cast<platform::UINT>(i), buffer, sizeof buffer, platform::MF_BYPOSITION);
        const bool grayed = (platform::GetMenuState(menu, static_cast<platform::UINT>(i), platform::MF_BYPOSITION)
                             & platform::MF_GRAYED) != 0;
        items.push_back({platform::GetMenuItemID(menu, i), buffer, grayed});
    }
    return items;
}

TEST(RecentStudiesTest, MenuItemsReplaceThePlaceholderEachTime)
{
    using namespace platform;
    HMENU menu = CreatePopupMenu();
    AppendMenu(menu, MF_STRING, 57601, "&Ouvrir...");
    // This command number marks the place of the recent studies; the text "Etudes" is replaced by
    // the first update.
    AppendMenu(menu, MF_STRING, FirstRecentStudyCommand, "Etudes");
    AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenu(menu, MF_STRING, 57665, "&Quitter");

    // An empty list still leaves one greyed item. The next update needs it to find its place
    // between the other items.
    ASSERT_TRUE(UpdateRecentStudiesMenu(menu, {}));
    std::vector<MenuItem> items = ReadMenu(menu);
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[1].text, "...");
    EXPECT_TRUE(items[1].grayed);

    const std::vector<String> paths = {"/home/ana/etudes/2026/printemps/vente.hyp", "/e/b.hyp", "/e/c.hyp",
                                       "/e/d.hyp"};
    ASSERT_TRUE(UpdateRecentStudiesMenu(menu, paths));
    ASSERT_TRUE(UpdateRecentStudiesMenu(menu, paths)); // again: no doubles
    items = ReadMenu(menu);
    // Three fixed items plus four studies; a second update that added instead of replacing would
    // give more.
    ASSERT_EQ(items.size(), 7u);
    for (int n = 0; n < 4; ++n)
    {
        EXPECT_EQ(items[1 + n].id, FirstRecentStudyCommand + n);
        EXPECT_FALSE(items[1 + n].grayed);
        EXPECT_EQ(items[1 + n].text.substr(0, 3), "&" + std::to_string(n + 1) + " ");
    }
    EXPECT_EQ(items[2].text, "&2 b.hyp (/e)");
    const std::string first = items[1].text;
    EXPECT_EQ(first.rfind("&1 vente.hyp (", 0), 0u) << first;
    // "&1 vente.hyp (" is 14 characters long, and taking 15 off the size also drops the closing
    // bracket, which leaves the folder alone. The full folder has 31 characters, so it must have
    // been shortened to fit 20.
    const std::string folder = first.substr(14, first.size() - 15);
    EXPECT_LE(folder.size(), 20u) << folder;
    // The last fixed item has moved from position 3 to 6, behind the studies and the separator.
    EXPECT_EQ(items[6].id, 57665u);

    ASSERT_TRUE(UpdateRecentStudiesMenu(menu, {}));
    EXPECT_EQ(ReadMenu(menu).size(), 4u);
    DestroyMenu(menu);
}

} // namespace

/*
 * Checks the menu wrapper: reading and setting item texts, translating a whole menu tree, and the
 * difference between an owned and a borrowed handle. The fixture writes a translation table to a
 * temporary file and loads it, and takes it away again after each test. The translation test
 * builds nested menus with platform calls, translates them once through the wrapper, and compares
 * every position with a table.
 */
#include "ui/window/MenuHandle.h"

#include "core/io/FileSystem.h"
#include "platform/win/Menus.h"
#include "platform/win/WinConstants.h"
#include "ui/texts/Translation.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

using namespace platform;

namespace
{

class MenuHandleTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        String path = GetRunTempFolder() + "/menu-translation.txt";
        std::ofstream out(path.GetText(), std::ios::binary);
        out << "&Fichier\t&File\n&Ouvrir...\t&Open...\nFermer\tClose\nRécents\tRecent\n=\tEquals\nAide\t=\n";
        // Closed by hand, because the stream lives until the end of the function and the table is
        // loaded on the next line, when all of it must be in the file.
        out.close();
        LoadMainTranslation(path);
    }
    void TearDown() override { ResetTranslations(); }
};

TEST_F(MenuHandleTest, TranslatesItemsAndSubMenusKeepingIdsStatesAndPopups)
{
    // The menus are filled from the inside out: each popup has its items before it is attached to
    // the menu above.
    HMENU bar = CreateMenu();
    HMENU file = CreatePopupMenu();
    HMENU recent = CreatePopupMenu();
    ASSERT_TRUE(AppendMenu(recent, MF_STRING, 301, "Fermer"));
    ASSERT_TRUE(AppendMenu(file, MF_STRING | MF_CHECKED, 101, "&Ouvrir..."));
    ASSERT_TRUE(AppendMenu(file, MF_SEPARATOR, 0, nullptr));
    ASSERT_TRUE(AppendMenu(file, MF_POPUP, reinterpret_cast<UINT_PTR>(recent), String(Literal("Récents")).GetText()));
    ASSERT_TRUE(AppendMenu(file, MF_STRING | MF_GRAYED, 102, "Fermer"));
    ASSERT_TRUE(AppendMenu(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "&Fichier"));
    ASSERT_TRUE(AppendMenu(bar, MF_STRING, 900, "Aide"));

    // The wrapper owns the bar. Destroying a menu also destroys the popups attached to it, so the
    // other two need no owner.
    MenuHandle menu(bar, true);
    TranslateMenu(menu);

    struct Case
    {
        HMENU menu;
        int position;
        const char* text;
        UINT id;       // 0xFFFFFFFF for a popup
        UINT state;    // the state bits that must be there
        HMENU sub;
    } cases[] = {
        {bar, 0, "&File", 0xFFFFFFFFu, MF_POPUP, file},
        {bar, 1, "Aide", 900, 0, nullptr}, // "=" keeps the French text
        {file, 0, "&Open...", 101, MF_CHECKED, nullptr},
        {file, 1, "", 0, MF_SEPARATOR, nullptr},
        {file, 2, "Recent", 0xFFFFFFFFu, MF_POPUP, recent},
        {file, 3, "Close", 102, MF_GRAYED, nullptr},
        {recent, 0, "Close", 301, 0, nullptr}, // a sub-menu of a sub-menu
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        // Only borrows the handle, so leaving the loop body does not destroy the menu under test.
        MenuHandle m(c.menu);
        EXPECT_STREQ(m.GetItemText(c.position).GetText(), c.text);
        if (c.state != MF_SEPARATOR)
        {
            EXPECT_EQ(GetMenuItemID(c.menu, c.position), c.id);
        }
        // Only the bits named in the row are compared; other bits may be set. A row with state 0
        // therefore asks for nothing here.
        EXPECT_EQ(GetMenuState(c.menu, static_cast<UINT>(c.position), MF_BYPOSITION) & c.state, c.state);
        EXPECT_EQ(GetSubMenu(c.menu, c.position), c.sub);
    }
    // Translated twice, nothing more changes: "&File" is no French source.
    TranslateMenu(menu);
    // The table has "&Fichier" as a source but not "&File", so a second run finds nothing to
    // replace.
    EXPECT_STREQ(menu.GetItemText(0).GetText(), "&File");
}

TEST_F(MenuHandleTest, LongTextsAndMissingItems)
{
    HMENU popup = CreatePopupMenu();
    // With its terminator this text takes exactly 32 bytes; the other one is far longer. Both must
    // come back whole.
    const std::string thirtyOne(31, 'a');
    const std::string long200(200, 'b');
    ASSERT_TRUE(AppendMenu(popup, MF_STRING, 1, thirtyOne.c_str()));
    ASSERT_TRUE(AppendMenu(popup, MF_STRING, 2, long200.c_str()));
    MenuHandle menu(popup, true);
    EXPECT_EQ(std::string(menu.GetItemText(0).GetText()), thirtyOne);
    EXPECT_EQ(std::string(menu.GetItemText(1).GetText()), long200);
    EXPECT_TRUE(menu.GetItemText(2).IsEmpty());
    EXPECT_TRUE(menu.GetItemText(-1).IsEmpty());
    EXPECT_FALSE(menu.SetItemText(5, "x"));
    // Item 0 is a plain text item, so the wrapper for its sub-menu holds a null handle.
    EXPECT_EQ(menu.GetSubMenu(0).GetHandle(), nullptr);
    MenuHandle none(nullptr);
    EXPECT_EQ(none.GetItemCount(), 0);
    // A null menu has no items, so translating it must simply return.
    TranslateMenu(none);
}

TEST_F(MenuHandleTest, AnOwnedMenuIsDestroyedAndABorrowedOneIsNot)
{
    HMENU owned = CreatePopupMenu();
    HMENU borrowed = CreatePopupMenu();
    {
        // Both wrappers end with this block: the first takes its menu along, the second leaves it
        // to the test, which destroys it below.
        MenuHandle a(owned, true);
        MenuHandle b(borrowed);
    }
    EXPECT_FALSE(IsMenu(owned));
    EXPECT_TRUE(IsMenu(borrowed));
    DestroyMenu(borrowed);
}

} // namespace

/*
 * Runs the shell's helpers for edit fields, menus, list views and rectangle drawing against real
 * controls and an in-memory bitmap, then reads the result back through the platform's own calls.
 * The edit and list tests share the dialog that the base fixture supplies, while the menu and
 * drawing tests create what they need. Files are written under the fixture's root folder, so
 * loading and saving can be compared byte for byte. Several checks build on the state left by the
 * step before them, so the order inside a test matters.
 */
#include "ShellTestSupport.h"

#include "TestShellResources.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/dialogs/MenusAndViews.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/image/Bitmap.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Menus.h"
#include "platform/win/Messages.h"
#include "platform/controls/lists/ListView.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <array>
#include <filesystem>

using namespace quorin;
using platform::HWND;

namespace
{

// Control ids inside the fixture's dialog. Tests pass the edit field's id together with the
// dialog, but turn the list's id into a window handle first, because the list helpers take the
// handle itself.
constexpr int Edit = 101, ListView = 106;

class MenusAndViewsTest : public ControlsDialogFixture
{
protected:
    std::string EditText()
    {
        std::string text;
        // The limit has to exceed the longest text a test loads. A cut file gives 32000 characters
        // plus a 17-character ending, 32017 in all, so 40000 leaves room and a wrong length still
        // shows up in the comparison.
        GetDlgItemString(dialog, Edit, &text, 40000);
        return text;
    }
};

TEST_F(MenusAndViewsTest, TextFilesShowWholeOrCut)
{
    std::string content;
    for (int i = 0; content.size() < 40000; i++)
        content += "ligne " + std::to_string(i) + "\r\n";
    // The loop overshoots by part of a line, so the text is trimmed to exactly 40000 bytes, which
    // is 8000 above the limit of 32000.
    content.resize(40000);
    const std::string big = WriteFile("journal.txt", content);
    EXPECT_EQ(LoadTextFileIntoDlgItem(dialog, Edit, big, 0), -1);
    const std::string shown = EditText();
    // A result of -1 means the file was cut: the field holds the first 32000 bytes followed by the
    // dotted ending. It also becomes read-only, since saving the shortened text would lose the
    // rest of the file.
    EXPECT_TRUE(shown == content.substr(0, 32000) + "\r\n\r\n.............") << shown.size();
    EXPECT_TRUE(GetDlgItemStyle(dialog, Edit) & platform::ES_READONLY);
    EXPECT_EQ(IsEditModified(dialog, Edit), 0);

    // The cut load left the field read-only, so this is undone by hand. The later style check then
    // shows that loading a whole file does not set it again.
    SetEditReadOnly(dialog, Edit, false);
    // 31997 fillers plus three characters make exactly 32000 bytes, the largest size that still
    // loads whole and returns 1.
    const std::string exact = WriteFile("exact.txt", std::string(32000 - 3, 'x') + "a\tb");
    EXPECT_EQ(LoadTextFileIntoDlgItem(dialog, Edit, exact, 2), 1);
    ASSERT_FALSE(EditText().empty());
    // The tab comes back as character 1. The literal is split because in "\x01b" the b would be
    // read as another hexadecimal digit of the escape.
    EXPECT_TRUE(EditText() == std::string(32000 - 3, 'x') + "a\x01" "b") << EditText().size() << " " << int(EditText().back());
    EXPECT_FALSE(GetDlgItemStyle(dialog, Edit) & platform::ES_READONLY);
    EXPECT_EQ(IsEditModified(dialog, Edit), 1);

    // A file that cannot be found returns 0 and also empties the field, so the text of the
    // previous file does not stay on screen under the wrong name.
    EXPECT_EQ(LoadTextFileIntoDlgItem(dialog, Edit, root + "/absent.txt", 0), 0);
    EXPECT_EQ(EditText(), "");
    EXPECT_EQ(LoadTextFileIntoDlgItem(dialog, 999, exact, 0), 0);
}

TEST_F(MenusAndViewsTest, SavingWritesOnlyOverAnExistingFile)
{
    SetDlgItemString(dialog, Edit, "[OPTIONS]\r\nCONFIRMER=1\r\n");
    const std::string missing = root + "/nouveau.ini";
    EXPECT_EQ(SaveDlgItemTextToFile(dialog, Edit, missing), 0);
    EXPECT_FALSE(std::filesystem::exists(missing));
    // The old content has 61 characters and the new one 24, so a save that overwrote without
    // truncating would leave a visible tail.
    const std::string existing = WriteFile("Quorin.ini", "ancien contenu plus long que le nouveau texte, bien plus long");
    EXPECT_EQ(SaveDlgItemTextToFile(dialog, Edit, existing), 1);
    EXPECT_EQ(ReadFile(existing), "[OPTIONS]\r\nCONFIRMER=1\r\n");
    // An empty field counts as nothing to save: the call returns 0 and the file keeps its last
    // content instead of being emptied.
    SetDlgItemString(dialog, Edit, "");
    EXPECT_EQ(SaveDlgItemTextToFile(dialog, Edit, existing), 0);
    EXPECT_EQ(ReadFile(existing), "[OPTIONS]\r\nCONFIRMER=1\r\n");
}

TEST_F(MenusAndViewsTest, MenuLabelsShowTheirShortcutAfterATab)
{
    platform::HMENU menu = platform::CreatePopupMenu();
    platform::AppendMenu(menu, platform::MF_STRING, 40, "Copier");
    platform::AppendMenu(menu, platform::MF_STRING, 41, "Coller");
    // The item is found by its command id 40, and the bar in the label is turned into the tab that
    // menus use to set the shortcut in its own column. The text is read back by position, hence
    // the 0 below.
    SetMenuItemText(menu, 40, "Copier|Ctrl+C");
    std::string text;
    GetMenuItemText(menu, 0, &text);
    EXPECT_EQ(text, "Copier\tCtrl+C");
    GrayMenuCommand(menu, 41);
    EXPECT_TRUE(platform::GetMenuState(menu, 41, platform::MF_BYCOMMAND) & platform::MF_GRAYED);
    EnableMenuItemIf(menu, 41, true);
    EXPECT_FALSE(platform::GetMenuState(menu, 41, platform::MF_BYCOMMAND) & platform::MF_GRAYED);
    CheckMenuCommand(menu, 40, true);
    EXPECT_TRUE(platform::GetMenuState(menu, 40, platform::MF_BYCOMMAND) & platform::MF_CHECKED);
    // A popup menu that belongs to no window is not freed with one, so it is destroyed here.
    platform::DestroyMenu(menu);
}

TEST_F(MenusAndViewsTest, ListViewColumnsItemsAndSelection)
{
    HWND list = platform::GetDlgItem(dialog, ListView);
    EXPECT_EQ(GetListViewSelection(list), -1);
    EXPECT_EQ(InsertListViewColumn(list, "Question", platform::LVCFMT_LEFT, 0), 0);
    EXPECT_EQ(InsertListViewColumn(list, "Effectif", platform::LVCFMT_RIGHT, 1), 1);
    EXPECT_EQ(CountListViewColumns(list), 2);
    // The first column is made 12 wide so that narrowing by 10 would leave 2; the helper stops at
    // 5, the width expected below.
    platform::SendMessage(list, platform::LVM_SETCOLUMNWIDTH, 0, 12);
    WidenListViewColumns(list, -10);
    EXPECT_EQ(platform::SendMessage(list, platform::LVM_GETCOLUMNWIDTH, 0, 0), 5);
    // Both append helpers return the index of the new row, which the following calls use to
    // address it.
    EXPECT_EQ(AppendListViewItemText(list, "Q1"), 0);
    EXPECT_EQ(AppendListViewItemData(list, 77), 1);
    EXPECT_EQ(GetListViewItemData(list, 1), 77);
    SetListViewItemData(list, 0, 5);
    EXPECT_EQ(GetListViewItemData(list, 0), 5);
    // Row 0 is selected first so that selecting only row 1 has something to deselect.
    SelectListViewItem(list, 0, true);
    SelectListViewItemOnly(list, 1);
    EXPECT_EQ(GetListViewSelection(list), 1);
    EXPECT_EQ(IsListViewItemSelected(list, 0), 0);
    // Clearing removes the columns as well as the rows, so a caller has to insert its columns
    // again before refilling the list.
    ClearListView(list);
    EXPECT_EQ(platform::SendMessage(list, platform::LVM_GETITEMCOUNT, 0, 0), 0);
    EXPECT_EQ(CountListViewColumns(list), 0);
    EXPECT_EQ(GetListViewSelection(list), -1);
}

TEST_F(MenusAndViewsTest, TheExclusiveOrStyleDrawnTwiceLeavesThePicture)
{
    auto bitmap = platform::Bitmap::Create(40, 30);
    auto dc = platform::DeviceContext::CreateForBitmap(bitmap);
    dc->FillRect(platform::Rect{0, 0, 40, 30}, 0x336699);
    // A white patch on a coloured ground gives the shape two different backgrounds to combine
    // with, and both must come back.
    dc->FillRect(platform::Rect{10, 5, 30, 20}, 0xFFFFFF);
    // Pixels are read straight from the bitmap, so pending drawing has to be flushed before each
    // reading.
    dc->Flush();
    std::vector<std::uint32_t> before;
    for (int y = 0; y < 30; y++)
        for (int x = 0; x < 40; x++)
            before.push_back(bitmap->GetPixel(x, y));
    dc->SelectPen(platform::CreatePen(platform::PS_SOLID, 1, 0x00FF00));
    dc->SelectBrush(platform::CreateSolidBrush(0x0000FF));
    // Style 3 combines with what is already there by exclusive or, so a second identical call
    // cancels the first. The rectangle must be the same both times.
    DrawRectangleShape(*dc, platform::Rect{5, 3, 25, 25}, 3);
    dc->Flush();
    EXPECT_NE(bitmap->GetPixel(15, 10), before[10 * 40 + 15]); // drawn once it shows
    DrawRectangleShape(*dc, platform::Rect{5, 3, 25, 25}, 3);
    dc->Flush();
    std::vector<std::uint32_t> after;
    for (int y = 0; y < 30; y++)
        for (int x = 0; x < 40; x++)
            after.push_back(bitmap->GetPixel(x, y));
    EXPECT_EQ(after, before);
}

TEST_F(MenusAndViewsTest, PlainStylesSelectTheirObjectsAndRestoreThem)
{
    auto bitmap = platform::Bitmap::Create(20, 20);
    auto dc = platform::DeviceContext::CreateForBitmap(bitmap);
    dc->FillRect(platform::Rect{0, 0, 20, 20}, 0x808080);
    const platform::BrushHandle own = platform::CreateSolidBrush(0x00FF00);
    dc->SelectBrush(own);
    DrawRectangleShape(*dc, platform::Rect{2, 2, 10, 10}, 2);
    dc->Flush();
    // Pixel 9 is the last one inside an edge of 10, where a GDI rectangle that is not extended has
    // its outline row and not its fill. The mask drops the top byte, so only the colour is
    // compared.
    EXPECT_EQ(bitmap->GetPixel(9, 9) & 0xFFFFFF, 0xFFFFFFu); // white, edges extended by one pixel
    // The caller's brush must be selected again afterwards, or its next drawing would use the
    // colour of the shape.
    EXPECT_EQ(dc->CurrentBrush(), own);
    DrawRectangleShape(*dc, platform::Rect{12, 12, 18, 18}, 1);
    dc->Flush();
    EXPECT_EQ(bitmap->GetPixel(15, 15) & 0xFFFFFF, 0x000000u);
    EXPECT_EQ(RectWidth(platform::Rect{2, 3, 12, 8}), 10);
    EXPECT_EQ(RectHeight(platform::Rect{2, 3, 12, 8}), 5);
}

} // namespace

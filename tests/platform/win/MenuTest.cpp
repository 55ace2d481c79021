/*
 * Builds menus from resources or by hand and checks them through the query calls, then makes them
 * act by queued popup choices, keys and clicks. Input goes in through HeadlessDisplay, a message
 * loop carries it to a window, and the test searches the testwin log for the resulting WM_COMMAND.
 * That log is shared state, so the fixture resets testwin around each test, and a test clears the
 * log just before the step it examines. A popup choice has to be queued before the action that
 * opens the popup, because tracking takes the choice from the queue instead of waiting for a user.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "TestWinResources.h"
#include "TestWindows.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/win/Input.h"
#include "platform/win/Menus.h"
#include "platform/win/Messages.h"
#include "platform/win/Resources.h"
#include "platform/win/SystemMetrics.h"
#include "platform/win/Windows.h"

using namespace platform;

namespace {

class MenuTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        testwin::Reset();
        resources::RegisterTestWinResources();
    }
    void TearDown() override { testwin::Reset(); }
};

// The flags decide whether item is a position or a command id. At most 63 characters and the
// terminator fit the buffer, so a longer text would come back cut.
std::string MenuText(HMENU menu, UINT item, UINT flags)
{
    char buffer[64];
    GetMenuString(menu, item, buffer, sizeof buffer, flags);
    return buffer;
}

TEST_F(MenuTest, MenuFromResourceKeepsTreeTextsAndStates)
{
    HMENU bar = LoadMenu(nullptr, MAKEINTRESOURCE(32000));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(GetMenuItemCount(bar), 2);
    HMENU file = GetSubMenu(bar, 0);
    ASSERT_NE(file, nullptr);
    // Separators and sub-menus count as items: position 2 is the separator and position 3 the
    // sub-menu checked below.
    EXPECT_EQ(GetMenuItemCount(file), 5);
    EXPECT_EQ(MenuText(bar, 0, MF_BYPOSITION), "&Fichier");
    // Texts are converted to the code page; commands are found through the sub-menus.
    EXPECT_EQ(MenuText(bar, 1, MF_BYPOSITION), "&Edition");
    // \xE9 is the single byte for e acute in Windows-1252; UTF-8 text would have two bytes here
    // and fail the comparison.
    EXPECT_EQ(MenuText(bar, ID_EDIT_SELECT_ALL, MF_BYCOMMAND), "Tout &s\xE9lectionner");
    EXPECT_EQ(MenuText(bar, 57616, MF_BYCOMMAND), "1 essai.hyp");
    EXPECT_EQ(MenuText(file, 0, MF_BYPOSITION), "&Ouvrir...\tCtrl+O");
    EXPECT_EQ(GetMenuItemID(file, 0), ID_FILE_OPEN);
    EXPECT_EQ(GetMenuItemID(file, 3), 0xFFFFFFFFu); // a sub-menu
    EXPECT_EQ(GetMenuState(bar, ID_FILE_SAVE, MF_BYCOMMAND) & MF_GRAYED, MF_GRAYED);
    EXPECT_EQ(GetMenuState(bar, ID_EDIT_SELECT_ALL, MF_BYCOMMAND) & MF_CHECKED, MF_CHECKED);
    EXPECT_EQ(GetMenuState(file, 2, MF_BYPOSITION) & MF_SEPARATOR, MF_SEPARATOR);
    // A missing item reads as all bits set, which would satisfy any mask, so the whole value is
    // compared here.
    EXPECT_EQ(GetMenuState(bar, 9999, MF_BYCOMMAND), 0xFFFFFFFFu);
    EXPECT_TRUE(DestroyMenu(bar));
    EXPECT_FALSE(IsMenu(file)); // sub-menus go with it
}

TEST_F(MenuTest, CheckEnableAndModifyKeepTheId)
{
    HMENU popup = CreatePopupMenu();
    ASSERT_TRUE(AppendMenu(popup, MF_STRING, 100, "Un"));
    ASSERT_TRUE(AppendMenu(popup, MF_SEPARATOR, 0, nullptr));
    ASSERT_TRUE(AppendMenu(popup, MF_STRING, 101, "Deux"));
    // The call returns the state before the change, so each check confirms the preceding one:
    // unchecked at first, then checked by the time the mark is removed.
    EXPECT_EQ(CheckMenuItem(popup, 101, MF_BYCOMMAND | MF_CHECKED), MF_UNCHECKED);
    EXPECT_EQ(CheckMenuItem(popup, 101, MF_BYCOMMAND | MF_UNCHECKED), MF_CHECKED);
    EXPECT_EQ(CheckMenuItem(popup, 555, MF_BYCOMMAND | MF_CHECKED), 0xFFFFFFFFu);
    EXPECT_EQ(EnableMenuItem(popup, 0, MF_BYPOSITION | MF_GRAYED), static_cast<int>(MF_ENABLED));
    EXPECT_EQ(EnableMenuItem(popup, 0, MF_BYPOSITION | MF_ENABLED), static_cast<int>(MF_GRAYED));
    // The first 101 finds the item and the second is the id it gets, so repeating it keeps the
    // command. Position 2 below counts the separator.
    ASSERT_TRUE(ModifyMenu(popup, 101, MF_BYCOMMAND | MF_STRING, 101, "Trois"));
    EXPECT_EQ(MenuText(popup, 2, MF_BYPOSITION), "Trois");
    EXPECT_EQ(GetMenuItemID(popup, 2), 101u);
    // Inserting at 0 shifts the rest down, giving 99, 100, separator, 101. Deleting 100 by command
    // then leaves three items.
    ASSERT_TRUE(InsertMenu(popup, 0, MF_BYPOSITION, 99, "Zéro"));
    EXPECT_EQ(GetMenuItemID(popup, 0), 99u);
    ASSERT_TRUE(DeleteMenu(popup, 100, MF_BYCOMMAND));
    EXPECT_EQ(GetMenuItemCount(popup), 3);
    // With MF_POPUP the id argument must be a menu handle; 0x1234 is none, so the append is
    // refused.
    EXPECT_FALSE(AppendMenu(popup, MF_POPUP, 0x1234, "bad sub-menu"));
    DestroyMenu(popup);
}

TEST_F(MenuTest, TrackedPopupChoosesAnEnabledCommand)
{
    HWND owner = CreateWindowEx(0, "Recorder", "o", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 100, 100, nullptr, nullptr,
                                nullptr, nullptr);
    testwin::Name(owner, "o");
    HMENU popup = CreatePopupMenu();
    AppendMenu(popup, MF_STRING, 100, "Un");
    AppendMenu(popup, MF_STRING | MF_GRAYED, 101, "Deux");
    QueuePopupMenuChoice(100);
    // TPM_RETURNCMD makes the chosen id the return value, and 0 means that no command was chosen.
    EXPECT_EQ(TrackPopupMenu(popup, TPM_RETURNCMD, 10, 10, 0, owner, nullptr), 100);
    QueuePopupMenuChoice(101); // grayed: nothing chosen
    EXPECT_EQ(TrackPopupMenu(popup, TPM_RETURNCMD, 10, 10, 0, owner, nullptr), 0);
    EXPECT_EQ(TrackPopupMenu(popup, TPM_RETURNCMD, 10, 10, 0, owner, nullptr), 0); // dismissed
    testwin::Log().clear();
    QueuePopupMenuChoice(100);
    // Without TPM_RETURNCMD the owner is told by WM_COMMAND, with the id in the low word of
    // wParam. Pending messages are pumped before the log is read, so a posted command is seen too.
    TrackPopupMenu(popup, 0, 10, 10, 0, owner, nullptr);
    testwin::PumpPending();
    bool command = false;
    for (const auto& s : testwin::Log())
        if (s.message == WM_COMMAND && LOWORD(s.wParam) == 100)
            command = true;
    EXPECT_TRUE(command);
    EXPECT_FALSE(testwin::Trace({WM_INITMENUPOPUP}).empty());
    DestroyMenu(popup);
    DestroyWindow(owner);
}

TEST_F(MenuTest, MenuBarOpensByMnemonicAndByClick)
{
    // For a top-level window the menu argument becomes its menu bar. The window destroys that menu
    // with itself, so the test has no DestroyMenu for it.
    HWND frame = CreateWindowEx(WS_EX_CLIENTEDGE, "Recorder", "Fen\xEAtre", WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_VSCROLL, 0, 0, 400, 300, nullptr,
                                LoadMenu(nullptr, MAKEINTRESOURCE(32000)), nullptr, nullptr);
    testwin::Name(frame, "f");
    Rect client;
    GetClientRect(frame, &client);
    // Frame and client edge each count twice, for top and bottom, while caption and menu bar count
    // once. The vertical scroll bar narrows the client area but takes no height, so it is left
    // out.
    EXPECT_EQ(client.bottom, 300 - 2 * GetSystemMetrics(SM_CYFRAME) - GetSystemMetrics(SM_CYCAPTION) -
                                 GetSystemMetrics(SM_CYMENU) - 2 * GetSystemMetrics(SM_CYEDGE));
    // Injected keys go to the window with the focus. Pumping here also gets the messages of
    // creation and focus out of the way before the log is cleared.
    SetFocus(frame);
    testwin::PumpPending();
    // Gathers the ids in order without dropping repeats, so comparing with a one-element vector
    // also fails when a command arrives twice.
    auto commands = [] {
        std::vector<int> ids;
        for (const auto& s : testwin::Log())
            if (s.message == WM_COMMAND)
                ids.push_back(LOWORD(s.wParam));
        return ids;
    };
    testwin::Log().clear();
    QueuePopupMenuChoice(ID_EDIT_SELECT_ALL);
    HeadlessDisplay::PressKey('E', KeyAlt); // "&Edition"
    testwin::PumpPending();
    EXPECT_EQ(commands(), (std::vector<int>{ID_EDIT_SELECT_ALL}));
    EXPECT_FALSE(testwin::Trace({WM_INITMENU}).empty());

    testwin::Log().clear();
    QueuePopupMenuChoice(ID_FILE_OPEN);
    Rect window;
    GetWindowRect(frame, &window);
    // The menu bar lies outside the client area, just above it. Going up half a bar height from
    // the client origin hits the bar, and 8 pixels to the right falls on its first item.
    Point origin{0, 0};
    ClientToScreen(frame, &origin);
    HeadlessDisplay::Click(Point{origin.x + 8, origin.y - GetSystemMetrics(SM_CYMENU) / 2}); // "&Fichier"
    testwin::PumpPending();
    EXPECT_EQ(commands(), (std::vector<int>{ID_FILE_OPEN}));
    std::filesystem::create_directories(SUITE_OUTPUT_DIR);
    EXPECT_TRUE(HeadlessDisplay::SaveWindowPng(frame, std::string(SUITE_OUTPUT_DIR) + "/frame.png"));
    DestroyWindow(frame);
    // At least two popups have been tracked: one opened by the key, one by the click.
    EXPECT_EQ(GetTrackedPopupCount() >= 2, true);
}

TEST_F(MenuTest, AcceleratorsMatchKeysAndModifiers)
{
    HWND w = CreateWindowEx(0, "Recorder", "w", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 100, 100, nullptr, nullptr, nullptr,
                            nullptr);
    HACCEL table = LoadAccelerators(nullptr, MAKEINTRESOURCE(32000));
    ASSERT_NE(table, nullptr);
    // With no destination buffer the call copies nothing and returns the number of entries.
    EXPECT_EQ(CopyAcceleratorTable(table, nullptr, 0), 4);
    SetFocus(w);
    struct Case
    {
        UINT key;
        unsigned modifiers;
        int command; // 0: not an accelerator
    };
    // Modifiers have to match exactly: F3 alone gives 35238 but Shift+F3 gives nothing, and O
    // counts only with Control.
    const Case cases[] = {
        {VK_F3, 0, 35238}, {VK_ESCAPE, 0, 35238}, {'O', KeyControl, ID_FILE_OPEN}, {'O', 0, 0},
        {VK_F3, KeyShift, 0}, {VK_OEM_COMMA, KeyAlt, 35226},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.key);
        testwin::Log().clear();
        HeadlessDisplay::PressKey(c.key, c.modifiers);
        MSG msg;
        int translated = 0;
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
        {
            // A translated message must not be dispatched as well, or the window would get the key
            // in addition to the command. PeekMessage ends the loop once the queue is empty.
            if (TranslateAccelerator(w, table, &msg))
                ++translated;
            else
            {
                TranslateMessage(&msg);
                DispatchMessage(&msg);
            }
        }
        // A high word of 1 marks a WM_COMMAND that comes from an accelerator. If none is logged,
        // command stays 0, the value the table uses for no match.
        int command = 0;
        for (const auto& s : testwin::Log())
            if (s.message == WM_COMMAND && HIWORD(s.wParam) == 1)
                command = LOWORD(s.wParam);
        EXPECT_EQ(command, c.command);
    }
    EXPECT_TRUE(DestroyAcceleratorTable(table));
    // The first call ended the handle, so destroying it again has to fail.
    EXPECT_FALSE(DestroyAcceleratorTable(table));
    DestroyWindow(w);
}

// An accelerator of a menu item first lets the window bring the menu up to
// date (WM_INITMENU, as when the menu opens); a disabled item then eats it.
TEST_F(MenuTest, AnAcceleratorOfAMenuItemInitialisesTheMenuFirst)
{
    HWND w = CreateWindowEx(0, "Recorder", "w", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 100, 100, nullptr, nullptr, nullptr,
                            nullptr);
    HMENU bar = CreateMenu();
    HMENU file = CreatePopupMenu();
    ASSERT_TRUE(AppendMenu(file, MF_STRING, ID_FILE_OPEN, "&Ouvrir"));
    ASSERT_TRUE(AppendMenu(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "&Fichier"));
    ASSERT_TRUE(SetMenu(w, bar));
    HACCEL table = LoadAccelerators(nullptr, MAKEINTRESOURCE(32000));
    ASSERT_NE(table, nullptr);
    SetFocus(w);
    // Both passes use the same menu, so the state is set explicitly each time; the item is found
    // from the bar through its sub-menu.
    for (const bool grayed : {false, true})
    {
        SCOPED_TRACE(grayed);
        (void)EnableMenuItem(bar, ID_FILE_OPEN, MF_BYCOMMAND | (grayed ? MF_GRAYED : MF_ENABLED));
        testwin::Log().clear();
        HeadlessDisplay::PressKey('O', KeyControl);
        MSG msg;
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
            if (!TranslateAccelerator(w, table, &msg))
            {
                TranslateMessage(&msg);
                DispatchMessage(&msg);
            }
        // -1 means not seen. init keeps the first WM_INITMENU and command the last WM_COMMAND, so
        // command > init proves the order. The grayed pass still needs an init, but command must
        // stay -1.
        int init = -1, command = -1;
        for (int i = 0; i < static_cast<int>(testwin::Log().size()); ++i)
        {
            const auto& s = testwin::Log()[static_cast<std::size_t>(i)];
            if (s.message == WM_INITMENU && init < 0)
                init = i;
            if (s.message == WM_COMMAND && LOWORD(s.wParam) == ID_FILE_OPEN)
                command = i;
        }
        ASSERT_GE(init, 0) << "no WM_INITMENU";
        if (grayed)
            EXPECT_EQ(command, -1);
        else
            EXPECT_GT(command, init);
    }
    // A key of no menu item sends no WM_INITMENU.
    testwin::Log().clear();
    // F3 is in the table as 35238, a command this menu does not hold.
    HeadlessDisplay::PressKey(VK_F3, 0);
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
        if (!TranslateAccelerator(w, table, &msg))
            DispatchMessage(&msg);
    for (const auto& s : testwin::Log())
        EXPECT_NE(s.message, static_cast<UINT>(WM_INITMENU));
    EXPECT_TRUE(DestroyAcceleratorTable(table));
    DestroyWindow(w);
}

TEST_F(MenuTest, StringsComeFromTheTablesInTheCodePage)
{
    char buffer[80];
    // The result is the length without the terminator: 26 characters here.
    EXPECT_EQ(LoadString(nullptr, 34637, buffer, sizeof buffer), 26);
    EXPECT_STREQ(buffer, "<taper ici la description>");
    bool found = true;
    EXPECT_EQ(LoadStringText(32001, &found), "Talvek!\nTalvek!\nTalvek!\n\n.hyp\nTalvek\nEtude Talvek!");
    EXPECT_TRUE(found);
    EXPECT_EQ(LoadString(nullptr, 1, buffer, sizeof buffer), 0);
    // found is still true from the call above, so a false afterwards was written by this lookup.
    LoadStringText(1, &found);
    EXPECT_FALSE(found);
    const DialogTemplate* inner = FindDialogTemplate("idd_inner");
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(ResourceText(inner->caption), "D\xE9tails");
    // The integer id and its "#101" string form must lead to the same object as the name, hence
    // the pointer comparison.
    EXPECT_EQ(FindDialogTemplate(MAKEINTRESOURCE(101)), inner);
    EXPECT_EQ(FindDialogTemplate("#101"), inner);
    EXPECT_EQ(FindDialogTemplate("IDD_NONE"), nullptr);
}

} // namespace

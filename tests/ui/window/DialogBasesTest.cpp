/*
 * Checks property sheets with translated tabs and the help key, the test for change notifications,
 * and the emptying of the message queue. The fixture registers a page template and a small
 * translation table, and installs a recorder in place of the help writer. The sheet runs its
 * checks while it opens and then ends itself, so the modal call returns without a user. The other
 * two tests send plain windows and messages through the helper functions.
 */
#include "ui/window/DialogBases.h"
#include "ui/window/ControlFunctions.h"

#include "TestClasses.h"

#include "core/io/FileSystem.h"
#include "platform/win/Messages.h"
#include "platform/win/Resources.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"
#include "ui/texts/Translation.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>

namespace
{

using namespace platform;

// Keeps the handles it is given instead of writing a page. A missing parent is recorded as a null
// sheet, so a test can tell the two cases apart.
class RecordingHelp : public WindowHelpWriter
{
public:
    void WriteWindowHelpPage(Window& window, Window* parent) override
    {
        calls++;
        written = window.GetHandle();
        sheet = parent ? parent->GetHandle() : nullptr;
    }
    int calls = 0;
    HWND written = nullptr;
    HWND sheet = nullptr;
};

const DialogItemTemplate PageItems[] = {{"Edit", "", 10, WS_VISIBLE, 0, 5, 5, 60, 12}};

DialogTemplate MakePageTemplate()
{
    DialogTemplate page;
    page.name = "IDD_UI_TEST_PAGE";
    page.style = WS_CHILD;
    page.cx = 150;
    page.cy = 80;
    page.caption = "Page";
    page.items = PageItems;
    page.itemCount = 1;
    return page;
}

// The bundle points to this array and the registration takes the bundle's address, so both live at
// namespace scope. Their order matters too: each is built before the next one uses it.
const DialogTemplate PageTemplates[] = {MakePageTemplate()};
const ResourceBundle TestBundle{"ui-window-tests", PageTemplates, 1};

class DialogBasesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        uitest::RegisterTestClasses();
        RegisterResourceBundle(&TestBundle);
        const std::string table = std::string(GetRunTempFolder().GetText()) + "/sheet-translation.txt";
        // The unnamed stream is destroyed at the end of this statement, which closes the file
        // before the next line loads it.
        std::ofstream(table, std::ios::binary) << "Page\tSeite\nFeuille\tBlatt\n";
        LoadMainTranslation(table.c_str());
        Service<WindowHelpWriter>::Install(&help);
    }
    void TearDown() override
    {
        // The recorder is a member of the fixture and must be uninstalled before the fixture goes
        // away.
        Service<WindowHelpWriter>::Install(nullptr);
        UnregisterResourceBundle(&TestBundle);
        ResetTranslations();
        uitest::UnregisterTestClasses();
    }
    RecordingHelp help;
};

// A modeless sheet: shows it, checks it, then ends it.
class CheckedSheet : public PropSheet
{
public:
    using PropSheet::PropSheet;
    std::function<void()> check;

protected:
    bool OnInitDialog() override
    {
        // The base class runs first, so that the page window exists when the check looks at it.
        // Ending the dialog comes last, as the check needs the sheet open.
        const bool result = PropSheet::OnInitDialog();
        if (check)
            check();
        EndDialog(IDCANCEL);
        return result;
    }
};

TEST_F(DialogBasesTest, SheetTranslatesTabsAndPageHelpNamesTheSheet)
{
    PropPage page("IDD_UI_TEST_PAGE");
    CheckedSheet sheet("Feuille", 0);
    sheet.AddPage(&page);
    bool checked = false;
    sheet.check = [&] {
        checked = true;
        EXPECT_EQ(sheet.Window::GetText(), "Blatt");
        EXPECT_EQ(page.GetTitle(), "Seite");
        ASSERT_NE(page.Window::GetHandle(), nullptr);
        MSG key;
        // The key goes to the edit control inside the page, so the handler has to be found by
        // going up from the focused control. The page must be the window written, and the sheet
        // its parent.
        key.hwnd = page.GetItem(10).GetHandle();
        key.message = WM_KEYDOWN;
        key.wParam = VK_F12;
        EXPECT_TRUE(WindowBase::PreTranslateTree(key));
        EXPECT_EQ(help.calls, 1);
        EXPECT_EQ(help.written, page.Window::GetHandle());
        EXPECT_EQ(help.sheet, sheet.Window::GetHandle());

    };
    EXPECT_EQ(sheet.DoModal(nullptr), IDCANCEL);
    // The expectations live in the callback, so without this flag they could be skipped unnoticed.
    EXPECT_TRUE(checked);
}

TEST_F(DialogBasesTest, ChangeNotificationsOnlyFromAShownPage)
{
    HWND page = CreateWindowEx(0, "UiTestParent", "", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, nullptr, nullptr,
                               nullptr, nullptr);
    ASSERT_NE(page, nullptr);
    auto child = [page](const char* cls) {
        return CreateWindowEx(0, cls, "", WS_CHILD | WS_VISIBLE, 0, 0, 20, 10, page, nullptr, nullptr, nullptr);
    };
    const HWND edit = child("Edit");
    const HWND button = child("Button");
    const HWND label = child("Static");
    // The label is tried with code 0, the value of BN_CLICKED as well: the same code counts for a
    // button but not for a label, so the kind of control decides too. A null control is no change
    // either.
    struct Case
    {
        HWND control;
        unsigned code;
        bool change;
    } cases[] = {
        {edit, EN_CHANGE, true}, {edit, 1, false}, {button, BN_CLICKED, true}, {button, 5, false},
        {label, 0, false},       {nullptr, 0, false},
    };
    const Window window(page);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(IsChangeNotification(window, c.code, c.control), c.change);
    }
    // Only the page is hidden; the edit control keeps its own visible style. The same notification
    // that counted in the first row must now be refused.
    ShowWindow(page, SW_HIDE);
    EXPECT_FALSE(IsChangeNotification(window, EN_CHANGE, edit));
    DestroyWindow(page);
}

TEST_F(DialogBasesTest, PumpMessagesEmptiesTheQueue)
{
    HWND target = CreateWindowEx(0, "Edit", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(target, nullptr);
    // Two messages are posted, so that a pump handling just one would leave the other for
    // PeekMessage to find.
    ASSERT_TRUE(PostMessage(target, WM_NULL, 0, 0));
    ASSERT_TRUE(PostMessage(target, WM_NULL, 0, 0));
    PumpMessages();
    MSG msg;
    EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE));
    DestroyWindow(target);
}

} // namespace

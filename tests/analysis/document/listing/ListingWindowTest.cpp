/*
 * Tests the listing window in two ways: by calling its fill, key and layout functions on a hidden
 * dialog built here from a small template, and by running the real modal window. Both ways read
 * results back through control numbers, so the template must use the same numbers as the window.
 * In the modal test a step queued on the headless display plays the user; it has to be queued
 * before the window runs, because it posts the command that ends it. The tab width outlives the
 * dialogs, so the fixture saves it and puts it back.
 */
#include "tests/analysis/document/DocumentTestSupport.h"

#include "analysis/document/listing/ListingWindow.h"
#include "platform/controls/StandardControls.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/gdi/Geometry.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Display.h"
#include "platform/win/Input.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <iterator>

using namespace quorin;
using platform::HWND;

namespace
{

constexpr platform::DWORD ListingChild = platform::WS_CHILD | platform::WS_VISIBLE;

// The third value is the control number: 4 OK, 5 title, 6 text, 12 recode button, 20 notes, 21 the
// too-long note. Note 21 is created visible, so the short listing passes only if filling takes
// that style away.
const platform::DialogItemTemplate ListingItems[] = {
    {"Button", "OK", 4, ListingChild | platform::BS_PUSHBUTTON, 0, 4, 180, 40, 14},
    {"Static", "", 5, ListingChild | platform::SS_LEFT, 0, 4, 4, 200, 10},
    {"Edit", "", 6, ListingChild | platform::ES_MULTILINE | platform::WS_VSCROLL, 0, 4, 16, 200, 140},
    {"Button", "&Recoder...", 12, ListingChild | platform::BS_PUSHBUTTON, 0, 50, 180, 40, 14},
    {"Static", "", 20, ListingChild | platform::SS_LEFT, 0, 4, 160, 200, 10},
    {"Static", "Le texte est trop long", 21, ListingChild | platform::SS_LEFT, 0, 4, 170, 200, 8},
};

// Returning 1 for WM_INITDIALOG leaves the first focus to the dialog manager; 0 leaves other
// messages to the default handling.
platform::INT_PTR ListingTestProc(HWND, platform::UINT message, platform::WPARAM, platform::LPARAM)
{
    return message == platform::WM_INITDIALOG ? 1 : 0;
}

} // namespace

class ListingWindowTest : public DocumentFixture
{
protected:
    void SetUp() override
    {
        DocumentFixture::SetUp();
        platform::SetDisplay(std::make_unique<platform::HeadlessDisplay>());
        ASSERT_TRUE(platform::RegisterStandardControls());
        platform::DialogTemplate t;
        t.style = platform::WS_POPUP | platform::WS_CAPTION | platform::DS_SETFONT;
        t.cx = 220;
        t.cy = 200;
        t.caption = "LISTE D'OBSERVATIONS";
        t.fontName = "MS Sans Serif";
        t.fontPoints = 8;
        t.items = ListingItems;
        t.itemCount = static_cast<int>(std::size(ListingItems));
        dialog = platform::CreateDialogIndirectParam(nullptr, &t, nullptr, ListingTestProc, 0);
        ASSERT_NE(dialog, nullptr);
        savedWidth = ListingTabWidth();
    }
    void TearDown() override
    {
        ListingTabWidth() = savedWidth;
        platform::DestroyWindow(dialog);
        DocumentFixture::TearDown();
    }
    std::string Text(int id)
    {
        char text[40000] = "";
        platform::GetDlgItemText(dialog, id, text, sizeof text);
        return text;
    }
    platform::Rect ChildRect(int id)
    {
        // These are screen coordinates. The layout test compares only differences, so the dialog's
        // own position drops out as long as it does not move.
        platform::Rect r;
        platform::GetWindowRect(platform::GetDlgItem(dialog, id), &r);
        return r;
    }
    HWND dialog = nullptr;
    int savedWidth = 0;
};

TEST_F(ListingWindowTest, TheFieldsShowTheListingAndTheLongTextNote)
{
    struct Case
    {
        const char* name;
        std::string content;
        bool randomLimit;
        // The sign also picks the checks: above 0 the text must match the file, below 0 the note
        // must be shown.
        int shown;
    };
    // The 32100 characters are too many for the window, so the result is -1. The two cases also
    // differ in randomLimit, which shows button 12 once disabled and once enabled.
    const Case cases[] = {
        {"court", "n\xB0 1 : a\r\nn\xB0 2 : b\r\n", false, 1},
        {"long", std::string(32100, 'x'), true, -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string path = Path(std::string(c.name) + ".txt");
        WriteFile(path, c.content);
        ListingWindowContent content{"Liste de 2 observations", "Notes", path, c.randomLimit};
        EXPECT_EQ(c.shown, FillListingWindow(dialog, content));
        EXPECT_EQ("Liste de 2 observations", Text(5));
        EXPECT_EQ("Notes", Text(20));
        if (c.shown > 0)
        {
            EXPECT_EQ(c.content, Text(6));
        }
        // The dialog itself is hidden: the note's own style tells whether it is shown.
        const long style = platform::GetWindowLong(platform::GetDlgItem(dialog, 21), platform::GWL_STYLE);
        EXPECT_EQ(c.shown < 0, (style & platform::WS_VISIBLE) != 0);
        EXPECT_EQ(c.randomLimit, platform::IsWindowEnabled(platform::GetDlgItem(dialog, 12)));
    }
}

TEST_F(ListingWindowTest, F5WidensAndShiftF5NarrowsTheTabsDownToOne)
{
    // F5 takes 2 to 3. Five Shift+F5 would then reach -2, but the width goes 2, 1, 1, 1, 1, and
    // the key still counts as handled at the bottom.
    ListingTabWidth() = 2;
    EXPECT_TRUE(OnListingKey(dialog, platform::VK_F5, false));
    EXPECT_EQ(3, ListingTabWidth());
    for (int i = 0; i < 5; i++)
        EXPECT_TRUE(OnListingKey(dialog, platform::VK_F5, true));
    EXPECT_EQ(1, ListingTabWidth());
    EXPECT_FALSE(OnListingKey(dialog, platform::VK_F6, false));
    EXPECT_EQ(1, ListingTabWidth());
}

TEST_F(ListingWindowTest, AResizeMovesTheBottomControlsAndGrowsTheText)
{
    const platform::Rect ok = ChildRect(4), title = ChildRect(5), text = ChildRect(6), notes = ChildRect(20);
    // The dialog grows by 30 across and 50 down: the lower controls move by 50, while the text
    // keeps its top and takes up both amounts.
    LayoutListingDialog(dialog, 30, 50);
    const platform::Rect ok2 = ChildRect(4), title2 = ChildRect(5), text2 = ChildRect(6), notes2 = ChildRect(20);
    EXPECT_EQ(ok.top + 50, ok2.top);
    EXPECT_EQ(ok.right - ok.left, ok2.right - ok2.left);
    EXPECT_EQ(notes.top + 50, notes2.top);
    EXPECT_EQ(title.top, title2.top);
    EXPECT_EQ(title.right + 30, title2.right);
    EXPECT_EQ(text.top, text2.top);
    EXPECT_EQ(text.right + 30, text2.right);
    EXPECT_EQ(text.bottom + 50, text2.bottom);
}

TEST_F(ListingWindowTest, TheWindowShowsTheListingAndEndsWithItsButtons)
{
    const std::string path = Path("liste.txt");
    WriteFile(path, "n\xB0 1 : a\r\n");
    const ListingWindowContent content{"Liste de 1 observation", "", path, false};
    auto& display = static_cast<platform::HeadlessDisplay&>(platform::GetDisplay());
    std::string title;
    std::string listing;
    bool recodeEnabled = true;
    // The step runs inside RunListingWindow. The locals it captures by reference outlive it, as
    // the call returns only after the posted command.
    display.QueueStep([&] {
        HWND window = platform::GetActiveWindow();
        char text[256] = "";
        platform::GetDlgItemText(window, 5, text, sizeof text);
        title = text;
        platform::GetDlgItemText(window, 6, text, sizeof text);
        listing = text;
        recodeEnabled = platform::IsWindowEnabled(platform::GetDlgItem(window, 12));
        (void)platform::PostMessage(window, platform::WM_COMMAND, 4, 0);
    });
    // The result is the number of the button that ended the window, here 4 and below 12.
    EXPECT_EQ(4, RunListingWindow(content));
    EXPECT_EQ("Liste de 1 observation", title);
    EXPECT_EQ("n\xB0 1 : a\r\n", listing);
    EXPECT_FALSE(recodeEnabled); // no random limit
    const ListingWindowContent limited{"Liste", "", path, true};
    display.QueueStep(
        [] { (void)platform::PostMessage(platform::GetActiveWindow(), platform::WM_COMMAND, 12, 0); });
    EXPECT_EQ(12, RunListingWindow(limited));
}

/*
 * Drives a toolbar with window messages and simulated mouse input on a headless display, then
 * checks its layout, button states, notices and drawn pixels. MakeToolbar builds the same
 * nine-entry bar for each test, so the tests can use fixed indices and command ids. CentreOf turns
 * a command id into a point in the bar's client area, and ClickCommand clicks there. Notices
 * gather in a list shared through the test support, so the test that counts them clears it first.
 * Injected input needs a Pump before its effect is read.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/platform/controls/ControlTestSupport.h"
#include "platform/controls/lists/ImageList.h"
#include "platform/controls/bars/Toolbar.h"
#include "platform/controls/bars/Tooltip.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/image/Bitmap.h"
#include "platform/win/Input.h"
#include "platform/win/Messages.h"
#include "platform/win/Paint.h"
#include "platform/win/SystemMetrics.h"
#include "platform/win/Windows.h"

using namespace platform;
using namespace controltest;

namespace {

// These are command ids, not positions: Save is 102 but sits at index 1. TB_GETRECT and the state
// messages take the id, while TB_GETITEMRECT, TB_GETBUTTON and TB_DELETEBUTTON take the index.
// Separators carry the command 0.
enum Command { Open = 101, Save = 102, Bold = 103, Left = 104, Centre = 105, Print = 106 };

// A strip of 16 x 15 images on the classic grey ground, each a dark square of its own colour.
std::shared_ptr<Bitmap> Strip(int count)
{
    // The images lie side by side in one row, so image k starts at column 16 * k; six of them make
    // a 96 x 15 bitmap.
    auto strip = Bitmap::Create(16 * count, 15);
    strip->Fill(0xFFC0C0C0);
    // The square covers columns 4 to 11 and rows 3 to 11 of its cell and leaves a grey border,
    // which the drawing test samples. Red is 40 * k: image 0 gives (0, 0, 128) and image 3 gives
    // (120, 0, 128). It fits in a byte up to k = 6.
    for (int k = 0; k < count; ++k)
        for (int y = 3; y < 12; ++y)
            for (int x = 4; x < 12; ++x)
                strip->SetPixel(k * 16 + x, y, MakeArgb(255, 40 * k, 0, 128));
    return strip;
}

// The state defaults to enabled, so a separator or a disabled button has to pass 0 itself.
TBBUTTON Button(int image, int command, BYTE style, BYTE state = TBSTATE_ENABLED)
{
    TBBUTTON b;
    b.iBitmap = image;
    b.idCommand = command;
    b.fsStyle = style;
    b.fsState = state;
    return b;
}

// Open, Save | Bold | Left, Centre | Print (disabled).
HWND MakeToolbar(HWND parent, DWORD style)
{
    HWND bar = MakeControl(ToolbarClassName, "", style, 80, {0, 0, 10, 10}, parent);
    // The bar must know the record size before it is handed any TBBUTTON; StatesByMessage shows
    // that buttons are refused after another size is set.
    SendMessage(bar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    // The message carries a raw pointer, which holds no share of the bitmap. The static keeps the
    // strip alive for the bars of all the tests.
    static std::shared_ptr<Bitmap> strip = Strip(6);
    TBADDBITMAP add;
    add.nID = reinterpret_cast<UINT_PTR>(strip.get());
    // The answer is the index of the first image added, which is 0 on a new bar.
    EXPECT_EQ(SendMessage(bar, TB_ADDBITMAP, 6, reinterpret_cast<LPARAM>(&add)), 0);
    // Entries 0 to 8, with separators at 2, 4 and 7. Left and Centre stand next to each other as
    // one check group, and Left starts checked.
    std::vector<TBBUTTON> buttons = {
        Button(0, Open, TBSTYLE_BUTTON),     Button(1, Save, TBSTYLE_BUTTON),
        Button(0, 0, TBSTYLE_SEP, 0),        Button(2, Bold, TBSTYLE_CHECK),
        Button(0, 0, TBSTYLE_SEP, 0),        Button(3, Left, TBSTYLE_CHECKGROUP, TBSTATE_ENABLED | TBSTATE_CHECKED),
        Button(4, Centre, TBSTYLE_CHECKGROUP), Button(0, 0, TBSTYLE_SEP, 0),
        Button(5, Print, TBSTYLE_BUTTON, 0),
    };
    EXPECT_TRUE(SendMessage(bar, TB_ADDBUTTONS, buttons.size(), reinterpret_cast<LPARAM>(buttons.data())));
    // The 10 x 10 rectangle given at creation is a placeholder; the bar takes its real size here,
    // once its buttons are in.
    SendMessage(bar, TB_AUTOSIZE, 0, 0);
    Pump();
    return bar;
}

// The point is in the bar's client coordinates, so callers that inject screen positions must
// convert it with ClientToScreen. If the bar refuses the id, the expectation records a failure but
// the test goes on.
Point CentreOf(HWND bar, int command)
{
    Rect r;
    EXPECT_TRUE(SendMessage(bar, TB_GETRECT, command, reinterpret_cast<LPARAM>(&r)));
    return Point{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// ClickWindow takes the client point as it is. Pumping here lets callers read notices and states
// straight after the call.
void ClickCommand(HWND bar, int command)
{
    HeadlessDisplay::ClickWindow(bar, CentreOf(bar, command));
    Pump();
}

bool Checked(HWND bar, int command) { return SendMessage(bar, TB_ISBUTTONCHECKED, command, 0) != 0; }

// The layout is checked by adjacency instead of fixed pixels: each entry must start where the one
// before it ends. The test therefore holds for whatever button size the bar picks.
TEST(Toolbar, LaysOutButtonsAndSeparatorsAcrossTheTopOfTheParent)
{
    HWND parent = MakeParent();
    HWND bar = MakeToolbar(parent, 0);
    // Separators count as entries: six buttons and three separators.
    EXPECT_EQ(SendMessage(bar, TB_BUTTONCOUNT, 0, 0), 9);
    Rect client, window;
    GetClientRect(parent, &client);
    GetWindowRect(bar, &window);
    EXPECT_EQ(window.Width(), client.Width());
    Rect open, save, separator, bold;
    ASSERT_TRUE(SendMessage(bar, TB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&open)));
    ASSERT_TRUE(SendMessage(bar, TB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&save)));
    ASSERT_TRUE(SendMessage(bar, TB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&separator)));
    ASSERT_TRUE(SendMessage(bar, TB_GETITEMRECT, 3, reinterpret_cast<LPARAM>(&bold)));
    // Both sizes come packed in one result, the width in the low word and the height in the high
    // word.
    LRESULT size = SendMessage(bar, TB_GETBUTTONSIZE, 0, 0);
    EXPECT_EQ(open.Width(), LOWORD(static_cast<std::uintptr_t>(size)));
    EXPECT_EQ(open.Height(), HIWORD(static_cast<std::uintptr_t>(size)));
    EXPECT_EQ(save.left, open.right);
    EXPECT_EQ(separator.left, save.right);
    EXPECT_EQ(bold.left, separator.right);
    EXPECT_LT(separator.Width(), open.Width());
    EXPECT_GE(window.Height(), open.bottom);
    // Valid indices are 0 to 8, so 9 is the first one past the end.
    EXPECT_FALSE(SendMessage(bar, TB_GETITEMRECT, 9, reinterpret_cast<LPARAM>(&open)));
    // Hidden buttons take no room.
    SendMessage(bar, TB_HIDEBUTTON, Save, 1);
    // Hiding Save doesn't renumber the entries. The separator is still entry 2 but now starts
    // where Open ends, and entry 1 has no rectangle to give.
    ASSERT_TRUE(SendMessage(bar, TB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&separator)));
    EXPECT_EQ(separator.left, open.right);
    EXPECT_FALSE(SendMessage(bar, TB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&save)));
}

TEST(Toolbar, ClicksSendTheCommandAndCheckButtonsFollowTheirGroups)
{
    HWND parent = MakeParent();
    HWND bar = MakeToolbar(parent, TBSTYLE_FLAT);
    struct Case
    {
        int command;
        bool bold, left, centre;
    };
    // The cases run in order on one bar, so each row builds on the state left by the row before.
    // Bold is clicked twice to show that it toggles; Centre is clicked twice to show that a
    // checked group button stays checked.
    const Case cases[] = {
        {Open, false, true, false},  {Bold, true, true, false},   {Bold, false, true, false},
        {Centre, false, false, true}, {Centre, false, false, true}, {Left, false, true, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.command);
        Notices().clear();
        ClickCommand(bar, c.command);
        // An assertion, because the next lines read the first notice; the list was cleared just
        // before, so the count covers this click alone.
        ASSERT_EQ(Notices().size(), 1u);
        EXPECT_EQ(Notices()[0].id, c.command);
        EXPECT_EQ(Notices()[0].code, BN_CLICKED);
        EXPECT_EQ(Checked(bar, Bold), c.bold);
        EXPECT_EQ(Checked(bar, Left), c.left);
        EXPECT_EQ(Checked(bar, Centre), c.centre);
    }
    // A disabled button, a separator and a release elsewhere send nothing.
    Notices().clear();
    ClickCommand(bar, Print);
    Rect separator;
    ASSERT_TRUE(SendMessage(bar, TB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&separator)));
    // The offset is small because a separator is narrower than a button.
    HeadlessDisplay::ClickWindow(bar, Point{separator.left + 2, separator.top + 5});
    // The second point is 200 pixels to the right on the same row, to be off the button that was
    // pressed.
    Point down = CentreOf(bar, Open), away{down.x + 200, down.y};
    ClientToScreen(bar, &down);
    ClientToScreen(bar, &away);
    InjectMouse(WM_LBUTTONDOWN, down);
    Pump();
    // The press alone puts the button down. The command depends on where the release happens,
    // which is why the pointer moves away first.
    EXPECT_TRUE(SendMessage(bar, TB_ISBUTTONPRESSED, Open, 0));
    InjectMouse(WM_MOUSEMOVE, away);
    InjectMouse(WM_LBUTTONUP, away);
    Pump();
    EXPECT_FALSE(SendMessage(bar, TB_ISBUTTONPRESSED, Open, 0));
    // The list hasn't been cleared since the click on Print, so this one check covers all three
    // silent cases.
    EXPECT_TRUE(Notices().empty());
}

TEST(Toolbar, StatesByMessage)
{
    HWND parent = MakeParent();
    HWND bar = MakeToolbar(parent, 0);
    EXPECT_TRUE(SendMessage(bar, TB_CHECKBUTTON, Centre, 1));
    EXPECT_TRUE(Checked(bar, Centre));
    EXPECT_FALSE(Checked(bar, Left));  // one of a group
    EXPECT_FALSE(SendMessage(bar, TB_ISBUTTONENABLED, Print, 0));
    EXPECT_TRUE(SendMessage(bar, TB_ENABLEBUTTON, Print, 1));
    EXPECT_TRUE(SendMessage(bar, TB_ISBUTTONENABLED, Print, 0));
    // The answer is the whole state, not one bit. Print started at 0 and gained the enabled bit,
    // so exactly that bit comes back.
    EXPECT_EQ(SendMessage(bar, TB_GETSTATE, Print, 0), static_cast<LRESULT>(TBSTATE_ENABLED));
    // This replaces the full state, and it can mark even a plain push button such as Print as
    // checked.
    EXPECT_TRUE(SendMessage(bar, TB_SETSTATE, Print, TBSTATE_ENABLED | TBSTATE_CHECKED));
    EXPECT_TRUE(Checked(bar, Print));
    // An unknown id gives -1 because 0 is a real state, the one Print starts with. TB_CHECKBUTTON
    // can answer FALSE for the same id.
    EXPECT_EQ(SendMessage(bar, TB_GETSTATE, 999, 0), -1);
    EXPECT_FALSE(SendMessage(bar, TB_CHECKBUTTON, 999, 1));
    EXPECT_EQ(SendMessage(bar, TB_COMMANDTOINDEX, Bold, 0), 3);
    // Insert, read back, delete.
    TBBUTTON added = Button(1, 200, TBSTYLE_BUTTON);
    // The new button goes in before index 1, so later entries move up by one and Bold goes from 3
    // to 4. Deleting index 1 again brings the count back to 9.
    EXPECT_TRUE(SendMessage(bar, TB_INSERTBUTTON, 1, reinterpret_cast<LPARAM>(&added)));
    TBBUTTON read;
    ASSERT_TRUE(SendMessage(bar, TB_GETBUTTON, 1, reinterpret_cast<LPARAM>(&read)));
    EXPECT_EQ(read.idCommand, 200);
    EXPECT_EQ(SendMessage(bar, TB_COMMANDTOINDEX, Bold, 0), 4);
    EXPECT_TRUE(SendMessage(bar, TB_DELETEBUTTON, 1, 0));
    EXPECT_FALSE(SendMessage(bar, TB_DELETEBUTTON, 50, 0));
    EXPECT_FALSE(SendMessage(bar, TB_GETBUTTON, 50, reinterpret_cast<LPARAM>(&read)));
    EXPECT_EQ(SendMessage(bar, TB_BUTTONCOUNT, 0, 0), 9);
    // A record of another size is refused rather than misread.
    SendMessage(bar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON) - 8, 0);
    // This same record was inserted without trouble above, so the changed size is what gets it
    // refused.
    EXPECT_FALSE(SendMessage(bar, TB_ADDBUTTONS, 1, reinterpret_cast<LPARAM>(&added)));
    EXPECT_FALSE(SendMessage(bar, TB_ADDBUTTONS, 1, 0));
    TBADDBITMAP bad;
    // Failure is -1, as 0 is a valid first image index.
    EXPECT_EQ(SendMessage(bar, TB_ADDBITMAP, 1, reinterpret_cast<LPARAM>(&bad)), -1);
}

TEST(Toolbar, FlatButtonsTrackTheMouseAndTipsComeFromTheParent)
{
    HWND parent = MakeParent();
    HWND bar = MakeToolbar(parent, TBSTYLE_FLAT | TBSTYLE_TOOLTIPS);
    HWND tip = reinterpret_cast<HWND>(SendMessage(bar, TB_GETTOOLTIPS, 0, 0));
    ASSERT_NE(tip, nullptr);
    // Each of the six buttons is a tool; the three separators are not.
    EXPECT_EQ(SendMessage(tip, TTM_GETTOOLCOUNT, 0, 0), 6);
    SendMessage(tip, TTM_SETDELAYTIME, TTDT_INITIAL, 10);
    Point over = CentreOf(bar, Save);
    ClientToScreen(bar, &over);
    HeadlessDisplay::MoveMouse(over);
    Pump();
    // The hot item is reported by index, so Save is 1 here and not 102.
    EXPECT_EQ(SendMessage(bar, TB_GETHOTITEM, 0, 0), 1);
    // PumpUntil gets a lambda that captures nothing. It can read a static but not the local
    // handle.
    static HWND shown;
    shown = tip;
    ASSERT_TRUE(PumpUntil([] { return IsWindowVisible(shown); }));
    // The parent of the test answers "Aide <id>...".
    EXPECT_EQ(TextOf(tip).substr(0, 8), "Aide " + std::to_string(Save));
    EXPECT_NE(std::find(NotifyCodes().begin(), NotifyCodes().end(), TTN_NEEDTEXT), NotifyCodes().end());
    // A disabled button is not hot.
    Point print = CentreOf(bar, Print);
    ClientToScreen(bar, &print);
    HeadlessDisplay::MoveMouse(print);
    Pump();
    // Here -1 means that no button is hot, since 0 would be Open.
    EXPECT_EQ(SendMessage(bar, TB_GETHOTITEM, 0, 0), -1);
}

TEST(Toolbar, DrawsRaisedCheckedAndGreyedButtons)
{
    HWND parent = MakeParent();
    HWND bar = MakeToolbar(parent, 0);
    Pump();
    auto image = SavePicture(parent, "toolbar.png");
    ASSERT_TRUE(image);
    // Takes the colour at an offset from a button's top-left corner. PixelAt is given both windows
    // because the picture is of the parent while the point is in the bar. The result is a colour
    // reference, so it compares directly with GetSysColor and MakeColorRef.
    auto at = [&](int command, int dx, int dy) {
        Rect r;
        SendMessage(bar, TB_GETRECT, command, reinterpret_cast<LPARAM>(&r));
        return ColorRefFromArgb(PixelAt(*image, parent, bar, Point{r.left + dx, r.top + dy}));
    };
    int cx = 0, cy = 0;
    ASSERT_TRUE(ImageList_GetIconSize(reinterpret_cast<HIMAGELIST>(SendMessage(bar, TB_GETIMAGELIST, 0, 0)), &cx, &cy));
    EXPECT_EQ(cx, 16);
    EXPECT_EQ(cy, 15);
    // A raised button: light top-left edge, its image inside, the face where the strip was grey.
    EXPECT_EQ(at(Open, 0, 5), GetSysColor(COLOR_3DHILIGHT));
    Rect open;
    SendMessage(bar, TB_GETRECT, Open, reinterpret_cast<LPARAM>(&open));
    // The image is centred in the button, so (ix, iy) is its top-left corner. Offset (6, 6) falls
    // in the dark square and (1, 1) on the strip's grey ground, which has to show as the button
    // face.
    int ix = (open.Width() - 16) / 2, iy = (open.Height() - 15) / 2;
    EXPECT_EQ(at(Open, ix + 6, iy + 6), MakeColorRef(0, 0, 128));
    EXPECT_EQ(at(Open, ix + 1, iy + 1), GetSysColor(COLOR_BTNFACE));
    // The checked one is sunken: its image one pixel down and right.
    EXPECT_NE(at(Left, ix + 4, iy + 6), MakeColorRef(120, 0, 128));
    // The square normally covers image columns 4 to 11. Moved by one pixel it covers 5 to 12, so
    // column 4 loses the colour and column 12 gains it. Red 120 is 40 * 3, for image 3.
    EXPECT_EQ(at(Left, ix + 12, iy + 6), MakeColorRef(120, 0, 128));
    // The disabled one is greyed.
    EXPECT_EQ(at(Print, ix + 6, iy + 6), GetSysColor(COLOR_3DSHADOW));
}

} // namespace

/*
 * Checks a status bar's parts and their texts, its simple mode, its place at the parent's edge,
 * the size grip and owner-drawn parts. Each test gets a fresh bar in a parent of its own and talks
 * to it with SB_ messages, reading texts back through PartText. Several messages pack two values
 * in one word, a part number with a drawing kind or a length with a kind, and the tests split them
 * apart. The grip test injects mouse input and pumps; the others send messages that act at once.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/platform/controls/ControlTestSupport.h"
#include "platform/controls/bars/StatusBar.h"
#include "platform/win/Input.h"
#include "platform/win/Messages.h"
#include "platform/win/Windows.h"

using namespace platform;
using namespace controltest;

namespace {

constexpr int StatusId = 98;

// The 10 x 10 rectangle does not last: the bar takes its width and place from the parent.
HWND MakeStatus(DWORD style, const char* text = "Pr\xEAt")
{
    HWND parent = MakeParent();
    return MakeControl(StatusBarClassName, text, style, StatusId, {0, 0, 10, 10}, parent);
}

// Asks for the length first and sizes the buffer for it, plus one for the terminator. The length
// is in the low word; the high word holds the drawing kind and must be left out.
std::string PartText(HWND bar, int part)
{
    LRESULT length = SendMessage(bar, SB_GETTEXTLENGTH, static_cast<WPARAM>(part), 0);
    // Filled with '#' so that the zero expected at the end can only come from the bar.
    std::string text(LOWORD(static_cast<std::uintptr_t>(length)) + 1u, '#');
    SendMessage(bar, SB_GETTEXT, static_cast<WPARAM>(part), reinterpret_cast<LPARAM>(text.data()));
    EXPECT_EQ(text.back(), '\0');
    text.pop_back();
    return text;
}

// Converts a screen rectangle to the parent's client coordinates, corner by corner.
Rect InParent(HWND h)
{
    Rect r;
    GetWindowRect(h, &r);
    Point a{r.left, r.top}, b{r.right, r.bottom};
    ScreenToClient(GetParent(h), &a);
    ScreenToClient(GetParent(h), &b);
    return Rect{a.x, a.y, b.x, b.y};
}

TEST(StatusBar, PartsKeepTheirTextsAndKinds)
{
    HWND bar = MakeStatus(0);
    EXPECT_EQ(PartText(bar, 0), "Pr\xEAt");  // the window text is the first part's
    // These are right edges, not widths: the parts end at 120, at 260 and, for -1, at the bar's
    // right end.
    int edges[] = {120, 260, -1};
    EXPECT_TRUE(SendMessage(bar, SB_SETPARTS, 3, reinterpret_cast<LPARAM>(edges)));
    // Has room for more parts than exist; the return value says how many there are.
    int back[4] = {0, 0, 0, 0};
    EXPECT_EQ(SendMessage(bar, SB_GETPARTS, 4, reinterpret_cast<LPARAM>(back)), 3);
    EXPECT_EQ(back[1], 260);
    EXPECT_EQ(back[2], -1);
    // With no room and no array, the message just counts the parts.
    EXPECT_EQ(SendMessage(bar, SB_GETPARTS, 0, 0), 3);

    struct Case
    {
        const char* name;
        int part;
        UINT kind;
        const char* text;
    };
    const Case cases[] = {
        {"first", 0, 0, "Observation 12"},
        {"flat", 1, SBT_NOBORDERS, "Filtre : aucun"},
        {"raised and aligned", 2, SBT_POPOUT, "\tCentre\tDroite"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The part number sits in the low bits and the kind above it, so they can be joined with
        // an or. The kind comes back in the high word of the length.
        EXPECT_TRUE(SendMessage(bar, SB_SETTEXT, static_cast<WPARAM>(c.part) | c.kind, reinterpret_cast<LPARAM>(c.text)));
        LRESULT length = SendMessage(bar, SB_GETTEXTLENGTH, static_cast<WPARAM>(c.part), 0);
        EXPECT_EQ(LOWORD(static_cast<std::uintptr_t>(length)), std::string(c.text).size());
        EXPECT_EQ(HIWORD(static_cast<std::uintptr_t>(length)), c.kind);
        EXPECT_EQ(PartText(bar, c.part), c.text);
    }
    // The link works both ways: setting part 0 changed the window text, and below the window text
    // changes part 0.
    EXPECT_EQ(TextOf(bar), "Observation 12");
    SetWindowText(bar, "Enregistr\xE9");
    EXPECT_EQ(PartText(bar, 0), "Enregistr\xE9");

    Rect client, last, middle;
    GetClientRect(bar, &client);
    ASSERT_TRUE(SendMessage(bar, SB_GETRECT, 2, reinterpret_cast<LPARAM>(&last)));
    EXPECT_EQ(last.right, client.right);  // -1 reaches the right edge
    ASSERT_TRUE(SendMessage(bar, SB_GETRECT, 1, reinterpret_cast<LPARAM>(&middle)));
    EXPECT_EQ(middle.right, 260);
    // Part 1 starts a little beyond 120, where part 0 ends, so there is a gap between the two.
    EXPECT_GT(middle.left, 120);

    // Wrong parts and part lists change nothing.
    EXPECT_FALSE(SendMessage(bar, SB_SETTEXT, 3, reinterpret_cast<LPARAM>("x")));
    // With three parts the valid numbers are 0 to 2. An unknown part has length 0, and the refused
    // calls here leave the count at 3.
    EXPECT_EQ(SendMessage(bar, SB_GETTEXTLENGTH, 7, 0), 0);
    EXPECT_FALSE(SendMessage(bar, SB_GETRECT, 3, reinterpret_cast<LPARAM>(&last)));
    EXPECT_FALSE(SendMessage(bar, SB_SETPARTS, 0, reinterpret_cast<LPARAM>(edges)));
    EXPECT_FALSE(SendMessage(bar, SB_SETPARTS, 300, reinterpret_cast<LPARAM>(edges)));
    EXPECT_FALSE(SendMessage(bar, SB_SETPARTS, 2, 0));
    EXPECT_EQ(SendMessage(bar, SB_GETPARTS, 0, 0), 3);

    // Fewer parts keep the texts of those that stay.
    EXPECT_TRUE(SendMessage(bar, SB_SETPARTS, 2, reinterpret_cast<LPARAM>(edges)));
    EXPECT_EQ(PartText(bar, 1), "Filtre : aucun");
}

TEST(StatusBar, SimpleModeShowsOneTextOverTheWholeBand)
{
    HWND bar = MakeStatus(0);
    int edges[] = {100, -1};
    SendMessage(bar, SB_SETPARTS, 2, reinterpret_cast<LPARAM>(edges));
    SendMessage(bar, SB_SETTEXT, 1, reinterpret_cast<LPARAM>("Partie"));
    SendMessage(bar, SB_SIMPLE, 1, 0);
    EXPECT_TRUE(SendMessage(bar, SB_ISSIMPLE, 0, 0));
    // SB_SIMPLEID addresses a text of its own, so the parts' texts are not overwritten.
    EXPECT_TRUE(SendMessage(bar, SB_SETTEXT, SB_SIMPLEID, reinterpret_cast<LPARAM>("Aide du menu")));
    EXPECT_EQ(PartText(bar, static_cast<int>(SB_SIMPLEID)), "Aide du menu");
    Rect whole, client;
    GetClientRect(bar, &client);
    // In simple mode part 0 answers with the whole band; otherwise it would end at 100.
    ASSERT_TRUE(SendMessage(bar, SB_GETRECT, 0, reinterpret_cast<LPARAM>(&whole)));
    EXPECT_EQ(whole.left, 0);
    EXPECT_EQ(whole.right, client.right);
    SendMessage(bar, SB_SIMPLE, 0, 0);
    EXPECT_FALSE(SendMessage(bar, SB_ISSIMPLE, 0, 0));
    EXPECT_EQ(PartText(bar, 1), "Partie");  // the parts were kept
}

TEST(StatusBar, SitsAtTheParentsEdgeWhenItsSizeChanges)
{
    struct Case
    {
        const char* name;
        DWORD style;
        bool top;
    };
    for (Case c : {Case{"bottom", 0, false}, Case{"top", CCS_TOP, true}})
    {
        SCOPED_TRACE(c.name);
        HWND bar = MakeStatus(c.style);
        HWND parent = GetParent(bar);
        Rect area;
        GetClientRect(parent, &area);
        Rect r = InParent(bar);
        EXPECT_EQ(r.left, 0);
        EXPECT_EQ(r.right, area.right);
        EXPECT_GT(r.Height(), 14);
        // One edge is pinned to the parent and the height decides the other: top at 0 for CCS_TOP,
        // bottom at the area's bottom otherwise.
        EXPECT_EQ(c.top ? r.top : r.bottom, c.top ? 0 : area.bottom);
        // The parent grows and passes its WM_SIZE on.
        SetWindowPos(parent, nullptr, 0, 0, 500, 300, SWP_NOMOVE | SWP_NOZORDER);
        GetClientRect(parent, &area);
        // Sent by hand in place of a parent that forwards it. The sizes in it are zero, so the new
        // width must come from the parent itself.
        SendMessage(bar, WM_SIZE, 0, 0);
        r = InParent(bar);
        EXPECT_EQ(r.right, area.right);
        EXPECT_EQ(c.top ? r.top : r.bottom, c.top ? 0 : area.bottom);
    }
}

TEST(StatusBar, TheSizeGripResizesTheWindow)
{
    HWND bar = MakeStatus(SBARS_SIZEGRIP);
    HWND parent = GetParent(bar);
    Rect before;
    GetWindowRect(parent, &before);
    Rect client;
    GetClientRect(bar, &client);
    // Four pixels in from the bottom right corner, inside the grip.
    Point grip{client.right - 4, client.bottom - 4};
    ClientToScreen(bar, &grip);
    InjectMouse(WM_LBUTTONDOWN, grip);
    Pump();
    InjectMouse(WM_MOUSEMOVE, Point{grip.x - 90, grip.y - 60});
    Pump();
    InjectMouse(WM_LBUTTONUP, Point{grip.x - 90, grip.y - 60});
    Pump();
    Rect after;
    GetWindowRect(parent, &after);
    // Moving 90 left and 60 up shrinks the parent by as much, while its left edge stays: the grip
    // acts as the bottom right corner of the parent, not of the bar.
    EXPECT_EQ(after.Width(), before.Width() - 90);
    EXPECT_EQ(after.Height(), before.Height() - 60);
    EXPECT_EQ(after.left, before.left);
    EXPECT_EQ(GetCapture(), nullptr);

    // Without the grip style, the corner is a plain part.
    HWND plain = MakeStatus(0);
    GetWindowRect(GetParent(plain), &before);
    GetClientRect(plain, &client);
    grip = Point{client.right - 4, client.bottom - 4};
    ClientToScreen(plain, &grip);
    InjectMouse(WM_LBUTTONDOWN, grip);
    InjectMouse(WM_MOUSEMOVE, Point{grip.x - 90, grip.y - 60});
    InjectMouse(WM_LBUTTONUP, Point{grip.x - 90, grip.y - 60});
    Pump();
    GetWindowRect(GetParent(plain), &after);
    // The same gesture on a bar without the style leaves the parent's width alone.
    EXPECT_EQ(after.Width(), before.Width());
}

TEST(StatusBar, OwnerDrawnPartsAreDrawnByTheParent)
{
    HWND bar = MakeStatus(0);
    int edges[] = {100, -1};
    SendMessage(bar, SB_SETPARTS, 2, reinterpret_cast<LPARAM>(edges));
    // For an owner-drawn part the last argument is a plain value, not a text, and SB_GETTEXT
    // returns it unchanged.
    SendMessage(bar, SB_SETTEXT, 1 | SBT_OWNERDRAW, 0x5A5A);
    EXPECT_EQ(SendMessage(bar, SB_GETTEXT, 1, 0), 0x5A5A);
    // Emptied after the set-up, so that just the repaint forced below is counted.
    DrawnItems().clear();
    InvalidateRect(bar, nullptr, true);
    UpdateWindow(bar);
    // One entry for two parts: the bar draws part 0 itself and hands the parent part 1 alone.
    ASSERT_EQ(DrawnItems().size(), 1u);
    EXPECT_EQ(DrawnItems()[0].id, static_cast<UINT>(StatusId));
    EXPECT_EQ(DrawnItems()[0].itemId, 1u);
}

} // namespace

/*
 * Drives the header control through window messages and injected mouse input, then checks its
 * columns, its notifications and the mouse capture. MakeHeader builds a parent with a filled
 * header and empties the notification log, so a test finds there only what its own actions caused.
 * Mouse and Drag work in the header's client coordinates and pump after each event, so results can
 * be read as soon as they return. The log, the code to refuse and the code to delete on are shared
 * state reached through functions that return references, so their order of setting and clearing
 * matters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/platform/controls/ControlTestSupport.h"
#include "platform/controls/lists/Header.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/win/Input.h"
#include "platform/win/Messages.h"
#include "platform/win/Paint.h"
#include "platform/win/Windows.h"

using namespace platform;
using namespace controltest;

namespace {

// The owner-draw test expects this id back in the record that the parent receives.
constexpr int HeaderId = 90;

// A header of columns 100, 80 and 120 pixels wide at (10, 10) in a fresh parent.
HWND MakeHeader(DWORD style, const std::vector<int>& widths = {100, 80, 120})
{
    HWND parent = MakeParent();
    HWND header = MakeControl(HeaderClassName, "", style, HeaderId, {10, 10, 410, 34}, parent);
    // The fourth name is reached only by a caller that passes more than three widths; beyond that
    // the names repeat.
    const char* names[] = {"Question", "Effectif", "Pourcentage", "Autre"};
    for (size_t i = 0; i < widths.size(); ++i)
    {
        HDITEM item;
        item.mask = HDI_TEXT | HDI_WIDTH | HDI_FORMAT | HDI_LPARAM;
        // A local string gives pszText the writable characters it needs. It lives for one turn of
        // the loop, so the tests that read titles later cannot be reading this buffer.
        std::string text = names[i % 4];
        item.pszText = text.data();
        item.cxy = widths[i];
        item.fmt = HDF_STRING | (i == 1 ? HDF_RIGHT : HDF_LEFT);
        item.lParam = static_cast<LPARAM>(500 + i);
        // Index 99 lies past the end, so each column is appended and the reply is its real
        // position: 0, 1, 2 and so on.
        EXPECT_EQ(SendMessage(header, HDM_INSERTITEM, 99, reinterpret_cast<LPARAM>(&item)), static_cast<LRESULT>(i));
    }
    // Forgets whatever the set-up logged; the tests compare the whole log with exact lists.
    NotifyCodes().clear();
    return header;
}

int WidthOf(HWND header, int index)
{
    HDITEM item;
    item.mask = HDI_WIDTH;
    // A value no column can have, so a reply that succeeds without filling in the width shows up
    // as -7 instead of passing for a real width.
    item.cxy = -7;
    EXPECT_TRUE(SendMessage(header, HDM_GETITEM, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item)));
    return item.cxy;
}

// Sends one mouse event at a client point. The point is taken by value, so turning it into screen
// coordinates leaves the caller's copy alone, and pumping here lets the next line of a test see
// the effect.
void Mouse(HWND h, UINT message, Point client)
{
    ClientToScreen(h, &client);
    InjectMouse(message, client);
    Pump();
}

// A whole drag has a single move between press and release, so the tests can expect exactly one
// tracking notification.
void Drag(HWND h, Point from, Point to)
{
    Mouse(h, WM_LBUTTONDOWN, from);
    Mouse(h, WM_MOUSEMOVE, to);
    Mouse(h, WM_LBUTTONUP, to);
}

TEST(Header, ItemsKeepTextWidthFormatAndData)
{
    HWND header = MakeHeader(HDS_BUTTONS);
    EXPECT_EQ(SendMessage(header, HDM_GETITEMCOUNT, 0, 0), 3);
    // Six characters hold five letters and the terminator, which is why "Pourcentage" must come
    // back as "Pourc".
    char buffer[6];
    HDITEM item;
    item.mask = HDI_TEXT | HDI_FORMAT | HDI_LPARAM | HDI_WIDTH;
    item.pszText = buffer;
    item.cchTextMax = sizeof buffer;
    ASSERT_TRUE(SendMessage(header, HDM_GETITEM, 2, reinterpret_cast<LPARAM>(&item)));
    EXPECT_STREQ(buffer, "Pourc");  // cut to the buffer
    EXPECT_EQ(item.cxy, 120);
    EXPECT_EQ(item.lParam, 502);
    EXPECT_EQ(item.fmt, HDF_STRING | HDF_LEFT);
    Rect r;
    ASSERT_TRUE(SendMessage(header, HDM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&r)));
    // The second column starts where the first one's 100 pixels end and is 80 wide, hence 100 to
    // 180. The height of 24 is that of the window, 34 - 10.
    EXPECT_EQ(r.left, 100);
    EXPECT_EQ(r.right, 180);
    EXPECT_EQ(r.top, 0);
    EXPECT_EQ(r.bottom, 24);

    // A program's change is announced and may be refused.
    HDITEM change;
    change.mask = HDI_FORMAT;
    change.fmt = HDF_STRING | HDF_CENTER | HDF_SORTUP;
    EXPECT_TRUE(SendMessage(header, HDM_SETITEM, 0, reinterpret_cast<LPARAM>(&change)));
    EXPECT_EQ(NotifyCodes(), (std::vector<int>{HDN_ITEMCHANGING, HDN_ITEMCHANGED}));
    // From here the parent refuses the "changing" notification, so setting the width to 10 must
    // fail and leave the column at 100.
    RefuseNotifyCode() = HDN_ITEMCHANGING;
    change.mask = HDI_WIDTH;
    change.cxy = 10;
    EXPECT_FALSE(SendMessage(header, HDM_SETITEM, 0, reinterpret_cast<LPARAM>(&change)));
    EXPECT_EQ(WidthOf(header, 0), 100);
    // Only the format is asked for now. It must still be the one set before the refusal, which
    // shows that the refused call did not disturb the earlier change.
    item.mask = HDI_FORMAT;
    SendMessage(header, HDM_GETITEM, 0, reinterpret_cast<LPARAM>(&item));
    EXPECT_EQ(item.fmt, HDF_STRING | HDF_CENTER | HDF_SORTUP);

    // Wrong indexes and missing records change nothing.
    EXPECT_FALSE(SendMessage(header, HDM_GETITEM, 3, reinterpret_cast<LPARAM>(&item)));
    EXPECT_FALSE(SendMessage(header, HDM_GETITEM, 0, 0));
    EXPECT_FALSE(SendMessage(header, HDM_SETITEM, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&change)));
    EXPECT_FALSE(SendMessage(header, HDM_GETITEMRECT, 5, reinterpret_cast<LPARAM>(&r)));
    // Insertion reports failure as -1, because 0 would be a valid index; the other messages here
    // answer false.
    EXPECT_EQ(SendMessage(header, HDM_INSERTITEM, 0, 0), -1);
    EXPECT_FALSE(SendMessage(header, HDM_DELETEITEM, 3, 0));
    EXPECT_TRUE(SendMessage(header, HDM_DELETEITEM, 0, 0));
    EXPECT_EQ(SendMessage(header, HDM_GETITEMCOUNT, 0, 0), 2);
    // With the first column gone, the one 80 pixels wide has moved down to index 0.
    EXPECT_EQ(WidthOf(header, 0), 80);
}

TEST(Header, HitTestFindsTitlesAndDividersAndLayoutTakesTheTopBand)
{
    // The middle column is 0 wide, so two dividers share x = 100 and the third column runs from
    // 100 to 220.
    HWND header = MakeHeader(HDS_BUTTONS, {100, 0, 120});
    struct Case
    {
        const char* name;
        Point pt;
        int item;
        UINT flags;
    };
    // Near x = 100 the side decides: 98 takes hold of the first column's divider, while 102 means
    // the hidden column, so that it can be pulled open again. The point at 350 is inside the 400
    // pixel window but past the last column at 220; the one at 500 is outside the window.
    const Case cases[] = {
        {"first title", {40, 10}, 0, HHT_ONHEADER},
        {"left of the first divider", {98, 10}, 0, HHT_ONDIVIDER},
        {"right of it opens the hidden column", {102, 10}, 1, HHT_ONDIVOPEN},
        {"third title", {160, 10}, 2, HHT_ONHEADER},
        {"after the last column", {350, 10}, -1, HHT_NOWHERE},
        {"above", {40, -3}, -1, HHT_ABOVE},
        {"right of the window", {500, 10}, -1, HHT_TORIGHT},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        HDHITTESTINFO info;
        info.pt = c.pt;
        EXPECT_EQ(SendMessage(header, HDM_HITTEST, 0, reinterpret_cast<LPARAM>(&info)), c.item);
        EXPECT_EQ(info.iItem, c.item);
        EXPECT_EQ(info.flags, c.flags);
    }

    // Layout is given the free area, answers with the place the header wants, and moves the top of
    // the area down by the header's height. The bottom stays at 200, so what is left is the room
    // for the content below.
    Rect area{0, 0, 300, 200};
    WINDOWPOS pos;
    HDLAYOUT layout{&area, &pos};
    ASSERT_TRUE(SendMessage(header, HDM_LAYOUT, 0, reinterpret_cast<LPARAM>(&layout)));
    EXPECT_EQ(pos.x, 0);
    EXPECT_EQ(pos.y, 0);
    EXPECT_EQ(pos.cx, 300);
    EXPECT_GT(pos.cy, 12);
    EXPECT_EQ(area.top, pos.cy);
    EXPECT_EQ(area.bottom, 200);
    EXPECT_FALSE(SendMessage(header, HDM_LAYOUT, 0, 0));

    // A hidden header still answers the layout message but claims no height, so the area keeps its
    // full size.
    HWND hidden = MakeControl(HeaderClassName, "", HDS_HIDDEN, 91, {0, 0, 100, 20}, GetParent(header));
    Rect rest{0, 0, 300, 200};
    HDLAYOUT hiddenLayout{&rest, &pos};
    SendMessage(hidden, HDM_LAYOUT, 0, reinterpret_cast<LPARAM>(&hiddenLayout));
    EXPECT_EQ(pos.cy, 0);
    EXPECT_EQ(rest.top, 0);
}

TEST(Header, DraggingADividerTracksThenChangesTheWidthOnRelease)
{
    HWND header = MakeHeader(HDS_BUTTONS);
    // The press is one pixel left of the divider at 100, and that offset is kept: with the mouse
    // at 150 the divider ends at 151, so the width is 151 and not 150.
    Mouse(header, WM_LBUTTONDOWN, {99, 10});
    Mouse(header, WM_MOUSEMOVE, {150, 10});
    EXPECT_EQ(WidthOf(header, 0), 100);  // only a line follows the mouse
    Mouse(header, WM_LBUTTONUP, {150, 10});
    EXPECT_EQ(WidthOf(header, 0), 151);
    EXPECT_EQ(NotifyCodes(),
              (std::vector<int>{HDN_BEGINTRACK, HDN_TRACK, HDN_ENDTRACK, HDN_ITEMCHANGING, HDN_ITEMCHANGED}));
    Rect r;
    SendMessage(header, HDM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&r));
    EXPECT_EQ(r.left, 151);

    // Dragged past the column's left edge, the width stops at 0.
    Drag(header, {150, 10}, {-30, 10});
    // The divider stood at 151 and was gripped at 150, so a release at -30 asks for -30 + 1 = -29,
    // which is held at 0.
    EXPECT_EQ(WidthOf(header, 0), 0);

    struct Refusal
    {
        const char* name;
        int code;
        int y;  // apart, so that the two presses make no double click
    };
    // Column 0 is now 0 wide, so column 1 spans 0 to 80 and a press at 79 grips its divider.
    // Refusing the start stops the drag at once; refusing the change stops it at release. In both
    // cases the refused code must be the last one logged, the width stays 80 and the capture is
    // given up.
    for (Refusal c : {Refusal{"begin", HDN_BEGINTRACK, 3}, Refusal{"change", HDN_ITEMCHANGING, 20}})
    {
        SCOPED_TRACE(c.name);
        RefuseNotifyCode() = c.code;
        NotifyCodes().clear();
        Drag(header, {79, c.y}, {130, c.y});
        EXPECT_EQ(WidthOf(header, 1), 80);
        ASSERT_FALSE(NotifyCodes().empty());
        EXPECT_EQ(NotifyCodes().back(), c.code);
        EXPECT_EQ(GetCapture(), nullptr);
    }
}

TEST(Header, FullDragChangesTheWidthWhileTheMouseMovesAndEscapeUndoesIt)
{
    HWND header = MakeHeader(HDS_BUTTONS | HDS_FULLDRAG);
    // The divider is gripped exactly at 100 + 80 = 180, so moving to 200 adds 20 and gives 100
    // while the button is still down.
    Mouse(header, WM_LBUTTONDOWN, {180, 10});
    Mouse(header, WM_MOUSEMOVE, {200, 10});
    EXPECT_EQ(WidthOf(header, 1), 100);
    EXPECT_EQ(NotifyCodes(), (std::vector<int>{HDN_BEGINTRACK, HDN_TRACK, HDN_ITEMCHANGING, HDN_ITEMCHANGED}));
    // Escape must bring back the width from before the drag, although the full drag has already
    // applied 100, and must release the mouse.
    SendMessage(header, WM_KEYDOWN, VK_ESCAPE, 0);
    Pump();
    EXPECT_EQ(WidthOf(header, 1), 80);
    EXPECT_EQ(GetCapture(), nullptr);
    // Entries 0 to 3 are the four codes checked above, so entry 4 is the first one caused by
    // Escape.
    EXPECT_EQ(NotifyCodes()[4], HDN_ENDTRACK);
    // The button is still down after Escape; letting it go must not apply the abandoned width
    // again.
    Mouse(header, WM_LBUTTONUP, {200, 10});
    EXPECT_EQ(WidthOf(header, 1), 80);
}

TEST(Header, ButtonsClickAndDividersDoubleClick)
{
    HWND header = MakeHeader(HDS_BUTTONS);
    HeadlessDisplay::ClickWindow(header, Point{140, 10});
    Pump();
    EXPECT_EQ(NotifyCodes(), (std::vector<int>{HDN_ITEMCLICK}));

    // Let go elsewhere, a press is no click.
    NotifyCodes().clear();
    // The press is on the second title, but y = 60 is well below the header's 24 pixels, so the
    // release falls outside it.
    Mouse(header, WM_LBUTTONDOWN, {160, 20});
    Mouse(header, WM_MOUSEMOVE, {160, 60});
    Mouse(header, WM_LBUTTONUP, {160, 60});
    EXPECT_TRUE(NotifyCodes().empty());

    NotifyCodes().clear();
    HeadlessDisplay::DoubleClickWindow(header, Point{100, 10});
    Pump();
    ASSERT_FALSE(NotifyCodes().empty());
    EXPECT_EQ(NotifyCodes().back(), HDN_DIVIDERDBLCLICK);
    // The header only reports the double click on the divider; fitting the width is left to the
    // program.
    EXPECT_EQ(WidthOf(header, 0), 100);

    HWND plain = MakeHeader(0);
    HeadlessDisplay::ClickWindow(plain, Point{140, 10});
    Pump();
    EXPECT_TRUE(NotifyCodes().empty());  // titles without buttons are labels
}

TEST(Header, OwnerDrawnTitlesAreDrawnByTheParent)
{
    HWND header = MakeHeader(HDS_BUTTONS);
    HDITEM item;
    item.mask = HDI_FORMAT;
    item.fmt = HDF_OWNERDRAW;
    SendMessage(header, HDM_SETITEM, 1, reinterpret_cast<LPARAM>(&item));
    DrawnItems().clear();
    InvalidateRect(header, nullptr, true);
    UpdateWindow(header);
    // Only column 1 was given the owner-draw format, so a full repaint must ask the parent for
    // exactly one title.
    ASSERT_EQ(DrawnItems().size(), 1u);
    EXPECT_EQ(DrawnItems()[0].type, ODT_HEADER);
    EXPECT_EQ(DrawnItems()[0].id, static_cast<UINT>(HeaderId));
    EXPECT_EQ(DrawnItems()[0].itemId, 1u);
    EXPECT_EQ(DrawnItems()[0].state, 0u);
}

// A parent that deletes the first column when it hears the code given.
int& DeleteOnCode()
{
    // The window procedure has no other way to learn which code a test has chosen. The test puts
    // it back to 0 after each run.
    static int code = 0;
    return code;
}

// Logs each notification and, on the chosen code, deletes column 0 before returning. The header is
// still inside its own send at that moment, so it comes back to a column list that has changed
// under it. Returning 0 refuses nothing, so a drag that stops does so because of the deletion.
LRESULT DeletingParentProc(HWND h, UINT m, WPARAM w, LPARAM l)
{
    if (m == WM_NOTIFY)
    {
        auto* header = reinterpret_cast<const NMHDR*>(l);
        NotifyCodes().push_back(static_cast<int>(header->code));
        if (static_cast<int>(header->code) == DeleteOnCode())
            SendMessage(header->hwndFrom, HDM_DELETEITEM, 0, 0);
        return 0;
    }
    return DefWindowProc(h, m, w, l);
}

TEST(Header, AColumnDeletedByTheParentDuringADragEndsTheDrag)
{
    for (DWORD style : {DWORD{HDS_BUTTONS}, DWORD{HDS_BUTTONS | HDS_FULLDRAG}})
        for (int code : {HDN_BEGINTRACK, HDN_TRACK})
        {
            SCOPED_TRACE(std::to_string(style) + " " + std::to_string(code));
            (void)MakeParent();
            WNDCLASS wc;
            // The loops come here four times, but a class name can be registered only once.
            if (!GetClassInfo("HeaderDeletingParent", &wc))
            {
                wc.lpfnWndProc = DeletingParentProc;
                wc.lpszClassName = "HeaderDeletingParent";
                (void)RegisterClass(wc);
            }
            HWND parent = CreateWindowEx(0, "HeaderDeletingParent", "", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 640, 480,
                                         nullptr, nullptr, nullptr, nullptr);
            HWND header = MakeControl(HeaderClassName, "", style, HeaderId, {10, 10, 410, 34}, parent);
            for (int width : {100, 80})
            {
                HDITEM item;
                item.mask = HDI_WIDTH;
                item.cxy = width;
                SendMessage(header, HDM_INSERTITEM, 9, reinterpret_cast<LPARAM>(&item));
            }
            DeleteOnCode() = code;
            NotifyCodes().clear();
            Drag(header, {99, 10}, {150, 10});
            // One column left out of two shows that the deletion ran once, and the width of 80
            // that the survivor was not resized in place of the deleted column.
            EXPECT_EQ(SendMessage(header, HDM_GETITEMCOUNT, 0, 0), 1);
            EXPECT_EQ(WidthOf(header, 0), 80);
            EXPECT_EQ(GetCapture(), nullptr);
            ASSERT_FALSE(NotifyCodes().empty());
            // The code that triggered the deletion must be the last one logged: no end of tracking
            // and no change may be announced for a column that no longer exists.
            EXPECT_EQ(NotifyCodes().back(), code);
            DeleteOnCode() = 0;
        }
}

} // namespace

/*
 * Checks how an MDI client manages its document children: which one is active, how the maximised
 * state passes between them, and what the mouse does on their captions. Each test builds an
 * MdiFixture, adds children, then acts through client messages or injected input. The children
 * share a window procedure that logs each WM_MDIACTIVATE in one static list, which tests empty
 * before the switch they measure. Places are compared in client coordinates, the same ones the
 * children are created with.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "tests/platform/controls/ControlTestSupport.h"
#include "platform/controls/bars/MdiClient.h"
#include "platform/controls/Static.h"
#include "platform/win/Input.h"
#include "platform/win/Messages.h"
#include "platform/win/SystemMetrics.h"
#include "platform/win/Windows.h"

using namespace platform;
using namespace controltest;

namespace {

// What the document children heard of their activation: (losing, gaining).
std::vector<std::pair<HWND, HWND>>& MdiActivations()
{
    // A window procedure has no context of its own to write to, so the log is a static that
    // outlives each fixture.
    static std::vector<std::pair<HWND, HWND>> heard;
    return heard;
}

LRESULT RecordingChildProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Logged, then still passed to the default procedure like any other message.
    if (message == WM_MDIACTIVATE)
        MdiActivations().emplace_back(reinterpret_cast<HWND>(wParam), reinterpret_cast<HWND>(lParam));
    return DefWindowProc(hwnd, message, wParam, lParam);
}

// Builds the parent, then the client inside it; the member initialiser runs first, so the
// constructor body can already use the parent.
struct MdiFixture
{
    HWND parent = MakeParent();
    HWND client = nullptr;

    MdiFixture()
    {
        WNDCLASS wc;
        // The class stays registered after a fixture is gone, so later fixtures find it and skip
        // this.
        if (!GetClassInfo("MdiTestChild", &wc))
        {
            wc.lpfnWndProc = RecordingChildProc;
            wc.lpszClassName = "MdiTestChild";
            wc.hbrBackground = COLOR_WINDOW + 1;
            (void)RegisterClass(wc);
        }
        client = MakeControl(MdiClientClassName, "", WS_CLIPCHILDREN, 0, {10, 10, 610, 410}, parent);
        MdiActivations().clear();
    }

    // Activates the new child explicitly, so the child added last is the active one and lies on
    // top. The rectangle is relative to the client.
    HWND AddChild(const char* title, Rect r)
    {
        // The caption, system menu and maximise box give the children the parts that the mouse
        // test clicks.
        const DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME |
                            WS_MAXIMIZEBOX;
        HWND child = CreateWindowEx(WS_EX_MDICHILD, "MdiTestChild", title, style, r.left, r.top, r.Width(),
                                    r.Height(), client, nullptr, nullptr, nullptr);
        (void)SendMessage(client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(child), 0);
        return child;
    }

    Rect PlaceOf(HWND child) const
    {
        Rect r;
        (void)GetWindowRect(child, &r);
        // The window rectangle is in screen coordinates; mapping both corners makes it comparable
        // with the one given to AddChild and with ClientArea.
        Point corners[2] = {{r.left, r.top}, {r.right, r.bottom}};
        (void)MapWindowPoints(nullptr, client, corners, 2);
        return {corners[0].x, corners[0].y, corners[1].x, corners[1].y};
    }

    Rect ClientArea() const
    {
        Rect r;
        (void)GetClientRect(client, &r);
        return r;
    }
};

// A screen point of the child's caption, this far left of the window's right edge.
Point CaptionPoint(HWND child, int fromRight)
{
    Rect r;
    (void)GetWindowRect(child, &r);
    Point origin{0, 0};
    (void)ClientToScreen(child, &origin);
    // The caption lies directly above the client area, so half its height up from the client
    // origin is its middle line, whatever the frame's thickness.
    return {r.right - fromRight, origin.y - GetSystemMetrics(SM_CYCAPTION) / 2};
}

// The first point of the caption's middle line, from the right, that hits the part.
Point CaptionPointHitting(HWND child, int part)
{
    Rect r;
    (void)GetWindowRect(child, &r);
    // Just the height of this point is used; the scan supplies x.
    const Point middle = CaptionPoint(child, 0);
    // Asks the child itself what lies at each x, so the test needs no knowledge of where the boxes
    // are drawn. The result is two pixels further in than the first hit, away from the part's
    // edge. If nothing hits, a failure is recorded and the test goes on with a harmless point.
    for (int x = r.right - 1; x > r.left; --x)
        if (SendMessage(child, WM_NCHITTEST, 0, MAKELPARAM(static_cast<unsigned>(x), static_cast<unsigned>(middle.y))) ==
            part)
            return {x - 2, middle.y};
    ADD_FAILURE() << "no caption point hits " << part;
    return middle;
}

// Injects both halves before pumping, so the press and the release are handled in one go.
void Click(Point screen)
{
    InjectMouse(WM_LBUTTONDOWN, screen);
    InjectMouse(WM_LBUTTONUP, screen);
    Pump();
}

TEST(MdiClient, ActivationRaisesTheChildTellsBothAndMovesTheFocus)
{
    MdiFixture mdi;
    HWND a = mdi.AddChild("A", {0, 0, 300, 200});
    HWND b = mdi.AddChild("B", {40, 40, 340, 240});
    EXPECT_EQ(GetActiveMdiChild(mdi.client), b);
    EXPECT_EQ(GetWindow(mdi.client, GW_CHILD), b) << "the active child is on top";
    EXPECT_EQ(GetFocus(), b);

    MdiActivations().clear();
    (void)SendMessage(mdi.client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(a), 0);
    EXPECT_EQ(GetActiveMdiChild(mdi.client), a);
    EXPECT_EQ(GetWindow(mdi.client, GW_CHILD), a);
    // Both children get the same pair, b losing and a gaining, so one switch logs it twice.
    const std::vector<std::pair<HWND, HWND>> expected{{b, a}, {b, a}};
    EXPECT_EQ(MdiActivations(), expected) << "the one losing hears first, then the one gaining";

    MdiActivations().clear();
    (void)SendMessage(mdi.client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(a), 0);
    EXPECT_TRUE(MdiActivations().empty()) << "the active child activated again hears nothing";

    // Next and previous go round in z-order.
    (void)SendMessage(mdi.client, WM_MDINEXT, 0, 0);
    // A zero lParam means next and a nonzero one previous. With a on top of b, next brings b up,
    // and previous then returns to a.
    EXPECT_EQ(GetActiveMdiChild(mdi.client), b);
    (void)SendMessage(mdi.client, WM_MDINEXT, 0, 1);
    EXPECT_EQ(GetActiveMdiChild(mdi.client), a);
}

TEST(MdiClient, AMaximisedChildFillsTheClientAndPassesMaximisingOn)
{
    MdiFixture mdi;
    HWND a = mdi.AddChild("A", {0, 0, 300, 200});
    HWND b = mdi.AddChild("B", {40, 40, 340, 240});
    (void)SendMessage(mdi.client, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(b), 0);
    // Starts as the opposite of the expected answer, so a flag left unwritten would fail.
    bool maximised = false;
    EXPECT_EQ(GetActiveMdiChild(mdi.client, &maximised), b);
    EXPECT_TRUE(maximised);
    EXPECT_TRUE(IsZoomed(b));
    EXPECT_EQ(mdi.PlaceOf(b), mdi.ClientArea());

    // Another child becoming active is maximised; the first goes back to its place.
    (void)SendMessage(mdi.client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(a), 0);
    EXPECT_TRUE(IsZoomed(a));
    EXPECT_FALSE(IsZoomed(b));
    // The place b had before it was maximised was remembered and is not the client's area.
    EXPECT_EQ(mdi.PlaceOf(b), (Rect{40, 40, 340, 240}));
    EXPECT_EQ(mdi.PlaceOf(a), mdi.ClientArea());

    // The client's size changes: the maximised child follows.
    (void)MoveWindow(mdi.client, 0, 0, 500, 300, true);
    // In the client's own coordinates, so the client's move to 0, 0 does not matter, just its new
    // size.
    EXPECT_EQ(mdi.PlaceOf(a), (Rect{0, 0, 500, 300}));

    (void)SendMessage(mdi.client, WM_MDIRESTORE, reinterpret_cast<WPARAM>(a), 0);
    EXPECT_FALSE(IsZoomed(a));
    // a was maximised by being activated, not by a message of its own, and still has its first
    // place to go back to.
    EXPECT_EQ(mdi.PlaceOf(a), (Rect{0, 0, 300, 200}));
    (void)SendMessage(mdi.client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(b), 0);
    EXPECT_FALSE(IsZoomed(b)) << "restoring ends the maximised state";
}

TEST(MdiClient, AGoingChildHandsActivationToTheNextOne)
{
    MdiFixture mdi;
    HWND a = mdi.AddChild("A", {0, 0, 300, 200});
    HWND b = mdi.AddChild("B", {40, 40, 340, 240});
    // The z-order is now c, b, a from the top, which decides who takes over as each one goes.
    HWND c = mdi.AddChild("C", {80, 80, 380, 280});
    (void)SendMessage(mdi.client, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(c), 0);

    (void)SendMessage(mdi.client, WM_MDIDESTROY, reinterpret_cast<WPARAM>(c), 0);
    EXPECT_FALSE(IsWindow(c));
    EXPECT_EQ(GetActiveMdiChild(mdi.client), b) << "the one below it";
    EXPECT_TRUE(IsZoomed(b)) << "and maximised as the one that went";

    (void)DestroyWindow(b); // destroyed by its owner, not through the client
    // Nobody told the client with a message, yet it must not keep a handle to the destroyed b.
    EXPECT_EQ(GetActiveMdiChild(mdi.client), a);
    (void)DestroyWindow(a);
    // Starts true, because with no child left the call has to write false.
    bool maximised = true;
    EXPECT_EQ(GetActiveMdiChild(mdi.client, &maximised), nullptr);
    EXPECT_FALSE(maximised);

    // A window that is no child of the client is never taken.
    HWND stranger = MakeControl(StaticClassName, "", 0, 5, {0, 0, 10, 10}, mdi.parent);
    (void)SendMessage(mdi.client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(stranger), 0);
    (void)SendMessage(mdi.client, WM_MDIDESTROY, reinterpret_cast<WPARAM>(stranger), 0);
    // The stranger is a sibling of the client, not its child: it is neither activated nor
    // destroyed.
    EXPECT_EQ(GetActiveMdiChild(mdi.client), nullptr);
    EXPECT_TRUE(IsWindow(stranger));
}

TEST(MdiClient, TheMouseActivatesMovesMaximisesAndClosesChildren)
{
    MdiFixture mdi;
    HWND a = mdi.AddChild("A", {0, 0, 300, 200});
    // Lies in the top left of a, clear of b, which starts at 200, 150. The click therefore lands
    // on this control even though b is on top.
    HWND inside = MakeControl(StaticClassName, "", 0, 7, {0, 0, 100, 50}, a);
    HWND b = mdi.AddChild("B", {200, 150, 500, 350});

    // A click on a control inside the child behind activates that child.
    Point onControl{10, 10};
    (void)ClientToScreen(inside, &onControl);
    Click(onControl);
    EXPECT_EQ(GetActiveMdiChild(mdi.client), a);

    // The caption drags the child.
    const Point grab = CaptionPoint(a, 120);
    // The grab is 120 from the right edge, away from the caption's boxes. Pumping after the press
    // lets the drag begin before the move arrives.
    InjectMouse(WM_LBUTTONDOWN, grab);
    Pump();
    InjectMouse(WM_MOUSEMOVE, {grab.x + 30, grab.y + 20});
    Pump();
    InjectMouse(WM_LBUTTONUP, {grab.x + 30, grab.y + 20});
    Pump();
    // Moved by 30 and 20 with its size of 300 x 200 unchanged.
    EXPECT_EQ(mdi.PlaceOf(a), (Rect{30, 20, 330, 220}));
    EXPECT_EQ(GetCapture(), nullptr);

    // The maximise box, then the restore box in its place.
    Click(CaptionPointHitting(b, HTMAXBUTTON));
    // The click on the box of the inactive b activates it as well as maximising it.
    EXPECT_EQ(GetActiveMdiChild(mdi.client), b);
    EXPECT_TRUE(IsZoomed(b));
    // The restore box answers with the same hit code. It has to be searched again, because
    // maximising moved b's caption.
    Click(CaptionPointHitting(b, HTMAXBUTTON));
    EXPECT_FALSE(IsZoomed(b));

    // The close box closes it; the other child becomes active.
    Click(CaptionPointHitting(b, HTCLOSE));
    EXPECT_FALSE(IsWindow(b));
    EXPECT_EQ(GetActiveMdiChild(mdi.client), a);
}

} // namespace

/*
 * Manages the document windows inside an MDI frame: which one is active, and whether the active
 * one fills the client area. Requests arrive as WM_MDI messages, and nearly all changes of active
 * child go through MdiClientActivate, which restores the losing child, raises and maximises the
 * new one, then notifies both. Maximising is a mode of the client that passes from child to child,
 * while each child's normal place is kept in a list until it is restored or gone. Notifications
 * can call back into this code, so the state is updated before they are sent and checked again
 * afterwards.
 */
#include "platform/controls/bars/MdiClient.h"

#include <algorithm>
#include <vector>

#include "platform/controls/ControlSupport.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/win/Input.h"
#include "platform/win/Messages.h"
#include "platform/win/SystemMetrics.h"
#include "platform/win/Paint.h"
#include "platform/win/Windows.h"

namespace platform {

namespace {

using namespace controls;

struct RestoredPlace
{
    HWND child;
    Rect rect;
};

struct MdiClientState
{
    HWND active = nullptr;
    // Belongs to the client, not to one child: whichever child becomes active next is maximised
    // while this is set.
    bool maximised = false;
    std::vector<RestoredPlace> restored; // the places of maximised children
};

// Tests the extended style as well as the parent, so ordinary controls placed in the client are
// not treated as documents.
bool IsMdiChildOf(HWND client, HWND child)
{
    return child && IsWindow(child) && GetParent(child) == client &&
           (GetWindowLongPtr(child, GWL_EXSTYLE) & WS_EX_MDICHILD) != 0;
}

// The children in z-order, top first.
std::vector<HWND> MdiChildren(HWND client)
{
    std::vector<HWND> children;
    for (HWND c = GetWindow(client, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
        if (IsMdiChildOf(client, c))
            children.push_back(c);
    return children;
}

Rect PlaceInClient(HWND client, HWND child)
{
    Rect r;
    (void)GetWindowRect(child, &r);
    // Both corners are mapped from the screen to the client, the coordinates SetWindowPos expects
    // when the place is restored.
    Point corners[2] = {{r.left, r.top}, {r.right, r.bottom}};
    (void)MapWindowPoints(nullptr, client, corners, 2);
    return {corners[0].x, corners[0].y, corners[1].x, corners[1].y};
}

// Changes the style bit only; moving and redrawing are left to Maximise and Restore.
void SetZoomedStyle(HWND child, bool zoomed)
{
    const LONG_PTR style = GetWindowLongPtr(child, GWL_STYLE);
    (void)SetWindowLongPtr(child, GWL_STYLE, zoomed ? (style | WS_MAXIMIZE) : (style & ~LONG_PTR(WS_MAXIMIZE)));
}

void FillClient(HWND client, HWND child)
{
    Rect area;
    (void)GetClientRect(client, &area);
    (void)SetWindowPos(child, nullptr, 0, 0, area.Width(), area.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
}

void Maximise(HWND client, MdiClientState& s, HWND child)
{
    // The place is recorded only on the way into the maximised state. Recording it again later
    // would store the filled rectangle and lose the normal one.
    if (!(GetWindowLongPtr(child, GWL_STYLE) & WS_MAXIMIZE))
    {
        // Keeps at most one place per child.
        std::erase_if(s.restored, [child](const RestoredPlace& p) { return p.child == child; });
        s.restored.push_back({child, PlaceInClient(client, child)});
        SetZoomedStyle(child, true);
    }
    FillClient(client, child);
    (void)RedrawWindow(child, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_ALLCHILDREN);
}

void Restore(MdiClientState& s, HWND child)
{
    if (!(GetWindowLongPtr(child, GWL_STYLE) & WS_MAXIMIZE))
        return;
    SetZoomedStyle(child, false);
    auto place = std::find_if(s.restored.begin(), s.restored.end(), [child](const RestoredPlace& p) { return p.child == child; });
    if (place != s.restored.end())
    {
        // Copied out first, because erasing the entry invalidates the iterator.
        const Rect r = place->rect;
        s.restored.erase(place);
        (void)SetWindowPos(child, nullptr, r.left, r.top, r.Width(), r.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    }
    (void)RedrawWindow(child, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_ALLCHILDREN);
}

void MdiClientActivate(HWND client, MdiClientState& s, HWND child)
{
    if (!IsMdiChildOf(client, child))
        return;
    // The child that is already active is only raised; no activation messages are sent.
    if (child == s.active)
    {
        (void)SetWindowPos(child, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        return;
    }
    // The previous handle may belong to a window destroyed since, so it is tested before use.
    const HWND losing = IsWindow(s.active) ? s.active : nullptr;
    // Only the losing child goes back to its normal place. The flag stays set, so the new child is
    // maximised below.
    if (losing && s.maximised)
        Restore(s, losing);
    // Set before any message goes out, so a handler that asks for the active child gets the new
    // one.
    s.active = child;
    (void)SetWindowPos(child, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    if (s.maximised)
        Maximise(client, s, child);
    if (losing)
    {
        (void)SendMessage(losing, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(losing), reinterpret_cast<LPARAM>(child));
        (void)RedrawWindow(losing, nullptr, RDW_FRAME | RDW_INVALIDATE);
    }
    // The handler may also have destroyed the child, so its handle is tested before it is used
    // again.
    if (s.active != child || !IsWindow(child))
        return; // the one losing answered by activating another
    (void)RedrawWindow(child, nullptr, RDW_FRAME | RDW_INVALIDATE);
    (void)SendMessage(child, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(losing), reinterpret_cast<LPARAM>(child));
    const HWND focus = GetFocus();
    // Checked once more because the child's own handler may have changed things. Focus already
    // inside the child is left on the control that has it.
    if (s.active == child && IsWindowVisible(child) && focus != child && !IsChild(child, focus))
        (void)SetFocus(child);
}

// The child after (or before) the given one in z-order, wrapping round.
HWND Neighbour(HWND client, HWND from, bool previous)
{
    std::vector<HWND> children = MdiChildren(client);
    // Hidden children are stepped over.
    std::erase_if(children, [](HWND c) { return !IsWindowVisible(c); });
    if (children.empty())
        return nullptr;
    auto at = std::find(children.begin(), children.end(), from);
    // A starting child that is null, hidden or gone leads to the topmost visible one.
    if (at == children.end())
        return children.front();
    // With A, B, C from the top, the one after C is A and the one before A is C.
    if (previous)
        return at == children.begin() ? children.back() : *(at - 1);
    return at + 1 == children.end() ? children.front() : *(at + 1);
}

// A child is going: the one below it becomes active, maximised when it was.
void ChildGone(HWND client, MdiClientState& s, HWND child)
{
    std::erase_if(s.restored, [child](const RestoredPlace& p) { return p.child == child; });
    if (s.active != child)
        return;
    // Cleared first, so that MdiClientActivate sees no losing child and sends nothing to the one
    // that is going.
    s.active = nullptr;
    HWND next = nullptr;
    for (HWND c : MdiChildren(client))
        if (c != child && IsWindowVisible(c))
        {
            next = c;
            break;
        }
    // The flag is still set here, so the next child takes over the maximised state. With no
    // visible child left the mode ends, and a later one opens at its normal size.
    if (next)
        MdiClientActivate(client, s, next);
    else
        s.maximised = false;
}

LRESULT HandleMdiClient(HWND hwnd, MdiClientState& s, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Meaningful only for messages that carry a child in wParam; WM_ERASEBKGND carries a device
    // context there.
    const HWND child = reinterpret_cast<HWND>(wParam);
    switch (message)
    {
    case WM_MDIACTIVATE: MdiClientActivate(hwnd, s, child); return 0;
    case WM_MDIGETACTIVE:
        // Drops a handle whose window no longer exists, so callers never get a dead one.
        if (!IsWindow(s.active))
            s.active = nullptr;
        if (auto* maximised = reinterpret_cast<BOOL*>(lParam))
            *maximised = s.active && s.maximised;
        return reinterpret_cast<LRESULT>(s.active);
    case WM_MDIMAXIMIZE:
        if (!IsMdiChildOf(hwnd, child))
            return 0;
        // Set before activating, since MdiClientActivate maximises the new child only when it
        // finds the flag set.
        s.maximised = true;
        // Activating the active child returns early without maximising, so that case is handled
        // directly.
        if (s.active == child)
            Maximise(hwnd, s, child);
        else
            MdiClientActivate(hwnd, s, child);
        return 0;
    case WM_MDIRESTORE:
        if (!IsMdiChildOf(hwnd, child))
            return 0;
        // Restoring a child that is not active leaves the client's mode as it is.
        if (child == s.active)
            s.maximised = false;
        Restore(s, child);
        return 0;
    case WM_MDINEXT:
        // Without a child in wParam the search starts from the active one; a non-zero lParam goes
        // backwards. A lone child finds itself, and nothing happens.
        if (HWND next = Neighbour(hwnd, child ? child : s.active, lParam != 0); next && next != s.active)
            MdiClientActivate(hwnd, s, next);
        return 0;
    case WM_MDIDESTROY:
        if (IsMdiChildOf(hwnd, child))
            (void)DestroyWindow(child);
        return 0;
    case WM_MDICHILDGONE: ChildGone(hwnd, s, child); return 0;
    case WM_SIZE:
        // Keeps the maximised child filling the client as the frame is resized.
        if (s.maximised && IsWindow(s.active))
            FillClient(hwnd, s.active);
        return 0;
    case WM_ERASEBKGND:
    {
        auto* dc = reinterpret_cast<HDC>(wParam);
        Rect client;
        (void)GetClientRect(hwnd, &client);
        if (dc)
            dc->FillRect(client, GetSysColor(COLOR_APPWORKSPACE));
        return 1;
    }
    default: return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

} // namespace

LRESULT MdiClientWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DispatchWithState<MdiClientState>(hwnd, message, wParam, lParam, HandleMdiClient);
}

bool RegisterMdiClientClass() { return RegisterControlClass(MdiClientClassName, MdiClientWindowProc, 0); }

HWND GetActiveMdiChild(HWND client, bool* maximised)
{
    BOOL zoomed = false;
    // A null client gives null, with maximised set to false.
    const HWND active = client ? reinterpret_cast<HWND>(SendMessage(client, WM_MDIGETACTIVE, 0, reinterpret_cast<LPARAM>(&zoomed))) : nullptr;
    if (maximised)
        *maximised = zoomed != 0;
    return active;
}

} // namespace platform

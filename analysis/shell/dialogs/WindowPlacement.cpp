/*
 * Computes positions and sizes for dialogs and views from the main window, the parent or the
 * screen's work area, and applies them. CenterWindow and FitWindowToMainArea place a window first
 * and then pass it to FitToWorkArea, which corrects whatever falls outside the work area and
 * leaves child windows alone. Two values are shared by the whole program: the window last centred,
 * and the layout rectangle that GetClientGrowth measures against, which has to be stored before
 * growth is asked for. The remaining functions adjust a pending position change, raise windows and
 * disable or hide controls.
 */
#include "analysis/shell/dialogs/WindowPlacement.h"

#include "analysis/shell/dialogs/DialogOwner.h"
#include "analysis/shell/messages/StatusLine.h"
#include "analysis/shell/progress/KeyPolling.h"
#include "analysis/shell/settings/Preferences.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Display.h"
#include "platform/win/Input.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <algorithm>

namespace quorin
{

namespace
{

// The last window that CenterWindow accepted. It is not cleared when that window closes, so the
// handle can outlive it.
platform::HWND& Centered()
{
    static platform::HWND window = nullptr;
    return window;
}

// Where windows are placed: the screen less the desktop's panels.
platform::Rect DesktopRect() { return platform::GetDisplay().GetWorkArea(); }

bool IsChildWindow(platform::HWND window)
{
    return (platform::GetWindowLong(window, platform::GWL_STYLE) & static_cast<long>(platform::WS_CHILD)) != 0;
}

platform::Rect ScreenRectOf(platform::HWND window)
{
    // The desktop counts as its work area, so that centring on it leaves the panels out.
    if (window == nullptr || window == platform::GetDesktopWindow())
        return DesktopRect();
    platform::Rect rect{};
    platform::GetWindowRect(window, &rect);
    return rect;
}

} // namespace

void CenterWindow(platform::HWND window, int mode)
{
    if (!platform::IsWindow(window))
        return;
    Centered() = window;
    const platform::Rect own = ScreenRectOf(window);
    const int width = own.right - own.left;
    const int height = own.bottom - own.top;
    if (mode == 2)
    {
        // The owner is asked for first; a child window has none, and its parent is used instead.
        platform::HWND parent = platform::GetWindow(window, platform::GW_OWNER);
        if (parent == nullptr)
            parent = platform::GetParent(window);
        const platform::Rect desktop = DesktopRect();
        const platform::Rect around = parent != nullptr ? ScreenRectOf(parent) : desktop;
        // With a parent from 100 to 900 and a window 300 wide, x is 100 + (800 - 300) / 2 = 350.
        int x = around.left + (around.right - around.left - width) / 2;
        int y = around.top + (around.bottom - around.top - height) / 2;
        // Just the right and bottom edges are tested here; a position too far left or up is left
        // to FitToWorkArea.
        if (x + width > desktop.right || y + height > desktop.bottom)
        {
            x = desktop.left + (desktop.right - desktop.left - width) / 2;
            y = desktop.top + (desktop.bottom - desktop.top - height) / 2;
        }
        platform::SetWindowPos(window, nullptr, x, y, 0, 0, platform::SWP_NOSIZE | platform::SWP_NOZORDER);
        FitToWorkArea(window);
        // Keys typed before the dialog appeared would otherwise act on it. The other modes leave
        // them in the queue.
        DiscardKeyboardInput();
        return;
    }
    platform::Rect area{};
    if (MainWindow() != nullptr)
    {
        platform::GetClientRect(MainWindow(), &area);
        platform::Point origin{0, 0};
        platform::ClientToScreen(MainWindow(), &origin);
        // A client rectangle starts at 0,0, so its right and bottom are the width and height;
        // adding the origin turns them into screen coordinates.
        area = platform::Rect{origin.x, origin.y, origin.x + area.right, origin.y + area.bottom};
    }
    else
        area = DesktopRect();
    // A window wider than the area would start left of it: 1000 in an area of 800 at 0 gives -100,
    // which becomes 0.
    const int x = std::max(0, area.left + (area.right - area.left - width) / 2);
    const int y = std::max(0, area.top + (area.bottom - area.top - height) / 2);
    platform::SetWindowPos(window, nullptr, x, y, 0, 0, platform::SWP_NOSIZE | platform::SWP_NOZORDER);
    FitToWorkArea(window);
}

platform::HWND LastCenteredWindow() { return Centered(); }

void FitWindowToMainArea(platform::HWND window)
{
    platform::Rect area{};
    if (MainWindow() != nullptr)
        platform::GetClientRect(MainWindow(), &area);
    // Above the status line while it shows.
    area.bottom -= StatusLineHeight();
    // For a client area of 800 x 600 and a status line of 20 this gives 801 x 581. Without a main
    // window the area is empty and the minimum sizes decide.
    const int width = std::max(630, area.right - area.left) + 1;
    const int height = std::max(415, area.bottom - area.top) + 1;
    // A window of its own (not a child) is placed in screen coordinates, over the client area.
    platform::Point origin{0, 0};
    // A child is placed in its parent's client coordinates, so its origin stays 0,0.
    if (MainWindow() != nullptr && !IsChildWindow(window))
        platform::ClientToScreen(MainWindow(), &origin);
    platform::MoveWindow(window, origin.x + area.left - 1, origin.y + area.top - 1, width, height, false);
    FitToWorkArea(window);
}

void PlaceOverMainClientArea(platform::HWND window)
{
    const platform::HWND main = MainWindow();
    if (main == nullptr || !platform::IsWindowVisible(main))
        return;
    platform::Rect client{};
    platform::GetClientRect(main, &client);
    platform::Point origin{client.left, client.top};
    platform::ClientToScreen(main, &origin);
    // Starting 20 higher and being 21 taller puts the bottom edge one pixel below the client area.
    // No fitting to the work area follows.
    platform::MoveWindow(window, origin.x, origin.y - 20, client.right - client.left + 1,
                         client.bottom - client.top + 21, false);
}

void FitToWorkArea(platform::HWND window)
{
    if (!platform::IsWindow(window) || IsChildWindow(window))
        return;
    platform::Rect own{};
    platform::GetWindowRect(window, &own);
    const platform::Rect area = DesktopRect();
    // The size is cut down before the position is clamped. This keeps area.right - width at or
    // above area.left, as std::clamp requires. In a work area from 0 to 1000, a window 300 wide at
    // 900 moves to 700.
    const int width = std::min(own.right - own.left, area.right - area.left);
    const int height = std::min(own.bottom - own.top, area.bottom - area.top);
    const int x = std::clamp(own.left, area.left, area.right - width);
    const int y = std::clamp(own.top, area.top, area.bottom - height);
    // A window that already fits is left alone, which spares it needless position and size
    // messages.
    if (x == own.left && y == own.top && width == own.right - own.left && height == own.bottom - own.top)
        return;
    platform::SetWindowPos(window, nullptr, x, y, width, height, platform::SWP_NOZORDER | platform::SWP_NOACTIVATE);
}

// One rectangle serves all callers, so a dialog that stores its own replaces the one kept before.
platform::Rect& LayoutRect()
{
    static platform::Rect rect{};
    return rect;
}

// A client width of 460 against a kept 400 gives 60; a window made smaller gives negative values.
// With nothing stored yet, the rectangle is empty and the result is the whole client size.
void GetClientGrowth(platform::HWND window, platform::Size* growth)
{
    platform::Rect client{};
    platform::GetClientRect(window, &client);
    growth->cx = (client.right - client.left) - (LayoutRect().right - LayoutRect().left);
    growth->cy = (client.bottom - client.top) - (LayoutRect().bottom - LayoutRect().top);
}

// With SWP_NOMOVE set, Windows ignores the x and y of the change, while a new size still applies.
void KeepWindowInPlace(platform::WINDOWPOS* position)
{
    position->flags |= platform::SWP_NOMOVE;
    position->flags &= ~platform::SWP_FRAMECHANGED;
}

void BringWindowToFront(platform::HWND window)
{
    const platform::HWND active = platform::GetActiveWindow();
    if (active != nullptr && platform::GetWindow(active, platform::GW_OWNER) == window)
    {
        platform::BringWindowToTop(active);
        platform::SetForegroundWindow(active);
    }
    platform::BringWindowToTop(window);
    platform::SetForegroundWindow(window);
}

void DisableOrHideItem(platform::HWND dialog, int id)
{
    const platform::HWND item = platform::GetDlgItem(dialog, id);
    if (item == nullptr)
        return;
    if (Prefs().cacheougrise == 1)
        platform::ShowWindow(item, platform::SW_HIDE);
    else
        platform::EnableWindow(item, false);
}

} // namespace quorin

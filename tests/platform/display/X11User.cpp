/*
 * Plays the user on a test's X server over a connection of its own: it looks up menus and window
 * geometry by query, and feeds clicks and keys in through XTest. The two waiting methods poll the
 * server every 10 ms, since no X events are selected here. If the connection could not be opened,
 * display stays null and the methods do nothing or return an empty or false result.
 */
#include "X11User.h"

#include "XvfbServer.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <chrono>
#include <thread>

namespace
{

X11User::Shown FindShownMenu(::Display* client)
{
    X11User::Shown shown;
    ::Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(client, DefaultRootWindow(client), &root, &parent, &children, &count))
        return shown;
    // Only direct children of the root are looked at. The server lists them from bottom to top, so
    // with nested menus the lowest one is reported.
    for (unsigned i = 0; i < count && !shown.found; ++i)
    {
        XWindowAttributes attributes;
        if (XGetWindowAttributes(client, children[i], &attributes) && attributes.override_redirect &&
            attributes.map_state == IsViewable)
            shown = X11User::Shown{true, attributes.x, attributes.y, attributes.width, attributes.height};
    }
    // Xlib allocates the list, and leaves the pointer null when there are no children.
    if (children)
        XFree(children);
    return shown;
}

} // namespace

X11User::X11User(const std::string& displayName) : display(XOpenDisplay(displayName.c_str())) {}

X11User::~X11User()
{
    if (display)
        XCloseDisplay(display);
}

X11User::Shown X11User::WaitForMenu(int milliseconds)
{
    // The time is counted in sleeps, not read from a clock, so 5000 means up to 500 looks and the
    // real wait is somewhat longer. With 0 milliseconds no look is taken at all.
    for (int waited = 0; display && waited < milliseconds; waited += 10)
    {
        Shown shown = FindShownMenu(display);
        if (shown.found)
            return shown;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return Shown{};
}

bool X11User::WaitUntilNoMenu(int milliseconds)
{
    // Without a connection the loop is skipped and the answer is false, so a missing server cannot
    // pass for a closed menu.
    for (int waited = 0; display && waited < milliseconds; waited += 10)
    {
        if (!FindShownMenu(display).found)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

X11User::Shown X11User::Geometry(unsigned long window)
{
    XWindowAttributes attributes;
    if (!display || !XGetWindowAttributes(display, window, &attributes))
        return Shown{};
    // The position is relative to the window's parent, which is the screen only for a direct child
    // of the root.
    return Shown{true, attributes.x, attributes.y, attributes.width, attributes.height};
}

void X11User::ClickAt(int x, int y)
{
    if (!display)
        return;
    // Screen -1 stands for the screen the pointer is already on.
    XTestFakeMotionEvent(display, -1, x, y, 0);
    XTestFakeButtonEvent(display, 1, True, 0);
    XTestFakeButtonEvent(display, 1, False, 0);
    // This sends the buffered requests and waits until the server has processed them, but not
    // until the program under test has reacted.
    XSync(display, False);
}

void X11User::PressKey(const char* keyName)
{
    if (!display)
        return;
    // No modifier is held, so a name that needs Shift presses just its bare key.
    const KeyCode code = XKeysymToKeycode(display, XStringToKeysym(keyName));
    XTestFakeKeyEvent(display, code, True, 0);
    XTestFakeKeyEvent(display, code, False, 0);
    XSync(display, False);
    // XSync waits for the server alone; the pause leaves the program time to handle this key
    // before the next.
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
}

void X11User::SaveScreen(const std::string& path)
{
    if (display)
        SaveScreenshot(display, DefaultRootWindow(display), path);
}

/*
 * Pastes from an X display's clipboard the way a separate client would, over a connection opened
 * and closed within the call. The request goes to the selection's owner, the reply is awaited as
 * an event, and the bytes are then fetched from a property on a window made for this purpose. A
 * refusal or a timeout gives an empty string.
 */
#include "tests/roads/RoadClipboard.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <chrono>
#include <thread>

namespace roads
{
namespace
{

std::string ReadProperty(Display* display, Window window, Atom property)
{
    Atom type = None;
    int format = 0;
    unsigned long items = 0;
    unsigned long left = 0;
    unsigned char* data = nullptr;
    std::string text;
    // The length counts 32-bit units, so 1 << 24 asks for up to 64 MiB. Assigning by item count
    // keeps zero bytes, which image data contains.
    if (XGetWindowProperty(display, window, property, 0, 1L << 24, True, AnyPropertyType, &type, &format, &items, &left,
                           &data) == Success &&
        data != nullptr && format == 8)
        text.assign(reinterpret_cast<const char*>(data), items);
    if (data != nullptr)
        XFree(data);
    return text;
}

} // namespace

std::string ReadClipboardText(const std::string& displayName, int milliseconds)
{
    return ReadClipboardTarget(displayName, "UTF8_STRING", milliseconds);
}

std::string ReadClipboardTarget(const std::string& displayName, const std::string& target, int milliseconds)
{
    Display* display = XOpenDisplay(displayName.c_str());
    if (display == nullptr)
        return "";
    const Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    const Atom clipboard = XInternAtom(display, "CLIPBOARD", False);
    const Atom wanted = XInternAtom(display, target.c_str(), False);
    const Atom property = XInternAtom(display, "ROAD_CLIPBOARD", False);
    XConvertSelection(display, clipboard, wanted, property, window, CurrentTime);
    XFlush(display);
    std::string text;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    bool answered = false;
    while (!answered && std::chrono::steady_clock::now() < deadline)
    {
        // XNextEvent blocks on an empty queue, so XPending is asked first to keep the deadline in
        // force.
        while (!answered && XPending(display) > 0)
        {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == SelectionNotify)
            {
                answered = true;
                // None means the conversion was refused or the selection has no owner. That is an
                // answer too and ends the wait with empty text.
                if (event.xselection.property != None)
                    text = ReadProperty(display, window, property);
            }
        }
        if (!answered)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    XDestroyWindow(display, window);
    XCloseDisplay(display);
    return text;
}

} // namespace roads

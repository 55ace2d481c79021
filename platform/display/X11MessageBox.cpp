/*
 * Shows a modal message box as an X window that paints itself, and gives back the id of the button
 * chosen. The layout is measured once, before the window exists; placing, painting and mouse hits
 * all read the same rectangles, so what is drawn and what can be clicked agree. Button ids and
 * rectangles are parallel lists joined by index, and the focus is such an index too. While the box
 * is up, its loop reads the whole connection and hands events of other windows to the caller's
 * function.
 */
#include "platform/display/X11MessageBox.h"

#include "platform/display/X11Keys.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/win/Dialogs.h"
#include "platform/win/MessageBox.h"
#include "platform/win/SystemMetrics.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <algorithm>
#include <cairo-xlib.h>
#include <cairo.h>
#include <poll.h>

namespace platform
{

namespace
{

constexpr int Margin = 12;
constexpr int ButtonWidth = 75;
constexpr int ButtonHeight = 23;
constexpr int ButtonGap = 6;
constexpr int MaxTextWidth = 420;
// The box draws its own caption, as the layer's windows do, with or without
// a window manager.
constexpr int CaptionHeight = 19;

// The deleter does nothing, so dropping the handle leaves the font from GetUIFont alive.
FontHandle UIFont() { return FontHandle(GetUIFont(), [](const Font*) {}); }

} // namespace

// Box coordinates, with 0,0 at the top left of the caption. Entry i of buttons is the place of
// entry i in the list of button ids.
struct MessageBoxLayout
{
    int width = 0;
    int height = 0;
    Rect caption;
    Rect text;
    std::vector<Rect> buttons;
};

namespace
{

// Stacks caption, text and button row from the top down. With two buttons and a short line of text
// the row is 156 wide, 180 with margins, raised to 200; the buttons start at (200 - 156) / 2 = 22
// and at 103. The text, at least 16 high, spans 31 to 47, the buttons 59 to 82, and the height is
// 94.
MessageBoxLayout Lay(const std::string& text, std::size_t buttonCount)
{
    MessageBoxLayout layout;
    auto measure = DeviceContext::CreateScreen();
    measure->SelectFont(UIFont());
    Rect bounds{0, 0, MaxTextWidth, 0};
    // DT_CALCRECT measures without drawing and writes the wrapped size back into bounds.
    measure->DrawText(text, bounds, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    // The last button has no gap after it: three give 3 * 81 - 6 = 237.
    const int buttonsWidth = static_cast<int>(buttonCount) * (ButtonWidth + ButtonGap) - ButtonGap;
    layout.width = std::max(bounds.right, buttonsWidth) + 2 * Margin;
    layout.width = std::max(layout.width, 200);
    layout.caption = Rect{0, 0, layout.width, CaptionHeight};
    layout.text = Rect{Margin, CaptionHeight + Margin, layout.width - Margin,
                       CaptionHeight + Margin + std::max(bounds.bottom, 16)};
    const int top = layout.text.bottom + Margin;
    int left = (layout.width - buttonsWidth) / 2;
    for (std::size_t i = 0; i < buttonCount; ++i, left += ButtonWidth + ButtonGap)
        layout.buttons.push_back(Rect{left, top, left + ButtonWidth, top + ButtonHeight});
    layout.height = top + ButtonHeight + Margin;
    return layout;
}

// Repaints the whole box from the layout, so it serves both an exposure and a change of focus.
// Without a device context nothing is drawn.
void Draw(cairo_surface_t* surface, const MessageBoxLayout& layout, const std::string& title, const std::string& text,
          const std::vector<int>& buttons, std::size_t focus)
{
    auto dc = DeviceContext::CreateForNativeSurface(surface, layout.width, layout.height);
    if (!dc)
        return;
    Rect whole{0, 0, layout.width, layout.height};
    dc->FillRect(whole, GetSysColor(COLOR_BTNFACE));
    dc->DrawEdge(whole, EDGE_RAISED, BF_RECT);
    // Comes after the edge and starts at 0,0, so the caption covers the top of the edge.
    dc->FillRect(layout.caption, GetSysColor(COLOR_ACTIVECAPTION));
    dc->SelectFont(UIFont());
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(GetSysColor(COLOR_CAPTIONTEXT));
    Rect titleRect{layout.caption.left + 6, layout.caption.top, layout.caption.right - 6, layout.caption.bottom};
    dc->DrawText(title, titleRect, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_LEFT | DT_END_ELLIPSIS);
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(GetSysColor(COLOR_BTNTEXT));
    // DrawText can write to its rectangle, as it does when measuring, so it gets a copy of the
    // const layout.
    Rect textRect = layout.text;
    dc->DrawText(text, textRect, DT_WORDBREAK | DT_NOPREFIX | DT_LEFT);
    for (std::size_t i = 0; i < buttons.size(); ++i)
    {
        Rect face = layout.buttons[i];
        dc->DrawEdge(face, EDGE_RAISED, BF_RECT);
        Rect label = layout.buttons[i];
        dc->DrawText(X11MessageBox::ButtonLabel(buttons[i]), label, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        if (i == focus)
        {
            Rect ring = layout.buttons[i];
            // Keeps the focus ring inside the button's edge: 75 by 23 becomes 67 by 15.
            ring.Inflate(-4, -4);
            dc->DrawFocusRect(ring);
        }
    }
    dc->Flush();
    cairo_surface_flush(surface);
}

} // namespace

X11MessageBox::X11MessageBox(_XDisplay* display, unsigned long owner, std::function<void(_XEvent&)> otherEvent)
    : display(display), owner(owner), otherEvent(std::move(otherEvent))
{
}

const char* X11MessageBox::ButtonLabel(int id)
{
    switch (id)
    {
    case IDOK: return "OK";
    case IDCANCEL: return "Annuler";
    case IDABORT: return "Abandonner";
    // The literal is split because a hex escape takes every hex digit that follows: unsplit, the
    // "e" of "essayer" would become part of the number.
    case IDRETRY: return "R\xE9" "essayer";
    case IDIGNORE: return "Ignorer";
    case IDYES: return "Oui";
    case IDNO: return "Non";
    case IDTRYAGAIN: return "Recommencer";
    case IDCONTINUE: return "Continuer";
    default: return "?";
    }
}

// A list with IDCANCEL gives IDCANCEL and a lone OK gives IDOK. Yes and No give 0, and Run then
// ignores Escape and the close request, so the user has to pick a button.
int X11MessageBox::CancelButton(const std::vector<int>& buttons)
{
    if (std::find(buttons.begin(), buttons.end(), IDCANCEL) != buttons.end())
        return IDCANCEL;
    return buttons.size() == 1 && buttons.front() == IDOK ? IDOK : 0;
}

Point X11MessageBox::Place(const MessageBoxLayout& layout, int screen) const
{
    // Centred over the owner (the screen without one), and wholly on the screen.
    const int screenWidth = DisplayWidth(display, screen), screenHeight = DisplayHeight(display, screen);
    Rect over{0, 0, screenWidth, screenHeight};
    XWindowAttributes attributes{};
    ::Window child = 0;
    int left = 0, top = 0;
    // The attributes give a position relative to the owner's parent, which may be a window
    // manager's frame, so the owner's corner is translated to root coordinates. If either call
    // fails, the screen rectangle stays in use.
    if (owner && XGetWindowAttributes(display, owner, &attributes) &&
        XTranslateCoordinates(display, owner, RootWindow(display, screen), 0, 0, &left, &top, &child))
        over = Rect{left, top, left + attributes.width, top + attributes.height};
    // On a screen 1920 wide, an owner from 1800 to 2200 and a box 200 wide give 1900, clamped to
    // 1720. The inner max keeps the upper bound from going below 0, which std::clamp does not
    // allow, when the box is larger than the screen.
    const int x = std::clamp((over.left + over.right - layout.width) / 2, 0, std::max(0, screenWidth - layout.width));
    const int y = std::clamp((over.top + over.bottom - layout.height) / 2, 0, std::max(0, screenHeight - layout.height));
    return Point{x, y};
}

int X11MessageBox::Run(const std::string& text, const std::string& caption, unsigned type)
{
    const std::vector<int> buttons = MessageBoxButtons(type);
    const int byDefault = MessageBoxDefault(type);
    // An index, not an id. It relies on MessageBoxDefault naming one of the buttons, since Return
    // looks up buttons[focus].
    std::size_t focus = static_cast<std::size_t>(std::find(buttons.begin(), buttons.end(), byDefault) - buttons.begin());
    const MessageBoxLayout layout = Lay(text, buttons.size());
    const int screen = DefaultScreen(display);
    XSetWindowAttributes attributes{};
    // With no background the server does not clear the window before an Expose, which avoids a
    // flash. StructureNotifyMask brings the MapNotify that the loop needs to take the focus.
    attributes.background_pixmap = None;
    attributes.event_mask =
        ExposureMask | KeyPressMask | KeyReleaseMask | ButtonPressMask | ButtonReleaseMask | StructureNotifyMask;
    const Point place = Place(layout, screen);
    const int x = place.x, y = place.y;
    ::Window box = XCreateWindow(display, RootWindow(display, screen), x, y, static_cast<unsigned>(layout.width),
                                 static_cast<unsigned>(layout.height), 0, CopyFromParent, InputOutput, CopyFromParent,
                                 CWBackPixmap | CWEventMask, &attributes);
    // Taking part in this protocol makes a window manager send a ClientMessage on close, which the
    // loop can answer or ignore, instead of cutting off the client.
    Atom deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
    const Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
    XSetWMProtocols(display, box, &deleteWindow, 1);
    const std::string title = CodePageToUtf8(caption);
    // Its own caption: no decorations of a window manager, and left where it is put.
    const Atom motifHints = XInternAtom(display, "_MOTIF_WM_HINTS", False);
    // The first item says that the decorations field, the third item, is valid; its 0 asks for
    // none. The array is of long because Xlib takes format 32 data as longs, even where a long has
    // 64 bits.
    const long hints[5] = {2 /* decorations */, 0, 0, 0, 0};
    XChangeProperty(display, box, motifHints, motifHints, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(hints), 5);
    XSizeHints sizeHints{};
    sizeHints.flags = USPosition | PPosition;
    sizeHints.x = x;
    sizeHints.y = y;
    XSetWMNormalHints(display, box, &sizeHints);
    XChangeProperty(display, box, XInternAtom(display, "_NET_WM_NAME", False), XInternAtom(display, "UTF8_STRING", False),
                    8, PropModeReplace, reinterpret_cast<const unsigned char*>(title.data()),
                    static_cast<int>(title.size()));
    XStoreName(display, box, title.c_str());
    if (owner)
        XSetTransientForHint(display, box, owner);
    cairo_surface_t* surface =
        cairo_xlib_surface_create(display, box, DefaultVisual(display, screen), layout.width, layout.height);
    XMapRaised(display, box);
    XFlush(display);
    const int cancel = CancelButton(buttons);
    int chosen = 0;
    int pressed = -1; // the button the mouse went down on
    while (chosen == 0)
    {
        // Looked at on every turn, before X events. A box without a cancel answer, such as Yes and
        // No, ends with its default button.
        if (TakeDisplayMessageBoxCancel())
        {
            chosen = cancel != 0 ? cancel : byDefault;
            break;
        }
        if (XPending(display) == 0)
        {
            // Sleeps at most 100 ms, so the cancel check above runs again even when X sends
            // nothing.
            pollfd descriptor{ConnectionNumber(display), POLLIN, 0};
            ::poll(&descriptor, 1, 100);
            continue;
        }
        XEvent event;
        XNextEvent(display, &event);
        // A key struck before the box and let go on it is the program's to end.
        if (event.xany.window != box || event.type == KeyRelease)
        {
            otherEvent(event);
            continue;
        }
        switch (event.type)
        {
        case MapNotify:
            // Done on MapNotify and not right after mapping, because X reports an error when the
            // focus goes to a window that is not viewable yet.
            XSetInputFocus(display, box, RevertToParent, CurrentTime);
            break;
        case Expose:
            // A count above 0 means more exposures of the same series follow; one repaint at the
            // last covers them all.
            if (event.xexpose.count == 0)
                Draw(surface, layout, caption, text, buttons, focus);
            break;
        case ButtonPress:
        case ButtonRelease:
        {
            int hit = -1;
            for (std::size_t i = 0; i < layout.buttons.size(); ++i)
                if (layout.buttons[i].Contains(Point{event.xbutton.x, event.xbutton.y}))
                    hit = static_cast<int>(i);
            if (event.xbutton.button != Button1)
                break;
            // A click counts when press and release hit the same button. The test for hit >= 0
            // matters because a press and release both outside the buttons give -1 and -1.
            if (event.type == ButtonPress)
                pressed = hit;
            else if (hit >= 0 && hit == pressed)
                chosen = buttons[static_cast<std::size_t>(hit)];
            break;
        }
        case KeyPress:
        {
            // Index 0 is the key without modifiers, so Shift with Tab can arrive as plain XK_Tab;
            // the state mask below tells the direction.
            const KeySym symbol = XLookupKeysym(&event.xkey, 0);
            if (symbol == XK_Return || symbol == XK_KP_Enter || symbol == XK_space)
                chosen = buttons[focus];
            else if (symbol == XK_Escape && cancel)
                chosen = cancel;
            else if (symbol == XK_Tab || symbol == XK_Right || symbol == XK_Left || symbol == XK_ISO_Left_Tab)
            {
                const bool back = symbol == XK_Left || symbol == XK_ISO_Left_Tab || (event.xkey.state & ShiftMask);
                // Adding size - 1 steps back without taking an unsigned value below 0: with three
                // buttons, back from 0 gives (0 + 2) % 3 = 2.
                focus = (focus + (back ? buttons.size() - 1 : 1)) % buttons.size();
                Draw(surface, layout, caption, text, buttons, focus);
            }
            break;
        }
        case ClientMessage:
            if (event.xclient.message_type == protocols && static_cast<Atom>(event.xclient.data.l[0]) == deleteWindow
                && cancel)
                chosen = cancel;
            break;
        default: break;
        }
    }
    // The surface draws on the window, so it goes before the window does.
    cairo_surface_destroy(surface);
    XDestroyWindow(display, box);
    XFlush(display);
    return chosen;
}

} // namespace platform

#include "platform/display/X11Display.h"

#include "platform/display/X11Keys.h"
#include "platform/display/X11MessageBox.h"
#include "platform/display/X11Selection.h"
#include "platform/image/Bitmap.h"
#include "platform/sys/SystemInfo.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Input.h"
#include "platform/win/Messages.h"
#include "platform/win/Paint.h"
#include "platform/win/Windows.h"

#include <poll.h>

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/cursorfont.h>
#include <cairo-xlib.h>
#include <cairo.h>
#include <algorithm>
#include <chrono>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <string_view>

namespace platform {

// The types of X11Display::Impl's members: a type with linkage (Impl) may not
// hold types of an anonymous namespace when this file compiles in a batch.
namespace x11display {

struct NativeWindow
{
    ::Window id = 0;
    cairo_surface_t* surface = nullptr; // owned
    int width = 0;
    int height = 0;
    bool mapped = false;
    bool popup = false; // placed by us, never by a window manager
    unsigned long lastPlaced = 0; // serial of our latest move or resize request
};

struct CursorImage
{
    std::shared_ptr<Bitmap> image;
    Point hotSpot;
};

} // namespace x11display

namespace {

using x11display::CursorImage;
using x11display::NativeWindow;

// A failed request (a client gone while we answer it, a window already
// destroyed) must not end the program, as Xlib's default handler does.
int IgnoreErrors(::Display*, XErrorEvent*) { return 0; }

::Display* bellDisplay = nullptr; // the display the beep goes to, while one is open

void RingBell()
{
    if (bellDisplay)
    {
        XBell(bellDisplay, 0);
        XFlush(bellDisplay);
    }
}

bool IsTopLevel(HWND hwnd)
{
    return IsWindow(hwnd) && (static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE)) & WS_CHILD) == 0;
}

// Menus, drop lists and tips open over everything and go at once: the layer
// places them and the window manager leaves them alone. A dialog without a
// caption (a side panel) is a window of its own: the window manager keeps
// it above its owner and under the dialogs opened after it, and a dialog
// opened over it is never hidden behind it.
bool PlacedByTheLayer(HWND hwnd, DWORD style)
{
    if ((style & WS_POPUP) == 0 || (style & WS_CAPTION) == WS_CAPTION)
        return false;
    char name[64] = {};
    GetClassName(hwnd, name, static_cast<int>(sizeof name));
    return std::string_view(name) != DialogClassName;
}

unsigned FontCursorOf(unsigned id)
{
    switch (id)
    {
    case IDC_IBEAM: return XC_xterm;
    case IDC_WAIT: return XC_watch;
    case IDC_APPSTARTING: return XC_watch;
    case IDC_CROSS: return XC_crosshair;
    case IDC_UPARROW: return XC_sb_up_arrow;
    case IDC_SIZENWSE: return XC_bottom_right_corner;
    case IDC_SIZENESW: return XC_bottom_left_corner;
    case IDC_SIZEWE: return XC_sb_h_double_arrow;
    case IDC_SIZENS: return XC_sb_v_double_arrow;
    case IDC_SIZEALL: return XC_fleur;
    case IDC_NO: return XC_X_cursor;
    case IDC_HAND: return XC_hand2;
    case IDC_HELP: return XC_question_arrow;
    case 32775: return XC_fleur;     // the program's move cursor
    case 32781: return XC_plus;      // insert a point
    case 32774: return XC_X_cursor;  // delete a point
    default: return XC_left_ptr;
    }
}

} // namespace

struct X11Display::Impl
{
    ::Display* display = nullptr;
    int screen = 0;
    Visual* visual = nullptr;
    int depth = 0;
    Atom wmProtocols = 0, wmDeleteWindow = 0, netWmName = 0, utf8String = 0, motifHints = 0;
    // Opened when a window first takes a key: reading the
    // locale's compose table costs a good part of the program's start.
    XIM inputMethod = nullptr;
    bool inputMethodTried = false;
    std::map<HWND, NativeWindow> windows;
    std::map<::Window, HWND> byNative;
    std::map<::Window, XIC> inputContexts;
    std::map<unsigned, ::Cursor> cursors;
    std::map<unsigned, CursorImage> cursorImages;
    std::map<unsigned, unsigned> keysDown; // X key code -> virtual key sent for it
    // Keys already down when the keyboard came to the program (pressed while
    // it was elsewhere): down for the key state, without a message.
    std::map<unsigned, unsigned> keysHeldElsewhere;
    unsigned currentCursor = IDC_ARROW;
    std::unique_ptr<X11Selection> selection;
    // Windows painted or exposed but not yet sent to the server: a window's
    // picture goes over whole, so a burst of paints is sent once, when the
    // program is about to wait (or when the oldest has waited too long).
    std::set<HWND> unpresented;
    std::chrono::steady_clock::time_point oldestUnpresented;

    ~Impl();
    NativeWindow* Find(HWND hwnd);
    HWND FindHwnd(::Window id) const;
    void Create(HWND hwnd);
    void Destroy(HWND hwnd);
    void GiveFocusToOwner(HWND hwnd, const NativeWindow& native);
    void Place(HWND hwnd, NativeWindow& native);
    void SetTitle(HWND hwnd, NativeWindow& native);
    void Present(HWND hwnd);
    void QueuePresent(HWND hwnd);
    void PresentQueued();
    void PresentIfStale();
    ::Cursor CursorFor(unsigned id);
    void HandleEvent(XEvent& event);
    void OpenInputMethod();
    XIC ContextFor(::Window id);
    void HandleKey(XKeyEvent& key, bool down);
    void TakeKeyboardState(const XKeymapEvent& keymap);
    void HandleButton(HWND hwnd, const XButtonEvent& button, bool down);
    void HandleConfigure(HWND hwnd, const XConfigureEvent& configure);
    Point ScreenPoint(HWND hwnd, int x, int y) const;
};

X11Display::Impl::~Impl()
{
    for (auto& [hwnd, native] : windows)
    {
        if (native.surface)
            cairo_surface_destroy(native.surface);
        XDestroyWindow(display, native.id);
    }
    for (auto& [id, context] : inputContexts)
        XDestroyIC(context);
    for (auto& [id, cursor] : cursors)
        XFreeCursor(display, cursor);
    selection.reset();
    if (inputMethod)
        XCloseIM(inputMethod);
    if (bellDisplay == display)
    {
        bellDisplay = nullptr;
        SetBeepHandler(nullptr);
    }
    XCloseDisplay(display);
}

NativeWindow* X11Display::Impl::Find(HWND hwnd)
{
    auto found = windows.find(hwnd);
    return found == windows.end() ? nullptr : &found->second;
}

HWND X11Display::Impl::FindHwnd(::Window id) const
{
    auto found = byNative.find(id);
    return found == byNative.end() ? nullptr : found->second;
}

Point X11Display::Impl::ScreenPoint(HWND hwnd, int x, int y) const
{
    Rect frame{};
    GetWindowRect(hwnd, &frame);
    return Point{frame.left + x, frame.top + y};
}

void X11Display::Impl::SetTitle(HWND hwnd, NativeWindow& native)
{
    const int length = GetWindowTextLength(hwnd);
    std::string text(static_cast<std::size_t>(std::max(length, 0)) + 1, '\0');
    GetWindowText(hwnd, text.data(), static_cast<int>(text.size()));
    text.resize(static_cast<std::size_t>(std::max(length, 0)));
    const std::string utf8 = CodePageToUtf8(text);
    XChangeProperty(display, native.id, netWmName, utf8String, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(utf8.data()), static_cast<int>(utf8.size()));
    XStoreName(display, native.id, utf8.c_str());
}

void X11Display::Impl::Create(HWND hwnd)
{
    if (Find(hwnd) || !IsTopLevel(hwnd))
        return;
    Rect frame{};
    GetWindowRect(hwnd, &frame);
    const DWORD style = static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE));
    NativeWindow native;
    native.width = std::max(1, frame.right - frame.left);
    native.height = std::max(1, frame.bottom - frame.top);
    native.popup = PlacedByTheLayer(hwnd, style);
    XSetWindowAttributes attributes{};
    attributes.background_pixmap = None;
    attributes.override_redirect = native.popup ? True : False;
    attributes.event_mask = ExposureMask | StructureNotifyMask | FocusChangeMask | KeyPressMask | KeyReleaseMask
        | KeymapStateMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask | EnterWindowMask | LeaveWindowMask;
    attributes.cursor = CursorFor(currentCursor);
    native.id = XCreateWindow(display, RootWindow(display, screen), frame.left, frame.top,
                              static_cast<unsigned>(native.width), static_cast<unsigned>(native.height), 0, depth,
                              InputOutput, visual, CWBackPixmap | CWOverrideRedirect | CWEventMask | CWCursor,
                              &attributes);
    XSetWMProtocols(display, native.id, &wmDeleteWindow, 1);
    // The layer draws its own frame and caption: ask the window manager for none,
    // and to leave the window where the layer put it.
    const long hints[5] = {2 /* decorations */, 0, 0, 0, 0};
    XChangeProperty(display, native.id, motifHints, motifHints, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(hints), 5);
    XSizeHints sizeHints{};
    sizeHints.flags = USPosition | PPosition;
    sizeHints.x = frame.left;
    sizeHints.y = frame.top;
    XSetWMNormalHints(display, native.id, &sizeHints);
    if (HWND owner = GetWindow(hwnd, GW_OWNER))
        if (NativeWindow* ownerNative = Find(GetAncestorRoot(owner)))
            XSetTransientForHint(display, native.id, ownerNative->id);
    native.surface = cairo_xlib_surface_create(display, native.id, visual, native.width, native.height);
    byNative[native.id] = hwnd;
    windows[hwnd] = native;
    SetTitle(hwnd, windows[hwnd]);
}

// A window that goes while it has the keyboard gives it to its owner: without
// a window manager nobody else does, and the keys would go to the root window.
void X11Display::Impl::GiveFocusToOwner(HWND hwnd, const NativeWindow& native)
{
    ::Window focused = 0;
    int revert = 0;
    XGetInputFocus(display, &focused, &revert);
    if (focused != native.id)
        return;
    const HWND owner = IsWindow(hwnd) ? GetWindow(hwnd, GW_OWNER) : nullptr;
    if (!owner || !IsWindow(owner))
        return;
    const NativeWindow* target = Find(GetAncestorRoot(owner));
    if (target && target->mapped && target != &native)
        XSetInputFocus(display, target->id, RevertToParent, CurrentTime);
}

void X11Display::Impl::Destroy(HWND hwnd)
{
    unpresented.erase(hwnd);
    NativeWindow* native = Find(hwnd);
    if (!native)
        return;
    GiveFocusToOwner(hwnd, *native);
    if (native->surface)
        cairo_surface_destroy(native->surface);
    if (auto context = inputContexts.find(native->id); context != inputContexts.end())
    {
        XDestroyIC(context->second);
        inputContexts.erase(context);
    }
    XDestroyWindow(display, native->id);
    byNative.erase(native->id);
    windows.erase(hwnd);
    XFlush(display);
}

void X11Display::Impl::Place(HWND hwnd, NativeWindow& native)
{
    Rect frame{};
    if (!GetWindowRect(hwnd, &frame))
        return;
    const int width = std::max(1, frame.right - frame.left);
    const int height = std::max(1, frame.bottom - frame.top);
    native.lastPlaced = NextRequest(display);
    XMoveResizeWindow(display, native.id, frame.left, frame.top, static_cast<unsigned>(width),
                      static_cast<unsigned>(height));
    if (width != native.width || height != native.height)
    {
        native.width = width;
        native.height = height;
        cairo_xlib_surface_set_size(native.surface, width, height);
    }
}

void X11Display::Impl::Present(HWND hwnd)
{
    NativeWindow* native = Find(hwnd);
    if (!native || !native->mapped)
        return;
    std::shared_ptr<Bitmap> buffer = GetWindowBuffer(hwnd);
    if (!buffer)
    {
        // Nothing painted yet: let the layer paint, which presents again.
        RedrawWindow(hwnd, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
        return;
    }
    // The window has no alpha of its own: read as RGB24 the picture matches
    // the usual 24-bit visual and goes over without a conversion pass.
    cairo_surface_t* image = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(buffer->Data()), CAIRO_FORMAT_RGB24, buffer->Width(), buffer->Height(),
        buffer->Stride());
    cairo_t* cr = cairo_create(native->surface);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, image, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_destroy(image);
    cairo_surface_flush(native->surface);
    XFlush(display);
}

// Long work that paints and pumps input still shows its progress this often.
constexpr std::chrono::milliseconds LongestUnpresented{100};

void X11Display::Impl::QueuePresent(HWND hwnd)
{
    if (unpresented.empty())
        oldestUnpresented = std::chrono::steady_clock::now();
    unpresented.insert(hwnd);
    PresentIfStale();
}

void X11Display::Impl::PresentIfStale()
{
    if (!unpresented.empty() && std::chrono::steady_clock::now() - oldestUnpresented >= LongestUnpresented)
        PresentQueued();
}

void X11Display::Impl::PresentQueued()
{
    std::set<HWND> queued;
    queued.swap(unpresented);
    for (HWND hwnd : queued)
        if (IsWindow(hwnd))
            Present(hwnd);
}

::Cursor X11Display::Impl::CursorFor(unsigned id)
{
    if (auto found = cursors.find(id); found != cursors.end())
        return found->second;
    ::Cursor cursor = 0;
    if (auto own = cursorImages.find(id); own != cursorImages.end())
    {
        const Bitmap& image = *own->second.image;
        const int width = image.Width(), height = image.Height();
        const int rowBytes = (width + 7) / 8;
        std::vector<char> source(static_cast<std::size_t>(rowBytes * height)), mask(source.size());
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
            {
                const std::uint32_t argb = image.GetPixel(x, y);
                if ((argb >> 24) < 128)
                    continue;
                const int luminance = (((argb >> 16) & 0xFF) * 3 + ((argb >> 8) & 0xFF) * 6 + (argb & 0xFF)) / 10;
                const std::size_t at = static_cast<std::size_t>(y * rowBytes + x / 8);
                mask[at] = static_cast<char>(mask[at] | (1 << (x % 8)));
                if (luminance < 128)
                    source[at] = static_cast<char>(source[at] | (1 << (x % 8)));
            }
        ::Window root = RootWindow(display, screen);
        Pixmap sourceMap = XCreateBitmapFromData(display, root, source.data(), static_cast<unsigned>(width),
                                                 static_cast<unsigned>(height));
        Pixmap maskMap = XCreateBitmapFromData(display, root, mask.data(), static_cast<unsigned>(width),
                                               static_cast<unsigned>(height));
        XColor black{}, white{};
        white.red = white.green = white.blue = 0xFFFF;
        const Point hot = own->second.hotSpot;
        cursor = XCreatePixmapCursor(display, sourceMap, maskMap, &black, &white,
                                     static_cast<unsigned>(std::clamp(hot.x, 0, width - 1)),
                                     static_cast<unsigned>(std::clamp(hot.y, 0, height - 1)));
        XFreePixmap(display, sourceMap);
        XFreePixmap(display, maskMap);
    }
    else
        cursor = XCreateFontCursor(display, FontCursorOf(id));
    cursors[id] = cursor;
    return cursor;
}

void X11Display::Impl::HandleButton(HWND hwnd, const XButtonEvent& button, bool down)
{
    const Point at = ScreenPoint(hwnd, button.x, button.y);
    switch (button.button)
    {
    case Button1: InjectMouse(down ? WM_LBUTTONDOWN : WM_LBUTTONUP, at, 0, hwnd); break;
    case Button2: InjectMouse(down ? WM_MBUTTONDOWN : WM_MBUTTONUP, at, 0, hwnd); break;
    case Button3: InjectMouse(down ? WM_RBUTTONDOWN : WM_RBUTTONUP, at, 0, hwnd); break;
    case Button4:
        if (down)
            InjectMouse(WM_MOUSEWHEEL, at, WHEEL_DELTA);
        break;
    case Button5:
        if (down)
            InjectMouse(WM_MOUSEWHEEL, at, -WHEEL_DELTA);
        break;
    default: break;
    }
}

void X11Display::Impl::HandleKey(XKeyEvent& key, bool down)
{
    if (auto held = keysHeldElsewhere.find(key.keycode); held != keysHeldElsewhere.end())
    {
        SetKeyDown(static_cast<int>(held->second), false);
        keysHeldElsewhere.erase(held);
    }
    if (!down)
    {
        auto sent = keysDown.find(key.keycode);
        if (sent != keysDown.end())
        {
            InjectKey(sent->second, false);
            keysDown.erase(sent);
        }
        return;
    }
    char buffer[64] = {};
    KeySym keySym = NoSymbol;
    unsigned codePoint = 0;
    auto context = inputContexts.find(key.window);
    if (context != inputContexts.end())
    {
        Status status = 0;
        const int n = Xutf8LookupString(context->second, &key, buffer, sizeof buffer - 1, &keySym, &status);
        if (status == XLookupChars || status == XLookupBoth)
            codePoint = FirstCodePoint(std::string(buffer, static_cast<std::size_t>(std::max(n, 0))));
        if (status != XLookupKeySym && status != XLookupBoth)
            keySym = NoSymbol;
    }
    else
    {
        XLookupString(&key, buffer, sizeof buffer - 1, &keySym, nullptr);
        codePoint = UnicodeOfKeySym(keySym);
    }
    const bool control = (key.state & ControlMask) != 0;
    const bool alt = (key.state & Mod1Mask) != 0;
    const bool shift = (key.state & ShiftMask) != 0;
    unsigned vk = VirtualKeyOfKeySym(keySym);
    const unsigned char c = CodePageByteOf(codePoint);
    // Characters typed without Ctrl or Alt: a key of the reference layout when
    // it types the same character with the same Shift, so that the messages
    // are those of that key; other characters (accented, from the input
    // method) arrive as characters.
    const bool isCharacterKey = vk == 0 || (vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z') || vk == VK_SPACE;
    if (!control && !alt && c >= 0x20 && c != 0x7F && isCharacterKey)
    {
        unsigned referenceKey = 0;
        bool referenceShift = false;
        if (ReferenceKeyOf(c, &referenceKey, &referenceShift) && referenceShift == shift)
            vk = referenceKey;
        else
        {
            InjectCharacter(c);
            return;
        }
    }
    if (vk == 0)
    {
        // Ctrl or Alt with a key of another layout: the key's unshifted symbol.
        vk = VirtualKeyOfKeySym(XLookupKeysym(&key, 0));
        if (vk == 0)
            return;
    }
    keysDown[key.keycode] = vk;
    InjectKey(vk, true);
}

// The keyboard as the server has it when one of our windows takes the focus
// or the pointer: a key let go while another client had the focus, or while
// nothing of ours did, is up now; a key pressed meanwhile is down (a long job
// polling Escape sees it) though no window of ours heard its press.
void X11Display::Impl::TakeKeyboardState(const XKeymapEvent& keymap)
{
    const auto isDown = [&](unsigned code)
    { return code < 256 && (keymap.key_vector[code / 8] & (1 << (code % 8))) != 0; };
    for (auto held = keysDown.begin(); held != keysDown.end();)
    {
        if (isDown(held->first))
        {
            ++held;
            continue;
        }
        InjectKey(held->second, false);
        held = keysDown.erase(held);
    }
    for (auto held = keysHeldElsewhere.begin(); held != keysHeldElsewhere.end();)
    {
        if (isDown(held->first))
        {
            ++held;
            continue;
        }
        SetKeyDown(static_cast<int>(held->second), false);
        held = keysHeldElsewhere.erase(held);
    }
    // The first eight codes are never keys.
    for (unsigned code = 8; code < 256; ++code)
    {
        if (!isDown(code) || keysDown.count(code) != 0 || keysHeldElsewhere.count(code) != 0)
            continue;
        const unsigned vk = VirtualKeyOfKeySym(XkbKeycodeToKeysym(display, static_cast<KeyCode>(code), 0, 0));
        if (vk == 0)
            continue;
        keysHeldElsewhere[code] = vk;
        SetKeyDown(static_cast<int>(vk), true);
    }
}

void X11Display::Impl::HandleConfigure(HWND hwnd, const XConfigureEvent& configure)
{
    NativeWindow* native = Find(hwnd);
    // A notice older than our latest request tells of a size already replaced:
    // following it would undo the request (and the next notice would redo it).
    if (!native || configure.serial < native->lastPlaced)
        return;
    Rect frame{};
    GetWindowRect(hwnd, &frame);
    const bool resized = configure.width != frame.right - frame.left || configure.height != frame.bottom - frame.top;
    // Only a window manager's synthetic notice carries root coordinates.
    const bool moved = configure.send_event && (configure.x != frame.left || configure.y != frame.top);
    if (!resized && !moved)
        return;
    native->width = configure.width;
    native->height = configure.height;
    cairo_xlib_surface_set_size(native->surface, configure.width, configure.height);
    const int x = moved ? configure.x : frame.left;
    const int y = moved ? configure.y : frame.top;
    SetWindowPos(hwnd, nullptr, x, y, configure.width, configure.height, SWP_NOZORDER | SWP_NOACTIVATE);
}

void X11Display::Impl::OpenInputMethod()
{
    inputMethodTried = true;
    if (XSupportsLocale())
        inputMethod = XOpenIM(display, nullptr, nullptr, nullptr);
    if (!inputMethod)
    {
        XSetLocaleModifiers("@im=none");
        inputMethod = XOpenIM(display, nullptr, nullptr, nullptr);
    }
}

// The window's input context, made at its first key (the window has the
// focus then); null without an input method.
XIC X11Display::Impl::ContextFor(::Window id)
{
    if (auto found = inputContexts.find(id); found != inputContexts.end())
        return found->second;
    if (byNative.find(id) == byNative.end())
        return nullptr;
    if (!inputMethodTried)
        OpenInputMethod();
    if (!inputMethod)
        return nullptr;
    XIC context = XCreateIC(inputMethod, XNInputStyle, XIMPreeditNothing | XIMStatusNothing, XNClientWindow, id,
                            XNFocusWindow, id, nullptr);
    if (!context)
        return nullptr;
    inputContexts[id] = context;
    XSetICFocus(context);
    return context;
}

void X11Display::Impl::HandleEvent(XEvent& event)
{
    if (event.type == KeyPress || event.type == KeyRelease)
        (void)ContextFor(event.xkey.window);
    if (XFilterEvent(&event, None))
        return; // the input method composes
    if (selection && selection->HandleEvent(event))
        return;
    if (event.type == MappingNotify)
    {
        XRefreshKeyboardMapping(&event.xmapping);
        return;
    }
    // A release ends the key wherever it was struck: the window it went to
    // may be gone already (the dialog its press closed).
    if (event.type == KeyRelease)
    {
        if (selection)
            selection->SetEventTime(event.xkey.time);
        HandleKey(event.xkey, false);
        return;
    }
    if (event.type == KeymapNotify)
    {
        TakeKeyboardState(event.xkeymap);
        return;
    }
    // Keys go to the window that has the focus when the program takes them:
    // a press the server sent to a window of ours that is gone since (the
    // dialog that the key before it closed) is taken as well.
    if (event.type == KeyPress && FindHwnd(event.xany.window) == nullptr)
    {
        selection->SetEventTime(event.xkey.time);
        HandleKey(event.xkey, true);
        return;
    }
    HWND hwnd = FindHwnd(event.xany.window);
    if (!hwnd || !IsWindow(hwnd))
        return;
    switch (event.type)
    {
    case Expose:
        if (event.xexpose.count == 0)
            QueuePresent(hwnd);
        break;
    case MapNotify:
        if (NativeWindow* native = Find(hwnd))
        {
            native->mapped = true;
            if (!native->popup && IsWindowEnabled(hwnd))
                XSetInputFocus(display, native->id, RevertToParent, CurrentTime);
            QueuePresent(hwnd);
        }
        break;
    case UnmapNotify:
        if (NativeWindow* native = Find(hwnd))
            native->mapped = false;
        break;
    case ConfigureNotify: HandleConfigure(hwnd, event.xconfigure); break;
    case FocusIn:
        if (auto context = inputContexts.find(event.xfocus.window); context != inputContexts.end())
            XSetICFocus(context->second);
        // A window behind a modal dialog stays inactive.
        if (IsWindowEnabled(hwnd) && GetActiveWindow() != hwnd && !Find(hwnd)->popup)
            SetActiveWindow(hwnd);
        break;
    case FocusOut:
        if (auto context = inputContexts.find(event.xfocus.window); context != inputContexts.end())
            XUnsetICFocus(context->second);
        break;
    case ClientMessage:
        if (event.xclient.message_type == wmProtocols
            && static_cast<Atom>(event.xclient.data.l[0]) == wmDeleteWindow && IsWindowEnabled(hwnd))
            (void)PostMessage(hwnd, WM_CLOSE, 0, 0);
        break;
    case MotionNotify:
        selection->SetEventTime(event.xmotion.time);
        InjectMouse(WM_MOUSEMOVE, ScreenPoint(hwnd, event.xmotion.x, event.xmotion.y), 0, hwnd);
        break;
    case ButtonPress:
    case ButtonRelease:
        selection->SetEventTime(event.xbutton.time);
        HandleButton(hwnd, event.xbutton, event.type == ButtonPress);
        break;
    case KeyPress:
        selection->SetEventTime(event.xkey.time);
        HandleKey(event.xkey, true);
        break;
    default: break;
    }
}

std::unique_ptr<X11Display> X11Display::Open(const char* displayName)
{
    // The input method composes accented letters in the user's locale.
    std::setlocale(LC_CTYPE, "");
    XSetLocaleModifiers("");
    ::Display* display = XOpenDisplay(displayName);
    if (!display)
        return nullptr;
    XSetErrorHandler(IgnoreErrors);
    auto impl = std::make_unique<Impl>();
    impl->display = display;
    impl->screen = DefaultScreen(display);
    impl->visual = DefaultVisual(display, impl->screen);
    impl->depth = DefaultDepth(display, impl->screen);
    impl->wmProtocols = XInternAtom(display, "WM_PROTOCOLS", False);
    impl->wmDeleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
    impl->netWmName = XInternAtom(display, "_NET_WM_NAME", False);
    impl->utf8String = XInternAtom(display, "UTF8_STRING", False);
    impl->motifHints = XInternAtom(display, "_MOTIF_WM_HINTS", False);
    impl->selection = std::make_unique<X11Selection>(display);
    Clipboard::SetBackend(impl->selection.get());
    bellDisplay = display;
    SetBeepHandler(RingBell);
    return std::unique_ptr<X11Display>(new X11Display(std::move(impl)));
}

X11Display::X11Display(std::unique_ptr<Impl> impl) : impl(std::move(impl)) {}

X11Display::~X11Display()
{
    if (Clipboard::GetBackend() == impl->selection.get())
        Clipboard::SetBackend(nullptr);
}

Size X11Display::GetScreenSize() const
{
    return Size{DisplayWidth(impl->display, impl->screen), DisplayHeight(impl->display, impl->screen)};
}

// The window manager's work area of the first desktop (_NET_WORKAREA), kept
// within the screen; the screen when no window manager gives one.
Rect X11Display::GetWorkArea() const
{
    const Size screen = GetScreenSize();
    Rect area{0, 0, screen.cx, screen.cy};
    const Atom workArea = XInternAtom(impl->display, "_NET_WORKAREA", True);
    if (workArea == None)
        return area;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(impl->display, RootWindow(impl->display, impl->screen), workArea, 0, 4, False, XA_CARDINAL,
                           &type, &format, &count, &after, &data) == Success &&
        data != nullptr && format == 32 && count >= 4)
    {
        const long* values = reinterpret_cast<const long*>(data);
        const Rect given{static_cast<int>(values[0]), static_cast<int>(values[1]),
                         static_cast<int>(values[0] + values[2]), static_cast<int>(values[1] + values[3])};
        if (given.right > given.left && given.bottom > given.top)
            area = Rect{std::max(0, given.left), std::max(0, given.top), std::min(screen.cx, given.right),
                        std::min(screen.cy, given.bottom)};
    }
    if (data != nullptr)
        XFree(data);
    return area;
}

int X11Display::GetDotsPerInch() const
{
    const int millimetres = DisplayWidthMM(impl->display, impl->screen);
    if (millimetres <= 0)
        return 96;
    const int dpi = static_cast<int>(std::lround(DisplayWidth(impl->display, impl->screen) * 25.4 / millimetres));
    return dpi >= 48 && dpi <= 600 ? dpi : 96;
}

bool X11Display::PumpEvents()
{
    // A bounded batch, so that a flood of events never starves the message loop.
    bool any = false;
    for (int handled = 0; handled < 256 && XPending(impl->display) > 0; ++handled)
    {
        XEvent event;
        XNextEvent(impl->display, &event);
        impl->HandleEvent(event);
        any = true;
    }
    impl->PresentIfStale();
    return any;
}

int X11Display::WaitForInput(int milliseconds)
{
    // Flushes what we asked and reads what came without blocking.
    if (XEventsQueued(impl->display, QueuedAfterFlush) > 0)
        return 1;
    pollfd descriptor{ConnectionNumber(impl->display), POLLIN, 0};
    return ::poll(&descriptor, 1, std::max(0, milliseconds)) > 0 ? 1 : 0;
}

bool X11Display::OnQueueWaiting()
{
    impl->PresentQueued();
    return false; // no input was given
}

void X11Display::PresentPainting(bool wait)
{
    impl->PresentQueued();
    if (wait)
        XSync(impl->display, False);
}

void X11Display::WindowCreated(HWND) {}

void X11Display::WindowDestroyed(HWND hwnd) { impl->Destroy(hwnd); }

void X11Display::WindowShown(HWND hwnd, bool shown)
{
    if (shown)
    {
        impl->Create(hwnd);
        if (NativeWindow* native = impl->Find(hwnd))
        {
            impl->SetTitle(hwnd, *native);
            impl->Place(hwnd, *native);
            XMapRaised(impl->display, native->id);
        }
    }
    else if (NativeWindow* native = impl->Find(hwnd))
    {
        impl->GiveFocusToOwner(hwnd, *native);
        XUnmapWindow(impl->display, native->id);
    }
    XFlush(impl->display);
}

void X11Display::WindowMoved(HWND hwnd)
{
    if (NativeWindow* native = impl->Find(hwnd))
    {
        impl->Place(hwnd, *native);
        XFlush(impl->display);
    }
}

void X11Display::WindowPainted(HWND hwnd) { impl->QueuePresent(hwnd); }

void X11Display::CursorChanged(HCURSOR cursor)
{
    const unsigned id = cursor ? GetCursorId(cursor) : IDC_ARROW;
    impl->currentCursor = id;
    ::Cursor native = impl->CursorFor(id);
    for (auto& [hwnd, window] : impl->windows)
        XDefineCursor(impl->display, window.id, native);
    XFlush(impl->display);
}

int X11Display::ShowMessageBox(HWND owner, const char* text, const char* caption, UINT type)
{
    NativeWindow* ownerNative = owner ? impl->Find(GetAncestorRoot(owner)) : nullptr;
    X11MessageBox box(impl->display, ownerNative ? ownerNative->id : 0, [this](XEvent& event) {
        // The box is modal: the program's windows still repaint and serve the
        // clipboard, but hear no input. A key let go meanwhile is up after it.
        switch (event.type)
        {
        case KeyRelease: impl->HandleKey(event.xkey, false); return;
        case KeyPress: case ButtonPress: case ButtonRelease: case MotionNotify:
        case ClientMessage: case FocusIn: case FocusOut:
            return;
        default: impl->HandleEvent(event);
        }
    });
    // A box given no title takes its owner's.
    std::string title = caption ? caption : "";
    if (title.empty() && owner)
    {
        char ownerTitle[256] = {};
        (void)GetWindowText(GetAncestorRoot(owner), ownerTitle, static_cast<int>(sizeof ownerTitle));
        title = ownerTitle;
    }
    return box.Run(text ? text : "", title, type);
}

unsigned long X11Display::GetNativeWindow(HWND hwnd) const
{
    NativeWindow* native = impl->Find(hwnd);
    return native ? native->id : 0;
}

bool X11Display::IsWindowMapped(HWND hwnd) const
{
    NativeWindow* native = impl->Find(hwnd);
    return native && native->mapped;
}

std::shared_ptr<Bitmap> X11Display::CaptureWindow(HWND hwnd) const
{
    NativeWindow* native = impl->Find(hwnd);
    if (!native || !native->mapped)
        return nullptr;
    XImage* image = XGetImage(impl->display, native->id, 0, 0, static_cast<unsigned>(native->width),
                              static_cast<unsigned>(native->height), AllPlanes, ZPixmap);
    if (!image)
        return nullptr;
    auto bitmap = Bitmap::Create(native->width, native->height);
    auto channel = [](unsigned long pixel, unsigned long mask) -> std::uint32_t {
        if (mask == 0)
            return 0;
        int shift = 0;
        while (((mask >> shift) & 1) == 0)
            ++shift;
        const unsigned long bits = mask >> shift;
        return static_cast<std::uint32_t>(((pixel & mask) >> shift) * 255 / bits);
    };
    for (int y = 0; bitmap && y < native->height; ++y)
        for (int x = 0; x < native->width; ++x)
        {
            const unsigned long pixel = XGetPixel(image, x, y);
            bitmap->SetPixel(x, y, 0xFF000000u | (channel(pixel, image->red_mask) << 16)
                                       | (channel(pixel, image->green_mask) << 8) | channel(pixel, image->blue_mask));
        }
    XDestroyImage(image);
    return bitmap;
}

void X11Display::Sync() { XSync(impl->display, False); }

void X11Display::SetCursorImage(unsigned cursorId, const Bitmap& image, Point hotSpot)
{
    if (auto old = impl->cursors.find(cursorId); old != impl->cursors.end())
    {
        XFreeCursor(impl->display, old->second);
        impl->cursors.erase(old);
    }
    impl->cursorImages[cursorId] = CursorImage{image.Clone(), hotSpot};
    if (impl->currentCursor == cursorId)
        CursorChanged(reinterpret_cast<HCURSOR>(static_cast<std::uintptr_t>(cursorId)));
}

} // namespace platform

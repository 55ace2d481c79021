/*
 * Implements the recorder window and the simple button, edit and label controls used by the window
 * tests. Each window procedure appends the message to one shared log before acting on it, and
 * Trace later turns that log into readable lines with the names given through Name. The controls
 * report to their parent with WM_COMMAND and keep their state in the window itself. Reset must run
 * before a test creates windows, since it installs the display and registers the classes.
 */
#include "TestWindows.h"

#include <chrono>
#include <map>
#include <memory>

#include "platform/display/HeadlessDisplay.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Input.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Messages.h"
#include "platform/win/Paint.h"
#include "platform/win/SystemMetrics.h"
#include "platform/win/Windows.h"
#include "tests/support/MessagePump.h"

using namespace platform;

namespace testwin {

std::vector<Seen>& Log()
{
    static std::vector<Seen> log;
    return log;
}

namespace {

// Entries stay after a window is destroyed, so its last messages can still be traced by name;
// Reset empties the table.
std::map<HWND, std::string>& Names()
{
    static std::map<HWND, std::string> names;
    return names;
}

// Logging comes before DefWindowProc, so messages sent during the default handling appear after
// the one that caused them.
LRESULT Recorder(HWND h, UINT m, WPARAM w, LPARAM l)
{
    Log().push_back({h, m, w, l});
    return DefWindowProc(h, m, w, l);
}

// The low word of wParam holds the control's id and the high word the code: id 7 with EN_CHANGE
// (0x0300) gives 0x03000007. It is sent, not posted, so the parent has handled it on return.
void Notify(HWND h, unsigned code)
{
    HWND parent = GetParent(h);
    SendMessage(parent, WM_COMMAND, MAKEWPARAM(static_cast<unsigned>(GetDlgCtrlID(h)), code), reinterpret_cast<LPARAM>(h));
}

void PaintText(HWND h, ColorRef background, unsigned format)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(h, &ps);
    if (dc)
    {
        Rect r;
        GetClientRect(h, &r);
        dc->FillRect(r, background);
        // Without a font set, the DC keeps its own. The empty deleter makes the handle a mere
        // reference: the font belongs to whoever set it and must not be freed here.
        if (auto f = reinterpret_cast<HFONT>(SendMessage(h, WM_GETFONT, 0, 0)))
            dc->SelectFont(FontHandle(f, [](const Font*) {}));
        dc->SetBkMode(TRANSPARENT);
        dc->SetTextColor(IsWindowEnabled(h) ? GetSysColor(COLOR_BTNTEXT) : GetSysColor(COLOR_GRAYTEXT));
        char text[256];
        GetWindowText(h, text, sizeof text);
        Rect inner = r;
        inner.Inflate(-2, -1);
        dc->DrawText(text, inner, format);
    }
    EndPaint(h, &ps);
}

// The check state lives in GWL_USERDATA, and the style is read afresh for each message, so a type
// changed by BM_SETSTYLE counts from the next message on.
LRESULT ButtonProc(HWND h, UINT m, WPARAM w, LPARAM l)
{
    Log().push_back({h, m, w, l});
    DWORD style = static_cast<DWORD>(GetWindowLongPtr(h, GWL_STYLE));
    DWORD type = style & BS_TYPEMASK;
    bool push = type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON;
    switch (m)
    {
    case WM_GETDLGCODE:
        if (push)
            return DLGC_BUTTON | (type == BS_DEFPUSHBUTTON ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
        if (type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON)
            return DLGC_BUTTON | DLGC_RADIOBUTTON;
        return DLGC_BUTTON;
    case BM_SETSTYLE:
        // Only the low four bits, the button type, are replaced; window styles such as WS_VISIBLE
        // survive.
        SetWindowLongPtr(h, GWL_STYLE, static_cast<LONG_PTR>((style & ~0xFu) | (w & 0xF)));
        InvalidateRect(h, nullptr, true);
        return 0;
    case BM_GETCHECK:
        return GetWindowLongPtr(h, GWL_USERDATA);
    case BM_SETCHECK:
        SetWindowLongPtr(h, GWL_USERDATA, static_cast<LONG_PTR>(w));
        return 0;
    // The state changes before the parent is told, so a BM_GETCHECK from its BN_CLICKED handler
    // reads the new value.
    case BM_CLICK:
        if (type == BS_AUTOCHECKBOX)
            SetWindowLongPtr(h, GWL_USERDATA, GetWindowLongPtr(h, GWL_USERDATA) ? 0 : 1);
        if (type == BS_AUTORADIOBUTTON)
            SetWindowLongPtr(h, GWL_USERDATA, 1);
        Notify(h, BN_CLICKED);
        return 0;
    case WM_LBUTTONDOWN:
        SetFocus(h);
        // With the capture, the release reaches the button even when the mouse has left it.
        SetCapture(h);
        return 0;
    case WM_LBUTTONUP:
        if (GetCapture() == h)
        {
            ReleaseCapture();
            Rect r;
            GetClientRect(h, &r);
            // A release outside cancels the click. The coordinates are signed, so a point left of
            // the button is negative and not a large positive number.
            if (r.Contains(Point{GET_X_LPARAM(l), GET_Y_LPARAM(l)}))
                SendMessage(h, BM_CLICK, 0, 0);
        }
        return 0;
    case WM_PAINT:
    {
        PaintText(h, GetSysColor(COLOR_BTNFACE), DT_SINGLELINE | DT_VCENTER | (push ? DT_CENTER : DT_LEFT));
        // PaintText has already ended the paint and filled the whole client area, so the edges and
        // focus mark need a DC of their own and must be drawn after it.
        HDC dc = GetDC(h);
        Rect r;
        GetClientRect(h, &r);
        if (push)
        {
            Rect edge = r;
            dc->DrawEdge(edge, EDGE_RAISED, BF_RECT);
            if (type == BS_DEFPUSHBUTTON)
                dc->FrameRect(r, Brush(LogBrush{BS_SOLID, 0, 0}));
        }
        if (GetFocus() == h)
        {
            Rect f = r;
            f.Inflate(-3, -3);
            dc->DrawFocusRect(f);
        }
        ReleaseDC(h, dc);
        return 0;
    }
    default:
        return DefWindowProc(h, m, w, l);
    }
}

LRESULT EditProc(HWND h, UINT m, WPARAM w, LPARAM l)
{
    Log().push_back({h, m, w, l});
    switch (m)
    {
    case WM_GETDLGCODE:
        return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    // Typing works only at the end of the text: there is no caret or selection. Backspace on an
    // empty text removes nothing, yet EN_CHANGE is still sent.
    case WM_CHAR:
    {
        char text[256];
        int n = GetWindowText(h, text, sizeof text);
        if (w == 8)
        {
            if (n > 0)
                text[n - 1] = 0;
        }
        else if (n < 254)
        {
            text[n] = static_cast<char>(w);
            text[n + 1] = 0;
        }
        // Calling DefWindowProc directly stores the text without a WM_SETTEXT entry in the log. It
        // precedes Notify so that the parent reads the new text.
        DefWindowProc(h, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
        InvalidateRect(h, nullptr, true);
        Notify(h, EN_CHANGE);
        return 0;
    }
    case WM_LBUTTONDOWN:
        SetFocus(h);
        return 0;
    case WM_PAINT:
        // DT_NOPREFIX shows an ampersand as typed instead of underlining the next letter.
        PaintText(h, GetSysColor(COLOR_WINDOW), DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        return 0;
    default:
        return DefWindowProc(h, m, w, l);
    }
}

LRESULT StaticProc(HWND h, UINT m, WPARAM w, LPARAM l)
{
    Log().push_back({h, m, w, l});
    switch (m)
    {
    case WM_GETDLGCODE:
        return DLGC_STATIC;
    case WM_PAINT:
        PaintText(h, GetSysColor(COLOR_3DFACE), DT_LEFT | DT_WORDBREAK);
        return 0;
    default:
        return DefWindowProc(h, m, w, l);
    }
}

void Register(const char* name, WNDPROC proc, UINT style, std::uintptr_t background)
{
    WNDCLASS wc;
    // Classes outlive a single test while Reset registers them each time, so a known name is left
    // as it is.
    if (GetClassInfo(name, &wc))
        return;
    wc.style = style;
    wc.lpfnWndProc = proc;
    wc.lpszClassName = name;
    wc.hbrBackground = background;
    wc.hCursor = LoadCursor(nullptr, MAKEINTRESOURCE(IDC_ARROW));
    (void)RegisterClass(wc);
}

} // namespace

// Lines follow the order of the log, not of the argument; a message listed twice there gives two
// lines.
std::vector<std::string> Trace(const std::vector<UINT>& messages)
{
    std::vector<std::string> out;
    for (const Seen& s : Log())
        for (UINT m : messages)
            if (s.message == m)
                out.push_back(NameOf(s.hwnd) + ":" + std::to_string(m));
    return out;
}

void Name(HWND hwnd, const std::string& name) { Names()[hwnd] = name; }

std::string NameOf(HWND hwnd)
{
    auto it = Names().find(hwnd);
    return it == Names().end() ? "?" : it->second;
}

std::string Join(const std::vector<std::string>& lines)
{
    std::string s;
    for (const std::string& l : lines)
        s += l + "\n";
    return s;
}

void RegisterTestClasses()
{
    // CS_DBLCLKS is what lets recorder windows get WM_LBUTTONDBLCLK. The controls have no
    // background brush because PaintText fills their client area.
    Register("Recorder", Recorder, CS_DBLCLKS, COLOR_WINDOW + 1);
    Register("Button", ButtonProc, 0, 0);
    Register("Edit", EditProc, 0, 0);
    Register("Static", StaticProc, 0, 0);
}

void Reset()
{
    // Windows left by an earlier test go first.
    while (HWND top = GetTopWindow(nullptr))
        DestroyWindow(top);
    auto display = std::make_unique<HeadlessDisplay>();
    display->SetStallLimit(10000);
    SetDisplay(std::move(display));
    RegisterTestClasses();
    // Pumping comes before the clearing, so messages left over from the destroyed windows do not
    // show up in the next test's log.
    PumpPending();
    Log().clear();
    Names().clear();
    ClearMessageBoxLog();
    SetMessageBoxEcho(false);
}

// The predicate is a plain function pointer, so a lambda passed here cannot capture; what it reads
// must be static or global.
bool PumpUntil(bool (*done)(), int milliseconds)
{
    return testsupport::PumpUntil(done, milliseconds);
}

void PumpPending()
{
    testsupport::PumpPending();
}

} // namespace testwin

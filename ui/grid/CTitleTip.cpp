/*
 * Shows a cell's whole text in a topmost pop-up laid over the cell and gives the input that closes
 * it to the window underneath. Create has to come first with a parent; Show then measures the text
 * and, if it does not fit, saves what to paint, places the window and takes the mouse capture.
 * From then on mouse input arrives at WindowProc, which leaves moves out of the hover rectangle to
 * PassMouseMove and presses to PassButton; both hide the tip before they look for the target. Key
 * presses addressed to the tip are caught in PreTranslateMessage.
 */
#include "ui/grid/CTitleTip.h"

#include "ui/grid/GridDefines.h"

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/win/Input.h"
#include "platform/win/Messages.h"
#include "platform/win/Paint.h"
#include "platform/win/SystemMetrics.h"
#include "platform/win/Windows.h"

using namespace platform;

namespace
{

constexpr const char* kTipClass = "ZTitleTip";
constexpr UINT kNcMiddleButtonDown = 0x00A7; // WM_NCMBUTTONDOWN

Rect ToScreen(HWND hwnd, Rect rect)
{
    Point corners[2] = {{rect.left, rect.top}, {rect.right, rect.bottom}};
    MapWindowPoints(hwnd, nullptr, corners, 2);
    return Rect{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
}

// The right and bottom edges are outside: with left 10 and right 20, x from 10 to 19 is in.
bool Contains(const Rect& rect, Point point)
{
    return point.x >= rect.left && point.x < rect.right && point.y >= rect.top && point.y < rect.bottom;
}

LPARAM PackPoint(Point point)
{
    // Masking to 16 bits keeps negative coordinates, as on a monitor left of the main one: -5
    // becomes 0xFFFB, which GET_X_LPARAM reads back as -5.
    return MAKELPARAM(static_cast<unsigned>(point.x & 0xFFFF), static_cast<unsigned>(point.y & 0xFFFF));
}

} // namespace

// The system's double click time is read once, so a later change of that setting does not reach
// this tip.
CTitleTip::CTitleTip() : doubleClickTime(GetDoubleClickTime())
{
}

CTitleTip::~CTitleTip()
{
    created = false;
    DestroyWindow();
}

bool CTitleTip::RegisterTipClass()
{
    WNDCLASS existing;
    // The class is shared by all tips; registering the same name a second time would fail.
    if (GetClassInfo(kTipClass, &existing))
        return true;
    WNDCLASS wc;
    wc.style = CS_SAVEBITS;
    wc.lpfnWndProc = DefWindowProc;
    wc.hCursor = LoadCursor(nullptr, MAKEINTRESOURCE(IDC_ARROW));
    // A system colour used as a class brush is given as its index plus one.
    wc.hbrBackground = COLOR_INFOBK + 1;
    wc.lpszClassName = kTipClass;
    return RegisterClass(wc) != 0;
}

bool CTitleTip::Create(HWND parent)
{
    // With the window in place a further call changes nothing, not even the parent.
    if (created && GetHandle())
        return true;
    if (!RegisterTipClass())
        return false;
    // Stored before the window is made, so that Show can try again with the same parent if this
    // fails.
    this->parent = parent;
    created = CreateEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, kTipClass, "", WS_POPUP | WS_BORDER,
                         Rect{0, 0, 0, 0}, nullptr, 0);
    return created;
}

bool CTitleTip::IsShown() const
{
    return GetHandle() && IsWindowVisible(GetHandle());
}

void CTitleTip::Show(Rect titleRect, const std::string& text, int xOffset, Rect hoverRect, const LogFont* font,
                     ColorRef textColour, ColorRef backColour)
{
    if (!GetHandle() && !Create(parent))
        return;
    // A visible tip is neither moved nor given a new text; it has to be hidden first.
    if (titleRect.Width() <= 0 || titleRect.Height() <= 0 || IsShown() || !parent)
        return;
    if (hoverRect.Width() <= 0 || hoverRect.Height() <= 0)
        hoverRect = titleRect;
    // Contains leaves out the right and bottom edges, so the extra pixel makes the given edge
    // count: right 50 becomes 51 and x = 50 is still inside.
    ++hoverRect.right;
    ++hoverRect.bottom;
    // Kept on the screen, where it stays right however the tip is placed.
    this->hoverRect = ToScreen(parent, hoverRect);
    if (!GetFocus())
        return;

    const Rect screen = ToScreen(parent, titleRect);
    const std::string shown = " " + text + " ";
    FontHandle chosen = font ? CreateFontIndirect(*font) : FontHandle();
    // Without a font of its own the tip takes the parent's; if there is none either, the device
    // context keeps the font it has.
    if (!chosen)
    {
        const auto parentFont = reinterpret_cast<HFONT>(platform::SendMessage(parent, WM_GETFONT, 0, 0));
        // The grid keeps its font alive.
        if (parentFont)
            chosen = FontHandle(parentFont, [](const Font*) {});
    }
    HDC dc = GetDC(GetHandle());
    if (!dc)
        return;
    const FontHandle previous = chosen ? dc->SelectFont(chosen) : FontHandle();
    const int extent = dc->GetTextExtent(shown).cx;
    const int overhang = dc->GetTextMetrics().overhang;
    if (chosen)
        dc->SelectFont(previous);
    ReleaseDC(GetHandle(), dc);

    // The text needs three offsets of room beside it. In a cell from 100 to 200 with offset 3 and
    // no overhang, a text of 90 ends at 196, within 197, and no tip opens; one of 92 ends at 198
    // and opens it.
    if (screen.left + 2 * xOffset + extent + overhang <= screen.right - xOffset)
        return; // it fits its cell
    // Saved only now that the tip will open, and before the window is shown, because
    // OnPaintMessage draws from these fields.
    this->text = shown;
    this->font = chosen;
    this->textColour = textColour;
    this->backColour = backColour;
    SetWindowPos(GetHandle(), HWND_TOP, screen.left + xOffset, screen.top, extent + overhang + xOffset,
                 screen.Height(), SWP_SHOWWINDOW | SWP_NOACTIVATE);
    InvalidateRect(GetHandle(), nullptr, true);
    UpdateWindow(GetHandle());
    // Without the capture, moves beyond the tip's own window would not arrive and it could not
    // tell that the mouse has left.
    SetCapture(GetHandle());
}

void CTitleTip::Hide()
{
    if (!GetHandle())
        return;
    // Releases only its own capture; another window of the thread may hold it by now.
    if (GetCapture() == GetHandle())
        ReleaseCapture();
    ShowWindow(GetHandle(), SW_HIDE);
}

void CTitleTip::OnPaintMessage()
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(GetHandle(), &ps);
    if (!dc)
        return;
    Rect clip;
    dc->GetClipBox(clip);
    // The whole clip box is filled here because WM_ERASEBKGND does nothing. CLR_DEFAULT selects
    // the system's tip colours.
    if (backColour != CLR_DEFAULT)
        dc->FillRect(clip, backColour);
    else
        dc->FillRect(clip, GetSysColor(COLOR_INFOBK));
    dc->SetTextColor(textColour != CLR_DEFAULT ? textColour : GetSysColor(COLOR_INFOTEXT));
    dc->SetBkMode(TRANSPARENT);
    const FontHandle previous = font ? dc->SelectFont(font) : FontHandle();
    dc->TextOut(0, 0, text);
    if (font)
        dc->SelectFont(previous);
    EndPaint(GetHandle(), &ps);
}

HWND CTitleTip::TargetAt(Point screen) const
{
    HWND target = WindowFromPoint(screen);
    return target == GetHandle() ? parent : target;
}

void CTitleTip::PassMouseMove(WPARAM flags, Point screen)
{
    // Hidden first, so that WindowFromPoint finds the window beneath and not the tip.
    Hide();
    const HWND target = TargetAt(screen);
    if (!target)
        return;
    // The hit test decides the form of the message: client messages carry client coordinates, the
    // others screen coordinates and the hit code.
    const auto hit = static_cast<int>(platform::SendMessage(target, WM_NCHITTEST, 0, PackPoint(screen)));
    if (hit == HTCLIENT)
    {
        Point client = screen;
        ScreenToClient(target, &client);
        (void)platform::PostMessage(target, WM_MOUSEMOVE, flags, PackPoint(client));
    }
    else
        (void)platform::PostMessage(target, WM_NCMOUSEMOVE, static_cast<WPARAM>(hit), PackPoint(screen));
}

void CTitleTip::PassButton(UINT message, WPARAM flags, Point screen)
{
    bool doubleClick = false;
    if (message == WM_LBUTTONDOWN)
    {
        const unsigned long now = GetTickCount();
        // The tip's class lacks CS_DBLCLKS, so it gets plain presses and times them itself: with a
        // limit of 500 ms, presses at 1000 and 1300 make a double click. -1 means no press yet.
        doubleClick = lastLeftButton != static_cast<unsigned long>(-1) && now - lastLeftButton <= doubleClickTime;
        lastLeftButton = now;
    }
    Hide();
    const HWND target = TargetAt(screen);
    if (!target)
        return;
    const auto hit = static_cast<int>(platform::SendMessage(target, WM_NCHITTEST, 0, PackPoint(screen)));
    if (hit == HTCLIENT)
    {
        Point client = screen;
        ScreenToClient(target, &client);
        (void)platform::PostMessage(target, doubleClick ? WM_LBUTTONDBLCLK : message, flags, PackPoint(client));
        return;
    }
    const UINT nc = message == WM_LBUTTONDOWN   ? (doubleClick ? WM_NCLBUTTONDBLCLK : WM_NCLBUTTONDOWN)
                    : message == WM_RBUTTONDOWN ? WM_NCRBUTTONDOWN
                                                : kNcMiddleButtonDown;
    (void)platform::PostMessage(target, nc, static_cast<WPARAM>(hit), PackPoint(screen));
}

bool CTitleTip::PreTranslateMessage(MSG& msg)
{
    if (msg.hwnd != GetHandle())
        return WindowBase::PreTranslateMessage(msg);
    switch (msg.message)
    {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        Hide();
        (void)platform::PostMessage(parent, msg.message, msg.wParam, msg.lParam);
        return true;
    default:
        break;
    }
    // When no window of this thread has the focus, the next message for the tip closes it and is
    // dropped.
    if (!GetFocus())
    {
        Hide();
        return true;
    }
    return WindowBase::PreTranslateMessage(msg);
}

LRESULT CTitleTip::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // With the capture, the points are in the tip's client coordinates.
    Point point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    switch (message)
    {
    case WM_PAINT:
        OnPaintMessage();
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_MOUSEMOVE:
        ClientToScreen(GetHandle(), &point);
        if (!Contains(hoverRect, point))
            PassMouseMove(wParam, point);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
        ClientToScreen(GetHandle(), &point);
        PassButton(message, wParam, point);
        return 0;
    case WM_NCDESTROY:
        // Lets a later Create or Show make a new window; the base class still gets the message.
        created = false;
        break;
    default:
        break;
    }
    return WindowBase::WindowProc(message, wParam, lParam);
}

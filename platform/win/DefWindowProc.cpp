/*
 * Gives windows their default behaviour for messages their own procedure leaves over: text, font,
 * frame painting, hit testing, activation, menus and closing. Hit testing names the part under the
 * pointer, and the non-client button messages act on that name. Many requests are passed on as
 * further messages to the parent, the root or the window itself, so that other procedures can step
 * in. Caption buttons and caption drags are handled here for document children only, with one drag
 * record shared by all windows.
 */
#include "platform/win/Messages.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/win/DropFiles.h"
#include "platform/win/Input.h"
#include "platform/win/Paint.h"
#include "platform/win/SystemMetrics.h"
#include "platform/win/WindowTable.h"
#include "platform/win/Windows.h"

namespace platform {

using namespace detail;

namespace {

// Created at first use and kept for the life of the process, so painting a frame does not make a
// new font each time.
FontHandle CaptionFont()
{
    static FontHandle font = [] {
        LogFont f;
        f.height = -11;
        f.weight = FW_BOLD;
        f.faceName = "MS Sans Serif";
        return CreateFontIndirect(f);
    }();
    return font;
}

bool IsMdiChild(const WindowData& w) { return (w.exStyle & WS_EX_MDICHILD) && (w.style & WS_CHILD) && w.parent; }

// A document child's caption is drawn active while its client says so.
bool IsCaptionActive(HWND hwnd, const WindowData& w)
{
    if (IsMdiChild(w))
        return reinterpret_cast<HWND>(SendMessage(w.parent, WM_MDIGETACTIVE, 0, 0)) == hwnd;
    return GetActiveWindow() == hwnd;
}

// The caption's close and maximise boxes of a document child, in window
// coordinates: the close box at the right end, the other just left of it.
struct CaptionButtons
{
    Rect close;
    Rect maximise;
};

// Painting and hit testing both take their rectangles from here, so the boxes drawn are the boxes
// that react. False means the window has no caption buttons at all.
bool GetCaptionButtons(const WindowData& w, CaptionButtons& out)
{
    if (!IsMdiChild(w) || (w.style & WS_CAPTION) != WS_CAPTION || !(w.style & WS_SYSMENU))
        return false;
    const Rect in = ClientInsets(w);
    const int caption = GetSystemMetrics(SM_CYCAPTION);
    // With a caption of 18 pixels the boxes are 13 wide and high and start 2 below the caption's
    // top: (18 - 1 - 13) / 2. The lower bound of 8 leaves room for the marks drawn 3 pixels
    // inside.
    const int size = std::max(caption - 5, 8);
    const int top = in.top - caption + (caption - 1 - size) / 2;
    const int right = w.rect.Width() - in.right - 2;
    out.close = Rect{right - size, top, right, top + size};
    // With a window width of 200 and a right inset of 4, the close box spans 181 to 194 and this
    // one 166 to 179, a gap of 2.
    out.maximise = Rect{out.close.left - size - 2, top, out.close.left - 2, top + size};
    // An empty rectangle stands for no maximise box; the painting code tests for it, and it
    // shortens the caption text accordingly.
    if (!(w.style & WS_MAXIMIZEBOX))
        out.maximise = Rect{};
    return true;
}

void PaintCaptionButtons(DeviceContext& dc, const WindowData& w)
{
    CaptionButtons b;
    if (!GetCaptionButtons(w, b))
        return;
    const ColorRef face = GetSysColor(COLOR_3DFACE);
    const ColorRef ink = GetSysColor(COLOR_BTNTEXT);
    auto box = [&](const Rect& r) {
        dc.FillRect(r, face);
        dc.FrameRect(r, Brush(LogBrush{BS_SOLID, GetSysColor(COLOR_3DSHADOW), 0}));
    };
    box(b.close);
    const PenHandle previous = dc.SelectPen(CreatePen(PS_SOLID, 1, ink));
    const Rect x{b.close.left + 3, b.close.top + 3, b.close.right - 3, b.close.bottom - 3};
    dc.MoveTo(x.left, x.top);
    dc.LineTo(x.right, x.bottom);
    // Shifted one column left at both ends, so that with the end point left undrawn, as in GDI,
    // both strokes cover the same columns.
    dc.MoveTo(x.right - 1, x.top);
    dc.LineTo(x.left - 1, x.bottom);
    dc.SelectPen(previous);
    if (b.maximise.IsEmpty())
        return;
    box(b.maximise);
    Rect frame{b.maximise.left + 3, b.maximise.top + 3, b.maximise.right - 3, b.maximise.bottom - 3};
    if (w.style & WS_MAXIMIZE)
    {
        // Restore: two overlapping frames.
        dc.FrameRect(Rect{frame.left + 2, frame.top, frame.right, frame.bottom - 2}, Brush(LogBrush{BS_SOLID, ink, 0}));
        // The front frame lies 2 pixels lower and its right edge 2 further left; filling it with
        // the face colour hides the part of the rear frame it overlaps.
        frame = Rect{frame.left, frame.top + 2, frame.right - 2, frame.bottom};
        dc.FillRect(frame, face);
    }
    dc.FrameRect(frame, Brush(LogBrush{BS_SOLID, ink, 0}));
    dc.FillRect(Rect{frame.left, frame.top, frame.right, frame.top + 2}, ink);
}

// The caption drag of a document child: the grab point on the screen and the
// window's place in its client when it began.
struct CaptionDrag
{
    HWND window = nullptr;
    Point grab;
    Point origin;
};

CaptionDrag& CurrentCaptionDrag()
{
    static CaptionDrag drag;
    return drag;
}

// The origin is kept in the parent's client coordinates, which SetWindowPos expects for a child,
// while the grab point stays in screen coordinates. A maximised child is not dragged. Capture
// keeps mouse messages coming when the pointer leaves the window.
void StartCaptionDrag(HWND hwnd, const WindowData& w, Point screen)
{
    if (w.style & WS_MAXIMIZE)
        return;
    Rect r;
    GetWindowRect(hwnd, &r);
    Point origin{r.left, r.top};
    ScreenToClient(w.parent, &origin);
    CurrentCaptionDrag() = CaptionDrag{hwnd, screen, origin};
    SetCapture(hwnd);
}

// The place is computed from the start of the drag, not from the last move, so errors do not add
// up: origin (10, 20), grab (100, 100) and pointer (130, 90) give (40, 10). The pointer is
// converted to screen coordinates because client coordinates shift as the window moves. Returns
// false when this window is not being dragged.
bool FollowCaptionDrag(HWND hwnd, LPARAM lParam, bool done)
{
    CaptionDrag& drag = CurrentCaptionDrag();
    if (drag.window != hwnd)
        return false;
    Point p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    ClientToScreen(hwnd, &p);
    (void)SetWindowPos(hwnd, nullptr, drag.origin.x + p.x - drag.grab.x, drag.origin.y + p.y - drag.grab.y, 0, 0,
                       SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (done)
    {
        // Cleared before the release, so a WM_CAPTURECHANGED that follows finds no drag to end.
        drag.window = nullptr;
        if (GetCapture() == hwnd)
            ReleaseCapture();
    }
    return true;
}

// Paints from the outside in: r starts as the whole window and each part takes its strip off
// before the next is placed. The order of border, caption, menu bar, client edge and scroll bars
// therefore fixes the layout.
void PaintFrame(HWND hwnd, const WindowData& w)
{
    HDC dc = GetWindowDC(hwnd);
    if (!dc)
        return;
    Rect r{0, 0, w.rect.Width(), w.rect.Height()};
    EdgeColors colors;
    colors.highlight = GetSysColor(COLOR_3DHILIGHT);
    colors.light = GetSysColor(COLOR_3DLIGHT);
    colors.shadow = GetSysColor(COLOR_3DSHADOW);
    colors.darkShadow = GetSysColor(COLOR_3DDKSHADOW);
    colors.face = GetSysColor(COLOR_3DFACE);
    // WS_CAPTION is made of more than one bit, one of them shared with WS_BORDER, so the whole
    // mask is compared; a plain bit test would take a bordered window for one with a caption.
    if ((w.style & WS_CAPTION) == WS_CAPTION || (w.style & WS_DLGFRAME) || (w.style & WS_THICKFRAME))
    {
        dc->DrawEdge(r, EDGE_RAISED, BF_RECT | BF_ADJUST, colors);
        // The raised edge has already used 2 pixels; the rest of the frame is filled with rings of
        // the face colour. With metrics of 3 for a dialog frame and 4 for a sizing frame, that is
        // 1 ring or 2.
        int extra = GetSystemMetrics(SM_CXDLGFRAME) - 2;
        if (w.style & WS_THICKFRAME)
            extra += GetSystemMetrics(SM_CXFRAME) - GetSystemMetrics(SM_CXDLGFRAME);
        for (int i = 0; i < extra; ++i)
        {
            dc->FrameRect(r, Brush(LogBrush{BS_SOLID, colors.face, 0}));
            r.Inflate(-1, -1);
        }
    }
    else if (w.style & WS_BORDER)
    {
        dc->FrameRect(r, Brush(LogBrush{BS_SOLID, GetSysColor(COLOR_WINDOWFRAME), 0}));
        r.Inflate(-1, -1);
    }
    if ((w.style & WS_CAPTION) == WS_CAPTION)
    {
        int h = (w.exStyle & WS_EX_TOOLWINDOW) ? GetSystemMetrics(SM_CYSMCAPTION) : GetSystemMetrics(SM_CYCAPTION);
        // The last row of the caption height is left out here and painted in the face colour
        // below, as a line between caption and content.
        Rect caption{r.left, r.top, r.right, r.top + h - 1};
        bool active = IsCaptionActive(hwnd, w);
        dc->FillRect(caption, GetSysColor(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION));
        dc->FillRect(Rect{r.left, caption.bottom, r.right, caption.bottom + 1}, GetSysColor(COLOR_3DFACE));
        dc->SelectFont(CaptionFont());
        dc->SetBkMode(TRANSPARENT);
        dc->SetTextColor(GetSysColor(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
        Rect text = caption;
        text.left += 4;
        CaptionButtons buttons;
        // The text ends 2 pixels before the leftmost box, so a long title gets its ellipsis there
        // and does not run under the buttons.
        if (GetCaptionButtons(w, buttons))
            text.right = (buttons.maximise.IsEmpty() ? buttons.close.left : buttons.maximise.left) - 2;
        dc->DrawText(w.text, text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
        PaintCaptionButtons(*dc, w);
        r.top += h;
    }
    if (w.menu && !(w.style & WS_CHILD))
    {
        int h = GetSystemMetrics(SM_CYMENU);
        dc->FillRect(Rect{r.left, r.top, r.right, r.top + h}, GetSysColor(COLOR_MENU));
        PaintMenuBar(hwnd, dc, Rect{r.left, r.top, r.right, r.top + h});
        r.top += h;
    }
    if (w.exStyle & WS_EX_CLIENTEDGE)
        dc->DrawEdge(r, EDGE_SUNKEN, BF_RECT | BF_ADJUST, colors);
    else if (w.exStyle & WS_EX_STATICEDGE)
        dc->DrawEdge(r, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST, colors);
    if (w.style & (WS_VSCROLL | WS_HSCROLL))
        PaintScrollBars(hwnd, dc, r);
    ReleaseDC(hwnd, dc);
}

} // namespace

// A handle that is not in the window table gets 0. Most cases also return 0 for a handled message;
// those with a meaningful result, such as hit tests and text lengths, return it directly.
LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto w = Find(hwnd);
    if (!w)
        return 0;
    switch (message)
    {
    case WM_NCCREATE:
        // As in Win32, 0 here would refuse the creation of the window.
        return 1;
    case WM_SETTEXT:
    {
        const char* text = reinterpret_cast<const char*>(lParam);
        w->text = text ? text : "";
        if ((w->style & WS_CAPTION) == WS_CAPTION)
        {
            // The title is part of the frame, so the frame is marked for repainting; the update
            // area already pending is passed again without an erase, so no more of the client is
            // asked for.
            w->frameNeeded = true;
            InvalidateRect(hwnd, &w->update, false);
        }
        return 1;
    }
    case WM_GETTEXT:
    {
        char* buffer = reinterpret_cast<char*>(lParam);
        int size = static_cast<int>(wParam);
        if (!buffer || size <= 0)
            return 0;
        // One byte is kept for the ending zero: a buffer of 5 receives "capt" of "caption" and the
        // result is 4, the zero not counted.
        int n = std::min<int>(static_cast<int>(w->text.size()), size - 1);
        std::memcpy(buffer, w->text.data(), static_cast<size_t>(n));
        buffer[n] = 0;
        return n;
    }
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(w->text.size());
    case WM_SETFONT:
        w->font = static_cast<std::uintptr_t>(wParam);
        if (LOWORD(static_cast<std::uintptr_t>(lParam)))
            InvalidateRect(hwnd, nullptr, true);
        return 0;
    case WM_GETFONT:
        return static_cast<LRESULT>(w->font);
    case WM_CLOSE:
        DestroyWindow(hwnd);
        return 0;
    case WM_PAINT:
    {
        PAINTSTRUCT ps;
        // Nothing is drawn, but the pair is still needed: it marks the area as painted, and
        // without it WM_PAINT would keep coming.
        BeginPaint(hwnd, &ps);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_NCPAINT:
        if (wParam == 1)
            PaintFrame(hwnd, *w);
        return 0;
    case WM_ERASEBKGND:
    {
        auto* dc = reinterpret_cast<DeviceContext*>(wParam);
        // A class background is a system colour index plus one, so that 0 can mean none: 16 stands
        // for colour 15. Returning 0 tells the caller that nothing was erased.
        std::uintptr_t bg = w->windowClass->background;
        if (!dc || bg == 0 || bg > COLOR_COUNT)
            return 0;
        Rect client;
        GetClientRect(hwnd, &client);
        dc->FillRect(client, GetSysColor(static_cast<int>(bg - 1)));
        return 1;
    }
    case WM_ACTIVATE:
        if (LOWORD(wParam) != WA_INACTIVE)
        {
            HWND focus = GetFocus();
            // Focus already inside the window stays where it is, so activation does not take it
            // away from a child control.
            if (!focus || !(focus == hwnd || IsChild(hwnd, focus)))
                SetFocus(hwnd);
        }
        // Looked up again because SetFocus sends messages, and their handlers may have destroyed
        // the window.
        if (auto top = Find(hwnd); top && (top->style & WS_CAPTION) == WS_CAPTION)
        {
            top->frameNeeded = true;
            InvalidateRect(hwnd, &top->update, false);
        }
        return 0;
    case WM_SETCURSOR:
        // The parent is asked first and may set a cursor of its own; only when it returns 0 does
        // the class cursor apply, and only over the client area.
        if ((w->style & WS_CHILD) && w->parent && SendMessage(w->parent, WM_SETCURSOR, wParam, lParam))
            return 1;
        if (LOWORD(static_cast<std::uintptr_t>(lParam)) == HTCLIENT && w->windowClass->cursor)
        {
            SetCursor(w->windowClass->cursor);
            return 1;
        }
        return 0;
    case WM_MOUSEWHEEL:
    case WM_CONTEXTMENU:
        if ((w->style & WS_CHILD) && w->parent)
            return SendMessage(w->parent, message, wParam, lParam);
        return 0;
    // The order of tests matters: the client area first, then scroll bars, menu bar and caption
    // boxes, and the caption after the boxes because they lie within it. What is left inside the
    // window counts as border. p is in client coordinates, s in screen coordinates.
    case WM_NCHITTEST:
    {
        Point p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        ScreenToClient(hwnd, &p);
        Rect client;
        GetClientRect(hwnd, &client);
        if (client.Contains(p))
            return HTCLIENT;
        Rect window;
        GetWindowRect(hwnd, &window);
        Point s{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        if (int bar = ScrollBarHitTest(hwnd, s); bar != HTNOWHERE)
            return bar;
        if (w->menu && !(w->style & WS_CHILD))
        {
            Point origin{0, 0};
            ClientToScreen(hwnd, &origin);
            // The menu bar is the strip directly above the client area: with a client top of 100
            // and a menu height of 20, rows 80 to 99 match.
            if (s.y < origin.y && s.y >= origin.y - GetSystemMetrics(SM_CYMENU) && window.Contains(s))
                return HTMENU;
        }
        Point origin{0, 0};
        ClientToScreen(hwnd, &origin);
        if (CaptionButtons buttons; GetCaptionButtons(*w, buttons))
        {
            // The caption boxes are given relative to the window's corner, so the screen point is
            // moved there first.
            const Point inWindow{s.x - window.left, s.y - window.top};
            if (buttons.close.Contains(inWindow))
                return HTCLOSE;
            if (buttons.maximise.Contains(inWindow))
                return HTMAXBUTTON;
        }
        if ((w->style & WS_CAPTION) == WS_CAPTION && window.Contains(s) && s.y < origin.y)
            return HTCAPTION;
        return window.Contains(s) ? HTBORDER : HTNOWHERE;
    }
    case WM_NCLBUTTONDOWN:
        if (wParam == static_cast<WPARAM>(HTVSCROLL) || wParam == static_cast<WPARAM>(HTHSCROLL))
            TrackScrollBar(hwnd, static_cast<int>(wParam), Point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        else if (wParam == static_cast<WPARAM>(HTCAPTION) && IsMdiChild(*w))
            StartCaptionDrag(hwnd, *w, Point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return 0;
    case WM_MOUSEMOVE:
        (void)FollowCaptionDrag(hwnd, lParam, false);
        return 0;
    case WM_LBUTTONUP:
        (void)FollowCaptionDrag(hwnd, lParam, true);
        return 0;
    case WM_CAPTURECHANGED:
        // When the capture goes elsewhere the drag ends and the window stays where it was last
        // put; later mouse moves no longer shift it.
        if (CurrentCaptionDrag().window == hwnd)
            CurrentCaptionDrag().window = nullptr;
        return 0;
    case WM_MOUSEACTIVATE:
        // A click inside a document child activates it; other children ask
        // their parent first.
        if (IsMdiChild(*w))
        {
            // The client is told only when another child is active, so clicks in the active
            // document do not repeat the activation.
            if (reinterpret_cast<HWND>(SendMessage(w->parent, WM_MDIGETACTIVE, 0, 0)) != hwnd)
                (void)SendMessage(w->parent, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(hwnd), 0);
            return MA_ACTIVATE;
        }
        if ((w->style & WS_CHILD) && w->parent)
            return SendMessage(w->parent, WM_MOUSEACTIVATE, wParam, lParam);
        return MA_ACTIVATE;
    case WM_SYSCOMMAND:
        // Win32 keeps the low four bits of a system command for its own use, so they are masked
        // off: 0xF063 still counts as SC_CLOSE, 0xF060.
        switch (static_cast<unsigned>(wParam) & 0xFFF0u)
        {
        // Goes through WM_CLOSE and not straight to DestroyWindow, so the window's own procedure
        // can ask the user or refuse.
        case SC_CLOSE: (void)SendMessage(hwnd, WM_CLOSE, 0, 0); break;
        case SC_MAXIMIZE:
            // A document child is maximised and restored by its client window, which is asked by
            // message; other windows are changed directly.
            if (IsMdiChild(*w))
                (void)SendMessage(w->parent, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(hwnd), 0);
            else
                (void)ShowWindow(hwnd, SW_SHOWMAXIMIZED);
            break;
        case SC_RESTORE:
            if (IsMdiChild(*w))
                (void)SendMessage(w->parent, WM_MDIRESTORE, reinterpret_cast<WPARAM>(hwnd), 0);
            else
                (void)ShowWindow(hwnd, SW_RESTORE);
            break;
        default: break;
        }
        return 0;
    case WM_SYSCHAR:
        // Alt and a letter opens the menu bar's popup of that mnemonic.
        if (!(w->style & WS_CHILD) && w->menu)
        {
            int position = FindMenuBarMnemonic(hwnd, static_cast<char>(wParam));
            // A negative position means no menu bar item has that letter.
            if (position >= 0)
                OpenMenuBarItem(hwnd, position);
            return 0;
        }
        if ((w->style & WS_CHILD) && w->parent)
            return SendMessage(GetAncestorRoot(hwnd), message, wParam, lParam);
        return 0;
    case WM_NCLBUTTONUP:
        // The boxes act when the button is released over them. The action travels as
        // WM_SYSCOMMAND, so the menu, the keyboard and the boxes can share one handling, and a
        // window may override it there.
        if (wParam == static_cast<WPARAM>(HTCLOSE))
            (void)SendMessage(hwnd, WM_SYSCOMMAND, SC_CLOSE, lParam);
        else if (wParam == static_cast<WPARAM>(HTMAXBUTTON))
            (void)SendMessage(hwnd, WM_SYSCOMMAND, (w->style & WS_MAXIMIZE) ? SC_RESTORE : SC_MAXIMIZE, lParam);
        else if (wParam == static_cast<WPARAM>(HTMENU))
        {
            Point p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            Rect window;
            GetWindowRect(hwnd, &window);
            // These rectangles are relative to the window's corner, so the screen point is
            // converted for each comparison; an item's index is its position in the bar.
            std::vector<Rect> items = MenuBarItemRects(hwnd);
            for (size_t i = 0; i < items.size(); ++i)
                if (items[i].Contains(Point{p.x - window.left, p.y - window.top}))
                    OpenMenuBarItem(hwnd, static_cast<int>(i));
        }
        return 0;
    case WM_SYSKEYDOWN:
        if ((w->style & WS_CHILD) && w->parent)
            return SendMessage(GetAncestorRoot(hwnd), message, wParam, lParam); // Alt+F4 from a child
        // Bit 29 of lParam is set while Alt is held. The close is posted, not sent, so handling of
        // this key finishes before the window goes away.
        if (wParam == VK_F4 && (lParam & (1 << 29)) && !(w->style & WS_CHILD))
            (void)PostMessage(hwnd, WM_CLOSE, 0, 0);
        else if (wParam == VK_F10 && GetKeyState(VK_SHIFT) < 0)
            SendMessage(hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd), -1);
        return 0;
    case WM_KEYUP:
        // The menu key asks for the context menu at the keyboard's place (-1, -1).
        if (wParam == VK_APPS)
            SendMessage(hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd), -1);
        return 0;
    case WM_DROPFILES:
        // The receiver of WM_DROPFILES has to release the drop handle; without this it would stay
        // allocated.
        DragFinish(reinterpret_cast<HDROP>(wParam)); // nobody took the files
        return 0;
    case WM_RBUTTONUP:
    {
        // A right click asks for the context menu at the screen point.
        Point p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        // Each coordinate is then packed into 16 bits; GET_X_LPARAM and GET_Y_LPARAM read them
        // back as signed, so points left of or above the main screen keep their negative values.
        ClientToScreen(hwnd, &p);
        SendMessage(hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd),
                    MAKELPARAM(static_cast<unsigned>(p.x), static_cast<unsigned>(p.y)));
        return 0;
    }
    default:
        return 0;
    }
}

} // namespace platform

/*
 * Paints labels, rectangles, frames, lines and pictures, and passes owner-drawn ones to the
 * parent. The style bits choose the form at each paint; the only state kept per window is an image
 * pointer, while the text stays with the window itself. StaticPaint first asks the parent for
 * colours, then fills, then draws the content, and the later steps depend on what the earlier ones
 * left in the drawing context. Messages that change text, image or enabled state just request a
 * repaint.
 */
#include "platform/controls/Static.h"

#include <string>

#include "platform/controls/ControlSupport.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/image/Bitmap.h"
#include "platform/win/Messages.h"
#include "platform/win/SystemMetrics.h"

namespace platform {

namespace {

using namespace controls;

struct StaticState
{
    // Not owned: it is neither copied nor freed here, and null means there is nothing to draw.
    const Bitmap* image = nullptr;
};

void StaticDrawOwner(HWND hwnd, HDC dc, const Rect& client)
{
    DRAWITEMSTRUCT item;
    item.CtlType = ODT_STATIC;
    item.CtlID = static_cast<UINT>(GetDlgCtrlID(hwnd));
    item.itemAction = ODA_DRAWENTIRE;
    item.itemState = IsWindowEnabled(hwnd) ? 0 : ODS_DISABLED;
    item.hwndItem = hwnd;
    item.hDC = dc;
    item.rcItem = client;
    // The structure lives on the stack. That works because SendMessage returns only when the
    // parent has finished drawing; a posted message would leave it a dead pointer.
    SendMessage(GetParent(hwnd), WM_DRAWITEM, static_cast<WPARAM>(item.CtlID), reinterpret_cast<LPARAM>(&item));
}

// The parent's colours for this paint: true when it chose them.
bool AskStaticColours(HWND hwnd, HDC dc)
{
    // The system colours go in before the question, so a parent that sets only the text colour and
    // answers non-zero still leaves a valid background for the fill.
    dc->SetTextColor(GetSysColor(COLOR_WINDOWTEXT));
    dc->SetBkColor(GetSysColor(COLOR_3DFACE));
    return SendMessage(GetParent(hwnd), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(hwnd)) != 0;
}

void DrawTextStatic(HWND hwnd, HDC dc, Rect r, DWORD style)
{
    DWORD type = style & SS_TYPEMASK;
    unsigned format = DT_EXPANDTABS;
    if (type == SS_CENTER)
        format |= DT_CENTER | DT_WORDBREAK;
    else if (type == SS_RIGHT)
        format |= DT_RIGHT | DT_WORDBREAK;
    else if (type == SS_LEFT)
        format |= DT_WORDBREAK;
    else
        format |= DT_SINGLELINE;
    if (style & SS_NOPREFIX)
        format |= DT_NOPREFIX;
    // DT_VCENTER works only together with DT_SINGLELINE, so centring gives up word wrap.
    if (style & SS_CENTERIMAGE)
        format = (format & ~DT_WORDBREAK) | DT_SINGLELINE | DT_VCENTER;
    if (style & SS_ENDELLIPSIS)
        format |= DT_END_ELLIPSIS;
    int n = GetWindowTextLength(hwnd);
    // One extra character for the terminator that GetWindowText writes; the resize then cuts the
    // string to the characters really copied.
    std::string text(static_cast<size_t>(n) + 1, '\0');
    text.resize(static_cast<size_t>(GetWindowText(hwnd, text.data(), n + 1)));
    dc->SelectFont(ControlFont(hwnd));
    dc->SetBkMode(TRANSPARENT);
    // Comes after the parent's choice of colours and so overrides it.
    if (!IsWindowEnabled(hwnd))
        dc->SetTextColor(GetSysColor(COLOR_GRAYTEXT));
    dc->DrawText(text, r, format);
}

void StaticPaint(HWND hwnd)
{
    PaintScope paint(hwnd);
    if (!paint)
        return;
    HDC dc = paint.Dc();
    Rect r = paint.Client();
    DWORD style = StyleOf(hwnd);
    DWORD type = style & SS_TYPEMASK;
    // Frames and etched lines leave what they surround alone.
    bool frameOnly = type == SS_BLACKFRAME || type == SS_GRAYFRAME || type == SS_WHITEFRAME || type == SS_ETCHEDFRAME ||
                     type == SS_ETCHEDHORZ || type == SS_ETCHEDVERT;
    // Must come before the fill, which uses the background colour the parent may have set.
    // Owner-drawn statics skip it, as the parent draws them completely.
    const bool coloured = type != SS_OWNERDRAW && AskStaticColours(hwnd, dc);
    if (type != SS_OWNERDRAW && !frameOnly)
        dc->FillRect(r, coloured ? dc->GetBkColor() : GetSysColor(COLOR_3DFACE));
    // BF_ADJUST shrinks r by the edge, so the content drawn below stays inside it.
    if (style & SS_SUNKEN)
        dc->DrawEdge(r, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
    switch (type)
    {
    case SS_BLACKRECT: dc->FillRect(r, GetSysColor(COLOR_WINDOWFRAME)); break;
    case SS_GRAYRECT: dc->FillRect(r, GetSysColor(COLOR_3DSHADOW)); break;
    case SS_WHITERECT: dc->FillRect(r, GetSysColor(COLOR_3DHILIGHT)); break;
    case SS_BLACKFRAME: dc->FrameRect(r, Brush(LogBrush{BS_SOLID, GetSysColor(COLOR_WINDOWFRAME), 0})); break;
    case SS_GRAYFRAME: dc->FrameRect(r, Brush(LogBrush{BS_SOLID, GetSysColor(COLOR_3DSHADOW), 0})); break;
    case SS_WHITEFRAME: dc->FrameRect(r, Brush(LogBrush{BS_SOLID, GetSysColor(COLOR_3DHILIGHT), 0})); break;
    case SS_ETCHEDFRAME: dc->DrawEdge(r, EDGE_ETCHED, BF_RECT); break;
    case SS_ETCHEDHORZ: dc->DrawEdge(r, EDGE_ETCHED, BF_TOP); break;
    case SS_ETCHEDVERT: dc->DrawEdge(r, EDGE_ETCHED, BF_LEFT); break;
    case SS_OWNERDRAW: StaticDrawOwner(hwnd, dc, r); break;
    case SS_ICON:
    case SS_BITMAP:
        if (auto* s = StateOf<StaticState>(hwnd); s && s->image)
        {
            int x = r.left, y = r.top;
            if (style & SS_CENTERIMAGE)
            {
                // An image 32 wide in a client area of 100 starts 34 pixels in. A larger image
                // gets a negative offset and loses about the same on both sides.
                x += (r.Width() - s->image->Width()) / 2;
                y += (r.Height() - s->image->Height()) / 2;
            }
            dc->DrawBitmap(*s->image, x, y);
        }
        break;
    default: DrawTextStatic(hwnd, dc, r, style); break;
    }
}

} // namespace

// Meant to be returned straight from the parent's WM_CTLCOLORSTATIC handler. The 1 makes
// StaticPaint fill with the context's background colour, which it had preset to the system's.
LRESULT ColourStaticsText(WPARAM dc, LPARAM control, std::initializer_list<int> ids, ColorRef colour)
{
    const int id = GetDlgCtrlID(reinterpret_cast<HWND>(control));
    for (int each : ids)
        if (each == id)
        {
            reinterpret_cast<HDC>(dc)->SetTextColor(colour);
            return 1;
        }
    return 0;
}

LRESULT StaticWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_NCCREATE:
        // Creates the state with the window; WM_NCDESTROY, the last message a window gets, removes
        // it. The image messages check for null in case they arrive outside that span.
        CreateState<StaticState>(hwnd);
        return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_NCDESTROY:
        DestroyState<StaticState>(hwnd);
        return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_GETDLGCODE:
        return DLGC_STATIC;
    case WM_PAINT:
        StaticPaint(hwnd);
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_SETTEXT:
    {
        // The default procedure stores the text first, because the repaint reads it back from the
        // window.
        LRESULT done = DefWindowProc(hwnd, message, wParam, lParam);
        Redraw(hwnd);
        return done;
    }
    case WM_ENABLE:
        Redraw(hwnd);
        return 0;
    case STM_SETIMAGE:
    {
        auto* s = StateOf<StaticState>(hwnd);
        if (!s || (wParam != IMAGE_BITMAP && wParam != IMAGE_ICON))
            return 0;
        const Bitmap* old = s->image;
        s->image = reinterpret_cast<const Bitmap*>(lParam);
        Redraw(hwnd);
        // Hands back the previous image so that its owner can release it. A type other than bitmap
        // or icon changes nothing and returns 0.
        return reinterpret_cast<LRESULT>(old);
    }
    case STM_GETIMAGE:
    {
        auto* s = StateOf<StaticState>(hwnd);
        return s ? reinterpret_cast<LRESULT>(s->image) : 0;
    }
    case WM_LBUTTONDOWN:
        // Without SS_NOTIFY clicks are swallowed and the parent hears nothing.
        if (StyleOf(hwnd) & SS_NOTIFY)
            NotifyParent(hwnd, STN_CLICKED);
        return 0;
    case WM_LBUTTONDBLCLK:
        if (StyleOf(hwnd) & SS_NOTIFY)
            NotifyParent(hwnd, STN_DBLCLK);
        return 0;
    default:
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

// CS_DBLCLKS is what makes the system send WM_LBUTTONDBLCLK, and so STN_DBLCLK possible.
bool RegisterStaticClass() { return RegisterControlClass(StaticClassName, StaticWindowProc, CS_DBLCLKS | CS_PARENTDC); }

} // namespace platform

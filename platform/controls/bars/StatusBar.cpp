/*
 * Runs a status bar whose per-window state, StatusState, is handed to StatusBarHandle along with
 * the message. Messages that set text or parts change that state and ask for a redraw; the drawing
 * itself is done on WM_PAINT, part by part. Rectangles are not stored but worked out from the
 * client area at each use, so SB_GETRECT and painting agree. FitToParent moves the bar on
 * creation, WM_SIZE and WM_SETFONT. A grip drag runs from GripDown through GripMove to GripUp or a
 * loss of the capture, and the sizing flag tells whether one is under way.
 */
#include "platform/controls/bars/StatusBar.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/controls/ControlSupport.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/win/Input.h"
#include "platform/win/Messages.h"
#include "platform/win/SystemMetrics.h"

namespace platform {

namespace {

using namespace controls;

constexpr int MaxParts = 256;
constexpr int BorderBetween = 2;  // between two parts
constexpr int BorderVertical = 2; // above and below the parts
constexpr int TextInset = 3;

struct StatusBarPart
{
    std::string text;
    UINT type = 0;          // SBT_* bits
    LPARAM data = 0;        // the owner-drawn part's word
};

struct StatusState
{
    // edges and parts must keep the same length, as one index serves both, and neither may become
    // empty: WM_SETTEXT and StatusBarCreate use parts[0] unchecked. A new bar has one part
    // reaching to the right edge.
    std::vector<int> edges{-1};
    std::vector<StatusBarPart> parts{StatusBarPart{}};
    bool simple = false;
    StatusBarPart simplePart;
    int minHeight = 0;
    bool fitting = false;   // inside our own move, whose WM_SIZE is ours
    bool sizing = false;    // the grip is being dragged
    Point gripStart;        // screen
    Rect windowStart;       // the top-level window when the drag began
};

int StatusBarCount(const StatusState& s) { return static_cast<int>(s.edges.size()); }

// With a text height of 13, also the fallback when no DC is had, the band is 13 + 2 * 2 + 5 = 22
// pixels, unless minHeight asks for more.
int StatusBarBandHeight(HWND hwnd, const StatusState& s)
{
    ClientDC dc(hwnd);
    int text = dc ? dc->GetTextMetrics().height : 13;
    return std::max(s.minHeight, text + 2 * BorderVertical + 5);
}

Rect StatusBarClient(HWND hwnd)
{
    Rect r;
    GetClientRect(hwnd, &r);
    return r;
}

HWND TopLevel(HWND hwnd) { return GetAncestorRoot(hwnd); }

// A maximised top-level window has no grip, nor has a bar that is itself the root window. The
// answer can change at any time, so painting, hit testing and the cursor each ask again.
bool HasGrip(HWND hwnd)
{
    if (!(StyleOf(hwnd) & SBARS_SIZEGRIP))
        return false;
    HWND top = TopLevel(hwnd);
    return top && top != hwnd && !(StyleOf(top) & WS_MAXIMIZE);
}

// A square in the bottom right corner, its side the scroll bar width but never more than the bar's
// height.
Rect GripRect(HWND hwnd)
{
    Rect r = StatusBarClient(hwnd);
    int size = std::min(r.Height(), GetSystemMetrics(SM_CXVSCROLL));
    return Rect{r.right - size, r.bottom - size, r.right, r.bottom};
}

// In simple mode the index is ignored and the whole band below the top border is given; otherwise
// it must be a valid part index. With edges {100, 200, -1} in a client 300 wide, part 1 spans 102
// to 200 and part 2 spans 202 to 300.
Rect PartRect(HWND hwnd, const StatusState& s, int index)
{
    Rect client = StatusBarClient(hwnd);
    Rect r{0, BorderVertical, client.right, client.bottom};
    if (s.simple)
        return r;
    if (index > 0)
    {
        int previous = s.edges[static_cast<size_t>(index - 1)];
        r.left = (previous < 0 ? client.right : previous) + BorderBetween;
    }
    int edge = s.edges[static_cast<size_t>(index)];
    r.right = edge < 0 ? client.right : edge;
    // Edges come from the caller unchecked. A part that starts beyond the client, or whose edge
    // lies left of its start, shrinks to zero width here, and DrawPart then skips it. Limiting the
    // left first also keeps the bounds of the clamp in order.
    r.left = std::min(r.left, client.right);
    r.right = std::clamp(r.right, r.left, std::max(r.left, client.right));
    return r;
}

// Sits the bar at the bottom (or top) of the parent's client area, as wide as it.
void FitToParent(HWND hwnd, StatusState& s)
{
    HWND parent = GetParent(hwnd);
    DWORD style = StyleOf(hwnd);
    if (!parent || s.fitting || (style & CCS_NOPARENTALIGN))
        return;
    Rect area;
    GetClientRect(parent, &area);
    Rect own;
    GetWindowRect(hwnd, &own);
    int height = (style & CCS_NORESIZE) ? own.Height() : StatusBarBandHeight(hwnd, s);
    // CCS_BOTTOM covers two bits, of which CCS_TOP is one. Only CCS_TOP alone puts the bar at the
    // top; with neither bit or both it goes to the bottom.
    bool top = (style & CCS_BOTTOM) == CCS_TOP;
    // MoveWindow sends WM_SIZE before it returns, and that comes back into this function. The flag
    // ends the inner call at once; without it the bar would start fitting itself again inside its
    // own move.
    s.fitting = true;
    MoveWindow(hwnd, area.left, top ? area.top : area.bottom - height, area.Width(), height, true);
    s.fitting = false;
    Redraw(hwnd);
}

StatusBarPart* StatusBarPartAt(StatusState& s, int index)
{
    // The simple text's number is tested before the range, as it names no entry of parts. The
    // pointer returned for an ordinary part holds only until SetParts resizes the vector.
    if (index == static_cast<int>(SB_SIMPLEID))
        return &s.simplePart;
    if (index < 0 || index >= StatusBarCount(s))
        return nullptr;
    return &s.parts[static_cast<size_t>(index)];
}

LRESULT SetText(HWND hwnd, StatusState& s, WPARAM wParam, LPARAM lParam)
{
    // The low byte picks the part and the next byte holds the look: 0x0102 means part 2 with type
    // 0x0100, SBT_NOBORDERS.
    int index = static_cast<int>(wParam & 0xFF);
    StatusBarPart* part = StatusBarPartAt(s, index);
    if (!part)
        return 0;
    part->type = static_cast<UINT>(wParam & 0xFF00);
    if (part->type & SBT_OWNERDRAW)
    {
        part->data = lParam;
        part->text.clear();
    }
    else
    {
        part->data = 0;
        part->text = lParam ? reinterpret_cast<const char*>(lParam) : "";
    }
    // Part 0 doubles as the window text. Going straight to DefWindowProc avoids our own WM_SETTEXT
    // case, which would reset the type just stored.
    if (index == 0)
        DefWindowProc(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(part->text.c_str()));
    Redraw(hwnd);
    return 1;
}

// The text goes into a buffer the caller sized with SB_GETTEXTLENGTH.
LRESULT StatusBarGetText(StatusState& s, WPARAM wParam, LPARAM lParam, bool copy)
{
    StatusBarPart* part = StatusBarPartAt(s, static_cast<int>(wParam & 0xFF));
    if (!part)
        return 0;
    if (part->type & SBT_OWNERDRAW)
        return copy ? part->data : 0;
    if (copy && lParam)
    {
        auto* buffer = reinterpret_cast<char*>(lParam);
        std::memcpy(buffer, part->text.c_str(), part->text.size() + 1);
    }
    // Length in the low word, type in the high word: "Ready" with SBT_NOBORDERS gives 0x01000005.
    // An owner-drawn part has left earlier with its data word, or 0 when only the length was
    // asked.
    return static_cast<LRESULT>(MAKELONG(static_cast<unsigned>(part->text.size()), part->type));
}

LRESULT SetParts(HWND hwnd, StatusState& s, WPARAM count, const int* edges)
{
    if (count == 0 || count > MaxParts || !edges)
        return 0;
    s.edges.assign(edges, edges + count);
    // Parts that remain keep their text and type, added ones start empty, and those beyond the new
    // count are lost.
    s.parts.resize(count);
    Redraw(hwnd);
    return 1;
}

LRESULT GetParts(const StatusState& s, WPARAM size, int* out)
{
    // At most size edges are written, yet the full count is returned, so a call with a null array
    // tells how many there are.
    for (size_t i = 0; out && i < std::min<size_t>(size, s.edges.size()); ++i)
        out[i] = s.edges[i];
    return StatusBarCount(s);
}

// ---- Painting ------------------------------------------------------------------

void DrawPartText(HDC dc, const std::string& text, Rect r)
{
    // A tab centres what follows it, a second one right-aligns the rest.
    std::string pieces[3];
    size_t start = 0;
    // "a\tb\tc" gives a left, b centred and c at the right; "\tb" leaves the first piece empty and
    // centres b. The third piece takes all that remains, further tabs included. All pieces share
    // one rectangle, so long ones can overlap.
    for (int i = 0; i < 3; ++i)
    {
        size_t tab = i < 2 ? text.find('\t', start) : std::string::npos;
        pieces[i] = text.substr(start, tab == std::string::npos ? std::string::npos : tab - start);
        if (tab == std::string::npos)
            break;
        start = tab + 1;
    }
    const unsigned aligns[3] = {DT_LEFT, DT_CENTER, DT_RIGHT};
    for (int i = 0; i < 3; ++i)
    {
        if (pieces[i].empty())
            continue;
        Rect at = r;
        dc->DrawText(pieces[i], at, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS | aligns[i]);
    }
}

void DrawOwnerPart(HWND hwnd, HDC dc, int index, const StatusBarPart& part, Rect r)
{
    // The structure lives on this stack frame, which is enough because SendMessage returns only
    // after the parent has handled it. For the simple part, itemID is SB_SIMPLEID.
    DRAWITEMSTRUCT item;
    item.CtlID = static_cast<UINT>(GetDlgCtrlID(hwnd));
    item.itemID = static_cast<UINT>(index);
    item.itemAction = ODA_DRAWENTIRE;
    item.hwndItem = hwnd;
    item.hDC = dc;
    item.rcItem = r;
    item.itemData = static_cast<std::uintptr_t>(part.data);
    if (HWND parent = GetParent(hwnd))
        SendMessage(parent, WM_DRAWITEM, item.CtlID, reinterpret_cast<LPARAM>(&item));
}

void DrawPart(HWND hwnd, HDC dc, int index, const StatusBarPart& part, Rect r)
{
    if (r.IsEmpty())
        return;
    Rect edge = r;
    if (!(part.type & SBT_NOBORDERS))
        dc->DrawEdge(edge, (part.type & SBT_POPOUT) ? BDR_RAISEDINNER : BDR_SUNKENOUTER, BF_RECT);
    Rect inside = r;
    inside.Inflate(-1, -1);
    if (part.type & SBT_OWNERDRAW)
    {
        DrawOwnerPart(hwnd, dc, index, part, inside);
        return;
    }
    inside.left += TextInset;
    inside.right -= TextInset;
    // Text stays clear of the grip drawn over the corner.
    if (HasGrip(hwnd))
        inside.right = std::min(inside.right, GripRect(hwnd).left);
    DrawPartText(dc, part.text, inside);
}

void DrawGrip(HDC dc, Rect g)
{
    ColorRef light = GetSysColor(COLOR_3DHILIGHT), dark = GetSysColor(COLOR_3DSHADOW);
    // Three pairs of diagonal strokes, the classic ridged corner.
    for (int k = 0; k < 3; ++k)
    {
        // The strokes start 3, 7 and 11 pixels left of the corner and climb to the right, one
        // pixel up for each pixel across.
        int offset = 3 + 4 * k;
        for (int i = 0; i < offset; ++i)
        {
            int x = g.right - offset + i, y = g.bottom - 1 - i;
            // In a grip smaller than the longest stroke, the pixels that would fall left of or
            // above it are left out.
            if (x - 1 >= g.left && y - 1 >= g.top)
            {
                dc->SetPixel(x, y - 1, dark);
                dc->SetPixel(x + 1, y - 1, dark);
                dc->SetPixel(x - 1, y - 1, light);
            }
        }
    }
}

void StatusBarPaint(HWND hwnd, const StatusState& s)
{
    PaintScope paint(hwnd);
    if (!paint)
        return;
    HDC dc = paint.Dc();
    Rect client = paint.Client();
    dc->FillRect(client, GetSysColor(COLOR_3DFACE));
    dc->SelectFont(ControlFont(hwnd));
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(GetSysColor(COLOR_BTNTEXT));
    if (s.simple)
        DrawPart(hwnd, dc, static_cast<int>(SB_SIMPLEID), s.simplePart, PartRect(hwnd, s, 0));
    else
        for (int i = 0; i < StatusBarCount(s); ++i)
            DrawPart(hwnd, dc, i, s.parts[static_cast<size_t>(i)], PartRect(hwnd, s, i));
    if (HasGrip(hwnd))
    {
        // The grip comes last and clears its own square first, so it covers the border of the last
        // part.
        Rect g = GripRect(hwnd);
        dc->FillRect(g, GetSysColor(COLOR_3DFACE));
        DrawGrip(dc, g);
    }
}

// ---- The size grip --------------------------------------------------------------

LRESULT GripDown(HWND hwnd, StatusState& s, Point p)
{
    if (!HasGrip(hwnd) || !GripRect(hwnd).Contains(p))
        return 0;
    s.sizing = true;
    s.gripStart = p;
    // The start is kept in screen coordinates because the bar itself moves as the window grows;
    // client coordinates would shift under the pointer during the drag.
    ClientToScreen(hwnd, &s.gripStart);
    GetWindowRect(TopLevel(hwnd), &s.windowStart);
    SetCapture(hwnd);
    return 0;
}

LRESULT GripMove(HWND hwnd, StatusState& s, Point p)
{
    if (!s.sizing)
        return 0;
    ClientToScreen(hwnd, &p);
    // Sizes are reckoned from the start of the drag, not from the previous move, so no error adds
    // up and the edge meets the pointer again after the minimum was hit. A window 400 wide,
    // dragged from x 790 to 820, becomes 430 wide.
    int width = std::max(GetSystemMetrics(SM_CXMIN), s.windowStart.Width() + p.x - s.gripStart.x);
    int height = std::max(GetSystemMetrics(SM_CYMIN), s.windowStart.Height() + p.y - s.gripStart.y);
    SetWindowPos(TopLevel(hwnd), nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    return 0;
}

void GripUp(HWND hwnd, StatusState& s)
{
    if (!s.sizing)
        return;
    // Cleared before the capture is released, because ReleaseCapture sends WM_CAPTURECHANGED back
    // to this window.
    s.sizing = false;
    if (GetCapture() == hwnd)
        ReleaseCapture();
}

LRESULT StatusBarSetCursorShape(HWND hwnd, const StatusState& s)
{
    // WM_SETCURSOR carries no position, so the pointer is asked for and converted to client
    // coordinates.
    Point p;
    GetCursorPos(&p);
    ScreenToClient(hwnd, &p);
    bool grip = s.sizing || (HasGrip(hwnd) && GripRect(hwnd).Contains(p));
    SetCursor(LoadCursor(nullptr, MAKEINTRESOURCE(grip ? IDC_SIZENWSE : IDC_ARROW)));
    return 1;
}

// ---- Messages ------------------------------------------------------------------

LRESULT StatusBarCreate(HWND hwnd, StatusState& s)
{
    char buffer[512];
    auto n = DefWindowProc(hwnd, WM_GETTEXT, sizeof buffer, reinterpret_cast<LPARAM>(buffer));
    // The title given at creation becomes the text of part 0, cut to the 511 characters that fit.
    // The clamp keeps a negative or too large answer from being used as a length.
    s.parts[0].text.assign(buffer, static_cast<size_t>(std::clamp<LRESULT>(n, 0, sizeof buffer - 1)));
    FitToParent(hwnd, s);
    return 0;
}

LRESULT StatusBarHandle(HWND hwnd, StatusState& s, UINT message, WPARAM wParam, LPARAM lParam)
{
    Point p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    switch (message)
    {
    case SB_SETTEXT: return SetText(hwnd, s, wParam, lParam);
    case SB_GETTEXT: return StatusBarGetText(s, wParam, lParam, true);
    case SB_GETTEXTLENGTH: return StatusBarGetText(s, wParam, 0, false);
    case SB_SETPARTS: return SetParts(hwnd, s, wParam, reinterpret_cast<const int*>(lParam));
    case SB_GETPARTS: return GetParts(s, wParam, reinterpret_cast<int*>(lParam));
    case SB_SIMPLE: s.simple = wParam != 0; Redraw(hwnd); return 0;
    case SB_ISSIMPLE: return s.simple ? 1 : 0;
    // Only stored here; the height follows at the next fit, such as the next WM_SIZE.
    case SB_SETMINHEIGHT: s.minHeight = static_cast<int>(wParam); return 0;
    case SB_GETRECT:
    {
        int index = static_cast<int>(static_cast<std::intptr_t>(wParam));
        auto* r = reinterpret_cast<Rect*>(lParam);
        // In simple mode any index passes, as PartRect then answers with the whole band.
        if (!r || (!s.simple && (index < 0 || index >= StatusBarCount(s))))
            return 0;
        *r = PartRect(hwnd, s, index);
        return 1;
    }
    case SB_GETBORDERS:
        if (auto* borders = reinterpret_cast<int*>(lParam))
        {
            borders[0] = 0;
            borders[1] = BorderVertical;
            borders[2] = BorderBetween;
            return 1;
        }
        return 0;
    case WM_SETTEXT:
        // Setting the window text turns part 0 back into a plain sunken text part, even if it was
        // owner-drawn.
        s.parts[0].type = 0;
        s.parts[0].text = lParam ? reinterpret_cast<const char*>(lParam) : "";
        Redraw(hwnd);
        return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_CREATE: return StatusBarCreate(hwnd, s);
    case WM_SIZE:
        FitToParent(hwnd, s);
        return 0;
    case WM_LBUTTONDOWN: return GripDown(hwnd, s, p);
    case WM_MOUSEMOVE: return GripMove(hwnd, s, p);
    case WM_LBUTTONUP: GripUp(hwnd, s); return 0;
    case WM_CAPTURECHANGED:
        // lParam is the window gaining the capture. If another one takes it, no button release may
        // reach the bar, so the drag ends here.
        if (reinterpret_cast<HWND>(lParam) != hwnd)
            s.sizing = false;
        return 0;
    case WM_SETCURSOR: return StatusBarSetCursorShape(hwnd, s);
    case WM_SETFONT:
    {
        LRESULT result = DefWindowProc(hwnd, message, wParam, lParam);
        FitToParent(hwnd, s);
        return result;
    }
    case WM_PAINT: StatusBarPaint(hwnd, s); return 0;
    case WM_ERASEBKGND: return 1;
    default: return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

} // namespace

LRESULT StatusBarWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DispatchWithState<StatusState>(hwnd, message, wParam, lParam, StatusBarHandle);
}

// With CS_DBLCLKS the second press of a double click arrives as WM_LBUTTONDBLCLK, which has no
// case above and so starts no grip drag.
bool RegisterStatusBarClass() { return RegisterControlClass(StatusBarClassName, StatusBarWindowProc, CS_DBLCLKS | CS_PARENTDC); }

} // namespace platform

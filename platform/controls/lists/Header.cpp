/*
 * Implements a header control: a row of column titles with draggable dividers and, under
 * HDS_BUTTONS, titles that act as buttons. HeaderHandle routes each message along with the
 * window's HeaderState. A press is hit-tested and starts either a width drag or a title press;
 * mouse moves update it, and release, Escape, lost capture or deletion of a column ends it. Width
 * drags and HDM_SETITEM both go through Change, which asks the parent before altering the column.
 * Notifications run parent code that can send messages back, so the drag code settles its state
 * before notifying or checks it again afterwards.
 */
#include "platform/controls/lists/Header.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/controls/ControlSupport.h"
#include "platform/controls/bars/Tooltip.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/win/Input.h"
#include "platform/win/Messages.h"
#include "platform/win/SystemMetrics.h"

namespace platform {

namespace {

using namespace controls;

// How far from a divider the mouse still grabs it.
constexpr int DividerZone = 4;
constexpr int TextPadding = 6;
constexpr int ArrowSize = 4;

struct HeaderColumn
{
    std::string text;
    // Zero hides the column: HeaderPaintItem skips it, and HeaderHitTest lets the user drag it
    // open again.
    int width = 0;
    int fmt = HDF_LEFT | HDF_STRING;
    LPARAM data = 0;
    int image = 0;
};

// Pressing is a title held down as a button, Tracking a divider being dragged. Both hold the mouse
// capture, and a new press is ignored until the mode is None again.
enum class Mode
{
    None,
    Pressing,
    Tracking
};

// Outside Mode::None, item indexes the pressed or tracked column; whatever ends the mode sets it
// back to -1. The tracking fields mean something only during a drag.
struct HeaderState
{
    std::vector<HeaderColumn> items;
    Mode mode = Mode::None;
    int item = -1;            // pressed or tracked item
    bool inside = false;      // the pressed item is still under the mouse
    int grabOffset = 0;       // mouse x minus the divider's x when tracking began
    // Width the drag has reached. Without HDS_FULLDRAG the column keeps its old width until
    // release, so this can differ from the stored one.
    int trackWidth = 0;
    // Width when the drag began, which CancelTracking reports and, for a live drag, restores.
    int startWidth = 0;
};

int HeaderCount(const HeaderState& s) { return static_cast<int>(s.items.size()); }
bool HeaderValid(const HeaderState& s, int i) { return i >= 0 && i < HeaderCount(s); }

int HeaderBandHeight(HWND hwnd)
{
    ClientDC dc(hwnd);
    // Text height plus 8 pixels; without a device context a height of 13 is assumed, giving 21.
    return (dc ? dc->GetTextMetrics().height : 13) + 8;
}

// Left edges aren't stored but summed from the widths, so a width change moves all later columns
// by itself. An index equal to the count is allowed and gives the total width.
int HeaderLeftOf(const HeaderState& s, int index)
{
    int x = 0;
    for (int i = 0; i < index; ++i)
        x += s.items[static_cast<size_t>(i)].width;
    return x;
}

Rect HeaderItemRect(HWND hwnd, const HeaderState& s, int index)
{
    Rect client;
    GetClientRect(hwnd, &client);
    int left = HeaderLeftOf(s, index);
    return Rect{left, 0, left + s.items[static_cast<size_t>(index)].width, client.bottom};
}

// Takes client coordinates. Outside the client area it returns -1 with direction flags, which can
// combine, such as above and to the left. Inside, columns are tried left to right and the divider
// test precedes the title test, so where two grab zones overlap the left divider wins.
int HeaderHitTest(HWND hwnd, const HeaderState& s, HDHITTESTINFO& info)
{
    Rect client;
    GetClientRect(hwnd, &client);
    Point p = info.pt;
    info.flags = 0;
    info.iItem = -1;
    if (p.y < 0)
        info.flags |= HHT_ABOVE;
    if (p.y >= client.bottom)
        info.flags |= HHT_BELOW;
    if (p.x < 0)
        info.flags |= HHT_TOLEFT;
    if (p.x >= client.right)
        info.flags |= HHT_TORIGHT;
    if (info.flags)
        return -1;
    int right = 0;
    for (int i = 0; i < HeaderCount(s); ++i)
    {
        right += s.items[static_cast<size_t>(i)].width;
        // The zone covers DividerZone pixels on each side: a divider at x = 100 is grabbed from 96
        // to 103.
        if (p.x >= right - DividerZone && p.x < right + DividerZone)
        {
            // Right of a divider followed by hidden columns, the last of them opens.
            int j = i;
            // With widths 100, 0, 0, 50, x = 98 resizes column 0, while x = 101 steps over both
            // hidden columns and returns column 2 with HHT_ONDIVOPEN.
            while (p.x >= right && j + 1 < HeaderCount(s) && s.items[static_cast<size_t>(j + 1)].width == 0)
                ++j;
            info.iItem = j;
            info.flags = j == i ? HHT_ONDIVIDER : HHT_ONDIVOPEN;
            return j;
        }
        if (p.x < right)
        {
            info.iItem = i;
            info.flags = HHT_ONHEADER;
            return i;
        }
    }
    info.flags = HHT_NOWHERE;
    return -1;
}

int HitTestAt(HWND hwnd, const HeaderState& s, Point p, UINT* flags)
{
    HDHITTESTINFO info;
    info.pt = p;
    int hit = HeaderHitTest(hwnd, s, info);
    *flags = info.flags;
    return hit;
}

// Returns the parent's answer, which callers of the "changing" and tracking codes read as a veto
// or a stop. The record is passed by pointer, so the parent can alter it.
LRESULT HeaderNotify(HWND hwnd, int code, int item, HDITEM* record)
{
    NMHEADER nm;
    nm.iItem = item;
    nm.pitem = record;
    return SendNotify(hwnd, nm.hdr, code);
}

// The record is local, so anything the parent writes into it is dropped; only the returned answer
// counts.
LRESULT NotifyWidth(HWND hwnd, int code, int item, int width)
{
    HDITEM record;
    record.mask = HDI_WIDTH;
    record.cxy = width;
    return HeaderNotify(hwnd, code, item, &record);
}

void HeaderFillItem(const HeaderColumn& c, HDITEM& item)
{
    if (item.mask & HDI_WIDTH)
        item.cxy = c.width;
    if (item.mask & HDI_FORMAT)
        item.fmt = c.fmt;
    if (item.mask & HDI_LPARAM)
        item.lParam = c.data;
    if (item.mask & HDI_IMAGE)
        item.iImage = c.image;
    // Text is copied only into a real buffer with room for the terminator. Longer text is cut:
    // "Name" with cchTextMax 3 comes back as "Na".
    if ((item.mask & HDI_TEXT) && item.pszText && item.pszText != LPSTR_TEXTCALLBACK && item.cchTextMax > 0)
    {
        size_t n = std::min(c.text.size(), static_cast<size_t>(item.cchTextMax - 1));
        std::memcpy(item.pszText, c.text.data(), n);
        item.pszText[n] = 0;
    }
}

// Only the parts named in the mask change, so on a new column the rest keep their defaults.
// Negative widths become 0, and null or callback text becomes an empty title.
void HeaderApply(HeaderColumn& c, const HDITEM& item)
{
    if (item.mask & HDI_WIDTH)
        c.width = std::max(0, item.cxy);
    if (item.mask & HDI_FORMAT)
        c.fmt = item.fmt;
    if (item.mask & HDI_LPARAM)
        c.data = item.lParam;
    if (item.mask & HDI_IMAGE)
        c.image = item.iImage;
    if (item.mask & HDI_TEXT)
        c.text = item.pszText && item.pszText != LPSTR_TEXTCALLBACK ? item.pszText : "";
}

// A change the parent may refuse; true when it was made.
bool Change(HWND hwnd, HeaderState& s, int index, HDITEM& item)
{
    // The parent sees the same record that is applied below, so edits it makes here take effect.
    if (HeaderNotify(hwnd, HDN_ITEMCHANGING, index, &item))
        return false;
    HeaderApply(s.items[static_cast<size_t>(index)], item);
    Redraw(hwnd);
    HeaderNotify(hwnd, HDN_ITEMCHANGED, index, &item);
    return true;
}

// An unchanged width counts as success and sends no notifications.
bool ChangeWidth(HWND hwnd, HeaderState& s, int index, int width)
{
    if (s.items[static_cast<size_t>(index)].width == width)
        return true;
    HDITEM item;
    item.mask = HDI_WIDTH;
    item.cxy = width;
    return Change(hwnd, s, index, item);
}

void DrawSortArrow(HDC dc, int cx, int cy, bool up)
{
    ColorRef color = GetSysColor(COLOR_3DSHADOW);
    for (int i = 0; i < ArrowSize; ++i)
    {
        // Row i reaches k pixels to each side of cx. With ArrowSize 4 an up arrow has rows 1, 3, 5
        // and 7 pixels wide; a down arrow has them in reverse.
        int k = up ? i : ArrowSize - 1 - i;
        dc->FillRect(Rect{cx - k, cy - ArrowSize / 2 + i, cx + k + 1, cy - ArrowSize / 2 + i + 1}, color);
    }
}

// The parent draws the inside of an owner-drawn title; the frame stays ours.
void DrawOwnerItem(HWND hwnd, HDC dc, int index, const HeaderColumn& c, Rect r, bool pressed)
{
    DRAWITEMSTRUCT item;
    item.CtlType = ODT_HEADER;
    item.CtlID = static_cast<UINT>(GetDlgCtrlID(hwnd));
    item.itemID = static_cast<UINT>(index);
    item.itemAction = ODA_DRAWENTIRE;
    item.itemState = pressed ? ODS_SELECTED : 0;
    item.hwndItem = hwnd;
    item.hDC = dc;
    item.rcItem = r;
    item.rcItem.Inflate(-2, -2);
    item.itemData = static_cast<std::uintptr_t>(c.data);
    if (HWND parent = GetParent(hwnd))
        SendMessage(parent, WM_DRAWITEM, item.CtlID, reinterpret_cast<LPARAM>(&item));
}

void HeaderPaintItem(HWND hwnd, HDC dc, const HeaderState& s, int index)
{
    const HeaderColumn& c = s.items[static_cast<size_t>(index)];
    Rect r = HeaderItemRect(hwnd, s, index);
    if (r.IsEmpty())
        return;
    // A pressed title looks raised again once the mouse slides off it, matching ButtonUp, which
    // then sends no click.
    bool pressed = s.mode == Mode::Pressing && s.item == index && s.inside;
    dc->FillRect(r, GetSysColor(COLOR_3DFACE));
    Rect edge = r;
    if (pressed)
        dc->FrameRect(edge, Brush(LogBrush{BS_SOLID, GetSysColor(COLOR_3DSHADOW), 0}));
    else
        dc->DrawEdge(edge, (StyleOf(hwnd) & HDS_BUTTONS) ? EDGE_RAISED : EDGE_ETCHED,
                     (StyleOf(hwnd) & HDS_BUTTONS) ? BF_RECT : BF_RIGHT);
    if (c.fmt & HDF_OWNERDRAW)
    {
        DrawOwnerItem(hwnd, dc, index, c, r, pressed);
        return;
    }
    Rect text{r.left + TextPadding, r.top, r.right - TextPadding, r.bottom};
    if (pressed)
        text.Offset(1, 1);
    bool sorted = (c.fmt & (HDF_SORTUP | HDF_SORTDOWN)) != 0;
    // Keeps 12 pixels free for the arrow, so that even a shortened title doesn't run under it.
    if (sorted)
        text.right -= 3 * ArrowSize;
    unsigned align = (c.fmt & HDF_JUSTIFYMASK) == HDF_RIGHT    ? DT_RIGHT
                     : (c.fmt & HDF_JUSTIFYMASK) == HDF_CENTER ? DT_CENTER
                                                               : DT_LEFT;
    // Columns too narrow for the padding show neither text nor arrow: that is up to 12 pixels
    // wide, or 24 when sorted.
    if (text.right > text.left)
    {
        // Measuring overwrites its rectangle, so it works on a copy and leaves the drawing area
        // intact.
        Rect measure = text;
        dc->DrawText(c.text, measure, DT_SINGLELINE | DT_NOPREFIX | DT_CALCRECT);
        dc->DrawText(c.text, text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS | align);
        if (sorted)
        {
            // The arrow follows the text, or sits at the right of a right-aligned title.
            int textWidth = std::min(measure.Width(), text.Width());
            int textEnd = align == DT_RIGHT    ? text.right
                          : align == DT_CENTER ? (text.left + text.right + textWidth) / 2
                                               : text.left + textWidth;
            // In a sorted, left-aligned column from 0 to 100, a 30-pixel text ends at 36 and the
            // arrow is centred at 44. Text filling the space ends at 82, which puts the arrow at
            // 90, the furthest right it may go.
            int cx = std::min(textEnd + 2 * ArrowSize, r.right - TextPadding - ArrowSize);
            DrawSortArrow(dc, cx, (r.top + r.bottom) / 2, (c.fmt & HDF_SORTUP) != 0);
        }
    }
}

void HeaderPaint(HWND hwnd, const HeaderState& s)
{
    PaintScope paint(hwnd);
    if (!paint)
        return;
    HDC dc = paint.Dc();
    Rect client = paint.Client();
    dc->FillRect(client, GetSysColor(COLOR_3DFACE));
    dc->SelectFont(ControlFont(hwnd));
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(GetSysColor(IsWindowEnabled(hwnd) ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
    for (int i = 0; i < HeaderCount(s); ++i)
        HeaderPaintItem(hwnd, dc, s, i);
    int end = HeaderLeftOf(s, HeaderCount(s));
    if (end < client.right)
    {
        Rect rest{end, 0, client.right, client.bottom};
        dc->DrawEdge(rest, EDGE_RAISED, (StyleOf(hwnd) & HDS_BUTTONS) ? BF_RECT : BF_BOTTOM);
    }
    // The column still has its old width in this mode, so a two-pixel line shows where the divider
    // would land.
    if (s.mode == Mode::Tracking && !(StyleOf(hwnd) & HDS_FULLDRAG))
    {
        int x = HeaderLeftOf(s, s.item) + s.trackWidth;
        dc->FillRect(Rect{x - 1, 0, x + 1, client.bottom}, GetSysColor(COLOR_BTNTEXT));
    }
}

// The mode is cleared before the capture is released, because ReleaseCapture triggers
// WM_CAPTURECHANGED, whose handler would otherwise take a finished drag for a cancelled one.
void EndMode(HWND hwnd, HeaderState& s)
{
    s.mode = Mode::None;
    s.item = -1;
    if (GetCapture() == hwnd)
        ReleaseCapture();
    Redraw(hwnd);
}

void FinishTracking(HWND hwnd, HeaderState& s)
{
    // Copied first because EndMode resets the item, and the HDN_ENDTRACK handler can start
    // something new.
    int item = s.item;
    int width = s.trackWidth;
    bool live = (StyleOf(hwnd) & HDS_FULLDRAG) != 0;
    EndMode(hwnd, s);
    NotifyWidth(hwnd, HDN_ENDTRACK, item, width);
    // A live drag changes the width in Track, so only the line drag applies it here. The index is
    // checked again because the parent may have deleted columns during HDN_ENDTRACK.
    if (!live && HeaderValid(s, item))
        ChangeWidth(hwnd, s, item, width);
}

// Reports the starting width as the final one. Only a live drag has altered the column, so only
// then is the width put back, through Change and its notifications.
void CancelTracking(HWND hwnd, HeaderState& s)
{
    int item = s.item;
    bool live = (StyleOf(hwnd) & HDS_FULLDRAG) != 0;
    int width = s.startWidth;
    EndMode(hwnd, s);
    NotifyWidth(hwnd, HDN_ENDTRACK, item, width);
    if (live && HeaderValid(s, item))
        ChangeWidth(hwnd, s, item, width);
}

void Track(HWND hwnd, HeaderState& s, Point p)
{
    // With the column's left edge at 100 and a grab offset of 2, a mouse at 182 gives a width of
    // 80. Dragging past the left edge stops at 0, which hides the column.
    int width = std::max(0, p.x - s.grabOffset - HeaderLeftOf(s, s.item));
    if (width == s.trackWidth)
        return;
    s.trackWidth = width;
    // A non-zero answer to HDN_TRACK ends the tracking where it is.
    if (NotifyWidth(hwnd, HDN_TRACK, s.item, width))
    {
        FinishTracking(hwnd, s);
        return;
    }
    // The parent may have deleted the column while it heard of the move.
    if (s.mode != Mode::Tracking)
        return;
    if (StyleOf(hwnd) & HDS_FULLDRAG)
        ChangeWidth(hwnd, s, s.item, width);
    else
        Redraw(hwnd);
}

LRESULT ButtonDown(HWND hwnd, HeaderState& s, Point p)
{
    UINT flags = 0;
    int hit = HitTestAt(hwnd, s, p, &flags);
    if (hit < 0 || s.mode != Mode::None)
        return 0;
    if (flags & (HHT_ONDIVIDER | HHT_ONDIVOPEN))
    {
        int width = s.items[static_cast<size_t>(hit)].width;
        int count = HeaderCount(s);
        // Columns the parent deleted while it heard of the start leave nothing to track.
        if (NotifyWidth(hwnd, HDN_BEGINTRACK, hit, width) || HeaderCount(s) != count)
            return 0;
        s.mode = Mode::Tracking;
        s.item = hit;
        s.startWidth = s.trackWidth = width;
        // Remembers how far off the divider the grab was: a press at 152 on a divider at 150 gives
        // 2. Without it the column would jump by that much on the first move.
        s.grabOffset = p.x - (HeaderLeftOf(s, hit) + width);
        SetCapture(hwnd);
        Redraw(hwnd);
    }
    else if ((flags & HHT_ONHEADER) && (StyleOf(hwnd) & HDS_BUTTONS))
    {
        s.mode = Mode::Pressing;
        s.item = hit;
        s.inside = true;
        SetCapture(hwnd);
        Redraw(hwnd);
    }
    return 0;
}

LRESULT ButtonUp(HWND hwnd, HeaderState& s)
{
    if (s.mode == Mode::Tracking)
        FinishTracking(hwnd, s);
    else if (s.mode == Mode::Pressing)
    {
        int item = s.item;
        bool clicked = s.inside;
        // Ending the press before the notification lets the click handler change or delete columns
        // with no press pending.
        EndMode(hwnd, s);
        if (clicked)
            HeaderNotify(hwnd, HDN_ITEMCLICK, item, nullptr);
    }
    return 0;
}

LRESULT HeaderDoubleClick(HWND hwnd, HeaderState& s, Point p)
{
    UINT flags = 0;
    int hit = HitTestAt(hwnd, s, p, &flags);
    if (hit < 0)
        return 0;
    if (flags & (HHT_ONDIVIDER | HHT_ONDIVOPEN))
        HeaderNotify(hwnd, HDN_DIVIDERDBLCLICK, hit, nullptr);
    else if (flags & HHT_ONHEADER)
    {
        // ButtonDown below repeats the hit test, so columns the parent changes in this handler
        // don't leave a stale index behind.
        HeaderNotify(hwnd, HDN_ITEMDBLCLICK, hit, nullptr);
        // The second press of a double click is a press too.
        return ButtonDown(hwnd, s, p);
    }
    return 0;
}

LRESULT MouseMove(HWND hwnd, HeaderState& s, Point p)
{
    if (s.mode == Mode::Tracking)
        Track(hwnd, s, p);
    else if (s.mode == Mode::Pressing)
    {
        // The capture keeps moves arriving from outside the window, so leaving and re-entering the
        // title are both noticed. Only a crossing causes a redraw.
        bool inside = HeaderItemRect(hwnd, s, s.item).Contains(p);
        if (inside != s.inside)
        {
            s.inside = inside;
            Redraw(hwnd);
        }
    }
    return 0;
}

LRESULT HeaderSetCursorShape(HWND hwnd, const HeaderState& s)
{
    Point p;
    GetCursorPos(&p);
    ScreenToClient(hwnd, &p);
    UINT flags = 0;
    HitTestAt(hwnd, s, p, &flags);
    // During a drag the sizing cursor stays even where the mouse is off the divider, for example
    // once the width has stopped at 0.
    bool divider = s.mode == Mode::Tracking || (flags & (HHT_ONDIVIDER | HHT_ONDIVOPEN));
    SetCursor(LoadCursor(nullptr, MAKEINTRESOURCE(divider ? IDC_SIZEWE : IDC_ARROW)));
    return 1;
}

LRESULT HeaderInsert(HWND hwnd, HeaderState& s, int index, const HDITEM* item)
{
    if (!item || index < 0)
        return -1;
    // An index past the end appends; a negative one was refused above with -1.
    index = std::min(index, HeaderCount(s));
    HeaderColumn c;
    HeaderApply(c, *item);
    s.items.insert(s.items.begin() + index, c);
    Redraw(hwnd);
    return index;
}

// Only computes a placement, leaving it to the sender to move the window. With a band height of
// 21, a rectangle from 0 to 200 yields a 21-pixel header and its top becomes 21, the space left
// for the content. A hidden header takes no height.
LRESULT HeaderLayout(HWND hwnd, HDLAYOUT* layout)
{
    if (!layout || !layout->prc || !layout->pwpos)
        return 0;
    Rect& r = *layout->prc;
    int height = (StyleOf(hwnd) & HDS_HIDDEN) ? 0 : std::min(HeaderBandHeight(hwnd), std::max(0, r.Height()));
    WINDOWPOS& pos = *layout->pwpos;
    pos.hwnd = hwnd;
    pos.hwndInsertAfter = nullptr;
    pos.x = r.left;
    pos.y = r.top;
    pos.cx = r.Width();
    pos.cy = height;
    pos.flags = SWP_NOZORDER | SWP_NOACTIVATE;
    r.top += height;
    return 1;
}

LRESULT HeaderHandle(HWND hwnd, HeaderState& s, UINT message, WPARAM wParam, LPARAM lParam)
{
    int index = static_cast<int>(static_cast<std::intptr_t>(wParam));
    // Decoded for every message but meaningful only for the mouse ones. The macros keep the sign,
    // which matters when captured moves come from left of or above the window.
    Point p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    switch (message)
    {
    case HDM_GETITEMCOUNT: return HeaderCount(s);
    case HDM_INSERTITEM: return HeaderInsert(hwnd, s, index, reinterpret_cast<const HDITEM*>(lParam));
    case HDM_DELETEITEM:
        if (!HeaderValid(s, index))
            return 0;
        // Ended before the erase, since the tracked or pressed index could point at another column
        // or past the end afterwards.
        if (s.mode != Mode::None)
            EndMode(hwnd, s);
        s.items.erase(s.items.begin() + index);
        Redraw(hwnd);
        return 1;
    case HDM_GETITEM:
        if (!HeaderValid(s, index) || !lParam)
            return 0;
        HeaderFillItem(s.items[static_cast<size_t>(index)], *reinterpret_cast<HDITEM*>(lParam));
        return 1;
    case HDM_SETITEM:
    {
        if (!HeaderValid(s, index) || !lParam)
            return 0;
        // A copy, so that the parent's edits during HDN_ITEMCHANGING don't reach the caller's
        // structure.
        HDITEM copy = *reinterpret_cast<const HDITEM*>(lParam);
        return Change(hwnd, s, index, copy) ? 1 : 0;
    }
    case HDM_GETITEMRECT:
        if (!HeaderValid(s, index) || !lParam)
            return 0;
        *reinterpret_cast<Rect*>(lParam) = HeaderItemRect(hwnd, s, index);
        return 1;
    case HDM_HITTEST:
        return lParam ? HeaderHitTest(hwnd, s, *reinterpret_cast<HDHITTESTINFO*>(lParam)) : -1;
    case HDM_LAYOUT: return HeaderLayout(hwnd, reinterpret_cast<HDLAYOUT*>(lParam));
    case WM_LBUTTONDOWN: return ButtonDown(hwnd, s, p);
    case WM_LBUTTONDBLCLK: return HeaderDoubleClick(hwnd, s, p);
    case WM_LBUTTONUP: return ButtonUp(hwnd, s);
    case WM_MOUSEMOVE: return MouseMove(hwnd, s, p);
    case WM_SETCURSOR: return HeaderSetCursorShape(hwnd, s);
    case WM_KEYDOWN:
        if (wParam == VK_ESCAPE && s.mode == Mode::Tracking)
            CancelTracking(hwnd, s);
        else if (wParam == VK_ESCAPE && s.mode == Mode::Pressing)
            EndMode(hwnd, s);
        return 0;
    // lParam is the window gaining the capture. Losing it to another window cancels a drag, or
    // drops a press without a click; the capture is already gone, so the press needs no release.
    case WM_CAPTURECHANGED:
        if (s.mode == Mode::Tracking && reinterpret_cast<HWND>(lParam) != hwnd)
            CancelTracking(hwnd, s);
        else if (s.mode == Mode::Pressing && reinterpret_cast<HWND>(lParam) != hwnd)
        {
            s.mode = Mode::None;
            s.item = -1;
            Redraw(hwnd);
        }
        return 0;
    case WM_PAINT: HeaderPaint(hwnd, s); return 0;
    // HeaderPaint fills the whole client area itself, so erasing first would only add flicker.
    case WM_ERASEBKGND: return 1;
    case WM_ENABLE: Redraw(hwnd); return 0;
    default: return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

} // namespace

LRESULT HeaderWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DispatchWithState<HeaderState>(hwnd, message, wParam, lParam, HeaderHandle);
}

// CS_DBLCLKS is required for WM_LBUTTONDBLCLK to arrive; without it the parent would get no
// double-click notifications for titles or dividers.
bool RegisterHeaderClass() { return RegisterControlClass(HeaderClassName, HeaderWindowProc, CS_DBLCLKS | CS_PARENTDC); }

} // namespace platform

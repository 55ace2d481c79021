#include "platform/controls/lists/ListView.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/controls/ControlScroll.h"
#include "platform/controls/ControlSupport.h"
#include "platform/controls/lists/ImageList.h"
#include "platform/controls/edit/LabelEditor.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/win/Input.h"
#include "platform/win/Messages.h"
#include "platform/win/ScrollBars.h"
#include "platform/win/SystemMetrics.h"

namespace platform {

namespace {

using namespace controls;

constexpr int CellMargin = 4;
constexpr int ListColumnWidth = 120;
constexpr int IconSpacing = 75;      // the narrowest cell of the icon view
constexpr int ListViewScrollStep = 16;       // pixels of a horizontal line in the report view
constexpr int DividerGrip = 4;               // pixels either side of a header divider that grip it

enum class View { Report, List, Icon, SmallIcon };

struct ListViewColumn
{
    std::string text;
    int width = 100;
    int format = LVCFMT_LEFT;
};

struct ListViewItem
{
    std::vector<std::string> texts{std::string()};  // [0] is the label
    LPARAM data = 0;
    UINT state = 0;
    int image = -1;
};

struct ListViewListState
{
    std::vector<ListViewColumn> columns;
    std::vector<ListViewItem> items;
    int top = 0;
    int anchor = -1;
    int measured = 0;  // owner-drawn row height, 0 until asked
    int fontHeight = 0; // of the control's font, 0 until measured (rows and header ask on every paint)
    bool focused = false;
    HWND edit = nullptr;
    int editItem = -1;
    // The image lists are the caller's (LVSIL_NORMAL, LVSIL_SMALL, LVSIL_STATE).
    HIMAGELIST images[3] = {nullptr, nullptr, nullptr};
    int scrollX = 0;          // report view: pixels scrolled to the left
    int wheel = 0;            // wheel delta not yet a whole notch
    bool updatingBars = false;
    View view = View::Report; // the view the scroll bars were set for
};

int ListViewCount(const ListViewListState& s) { return static_cast<int>(s.items.size()); }
bool ListViewValid(const ListViewListState& s, int i) { return i >= 0 && i < ListViewCount(s); }
bool Report(HWND hwnd) { return (StyleOf(hwnd) & LVS_TYPEMASK) == LVS_REPORT; }
View ViewOf(HWND hwnd)
{
    switch (StyleOf(hwnd) & LVS_TYPEMASK)
    {
    case LVS_REPORT: return View::Report;
    case LVS_LIST: return View::List;
    case LVS_SMALLICON: return View::SmallIcon;
    default: return View::Icon;
    }
}
// Icon views fill rows left to right; the list view fills columns downwards.
bool RowWise(HWND hwnd) { return ViewOf(hwnd) == View::Icon || ViewOf(hwnd) == View::SmallIcon; }
Size ListViewImageSize(HIMAGELIST list)
{
    Size size;
    if (!list || !ImageList_GetIconSize(list, &size.cx, &size.cy))
        return Size{};
    return size;
}
bool SingleSel(HWND hwnd) { return (StyleOf(hwnd) & LVS_SINGLESEL) != 0; }

int FontHeight(HWND hwnd)
{
    ListViewListState* s = StateOf<ListViewListState>(hwnd);
    if (s && s->fontHeight > 0)
        return s->fontHeight;
    ClientDC dc(hwnd);
    if (dc)
        dc->SelectFont(ControlFont(hwnd));
    const int height = dc ? dc->GetTextMetrics().height : 13;
    if (s && dc)
        s->fontHeight = height;
    return height;
}

int ListViewRowHeight(HWND hwnd, ListViewListState& s)
{
    if ((StyleOf(hwnd) & LVS_OWNERDRAWFIXED) && s.measured == 0)
    {
        MEASUREITEMSTRUCT m;
        m.CtlType = ODT_LISTVIEW;
        m.CtlID = static_cast<UINT>(GetDlgCtrlID(hwnd));
        m.itemHeight = static_cast<UINT>(FontHeight(hwnd) + 4);
        SendMessage(GetParent(hwnd), WM_MEASUREITEM, m.CtlID, reinterpret_cast<LPARAM>(&m));
        s.measured = std::max(1, static_cast<int>(m.itemHeight));
    }
    if (s.measured > 0)
        return s.measured;
    int images = std::max(ListViewImageSize(s.images[LVSIL_SMALL]).cy, ListViewImageSize(s.images[LVSIL_STATE]).cy);
    return std::max(FontHeight(hwnd) + 4, images > 0 ? images + 2 : 0);
}

int HeaderHeight(HWND hwnd)
{
    if (!Report(hwnd) || (StyleOf(hwnd) & LVS_NOCOLUMNHEADER))
        return 0;
    return FontHeight(hwnd) + 6;
}

Rect ListViewClient(HWND hwnd)
{
    Rect r;
    GetClientRect(hwnd, &r);
    return r;
}

int RowsPerColumn(HWND hwnd, ListViewListState& s)
{
    return std::max(1, (ListViewClient(hwnd).bottom - HeaderHeight(hwnd)) / ListViewRowHeight(hwnd, s));
}

int TotalWidth(const ListViewListState& s)
{
    int w = 0;
    for (const ListViewColumn& c : s.columns)
        w += c.width;
    return w;
}

// The cell of an item in the icon views.
Size CellSize(HWND hwnd, ListViewListState& s)
{
    if (ViewOf(hwnd) == View::SmallIcon)
        return Size{ListColumnWidth, ListViewRowHeight(hwnd, s)};
    Size icon = ListViewImageSize(s.images[LVSIL_NORMAL]);
    if (icon.cx == 0)
        icon = Size{32, 32};
    return Size{std::max(IconSpacing, icon.cx + 2 * CellMargin), icon.cy + 10 + 2 * FontHeight(hwnd)};
}

// Items are laid out in lines: rows of the report view, columns of the list
// view, rows of cells of the icon views. These give the items per line, the
// lines there are and the whole lines the client shows.
int PerLine(HWND hwnd, ListViewListState& s)
{
    switch (ViewOf(hwnd))
    {
    case View::Report: return 1;
    case View::List: return RowsPerColumn(hwnd, s);
    default: return std::max(1, ListViewClient(hwnd).right / CellSize(hwnd, s).cx);
    }
}

int TotalLines(HWND hwnd, ListViewListState& s)
{
    int per = PerLine(hwnd, s);
    return (ListViewCount(s) + per - 1) / per;
}

int VisibleLines(HWND hwnd, ListViewListState& s)
{
    switch (ViewOf(hwnd))
    {
    case View::Report: return RowsPerColumn(hwnd, s);
    case View::List: return std::max(1, ListViewClient(hwnd).right / ListColumnWidth);
    default: return std::max(1, ListViewClient(hwnd).bottom / CellSize(hwnd, s).cy);
    }
}

int TopLine(HWND hwnd, ListViewListState& s) { return s.top / PerLine(hwnd, s); }
int MaxTopLine(HWND hwnd, ListViewListState& s) { return std::max(0, TotalLines(hwnd, s) - VisibleLines(hwnd, s)); }
int MaxScrollX(HWND hwnd, const ListViewListState& s) { return Report(hwnd) ? std::max(0, TotalWidth(s) - ListViewClient(hwnd).right) : 0; }

// The whole item's rectangle, where it stands now (outside the client when scrolled away).
Rect ListViewItemRect(HWND hwnd, ListViewListState& s, int i)
{
    int h = ListViewRowHeight(hwnd, s);
    if (Report(hwnd))
    {
        int y = HeaderHeight(hwnd) + (i - s.top) * h;
        return Rect{-s.scrollX, y, -s.scrollX + std::max(TotalWidth(s), 1), y + h};
    }
    int per = PerLine(hwnd, s);
    int line = i / per - s.top / per;
    if (RowWise(hwnd))
    {
        Size cell = CellSize(hwnd, s);
        int x = (i % per) * cell.cx;
        return Rect{x, line * cell.cy, x + cell.cx, (line + 1) * cell.cy};
    }
    int y = (i % per) * h;
    return Rect{line * ListColumnWidth, y, (line + 1) * ListColumnWidth, y + h};
}

// True once an item stands past the client's end (items after it too).
bool PastEnd(HWND hwnd, const Rect& r)
{
    Rect client = ListViewClient(hwnd);
    return ViewOf(hwnd) == View::List ? r.left >= client.right : r.top >= client.bottom;
}

// Where an item's state image, image and label go.
struct Parts
{
    Rect state;
    Rect icon;
    Rect label;
};

Parts ListViewPartsOf(HWND hwnd, ListViewListState& s, int i, const Rect& item)
{
    Parts p;
    Size state = ListViewImageSize(s.images[LVSIL_STATE]);
    if (ViewOf(hwnd) == View::Icon)
    {
        Size icon = ListViewImageSize(s.images[LVSIL_NORMAL]);
        int x = item.left + (item.Width() - icon.cx) / 2;
        p.icon = Rect{x, item.top + 2, x + icon.cx, item.top + 2 + icon.cy};
        p.state = Rect{p.icon.left - state.cx, p.icon.bottom - state.cy, p.icon.left, p.icon.bottom};
        p.label = Rect{item.left + 1, p.icon.bottom + 2, item.right - 1, item.bottom - 2};
        return p;
    }
    int x = item.left + ((state.cx > 0 || s.images[LVSIL_SMALL]) ? 2 : 0);
    int middle = (item.top + item.bottom) / 2;
    p.state = Rect{x, middle - state.cy / 2, x + state.cx, middle - state.cy / 2 + state.cy};
    x += state.cx;
    Size small = ListViewImageSize(s.images[LVSIL_SMALL]);
    p.icon = Rect{x, middle - small.cy / 2, x + small.cx, middle - small.cy / 2 + small.cy};
    x += small.cx > 0 ? small.cx + 2 : 0;
    int right = Report(hwnd) && !s.columns.empty() ? item.left + s.columns[0].width : item.right;
    p.label = Rect{x, item.top, std::max(x, right), item.bottom};
    (void)i;
    return p;
}

Rect ListViewLabelRect(HWND hwnd, ListViewListState& s, int i) { return ListViewPartsOf(hwnd, s, i, ListViewItemRect(hwnd, s, i)).label; }

int HitItem(HWND hwnd, ListViewListState& s, Point pt, int* subItem)
{
    for (int i = s.top; i < ListViewCount(s); ++i)
    {
        Rect r = ListViewItemRect(hwnd, s, i);
        if (PastEnd(hwnd, r))
            break;
        if (!r.Contains(pt))
            continue;
        int x = -s.scrollX;
        *subItem = 0;
        for (size_t c = 0; Report(hwnd) && c < s.columns.size(); ++c)
        {
            if (pt.x >= x && pt.x < x + s.columns[c].width)
                *subItem = static_cast<int>(c);
            x += s.columns[c].width;
        }
        return i;
    }
    return -1;
}

int HitColumn(HWND hwnd, const ListViewListState& s, Point pt)
{
    if (pt.y < 0 || pt.y >= HeaderHeight(hwnd))
        return -1;
    int x = -s.scrollX;
    for (size_t c = 0; c < s.columns.size(); ++c)
    {
        if (pt.x >= x && pt.x < x + s.columns[c].width)
            return static_cast<int>(c);
        x += s.columns[c].width;
    }
    return -1;
}

void NotifyItem(HWND hwnd, const ListViewListState& s, int code, int i, UINT oldState, UINT newState)
{
    NMLISTVIEW info;
    info.iItem = i;
    info.uOldState = oldState;
    info.uNewState = newState;
    info.uChanged = LVIF_STATE;
    if (ListViewValid(s, i))
        info.lParam = s.items[static_cast<size_t>(i)].data;
    SendNotify(hwnd, info.hdr, code);
}

// Sets the masked state bits of one item, telling the parent when they change.
void SetState(HWND hwnd, ListViewListState& s, int i, UINT state, UINT mask)
{
    UINT old = s.items[static_cast<size_t>(i)].state;
    UINT now = (old & ~mask) | (state & mask);
    if (now == old)
        return;
    if ((now & LVIS_FOCUSED) && !(old & LVIS_FOCUSED))
        for (int j = 0; j < ListViewCount(s); ++j)
            if (j != i)
                SetState(hwnd, s, j, 0, LVIS_FOCUSED);
    if ((now & LVIS_SELECTED) && !(old & LVIS_SELECTED) && SingleSel(hwnd))
        for (int j = 0; j < ListViewCount(s); ++j)
            if (j != i)
                SetState(hwnd, s, j, 0, LVIS_SELECTED);
    s.items[static_cast<size_t>(i)].state = now;
    Redraw(hwnd);
    NotifyItem(hwnd, s, LVN_ITEMCHANGED, i, old, now);
}

void SetStateAll(HWND hwnd, ListViewListState& s, UINT state, UINT mask)
{
    for (int i = 0; i < ListViewCount(s); ++i)
        SetState(hwnd, s, i, state, mask);
}

int Focused(const ListViewListState& s)
{
    for (int i = 0; i < ListViewCount(s); ++i)
        if (s.items[static_cast<size_t>(i)].state & LVIS_FOCUSED)
            return i;
    return -1;
}

// Scrolling -------------------------------------------------------------------

// Keeps the first line and the horizontal offset in range and the window's
// scroll bars telling them; a bar that comes or goes changes the client, so
// this runs again until the bars stay.
void ListViewUpdateScrollBars(HWND hwnd, ListViewListState& s)
{
    FitScrollBars(hwnd, s.updatingBars, [&] {
        s.view = ViewOf(hwnd);
        int per = PerLine(hwnd, s);
        s.top = std::clamp(TopLine(hwnd, s), 0, MaxTopLine(hwnd, s)) * per;
        s.scrollX = std::clamp(s.scrollX, 0, MaxScrollX(hwnd, s));
        if (StyleOf(hwnd) & LVS_NOSCROLL)
            return false;
        int lines = TotalLines(hwnd, s), visible = VisibleLines(hwnd, s), top = TopLine(hwnd, s);
        bool across = ViewOf(hwnd) == View::List;
        SetScrollBar(hwnd, SB_VERT, across ? 0 : lines, visible, top);
        if (across)
            SetScrollBar(hwnd, SB_HORZ, lines, visible, top);
        else
            SetScrollBar(hwnd, SB_HORZ, Report(hwnd) ? TotalWidth(s) : 0, ListViewClient(hwnd).right, s.scrollX);
        return true;
    });
}

void SetTopLine(HWND hwnd, ListViewListState& s, int line)
{
    int top = std::clamp(line, 0, MaxTopLine(hwnd, s)) * PerLine(hwnd, s);
    if (top != s.top)
    {
        s.top = top;
        Redraw(hwnd);
    }
    ListViewUpdateScrollBars(hwnd, s);
}

void ListViewSetScrollX(HWND hwnd, ListViewListState& s, int x)
{
    x = std::clamp(x, 0, MaxScrollX(hwnd, s));
    if (x != s.scrollX)
    {
        s.scrollX = x;
        Redraw(hwnd);
    }
    ListViewUpdateScrollBars(hwnd, s);
}

void ListViewEnsureVisible(HWND hwnd, ListViewListState& s, int i)
{
    if (!ListViewValid(s, i))
        return;
    int line = i / PerLine(hwnd, s);
    int top = TopLine(hwnd, s);
    int visible = VisibleLines(hwnd, s);
    if (line < top)
        SetTopLine(hwnd, s, line);
    else if (line >= top + visible)
        SetTopLine(hwnd, s, line - visible + 1);
    Redraw(hwnd);
}

// WM_VSCROLL and WM_HSCROLL: the bar that crosses the lines moves them, the
// report view's horizontal bar moves the columns by pixels.
void ListViewScroll(HWND hwnd, ListViewListState& s, int bar, WPARAM wParam)
{
    bool lines = (bar == SB_VERT) != (ViewOf(hwnd) == View::List);
    if (!lines && !Report(hwnd))
        return;
    ScrollMove move;
    move.pos = lines ? TopLine(hwnd, s) : s.scrollX;
    move.step = lines ? 1 : ListViewScrollStep;
    move.page = lines ? VisibleLines(hwnd, s) : ListViewClient(hwnd).right;
    move.end = lines ? TotalLines(hwnd, s) : TotalWidth(s);
    int pos = 0;
    if (!ScrollTarget(hwnd, bar, wParam, move, pos))
        return;
    if (lines)
        SetTopLine(hwnd, s, pos);
    else
        ListViewSetScrollX(hwnd, s, pos);
}

void ListViewWheel(HWND hwnd, ListViewListState& s, WPARAM wParam)
{
    int notches = WheelNotches(s.wheel, wParam);
    int perNotch = Report(hwnd) || ViewOf(hwnd) == View::SmallIcon ? 3 : 1;
    if (notches != 0)
        SetTopLine(hwnd, s, TopLine(hwnd, s) - notches * perNotch);
}

// Whole lines towards the given pixels, rounded away from zero.
int LinesOf(int pixels, int line)
{
    if (line <= 0)
        return 0;
    return pixels >= 0 ? (pixels + line - 1) / line : -((-pixels + line - 1) / line);
}

// LVM_SCROLL: pixels across and down.
bool ScrollBy(HWND hwnd, ListViewListState& s, int dx, int dy)
{
    switch (ViewOf(hwnd))
    {
    case View::Report:
        ListViewSetScrollX(hwnd, s, s.scrollX + dx);
        SetTopLine(hwnd, s, TopLine(hwnd, s) + LinesOf(dy, ListViewRowHeight(hwnd, s)));
        return true;
    case View::List: SetTopLine(hwnd, s, TopLine(hwnd, s) + LinesOf(dx, ListColumnWidth)); return true;
    default: SetTopLine(hwnd, s, TopLine(hwnd, s) + LinesOf(dy, CellSize(hwnd, s).cy)); return true;
    }
}

void ListViewCopyText(const std::string& text, char* buffer, int size)
{
    if (!buffer || size <= 0)
        return;
    size_t n = std::min(text.size(), static_cast<size_t>(size - 1));
    std::memcpy(buffer, text.data(), n);
    buffer[n] = 0;
}

std::string& SubText(ListViewItem& item, int sub)
{
    if (item.texts.size() <= static_cast<size_t>(sub))
        item.texts.resize(static_cast<size_t>(sub) + 1);
    return item.texts[static_cast<size_t>(sub)];
}

void ListViewFillItem(const ListViewListState& s, LVITEM* item)
{
    const ListViewItem& it = s.items[static_cast<size_t>(item->iItem)];
    if (item->mask & LVIF_TEXT)
    {
        size_t sub = static_cast<size_t>(item->iSubItem);
        ListViewCopyText(sub < it.texts.size() ? it.texts[sub] : std::string(), item->pszText, item->cchTextMax);
    }
    if (item->mask & LVIF_STATE)
        item->state = it.state & item->stateMask;
    if (item->mask & LVIF_PARAM)
        item->lParam = it.data;
    if (item->mask & LVIF_IMAGE)
        item->iImage = it.image;
}

bool ApplyItem(HWND hwnd, ListViewListState& s, const LVITEM& item)
{
    if (!ListViewValid(s, item.iItem) || item.iSubItem < 0 || item.iSubItem > 255)
        return false;
    ListViewItem& it = s.items[static_cast<size_t>(item.iItem)];
    if ((item.mask & LVIF_TEXT) && item.pszText)
        SubText(it, item.iSubItem) = item.pszText;
    if (item.iSubItem == 0 && (item.mask & LVIF_PARAM))
        it.data = item.lParam;
    if (item.iSubItem == 0 && (item.mask & LVIF_IMAGE))
        it.image = item.iImage;
    if (item.iSubItem == 0 && (item.mask & LVIF_STATE))
        SetState(hwnd, s, item.iItem, item.state, item.stateMask);
    Redraw(hwnd);
    return true;
}

int InsertItem(HWND hwnd, ListViewListState& s, const LVITEM* item)
{
    if (!item || item->iSubItem != 0)
        return -1;
    int index = std::clamp(item->iItem, 0, ListViewCount(s));
    ListViewItem it;
    if ((item->mask & LVIF_TEXT) && item->pszText)
        it.texts[0] = item->pszText;
    if (item->mask & LVIF_PARAM)
        it.data = item->lParam;
    if (item->mask & LVIF_IMAGE)
        it.image = item->iImage;
    s.items.insert(s.items.begin() + index, it);
    if (s.anchor >= index)
        ++s.anchor;
    NotifyItem(hwnd, s, LVN_INSERTITEM, index, 0, 0);
    if (item->mask & LVIF_STATE)
        SetState(hwnd, s, index, item->state, item->stateMask);
    ListViewUpdateScrollBars(hwnd, s);
    Redraw(hwnd);
    return index;
}

bool DeleteItem(HWND hwnd, ListViewListState& s, int i)
{
    if (!ListViewValid(s, i))
        return false;
    NotifyItem(hwnd, s, LVN_DELETEITEM, i, 0, 0);
    s.items.erase(s.items.begin() + i);
    if (s.anchor == i)
        s.anchor = -1;
    else if (s.anchor > i)
        --s.anchor;
    ListViewUpdateScrollBars(hwnd, s);
    Redraw(hwnd);
    return true;
}

// Label editing ---------------------------------------------------------------

void ListViewEndEdit(HWND hwnd, ListViewListState& s, bool keep)
{
    if (!s.edit)
        return;
    HWND edit = s.edit;
    s.edit = nullptr;  // the edit's loss of focus below must not end it twice
    int i = s.editItem;
    std::string text = LabelEditorText(edit);
    NMLVDISPINFO info;
    info.item.iItem = i;
    info.item.mask = LVIF_TEXT | LVIF_PARAM;
    info.item.pszText = keep ? text.data() : nullptr;
    info.item.cchTextMax = static_cast<int>(text.size()) + 1;
    if (ListViewValid(s, i))
        info.item.lParam = s.items[static_cast<size_t>(i)].data;
    bool accepted = SendNotify(hwnd, info.hdr, LVN_ENDLABELEDIT) != 0;
    if (keep && accepted && ListViewValid(s, i))
        s.items[static_cast<size_t>(i)].texts[0] = text;
    bool hadFocus = GetFocus() == edit;
    DestroyWindow(edit);
    if (hadFocus && IsWindow(hwnd))
        SetFocus(hwnd);
    Redraw(hwnd);
}

HWND ListViewBeginEdit(HWND hwnd, ListViewListState& s, int i)
{
    ListViewEndEdit(hwnd, s, true);
    if (!ListViewValid(s, i))
        return nullptr;
    ListViewEnsureVisible(hwnd, s, i);
    NMLVDISPINFO info;
    info.item.iItem = i;
    info.item.mask = LVIF_TEXT | LVIF_PARAM;
    std::string text = s.items[static_cast<size_t>(i)].texts[0];
    info.item.pszText = text.data();
    info.item.cchTextMax = static_cast<int>(text.size()) + 1;
    info.item.lParam = s.items[static_cast<size_t>(i)].data;
    if (SendNotify(hwnd, info.hdr, LVN_BEGINLABELEDIT))
        return nullptr;
    s.editItem = i;
    s.edit = OpenLabelEditor(hwnd, ListViewLabelRect(hwnd, s, i), s.items[static_cast<size_t>(i)].texts[0]);
    return s.edit;
}

// Painting --------------------------------------------------------------------

void PaintHeader(HWND hwnd, const ListViewListState& s, DeviceContext& dc)
{
    int h = HeaderHeight(hwnd);
    if (h == 0)
        return;
    int x = -s.scrollX;
    for (const ListViewColumn& c : s.columns)
    {
        Rect r{x, 0, x + c.width, h};
        dc.FillRect(r, GetSysColor(COLOR_BTNFACE));
        Rect edge = r;
        dc.DrawEdge(edge, EDGE_RAISED, BF_RECT | BF_SOFT);
        Rect text{r.left + CellMargin, r.top, r.right - CellMargin, r.bottom};
        unsigned align = c.format == LVCFMT_RIGHT ? DT_RIGHT : c.format == LVCFMT_CENTER ? DT_CENTER : DT_LEFT;
        dc.SetTextColor(GetSysColor(COLOR_BTNTEXT));
        dc.DrawText(c.text, text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS | align);
        x += c.width;
    }
    // The header goes on past the last column, empty.
    Rect rest{x, 0, ListViewClient(hwnd).right, h};
    if (rest.left < rest.right)
    {
        dc.FillRect(rest, GetSysColor(COLOR_BTNFACE));
        dc.DrawEdge(rest, EDGE_RAISED, BF_RECT | BF_SOFT);
    }
}

void PaintOwnerDrawn(HWND hwnd, ListViewListState& s, HDC dc, int i, const Rect& r)
{
    const ListViewItem& it = s.items[static_cast<size_t>(i)];
    DRAWITEMSTRUCT d;
    d.CtlType = ODT_LISTVIEW;
    d.CtlID = static_cast<UINT>(GetDlgCtrlID(hwnd));
    d.itemID = static_cast<UINT>(i);
    d.itemAction = ODA_DRAWENTIRE;
    d.itemState = ((it.state & LVIS_SELECTED) ? ODS_SELECTED : 0u) | ((it.state & LVIS_FOCUSED) && s.focused ? ODS_FOCUS : 0u);
    d.hwndItem = hwnd;
    d.hDC = dc;
    d.rcItem = r;
    d.itemData = static_cast<std::uintptr_t>(it.data);
    SendMessage(GetParent(hwnd), WM_DRAWITEM, d.CtlID, reinterpret_cast<LPARAM>(&d));
}

bool ShowsSelected(HWND hwnd, const ListViewListState& s, const ListViewItem& it)
{
    return (it.state & LVIS_SELECTED) && (s.focused || (StyleOf(hwnd) & LVS_SHOWSELALWAYS));
}

// The state image (1-based in the state bits) and the item's image.
void PaintImages(const ListViewListState& s, DeviceContext& dc, const ListViewItem& it, const Parts& p, int list, bool selected)
{
    unsigned stateImage = (it.state & LVIS_STATEIMAGEMASK) >> 12;
    if (s.images[LVSIL_STATE] && stateImage > 0)
        ImageList_Draw(s.images[LVSIL_STATE], static_cast<int>(stateImage) - 1, &dc, p.state.left, p.state.top,
                       ILD_TRANSPARENT);
    if (s.images[list] && it.image >= 0)
        ImageList_Draw(s.images[list], it.image, &dc, p.icon.left, p.icon.top,
                       ILD_TRANSPARENT | (selected && s.focused ? ILD_SELECTED : 0u));
}

void ListViewPaintItem(HWND hwnd, ListViewListState& s, DeviceContext& dc, int i, const Rect& r)
{
    const ListViewItem& it = s.items[static_cast<size_t>(i)];
    Parts p = ListViewPartsOf(hwnd, s, i, r);
    bool selected = ShowsSelected(hwnd, s, it);
    Rect band{p.label.left, r.top, r.right, r.bottom};
    if (selected)
        dc.FillRect(band, GetSysColor(s.focused ? COLOR_HIGHLIGHT : COLOR_BTNFACE));
    PaintImages(s, dc, it, p, LVSIL_SMALL, selected);
    dc.SetTextColor(GetSysColor(selected && s.focused ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    size_t columns = Report(hwnd) ? std::max<size_t>(1, s.columns.size()) : 1;
    int x = r.left;
    for (size_t c = 0; c < columns; ++c)
    {
        int w = Report(hwnd) && c < s.columns.size() ? s.columns[c].width : r.right - r.left;
        Rect cell{(c == 0 ? p.label.left : x) + CellMargin, r.top, x + w - CellMargin, r.bottom};
        int format = c < s.columns.size() && Report(hwnd) ? s.columns[c].format : LVCFMT_LEFT;
        unsigned align = format == LVCFMT_RIGHT ? DT_RIGHT : format == LVCFMT_CENTER ? DT_CENTER : DT_LEFT;
        if (c < it.texts.size())
            dc.DrawText(it.texts[c], cell, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS | align);
        x += w;
    }
    if ((it.state & LVIS_FOCUSED) && s.focused)
        dc.DrawFocusRect(band);
}

// The icon view: the image centred at the top of the cell, the label wrapped under it.
void PaintIconItem(HWND hwnd, ListViewListState& s, DeviceContext& dc, int i, const Rect& r)
{
    const ListViewItem& it = s.items[static_cast<size_t>(i)];
    Parts p = ListViewPartsOf(hwnd, s, i, r);
    bool selected = ShowsSelected(hwnd, s, it);
    PaintImages(s, dc, it, p, LVSIL_NORMAL, selected);
    Rect text = p.label;
    dc.DrawText(it.texts[0], text, DT_CALCRECT | DT_WORDBREAK | DT_CENTER | DT_NOPREFIX);
    int width = std::min(text.Width(), p.label.Width());
    int left = p.label.left + (p.label.Width() - width) / 2;
    Rect band{left - 1, p.label.top, left + width + 1, std::min(p.label.bottom, text.bottom + 1)};
    if (selected)
        dc.FillRect(band, GetSysColor(s.focused ? COLOR_HIGHLIGHT : COLOR_BTNFACE));
    dc.SetTextColor(GetSysColor(selected && s.focused ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    Rect inside{band.left + 1, band.top, band.right - 1, band.bottom};
    dc.DrawText(it.texts[0], inside, DT_WORDBREAK | DT_CENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    if ((it.state & LVIS_FOCUSED) && s.focused)
        dc.DrawFocusRect(band);
}

void ListViewPaint(HWND hwnd, ListViewListState& s)
{
    if (s.view != ViewOf(hwnd))
        ListViewUpdateScrollBars(hwnd, s);  // the view style changed since
    PaintScope paint(hwnd);
    if (!paint)
        return;
    HDC dc = paint.Dc();
    Rect client = paint.Client();
    dc->FillRect(client, GetSysColor(COLOR_WINDOW));
    dc->SelectFont(ControlFont(hwnd));
    dc->SetBkMode(TRANSPARENT);
    int header = HeaderHeight(hwnd);
    for (int i = s.top; i < ListViewCount(s); ++i)
    {
        Rect r = ListViewItemRect(hwnd, s, i);
        if (PastEnd(hwnd, r))
            break;
        if (r.top < header)
            continue;
        if (StyleOf(hwnd) & LVS_OWNERDRAWFIXED)
            PaintOwnerDrawn(hwnd, s, dc, i, r);
        else if (ViewOf(hwnd) == View::Icon)
            PaintIconItem(hwnd, s, *dc, i, r);
        else
            ListViewPaintItem(hwnd, s, *dc, i, r);
    }
    PaintHeader(hwnd, s, *dc);
}

// Input -----------------------------------------------------------------------

void ListViewSelectRange(HWND hwnd, ListViewListState& s, int from, int to)
{
    int lo = std::min(from, to);
    int hi = std::max(from, to);
    for (int i = 0; i < ListViewCount(s); ++i)
        SetState(hwnd, s, i, (i >= lo && i <= hi) ? LVIS_SELECTED : 0u, LVIS_SELECTED);
}

// A user's move to an item: Shift extends from the anchor, Ctrl toggles (both only with multiple selection).
void ListViewUserSelect(HWND hwnd, ListViewListState& s, int i, bool shift, bool control)
{
    if (!ListViewValid(s, i))
        return;
    bool multi = !SingleSel(hwnd);
    if (multi && shift && ListViewValid(s, s.anchor))
        ListViewSelectRange(hwnd, s, s.anchor, i);
    else if (multi && control)
    {
        SetState(hwnd, s, i, s.items[static_cast<size_t>(i)].state ^ LVIS_SELECTED, LVIS_SELECTED);
        s.anchor = i;
    }
    else
    {
        for (int j = 0; j < ListViewCount(s); ++j)
            if (j != i)
                SetState(hwnd, s, j, 0, LVIS_SELECTED);
        SetState(hwnd, s, i, LVIS_SELECTED, LVIS_SELECTED);
        s.anchor = i;
    }
    SetState(hwnd, s, i, LVIS_FOCUSED, LVIS_FOCUSED);
    ListViewEnsureVisible(hwnd, s, i);
}

void NotifyActivate(HWND hwnd, const ListViewListState& s, int code, int i, int sub, Point pt)
{
    NMITEMACTIVATE info;
    info.iItem = i;
    info.iSubItem = sub;
    info.ptAction = pt;
    if (ListViewValid(s, i))
        info.lParam = s.items[static_cast<size_t>(i)].data;
    SendNotify(hwnd, info.hdr, code);
}

void ListViewClick(HWND hwnd, ListViewListState& s, LPARAM lParam)
{
    ListViewEndEdit(hwnd, s, true);
    if (GetFocus() != hwnd)
        SetFocus(hwnd);
    Point pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    int column = HitColumn(hwnd, s, pt);
    if (column >= 0)
    {
        NMLISTVIEW info;
        info.iSubItem = column;
        SendNotify(hwnd, info.hdr, LVN_COLUMNCLICK);
        return;
    }
    int sub = 0;
    int i = HitItem(hwnd, s, pt, &sub);
    // A click on the label of the only selected, focused item starts editing it.
    bool edit = ListViewValid(s, i) && (StyleOf(hwnd) & LVS_EDITLABELS) && sub == 0 && !ShiftDown() && !ControlDown() &&
                (s.items[static_cast<size_t>(i)].state & (LVIS_SELECTED | LVIS_FOCUSED)) == (LVIS_SELECTED | LVIS_FOCUSED);
    if (ListViewValid(s, i))
        ListViewUserSelect(hwnd, s, i, ShiftDown(), ControlDown());
    else if (!ShiftDown() && !ControlDown())
        SetStateAll(hwnd, s, 0, LVIS_SELECTED);
    NotifyActivate(hwnd, s, NM_CLICK, i, sub, pt);
    if (edit && IsWindow(hwnd))
        ListViewBeginEdit(hwnd, s, i);
}

void ListViewKey(HWND hwnd, ListViewListState& s, WPARAM key)
{
    struct NMLVKEYDOWN
    {
        NMHDR hdr;
        unsigned short wVKey;
        UINT flags;
    } info{};
    info.wVKey = static_cast<unsigned short>(key);
    SendNotify(hwnd, info.hdr, LVN_KEYDOWN);
    int focus = Focused(s);
    View view = ViewOf(hwnd);
    // The steps of the arrows: icon views have rows of cells, the list view columns.
    int vertical = RowWise(hwnd) ? PerLine(hwnd, s) : 1;
    int horizontal = view == View::List ? PerLine(hwnd, s) : 1;
    int page = view == View::Report ? RowsPerColumn(hwnd, s)
               : RowWise(hwnd)      ? PerLine(hwnd, s) * VisibleLines(hwnd, s)
                                    : 1;
    int target = -1;
    switch (key)
    {
    case VK_UP: target = std::max(0, focus - vertical); break;
    case VK_DOWN: target = std::min(ListViewCount(s) - 1, focus + vertical); break;
    case VK_LEFT:
    case VK_RIGHT:
        if (view == View::Report)
        {
            // The report view's columns move instead.
            ListViewSetScrollX(hwnd, s, s.scrollX + (key == VK_LEFT ? -ListViewScrollStep : ListViewScrollStep));
            return;
        }
        target = key == VK_LEFT ? std::max(0, focus - horizontal) : std::min(ListViewCount(s) - 1, focus + horizontal);
        break;
    case VK_PRIOR: target = std::max(0, focus - page); break;
    case VK_NEXT: target = std::min(ListViewCount(s) - 1, focus + page); break;
    case VK_HOME: target = 0; break;
    case VK_END: target = ListViewCount(s) - 1; break;
    case VK_SPACE:
        if (ListViewValid(s, focus))
            ListViewUserSelect(hwnd, s, focus, false, ControlDown());
        return;
    case VK_F2:
        if (StyleOf(hwnd) & LVS_EDITLABELS)
            ListViewBeginEdit(hwnd, s, focus);
        return;
    default: return;
    }
    if (focus < 0 && ListViewCount(s) > 0 && target != -1)
        target = 0;
    ListViewUserSelect(hwnd, s, target, ShiftDown(), false);
}

// Messages --------------------------------------------------------------------

// The width that shows a column's widest item text (and its title when asked)
// whole in the list's font: the cell margins on both sides, and in column 0
// the images before the label.
int FittedColumnWidth(HWND hwnd, ListViewListState& s, int column, bool withTitle)
{
    ClientDC dc(hwnd);
    if (!dc)
        return s.columns[static_cast<size_t>(column)].width;
    dc->SelectFont(ControlFont(hwnd));
    int widest = 0;
    for (const ListViewItem& it : s.items)
        if (static_cast<size_t>(column) < it.texts.size())
            widest = std::max(widest, dc->GetTextExtent(it.texts[static_cast<size_t>(column)]).cx);
    int width = widest + 2 * CellMargin;
    if (column == 0)
        width += ListViewPartsOf(hwnd, s, -1, Rect{}).label.left;
    if (withTitle)
        width = std::max(width, dc->GetTextExtent(s.columns[static_cast<size_t>(column)].text).cx + 2 * CellMargin);
    return width;
}

// The column whose right edge lies within a few pixels of a point of the header, or -1.
int HitDivider(HWND hwnd, const ListViewListState& s, Point pt)
{
    if (pt.y < 0 || pt.y >= HeaderHeight(hwnd))
        return -1;
    int x = -s.scrollX;
    int found = -1;
    for (size_t c = 0; c < s.columns.size(); ++c)
    {
        x += s.columns[c].width;
        // The last match wins, so that a column narrowed to nothing can still be widened.
        if (std::abs(pt.x - x) <= DividerGrip)
            found = static_cast<int>(c);
    }
    return found;
}

LRESULT ColumnMessage(HWND hwnd, ListViewListState& s, UINT message, int index, LPARAM lParam)
{
    bool valid = index >= 0 && index < static_cast<int>(s.columns.size());
    auto* column = reinterpret_cast<LVCOLUMN*>(lParam);
    switch (message)
    {
    case LVM_INSERTCOLUMN:
    {
        if (!column || index < 0)
            return -1;
        index = std::min(index, static_cast<int>(s.columns.size()));
        ListViewColumn c;
        if ((column->mask & LVCF_TEXT) && column->pszText)
            c.text = column->pszText;
        if (column->mask & LVCF_WIDTH)
            c.width = std::max(0, column->cx);
        if (column->mask & LVCF_FMT)
            c.format = column->fmt;
        s.columns.insert(s.columns.begin() + index, c);
        // Sub-item texts follow their column.
        for (ListViewItem& it : s.items)
            if (index > 0 && it.texts.size() > static_cast<size_t>(index))
                it.texts.insert(it.texts.begin() + index, std::string());
        Redraw(hwnd);
        return index;
    }
    case LVM_SETCOLUMN:
        if (!valid || !column)
            return 0;
        if ((column->mask & LVCF_TEXT) && column->pszText)
            s.columns[static_cast<size_t>(index)].text = column->pszText;
        if (column->mask & LVCF_WIDTH)
            s.columns[static_cast<size_t>(index)].width = std::max(0, column->cx);
        if (column->mask & LVCF_FMT)
            s.columns[static_cast<size_t>(index)].format = column->fmt;
        Redraw(hwnd);
        return 1;
    case LVM_GETCOLUMN:
        if (!valid || !column)
            return 0;
        if (column->mask & LVCF_TEXT)
            ListViewCopyText(s.columns[static_cast<size_t>(index)].text, column->pszText, column->cchTextMax);
        if (column->mask & LVCF_WIDTH)
            column->cx = s.columns[static_cast<size_t>(index)].width;
        if (column->mask & LVCF_FMT)
            column->fmt = s.columns[static_cast<size_t>(index)].format;
        if (column->mask & LVCF_SUBITEM)
            column->iSubItem = index;
        return 1;
    case LVM_DELETECOLUMN:
        if (!valid)
            return 0;
        s.columns.erase(s.columns.begin() + index);
        for (ListViewItem& it : s.items)
            if (index > 0 && it.texts.size() > static_cast<size_t>(index))
                it.texts.erase(it.texts.begin() + index);
        Redraw(hwnd);
        return 1;
    case LVM_GETCOLUMNWIDTH:
        if (!Report(hwnd))
            return ListColumnWidth;
        return valid ? s.columns[static_cast<size_t>(index)].width : 0;
    case LVM_SETCOLUMNWIDTH:
        if (!valid)
            return 0;
        s.columns[static_cast<size_t>(index)].width =
            lParam == LVSCW_AUTOSIZE || lParam == LVSCW_AUTOSIZE_USEHEADER
                ? FittedColumnWidth(hwnd, s, index, lParam == LVSCW_AUTOSIZE_USEHEADER)
                : std::max(0, static_cast<int>(lParam));
        Redraw(hwnd);
        return 1;
    default: return 0;
    }
}

int NextItem(const ListViewListState& s, int start, UINT flags)
{
    for (int i = std::max(-1, start) + 1; i < ListViewCount(s); ++i)
    {
        UINT state = s.items[static_cast<size_t>(i)].state;
        if ((flags & LVNI_SELECTED) && !(state & LVIS_SELECTED))
            continue;
        if ((flags & LVNI_FOCUSED) && !(state & LVIS_FOCUSED))
            continue;
        return i;
    }
    return -1;
}

bool Sort(HWND hwnd, ListViewListState& s, LPARAM sortData, PFNLVCOMPARE compare)
{
    if (!compare)
        return false;
    ListViewEndEdit(hwnd, s, false);
    std::stable_sort(s.items.begin(), s.items.end(),
                     [&](const ListViewItem& a, const ListViewItem& b) { return compare(a.data, b.data, sortData) < 0; });
    s.anchor = -1;
    Redraw(hwnd);
    return true;
}

LRESULT ItemRectMessage(HWND hwnd, ListViewListState& s, int index, Rect* r)
{
    if (!ListViewValid(s, index) || !r)
        return 0;
    Rect item = ListViewItemRect(hwnd, s, index);
    Parts parts = ListViewPartsOf(hwnd, s, index, item);
    switch (r->left)
    {
    case LVIR_LABEL: *r = parts.label; break;
    case LVIR_ICON: *r = parts.icon; break;
    default: *r = item; break;
    }
    return 1;
}

LRESULT ListViewHitTest(HWND hwnd, ListViewListState& s, LVHITTESTINFO* info)
{
    if (!info)
        return -1;
    info->iItem = HitItem(hwnd, s, info->pt, &info->iSubItem);
    info->flags = LVHT_NOWHERE;
    if (info->iItem >= 0)
    {
        Parts parts = ListViewPartsOf(hwnd, s, info->iItem, ListViewItemRect(hwnd, s, info->iItem));
        bool state = s.images[LVSIL_STATE] && parts.state.Contains(info->pt);
        info->flags = state ? LVHT_ONITEMSTATEICON : parts.icon.Contains(info->pt) ? LVHT_ONITEMICON : LVHT_ONITEMLABEL;
    }
    return info->iItem;
}

LRESULT ListViewItemMessage(HWND hwnd, ListViewListState& s, UINT message, int index, LPARAM lParam)
{
    auto* item = reinterpret_cast<LVITEM*>(lParam);
    switch (message)
    {
    case LVM_INSERTITEM: return InsertItem(hwnd, s, item);
    case LVM_SETITEM: return item ? ApplyItem(hwnd, s, *item) : 0;
    case LVM_GETITEM:
        if (!item || !ListViewValid(s, item->iItem) || item->iSubItem < 0)
            return 0;
        ListViewFillItem(s, item);
        return 1;
    case LVM_GETITEMTEXT:
        if (!item || !ListViewValid(s, index) || item->iSubItem < 0)
            return 0;
        item->iItem = index;
        item->mask = LVIF_TEXT;
        ListViewFillItem(s, item);
        return static_cast<LRESULT>(std::strlen(item->pszText ? item->pszText : ""));
    case LVM_SETITEMTEXT:
        if (!item || !ListViewValid(s, index) || item->iSubItem < 0 || item->iSubItem > 255)
            return 0;
        SubText(s.items[static_cast<size_t>(index)], item->iSubItem) = item->pszText ? item->pszText : "";
        Redraw(hwnd);
        return 1;
    case LVM_SETITEMSTATE:
        if (!item || (index != -1 && !ListViewValid(s, index)))
            return 0;
        if (index == -1)
            SetStateAll(hwnd, s, item->state, item->stateMask);
        else
            SetState(hwnd, s, index, item->state, item->stateMask);
        return 1;
    case LVM_GETITEMSTATE:
        return ListViewValid(s, index) ? static_cast<LRESULT>(s.items[static_cast<size_t>(index)].state & static_cast<UINT>(lParam)) : 0;
    default: return 0;
    }
}

LRESULT ListViewHandle(HWND hwnd, ListViewListState& s, UINT message, WPARAM wParam, LPARAM lParam)
{
    int index = static_cast<int>(static_cast<std::intptr_t>(wParam));
    switch (message)
    {
    case LVM_GETITEMCOUNT: return ListViewCount(s);
    case LVM_INSERTITEM:
    case LVM_SETITEM:
    case LVM_GETITEM:
    case LVM_GETITEMTEXT:
    case LVM_SETITEMTEXT:
    case LVM_SETITEMSTATE:
    case LVM_GETITEMSTATE: return ListViewItemMessage(hwnd, s, message, index, lParam);
    case LVM_DELETEITEM: ListViewEndEdit(hwnd, s, false); return DeleteItem(hwnd, s, index);
    case LVM_DELETEALLITEMS:
    {
        ListViewEndEdit(hwnd, s, false);
        NMLISTVIEW info;
        SendNotify(hwnd, info.hdr, LVN_DELETEALLITEMS);
        s.items.clear();
        s.top = 0;
        s.anchor = -1;
        ListViewUpdateScrollBars(hwnd, s);
        Redraw(hwnd);
        return 1;
    }
    case LVM_INSERTCOLUMN:
    case LVM_SETCOLUMN:
    case LVM_GETCOLUMN:
    case LVM_DELETECOLUMN:
    case LVM_GETCOLUMNWIDTH:
    case LVM_SETCOLUMNWIDTH:
    {
        LRESULT result = ColumnMessage(hwnd, s, message, index, lParam);
        ListViewUpdateScrollBars(hwnd, s);
        return result;
    }
    case LVM_GETHEADER: return 0;  // the header is drawn by the list itself
    case LVM_GETNEXTITEM: return NextItem(s, index, static_cast<UINT>(lParam));
    case LVM_GETSELECTEDCOUNT:
        return std::count_if(s.items.begin(), s.items.end(), [](const ListViewItem& it) { return (it.state & LVIS_SELECTED) != 0; });
    case LVM_GETITEMRECT: return ItemRectMessage(hwnd, s, index, reinterpret_cast<Rect*>(lParam));
    case LVM_HITTEST: return ListViewHitTest(hwnd, s, reinterpret_cast<LVHITTESTINFO*>(lParam));
    case LVM_ENSUREVISIBLE: ListViewEnsureVisible(hwnd, s, index); return ListViewValid(s, index);
    case LVM_GETTOPINDEX: return s.top;
    case LVM_GETCOUNTPERPAGE: return PerLine(hwnd, s) * VisibleLines(hwnd, s);
    case LVM_SCROLL:
        return ScrollBy(hwnd, s, static_cast<int>(static_cast<std::intptr_t>(wParam)), static_cast<int>(lParam));
    case LVM_GETORIGIN:
    {
        auto* origin = reinterpret_cast<Point*>(lParam);
        if (!origin || !RowWise(hwnd))
            return 0;
        *origin = Point{0, TopLine(hwnd, s) * CellSize(hwnd, s).cy};
        return 1;
    }
    case LVM_SETIMAGELIST:
    case LVM_GETIMAGELIST:
    {
        if (index < LVSIL_NORMAL || index > LVSIL_STATE)
            return 0;
        HIMAGELIST old = s.images[index];
        if (message == LVM_SETIMAGELIST)
        {
            s.images[index] = reinterpret_cast<HIMAGELIST>(lParam);
            ListViewUpdateScrollBars(hwnd, s);
            Redraw(hwnd);
        }
        return reinterpret_cast<LRESULT>(old);
    }
    case WM_VSCROLL:
    case WM_HSCROLL: ListViewEndEdit(hwnd, s, true); ListViewScroll(hwnd, s, message == WM_VSCROLL ? SB_VERT : SB_HORZ, wParam); return 0;
    case WM_MOUSEWHEEL: ListViewEndEdit(hwnd, s, true); ListViewWheel(hwnd, s, wParam); return 0;
    case WM_SIZE: ListViewUpdateScrollBars(hwnd, s); Redraw(hwnd); return 0;
    case LVM_SORTITEMS: return Sort(hwnd, s, static_cast<LPARAM>(wParam), reinterpret_cast<PFNLVCOMPARE>(lParam));
    case LVM_EDITLABEL: return reinterpret_cast<LRESULT>(ListViewBeginEdit(hwnd, s, index));
    case LVM_GETEDITCONTROL: return reinterpret_cast<LRESULT>(s.edit);
    case LVM_CANCELEDITLABEL: ListViewEndEdit(hwnd, s, false); return 0;
    case LabelEditorDone: ListViewEndEdit(hwnd, s, wParam != 0); return 0;
    case WM_COMMAND:
        if (s.edit && reinterpret_cast<HWND>(lParam) == s.edit && HIWORD(wParam) == EN_KILLFOCUS)
            ListViewEndEdit(hwnd, s, true);
        return 0;
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_LBUTTONDOWN: ListViewClick(hwnd, s, lParam); return 0;
    case WM_LBUTTONDBLCLK:
    {
        Point pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        if (int divider = HitDivider(hwnd, s, pt); divider >= 0)
        {
            // A double click on a divider fits the column on its left to its contents.
            ColumnMessage(hwnd, s, LVM_SETCOLUMNWIDTH, divider, LVSCW_AUTOSIZE);
            ListViewUpdateScrollBars(hwnd, s);
            return 0;
        }
        int sub = 0;
        int i = HitItem(hwnd, s, pt, &sub);
        NotifyActivate(hwnd, s, NM_DBLCLK, i, sub, pt);
        return 0;
    }
    case WM_KEYDOWN: ListViewKey(hwnd, s, wParam); return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS: s.focused = message == WM_SETFOCUS; Redraw(hwnd); return 0;
    case WM_SETFONT:
    {
        s.measured = 0;
        s.fontHeight = 0;
        LRESULT result = DefWindowProc(hwnd, message, wParam, lParam);
        ListViewUpdateScrollBars(hwnd, s);
        return result;
    }
    case WM_PAINT: ListViewPaint(hwnd, s); return 0;
    case WM_ERASEBKGND: return 1;
    default: return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

} // namespace

LRESULT ListViewWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DispatchWithState<ListViewListState>(hwnd, message, wParam, lParam, ListViewHandle);
}

bool RegisterListViewClass() { return RegisterControlClass(ListViewClassName, ListViewWindowProc, CS_DBLCLKS); }

} // namespace platform

/*
 * Implements the list box window: its items, single, multiple and extended selection, scrolling,
 * keyboard and mouse input, and painting. ListBoxHandle receives the messages and sends the LB_
 * ones to three handlers, for selection, items and geometry. User input ends in ListBoxChoose,
 * which updates the selection, scrolls to the item and notifies the owner if something changed,
 * while LB_ messages change state without a selection notice. Scrolling down the items or across
 * columns goes through SetTop, which keeps `top` in range and the scroll bar in step. Row height
 * and column width are measured on first need and then kept in the state.
 */
#include "platform/controls/lists/ListBox.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/controls/ControlSupport.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Input.h"
#include "platform/win/Messages.h"
#include "platform/win/ScrollBars.h"
#include "platform/win/SystemMetrics.h"

namespace platform {

namespace {

using namespace controls;

// `text` is filled in lists that hold strings; in the others `data` is the item itself. `selected`
// has meaning in multiple-selection lists only, since a single-selection list goes by `current` in
// the state.
struct ListBoxItem
{
    std::string text;
    std::uintptr_t data = 0;
    bool selected = false;
};

// Everything one list box remembers. `current` is -1 when nothing is chosen, while `caret`,
// `anchor` and `top` rest at 0 even in an empty list, so they must be checked against the count
// before they index `items`.
struct ListBoxListState
{
    std::vector<ListBoxItem> items;
    int current = -1;  // single selection
    int caret = 0;
    int anchor = 0;
    int top = 0;
    // 0 means not measured yet; ItemHeight fills it in.
    int itemHeight = 0;
    int horizontalExtent = 0;
    int scrollX = 0;
    bool focused = false;
    // True while a mouse drag that began in the list may still move the selection.
    bool tracking = false;
    // The bar hides itself when there is nothing to scroll: remember the list had one.
    bool hasVScroll = false;
    bool hasHScroll = false;
    // LBS_MULTICOLUMN: the width of a column (0: fifteen average characters).
    int columnWidth = 0;
    HWND notifyWindow = nullptr;
    // LBS_USETABSTOPS: the stops in pixels; after the last, every interval of
    // the last (every 32 dialog units when none was set).
    std::vector<int> tabStops;
};

// The window is tested on each use because it may have been destroyed since it was set; the parent
// then takes over again.
HWND ListBoxTarget(HWND hwnd, const ListBoxListState& s) { return s.notifyWindow && IsWindow(s.notifyWindow) ? s.notifyWindow : GetParent(hwnd); }

void ListBoxNotify(HWND hwnd, const ListBoxListState& s, unsigned code)
{
    SendMessage(ListBoxTarget(hwnd, s), WM_COMMAND, MAKEWPARAM(static_cast<unsigned>(GetDlgCtrlID(hwnd)), code),
                reinterpret_cast<LPARAM>(hwnd));
}

DWORD Style(HWND hwnd) { return StyleOf(hwnd); }
bool IsMultiple(HWND hwnd) { return (Style(hwnd) & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0; }
bool IsExtended(HWND hwnd) { return (Style(hwnd) & LBS_EXTENDEDSEL) != 0; }
bool IsMultiColumn(HWND hwnd) { return (Style(hwnd) & LBS_MULTICOLUMN) != 0; }
bool ListBoxIsOwnerDrawn(HWND hwnd) { return (Style(hwnd) & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) != 0; }
// Owner-drawn lists without LBS_HASSTRINGS keep the item's value, not a text.
bool HasStrings(HWND hwnd) { return !ListBoxIsOwnerDrawn(hwnd) || (Style(hwnd) & LBS_HASSTRINGS); }
int ListBoxCount(const ListBoxListState& s) { return static_cast<int>(s.items.size()); }
bool ListBoxValid(const ListBoxListState& s, int index) { return index >= 0 && index < ListBoxCount(s); }

// Measures once and keeps the answer for all items. The result is at least 1, so callers may
// divide by it.
int ItemHeight(HWND hwnd, ListBoxListState& s)
{
    if (s.itemHeight > 0)
        return s.itemHeight;
    if (ListBoxIsOwnerDrawn(hwnd))
    {
        MEASUREITEMSTRUCT m;
        m.CtlType = ODT_LISTBOX;
        m.CtlID = static_cast<UINT>(GetDlgCtrlID(hwnd));
        ClientDC dc(hwnd);
        // The text height goes in as a suggestion, which stands if the owner leaves the structure
        // untouched.
        m.itemHeight = dc ? static_cast<UINT>(dc->GetTextMetrics().height) : 13;
        SendMessage(ListBoxTarget(hwnd, s), WM_MEASUREITEM, m.CtlID, reinterpret_cast<LPARAM>(&m));
        s.itemHeight = std::max(1, static_cast<int>(m.itemHeight));
    }
    else
    {
        ClientDC dc(hwnd);
        s.itemHeight = dc ? std::max(1, dc->GetTextMetrics().height) : 13;
    }
    return s.itemHeight;
}

// Like the height, measured on first need and at least 1, because column arithmetic divides by it.
int ColumnWidth(HWND hwnd, ListBoxListState& s)
{
    if (s.columnWidth <= 0)
    {
        ClientDC dc(hwnd);
        s.columnWidth = dc ? std::max(1, 15 * dc->GetTextMetrics().aveCharWidth) : 100;
    }
    return s.columnWidth;
}

// A single-column list has one column as long as the list; a multi-column one
// fills each column downwards with the items its height holds whole.
int RowsPerColumn(HWND hwnd, ListBoxListState& s)
{
    Rect client;
    GetClientRect(hwnd, &client);
    // Partly visible rows are not counted: a client height of 100 with rows of 16 gives 6. A list
    // too low for one row still counts 1, which keeps the divisions by this value valid.
    return std::max(1, client.Height() / ItemHeight(hwnd, s));
}

int VisibleColumns(HWND hwnd, ListBoxListState& s)
{
    Rect client;
    GetClientRect(hwnd, &client);
    return std::max(1, client.Width() / ColumnWidth(hwnd, s));
}

int ColumnCount(HWND hwnd, ListBoxListState& s)
{
    const int rows = RowsPerColumn(hwnd, s);
    // Rounds up so that a partly filled column counts: 10 items in columns of 4 make 3 columns.
    return (ListBoxCount(s) + rows - 1) / rows;
}

int ListBoxVisibleCount(HWND hwnd, ListBoxListState& s)
{
    return IsMultiColumn(hwnd) ? RowsPerColumn(hwnd, s) * VisibleColumns(hwnd, s) : RowsPerColumn(hwnd, s);
}

// Multi-column lists scroll across by whole columns.
void UpdateColumnScrollBar(HWND hwnd, ListBoxListState& s)
{
    if (!s.hasHScroll)
        return;
    SCROLLINFO info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | ((Style(hwnd) & LBS_DISABLENOSCROLL) ? SIF_DISABLENOSCROLL : 0);
    info.nMin = 0;
    // The range is in columns and its end is inclusive. With 3 columns and 2 shown, the range is 0
    // to 2 with a page of 2, so the thumb stops at 1, the last useful first column.
    info.nMax = std::max(0, ColumnCount(hwnd, s) - 1);
    info.nPage = static_cast<UINT>(VisibleColumns(hwnd, s));
    info.nPos = s.top / RowsPerColumn(hwnd, s);
    SetScrollInfo(hwnd, SB_HORZ, &info, true);
}

void UpdateScrollBar(HWND hwnd, ListBoxListState& s)
{
    if (IsMultiColumn(hwnd))
    {
        UpdateColumnScrollBar(hwnd, s);
        return;
    }
    if (!s.hasVScroll)
        return;
    SCROLLINFO info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | ((Style(hwnd) & LBS_DISABLENOSCROLL) ? SIF_DISABLENOSCROLL : 0);
    info.nMin = 0;
    // The range ends at the last index, and the page size keeps the thumb from going past the last
    // full page.
    info.nMax = std::max(0, ListBoxCount(s) - 1);
    info.nPage = static_cast<UINT>(ListBoxVisibleCount(hwnd, s));
    info.nPos = s.top;
    SetScrollInfo(hwnd, SB_VERT, &info, true);
}

// The one place that moves `top` when scrolling. Callers may pass any value, even a negative one
// or the item count, and rely on the clamp here.
void SetTop(HWND hwnd, ListBoxListState& s, int top)
{
    int highest = std::max(0, ListBoxCount(s) - ListBoxVisibleCount(hwnd, s));
    if (IsMultiColumn(hwnd))
    {
        // The first item shown heads a column.
        const int rows = RowsPerColumn(hwnd, s);
        // With 10 items, 4 rows and 2 columns shown, the highest top is (3 - 2) * 4 = 4. A
        // requested top of 6 is rounded down to 4, because item positions are reckoned from a
        // column's head.
        highest = std::max(0, ColumnCount(hwnd, s) - VisibleColumns(hwnd, s)) * rows;
        top = std::max(top, 0) / rows * rows;
    }
    top = std::clamp(top, 0, highest);
    if (top != s.top)
    {
        s.top = top;
        Redraw(hwnd);
    }
    // Done even if `top` stayed the same, since the number of items or the window's size may have
    // changed.
    UpdateScrollBar(hwnd, s);
}

// Scrolls as little as needed to bring the item into view, and not at all when it is already
// there.
void ShowItem(HWND hwnd, ListBoxListState& s, int index)
{
    if (!ListBoxValid(s, index))
        return;
    if (IsMultiColumn(hwnd))
    {
        const int rows = RowsPerColumn(hwnd, s);
        const int column = index / rows;
        const int first = s.top / rows;
        const int shown = VisibleColumns(hwnd, s);
        // Going right, the wanted column becomes the last one shown: column 5 with 3 shown puts
        // column 3 first.
        if (column < first)
            SetTop(hwnd, s, column * rows);
        else if (column >= first + shown)
            SetTop(hwnd, s, (column - shown + 1) * rows);
        return;
    }
    // Going down, the item becomes the last whole row: index 12 with 5 visible gives top 8.
    int visible = ListBoxVisibleCount(hwnd, s);
    if (index < s.top)
        SetTop(hwnd, s, index);
    else if (index >= s.top + visible)
        SetTop(hwnd, s, index - visible + 1);
}

// In client coordinates and not clipped: an item scrolled out of view gets a rectangle outside the
// client area.
Rect ListBoxItemRect(HWND hwnd, ListBoxListState& s, int index)
{
    Rect client;
    GetClientRect(hwnd, &client);
    int h = ItemHeight(hwnd, s);
    if (IsMultiColumn(hwnd))
    {
        const int rows = RowsPerColumn(hwnd, s);
        const int shift = index - s.top;
        // Rounds towards the left for items before `top`. With 4 rows, a shift of -1 gives column
        // -1 and row 3; plain division would give column 0 and row -1.
        const int column = shift >= 0 ? shift / rows : -((-shift + rows - 1) / rows);
        const int row = shift - column * rows;
        const int w = ColumnWidth(hwnd, s);
        return Rect{column * w, row * h, (column + 1) * w, (row + 1) * h};
    }
    int top = (index - s.top) * h;
    // At least as wide as the client area, so the selection bar reaches the right edge, and moved
    // left by the horizontal scroll.
    return Rect{client.left - s.scrollX, top, std::max(client.right, s.horizontalExtent) - s.scrollX, top + h};
}

// The item under a point, before it is brought within the items.
int RawIndexAt(HWND hwnd, ListBoxListState& s, Point p)
{
    const int h = ItemHeight(hwnd, s);
    // Division rounds towards 0, so a point just above the list would hit the first visible row.
    // It is given the item before `top` instead, which lets an upward drag scroll.
    if (!IsMultiColumn(hwnd))
        return s.top + (p.y < 0 ? -1 : p.y / h);
    if (p.x < 0 || p.y < 0)
        return -1;
    const int rows = RowsPerColumn(hwnd, s);
    // A point below the last whole row stays in its own column; without the limit it would run on
    // into the next column's items.
    return s.top + p.x / ColumnWidth(hwnd, s) * rows + std::min(p.y / h, rows - 1);
}

int IndexAt(HWND hwnd, ListBoxListState& s, Point p)
{
    // Gives 0 for an empty list, which is no valid item, so the mouse code tests for emptiness
    // first.
    return std::clamp(RawIndexAt(hwnd, s, p), 0, std::max(0, ListBoxCount(s) - 1));
}

void NotifySelChange(HWND hwnd, const ListBoxListState& s)
{
    if (Style(hwnd) & LBS_NOTIFY)
        ListBoxNotify(hwnd, s, LBN_SELCHANGE);
}

int InsertAt(HWND hwnd, ListBoxListState& s, int index, LPARAM value)
{
    ListBoxItem item;
    // The message value is a text pointer or the item's own value, depending on the style. The
    // text is copied, so the sender may free it afterwards.
    if (HasStrings(hwnd))
    {
        const char* text = reinterpret_cast<const char*>(value);
        item.text = text ? text : "";
    }
    else
        item.data = static_cast<std::uintptr_t>(value);
    // An index of -1, or one past the end, appends.
    if (index < 0 || index > ListBoxCount(s))
        index = ListBoxCount(s);
    s.items.insert(s.items.begin() + index, item);
    // Keeps the selection on the same item when one is inserted at or before it; -1 stays -1
    // because it is below every index.
    if (s.current >= index)
        ++s.current;
    UpdateScrollBar(hwnd, s);
    Redraw(hwnd);
    return index;
}

int AddString(HWND hwnd, ListBoxListState& s, LPARAM value)
{
    int index = ListBoxCount(s);
    // The binary search needs the items to be in order already. An equal text goes after those
    // present, so equal items keep the order in which they were added. Lists without strings have
    // no text to compare and append.
    if ((Style(hwnd) & LBS_SORT) && HasStrings(hwnd))
    {
        const char* text = reinterpret_cast<const char*>(value);
        std::string key = text ? text : "";
        auto at = std::upper_bound(s.items.begin(), s.items.end(), key,
                                   [](const std::string& k, const ListBoxItem& i) { return CompareNoCase(k, i.text) < 0; });
        index = static_cast<int>(at - s.items.begin());
    }
    return InsertAt(hwnd, s, index, value);
}

int ListBoxDelete(HWND hwnd, ListBoxListState& s, int index)
{
    if (!ListBoxValid(s, index))
        return LB_ERR;
    s.items.erase(s.items.begin() + index);
    // Deleting the chosen item leaves nothing chosen; deleting an earlier one moves the index down
    // with its item.
    if (s.current == index)
        s.current = -1;
    else if (s.current > index)
        --s.current;
    // With no items left both limits are 0, so caret and anchor return to 0.
    s.caret = std::clamp(s.caret, 0, std::max(0, ListBoxCount(s) - 1));
    s.anchor = std::clamp(s.anchor, 0, std::max(0, ListBoxCount(s) - 1));
    // Setting `top` to itself clamps it to the shorter list and updates the scroll bar.
    SetTop(hwnd, s, s.top);
    Redraw(hwnd);
    return ListBoxCount(s);
}

// Finds from after the start, wrapping round; exact or as a prefix, without regard to case.
int ListBoxFind(const ListBoxListState& s, int start, const char* text, bool exact)
{
    if (!text || s.items.empty())
        return LB_ERR;
    std::string key = text;
    int n = ListBoxCount(s);
    // The start item itself is tried last: with 5 items and start 3 the order is 4, 0, 1, 2, 3. A
    // start of -1 or one out of range begins at 0.
    int first = (start < -1 || start >= n) ? 0 : start + 1;
    for (int k = 0; k < n; ++k)
    {
        const ListBoxItem& item = s.items[static_cast<size_t>((first + k) % n)];
        if (exact ? CompareNoCase(item.text, key) == 0 : StartsWithNoCase(item.text, key))
            return (first + k) % n;
    }
    return LB_ERR;
}

// An index that matches no item, such as -1, clears the whole selection.
void SelectOnly(ListBoxListState& s, int index)
{
    for (int i = 0; i < ListBoxCount(s); ++i)
        s.items[static_cast<size_t>(i)].selected = i == index;
}

void ListBoxSelectRange(ListBoxListState& s, int from, int to, bool select)
{
    // The ends may come in either order, since a range can run upwards from the anchor; parts
    // outside the list are ignored.
    if (from > to)
        std::swap(from, to);
    for (int i = std::max(0, from); i <= to && i < ListBoxCount(s); ++i)
        s.items[static_cast<size_t>(i)].selected = select;
}

// ListBoxChoose takes one before and one after its work to see whether the selection really
// changed.
std::vector<bool> Snapshot(const ListBoxListState& s)
{
    std::vector<bool> out;
    for (const ListBoxItem& i : s.items)
        out.push_back(i.selected);
    return out;
}

// A user's choice of an item (by mouse or key), with the modifiers of extended selection.
void ListBoxChoose(HWND hwnd, ListBoxListState& s, int index, bool shift, bool ctrl, bool toggle)
{
    if (!ListBoxValid(s, index) || (Style(hwnd) & LBS_NOSEL))
        return;
    int oldCurrent = s.current;
    // Taken before any branch below touches the flags, or the comparison at the end would find no
    // change.
    auto before = Snapshot(s);
    if (!IsMultiple(hwnd))
        s.current = index;
    else if (!IsExtended(hwnd))
    {
        // A click or the space bar toggles. Arrow keys and typed letters come with `toggle` false
        // and only move caret and anchor.
        if (toggle)
            s.items[static_cast<size_t>(index)].selected = !s.items[static_cast<size_t>(index)].selected;
    }
    else if (shift)
    {
        // The range runs from the anchor, which is left where it is so that the next shifted
        // choice starts there again: anchor 2 and index 5 select 2 to 5, then index 3 shrinks this
        // to 2 to 3. With Ctrl held, the earlier selection is kept and the range added.
        if (!ctrl)
            SelectOnly(s, -1);
        ListBoxSelectRange(s, s.anchor, index, true);
    }
    else if (ctrl)
    {
        if (toggle)
        {
            s.items[static_cast<size_t>(index)].selected = !s.items[static_cast<size_t>(index)].selected;
            s.anchor = index;
        }
    }
    else
    {
        // A plain choice in an extended list drops the rest and becomes the anchor for later
        // ranges.
        SelectOnly(s, index);
        s.anchor = index;
    }
    if (IsMultiple(hwnd) && !IsExtended(hwnd))
        s.anchor = index;
    s.caret = index;
    ShowItem(hwnd, s, index);
    Redraw(hwnd);
    // Choosing what is already chosen sends nothing. The notice goes out last, when state and
    // scroll position are settled, so the owner may query the list while handling it.
    if (s.current != oldCurrent || Snapshot(s) != before)
        NotifySelChange(hwnd, s);
}

LRESULT ListBoxKeyDown(HWND hwnd, ListBoxListState& s, WPARAM key)
{
    if (s.items.empty())
        return 0;
    // Single selection moves from the chosen item, multiple selection from the caret. Nothing
    // chosen counts as item 0.
    int from = IsMultiple(hwnd) ? s.caret : std::max(s.current, 0);
    int page = ListBoxVisibleCount(hwnd, s);
    int to = from;
    // Across a multi-column list by a column; its pages are the columns shown.
    const int across = IsMultiColumn(hwnd) ? RowsPerColumn(hwnd, s) : 0;
    // The page keys below move by page - 1. With 4 rows and 2 columns shown the extra 1 gives 9 -
    // 1 = 8 items, exactly two columns; a single-column list showing 10 moves 9 and keeps one row
    // in sight.
    if (across > 0)
        page = across * VisibleColumns(hwnd, s) + 1;
    switch (key)
    {
    case VK_LEFT:
    case VK_RIGHT:
        if (across == 0)
            return 0;
        to = key == VK_LEFT ? from - across : from + across;
        break;
    case VK_UP: to = from - 1; break;
    // With nothing chosen, Down picks the first item and does not skip to the second.
    case VK_DOWN: to = s.current < 0 && !IsMultiple(hwnd) ? 0 : from + 1; break;
    case VK_PRIOR: to = from - page + 1; break;
    case VK_NEXT: to = from + page - 1; break;
    case VK_HOME: to = 0; break;
    case VK_END: to = ListBoxCount(s) - 1; break;
    case VK_SPACE:
        // Passing Ctrl and toggle reaches the toggling branch in both kinds of multiple selection,
        // without clearing other items.
        if (IsMultiple(hwnd))
            ListBoxChoose(hwnd, s, s.caret, false, true, true);
        return 0;
    default: return 0;
    }
    // Every movement key may overshoot; Left from item 2 with 4 rows gives -2 and ends at item 0.
    to = std::clamp(to, 0, ListBoxCount(s) - 1);
    bool ctrl = ControlDown();
    // Holds for plain multiple selection, and for extended selection with Ctrl down. As no item's
    // selection changes here, the owner is not notified.
    if (IsMultiple(hwnd) && (!IsExtended(hwnd) || ctrl) && !ShiftDown())
    {
        // The caret moves alone.
        s.caret = to;
        ShowItem(hwnd, s, to);
        Redraw(hwnd);
        return 0;
    }
    ListBoxChoose(hwnd, s, to, ShiftDown(), ctrl, false);
    return 0;
}

int TabStopPixels(int dialogUnits)
{
    // A horizontal dialog unit is a quarter of the base width in the low word: with a base of 8
    // pixels, 32 units are 64 pixels.
    return dialogUnits * std::max(1, static_cast<int>(LOWORD(static_cast<std::uintptr_t>(GetDialogBaseUnits())))) / 4;
}

// The stop at or after x (relative to the text's left).
int NextTabStop(const ListBoxListState& s, int x)
{
    // The stop must lie beyond x. Text ending exactly on a stop goes on to the next one, so a tab
    // always takes up some room.
    for (int stop : s.tabStops)
        if (stop > x)
            return stop;
    const int last = s.tabStops.empty() ? 0 : s.tabStops.back();
    // A single stop repeats at its own distance: stop 40 and x 90 give 120. With no stops, or with
    // several, the interval is 32 dialog units, counted from 0 or from the last stop; with none
    // and 64 pixels per interval, x 70 gives 128.
    const int interval = s.tabStops.size() == 1 ? last : TabStopPixels(32);
    return last + (std::max(0, x - last) / std::max(1, interval) + 1) * std::max(1, interval);
}

void DrawTabbedText(DeviceContext& dc, const ListBoxListState& s, const std::string& label, Rect text)
{
    int x = 0;
    std::size_t from = 0;
    while (from <= label.size())
    {
        // When no tab is left, the search result is cut to the label's length, and that ends the
        // loop after the last piece.
        const std::size_t tab = std::min(label.find('\t', from), label.size());
        Rect piece = text;
        piece.left = text.left + x;
        const std::string_view part(label.data() + from, tab - from);
        dc.DrawText(part, piece, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        if (tab >= label.size())
            break;
        // x counts from the text's left edge, as the stops do, so tabbed columns line up from item
        // to item.
        x = NextTabStop(s, x + dc.GetTextExtent(part).cx);
        from = tab + 1;
    }
}

LRESULT SetTabStops(HWND hwnd, ListBoxListState& s, WPARAM count, LPARAM lParam)
{
    if ((Style(hwnd) & LBS_USETABSTOPS) == 0)
        return 0;
    // Emptied first, so a count of 0 or a null array brings back the default stops.
    s.tabStops.clear();
    const int* stops = reinterpret_cast<const int*>(lParam);
    for (WPARAM k = 0; stops != nullptr && k < count; k++)
        s.tabStops.push_back(TabStopPixels(stops[k]));
    Redraw(hwnd);
    return 1;
}

LRESULT ListBoxChar(HWND hwnd, ListBoxListState& s, WPARAM ch)
{
    // Control characters such as Tab or Enter do not search, and a list without strings has
    // nothing to search.
    if (ch < 0x20 || ch > 0xFF || !HasStrings(hwnd))
        return 0;
    // The search begins after the present item, so pressing the same letter again steps through
    // the items that start with it and wraps round.
    int start = IsMultiple(hwnd) ? s.caret : s.current;
    int found = ListBoxFind(s, start, std::string(1, static_cast<char>(ch)).c_str(), false);
    if (found != LB_ERR)
        ListBoxChoose(hwnd, s, found, false, false, false);
    return 0;
}

LRESULT ListBoxMouse(HWND hwnd, ListBoxListState& s, UINT message, LPARAM lParam)
{
    Point p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    switch (message)
    {
    case WM_LBUTTONDOWN:
        if (GetFocus() != hwnd)
            SetFocus(hwnd);
        if (s.items.empty())
            return 0;
        ListBoxChoose(hwnd, s, IndexAt(hwnd, s, p), ShiftDown(), ControlDown(), true);
        // Plain multiple selection and Ctrl clicks toggle one item, so they start no drag. In the
        // other cases the capture keeps mouse moves coming when the pointer leaves the list.
        s.tracking = !IsMultiple(hwnd) || (IsExtended(hwnd) && !ControlDown());
        if (s.tracking)
            SetCapture(hwnd);
        return 0;
    case WM_MOUSEMOVE:
        if (s.tracking && GetCapture() == hwnd && !s.items.empty())
        {
            // A point above or below the list still gives an item just out of view, and
            // ListBoxChoose scrolls to it; dragging past the edge therefore scrolls.
            int index = IndexAt(hwnd, s, p);
            // The caret holds the last item chosen, so moves within one row do nothing. In
            // extended lists the drag acts as a shifted choice and stretches the range from the
            // anchor set by the click.
            if (index != s.caret)
                ListBoxChoose(hwnd, s, index, IsExtended(hwnd), false, false);
        }
        return 0;
    case WM_LBUTTONUP:
        if (s.tracking)
        {
            s.tracking = false;
            if (GetCapture() == hwnd)
                ReleaseCapture();
        }
        return 0;
    case WM_LBUTTONDBLCLK:
        // No selection work is needed, as the first click of the pair has already chosen the item.
        if (Style(hwnd) & LBS_NOTIFY)
            ListBoxNotify(hwnd, s, LBN_DBLCLK);
        return 0;
    default:
        return 0;
    }
}

LRESULT VScroll(HWND hwnd, ListBoxListState& s, WPARAM wParam)
{
    int page = ListBoxVisibleCount(hwnd, s);
    switch (LOWORD(wParam))
    {
    case SB_LINEUP: SetTop(hwnd, s, s.top - 1); break;
    case SB_LINEDOWN: SetTop(hwnd, s, s.top + 1); break;
    case SB_PAGEUP: SetTop(hwnd, s, s.top - page); break;
    case SB_PAGEDOWN: SetTop(hwnd, s, s.top + page); break;
    case SB_TOP: SetTop(hwnd, s, 0); break;
    // The count is past any valid top; SetTop brings it back to the last page.
    case SB_BOTTOM: SetTop(hwnd, s, ListBoxCount(s)); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: SetTop(hwnd, s, HIWORD(wParam)); break;
    default: break;
    }
    return 0;
}

// The index must be valid, because the multiple case reads `items` directly.
bool IsSelected(HWND hwnd, const ListBoxListState& s, int index)
{
    return IsMultiple(hwnd) ? s.items[static_cast<size_t>(index)].selected : index == s.current;
}

void ListBoxPaintItem(HWND hwnd, ListBoxListState& s, HDC dc, int index, const Rect& r)
{
    bool selected = IsSelected(hwnd, s, index);
    // The focus mark follows the caret in multiple selection and the chosen item in single
    // selection, so a single list with nothing chosen shows none.
    bool caret = s.focused && (IsMultiple(hwnd) ? index == s.caret : index == s.current);
    // The owner draws the whole item, including selection and focus, which it learns from
    // `itemState`.
    if (ListBoxIsOwnerDrawn(hwnd))
    {
        DRAWITEMSTRUCT item;
        item.CtlType = ODT_LISTBOX;
        item.CtlID = static_cast<UINT>(GetDlgCtrlID(hwnd));
        item.itemID = static_cast<UINT>(index);
        item.itemAction = ODA_DRAWENTIRE;
        item.itemState = (selected ? ODS_SELECTED : 0) | (caret ? ODS_FOCUS : 0) |
                         (IsWindowEnabled(hwnd) ? 0 : ODS_DISABLED);
        item.hwndItem = hwnd;
        item.hDC = dc;
        item.rcItem = r;
        item.itemData = s.items[static_cast<size_t>(index)].data;
        SendMessage(ListBoxTarget(hwnd, s), WM_DRAWITEM, item.CtlID, reinterpret_cast<LPARAM>(&item));
        return;
    }
    dc->FillRect(r, GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(GetSysColor(!IsWindowEnabled(hwnd) ? COLOR_GRAYTEXT
                                 : selected              ? COLOR_HIGHLIGHTTEXT
                                                         : COLOR_WINDOWTEXT));
    Rect text = r;
    text.left += 2;
    const std::string& label = s.items[static_cast<size_t>(index)].text;
    // Without the style or without a tab in the text, one draw call is enough.
    if ((Style(hwnd) & LBS_USETABSTOPS) == 0 || label.find('\t') == std::string::npos)
        dc->DrawText(label, text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_EXPANDTABS);
    else
        DrawTabbedText(*dc, s, label, text);
    // Drawn last, or the fill and the text would cover it.
    if (caret)
        dc->DrawFocusRect(r);
}

// The list's fill: the background colour its window set on the context when
// it answered WM_CTLCOLORLISTBOX, else the system's window colour.
ColorRef ListBoxBackground(HWND hwnd, const ListBoxListState& s, HDC dc)
{
    // Set beforehand, so an owner that answers without choosing a background leaves the system
    // colour to be read back. The answer itself serves only as yes or no.
    dc->SetBkColor(GetSysColor(COLOR_WINDOW));
    const bool coloured = SendMessage(ListBoxTarget(hwnd, s), WM_CTLCOLORLISTBOX, reinterpret_cast<WPARAM>(dc),
                                      reinterpret_cast<LPARAM>(hwnd)) != 0;
    return coloured ? dc->GetBkColor() : GetSysColor(COLOR_WINDOW);
}

void ListBoxPaint(HWND hwnd, ListBoxListState& s)
{
    PaintScope paint(hwnd);
    if (!paint)
        return;
    HDC dc = paint.Dc();
    Rect client = paint.Client();
    // Fills the whole client area, because WM_ERASEBKGND is answered without painting.
    dc->FillRect(client, ListBoxBackground(hwnd, s, dc));
    dc->SelectFont(ControlFont(hwnd));
    for (int i = s.top; i < ListBoxCount(s); ++i)
    {
        Rect r = ListBoxItemRect(hwnd, s, i);
        // Items follow each other downwards or, in columns, rightwards, so the first one that
        // starts past the edge ends the loop. Partly visible items are still drawn.
        if (r.top >= client.bottom || r.left >= client.right)
            break;
        ListBoxPaintItem(hwnd, s, dc, i, r);
    }
}

LRESULT SelectionMessage(HWND hwnd, ListBoxListState& s, UINT message, WPARAM wParam, LPARAM lParam)
{
    int index = static_cast<int>(static_cast<std::intptr_t>(wParam));
    switch (message)
    {
    case LB_SETCURSEL:
        if (IsMultiple(hwnd))
            return LB_ERR;
        // An index out of range clears the selection, as -1 does. The owner gets no LBN_SELCHANGE,
        // since the change did not come from the user.
        s.current = ListBoxValid(s, index) ? index : -1;
        if (s.current >= 0)
        {
            s.caret = s.current;
            ShowItem(hwnd, s, s.current);
        }
        Redraw(hwnd);
        return index == -1 ? LB_ERR : s.current;
    case LB_GETCURSEL:
        // In multiple selection the caret item is given, but only if it is selected.
        return IsMultiple(hwnd) ? (ListBoxValid(s, s.caret) && s.items[static_cast<size_t>(s.caret)].selected ? s.caret : LB_ERR)
                                : s.current;
    case LB_SETSEL:
    {
        if (!IsMultiple(hwnd))
            return LB_ERR;
        int which = static_cast<int>(lParam);
        // -1 stands for all items. Caret and anchor stay where they are.
        if (which == -1)
            ListBoxSelectRange(s, 0, ListBoxCount(s) - 1, wParam != 0);
        else if (ListBoxValid(s, which))
            s.items[static_cast<size_t>(which)].selected = wParam != 0;
        else
            return LB_ERR;
        Redraw(hwnd);
        return LB_OKAY;
    }
    case LB_GETSEL:
    {
        int which = static_cast<int>(wParam);
        return ListBoxValid(s, which) ? (IsSelected(hwnd, s, which) ? 1 : 0) : LB_ERR;
    }
    case LB_GETSELCOUNT:
        if (!IsMultiple(hwnd))
            return LB_ERR;
        return std::count_if(s.items.begin(), s.items.end(), [](const ListBoxItem& i) { return i.selected; });
    case LB_GETSELITEMS:
    {
        if (!IsMultiple(hwnd) || !lParam)
            return LB_ERR;
        int* out = reinterpret_cast<int*>(lParam);
        int n = 0;
        // The sender's array holds wParam entries, so the copying stops there even if more items
        // are selected.
        for (int i = 0; i < ListBoxCount(s) && n < static_cast<int>(wParam); ++i)
            if (s.items[static_cast<size_t>(i)].selected)
                out[n++] = i;
        return n;
    }
    case LB_SELITEMRANGE:
    case LB_SELITEMRANGEEX:
    {
        if (!IsMultiple(hwnd))
            return LB_ERR;
        // LB_SELITEMRANGE packs both ends into lParam and takes the state from wParam.
        // LB_SELITEMRANGEEX gives one end in each, and their order is the state: 2 to 5 selects, 5
        // to 2 deselects the same items.
        int from = message == LB_SELITEMRANGE ? LOWORD(static_cast<std::uintptr_t>(lParam)) : index;
        int to = message == LB_SELITEMRANGE ? HIWORD(static_cast<std::uintptr_t>(lParam)) : static_cast<int>(lParam);
        bool select = message == LB_SELITEMRANGE ? wParam != 0 : from <= to;
        ListBoxSelectRange(s, from, to, select);
        Redraw(hwnd);
        return LB_OKAY;
    }
    case LB_SELECTSTRING:
    {
        int found = ListBoxFind(s, index, reinterpret_cast<const char*>(lParam), false);
        if (found == LB_ERR || IsMultiple(hwnd))
            return found == LB_ERR ? LB_ERR : found;
        // Goes through LB_SETCURSEL so that the item is also scrolled into view and the list
        // redrawn.
        SelectionMessage(hwnd, s, LB_SETCURSEL, static_cast<WPARAM>(found), 0);
        return found;
    }
    default:
        return LB_ERR;
    }
}

LRESULT ListBoxItemMessage(HWND hwnd, ListBoxListState& s, UINT message, WPARAM wParam, LPARAM lParam)
{
    int index = static_cast<int>(static_cast<std::intptr_t>(wParam));
    switch (message)
    {
    case LB_ADDSTRING: return AddString(hwnd, s, lParam);
    case LB_INSERTSTRING: return InsertAt(hwnd, s, index, lParam);
    case LB_DELETESTRING: return ListBoxDelete(hwnd, s, index);
    case LB_RESETCONTENT:
        s.items.clear();
        s.current = -1;
        // `top` is set directly, without SetTop, so the scroll bar and the redraw have to be seen
        // to here.
        s.caret = s.anchor = s.top = 0;
        UpdateScrollBar(hwnd, s);
        Redraw(hwnd);
        return 0;
    case LB_GETCOUNT: return ListBoxCount(s);
    case LB_GETTEXT:
        if (!ListBoxValid(s, index) || !lParam)
            return LB_ERR;
        // Without strings the item's value is copied, so the buffer must have room for a
        // pointer-sized integer.
        if (!HasStrings(hwnd))
        {
            std::memcpy(reinterpret_cast<void*>(lParam), &s.items[static_cast<size_t>(index)].data, sizeof(std::uintptr_t));
            return sizeof(std::uintptr_t);
        }
        // Copies the closing null as well: the buffer must hold one byte more than LB_GETTEXTLEN
        // reports.
        std::memcpy(reinterpret_cast<char*>(lParam), s.items[static_cast<size_t>(index)].text.c_str(),
                    s.items[static_cast<size_t>(index)].text.size() + 1);
        return static_cast<LRESULT>(s.items[static_cast<size_t>(index)].text.size());
    case LB_GETTEXTLEN:
        if (!ListBoxValid(s, index))
            return LB_ERR;
        return HasStrings(hwnd) ? static_cast<LRESULT>(s.items[static_cast<size_t>(index)].text.size())
                                : static_cast<LRESULT>(sizeof(std::uintptr_t));
    case LB_GETITEMDATA:
        return ListBoxValid(s, index) ? static_cast<LRESULT>(s.items[static_cast<size_t>(index)].data) : LB_ERR;
    case LB_SETITEMDATA:
        if (!ListBoxValid(s, index))
            return LB_ERR;
        s.items[static_cast<size_t>(index)].data = static_cast<std::uintptr_t>(lParam);
        return LB_OKAY;
    case LB_FINDSTRING: return ListBoxFind(s, index, reinterpret_cast<const char*>(lParam), false);
    case LB_FINDSTRINGEXACT: return ListBoxFind(s, index, reinterpret_cast<const char*>(lParam), true);
    default: return LB_ERR;
    }
}

LRESULT GeometryMessage(HWND hwnd, ListBoxListState& s, UINT message, WPARAM wParam, LPARAM lParam)
{
    int index = static_cast<int>(static_cast<std::intptr_t>(wParam));
    switch (message)
    {
    case LB_GETTOPINDEX: return s.top;
    case LB_SETTABSTOPS: return SetTabStops(hwnd, s, wParam, lParam);
    case LB_SETTOPINDEX:
        // Index 0 is accepted even in an empty list, where it is the resting position.
        if (!ListBoxValid(s, index) && index != 0)
            return LB_ERR;
        SetTop(hwnd, s, index);
        return LB_OKAY;
    case LB_GETITEMRECT:
        // Item 0 of an empty list has a rectangle too, the place where the first item would go.
        if (!lParam || (!ListBoxValid(s, index) && !(index == 0 && s.items.empty())))
            return LB_ERR;
        *reinterpret_cast<Rect*>(lParam) = ListBoxItemRect(hwnd, s, index);
        return 1;
    case LB_ITEMFROMPOINT:
    {
        Point p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        Rect client;
        GetClientRect(hwnd, &client);
        if (s.items.empty())
            return MAKELONG(0, 1);
        int row = RawIndexAt(hwnd, s, p);
        // The last test is for the strip under the last whole row of a multi-column list, which
        // RawIndexAt counts as part of that row.
        bool outside = !client.Contains(p) || row >= ListBoxCount(s) || row < 0 ||
                       (IsMultiColumn(hwnd) && p.y >= RowsPerColumn(hwnd, s) * ItemHeight(hwnd, s));
        // The low word is the nearest item, the high word 1 when the point is not on an item.
        return static_cast<LRESULT>(MAKELONG(static_cast<unsigned>(std::clamp(row, 0, ListBoxCount(s) - 1)), outside ? 1u : 0u));
    }
    case LB_GETITEMHEIGHT: return ItemHeight(hwnd, s);
    case LB_SETITEMHEIGHT:
        if (LOWORD(static_cast<std::uintptr_t>(lParam)) == 0 || LOWORD(static_cast<std::uintptr_t>(lParam)) > 255)
            return LB_ERR;
        s.itemHeight = LOWORD(static_cast<std::uintptr_t>(lParam));
        UpdateScrollBar(hwnd, s);
        Redraw(hwnd);
        return LB_OKAY;
    case LB_SETCOLUMNWIDTH:
        s.columnWidth = std::max(1, static_cast<int>(wParam));
        // Wider or narrower columns change how many fit, so `top` is clamped again and the scroll
        // bar updated.
        SetTop(hwnd, s, s.top);
        Redraw(hwnd);
        return LB_OKAY;
    case LB_GETHORIZONTALEXTENT: return s.horizontalExtent;
    case LB_SETHORIZONTALEXTENT:
    {
        s.horizontalExtent = static_cast<int>(wParam);
        if (Style(hwnd) & WS_HSCROLL)
        {
            Rect client;
            GetClientRect(hwnd, &client);
            SCROLLINFO info;
            // SIF_POS is left out, so the bar's position is not set here. An extent of 300 gives
            // the range 0 to 299.
            info.fMask = SIF_RANGE | SIF_PAGE;
            info.nMax = std::max(0, s.horizontalExtent - 1);
            info.nPage = static_cast<UINT>(client.Width());
            SetScrollInfo(hwnd, SB_HORZ, &info, true);
        }
        return 0;
    }
    case LB_GETCARETINDEX: return s.caret;
    case LB_SETCARETINDEX:
        if (!ListBoxValid(s, index))
            return LB_ERR;
        // Moves the caret and shows its item; the selection stays as it is.
        s.caret = index;
        ShowItem(hwnd, s, index);
        Redraw(hwnd);
        return LB_OKAY;
    case LB_GETANCHORINDEX: return s.anchor;
    case LB_SETANCHORINDEX:
        if (!ListBoxValid(s, index))
            return LB_ERR;
        s.anchor = index;
        return LB_OKAY;
    default: return LB_ERR;
    }
}

// Works in whole columns and turns the result back into an item index at the end. Columns before
// the first or past the last are left for SetTop to clamp.
LRESULT ColumnScroll(HWND hwnd, ListBoxListState& s, WPARAM wParam)
{
    const int rows = RowsPerColumn(hwnd, s);
    const int first = s.top / rows;
    const int shown = VisibleColumns(hwnd, s);
    int column = first;
    switch (LOWORD(wParam))
    {
    case SB_LINELEFT: column -= 1; break;
    case SB_LINERIGHT: column += 1; break;
    case SB_PAGELEFT: column -= shown; break;
    case SB_PAGERIGHT: column += shown; break;
    case SB_LEFT: column = 0; break;
    case SB_RIGHT: column = ColumnCount(hwnd, s); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: column = HIWORD(wParam); break;
    default: break;
    }
    SetTop(hwnd, s, column * rows);
    return 0;
}

LRESULT HScroll(HWND hwnd, ListBoxListState& s, WPARAM wParam)
{
    if (IsMultiColumn(hwnd))
        return ColumnScroll(hwnd, s, wParam);
    Rect client;
    GetClientRect(hwnd, &client);
    // An extent of 500 in a client 200 wide can scroll by 300 at most; a narrower extent cannot
    // scroll at all.
    int most = std::max(0, s.horizontalExtent - client.Width());
    int x = s.scrollX;
    switch (LOWORD(wParam))
    {
    case SB_LINELEFT: x -= 8; break;
    case SB_LINERIGHT: x += 8; break;
    case SB_PAGELEFT: x -= client.Width(); break;
    case SB_PAGERIGHT: x += client.Width(); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: x = HIWORD(wParam); break;
    default: break;
    }
    s.scrollX = std::clamp(x, 0, most);
    SetScrollPos(hwnd, SB_HORZ, s.scrollX, true);
    Redraw(hwnd);
    return 0;
}

LRESULT ListBoxHandle(HWND hwnd, ListBoxListState& s, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Relies on the list box messages lying in one range of numbers. Those not named below go to
    // GeometryMessage, which answers LB_ERR for one it does not know.
    if (message >= LB_ADDSTRING && message <= LB_ITEMFROMPOINT)
    {
        switch (message)
        {
        case LB_SETCURSEL:
        case LB_GETCURSEL:
        case LB_SETSEL:
        case LB_GETSEL:
        case LB_GETSELCOUNT:
        case LB_GETSELITEMS:
        case LB_SELITEMRANGE:
        case LB_SELITEMRANGEEX:
        case LB_SELECTSTRING: return SelectionMessage(hwnd, s, message, wParam, lParam);
        case LB_ADDSTRING:
        case LB_INSERTSTRING:
        case LB_DELETESTRING:
        case LB_RESETCONTENT:
        case LB_GETCOUNT:
        case LB_GETTEXT:
        case LB_GETTEXTLEN:
        case LB_GETITEMDATA:
        case LB_SETITEMDATA:
        case LB_FINDSTRING:
        case LB_FINDSTRINGEXACT: return ListBoxItemMessage(hwnd, s, message, wParam, lParam);
        default: return GeometryMessage(hwnd, s, message, wParam, lParam);
        }
    }
    switch (message)
    {
    case WM_CREATE:
        s.hasVScroll = (Style(hwnd) & WS_VSCROLL) != 0;
        s.hasHScroll = (Style(hwnd) & WS_HSCROLL) != 0;
        return 0;
    // Tells a dialog to leave arrow keys and characters to the list instead of using them to move
    // between controls.
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case LBM_SETNOTIFYWINDOW: s.notifyWindow = reinterpret_cast<HWND>(wParam); return 0;
    case WM_KEYDOWN: return ListBoxKeyDown(hwnd, s, wParam);
    case WM_CHAR: return ListBoxChar(hwnd, s, wParam);
    case WM_LBUTTONDOWN:
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK: return ListBoxMouse(hwnd, s, message, lParam);
    // Another window has taken the capture, so the drag ends here without waiting for the button
    // to come up.
    case WM_CAPTURECHANGED: s.tracking = false; return 0;
    case WM_MOUSEWHEEL:
        // A notch away from the user is positive and lowers `top`: by 3 items, or by one whole
        // column in a multi-column list.
        SetTop(hwnd, s,
               s.top - GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA * (IsMultiColumn(hwnd) ? RowsPerColumn(hwnd, s) : 3));
        return 0;
    case WM_VSCROLL: return VScroll(hwnd, s, wParam);
    case WM_HSCROLL: return HScroll(hwnd, s, wParam);
    // A new size changes how many items fit; setting `top` again clamps it and updates the bar.
    case WM_SIZE: SetTop(hwnd, s, s.top); return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        s.focused = message == WM_SETFOCUS;
        Redraw(hwnd);
        if (Style(hwnd) & LBS_NOTIFY)
            ListBoxNotify(hwnd, s, s.focused ? LBN_SETFOCUS : LBN_KILLFOCUS);
        return 0;
    case WM_SETFONT:
        // The next ItemHeight call measures with the new font. An owner-drawn list keeps the
        // height its owner gave.
        if (!ListBoxIsOwnerDrawn(hwnd))
            s.itemHeight = 0;
        return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_PAINT: ListBoxPaint(hwnd, s); return 0;
    // Claims the background as erased; ListBoxPaint fills it, which saves a second fill and its
    // flicker.
    case WM_ERASEBKGND: return 1;
    case WM_ENABLE: Redraw(hwnd); return 0;
    default: return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

} // namespace

LRESULT ListBoxWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DispatchWithState<ListBoxListState>(hwnd, message, wParam, lParam, ListBoxHandle);
}

// CS_DBLCLKS is what makes the window receive WM_LBUTTONDBLCLK; without it LBN_DBLCLK would not be
// sent.
bool RegisterListBoxClass() { return RegisterControlClass(ListBoxClassName, ListBoxWindowProc, CS_DBLCLKS | CS_PARENTDC); }

} // namespace platform

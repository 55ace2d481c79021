/*
 * A list box whose items carry tick boxes, built by wrapping ListBoxWindowProc: messages it does
 * not settle itself go on to that procedure. The list box keeps the texts and the selection, while
 * the ticks live here in one vector per window, indexed by item. Each message that adds or removes
 * items therefore goes to the list box first, and its result is then used to move the ticks along.
 * Items are owner-drawn by this same window, so drawing reads the tick and the list box's text
 * together. Clicks and Space end in one flip routine that repaints and tells the parent.
 */
#include "platform/controls/lists/TickListBox.h"

#include "platform/controls/ControlSupport.h"
#include "platform/controls/lists/ListBox.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/win/Messages.h"
#include "platform/win/SystemMetrics.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <algorithm>
#include <map>
#include <vector>

namespace platform {

namespace {

using namespace controls;

constexpr int TickBoxSize = 11;
constexpr int TickBoxRoom = TickBoxSize + 5; // the box and the space before the text

// The ticks of each list, beside the list box's own state; user-interface thread only.
std::map<HWND, std::vector<char>>& TickStates()
{
    static std::map<HWND, std::vector<char>> states;
    return states;
}

// Looking up a window that has no entry creates an empty vector, so callers need no check for a
// missing one.
std::vector<char>& TicksOf(HWND hwnd) { return TickStates()[hwnd]; }

// Calls the list box procedure directly instead of sending a message, so the question does not
// pass through this control's own switch.
int TickListBoxTickCount(HWND hwnd) { return static_cast<int>(ListBoxWindowProc(hwnd, LB_GETCOUNT, 0, 0)); }

void TickNotify(HWND hwnd, unsigned code)
{
    (void)SendMessage(GetParent(hwnd), WM_COMMAND, MAKEWPARAM(static_cast<unsigned>(GetDlgCtrlID(hwnd)), code),
                      reinterpret_cast<LPARAM>(hwnd));
}

// Changes the tick before notifying, so a parent that asks with TLB_GETCHECK inside its handler
// reads the new value. An index outside the vector is ignored and sends nothing.
void TickFlip(HWND hwnd, int item)
{
    std::vector<char>& ticks = TicksOf(hwnd);
    if (item < 0 || item >= static_cast<int>(ticks.size()))
        return;
    ticks[static_cast<std::size_t>(item)] = ticks[static_cast<std::size_t>(item)] ? 0 : 1;
    Redraw(hwnd);
    TickNotify(hwnd, TLBN_CHECKCHANGE);
}

void TickDrawItem(HWND hwnd, const DRAWITEMSTRUCT& item)
{
    DeviceContext* dc = item.hDC;
    // An item number of -1 is how owner drawing reports that there is no item, as in an empty
    // list.
    if (!dc || item.itemID == static_cast<UINT>(-1))
        return;
    const bool selected = (item.itemState & ODS_SELECTED) != 0;
    const Rect r = item.rcItem;
    dc->FillRect(r, GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    const std::vector<char>& ticks = TicksOf(hwnd);
    const bool ticked = item.itemID < ticks.size() && ticks[item.itemID];
    // Centres the box in the row: a row 16 high leaves (16 - 11) / 2 = 2 pixels above it. A row
    // lower than the box starts it at the row's top.
    const int top = r.top + std::max(0, (r.Height() - TickBoxSize) / 2);
    const Rect box{r.left + 2, top, r.left + 2 + TickBoxSize, top + TickBoxSize};
    dc->FillRect(box, MakeColorRef(255, 255, 255));
    if (BrushHandle frame = CreateSolidBrush(MakeColorRef(0, 0, 0)))
        dc->FrameRect(box, *frame);
    if (ticked)
    {
        // In a box from (2,2) to (13,13) the stroke runs (4,7), (6,10), (11,4). The previous pen
        // goes back into the context before this one goes out of scope.
        PenHandle pen = CreatePen(0, 2, MakeColorRef(0, 0, 0));
        PenHandle old = dc->SelectPen(pen);
        dc->MoveTo(box.left + 2, box.top + 5);
        dc->LineTo(box.left + 4, box.bottom - 3);
        dc->LineTo(box.right - 2, box.top + 2);
        (void)dc->SelectPen(old);
    }
    // A failed length query is negative and counts as 0. The buffer has one more character for the
    // terminator LB_GETTEXT writes, which the later resize cuts off.
    const int length = static_cast<int>(ListBoxWindowProc(hwnd, LB_GETTEXTLEN, item.itemID, 0));
    std::string text(static_cast<std::size_t>(std::max(0, length)) + 1, '\0');
    (void)ListBoxWindowProc(hwnd, LB_GETTEXT, item.itemID, reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<std::size_t>(std::max(0, length)));
    dc->SetBkMode(TRANSPARENT);
    // The disabled colour wins over the selected one.
    dc->SetTextColor(GetSysColor(!IsWindowEnabled(hwnd) ? COLOR_GRAYTEXT : selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    Rect label = r;
    label.left += TickBoxRoom + 2;
    dc->DrawText(text, label, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}

// Keeps the ticks in step with the items the list box adds and removes.
void TickFollowItems(HWND hwnd, UINT message, WPARAM wParam, LRESULT result)
{
    // Runs after the list box has handled the message, because only its result tells where a new
    // item landed; a sorted list chooses the place itself. With ticks {1,1} and a result of 1 the
    // vector becomes {1,0,1}.
    std::vector<char>& ticks = TicksOf(hwnd);
    switch (message)
    {
    case LB_ADDSTRING:
    case LB_INSERTSTRING:
        // Failures are negative and insert nothing; a result equal to the size appends.
        if (result >= 0 && result <= static_cast<LRESULT>(ticks.size()))
            ticks.insert(ticks.begin() + result, 0);
        break;
    case LB_DELETESTRING:
        // LB_DELETESTRING returns the number of items left, so the position has to come from
        // wParam.
        if (result != LB_ERR && static_cast<std::size_t>(wParam) < ticks.size())
            ticks.erase(ticks.begin() + static_cast<std::ptrdiff_t>(wParam));
        break;
    case LB_RESETCONTENT: ticks.clear(); break;
    default: break;
    }
    // Whatever happened above, the vector ends up as long as the list; entries added here are
    // unticked.
    ticks.resize(static_cast<std::size_t>(std::max(0, TickListBoxTickCount(hwnd))), 0);
}

} // namespace

LRESULT TickListBoxWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    // The styles are set before the list box sees the message. LBS_HASSTRINGS keeps the texts in
    // the list box, from where TickDrawItem reads them back.
    case WM_NCCREATE:
        // Drawn here: the list box asks this window to draw its items.
        (void)SetWindowLong(hwnd, GWL_STYLE,
                            static_cast<long>(StyleOf(hwnd) | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOTIFY));
        break;
    case WM_CREATE:
    {
        // The list box must exist before it can be told to notify this window; from then on its
        // draw requests and WM_COMMAND messages arrive in this procedure.
        const LRESULT made = ListBoxWindowProc(hwnd, message, wParam, lParam);
        (void)ListBoxWindowProc(hwnd, LBM_SETNOTIFYWINDOW, reinterpret_cast<WPARAM>(hwnd), 0);
        TicksOf(hwnd).clear();
        return made;
    }
    case WM_NCDESTROY: TickStates().erase(hwnd); break;
    case WM_DRAWITEM:
        TickDrawItem(hwnd, *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        return 1;
    // The structure is left untouched, so the item height stays as the sender filled it in.
    case WM_MEASUREITEM: return 1;
    case WM_COMMAND:
        // The list box's own notifications, passed on as this control's.
        if (reinterpret_cast<HWND>(lParam) == hwnd)
            return SendMessage(GetParent(hwnd), message, wParam, lParam);
        break;
    // Setting a tick by message repaints but sends no TLBN_CHECKCHANGE, unlike a click or Space.
    case TLB_SETCHECK:
    {
        std::vector<char>& ticks = TicksOf(hwnd);
        const int item = static_cast<int>(static_cast<std::intptr_t>(wParam));
        if (item == -1)
            std::fill(ticks.begin(), ticks.end(), lParam ? 1 : 0);
        else if (item >= 0 && item < static_cast<int>(ticks.size()))
            ticks[static_cast<std::size_t>(item)] = lParam ? 1 : 0;
        else
            return LB_ERR;
        Redraw(hwnd);
        return 0;
    }
    case TLB_GETCHECK:
    {
        const std::vector<char>& ticks = TicksOf(hwnd);
        // wParam is unsigned, so -1 becomes a huge index and yields LB_ERR.
        return wParam < ticks.size() ? ticks[wParam] : LB_ERR;
    }
    case WM_LBUTTONDOWN:
    {
        // The list box handles the press first, so the selection is dealt with before the tick
        // flips.
        const LRESULT result = ListBoxWindowProc(hwnd, message, wParam, lParam);
        const Point at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        // The box and its gap are 11 + 5 = 16 pixels wide, so x from 0 to 15 counts as a click on
        // the box.
        if (at.x < TickBoxRoom)
        {
            const LRESULT hit = ListBoxWindowProc(hwnd, LB_ITEMFROMPOINT, 0, lParam);
            // A non-zero high word means the point lies outside the items and the low word is just
            // the nearest one, so clicks below the last item flip nothing.
            if (HIWORD(static_cast<std::uintptr_t>(hit)) == 0)
                TickFlip(hwnd, LOWORD(static_cast<std::uintptr_t>(hit)));
        }
        return result;
    }
    case WM_CHAR:
        if (wParam == ' ')
        {
            // Each selected item flips on its own and sends its own notification, so a mixed
            // selection stays mixed. Space is not passed on to the list box.
            const int count = TickListBoxTickCount(hwnd);
            for (int item = 0; item < count; ++item)
                if (ListBoxWindowProc(hwnd, LB_GETSEL, static_cast<WPARAM>(item), 0) > 0)
                    TickFlip(hwnd, item);
            return 0;
        }
        break;
    case LB_ADDSTRING:
    case LB_INSERTSTRING:
    case LB_DELETESTRING:
    case LB_RESETCONTENT:
    {
        const LRESULT result = ListBoxWindowProc(hwnd, message, wParam, lParam);
        TickFollowItems(hwnd, message, wParam, result);
        return result;
    }
    default: break;
    }
    return ListBoxWindowProc(hwnd, message, wParam, lParam);
}

bool RegisterTickListBoxClass()
{
    return RegisterControlClass(TickListBoxClassName, TickListBoxWindowProc, CS_DBLCLKS);
}

void SetTickListCheck(HWND list, int item, bool ticked)
{
    (void)SendMessage(list, TLB_SETCHECK, static_cast<WPARAM>(static_cast<std::intptr_t>(item)), ticked ? 1 : 0);
}

bool GetTickListCheck(HWND list, int item)
{
    // LB_ERR for a bad item reads as not ticked.
    return SendMessage(list, TLB_GETCHECK, static_cast<WPARAM>(item), 0) == 1;
}

} // namespace platform

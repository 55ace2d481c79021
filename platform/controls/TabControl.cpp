/*
 * Keeps a row of text tabs for one window, draws them above a raised page and turns clicks and
 * keys into tab changes. TabControlHandle receives the messages together with the window's
 * TabState. The tab rectangles are not stored: painting, hit testing and TCM_GETITEMRECT each get
 * them from TabRects, so they agree as long as that function alone decides the layout. Choices by
 * the user go through TabControlChoose, which asks the parent first; changes by message write the
 * state directly and send no notification.
 */
#include "platform/controls/TabControl.h"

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

// Blank pixels on each side of a tab's text, so a tab is 12 pixels wider than its text.
constexpr int TabPadding = 6;

struct Tab
{
    std::string text;
    LPARAM data = 0;
    int image = -1;
};

// The current index is -1 when no tab is chosen, otherwise a valid index into tabs. Each insert
// and delete has to keep that true, because the arrow keys and the painting count from it.
struct TabState
{
    std::vector<Tab> tabs;
    int current = -1;
    bool focused = false;
};

int TabControlCount(const TabState& s) { return static_cast<int>(s.tabs.size()); }
// The range test that stands before the indexing by message parameters; a negative index fails it
// too.
bool TabControlValid(const TabState& s, int i) { return i >= 0 && i < TabControlCount(s); }

// The bottom of the tab row, which is also the top of the page below it. Without a device context
// the text counts as 13 pixels high, giving 13 + 6 + 2 = 21.
int TabControlRowHeight(HWND hwnd)
{
    ClientDC dc(hwnd);
    return (dc ? dc->GetTextMetrics().height : 13) + 2 * 3 + 2;
}

// Lays the tabs side by side from x = 2, one rectangle per tab in the same order, so an index into
// tabs also fits the result. A text 30 pixels wide gives a tab of 30 + 12 = 42: it covers 2 to 44
// and the next tab starts at 44.
std::vector<Rect> TabRects(HWND hwnd, const TabState& s)
{
    std::vector<Rect> rects;
    ClientDC dc(hwnd);
    int h = TabControlRowHeight(hwnd);
    int x = 2;
    for (const Tab& t : s.tabs)
    {
        // Without a device context each character is taken as 8 pixels wide.
        int w = (dc ? dc->GetTextExtent(t.text).cx : 8 * static_cast<int>(t.text.size())) + 2 * TabPadding;
        rects.push_back(Rect{x, 2, x + w, h});
        x += w;
    }
    return rects;
}

// Hands back the parent's answer; only TabControlChoose looks at it, for TCN_SELCHANGING.
LRESULT TabControlNotify(HWND hwnd, int code)
{
    NMHDR header;
    return SendNotify(hwnd, header, code);
}

// A user's choice of a tab: the parent may refuse the change.
void TabControlChoose(HWND hwnd, TabState& s, int index)
{
    // The keys pass current - 1 or current + 1 unchecked, so this test is what stops them at both
    // ends of the row. Choosing the current tab again sends nothing.
    if (!TabControlValid(s, index) || index == s.current)
        return;
    // Asked while current still holds the old tab, so a parent that queries the selection here
    // sees the tab being left, and in TCN_SELCHANGE the new one.
    if (TabControlNotify(hwnd, TCN_SELCHANGING))
        return;
    s.current = index;
    Redraw(hwnd);
    TabControlNotify(hwnd, TCN_SELCHANGE);
}

// Writes only the fields named in the mask and leaves the rest of the caller's record alone.
void TabControlFillItem(const Tab& t, TCITEM* item)
{
    if ((item->mask & TCIF_TEXT) && item->pszText && item->cchTextMax > 0)
    {
        // Leaves room for the terminator: with cchTextMax 8 at most 7 characters are copied. The
        // test for a size above zero matters, since 0 - 1 cast to size_t would become a huge
        // limit.
        size_t n = std::min(t.text.size(), static_cast<size_t>(item->cchTextMax - 1));
        std::memcpy(item->pszText, t.text.data(), n);
        item->pszText[n] = 0;
    }
    if (item->mask & TCIF_IMAGE)
        item->iImage = t.image;
    if (item->mask & TCIF_PARAM)
        item->lParam = t.data;
}

// Changes only the masked fields. TCM_SETITEM therefore keeps the others as they were, while
// TCM_INSERTITEM starts from a fresh Tab and gets image -1 and data 0 for what is not given. The
// text is copied into the tab's own string.
void TabControlApply(Tab& t, const TCITEM& item)
{
    if ((item.mask & TCIF_TEXT) && item.pszText)
        t.text = item.pszText;
    if (item.mask & TCIF_IMAGE)
        t.image = item.iImage;
    if (item.mask & TCIF_PARAM)
        t.data = item.lParam;
}

void TabControlPaint(HWND hwnd, TabState& s)
{
    PaintScope paint(hwnd);
    if (!paint)
        return;
    HDC dc = paint.Dc();
    Rect client = paint.Client();
    dc->FillRect(client, GetSysColor(COLOR_3DFACE));
    dc->SelectFont(ControlFont(hwnd));
    int h = TabControlRowHeight(hwnd);
    // The page is drawn before the tabs: the current tab reaches one pixel into it and must cover
    // that piece of its edge.
    Rect page{client.left, h, client.right, client.bottom};
    dc->DrawEdge(page, EDGE_RAISED, BF_RECT);
    auto rects = TabRects(hwnd, s);
    dc->SetBkMode(TRANSPARENT);
    for (int i = 0; i < TabControlCount(s); ++i)
    {
        Rect r = rects[static_cast<size_t>(i)];
        // The current tab is drawn larger than its rectangle from TabRects; hit testing still uses
        // the plain one.
        bool current = i == s.current;
        if (current)
        {
            r.Inflate(2, 0);
            r.top -= 2;
            r.bottom += 1;  // joins the page below
        }
        dc->FillRect(r, GetSysColor(COLOR_3DFACE));
        Rect edge = r;
        dc->DrawEdge(edge, EDGE_RAISED, BF_LEFT | BF_TOP | BF_RIGHT | BF_SOFT);
        dc->SetTextColor(GetSysColor(IsWindowEnabled(hwnd) ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
        Rect text = r;
        dc->DrawText(s.tabs[static_cast<size_t>(i)].text, text, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
        if (current && s.focused)
        {
            Rect f = r;
            f.Inflate(-3, -3);
            dc->DrawFocusRect(f);
        }
    }
}

// Converts in place between the window's rectangle and the display area, the two branches undoing
// each other. With a row height of 21, a window of 0,0,200,100 shrinks to 4,4,196,96 and its top
// then moves down 19 to 23, just inside the page that starts at 21.
LRESULT AdjustRect(HWND hwnd, WPARAM larger, Rect* r)
{
    if (!r)
        return 0;
    int h = TabControlRowHeight(hwnd);
    if (larger)
    {
        r->Inflate(4, 4);
        r->top -= h - 2;
    }
    else
    {
        r->Inflate(-4, -4);
        r->top += h - 2;
    }
    return 0;
}

LRESULT TabControlHandle(HWND hwnd, TabState& s, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The signed cast keeps an index of -1 negative, so that the range checks reject it. Messages
    // that carry something else in wParam do not use it.
    int index = static_cast<int>(static_cast<std::intptr_t>(wParam));
    switch (message)
    {
    case TCM_GETITEMCOUNT: return TabControlCount(s);
    case TCM_INSERTITEM:
    {
        auto* item = reinterpret_cast<const TCITEM*>(lParam);
        if (!item || index < 0)
            return -1;
        // An index past the end appends.
        index = std::min(index, TabControlCount(s));
        Tab t;
        TabControlApply(t, *item);
        s.tabs.insert(s.tabs.begin() + index, t);
        // The selection stays on the same tab: with tab 1 current, an insert at 1 moves it to 2.
        // If nothing was current, the first tab in the row becomes so.
        if (s.current < 0)
            s.current = 0;
        else if (s.current >= index && TabControlCount(s) > 1)
            ++s.current;
        Redraw(hwnd);
        return index;
    }
    case TCM_SETITEM:
        if (!TabControlValid(s, index) || !lParam)
            return 0;
        TabControlApply(s.tabs[static_cast<size_t>(index)], *reinterpret_cast<const TCITEM*>(lParam));
        Redraw(hwnd);
        return 1;
    case TCM_GETITEM:
        if (!TabControlValid(s, index) || !lParam)
            return 0;
        TabControlFillItem(s.tabs[static_cast<size_t>(index)], reinterpret_cast<TCITEM*>(lParam));
        return 1;
    case TCM_DELETEITEM:
        if (!TabControlValid(s, index))
            return 0;
        s.tabs.erase(s.tabs.begin() + index);
        // Deleting the current tab leaves none chosen, and the parent is not told. Deleting one
        // before it moves the index down so that it still names the same tab.
        if (s.current == index)
            s.current = -1;
        else if (s.current > index)
            --s.current;
        Redraw(hwnd);
        return 1;
    case TCM_DELETEALLITEMS: s.tabs.clear(); s.current = -1; Redraw(hwnd); return 1;
    case TCM_GETCURSEL:
    case TCM_GETCURFOCUS: return s.current;
    case TCM_SETCURSEL:
    case TCM_SETCURFOCUS:
    {
        // A program's own choice needs no consent and sends no notification. Only TCM_SETCURSEL
        // answers with the former index, which is -1 if there was none.
        if (!TabControlValid(s, index))
            return -1;
        int old = s.current;
        s.current = index;
        Redraw(hwnd);
        return message == TCM_SETCURSEL ? old : 0;
    }
    case TCM_GETITEMRECT:
    {
        if (!TabControlValid(s, index) || !lParam)
            return 0;
        *reinterpret_cast<Rect*>(lParam) = TabRects(hwnd, s)[static_cast<size_t>(index)];
        return 1;
    }
    case TCM_HITTEST:
    {
        auto* info = reinterpret_cast<TCHITTESTINFO*>(lParam);
        if (!info)
            return -1;
        auto rects = TabRects(hwnd, s);
        for (int i = 0; i < TabControlCount(s); ++i)
            if (rects[static_cast<size_t>(i)].Contains(info->pt))
            {
                info->flags = TCHT_ONITEM;
                return i;
            }
        info->flags = TCHT_NOWHERE;
        return -1;
    }
    case TCM_ADJUSTRECT: return AdjustRect(hwnd, wParam, reinterpret_cast<Rect*>(lParam));
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_LBUTTONDOWN:
    {
        // Without WS_TABSTOP a click changes the tab but leaves the focus where it is.
        if ((StyleOf(hwnd) & WS_TABSTOP) && GetFocus() != hwnd)
            SetFocus(hwnd);
        TCHITTESTINFO info;
        info.pt = Point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        // Uses the control's own hit test message, so a click and a program's query find the same
        // tab.
        int hit = static_cast<int>(TabControlHandle(hwnd, s, TCM_HITTEST, 0, reinterpret_cast<LPARAM>(&info)));
        if (hit >= 0)
            TabControlChoose(hwnd, s, hit);
        // Sent after any change of tab, and also when the click missed the tabs or the parent
        // refused.
        TabControlNotify(hwnd, NM_CLICK);
        return 0;
    }
    case WM_KEYDOWN:
        if (wParam == VK_LEFT)
            TabControlChoose(hwnd, s, s.current - 1);
        else if (wParam == VK_RIGHT)
            TabControlChoose(hwnd, s, s.current + 1);
        else if (wParam == VK_HOME)
            TabControlChoose(hwnd, s, 0);
        else if (wParam == VK_END)
            TabControlChoose(hwnd, s, TabControlCount(s) - 1);
        // Keys other than the four above are swallowed here as well.
        return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS: s.focused = message == WM_SETFOCUS; Redraw(hwnd); return 0;
    case WM_PAINT: TabControlPaint(hwnd, s); return 0;
    // Reports the background as erased, because painting fills the whole client area itself;
    // erasing first would only add flicker.
    case WM_ERASEBKGND: return 1;
    default: return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

} // namespace

LRESULT TabControlWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DispatchWithState<TabState>(hwnd, message, wParam, lParam, TabControlHandle);
}

bool RegisterTabControlClass() { return RegisterControlClass(TabControlClassName, TabControlWindowProc, CS_DBLCLKS | CS_PARENTDC); }

} // namespace platform

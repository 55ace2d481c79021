/*
 * Implements a toolbar window class on top of a per-window ToolbarState, which ToolbarWindowProc
 * hands to ToolbarHandle with each message. Button messages edit the button list, and
 * ToolbarLayout turns that list into rectangles that painting, hit testing and the tooltip's tools
 * all read. It therefore has to run after a change to the list, to the hidden bits or to the
 * button size. Mouse input goes through ButtonAt to a pressed or hot index, and a completed click
 * ends in ToolbarActivate, which updates check states before sending WM_COMMAND to the parent.
 * Image lists come from two sources, and only the one built here is destroyed here.
 */
#include "platform/controls/bars/Toolbar.h"

#include <algorithm>
#include <vector>

#include "platform/controls/ControlSupport.h"
#include "platform/controls/lists/ImageList.h"
#include "platform/controls/bars/Tooltip.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/image/Bitmap.h"
#include "platform/win/Input.h"
#include "platform/win/Messages.h"
#include "platform/win/SystemMetrics.h"

namespace platform {

namespace {

using namespace controls;

// Used when a separator's iBitmap gives no positive width.
constexpr int SeparatorWidth = 8;
constexpr int TopMargin = 2;       // room for the divider line
constexpr ColorRef StripKey = 0xC0C0C0;  // the background of classic button strips

// The indexes hot and pressed point into buttons and use -1 for none, so code that inserts or
// deletes buttons has to reset them. The rects vector runs parallel to buttons and is rebuilt as a
// whole by ToolbarLayout.
struct ToolbarState
{
    std::vector<TBBUTTON> buttons;
    // The cell size used to cut strips; it can change only while the own list has no images.
    Size bitmap{16, 15};
    Size button{23, 22};
    HIMAGELIST own = nullptr;   // made by TB_ADDBITMAP, destroyed with the toolbar
    HIMAGELIST given = nullptr; // TB_SETIMAGELIST: the caller's
    // Starts at the native size, so buttons can be added without TB_BUTTONSTRUCTSIZE. Once another
    // size is announced, ToolbarInsert refuses to add, since it would read the array with the
    // wrong stride.
    size_t structSize = sizeof(TBBUTTON);
    std::vector<Rect> rects;    // by button, empty for hidden ones
    int hot = -1;
    int pressed = -1;           // the button the mouse went down on
    bool tracking = false;      // TME_LEAVE asked
    HWND tooltip = nullptr;
    std::vector<int> tools;     // command ids given to the tooltip
    ~ToolbarState()
    {
        // The given list stays alive because its owner may still be using it.
        if (own)
            ImageList_Destroy(own);
    }
};

int ToolbarCount(const ToolbarState& s) { return static_cast<int>(s.buttons.size()); }
bool ToolbarValid(const ToolbarState& s, int i) { return i >= 0 && i < ToolbarCount(s); }
bool IsSeparator(const TBBUTTON& b) { return (b.fsStyle & TBSTYLE_SEP) != 0; }
// Decides whether a button can be hot, pressed or clicked; a hidden or disabled one still keeps
// its place in the list.
bool Usable(const TBBUTTON& b) { return !IsSeparator(b) && (b.fsState & TBSTATE_ENABLED) && !(b.fsState & TBSTATE_HIDDEN); }
// A list set by the caller takes precedence, and setting it back to null brings the own list into
// use again.
HIMAGELIST Images(const ToolbarState& s) { return s.given ? s.given : s.own; }

// Separators are passed over, so an id stored in one cannot hide a real button. When two buttons
// share an id the first one wins, and -1 means no match.
int IndexOfCommand(const ToolbarState& s, WPARAM command)
{
    for (int i = 0; i < ToolbarCount(s); ++i)
        if (!IsSeparator(s.buttons[static_cast<size_t>(i)]) &&
            s.buttons[static_cast<size_t>(i)].idCommand == static_cast<int>(command))
            return i;
    return -1;
}

// For a separator iBitmap is a width and not an image index: 12 gives 12 pixels, while 0 or a
// negative value gives the default 8.
int Width(const ToolbarState& s, const TBBUTTON& b)
{
    if (IsSeparator(b))
        return b.iBitmap > 0 ? b.iBitmap : SeparatorWidth;
    return s.button.cx;
}

// Tooltip tools follow the buttons' places.
void UpdateTools(HWND hwnd, ToolbarState& s)
{
    // The tooltip can be destroyed independently of the toolbar, so the handle is tested before
    // each use.
    if (!s.tooltip || !IsWindow(s.tooltip))
        return;
    // Removal goes by the remembered ids and not by the buttons, because a button may already have
    // been erased from the list when this runs.
    for (int id : s.tools)
    {
        TOOLINFO tool;
        tool.hwnd = hwnd;
        tool.uId = static_cast<UINT_PTR>(id);
        SendMessage(s.tooltip, TTM_DELTOOL, 0, reinterpret_cast<LPARAM>(&tool));
    }
    s.tools.clear();
    for (size_t i = 0; i < s.buttons.size(); ++i)
    {
        const TBBUTTON& b = s.buttons[i];
        // The tooltip identifies a tool by window and id together, so a second button with the
        // same command id could not be registered. Hidden buttons have zero width here and get no
        // tool.
        if (IsSeparator(b) || s.rects[i].Width() == 0 || std::count(s.tools.begin(), s.tools.end(), b.idCommand))
            continue;
        TOOLINFO tool;
        tool.hwnd = hwnd;
        tool.uId = static_cast<UINT_PTR>(b.idCommand);
        tool.rect = s.rects[i];
        // The text is asked for when a tip is about to show, so the toolbar stores no strings for
        // it.
        tool.lpszText = LPSTR_TEXTCALLBACK;
        // Only accepted tools are remembered, which keeps the list equal to what must be removed
        // next time.
        if (SendMessage(s.tooltip, TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&tool)))
            s.tools.push_back(b.idCommand);
    }
}

// Places the buttons in rows; a wrapable bar starts a new row where the width ends.
int ToolbarLayout(HWND hwnd, ToolbarState& s)
{
    Rect client;
    GetClientRect(hwnd, &client);
    bool wrap = (StyleOf(hwnd) & TBSTYLE_WRAPABLE) != 0;
    int x = 0, y = TopMargin, rows = 0;
    // Everything starts empty, so a hidden button skipped below is left with zero width, the mark
    // that other code tests for.
    s.rects.assign(s.buttons.size(), Rect{});
    for (size_t i = 0; i < s.buttons.size(); ++i)
    {
        const TBBUTTON& b = s.buttons[i];
        if (b.fsState & TBSTATE_HIDDEN)
            continue;
        int w = Width(s, b);
        // The test x > 0 keeps a button wider than the bar from opening row after row; it is
        // placed at the left edge instead. With a client width of 60 and 23-pixel buttons, the
        // third would end at 69 and so moves to x 0, y 24. A separator does not start a new row by
        // itself.
        if (wrap && x > 0 && x + w > client.right && !IsSeparator(b))
        {
            x = 0;
            y += s.button.cy;
        }
        // Counted from the row a button really occupies, before its wrap state moves y on, so a
        // wrap on the last button adds no empty row. With 22-pixel rows, y 24 gives (24 - 2) / 22
        // + 1 = 2.
        rows = std::max(rows, (y - TopMargin) / s.button.cy + 1);
        s.rects[i] = Rect{x, y, x + w, y + s.button.cy};
        x += w;
        // An explicit break applies after the button that carries it, whether or not the bar has
        // the wrapable style.
        if (b.fsState & TBSTATE_WRAP)
        {
            x = 0;
            y += s.button.cy;
        }
    }
    // Has to follow the loop, since the tools copy the new rectangles.
    UpdateTools(hwnd, s);
    Redraw(hwnd);
    // A bar with no visible buttons still counts as one row, so AutoSize gives it a usable height.
    return std::max(rows, 1);
}

// Lays the buttons out once to learn the row count, sizes the window from it, then lays them out
// again for the width it ended up with.
void AutoSize(HWND hwnd, ToolbarState& s)
{
    int rows = ToolbarLayout(hwnd, s);
    DWORD style = StyleOf(hwnd);
    HWND parent = GetParent(hwnd);
    // The buttons have been placed by now even if the window itself must not be resized.
    if ((style & CCS_NORESIZE) || !parent)
        return;
    Rect area;
    GetClientRect(parent, &area);
    Rect now;
    GetWindowRect(hwnd, &now);
    // GetWindowRect answers in screen coordinates, while a child window is positioned in its
    // parent's client coordinates.
    Point at{now.left, now.top};
    ScreenToClient(parent, &at);
    // One row of 22-pixel buttons gives 2 + 22 + 2 = 26 pixels, the last 2 being a margin under
    // the buttons.
    int height = TopMargin + rows * s.button.cy + 2;
    int y = (style & CCS_BOTTOM) == CCS_BOTTOM ? area.bottom - height : 0;
    if (style & CCS_NOMOVEY)
        y = at.y;
    int x = 0, width = area.right;
    // Without parent alignment the bar keeps its position and width, and only the height follows
    // the rows.
    if (style & CCS_NOPARENTALIGN)
    {
        x = at.x;
        y = at.y;
        width = now.Width();
    }
    SetWindowPos(hwnd, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    ToolbarLayout(hwnd, s);
}

// The run of adjacent check-group buttons around i.
std::pair<int, int> GroupOf(const ToolbarState& s, int i)
{
    // The style is compared with the full mask because the check-group value combines several
    // bits, and a plain check button shares one of them. The index test also stops the search at
    // both ends of the list.
    auto inGroup = [&](int j) {
        return ToolbarValid(s, j) && (s.buttons[static_cast<size_t>(j)].fsStyle & TBSTYLE_CHECKGROUP) == TBSTYLE_CHECKGROUP;
    };
    // With group buttons at 3, 4 and 5, starting from 4 gives {3, 5}. A separator or a button of
    // another style ends the run, which is how two groups can sit in one bar.
    int first = i, last = i;
    while (inGroup(first - 1))
        --first;
    while (inGroup(last + 1))
        ++last;
    return {first, last};
}

// Checking a group button first clears the whole run, itself included, and then sets its own bit,
// so one remains checked. Unchecking touches just this button and can leave a group with none
// checked.
void Check(HWND hwnd, ToolbarState& s, int i, bool on)
{
    TBBUTTON& b = s.buttons[static_cast<size_t>(i)];
    if (on && (b.fsStyle & TBSTYLE_CHECKGROUP) == TBSTYLE_CHECKGROUP)
    {
        auto [first, last] = GroupOf(s, i);
        for (int j = first; j <= last; ++j)
            s.buttons[static_cast<size_t>(j)].fsState &= static_cast<BYTE>(~TBSTATE_CHECKED);
    }
    if (on)
        b.fsState |= TBSTATE_CHECKED;
    else
        b.fsState &= static_cast<BYTE>(~TBSTATE_CHECKED);
    Redraw(hwnd);
}

// A finished click: check buttons change, then the parent hears the command.
void ToolbarActivate(HWND hwnd, ToolbarState& s, int i)
{
    TBBUTTON& b = s.buttons[static_cast<size_t>(i)];
    // The group test comes first because group buttons also carry the check bit and would
    // otherwise toggle. Clicking a group button that is already checked leaves it checked.
    if ((b.fsStyle & TBSTYLE_CHECKGROUP) == TBSTYLE_CHECKGROUP)
        Check(hwnd, s, i, true);
    else if (b.fsStyle & TBSTYLE_CHECK)
        Check(hwnd, s, i, !(b.fsState & TBSTATE_CHECKED));
    // The button reference must not be used after the send: the parent's handler may insert or
    // delete buttons, which can move the vector's storage.
    int command = b.idCommand;
    SendMessage(GetParent(hwnd), WM_COMMAND, MAKEWPARAM(static_cast<unsigned>(command), BN_CLICKED),
                reinterpret_cast<LPARAM>(hwnd));
}

// Buttons ---------------------------------------------------------------------

bool ToolbarInsert(HWND hwnd, ToolbarState& s, int index, const TBBUTTON* buttons, int count)
{
    if (!buttons || count <= 0 || s.structSize != sizeof(TBBUTTON))
        return false;
    // Any index outside the list appends, which is why TB_ADDBUTTONS can simply pass -1.
    index = index < 0 || index > ToolbarCount(s) ? ToolbarCount(s) : index;
    s.buttons.insert(s.buttons.begin() + index, buttons, buttons + count);
    // Buttons from index onwards shift to the right, so a hot index there would point at a
    // different button; one before it stays correct.
    if (s.hot >= index)
        s.hot = -1;
    s.pressed = -1;
    ToolbarLayout(hwnd, s);
    return true;
}

// Returns the index of the strip's first image in the own list, which callers add to their image
// numbers, or -1 on failure. Only strips passed by pointer are accepted; a module handle is
// refused.
int AddBitmap(ToolbarState& s, int count, const TBADDBITMAP* add)
{
    if (!add || add->hInst || !add->nID)
        return -1;
    const Bitmap* strip = reinterpret_cast<const Bitmap*>(add->nID);
    if (!s.own)
        s.own = ImageList_Create(s.bitmap.cx, s.bitmap.cy, ILC_COLOR32 | ILC_MASK, 4, 4);
    // The count before adding is the base for trimming. With 3 images present, a strip yielding 5
    // and a count of 4, images are removed from the end until 7 remain, so earlier indexes do not
    // change. A count of zero or less keeps them all.
    int before = ImageList_GetImageCount(s.own);
    int first = strip->IsOpaque() ? ImageList_AddMasked(s.own, strip, StripKey) : ImageList_Add(s.own, strip, nullptr);
    if (first < 0)
        return -1;
    // The count given says how many of the strip's images are buttons.
    while (count > 0 && ImageList_GetImageCount(s.own) > before + count)
        (void)ImageList_Remove(s.own, ImageList_GetImageCount(s.own) - 1);
    return first;
}

LRESULT StateMessage(HWND hwnd, ToolbarState& s, UINT message, WPARAM wParam, LPARAM lParam)
{
    int i = IndexOfCommand(s, wParam);
    // An unknown command id gives -1 for TB_GETSTATE, because 0 is a valid state there; the other
    // messages report 0.
    if (i < 0)
        return message == TB_GETSTATE ? -1 : 0;
    TBBUTTON& b = s.buttons[static_cast<size_t>(i)];
    // Changes one bit and redraws, but does no layout, so the hidden bit needs a ToolbarLayout
    // call afterwards.
    auto set = [&](BYTE bit, bool on) {
        b.fsState = on ? static_cast<BYTE>(b.fsState | bit) : static_cast<BYTE>(b.fsState & ~bit);
        Redraw(hwnd);
        return 1;
    };
    bool on = LOWORD(static_cast<std::uintptr_t>(lParam)) != 0;
    switch (message)
    {
    case TB_CHECKBUTTON: Check(hwnd, s, i, on); return 1;
    case TB_ENABLEBUTTON:
        if (!on && s.pressed == i)
            s.pressed = -1;
        return set(TBSTATE_ENABLED, on);
    case TB_PRESSBUTTON: return set(TBSTATE_PRESSED, on);
    case TB_HIDEBUTTON: set(TBSTATE_HIDDEN, on); ToolbarLayout(hwnd, s); return 1;
    case TB_ISBUTTONENABLED: return (b.fsState & TBSTATE_ENABLED) != 0;
    case TB_ISBUTTONCHECKED: return (b.fsState & TBSTATE_CHECKED) != 0;
    case TB_ISBUTTONPRESSED: return (b.fsState & TBSTATE_PRESSED) != 0;
    case TB_ISBUTTONHIDDEN: return (b.fsState & TBSTATE_HIDDEN) != 0;
    case TB_GETSTATE: return b.fsState;
    case TB_SETSTATE:
    {
        // The exclusive or leaves the hidden bit set only if the old and new states differ in it,
        // so it must be worked out before the state is overwritten. The layout runs only in that
        // case.
        bool hidden = ((b.fsState ^ static_cast<BYTE>(lParam)) & TBSTATE_HIDDEN) != 0;
        b.fsState = static_cast<BYTE>(lParam);
        if (hidden)
            ToolbarLayout(hwnd, s);
        Redraw(hwnd);
        return 1;
    }
    default: return 0;
    }
}

// Painting --------------------------------------------------------------------

void PaintChecked(DeviceContext& dc, const Rect& r)
{
    // The classic checked face: a fine check of highlight and face.
    auto tile = Bitmap::Create(2, 2);
    // The tile is only decoration: if it cannot be made, the button keeps the plain face colour
    // already painted.
    if (!tile)
        return;
    std::uint32_t light = ArgbFromColorRef(GetSysColor(COLOR_3DHILIGHT));
    std::uint32_t face = ArgbFromColorRef(GetSysColor(COLOR_3DFACE));
    // Equal colours lie on the diagonals, so neighbouring pixels still differ where one copy of
    // the tile meets the next.
    tile->SetPixel(0, 0, light);
    tile->SetPixel(1, 1, light);
    tile->SetPixel(1, 0, face);
    tile->SetPixel(0, 1, face);
    if (auto brush = CreatePatternBrush(tile))
        dc.FillRect(r, *brush);
}

void ToolbarPaintButton(HWND hwnd, const ToolbarState& s, DeviceContext& dc, int i)
{
    const TBBUTTON& b = s.buttons[static_cast<size_t>(i)];
    Rect r = s.rects[static_cast<size_t>(i)];
    bool flat = (StyleOf(hwnd) & TBSTYLE_FLAT) != 0;
    if (IsSeparator(b))
    {
        if (flat)
        {
            // Centres a strip two pixels wide: a separator from 46 to 54 gets its line between 49
            // and 51. A bar without the flat style shows only a gap.
            Rect line{r.left + r.Width() / 2 - 1, r.top + 1, r.left + r.Width() / 2 + 1, r.bottom - 1};
            dc.DrawEdge(line, EDGE_ETCHED, BF_LEFT);
        }
        return;
    }
    bool enabled = (b.fsState & TBSTATE_ENABLED) != 0;
    bool down = (b.fsState & TBSTATE_PRESSED) != 0;
    bool checked = (b.fsState & TBSTATE_CHECKED) != 0;
    // While held down, a checked button drops the pattern, so the press is visible even though
    // both states use a sunken edge.
    if (checked && !down)
        PaintChecked(dc, r);
    Rect edge = r;
    if (down || checked)
        dc.DrawEdge(edge, flat ? BDR_SUNKENOUTER : EDGE_SUNKEN, BF_RECT);
    else if (!flat)
        dc.DrawEdge(edge, EDGE_RAISED, BF_RECT | BF_SOFT);
    else if (i == s.hot && enabled)
        dc.DrawEdge(edge, BDR_RAISEDINNER, BF_RECT);
    HIMAGELIST images = Images(s);
    int cx = 0, cy = 0;
    if (!images || !ImageList_GetIconSize(images, &cx, &cy))
        return;
    // The image moves one pixel right and down with the sunken face. A 16-pixel image in a
    // 23-pixel button starts at offset 3, or at 4 when down or checked.
    int shift = down || checked ? 1 : 0;
    int x = r.left + (r.Width() - cx) / 2 + shift;
    int y = r.top + (r.Height() - cy) / 2 + shift;
    if (enabled)
        ImageList_Draw(images, b.iBitmap, &dc, x, y, ILD_TRANSPARENT);
    else
        ImageList_DrawDisabled(images, b.iBitmap, &dc, x, y);
}

void ToolbarPaint(HWND hwnd, const ToolbarState& s)
{
    PaintScope paint(hwnd);
    if (!paint)
        return;
    HDC dc = paint.Dc();
    Rect client = paint.Client();
    // The whole client area is filled here because WM_ERASEBKGND paints nothing.
    dc->FillRect(client, GetSysColor(COLOR_BTNFACE));
    if (!(StyleOf(hwnd) & CCS_NODIVIDER))
    {
        Rect line{client.left, client.top, client.right, client.top + 2};
        dc->DrawEdge(line, EDGE_ETCHED, BF_TOP);
    }
    for (int i = 0; i < ToolbarCount(s) && i < static_cast<int>(s.rects.size()); ++i)
        if (s.rects[static_cast<size_t>(i)].Width() > 0)
            ToolbarPaintButton(hwnd, s, *dc, i);
}

// Mouse -----------------------------------------------------------------------

int ButtonAt(const ToolbarState& s, Point p)
{
    for (size_t i = 0; i < s.rects.size() && i < s.buttons.size(); ++i)
        if (s.rects[i].Contains(p) && !IsSeparator(s.buttons[i]))
            return static_cast<int>(i);
    return -1;
}

// Mouse moves arrive constantly, so an unchanged index returns without a redraw.
void SetHot(HWND hwnd, ToolbarState& s, int i)
{
    if (i == s.hot)
        return;
    s.hot = i;
    Redraw(hwnd);
}

// Mouse messages go to the toolbar's window, so the tooltip learns of them only through this
// relay.
void ToolbarRelay(HWND hwnd, const ToolbarState& s, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!s.tooltip || !IsWindow(s.tooltip))
        return;
    MSG msg;
    msg.hwnd = hwnd;
    msg.message = message;
    msg.wParam = wParam;
    msg.lParam = lParam;
    SendMessage(s.tooltip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&msg));
}

LRESULT ToolbarMouse(HWND hwnd, ToolbarState& s, UINT message, WPARAM wParam, LPARAM lParam)
{
    ToolbarRelay(hwnd, s, message, wParam, lParam);
    Point p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    int at = ButtonAt(s, p);
    bool usable = ToolbarValid(s, at) && Usable(s.buttons[static_cast<size_t>(at)]);
    switch (message)
    {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        if (!usable)
            return 0;
        s.pressed = at;
        s.buttons[static_cast<size_t>(at)].fsState |= TBSTATE_PRESSED;
        // Capture makes the button release arrive here even if the mouse has left the toolbar by
        // then.
        SetCapture(hwnd);
        Redraw(hwnd);
        return 0;
    case WM_MOUSEMOVE:
        // A leave request works once, so the flag keeps one pending, and WM_MOUSELEAVE clears it
        // for the next entry.
        if ((StyleOf(hwnd) & TBSTYLE_FLAT) && !s.tracking)
        {
            TRACKMOUSEEVENT track;
            track.dwFlags = TME_LEAVE;
            track.hwndTrack = hwnd;
            s.tracking = TrackMouseEvent(&track);
        }
        if (StyleOf(hwnd) & TBSTYLE_FLAT)
            SetHot(hwnd, s, usable ? at : -1);
        if (ToolbarValid(s, s.pressed))
        {
            // The pressed button shows down only while the mouse is on it.
            TBBUTTON& b = s.buttons[static_cast<size_t>(s.pressed)];
            BYTE now = at == s.pressed ? static_cast<BYTE>(b.fsState | TBSTATE_PRESSED)
                                       : static_cast<BYTE>(b.fsState & ~TBSTATE_PRESSED);
            if (now != b.fsState)
            {
                b.fsState = now;
                Redraw(hwnd);
            }
        }
        return 0;
    case WM_LBUTTONUP:
    {
        // Both steps come before ReleaseCapture, which sends WM_CAPTURECHANGED back to this
        // window. That handler resets the pressed index, so the local copy is what survives to
        // finish the click.
        int pressed = s.pressed;
        s.pressed = -1;
        if (GetCapture() == hwnd)
            ReleaseCapture();
        if (!ToolbarValid(s, pressed))
            return 0;
        s.buttons[static_cast<size_t>(pressed)].fsState &= static_cast<BYTE>(~TBSTATE_PRESSED);
        Redraw(hwnd);
        // Releasing elsewhere cancels the click, and so does a button that became disabled or
        // hidden during the press. Activation comes last because the parent's handler may change
        // the buttons.
        if (at == pressed && Usable(s.buttons[static_cast<size_t>(pressed)]))
            ToolbarActivate(hwnd, s, pressed);
        return 0;
    }
    default: return 0;
    }
}

// Messages --------------------------------------------------------------------

void ToolbarCreate(HWND hwnd, ToolbarState& s)
{
    // The toolbar is passed as the popup's owner, which WM_DESTROY later checks to tell this
    // tooltip from one supplied by a caller.
    if (StyleOf(hwnd) & TBSTYLE_TOOLTIPS)
        s.tooltip = CreateWindowEx(WS_EX_TOPMOST, TooltipClassName, "", WS_POPUP, 0, 0, 0, 0, hwnd, nullptr, nullptr,
                                   nullptr);
    AutoSize(hwnd, s);
}

LRESULT ButtonMessage(HWND hwnd, ToolbarState& s, UINT message, WPARAM wParam, LPARAM lParam)
{
    int index = static_cast<int>(static_cast<std::intptr_t>(wParam));
    switch (message)
    {
    case TB_BUTTONSTRUCTSIZE: s.structSize = static_cast<size_t>(wParam); return 0;
    case TB_ADDBUTTONS:
        return ToolbarInsert(hwnd, s, -1, reinterpret_cast<const TBBUTTON*>(lParam), static_cast<int>(wParam));
    case TB_INSERTBUTTON: return ToolbarInsert(hwnd, s, index, reinterpret_cast<const TBBUTTON*>(lParam), 1);
    case TB_DELETEBUTTON:
        if (!ToolbarValid(s, index))
            return 0;
        // Later buttons move down by one, so the stored indexes are dropped instead of being
        // adjusted.
        s.buttons.erase(s.buttons.begin() + index);
        s.hot = -1;
        s.pressed = -1;
        ToolbarLayout(hwnd, s);
        return 1;
    case TB_GETBUTTON:
        if (!ToolbarValid(s, index) || !lParam)
            return 0;
        *reinterpret_cast<TBBUTTON*>(lParam) = s.buttons[static_cast<size_t>(index)];
        return 1;
    case TB_BUTTONCOUNT: return ToolbarCount(s);
    case TB_COMMANDTOINDEX: return IndexOfCommand(s, wParam);
    case TB_GETITEMRECT:
    case TB_GETRECT:
    {
        // TB_GETRECT takes a command id and TB_GETITEMRECT an index. An unknown id becomes -1 and
        // fails the range test; a hidden button has no width and also returns 0.
        int i = message == TB_GETRECT ? IndexOfCommand(s, wParam) : index;
        if (!ToolbarValid(s, i) || !lParam || static_cast<size_t>(i) >= s.rects.size() || s.rects[static_cast<size_t>(i)].Width() == 0)
            return 0;
        *reinterpret_cast<Rect*>(lParam) = s.rects[static_cast<size_t>(i)];
        return 1;
    }
    default: return 0;
    }
}

LRESULT ToolbarHandle(HWND hwnd, ToolbarState& s, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case TB_BUTTONSTRUCTSIZE:
    case TB_ADDBUTTONS:
    case TB_INSERTBUTTON:
    case TB_DELETEBUTTON:
    case TB_GETBUTTON:
    case TB_BUTTONCOUNT:
    case TB_COMMANDTOINDEX:
    case TB_GETITEMRECT:
    case TB_GETRECT: return ButtonMessage(hwnd, s, message, wParam, lParam);
    case TB_CHECKBUTTON:
    case TB_ENABLEBUTTON:
    case TB_PRESSBUTTON:
    case TB_HIDEBUTTON:
    case TB_ISBUTTONENABLED:
    case TB_ISBUTTONCHECKED:
    case TB_ISBUTTONPRESSED:
    case TB_ISBUTTONHIDDEN:
    case TB_GETSTATE:
    case TB_SETSTATE: return StateMessage(hwnd, s, message, wParam, lParam);
    case TB_ADDBITMAP: return AddBitmap(s, static_cast<int>(wParam), reinterpret_cast<const TBADDBITMAP*>(lParam));
    case TB_SETIMAGELIST:
    {
        // The previous list goes back to the caller, who remains responsible for destroying it.
        HIMAGELIST old = s.given;
        s.given = reinterpret_cast<HIMAGELIST>(lParam);
        Redraw(hwnd);
        return reinterpret_cast<LRESULT>(old);
    }
    case TB_GETIMAGELIST: return reinterpret_cast<LRESULT>(Images(s));
    case TB_SETBITMAPSIZE:
    {
        int cx = LOWORD(static_cast<std::uintptr_t>(lParam)), cy = HIWORD(static_cast<std::uintptr_t>(lParam));
        // The strip's images are cut at this size, so it holds only before the first one.
        if (cx < 1 || cy < 1 || cx > MaxImageSide || cy > MaxImageSide || ImageList_GetImageCount(s.own) > 0)
            return 0;
        s.bitmap = Size{cx, cy};
        if (s.own)
            (void)ImageList_SetIconSize(s.own, cx, cy);
        return 1;
    }
    case TB_SETBUTTONSIZE:
    {
        int cx = LOWORD(static_cast<std::uintptr_t>(lParam)), cy = HIWORD(static_cast<std::uintptr_t>(lParam));
        if (cx < 1 || cy < 1)
            return 0;
        s.button = Size{cx, cy};
        ToolbarLayout(hwnd, s);
        return 1;
    }
    case TB_GETBUTTONSIZE: return static_cast<LRESULT>(MAKELONG(static_cast<unsigned>(s.button.cx), static_cast<unsigned>(s.button.cy)));
    case TB_AUTOSIZE: AutoSize(hwnd, s); return 0;
    case TB_GETTOOLTIPS: return reinterpret_cast<LRESULT>(s.tooltip);
    // The remembered ids belong to the former tooltip. They are cleared first so that UpdateTools
    // does not try to remove them from the new one.
    case TB_SETTOOLTIPS: s.tooltip = reinterpret_cast<HWND>(wParam); s.tools.clear(); UpdateTools(hwnd, s); return 0;
    case TB_GETHOTITEM: return s.hot;
    case TB_SETHOTITEM:
    {
        int old = s.hot;
        int i = static_cast<int>(static_cast<std::intptr_t>(wParam));
        // An index that is out of range or not usable clears the hot item; the result is the
        // previous index in either case.
        SetHot(hwnd, s, ToolbarValid(s, i) && Usable(s.buttons[static_cast<size_t>(i)]) ? i : -1);
        return old;
    }
    case WM_NOTIFY:
    {
        // The tooltip asks the toolbar; the parent knows the texts.
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        // Other codes, such as the tooltip's show and pop notices, end here with 0 and do not
        // reach the parent.
        if (header && header->hwndFrom == s.tooltip && static_cast<int>(header->code) == TTN_NEEDTEXT)
            return SendMessage(GetParent(hwnd), WM_NOTIFY, wParam, lParam);
        return 0;
    }
    case WM_CREATE: ToolbarCreate(hwnd, s); return 0;
    case WM_DESTROY:
        // A tooltip given by TB_SETTOOLTIPS and owned by another window is left alone.
        if (s.tooltip && IsWindow(s.tooltip) && GetParent(s.tooltip) == hwnd)
            DestroyWindow(s.tooltip);
        s.tooltip = nullptr;
        return 0;
    // Only the layout is redone. AutoSize sets the window size itself, so calling it here would
    // make a resize trigger another one.
    case WM_SIZE: ToolbarLayout(hwnd, s); return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_LBUTTONUP:
    case WM_MOUSEMOVE: return ToolbarMouse(hwnd, s, message, wParam, lParam);
    case WM_MOUSELEAVE: s.tracking = false; SetHot(hwnd, s, -1); return 0;
    case WM_CAPTURECHANGED:
        // Losing the capture in mid-press cancels the click and brings the button back up.
        if (ToolbarValid(s, s.pressed))
            s.buttons[static_cast<size_t>(s.pressed)].fsState &= static_cast<BYTE>(~TBSTATE_PRESSED);
        s.pressed = -1;
        Redraw(hwnd);
        return 0;
    case WM_PAINT: ToolbarPaint(hwnd, s); return 0;
    case WM_ERASEBKGND: return 1;
    default: return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

} // namespace

LRESULT ToolbarWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DispatchWithState<ToolbarState>(hwnd, message, wParam, lParam, ToolbarHandle);
}

// With CS_DBLCLKS the second of two quick presses arrives as WM_LBUTTONDBLCLK, which ToolbarMouse
// treats as an ordinary press, so fast clicking loses none.
bool RegisterToolbarClass() { return RegisterControlClass(ToolbarClassName, ToolbarWindowProc, CS_DBLCLKS); }

} // namespace platform

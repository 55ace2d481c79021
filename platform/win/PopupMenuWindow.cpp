/*
 * Runs a popup menu as a modal loop over windows it draws itself. RunPopupMenuWindow keeps a
 * PopupTrack on its stack, points activePopup at it, opens the first level and takes messages
 * until a command is chosen, the menu is dismissed or a window it needs is gone. OnPopupMessage
 * sees them before they are dispatched and turns keys, letters and mouse moves into a new hot row,
 * an opened or closed submenu, or a chosen id. Painting comes back through PopupMenuWindowProc,
 * which finds its level through activePopup, so that pointer must be set before a window is shown.
 */
#include "platform/win/PopupMenuWindow.h"

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/win/Display.h"
#include "platform/win/Menus.h"
#include "platform/win/Messages.h"
#include "platform/win/Paint.h"
#include "platform/win/SystemMetrics.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

namespace platform {

namespace {

constexpr int PopupItemHeight = 20;
constexpr int PopupSeparatorHeight = 7;
// The left margin holds the check mark, the right one the submenu arrow.
constexpr int PopupMarginLeft = 22;
constexpr int PopupMarginRight = 22;
// The rows start this far inside the window (the frame and a pixel of room).
constexpr int PopupInset = 2;

// One row, read from the menu when its level opens; later changes to the menu show only when it is
// opened again.
struct PopupItem
{
    std::string text;     // before the tab: the label with its '&' prefix
    std::string shortcut; // after the tab
    UINT id = 0;
    UINT state = 0;
    HMENU submenu = nullptr;
    Rect rect;
    bool Separator() const { return (state & MF_SEPARATOR) != 0; }
    bool Enabled() const { return !Separator() && !(state & (MF_GRAYED | MF_DISABLED)); }
};

struct PopupLevel
{
    HMENU menu = nullptr;
    HWND window = nullptr;
    std::vector<PopupItem> items;
    // Index of the highlighted row, -1 for none. It may rest on a disabled row, or under the mouse
    // on a separator, so ActivatePopupItem checks Enabled before acting on it.
    int hot = -1;
};

// The one menu being tracked on this thread.
struct PopupTrack
{
    HWND owner = nullptr;
    // From the first menu to the deepest; levels[d + 1] is a submenu opened from levels[d]. Keys
    // go to the last one, the mouse to the one it is over.
    std::vector<PopupLevel> levels;
    // Ends the loop; with chosen still 0 it means cancelled.
    bool done = false;
    UINT chosen = 0;
};

// Points at a local of RunPopupMenuWindow, so it must be null again before that function returns.
thread_local PopupTrack* activePopup = nullptr;

// Built on the first call and then shared: measuring and painting must use the same font, or the
// rows would not fit their text.
const FontHandle& PopupFont()
{
    static FontHandle font = [] {
        LogFont f;
        f.height = -11;
        f.faceName = "MS Sans Serif";
        return CreateFontIndirect(f);
    }();
    return font;
}

std::vector<PopupItem> ReadPopupItems(HMENU menu)
{
    std::vector<PopupItem> items;
    const int count = GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i)
    {
        PopupItem item;
        const auto position = static_cast<UINT>(i);
        item.state = GetMenuState(menu, position, MF_BYPOSITION);
        item.submenu = GetSubMenu(menu, i);
        // A sub-menu's state carries its item count in the high byte, which
        // is no flag: eight items or more would read as a separator.
        if (item.submenu)
            item.state &= 0xFFu;
        item.id = item.submenu ? 0 : GetMenuItemID(menu, i);
        // A call without a buffer gives the length; the extra byte below takes the terminating
        // null, which the resize cuts off again.
        const int length = GetMenuString(menu, position, nullptr, 0, MF_BYPOSITION);
        std::string text(static_cast<std::size_t>(std::max(length, 0)) + 1, '\0');
        const int copied = GetMenuString(menu, position, text.data(), static_cast<int>(text.size()), MF_BYPOSITION);
        text.resize(static_cast<std::size_t>(std::clamp(copied, 0, length)));
        if (const auto tab = text.find('\t'); tab != std::string::npos)
        {
            item.shortcut = text.substr(tab + 1);
            text.resize(tab);
        }
        item.text = std::move(text);
        items.push_back(std::move(item));
    }
    return items;
}

// The width of a text as the row draws it (a label's '&' prefix is not drawn).
int PopupTextWidth(DeviceContext& dc, const std::string& text, unsigned format)
{
    Rect measured{0, 0, 0, 0};
    (void)dc.DrawText(text, measured, format | DT_SINGLELINE | DT_CALCRECT);
    return measured.Width();
}

// Lays the items out from the top-left of the window's client area; the size
// of the client, wide enough for the widest label and shortcut between the
// row's margins.
Size LayOutPopupItems(std::vector<PopupItem>& items)
{
    auto dc = DeviceContext::CreateScreen();
    dc->SelectFont(PopupFont());
    int labels = 0, shortcuts = 0, y = PopupInset;
    // For a command, a separator and a command, y runs 2, 22, 29, 49 and the client comes out 51
    // high.
    for (PopupItem& item : items)
    {
        const int height = item.Separator() ? PopupSeparatorHeight : PopupItemHeight;
        if (!item.Separator())
        {
            // A label's '&' is hidden and a shortcut's is a plain character, here as in
            // PaintPopupLevel. The added 24 pixels keep the widest shortcut clear of the widest
            // label.
            labels = std::max(labels, PopupTextWidth(*dc, item.text, 0));
            if (!item.shortcut.empty())
                shortcuts = std::max(shortcuts, PopupTextWidth(*dc, item.shortcut, DT_NOPREFIX) + 24);
        }
        item.rect = Rect{PopupInset, y, 0, y + height};
        y += height;
    }
    // A widest label of 60 pixels and a widest shortcut of 40 give 2 + 22 + 60 + 64 + 22 = 170,
    // and a client 172 wide.
    const int right = PopupInset + PopupMarginLeft + labels + shortcuts + PopupMarginRight;
    for (PopupItem& item : items)
        item.rect.right = right;
    return Size{right + PopupInset, y + PopupInset};
}

// The row under a client point, -1 when there is none. Separators and disabled rows are found too;
// ActivatePopupItem turns them away.
int PopupItemAt(const PopupLevel& level, Point client)
{
    for (std::size_t i = 0; i < level.items.size(); ++i)
        if (level.items[i].rect.Contains(client))
            return static_cast<int>(i);
    return -1;
}

void PaintPopupLevel(const PopupLevel& level, DeviceContext& dc, const Rect& client)
{
    dc.FillRect(client, GetSysColor(COLOR_MENU));
    // A frame of one pixel.
    const ColorRef edge = GetSysColor(COLOR_BTNSHADOW);
    dc.FillRect(Rect{client.left, client.top, client.right, client.top + 1}, edge);
    dc.FillRect(Rect{client.left, client.bottom - 1, client.right, client.bottom}, edge);
    dc.FillRect(Rect{client.left, client.top, client.left + 1, client.bottom}, edge);
    dc.FillRect(Rect{client.right - 1, client.top, client.right, client.bottom}, edge);
    dc.SelectFont(PopupFont());
    dc.SetBkMode(TRANSPARENT);
    for (std::size_t i = 0; i < level.items.size(); ++i)
    {
        const PopupItem& item = level.items[i];
        const Rect& r = item.rect;
        if (item.Separator())
        {
            const int middle = (r.top + r.bottom) / 2;
            dc.FillRect(Rect{r.left + 2, middle, r.right - 2, middle + 1}, edge);
            continue;
        }
        const bool hot = static_cast<int>(i) == level.hot;
        if (hot)
            dc.FillRect(r, GetSysColor(COLOR_HIGHLIGHT));
        // Disabled is tested before hot: such a row under the mouse gets the highlight bar but
        // keeps its grey text.
        const ColorRef text = !item.Enabled() ? GetSysColor(COLOR_GRAYTEXT)
                              : hot           ? GetSysColor(COLOR_HIGHLIGHTTEXT)
                                              : GetSysColor(COLOR_MENUTEXT);
        dc.SetTextColor(text);
        if (item.state & MF_CHECKED)
        {
            // A check mark of short strokes.
            const int cx = r.left + 8, cy = (r.top + r.bottom) / 2;
            for (int k = 0; k < 3; ++k)
                dc.FillRect(Rect{cx + k, cy + k - 1, cx + k + 1, cy + k + 1}, text);
            for (int k = 0; k < 5; ++k)
                dc.FillRect(Rect{cx + 3 + k, cy + 1 - k, cx + 4 + k, cy + 3 - k}, text);
        }
        Rect label{r.left + PopupMarginLeft, r.top, r.right - PopupMarginRight, r.bottom};
        // The row is as wide as the widest label; its margin takes a glyph's overhang.
        dc.DrawText(item.text, label, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOCLIP);
        if (!item.shortcut.empty())
        {
            Rect keys = label;
            dc.DrawText(item.shortcut, keys, DT_SINGLELINE | DT_VCENTER | DT_RIGHT | DT_NOPREFIX);
        }
        if (item.submenu)
        {
            // The submenu's arrow: a small triangle pointing right.
            const int ax = r.right - 12, ay = (r.top + r.bottom) / 2;
            for (int k = 0; k < 4; ++k)
                dc.FillRect(Rect{ax + k, ay - 3 + k, ax + k + 1, ay + 4 - k}, text);
        }
    }
}

// Also null while CreateWindowEx is still running for a level, as OpenPopupLevel lists the level
// only afterwards.
PopupLevel* PopupLevelOf(HWND hwnd)
{
    if (!activePopup)
        return nullptr;
    for (PopupLevel& level : activePopup->levels)
        if (level.window == hwnd)
            return &level;
    return nullptr;
}

LRESULT PopupMenuWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_PAINT)
    {
        PAINTSTRUCT paint;
        if (HDC dc = BeginPaint(hwnd, &paint))
        {
            Rect client;
            (void)GetClientRect(hwnd, &client);
            // Without a level nothing is drawn, but BeginPaint and EndPaint still run, so the
            // window does not go on asking for paint.
            if (const PopupLevel* level = PopupLevelOf(hwnd))
                PaintPopupLevel(*level, *dc, client);
            (void)EndPaint(hwnd, &paint);
        }
        return 0;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

bool RegisterPopupMenuClass()
{
    WNDCLASS info;
    if (GetClassInfo(PopupMenuWindowClassName, &info))
        return true;
    info.lpfnWndProc = PopupMenuWindowProc;
    info.lpszClassName = PopupMenuWindowClassName;
    return RegisterClass(info) != 0;
}

// Leaves the first keep levels and destroys the rest, deepest first; 0 closes the whole menu. A
// level whose window is already gone is just dropped from the list.
void ClosePopupLevelsAbove(PopupTrack& track, std::size_t keep)
{
    while (track.levels.size() > keep)
    {
        if (IsWindow(track.levels.back().window))
            (void)DestroyWindow(track.levels.back().window);
        track.levels.pop_back();
    }
}

bool OpenPopupLevel(PopupTrack& track, HMENU menu, Point at, bool fromKeys)
{
    if (!RegisterPopupMenuClass())
        return false;
    // Sent before the items are read, so that what the owner enables, checks or adds on this
    // message shows in the new level.
    if (track.owner && IsWindow(track.owner))
        (void)SendMessage(track.owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), 0);
    PopupLevel level;
    level.menu = menu;
    level.items = ReadPopupItems(menu);
    if (level.items.empty())
        return false;
    const Size size = LayOutPopupItems(level.items);
    const Size screen = GetDisplay().GetScreenSize();
    // Shifted back from the right and bottom edges: a menu 108 wide at x 600 on a screen of 640
    // opens at 532. One larger than the screen starts at 0.
    if (screen.cx > 0 && at.x + size.cx > screen.cx)
        at.x = std::max(0, screen.cx - size.cx);
    if (screen.cy > 0 && at.y + size.cy > screen.cy)
        at.y = std::max(0, screen.cy - size.cy);
    level.window = CreateWindowEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, PopupMenuWindowClassName, "", WS_POPUP, at.x, at.y,
                                  size.cx, size.cy, track.owner, nullptr, nullptr, nullptr);
    if (!level.window)
        return false;
    // Opened by key, a submenu starts with its first enabled row hot, ready for Enter; opened by
    // mouse it waits for the pointer.
    if (fromKeys)
        for (std::size_t i = 0; i < level.items.size(); ++i)
            if (level.items[i].Enabled())
            {
                level.hot = static_cast<int>(i);
                break;
            }
    const HWND window = level.window;
    // The level must be listed before its window is shown, or the paint would not find it. Adding
    // it may move the other levels in memory, so a caller must not use a PopupLevel reference
    // after this function.
    track.levels.push_back(std::move(level));
    (void)ShowWindow(window, SW_SHOWNOACTIVATE);
    (void)UpdateWindow(window);
    return true;
}

void SetPopupHot(PopupLevel& level, int hot)
{
    if (level.hot == hot)
        return;
    level.hot = hot;
    (void)InvalidateRect(level.window, nullptr, false);
}

// Opens the hot item's submenu beside it, or chooses its command.
void ActivatePopupItem(PopupTrack& track, std::size_t depth, bool fromKeys)
{
    PopupLevel& level = track.levels[depth];
    if (level.hot < 0 || !level.items[static_cast<std::size_t>(level.hot)].Enabled())
        return;
    const PopupItem item = level.items[static_cast<std::size_t>(level.hot)];
    if (!item.submenu)
    {
        track.chosen = item.id;
        track.done = true;
        return;
    }
    // Already open, as when the mouse moves along its row: opening it again would flicker and send
    // WM_INITMENUPOPUP once more.
    if (track.levels.size() > depth + 1 && track.levels[depth + 1].menu == item.submenu)
        return;
    ClosePopupLevelsAbove(track, depth + 1);
    Point corner{item.rect.right, item.rect.top};
    (void)ClientToScreen(level.window, &corner);
    (void)OpenPopupLevel(track, item.submenu, corner, fromKeys);
}

// Moves to the next row that is not a separator, wrapping at both ends: from row 0 of 5, a step of
// -1 gives (0 - 1 + 5) % 5 = 4. With no hot row, Down starts at the first and Up at the last.
// Counting the tries ends the search in a menu of separators alone.
void StepPopupHot(PopupLevel& level, int step)
{
    const int count = static_cast<int>(level.items.size());
    int hot = level.hot;
    for (int tries = 0; tries < count; ++tries)
    {
        hot = hot < 0 ? (step > 0 ? 0 : count - 1) : (hot + step + count) % count;
        if (!level.items[static_cast<std::size_t>(hot)].Separator())
        {
            SetPopupHot(level, hot);
            return;
        }
    }
}

// The mnemonic letter of a label ("&Fichier": f), 0 without one.
char PopupMnemonic(const std::string& text)
{
    for (std::size_t k = 0; k + 1 < text.size(); ++k)
        if (text[k] == '&')
        {
            // A doubled '&' is a drawn one, so both are skipped: "Fish && &Chips" gives c.
            if (text[k + 1] == '&')
            {
                ++k;
                continue;
            }
            return static_cast<char>(std::tolower(static_cast<unsigned char>(text[k + 1])));
        }
    return 0;
}

// Works on the deepest level and needs at least one open, which RunPopupMenuWindow checks before
// it takes a message.
void OnPopupKey(PopupTrack& track, WPARAM key)
{
    const std::size_t top = track.levels.size() - 1;
    PopupLevel& level = track.levels[top];
    switch (key)
    {
    case VK_UP: StepPopupHot(level, -1); break;
    case VK_DOWN: StepPopupHot(level, 1); break;
    case VK_RIGHT:
        if (level.hot >= 0 && level.items[static_cast<std::size_t>(level.hot)].submenu)
            ActivatePopupItem(track, top, true);
        break;
    case VK_LEFT:
        // Keeping top levels closes just the last: with two open, top is 1 and one stays.
        if (top > 0)
            ClosePopupLevelsAbove(track, top);
        break;
    case VK_ESCAPE:
        if (top > 0)
            ClosePopupLevelsAbove(track, top);
        else
            track.done = true;
        break;
    case VK_RETURN:
    case VK_SPACE: ActivatePopupItem(track, top, true); break;
    default: break;
    }
}

// Both letters are lowered, so case does not matter. The first enabled row with the letter wins
// and acts at once; a letter without a row is ignored.
void OnPopupCharacter(PopupTrack& track, WPARAM character)
{
    const std::size_t top = track.levels.size() - 1;
    PopupLevel& level = track.levels[top];
    const char wanted = static_cast<char>(std::tolower(static_cast<int>(character & 0xFF)));
    for (std::size_t i = 0; i < level.items.size(); ++i)
        if (level.items[i].Enabled() && PopupMnemonic(level.items[i].text) == wanted)
        {
            SetPopupHot(level, static_cast<int>(i));
            ActivatePopupItem(track, top, true);
            return;
        }
}

// Gives levels.size() for a window that is no level of this menu; callers compare with that.
std::size_t PopupDepthOf(const PopupTrack& track, HWND hwnd)
{
    for (std::size_t d = 0; d < track.levels.size(); ++d)
        if (track.levels[d].window == hwnd)
            return d;
    return track.levels.size();
}

// Must list the keys that OnPopupKey acts on. If Enter were missing here, it would be translated
// too and come back as a character after it had done its work.
bool IsPopupNavigationKey(WPARAM key)
{
    switch (key)
    {
    case VK_UP:
    case VK_DOWN:
    case VK_LEFT:
    case VK_RIGHT:
    case VK_ESCAPE:
    case VK_RETURN:
    case VK_SPACE: return true;
    default: return false;
    }
}

// True when the message was the menu's to handle.
bool OnPopupMessage(PopupTrack& track, const MSG& msg)
{
    switch (msg.message)
    {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        OnPopupKey(track, msg.wParam);
        // A letter typed on the keyboard reaches the menu as its character: the mnemonics.
        if (!track.done && !IsPopupNavigationKey(msg.wParam))
            (void)TranslateMessage(&msg);
        return true;
    case WM_CHAR:
    case WM_SYSCHAR: OnPopupCharacter(track, msg.wParam); return true;
    case WM_KEYUP:
    case WM_SYSKEYUP: return true;
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP: {
        const std::size_t depth = PopupDepthOf(track, msg.hwnd);
        // Off the menu, a move goes on to its own window but a button release is swallowed, such
        // as that of the click which opened the menu.
        if (depth == track.levels.size())
            return msg.message == WM_LBUTTONUP;
        PopupLevel& level = track.levels[depth];
        const int at = PopupItemAt(level, Point{GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam)});
        if (at < 0)
            return true;
        SetPopupHot(level, at);
        // Pointing at a submenu's row opens it without a click; pointing at another row closes the
        // levels beyond this one.
        if (msg.message == WM_LBUTTONUP || level.items[static_cast<std::size_t>(at)].submenu)
            ActivatePopupItem(track, depth, false);
        else
            ClosePopupLevelsAbove(track, depth + 1);
        return true;
    }
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_NCLBUTTONDOWN:
    case WM_NCRBUTTONDOWN:
        // A press outside every level dismisses the menu and goes nowhere else.
        if (PopupDepthOf(track, msg.hwnd) == track.levels.size())
            track.done = true;
        return true;
    default: return false;
    }
}

} // namespace

HWND GetPopupMenuWindow(int level)
{
    if (!activePopup || level < 0 || static_cast<std::size_t>(level) >= activePopup->levels.size())
        return nullptr;
    return activePopup->levels[static_cast<std::size_t>(level)].window;
}

UINT RunPopupMenuWindow(HMENU menu, int x, int y, HWND owner)
{
    // One menu at a time on a thread: a handler run by the loop below that asks for another gets
    // 0.
    if (activePopup || !IsMenu(menu))
        return 0;
    PopupTrack track;
    track.owner = owner;
    activePopup = &track;
    if (!OpenPopupLevel(track, menu, Point{x, y}, false))
    {
        activePopup = nullptr;
        return 0;
    }
    bool quit = false;
    int quitCode = 0;
    while (!track.done)
    {
        // A dispatched message can destroy the owner or the menu's window; leaving with done unset
        // returns 0.
        if (track.levels.empty() || !IsWindow(track.levels.front().window) || (owner && !IsWindow(owner)))
            break;
        MSG msg;
        if (!PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
        {
            WaitMessage();
            continue;
        }
        if (msg.message == WM_QUIT)
        {
            quit = true;
            quitCode = static_cast<int>(msg.wParam);
            break;
        }
        if (OnPopupMessage(track, msg))
            continue;
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    ClosePopupLevelsAbove(track, 0);
    activePopup = nullptr;
    // The loop took WM_QUIT off the queue; posting it again once the menu is closed lets the
    // caller's loop end too.
    if (quit)
        PostQuitMessage(quitCode);
    return track.done ? track.chosen : 0;
}

} // namespace platform

/*
 * Holds menus and accelerator tables in one process-wide table keyed by handle numbers, and lays
 * out, paints and opens menu bars from it. The item functions find an item through one shared
 * search, by position or by command, and read or change it under the table's recursive lock.
 * Opening a bar entry sends WM_INITMENU, then tracks the sub-menu or posts a command. A popup's
 * choice comes from a queue first, otherwise from the display, and is checked against the menu
 * before the owner gets it. Accelerators go through a similar enabled check, but send their
 * command at once.
 */
#include "platform/win/Menus.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/win/Display.h"
#include "platform/win/Messages.h"
#include "platform/win/Paint.h"
#include "platform/win/PopupMenuWindow.h"
#include "platform/win/SystemMetrics.h"
#include "platform/win/WindowTable.h"
#include "platform/win/Windows.h"

namespace platform {

using detail::Find;

namespace {

// An item has either a sub-menu or an id. MakeItem fills one and leaves the other at zero, so the
// code below tells a popup item by its non-null sub.
struct MenuItem
{
    UINT flags = 0;
    UINT_PTR id = 0;
    HMENU sub = nullptr;
    // Kept with its '&' marks, which FindMenuBarMnemonic reads; empty for separators, bitmaps and
    // owner-drawn items.
    std::string text;
};

struct MenuData
{
    bool popup = false;
    std::vector<MenuItem> items;
};

// The lock is recursive because functions that hold it call Locate, which takes it again through
// FindMenu. Both handle counters go up by 4 and are not turned back, so a destroyed menu's handle
// does not come to mean a later menu.
struct MenuTable
{
    std::recursive_mutex lock;
    std::map<std::uintptr_t, std::shared_ptr<MenuData>> menus;
    std::uintptr_t next = 0x20010;
    std::map<std::uintptr_t, std::vector<ACCEL>> accelerators;
    std::uintptr_t nextAccel = 0x30010;
    // Commands for coming popups, first in, first out. A 0 is an entry like the others and uses up
    // one popup.
    std::deque<UINT> choices;
    int tracked = 0;
};

MenuTable& Menus()
{
    static MenuTable table;
    return table;
}

// The shared pointer keeps the data alive for the caller even if the menu leaves the table
// meanwhile. It does not protect the item list from changes; that takes the table's lock.
std::shared_ptr<MenuData> FindMenu(HMENU menu)
{
    MenuTable& t = Menus();
    std::lock_guard guard(t.lock);
    auto it = t.menus.find(reinterpret_cast<std::uintptr_t>(menu));
    return it == t.menus.end() ? nullptr : it->second;
}

HMENU NewMenu(bool popup)
{
    MenuTable& t = Menus();
    std::lock_guard guard(t.lock);
    auto m = std::make_shared<MenuData>();
    m->popup = popup;
    HMENU h = reinterpret_cast<HMENU>(t.next);
    t.next += 4;
    t.menus[reinterpret_cast<std::uintptr_t>(h)] = m;
    return h;
}

// The state bits that a caller may give with a new item and that GetMenuState reports.
// MF_BYPOSITION is not among them, so it is not stored with the item.
constexpr UINT StateBits = MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_DEFAULT | MF_RADIOCHECK | MF_MENUBREAK | MF_MENUBARBREAK;

// The item by position or by command (depth first through the sub-menus).
MenuItem* Locate(HMENU menu, UINT item, UINT flags, HMENU* owner = nullptr, int* index = nullptr)
{
    // The result points into the owner's item vector, where an insert or erase makes it invalid,
    // so callers hold the lock for as long as they use it. owner and index are written on success
    // alone.
    auto m = FindMenu(menu);
    if (!m)
        return nullptr;
    // By position the search stays in this menu: 2 is its third item, whether that is a command, a
    // separator or a sub-menu.
    if (flags & MF_BYPOSITION)
    {
        if (item >= m->items.size())
            return nullptr;
        if (owner)
            *owner = menu;
        if (index)
            *index = static_cast<int>(item);
        return &m->items[item];
    }
    for (size_t i = 0; i < m->items.size(); ++i)
    {
        MenuItem& it = m->items[i];
        // A sub-menu item is searched through but not matched itself, as it has no command id. If
        // an id occurs twice, the first one in depth-first order wins.
        if (it.sub)
        {
            if (MenuItem* found = Locate(it.sub, item, flags, owner, index))
                return found;
        }
        else if (!(it.flags & MF_SEPARATOR) && it.id == item)
        {
            if (owner)
                *owner = menu;
            if (index)
                *index = static_cast<int>(i);
            return &it;
        }
    }
    return nullptr;
}

// Fills an item outside the table, so that a failure leaves the menu as it was. With MF_POPUP the
// handle must be that of an existing menu.
bool MakeItem(UINT flags, UINT_PTR idOrPopup, const char* text, MenuItem& out)
{
    out.flags = flags & (StateBits | MF_POPUP | MF_SEPARATOR | MF_OWNERDRAW | MF_BITMAP | MF_RIGHTJUSTIFY);
    if (flags & MF_POPUP)
    {
        out.sub = reinterpret_cast<HMENU>(idOrPopup);
        if (!FindMenu(out.sub))
            return false;
    }
    else
        out.id = idOrPopup;
    // For bitmap and owner-drawn items the Win32 convention puts a handle or the owner's data in
    // this argument, so it must not be read as a string.
    if (!(flags & MF_SEPARATOR) && !(flags & (MF_BITMAP | MF_OWNERDRAW)))
        out.text = text ? text : "";
    return true;
}

// The menu leaves the table before its sub-menus are visited, so one met a second time is not
// found and the recursion ends. The local pointer keeps the item list alive for the loop after the
// erase.
void DestroyTree(HMENU menu)
{
    auto m = FindMenu(menu);
    if (!m)
        return;
    {
        MenuTable& t = Menus();
        std::lock_guard guard(t.lock);
        t.menus.erase(reinterpret_cast<std::uintptr_t>(menu));
    }
    for (MenuItem& it : m->items)
        if (it.sub)
            DestroyTree(it.sub);
}

// Either bit alone disables an item.
bool ItemEnabled(const MenuItem& it) { return !(it.flags & (MF_GRAYED | MF_DISABLED)); }

} // namespace

HMENU CreateMenu() { return NewMenu(false); }
HMENU CreatePopupMenu() { return NewMenu(true); }

bool DestroyMenu(HMENU menu)
{
    if (!FindMenu(menu))
        return false;
    DestroyTree(menu);
    return true;
}

bool IsMenu(HMENU menu) { return FindMenu(menu) != nullptr; }

bool AppendMenu(HMENU menu, UINT flags, UINT_PTR idOrPopup, const char* text)
{
    auto m = FindMenu(menu);
    MenuItem item;
    if (!m || !MakeItem(flags, idOrPopup, text, item))
        return false;
    std::lock_guard guard(Menus().lock);
    m->items.push_back(item);
    return true;
}

bool InsertMenu(HMENU menu, UINT position, UINT flags, UINT_PTR idOrPopup, const char* text)
{
    auto m = FindMenu(menu);
    MenuItem item;
    if (!m || !MakeItem(flags, idOrPopup, text, item))
        return false;
    std::lock_guard guard(Menus().lock);
    if (flags & MF_BYPOSITION)
    {
        // A position at or past the end appends, so 0xFFFFFFFF with MF_BYPOSITION adds a last
        // item.
        size_t at = position >= m->items.size() ? m->items.size() : position;
        m->items.insert(m->items.begin() + static_cast<std::ptrdiff_t>(at), item);
        return true;
    }
    // By command, the new item goes in front of the one found, in whichever sub-menu holds it. If
    // no item has that id, it goes to the end of the given menu.
    HMENU owner = nullptr;
    int index = -1;
    if (!Locate(menu, position, flags, &owner, &index))
    {
        m->items.push_back(item);
        return true;
    }
    auto om = FindMenu(owner);
    om->items.insert(om->items.begin() + index, item);
    return true;
}

// The whole item is overwritten, state included: a checked item modified with flags that lack
// MF_CHECKED comes out unchecked. The lock is held from the lookup to the assignment because the
// found pointer must stay valid.
bool ModifyMenu(HMENU menu, UINT position, UINT flags, UINT_PTR idOrPopup, const char* text)
{
    std::lock_guard guard(Menus().lock);
    MenuItem* it = Locate(menu, position, flags);
    MenuItem item;
    if (!it || !MakeItem(flags, idOrPopup, text, item))
        return false;
    *it = item;
    return true;
}

namespace {

bool Remove(HMENU menu, UINT position, UINT flags, bool destroy)
{
    std::lock_guard guard(Menus().lock);
    HMENU owner = nullptr;
    int index = -1;
    if (!Locate(menu, position, flags, &owner, &index))
        return false;
    auto om = FindMenu(owner);
    // Read before the erase, which takes away the item holding this handle. If the sub-menu is not
    // destroyed, it stays in the table and its handle remains usable.
    HMENU sub = om->items[static_cast<size_t>(index)].sub;
    om->items.erase(om->items.begin() + index);
    if (destroy && sub)
        DestroyTree(sub);
    return true;
}

} // namespace

bool DeleteMenu(HMENU menu, UINT position, UINT flags) { return Remove(menu, position, flags, true); }
bool RemoveMenu(HMENU menu, UINT position, UINT flags) { return Remove(menu, position, flags, false); }

// flags does two jobs: MF_BYPOSITION selects the lookup and MF_CHECKED gives the new state.
// Without MF_CHECKED the mark is cleared.
DWORD CheckMenuItem(HMENU menu, UINT item, UINT flags)
{
    std::lock_guard guard(Menus().lock);
    MenuItem* it = Locate(menu, item, flags);
    if (!it)
        return 0xFFFFFFFFu;
    DWORD old = it->flags & MF_CHECKED;
    it->flags = (it->flags & ~static_cast<UINT>(MF_CHECKED)) | (flags & MF_CHECKED);
    return old;
}

// Moves the radio mark within a range. With first 10, last 12 and check 11, items 10 and 12 lose
// both bits, 11 gets both, and the result is true because 11 was met.
bool CheckMenuRadioItem(HMENU menu, UINT first, UINT last, UINT check, UINT flags)
{
    std::lock_guard guard(Menus().lock);
    bool found = false;
    if (flags & MF_BYPOSITION)
    {
        for (UINT p = first; p <= last; ++p)
            if (MenuItem* it = Locate(menu, p, flags))
            {
                it->flags = (it->flags & ~static_cast<UINT>(MF_CHECKED | MF_RADIOCHECK)) |
                            (p == check ? MF_CHECKED | MF_RADIOCHECK : 0u);
                found = found || p == check;
            }
        return found;
    }
    auto m = FindMenu(menu);
    if (!m)
        return false;
    // By command the range covers this menu's own items; unlike Locate, the loop does not go down
    // into sub-menus.
    for (MenuItem& it : m->items)
        if (!it.sub && it.id >= first && it.id <= last)
        {
            it.flags = (it.flags & ~static_cast<UINT>(MF_CHECKED | MF_RADIOCHECK)) |
                       (it.id == check ? MF_CHECKED | MF_RADIOCHECK : 0u);
            found = found || it.id == check;
        }
    return found;
}

int EnableMenuItem(HMENU menu, UINT item, UINT flags)
{
    std::lock_guard guard(Menus().lock);
    MenuItem* it = Locate(menu, item, flags);
    if (!it)
        return -1;
    int old = static_cast<int>(it->flags & (MF_GRAYED | MF_DISABLED));
    // Both bits are replaced together, so flags with neither of them enable the item.
    it->flags = (it->flags & ~static_cast<UINT>(MF_GRAYED | MF_DISABLED)) | (flags & (MF_GRAYED | MF_DISABLED));
    return old;
}

UINT GetMenuState(HMENU menu, UINT item, UINT flags)
{
    std::lock_guard guard(Menus().lock);
    MenuItem* it = Locate(menu, item, flags);
    if (!it)
        return 0xFFFFFFFFu;
    UINT state = it->flags & (StateBits | MF_SEPARATOR | MF_POPUP);
    // A sub-menu's item count is put above the low byte: three items add 0x300.
    if (it->sub)
        state |= static_cast<UINT>(GetMenuItemCount(it->sub)) << 8;
    return state;
}

int GetMenuString(HMENU menu, UINT item, char* buffer, int size, UINT flags)
{
    std::lock_guard guard(Menus().lock);
    MenuItem* it = Locate(menu, item, flags);
    if (!it)
    {
        if (buffer && size > 0)
            buffer[0] = 0;
        return 0;
    }
    int n = static_cast<int>(it->text.size());
    // Without a buffer the full length is returned, so a caller can ask for the size first.
    // Otherwise one byte is kept for the terminator: "Open" with size 4 gives "Ope" and returns 3.
    if (!buffer || size <= 0)
        return n;
    n = std::min(n, size - 1);
    std::memcpy(buffer, it->text.data(), static_cast<size_t>(n));
    buffer[n] = 0;
    return n;
}

int GetMenuItemCount(HMENU menu)
{
    auto m = FindMenu(menu);
    std::lock_guard guard(Menus().lock);
    return m ? static_cast<int>(m->items.size()) : -1;
}

UINT GetMenuItemID(HMENU menu, int position)
{
    auto m = FindMenu(menu);
    std::lock_guard guard(Menus().lock);
    if (!m || position < 0 || position >= static_cast<int>(m->items.size()) || m->items[static_cast<size_t>(position)].sub)
        return 0xFFFFFFFFu;
    return static_cast<UINT>(m->items[static_cast<size_t>(position)].id);
}

HMENU GetSubMenu(HMENU menu, int position)
{
    auto m = FindMenu(menu);
    std::lock_guard guard(Menus().lock);
    if (!m || position < 0 || position >= static_cast<int>(m->items.size()))
        return nullptr;
    return m->items[static_cast<size_t>(position)].sub;
}

bool SetMenuDefaultItem(HMENU menu, UINT item, UINT byPosition)
{
    auto m = FindMenu(menu);
    if (!m)
        return false;
    std::lock_guard guard(Menus().lock);
    // The old mark goes first, from this menu's own items, so it is gone even when the new item is
    // not found and the result is false. 0xFFFFFFFF stops after this step and leaves no default
    // here.
    for (MenuItem& it : m->items)
        it.flags &= ~static_cast<UINT>(MF_DEFAULT);
    if (item == 0xFFFFFFFFu)
        return true;
    MenuItem* it = Locate(menu, item, byPosition ? MF_BYPOSITION : MF_BYCOMMAND);
    if (!it)
        return false;
    it->flags |= MF_DEFAULT;
    return true;
}

bool SetMenu(HWND hwnd, HMENU menu)
{
    if (!IsWindow(hwnd) || (GetWindowLongPtr(hwnd, GWL_STYLE) & WS_CHILD) || (menu && !IsMenu(menu)))
        return false;
    auto w = detail::Find(hwnd);
    // Stored before the client rectangle is read below, so that WM_SIZE carries the size that goes
    // with the new menu. A null menu takes the bar away.
    w->menu = menu;
    // The menu bar takes (or gives back) part of the window: the client area changes size.
    Rect r;
    GetWindowRect(hwnd, &r);
    Rect client;
    GetClientRect(hwnd, &client);
    SendMessage(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right, client.bottom));
    InvalidateRect(hwnd, nullptr, true);
    return true;
}

HMENU GetMenu(HWND hwnd)
{
    auto w = detail::Find(hwnd);
    // A child window has no menu bar, and SetMenu refuses to give it one.
    return (w && !(w->style & WS_CHILD)) ? w->menu : nullptr;
}

bool DrawMenuBar(HWND hwnd) { return InvalidateRect(hwnd, nullptr, false); }

bool GetMenuItemRect(HWND hwnd, HMENU menu, UINT position, Rect* out)
{
    if (!out || !menu || menu != GetMenu(hwnd))
        return false;
    // These rectangles are relative to the window's corner; the offset by the window's origin
    // below makes them screen coordinates.
    const std::vector<Rect> items = detail::MenuBarItemRects(hwnd);
    Rect window;
    if (position >= items.size() || !GetWindowRect(hwnd, &window))
        return false;
    *out = items[position];
    out->Offset(window.left, window.top);
    return true;
}

namespace detail {

namespace {

// Created once, on first use. Measuring and painting share it, since texts painted in another font
// would not fit the rectangles laid out for them.
const FontHandle& MenuFont()
{
    static FontHandle font = [] {
        LogFont f;
        f.height = -11;
        f.faceName = "MS Sans Serif";
        return CreateFontIndirect(f);
    }();
    return font;
}

// The band of the menu bar in window coordinates.
Rect MenuBand(HWND hwnd)
{
    // The band lies directly above the client area, less the client edge if there is one. With the
    // window's top at 100, the client area at 142, no edge and a menu height of 20, it runs from
    // 22 to 42. The right border is taken to be as wide as the left one.
    Rect window;
    GetWindowRect(hwnd, &window);
    Point client{0, 0};
    ClientToScreen(hwnd, &client);
    int bottom = client.y - window.top;
    if (auto w = Find(hwnd); w && (w->exStyle & WS_EX_CLIENTEDGE))
        bottom -= GetSystemMetrics(SM_CXEDGE);
    int left = client.x - window.left;
    return Rect{left, bottom - GetSystemMetrics(SM_CYMENU), window.Width() - left, bottom};
}

} // namespace

std::vector<Rect> MenuBarItemRects(HWND hwnd)
{
    std::vector<Rect> rects;
    auto m = FindMenu(GetMenu(hwnd));
    if (!m)
        return rects;
    Rect band = MenuBand(hwnd);
    auto dc = DeviceContext::CreateScreen();
    dc->SelectFont(MenuFont());
    int x = band.left + 2;
    std::lock_guard guard(Menus().lock);
    for (const MenuItem& it : m->items)
    {
        // A separator gets an empty rectangle instead of being left out, so that an index here
        // stays the item's position. Other items get 12 pixels beyond their text: a 30-pixel text
        // that starts at 6 ends at 48.
        int w = (it.flags & MF_SEPARATOR) ? 0 : dc->GetTextExtent(it.text).cx + 12;
        rects.push_back(Rect{x, band.top, x + w, band.bottom});
        x += w;
    }
    return rects;
}

void PaintMenuBar(HWND hwnd, DeviceContext* dc, const Rect&)
{
    auto m = FindMenu(GetMenu(hwnd));
    if (!m || !dc)
        return;
    std::vector<Rect> rects = MenuBarItemRects(hwnd);
    dc->SelectFont(MenuFont());
    dc->SetBkMode(TRANSPARENT);
    std::lock_guard guard(Menus().lock);
    // The rectangles were measured before this lock was taken, so the item count may have changed
    // since; the loop stops at the shorter of the two lists.
    for (size_t i = 0; i < m->items.size() && i < rects.size(); ++i)
    {
        const MenuItem& it = m->items[i];
        if (it.flags & MF_SEPARATOR)
            continue;
        dc->SetTextColor(GetSysColor(ItemEnabled(it) ? COLOR_MENUTEXT : COLOR_GRAYTEXT));
        Rect r = rects[i];
        dc->DrawText(it.text, r, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
    }
}

void OpenMenuBarItem(HWND hwnd, int position)
{
    HMENU bar = GetMenu(hwnd);
    HMENU sub = GetSubMenu(bar, position);
    // A negative position becomes a huge unsigned one here, is not found, and ends the call before
    // a message is sent.
    UINT state = GetMenuState(bar, static_cast<UINT>(position), MF_BYPOSITION);
    if (state == 0xFFFFFFFFu || (state & (MF_GRAYED | MF_DISABLED)))
        return;
    SendMessage(hwnd, WM_INITMENU, reinterpret_cast<WPARAM>(bar), 0);
    if (!sub)
    {
        // An item of the bar itself is a command.
        (void)PostMessage(hwnd, WM_COMMAND, GetMenuItemID(bar, position), 0);
        return;
    }
    std::vector<Rect> rects = MenuBarItemRects(hwnd);
    Rect window;
    GetWindowRect(hwnd, &window);
    Point at{window.left, window.top};
    // The popup hangs from the lower left corner of its item. If the owner shortened the menu
    // while handling WM_INITMENU, the window's corner is used instead.
    if (static_cast<size_t>(position) < rects.size())
        at = Point{window.left + rects[static_cast<size_t>(position)].left, window.top + rects[static_cast<size_t>(position)].bottom};
    TrackPopupMenu(sub, TPM_LEFTALIGN | TPM_TOPALIGN, at.x, at.y, 0, hwnd, nullptr);
}

int FindMenuBarMnemonic(HWND hwnd, char c)
{
    auto m = FindMenu(GetMenu(hwnd));
    if (!m)
        return -1;
    std::lock_guard guard(Menus().lock);
    // The casts matter for accented letters: tolower is undefined for negative char values.
    int wanted = std::tolower(static_cast<unsigned char>(c));
    for (size_t i = 0; i < m->items.size(); ++i)
    {
        const std::string& t = m->items[i].text;
        for (size_t k = 0; k + 1 < t.size(); ++k)
            if (t[k] == '&')
            {
                // A doubled "&&" is a literal ampersand and is passed over, so "R&&D &File"
                // answers to F. The first single '&' settles the item's letter, hence the break
                // after it.
                if (t[k + 1] == '&')
                {
                    ++k;
                    continue;
                }
                if (std::tolower(static_cast<unsigned char>(t[k + 1])) == wanted)
                    return static_cast<int>(i);
                break;
            }
    }
    return -1;
}

} // namespace detail

void QueuePopupMenuChoice(UINT command)
{
    std::lock_guard guard(Menus().lock);
    Menus().choices.push_back(command);
}

int GetTrackedPopupCount()
{
    std::lock_guard guard(Menus().lock);
    return Menus().tracked;
}

int TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, const Rect*)
{
    if (!IsMenu(menu) || !IsWindow(owner))
        return 0;
    // queued is kept apart from choice because a queued 0 is a dismissal and must not bring up a
    // real menu, as an empty queue does on an interactive display.
    UINT choice = 0;
    bool queued = false;
    {
        // The lock covers the counter and the queue alone. It is released before the owner's
        // handler runs or the popup waits for the user, so that other threads can go on using
        // menus.
        std::lock_guard guard(Menus().lock);
        ++Menus().tracked;
        if (!Menus().choices.empty())
        {
            choice = Menus().choices.front();
            Menus().choices.pop_front();
            queued = true;
        }
    }
    // A queued choice (a test's, a script's) is taken at once; otherwise an
    // interactive display shows the menu and the user chooses. Headless,
    // nothing is chosen.
    if (queued || GetDisplay().IsHeadless())
        SendMessage(owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), 0);
    else
        choice = RunPopupMenuWindow(menu, x, y, owner);
    // Only an enabled item of this menu can be chosen.
    if (choice)
    {
        // On the queued path this comes after the owner has handled WM_INITMENUPOPUP, so an item
        // it has just greyed there turns the choice into 0.
        std::lock_guard guard(Menus().lock);
        MenuItem* it = Locate(menu, choice, MF_BYCOMMAND);
        if (!it || !ItemEnabled(*it))
            choice = 0;
    }
    if (flags & TPM_RETURNCMD)
        return static_cast<int>(choice);
    if (choice && !(flags & TPM_NONOTIFY))
        (void)PostMessage(owner, WM_COMMAND, MAKEWPARAM(choice, 0), 0);
    // 1 says that the popup was tracked, not that something was chosen. With TPM_RETURNCMD, 0
    // stands for no choice as well as for a bad menu or owner.
    return 1;
}

HACCEL CreateAcceleratorTable(const ACCEL* entries, int count)
{
    if (!entries || count <= 0)
        return nullptr;
    MenuTable& t = Menus();
    std::lock_guard guard(t.lock);
    HACCEL h = reinterpret_cast<HACCEL>(t.nextAccel);
    t.nextAccel += 4;
    // The entries are copied, so the caller's array may go away after the call.
    t.accelerators[reinterpret_cast<std::uintptr_t>(h)] = std::vector<ACCEL>(entries, entries + count);
    return h;
}

bool DestroyAcceleratorTable(HACCEL table)
{
    MenuTable& t = Menus();
    std::lock_guard guard(t.lock);
    return t.accelerators.erase(reinterpret_cast<std::uintptr_t>(table)) > 0;
}

int CopyAcceleratorTable(HACCEL table, ACCEL* entries, int count)
{
    MenuTable& t = Menus();
    std::lock_guard guard(t.lock);
    auto it = t.accelerators.find(reinterpret_cast<std::uintptr_t>(table));
    if (it == t.accelerators.end())
        return 0;
    int n = static_cast<int>(it->second.size());
    // Without an array the full entry count is returned, which tells the caller how much room to
    // make.
    if (!entries)
        return n;
    n = std::min(n, count);
    std::copy(it->second.begin(), it->second.begin() + n, entries);
    return n;
}

bool TranslateAccelerator(HWND hwnd, HACCEL table, const MSG* msg)
{
    if (!msg || !IsWindow(hwnd))
        return false;
    bool keyMessage = msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN;
    bool charMessage = msg->message == WM_CHAR || msg->message == WM_SYSCHAR;
    if (!keyMessage && !charMessage)
        return false;
    // Matching works on a copy, without the lock: the handlers called below may then change or
    // destroy the table without upsetting the loop.
    std::vector<ACCEL> entries;
    {
        MenuTable& t = Menus();
        std::lock_guard guard(t.lock);
        auto it = t.accelerators.find(reinterpret_cast<std::uintptr_t>(table));
        if (it == t.accelerators.end())
            return false;
        entries = it->second;
    }
    bool shift = GetKeyState(VK_SHIFT) < 0;
    bool control = GetKeyState(VK_CONTROL) < 0;
    // Bit 29 of a key message's lParam is set while Alt is down, so Alt counts even if the key
    // state does not show it.
    bool alt = GetKeyState(VK_MENU) < 0 || (msg->lParam & (1 << 29));
    for (const ACCEL& a : entries)
    {
        bool match;
        // A virtual key needs exactly the entry's modifiers: Ctrl+Shift+S does not match an entry
        // for Ctrl+S. A character entry checks Alt alone, since Shift and Control have already
        // gone into the character.
        if (a.fVirt & FVIRTKEY)
            match = keyMessage && a.key == (msg->wParam & 0xFFFF) && shift == ((a.fVirt & FSHIFT) != 0) &&
                    control == ((a.fVirt & FCONTROL) != 0) && alt == ((a.fVirt & FALT) != 0);
        else
            match = charMessage && a.key == (msg->wParam & 0xFFFF) && alt == ((a.fVirt & FALT) != 0);
        if (!match)
            continue;
        // As when the menu opens, its owner first brings the items' states
        // up to date; a command whose item is then disabled is eaten, not sent.
        HMENU menu = GetMenu(hwnd);
        if (menu != nullptr && GetMenuState(menu, a.cmd, MF_BYCOMMAND) != 0xFFFFFFFFu)
            (void)SendMessage(hwnd, WM_INITMENU, reinterpret_cast<WPARAM>(menu), 0);
        // Asked again because the WM_INITMENU handler may have changed the state. A command
        // without a menu item gives 0xFFFFFFFF and is still sent.
        UINT state = GetMenuState(menu, a.cmd, MF_BYCOMMAND);
        if (state != 0xFFFFFFFFu && (state & (MF_GRAYED | MF_DISABLED)))
            return true;
        SendMessage(hwnd, WM_COMMAND, MAKEWPARAM(a.cmd, 1), 0);
        // The first matching entry ends the search, so the order of the table decides between
        // duplicates.
        return true;
    }
    return false;
}

} // namespace platform

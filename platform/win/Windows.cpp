/*
 * Keeps the registered classes and the tree of windows in one shared table, and creates, shows,
 * moves, restacks and destroys windows on it. A handle is turned into its record by Find, the
 * record is changed, and the window then hears of the change through SendMessage while the display
 * and paint code are told. A procedure may destroy its own window, so CreateWindowEx, ShowWindow
 * and SetWindowPos ask IsWindow again after sending, while the shared pointer from Find keeps the
 * record readable. A class must be registered before CreateWindowEx can use it. ClientInsets and
 * ClientOrigin are the base of the coordinate functions.
 */
#include "platform/win/Windows.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "platform/win/Display.h"
#include "platform/win/Input.h"
#include "platform/win/Menus.h"
#include "platform/win/Messages.h"
#include "platform/win/Paint.h"
#include "platform/win/SystemMetrics.h"
#include "platform/win/WindowTable.h"

namespace platform {

namespace detail {

Table& GetTable()
{
    // Built on the first call, which the language makes safe when several threads arrive at once.
    static Table table;
    return table;
}

// The lock is recursive, so this may be called with the table already locked. The result shares
// ownership: a record taken before a message stays valid memory after the window has left the
// table, so holding one does not prove that the window still exists.
std::shared_ptr<WindowData> Find(HWND hwnd)
{
    Table& t = GetTable();
    std::lock_guard guard(t.lock);
    auto it = t.windows.find(reinterpret_cast<std::uintptr_t>(hwnd));
    if (it == t.windows.end())
        return nullptr;
    return it->second;
}

std::string UpperName(const char* name)
{
    std::string s = name ? name : "";
    // toupper is undefined for negative values, which a plain char above 127 can be, hence the
    // cast through unsigned char.
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// The result is four thicknesses, one for each side, and not a rectangle with a position. It
// depends only on the styles and the menu, so AdjustWindowRectEx can call it with a record that
// belongs to no window.
Rect ClientInsets(const WindowData& w)
{
    Rect r{0, 0, 0, 0};
    auto add = [&](int n) { r.left += n; r.top += n; r.right += n; r.bottom += n; };
    // WS_CAPTION is made of several bits, so the whole mask is compared; a plain test would also
    // accept a window that has just a border.
    if ((w.style & WS_CAPTION) == WS_CAPTION || (w.style & WS_DLGFRAME))
        add(GetSystemMetrics(SM_CXDLGFRAME));
    else if (w.style & WS_BORDER)
        add(GetSystemMetrics(SM_CXBORDER));
    // With a caption the dialog frame is already counted, so only the difference is added. If
    // SM_CXDLGFRAME were 3 and SM_CXFRAME 4, the side would come to 3 + 1 = 4.
    if (w.style & WS_THICKFRAME)
        add(GetSystemMetrics(SM_CXFRAME) - GetSystemMetrics(SM_CXDLGFRAME));
    if (w.exStyle & WS_EX_CLIENTEDGE)
        add(GetSystemMetrics(SM_CXEDGE));
    if (w.exStyle & WS_EX_STATICEDGE)
        add(GetSystemMetrics(SM_CXBORDER));
    if ((w.style & WS_CAPTION) == WS_CAPTION)
        r.top += (w.exStyle & WS_EX_TOOLWINDOW) ? GetSystemMetrics(SM_CYSMCAPTION) : GetSystemMetrics(SM_CYCAPTION);
    // For a child the creation argument is an id and not a menu, and a child gets no menu band.
    if (w.menu && !(w.style & WS_CHILD))
        r.top += GetSystemMetrics(SM_CYMENU);
    if (w.style & WS_VSCROLL)
        r.right += GetSystemMetrics(SM_CXVSCROLL);
    if (w.style & WS_HSCROLL)
        r.bottom += GetSystemMetrics(SM_CYHSCROLL);
    return r;
}

// Adds up positions from the window outwards. A borderless child at (10, 20) in a top-level window
// at (100, 100) with insets of 3 left and 22 top gives (10 + 100 + 3, 20 + 100 + 22) = (113, 142).
// A stale handle gives (0, 0).
Point ClientOrigin(HWND hwnd)
{
    Point p{0, 0};
    Table& t = GetTable();
    std::lock_guard guard(t.lock);
    for (auto w = Find(hwnd); w; w = w->parent ? Find(w->parent) : nullptr)
    {
        Rect in = ClientInsets(*w);
        p.x += w->rect.left + in.left;
        p.y += w->rect.top + in.top;
        // The rectangle of a top-level window is already on the screen, so nothing above it may be
        // added.
        if (!(w->style & WS_CHILD))
            break;
    }
    return p;
}

} // namespace detail

using namespace detail;

namespace {

// The reference points into the table, so the caller holds the lock for as long as it uses the
// list. A parent that is no longer found leads to the top-level list.
std::vector<HWND>& SiblingList(Table& t, const WindowData& w)
{
    if (w.parent)
        if (auto p = Find(w.parent))
            return p->children;
    return t.topLevel;
}

void RemoveFromSiblings(Table& t, const WindowData& w)
{
    auto& list = SiblingList(t, w);
    list.erase(std::remove(list.begin(), list.end(), w.handle), list.end());
}

// The windows a top-level window owns stay just above it, each with its own
// owned ones above it in turn, in the order they had: an owner brought to the
// top (its activation) must not cover them, or a click on one it shows would
// reach the owner. Topmost ones stay where they are, above all others.
void KeepOwnedAbove(Table& t, HWND owner, int depth = 0)
{
    auto& list = t.topLevel;
    std::vector<HWND> owned;
    // The owned windows are gathered before the list is changed, because erasing would upset the
    // loop. This also records their present order, which the insertion below keeps.
    for (HWND h : list)
        if (auto o = Find(h); o && o->owner == owner && h != owner && !(o->exStyle & WS_EX_TOPMOST))
            owned.push_back(h);
    // The depth limit ends the recursion should owners ever form a ring.
    if (owned.empty() || depth > 32)
        return;
    for (HWND h : owned)
        list.erase(std::remove(list.begin(), list.end(), h), list.end());
    // Inserting at the owner's position puts the group directly in front of it. With B owned by O,
    // the list O, A, B becomes O, A and then B, O, A.
    list.insert(std::find(list.begin(), list.end(), owner), owned.begin(), owned.end());
    for (HWND h : owned)
        KeepOwnedAbove(t, h, depth + 1);
}

// A top-level window goes on top, behind the topmost windows unless it is one.
void InsertInSiblings(Table& t, const WindowData& w)
{
    auto& list = SiblingList(t, w);
    // Children go below their older siblings, so that creation order is the tab order.
    if (w.parent)
    {
        list.push_back(w.handle);
        return;
    }
    auto pos = list.begin();
    // The scan stops at the first window that is not topmost. A normal window W added to T1, T2,
    // A, where the first two are topmost, gives T1, T2, W, A; a topmost one skips the scan and
    // goes to the very front.
    if (!(w.exStyle & WS_EX_TOPMOST))
        while (pos != list.end())
        {
            auto s = Find(*pos);
            if (!s || !(s->exStyle & WS_EX_TOPMOST))
                break;
            ++pos;
        }
    list.insert(pos, w.handle);
}

// Gives a new window its first WM_SIZE and WM_MOVE. Both speak of the client area: its size, and
// its origin in the parent's client coordinates for a child or on the screen otherwise.
void SendSizeAndMove(HWND hwnd)
{
    Rect client;
    if (!GetClientRect(hwnd, &client))
        return;
    auto w = Find(hwnd);
    if (!w)
        return;
    Rect in = ClientInsets(*w);
    Point origin{w->rect.left + in.left, w->rect.top + in.top};
    SendMessage(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right, client.bottom));
    if (IsWindow(hwnd))
        SendMessage(hwnd, WM_MOVE, 0, MAKELPARAM(origin.x, origin.y));
}

// First pass of destruction: a parent hears WM_DESTROY before its children, while the whole
// subtree is still in the table. The child list is copied because handlers may destroy children
// themselves, and those are then skipped.
void DestroyTopDown(HWND hwnd)
{
    SendMessage(hwnd, WM_DESTROY, 0, 0);
    std::vector<HWND> children;
    if (auto w = Find(hwnd))
        children = w->children;
    for (HWND c : children)
        if (IsWindow(c))
            DestroyTopDown(c);
}

// Second pass of destruction: children leave the table before their parent, so WM_NCDESTROY
// reaches each window after its children have gone. The child list is copied because every child
// freed erases itself from the parent's own list.
void FreeBottomUp(HWND hwnd)
{
    std::vector<HWND> children;
    if (auto w = Find(hwnd))
        children = w->children;
    for (HWND c : children)
        FreeBottomUp(c);
    if (!IsWindow(hwnd))
        return;
    SendMessage(hwnd, WM_NCDESTROY, 0, 0);
    // A window's menu bar goes with it.
    if (auto w = Find(hwnd); w && w->menu && !(w->style & WS_CHILD))
        DestroyMenu(w->menu);
    // Timers, input, dialog state and the display drop the handle while it can still be looked up;
    // the record is erased last.
    DropTimersOf(hwnd);
    ForgetInputOf(hwnd);
    ForgetDialogOf(hwnd);
    GetDisplay().WindowDestroyed(hwnd);
    Table& t = GetTable();
    std::lock_guard guard(t.lock);
    // Looked up afresh under the lock, since the calls above ran without it and the window may
    // have been removed meanwhile.
    auto it = t.windows.find(reinterpret_cast<std::uintptr_t>(hwnd));
    if (it == t.windows.end())
        return;
    auto w = it->second;
    RemoveFromSiblings(t, *w);
    t.windows.erase(it);
}

// The rectangle of a child is in its parent's client coordinates already and is passed on
// unchanged. A hidden window is ignored, so callers that hide one must call this before they clear
// WS_VISIBLE.
void InvalidateParentArea(const WindowData& w)
{
    // Whatever the window covered in its parent must be painted again.
    if (w.parent && (w.style & WS_VISIBLE))
    {
        Rect r = w.rect;
        InvalidateRect(w.parent, &r, true);
    }
}

} // namespace

ATOM RegisterClass(const WNDCLASS& wc)
{
    if (!wc.lpszClassName || !*wc.lpszClassName || !wc.lpfnWndProc)
        return 0;
    Table& t = GetTable();
    std::lock_guard guard(t.lock);
    std::string key = UpperName(wc.lpszClassName);
    // Names differing only in case count as the same class, so registering "Button" and then
    // "BUTTON" returns 0 the second time.
    if (t.classes.count(key))
        return 0;
    auto c = std::make_shared<ClassData>();
    c->name = wc.lpszClassName;
    c->style = wc.style;
    c->proc = wc.lpfnWndProc;
    c->cursor = wc.hCursor;
    c->background = wc.hbrBackground;
    c->wndExtra = wc.cbWndExtra;
    t.classes[key] = c;
    // The number comes from the count of classes, the new one included: the first gets 0xC001. The
    // mask keeps the result between 0xC000 and 0xFFFF, so success is never 0.
    return static_cast<ATOM>(0xC000 + (t.classes.size() & 0x3FFF));
}

bool UnregisterClass(const char* className)
{
    Table& t = GetTable();
    std::lock_guard guard(t.lock);
    std::string key = UpperName(className);
    auto it = t.classes.find(key);
    if (it == t.classes.end())
        return false;
    // Windows share the class record, so comparing pointers finds those that use it. One such
    // window is enough to refuse.
    for (auto& [h, w] : t.windows)
        if (w->windowClass == it->second)
            return false; // still in use
    t.classes.erase(it);
    return true;
}

bool GetClassInfo(const char* className, WNDCLASS* out)
{
    Table& t = GetTable();
    std::lock_guard guard(t.lock);
    auto it = t.classes.find(UpperName(className));
    if (it == t.classes.end() || !out)
        return false;
    out->style = it->second->style;
    out->lpfnWndProc = it->second->proc;
    out->hCursor = it->second->cursor;
    out->hbrBackground = it->second->background;
    out->cbWndExtra = it->second->wndExtra;
    // This points into the table's own record and is good only while the class stays registered.
    out->lpszClassName = it->second->name.c_str();
    return true;
}

int GetClassName(HWND hwnd, char* buffer, int size)
{
    auto w = Find(hwnd);
    if (!w || !buffer || size <= 0)
        return 0;
    // One byte is kept for the terminator, and longer names are cut: "Button" with a size of 4
    // gives "But" and returns 3.
    int n = std::min<int>(static_cast<int>(w->windowClass->name.size()), size - 1);
    std::memcpy(buffer, w->windowClass->name.data(), n);
    buffer[n] = 0;
    return n;
}

// Works in two stages. Under the lock the record is built and linked among its siblings; without
// it the window hears WM_NCCREATE, WM_CREATE, WM_SIZE and WM_MOVE in that order and is shown if
// asked. The handle is valid from the first message on. Null is returned for an unknown class, a
// bad parent, a refusal by the procedure, or a window destroyed along the way.
HWND CreateWindowEx(DWORD exStyle, const char* className, const char* windowName, DWORD style, int x, int y,
                    int width, int height, HWND parent, HMENU menuOrId, HINSTANCE instance, void* param)
{
    Table& t = GetTable();
    std::shared_ptr<WindowData> w;
    {
        std::lock_guard guard(t.lock);
        auto it = t.classes.find(UpperName(className));
        if (it == t.classes.end())
            return nullptr;
        if ((style & WS_CHILD) && !Find(parent))
            return nullptr; // a child needs a parent
        if (parent && !Find(parent))
            return nullptr;
        w = std::make_shared<WindowData>();
        w->handle = reinterpret_cast<HWND>(t.nextHandle);
        // The counter only moves forward here, so a stale handle does not come to name a newer
        // window.
        t.nextHandle += 4;
        w->windowClass = it->second;
        // The window gets its own copy of the procedure, so replacing it through GWL_WNDPROC
        // leaves other windows of the class alone.
        w->proc = it->second->proc;
        w->style = style;
        w->exStyle = exStyle;
        w->thread = std::this_thread::get_id();
        // The same argument is a control id for a child and a menu bar for a top-level window.
        if (style & WS_CHILD)
        {
            w->parent = parent;
            w->id = reinterpret_cast<UINT_PTR>(menuOrId);
        }
        else
        {
            // A top-level window's "parent" is its owner; the owner is always a top-level window.
            HWND owner = parent;
            // A child given as the owner is replaced by its parent, step by step, until a window
            // without WS_CHILD is reached.
            while (owner)
            {
                auto o = Find(owner);
                if (!o || !(o->style & WS_CHILD))
                    break;
                owner = o->parent;
            }
            w->owner = owner;
            w->menu = menuOrId;
        }
        if (!(style & WS_CHILD))
        {
            Size screen = GetDisplay().GetScreenSize();
            // A default x replaces y as well, and a default width replaces the height. On a 1920
            // by 1080 screen the default size is 1440 by 810.
            if (x == CW_USEDEFAULT)
            {
                x = 40;
                y = 40;
            }
            if (width == CW_USEDEFAULT)
            {
                width = screen.cx * 3 / 4;
                height = screen.cy * 3 / 4;
            }
        }
        else
        {
            if (x == CW_USEDEFAULT)
                x = y = 0;
            if (width == CW_USEDEFAULT)
                width = height = 0;
        }
        w->rect = Rect{x, y, x + std::max(0, width), y + std::max(0, height)};
        w->text = windowName ? windowName : "";
        // Entered in the table before any message is sent, so that the procedure can use its
        // handle while handling WM_NCCREATE.
        t.windows[reinterpret_cast<std::uintptr_t>(w->handle)] = w;
        InsertInSiblings(t, *w);
    }
    HWND hwnd = w->handle;
    GetDisplay().WindowCreated(hwnd);
    CREATESTRUCT cs;
    cs.lpCreateParams = param;
    cs.hInstance = instance;
    cs.hMenu = menuOrId;
    cs.hwndParent = parent;
    cs.x = x;
    cs.y = y;
    cs.cx = width;
    cs.cy = height;
    cs.style = static_cast<long>(style);
    cs.lpszName = windowName;
    cs.lpszClass = className;
    cs.dwExStyle = exStyle;
    // Creation is refused by 0 from WM_NCCREATE or by -1 from WM_CREATE. IsWindow covers a
    // procedure that answers well but has destroyed the window.
    bool ok = SendMessage(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs)) != 0 && IsWindow(hwnd);
    if (ok)
        ok = SendMessage(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) != -1 && IsWindow(hwnd);
    if (!ok)
    {
        if (IsWindow(hwnd))
            DestroyWindow(hwnd);
        return nullptr;
    }
    w->created = true;
    SendSizeAndMove(hwnd);
    if (!IsWindow(hwnd))
        return nullptr;
    if (style & WS_VISIBLE)
    {
        // ShowWindow acts on a change of visibility, so the bit is cleared first; left set,
        // WM_SHOWWINDOW and the notice to the display would be skipped.
        w->style &= ~WS_VISIBLE;
        ShowWindow(hwnd, SW_SHOW);
    }
    return IsWindow(hwnd) ? hwnd : nullptr;
}

// The order matters: owned windows go first, then the window is hidden, then focus, activation and
// capture move away, and only then do the two message passes run. All of this needs the handle
// still in the table.
bool DestroyWindow(HWND hwnd)
{
    auto w = Find(hwnd);
    if (!w)
        return false;
    // Handlers may call this again for the same window during the steps below; the flag turns such
    // a call into a success that does nothing.
    if (w->destroying)
        return true;
    w->destroying = true;
    // Owned windows go before their owner.
    std::vector<HWND> owned;
    {
        Table& t = GetTable();
        std::lock_guard guard(t.lock);
        // Handles are gathered first because destroying a window erases it from the map being
        // walked.
        for (auto& [h, other] : t.windows)
            if (other->owner == hwnd)
                owned.push_back(other->handle);
    }
    for (HWND o : owned)
        DestroyWindow(o);
    if (w->style & WS_VISIBLE)
    {
        InvalidateParentArea(*w);
        w->style &= ~WS_VISIBLE;
    }
    // Focus and activation leave the window before it hears WM_DESTROY.
    HWND focus = GetTable().focus;
    if (focus && (focus == hwnd || IsChild(hwnd, focus)))
        SetFocus(w->parent);
    if (GetTable().active == hwnd)
    {
        // Activation passes to the owner only if it is enabled. The check after the call clears
        // the field if the activation has stayed on this window.
        HWND next = w->owner && IsWindowEnabled(w->owner) ? w->owner : nullptr;
        SetActiveWindow(next);
        if (GetTable().active == hwnd)
            GetTable().active = nullptr;
    }
    HWND capture = GetCapture();
    if (capture && (capture == hwnd || IsChild(hwnd, capture)))
        ReleaseCapture();
    // The parent is told while the child can still be looked up by its handle.
    if ((w->exStyle & WS_EX_MDICHILD) && w->parent && IsWindow(w->parent))
        (void)SendMessage(w->parent, WM_MDICHILDGONE, reinterpret_cast<WPARAM>(hwnd), 0);
    DestroyTopDown(hwnd);
    FreeBottomUp(hwnd);
    return true;
}

bool IsWindow(HWND hwnd) { return Find(hwnd) != nullptr; }

// True at any depth, but a window is not its own child. The walk ends at the first window without
// WS_CHILD, so owners do not count as parents.
bool IsChild(HWND parent, HWND hwnd)
{
    auto w = Find(hwnd);
    while (w && (w->style & WS_CHILD) && w->parent)
    {
        if (w->parent == parent)
            return true;
        w = Find(w->parent);
    }
    return false;
}

HWND GetParent(HWND hwnd)
{
    auto w = Find(hwnd);
    if (!w)
        return nullptr;
    return (w->style & WS_CHILD) ? w->parent : w->owner;
}

HWND SetParent(HWND hwnd, HWND newParent)
{
    auto w = Find(hwnd);
    // A window may not go into itself or into one of its own descendants, since the walks up the
    // parents would then never end.
    if (!w || (newParent && !Find(newParent)) || newParent == hwnd || (newParent && IsChild(hwnd, newParent)))
        return nullptr;
    Table& t = GetTable();
    std::lock_guard guard(t.lock);
    HWND old = w->parent;
    // Must come before the parent changes, because the sibling list is found through the parent.
    // The rectangle keeps its numbers, which from now on count in the new parent's client
    // coordinates.
    RemoveFromSiblings(t, *w);
    w->parent = newParent;
    if (newParent)
        w->style |= WS_CHILD;
    else
        w->style &= ~WS_CHILD;
    InsertInSiblings(t, *w);
    return old;
}

HWND GetWindow(HWND hwnd, UINT relation)
{
    auto w = Find(hwnd);
    if (!w)
        return nullptr;
    Table& t = GetTable();
    std::lock_guard guard(t.lock);
    if (relation == GW_CHILD)
        return w->children.empty() ? nullptr : w->children.front();
    if (relation == GW_OWNER)
        return w->owner;
    // Lists run front to back, so the next window is the one behind and the previous one is in
    // front. In A, B, C the next of B is C, and the next of C is null.
    auto& list = SiblingList(t, *w);
    auto it = std::find(list.begin(), list.end(), hwnd);
    switch (relation)
    {
    case GW_HWNDFIRST:
        return list.empty() ? nullptr : list.front();
    case GW_HWNDLAST:
        return list.empty() ? nullptr : list.back();
    case GW_HWNDNEXT:
        return (it == list.end() || it + 1 == list.end()) ? nullptr : *(it + 1);
    case GW_HWNDPREV:
        return (it == list.end() || it == list.begin()) ? nullptr : *(it - 1);
    default:
        return nullptr;
    }
}

HWND GetTopWindow(HWND parent)
{
    if (!parent)
    {
        Table& t = GetTable();
        std::lock_guard guard(t.lock);
        return t.topLevel.empty() ? nullptr : t.topLevel.front();
    }
    return GetWindow(parent, GW_CHILD);
}

// A top-level window is its own root. Owners are not followed, and a stale handle gives null.
HWND GetAncestorRoot(HWND hwnd)
{
    auto w = Find(hwnd);
    while (w && (w->style & WS_CHILD) && w->parent)
        w = Find(w->parent);
    return w ? w->handle : nullptr;
}

// Null stands for the screen in this layer, as GetTopWindow and MapWindowPoints also take it.
HWND GetDesktopWindow() { return nullptr; }

// Visits each child and then its descendants before the next sibling. Lists are copied, as the
// callback may create or destroy windows.
bool EnumChildWindows(HWND parent, WNDENUMPROC callback, LPARAM data)
{
    auto w = Find(parent);
    if (!w || !callback)
        return false;
    std::vector<HWND> children;
    {
        std::lock_guard guard(GetTable().lock);
        children = w->children;
    }
    for (HWND c : children)
    {
        if (!IsWindow(c))
            continue;
        if (!callback(c, data))
            return false;
        // The nested call also returns false when the callback has destroyed the child. GetWindow
        // then yields null, and the walk goes on with the next sibling instead of stopping.
        if (!EnumChildWindows(c, callback, data) && GetWindow(c, GW_CHILD))
            return false;
    }
    return true;
}

LONG_PTR GetWindowLongPtr(HWND hwnd, int index)
{
    auto w = Find(hwnd);
    if (!w)
        return 0;
    std::lock_guard guard(GetTable().lock);
    switch (index)
    {
    case GWL_STYLE:
        return static_cast<LONG_PTR>(w->style);
    case GWL_EXSTYLE:
        return static_cast<LONG_PTR>(w->exStyle);
    case GWL_ID:
        return static_cast<LONG_PTR>(w->id);
    case GWL_WNDPROC:
        return reinterpret_cast<LONG_PTR>(w->proc);
    case GWL_HWNDPARENT:
        return reinterpret_cast<LONG_PTR>((w->style & WS_CHILD) ? w->parent : w->owner);
    default:
    {
        // Looked up with find, so that reading a slot that was never set gives 0 without creating
        // it.
        auto it = w->longs.find(index);
        return it == w->longs.end() ? 0 : it->second;
    }
    }
}

LONG_PTR SetWindowLongPtr(HWND hwnd, int index, LONG_PTR value)
{
    auto w = Find(hwnd);
    if (!w)
        return 0;
    std::lock_guard guard(GetTable().lock);
    LONG_PTR old = 0;
    switch (index)
    {
    case GWL_STYLE:
        old = static_cast<LONG_PTR>(w->style);
        w->style = static_cast<DWORD>(value);
        break;
    case GWL_EXSTYLE:
        old = static_cast<LONG_PTR>(w->exStyle);
        w->exStyle = static_cast<DWORD>(value);
        break;
    case GWL_ID:
        old = static_cast<LONG_PTR>(w->id);
        w->id = static_cast<UINT_PTR>(value);
        break;
    case GWL_WNDPROC:
        old = reinterpret_cast<LONG_PTR>(w->proc);
        // A null procedure is ignored, so the window always keeps one that can be called; the old
        // value is returned all the same.
        if (value)
            w->proc = reinterpret_cast<WNDPROC>(value);
        break;
    default:
        old = w->longs[index];
        w->longs[index] = value;
        break;
    }
    return old;
}

int GetDlgCtrlID(HWND hwnd)
{
    auto w = Find(hwnd);
    return (w && (w->style & WS_CHILD)) ? static_cast<int>(w->id) : 0;
}

// The text travels as a message, so the window's procedure decides what to store; a null text is
// sent as an empty one.
bool SetWindowText(HWND hwnd, const char* text)
{
    if (!IsWindow(hwnd))
        return false;
    return SendMessage(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : "")) != 0;
}

int GetWindowText(HWND hwnd, char* buffer, int size)
{
    if (!buffer || size <= 0)
        return 0;
    // Emptied first, so the caller has a valid string even if the window is gone or its procedure
    // writes nothing.
    buffer[0] = 0;
    if (!IsWindow(hwnd))
        return 0;
    return static_cast<int>(SendMessage(hwnd, WM_GETTEXT, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLength(HWND hwnd)
{
    if (!IsWindow(hwnd))
        return 0;
    return static_cast<int>(SendMessage(hwnd, WM_GETTEXTLENGTH, 0, 0));
}

namespace
{

// The screen is the work area: no panel of a desktop takes a part of it here.
void ApplyMaximised(HWND hwnd, WindowData& w, int command)
{
    const bool maximised = (w.style & WS_MAXIMIZE) != 0;
    if (command == SW_SHOWMAXIMIZED && !maximised)
    {
        // The place is saved before SetWindowPos overwrites it. The style bit is set before that
        // call too, because SetWindowPos reads it to send SIZE_MAXIMIZED to a top-level window.
        w.restored = w.rect;
        w.style |= WS_MAXIMIZE;
        const Size screen = GetDisplay().GetScreenSize();
        (void)SetWindowPos(hwnd, nullptr, 0, 0, screen.cx, screen.cy, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    else if ((command == SW_RESTORE || command == SW_SHOWNORMAL) && maximised)
    {
        w.style &= ~WS_MAXIMIZE;
        const Rect r = w.restored;
        (void)SetWindowPos(hwnd, nullptr, r.left, r.top, r.Width(), r.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

} // namespace

bool IsZoomed(HWND hwnd)
{
    auto w = Find(hwnd);
    return w && (!(w->style & WS_CHILD) || (w->exStyle & WS_EX_MDICHILD)) && (w->style & WS_MAXIMIZE);
}

// Returns whether the window was visible before, not whether the call worked. WM_SHOWWINDOW goes
// out only on a change and before the style bit is altered, so a handler still sees the former
// state.
bool ShowWindow(HWND hwnd, int command)
{
    auto w = Find(hwnd);
    if (!w)
        return false;
    bool wasVisible = (w->style & WS_VISIBLE) != 0;
    bool show = command != SW_HIDE;
    if (show != wasVisible)
    {
        SendMessage(hwnd, WM_SHOWWINDOW, show ? 1 : 0, 0);
        if (!IsWindow(hwnd))
            return wasVisible;
        if (show)
            w->style |= WS_VISIBLE;
        else
        {
            InvalidateParentArea(*w);
            w->style &= ~WS_VISIBLE;
            HWND focus = GetFocus();
            if (focus && (focus == hwnd || IsChild(hwnd, focus)))
                SetFocus(w->parent);
        }
        if (show)
            InvalidateRect(hwnd, nullptr, true);
        // Maximised before it is mapped: a window mapped at its first size
        // and resized after may keep that size under a window manager.
        if (show && !(w->style & WS_CHILD))
            ApplyMaximised(hwnd, *w, command);
        if (!IsWindow(hwnd))
            return wasVisible;
        GetDisplay().WindowShown(hwnd, show);
    }
    // Serves a window that was visible already. For one just shown above, WS_MAXIMIZE already
    // matches the command and the call does nothing.
    if (show && !(w->style & WS_CHILD) && IsWindow(hwnd))
        ApplyMaximised(hwnd, *w, command);
    bool activate = show && !(w->style & WS_CHILD) && command != SW_SHOWNA && command != SW_SHOWNOACTIVATE &&
                    command != SW_SHOWMINNOACTIVE;
    if (activate && IsWindow(hwnd))
        SetActiveWindow(hwnd);
    return wasVisible;
}

// Every ancestor must be visible as well, so a child with WS_VISIBLE inside a hidden parent gives
// false.
bool IsWindowVisible(HWND hwnd)
{
    for (auto w = Find(hwnd); w; w = w->parent && (w->style & WS_CHILD) ? Find(w->parent) : nullptr)
    {
        if (!(w->style & WS_VISIBLE))
            return false;
        if (!(w->style & WS_CHILD))
            return true;
    }
    return false;
}

bool EnableWindow(HWND hwnd, bool enable)
{
    auto w = Find(hwnd);
    if (!w)
        return false;
    bool wasDisabled = (w->style & WS_DISABLED) != 0;
    // Nothing to do when the state is already as asked: enabling an enabled window compares false
    // with false and returns without a message or repaint.
    if (wasDisabled == !enable)
        return wasDisabled;
    if (enable)
        w->style &= ~WS_DISABLED;
    else
    {
        w->style |= WS_DISABLED;
        HWND focus = GetFocus();
        if (focus && (focus == hwnd || IsChild(hwnd, focus)))
            SetFocus(nullptr);
        if (GetCapture() == hwnd)
            ReleaseCapture();
    }
    SendMessage(hwnd, WM_ENABLE, enable ? 1 : 0, 0);
    InvalidateRect(hwnd, nullptr, true);
    return wasDisabled;
}

// Looks at the window's own bit only; a disabled parent makes no difference here.
bool IsWindowEnabled(HWND hwnd)
{
    auto w = Find(hwnd);
    return w && !(w->style & WS_DISABLED);
}

// The new rectangle is worked out first, the z-order is changed under the lock, and repainting and
// messages follow without it. Without SWP_NOZORDER a null insertAfter means the top, so callers
// that only move or size must pass that flag.
bool SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int width, int height, UINT flags)
{
    auto w = Find(hwnd);
    if (!w)
        return false;
    Rect old = w->rect;
    Rect next = old;
    // Moving keeps the size, and sizing starts from the place just found. A window at 10, 10, 110,
    // 60 moved to (30, 40) becomes 30, 40, 130, 90; a size of 200 by 100 then makes it 30, 40,
    // 230, 140.
    if (!(flags & SWP_NOMOVE))
    {
        next.right = x + old.Width();
        next.bottom = y + old.Height();
        next.left = x;
        next.top = y;
    }
    if (!(flags & SWP_NOSIZE))
    {
        next.right = next.left + std::max(0, width);
        next.bottom = next.top + std::max(0, height);
    }
    if (!(flags & SWP_NOZORDER))
    {
        Table& t = GetTable();
        std::lock_guard guard(t.lock);
        if (insertAfter == HWND_TOPMOST)
            w->exStyle |= WS_EX_TOPMOST;
        else if (insertAfter == HWND_NOTOPMOST)
            w->exStyle &= ~WS_EX_TOPMOST;
        auto& list = SiblingList(t, *w);
        list.erase(std::remove(list.begin(), list.end(), hwnd), list.end());
        if (insertAfter == HWND_BOTTOM)
            list.push_back(hwnd);
        else if (insertAfter == HWND_TOP || insertAfter == HWND_TOPMOST || insertAfter == HWND_NOTOPMOST)
        {
            // InsertInSiblings would put a child at the end of its list, which is the bottom, so a
            // child is placed at the front directly.
            if (insertAfter == HWND_TOPMOST || w->parent)
                list.insert(list.begin(), hwnd);
            else
                InsertInSiblings(t, *w);
        }
        else
        {
            // Goes directly behind the given window: C placed after A turns A, B, C into A, C, B.
            // A handle that is not a sibling sends the window to the bottom.
            auto it = std::find(list.begin(), list.end(), insertAfter);
            list.insert(it == list.end() ? list.end() : it + 1, hwnd);
        }
        if (!w->parent)
            KeepOwnedAbove(t, hwnd);
    }
    bool moved = next.left != old.left || next.top != old.top;
    bool sized = next.Width() != old.Width() || next.Height() != old.Height();
    if (moved || sized)
    {
        if (!(flags & SWP_NOREDRAW))
            InvalidateParentArea(*w);
        // The parent's area is invalidated on both sides of this line, once for the place being
        // left and once for the new one.
        w->rect = next;
        if (!(flags & SWP_NOREDRAW))
        {
            InvalidateParentArea(*w);
            InvalidateRect(hwnd, nullptr, true);
            // A top-level window of a new size paints into a new buffer, and a
            // child window that moved takes its own children along on the screen:
            // the children it clips, frames and captions included, paint again too.
            const bool child = (w->style & WS_CHILD) != 0;
            if ((sized && !child) || (moved && child))
                RedrawWindow(hwnd, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
        }
        GetDisplay().WindowMoved(hwnd);
        Rect client;
        GetClientRect(hwnd, &client);
        if (sized)
            SendMessage(hwnd, WM_SIZE, (w->style & WS_MAXIMIZE) && !(w->style & WS_CHILD) ? SIZE_MAXIMIZED : SIZE_RESTORED,
                        MAKELPARAM(client.right, client.bottom));
        if (moved && IsWindow(hwnd))
        {
            Rect in = ClientInsets(*w);
            SendMessage(hwnd, WM_MOVE, 0, MAKELPARAM(next.left + in.left, next.top + in.top));
        }
    }
    // A handler of WM_SIZE or WM_MOVE may have destroyed the window; the move itself was done, so
    // this still reports success.
    if (!IsWindow(hwnd))
        return true;
    if (flags & SWP_SHOWWINDOW)
        ShowWindow(hwnd, (flags & SWP_NOACTIVATE) ? SW_SHOWNA : SW_SHOW);
    else if (flags & SWP_HIDEWINDOW)
        ShowWindow(hwnd, SW_HIDE);
    return true;
}

bool MoveWindow(HWND hwnd, int x, int y, int width, int height, bool repaint)
{
    return SetWindowPos(hwnd, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0u : unsigned(SWP_NOREDRAW)));
}

// Changes the z-order only; windows owned by a top-level one come along through KeepOwnedAbove.
bool BringWindowToTop(HWND hwnd) { return SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE); }

bool GetWindowRect(HWND hwnd, Rect* out)
{
    auto w = Find(hwnd);
    if (!w || !out)
        return false;
    Rect r = w->rect;
    // A child's rectangle is stored relative to its parent's client area, so the origin of that
    // area is added to reach the screen.
    if ((w->style & WS_CHILD) && w->parent)
    {
        Point o = ClientOrigin(w->parent);
        r.Offset(o.x, o.y);
    }
    *out = r;
    return true;
}

// The client area starts at (0, 0) in its own coordinates. A 200 by 100 window with insets of 3,
// 22, 3 and 3 gives 194 by 75, and one smaller than its frame gives 0 instead of a negative size.
bool GetClientRect(HWND hwnd, Rect* out)
{
    auto w = Find(hwnd);
    if (!w || !out)
        return false;
    Rect in = ClientInsets(*w);
    *out = Rect{0, 0, std::max(0, w->rect.Width() - in.left - in.right),
                std::max(0, w->rect.Height() - in.top - in.bottom)};
    return true;
}

bool ClientToScreen(HWND hwnd, Point* point)
{
    if (!IsWindow(hwnd) || !point)
        return false;
    Point o = ClientOrigin(hwnd);
    point->x += o.x;
    point->y += o.y;
    return true;
}

bool ScreenToClient(HWND hwnd, Point* point)
{
    if (!IsWindow(hwnd) || !point)
        return false;
    Point o = ClientOrigin(hwnd);
    point->x -= o.x;
    point->y -= o.y;
    return true;
}

// A null window means the screen. With origins (100, 50) and (30, 70) the shift is 70 and -20, so
// (5, 5) becomes (75, -15). The shift is also returned, x in the low word and y in the high word.
int MapWindowPoints(HWND from, HWND to, Point* points, int count)
{
    Point a = from ? ClientOrigin(from) : Point{0, 0};
    Point b = to ? ClientOrigin(to) : Point{0, 0};
    int dx = a.x - b.x, dy = a.y - b.y;
    for (int i = 0; i < count; ++i)
    {
        points[i].x += dx;
        points[i].y += dy;
    }
    return static_cast<int>(MAKELONG(static_cast<unsigned>(dx), static_cast<unsigned>(dy)));
}

// The reverse of GetClientRect: a client area of 0, 0, 194, 75 with insets of 3, 22, 3 and 3 grows
// to -3, -22, 197, 78, which is 200 by 100.
bool AdjustWindowRectEx(Rect* rect, DWORD style, bool hasMenu, DWORD exStyle)
{
    if (!rect)
        return false;
    WindowData w;
    w.style = style;
    w.exStyle = exStyle;
    // ClientInsets only tests the menu for null, so this value is never used as a handle.
    w.menu = hasMenu ? reinterpret_cast<HMENU>(1) : nullptr;
    Rect in = ClientInsets(w);
    rect->left -= in.left;
    rect->top -= in.top;
    rect->right += in.right;
    rect->bottom += in.bottom;
    return true;
}

namespace {

// Children are tried front to back, and the first visible one that holds the point and does not
// let it through is searched in turn. If none takes it, the window itself is the answer.
HWND DeepestAt(HWND hwnd, Point screen)
{
    std::vector<HWND> children;
    if (auto w = Find(hwnd))
    {
        std::lock_guard guard(GetTable().lock);
        children = w->children;
    }
    for (HWND c : children)
    {
        auto cw = Find(c);
        if (!cw || !(cw->style & WS_VISIBLE))
            continue;
        Rect r;
        GetWindowRect(c, &r);
        if (!r.Contains(screen))
            continue;
        // A window of this thread may let the point through to the ones
        // below it (a group box over its buttons, a tooltip).
        if (cw->thread == std::this_thread::get_id() &&
            SendMessage(c, WM_NCHITTEST, 0, MAKELPARAM(static_cast<unsigned>(screen.x), static_cast<unsigned>(screen.y))) ==
                HTTRANSPARENT)
            continue;
        return DeepestAt(c, screen);
    }
    return hwnd;
}

} // namespace

HWND WindowFromPoint(Point screen)
{
    std::vector<HWND> top;
    {
        std::lock_guard guard(GetTable().lock);
        top = GetTable().topLevel;
    }
    for (HWND h : top)
    {
        auto w = Find(h);
        // Top-level rectangles are on the screen already and need no conversion. Disabled windows
        // are found too.
        if (!w || !(w->style & WS_VISIBLE) || !w->rect.Contains(screen))
            continue;
        return DeepestAt(h, screen);
    }
    return nullptr;
}

// Searches the given window even if others lie in front of it. It must be a visible top-level
// window that holds the point; otherwise the whole screen is searched by z-order.
HWND WindowFromPointIn(HWND shown, Point screen)
{
    Rect box{};
    if (shown == nullptr || !IsWindowVisible(shown) || GetAncestorRoot(shown) != shown || !GetWindowRect(shown, &box) ||
        !box.Contains(screen))
        return WindowFromPoint(screen);
    return DeepestAt(shown, screen);
}

// Looks at direct children only, hidden ones included, and sends no hit test. The point and the
// children's rectangles share the parent's client coordinates. A point on no child gives the
// parent, and one outside the client area gives null.
HWND ChildWindowFromPoint(HWND parent, Point client)
{
    auto w = Find(parent);
    if (!w)
        return nullptr;
    std::vector<HWND> children;
    {
        std::lock_guard guard(GetTable().lock);
        children = w->children;
    }
    for (HWND c : children)
        if (auto cw = Find(c); cw && cw->rect.Contains(client))
            return c;
    Rect r;
    GetClientRect(parent, &r);
    return r.Contains(client) ? parent : nullptr;
}

void* GetWindowObject(HWND hwnd)
{
    auto w = Find(hwnd);
    return w ? w->framework : nullptr;
}

// Only the pointer is stored; the object is not deleted when the window's record goes.
void SetWindowObject(HWND hwnd, void* object)
{
    if (auto w = Find(hwnd))
        w->framework = object;
}

} // namespace platform

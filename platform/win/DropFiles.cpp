/*
 * Holds the file lists of drops from the moment they land until the receiving window is done with
 * them. DeliverDroppedFiles finds a window that accepts files, stores the paths under a new handle
 * and posts that handle. The query functions look it up in one shared table under its lock, and
 * DragFinish erases the record. A handle that is unknown or already finished yields 0 or false.
 */
#include "platform/win/DropFiles.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>

#include "platform/win/Messages.h"
#include "platform/win/Windows.h"

namespace platform {

namespace {

struct Drop
{
    Point point;
    std::vector<std::string> files;
};

struct Drops
{
    std::mutex lock;
    std::map<HDROP, std::unique_ptr<Drop>> live;
    std::uintptr_t next = 0x40010;
};

Drops& All()
{
    static Drops drops;
    return drops;
}

} // namespace

void DragAcceptFiles(HWND hwnd, bool accept)
{
    LONG_PTR ex = GetWindowLongPtr(hwnd, GWL_EXSTYLE);
    SetWindowLongPtr(hwnd, GWL_EXSTYLE, accept ? (ex | WS_EX_ACCEPTFILES) : (ex & ~static_cast<LONG_PTR>(WS_EX_ACCEPTFILES)));
}

UINT DragQueryFile(HDROP drop, UINT index, char* buffer, UINT size)
{
    std::lock_guard guard(All().lock);
    auto it = All().live.find(drop);
    if (it == All().live.end())
        return 0;
    const auto& files = it->second->files;
    if (index == 0xFFFFFFFFu)
        return static_cast<UINT>(files.size());
    if (index >= files.size())
        return 0;
    const std::string& f = files[index];
    if (!buffer || size == 0)
        return static_cast<UINT>(f.size());
    // One byte is kept for the terminator: with a size of 5, an 8-byte path is cut to 4 bytes and
    // 4 is returned.
    UINT n = std::min<UINT>(static_cast<UINT>(f.size()), size - 1);
    std::memcpy(buffer, f.data(), n);
    buffer[n] = 0;
    return n;
}

bool DragQueryPoint(HDROP drop, Point* point)
{
    std::lock_guard guard(All().lock);
    auto it = All().live.find(drop);
    if (it == All().live.end() || !point)
        return false;
    *point = it->second->point;
    return true;
}

void DragFinish(HDROP drop)
{
    std::lock_guard guard(All().lock);
    All().live.erase(drop);
}

bool DeliverDroppedFiles(Point screen, const std::vector<std::string>& files)
{
    HWND target = WindowFromPoint(screen);
    // Only a child window passes the search on to its parent; it ends at a top-level window, so an
    // owner is not asked.
    while (target && !(GetWindowLongPtr(target, GWL_EXSTYLE) & WS_EX_ACCEPTFILES))
        target = (GetWindowLongPtr(target, GWL_STYLE) & WS_CHILD) ? GetParent(target) : nullptr;
    if (!target || files.empty())
        return false;
    auto drop = std::make_unique<Drop>();
    drop->point = screen;
    ScreenToClient(target, &drop->point);
    drop->files = files;
    HDROP handle;
    {
        std::lock_guard guard(All().lock);
        handle = reinterpret_cast<HDROP>(All().next);
        All().next += 4;
        All().live[handle] = std::move(drop);
    }
    // If the post fails nobody learns the handle, so the record has to be erased here.
    if (!PostMessage(target, WM_DROPFILES, reinterpret_cast<WPARAM>(handle), 0))
    {
        DragFinish(handle);
        return false;
    }
    return true;
}

} // namespace platform

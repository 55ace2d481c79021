// The view's scroll bars and the keys that scroll it: the bars show the
// zoomed pages (a second page brings the vertical bar), and Page Up, Page
// Down, Ctrl+Home and Ctrl+End move through them as the bars do.
#include "shell/view/View.h"

#include "platform/win/Paint.h"
#include "platform/win/ScrollBars.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <algorithm>
#include <limits>

namespace
{

// The lines a click on a bar's arrow moves, in device pixels.
constexpr int ViewScrollLine = 16;

void SetViewBar(platform::HWND hwnd, int bar, int total, int client, int position)
{
    platform::SCROLLINFO info;
    info.fMask = platform::SIF_RANGE | platform::SIF_PAGE | platform::SIF_POS;
    info.nMin = 0;
    info.nMax = std::max(total - 1, 0);
    info.nPage = static_cast<platform::UINT>(std::max(client, 0));
    info.nPos = position;
    (void)platform::SetScrollInfo(hwnd, bar, &info, true);
}

} // namespace

void View::UpdateScrollBars()
{
    if (!hwnd)
        return;
    const platform::Size client = GetClientSize();
    SetViewBar(hwnd, platform::SB_HORZ, totalSize.cx, client.cx, scroll.x);
    SetViewBar(hwnd, platform::SB_VERT, totalSize.cy, client.cy, scroll.y);
    // A bar that came or went changed the client: the position stays inside.
    const platform::Point kept = ClampScroll(scroll, totalSize, GetClientSize());
    if (kept != scroll)
    {
        scroll = kept;
        (void)platform::SetScrollPos(hwnd, platform::SB_HORZ, scroll.x, true);
        (void)platform::SetScrollPos(hwnd, platform::SB_VERT, scroll.y, true);
    }
}

int View::ScrollPositionFor(bool vertical, unsigned code, int thumb) const
{
    const int position = vertical ? scroll.y : scroll.x;
    const platform::Size client = GetClientSize();
    const int page = std::max(vertical ? client.cy : client.cx, 1);
    switch (code)
    {
    case platform::SB_LINEUP: return position - ViewScrollLine;
    case platform::SB_LINEDOWN: return position + ViewScrollLine;
    case platform::SB_PAGEUP: return position - page;
    case platform::SB_PAGEDOWN: return position + page;
    case platform::SB_THUMBTRACK:
    case platform::SB_THUMBPOSITION: return thumb;
    case platform::SB_TOP: return 0;
    case platform::SB_BOTTOM: return std::numeric_limits<int>::max() / 2;
    default: return position;
    }
}

bool View::OnScroll(platform::UINT message, platform::UINT code, int thumb, platform::HWND)
{
    const bool vertical = message == platform::WM_VSCROLL;
    if (code == platform::SB_THUMBTRACK || code == platform::SB_THUMBPOSITION)
    {
        // The 32-bit track position: a long sheet passes the message's 16 bits.
        platform::SCROLLINFO info;
        info.fMask = platform::SIF_TRACKPOS;
        if (platform::GetScrollInfo(hwnd, vertical ? platform::SB_VERT : platform::SB_HORZ, &info))
            thumb = info.nTrackPos;
    }
    const int wanted = ScrollPositionFor(vertical, code, thumb);
    ScrollTo(vertical ? platform::Point{scroll.x, wanted} : platform::Point{wanted, scroll.y});
    if (hwnd)
        (void)platform::UpdateWindow(hwnd);
    return true;
}

bool View::ScrollKey(unsigned key, bool control)
{
    unsigned code = 0;
    if (key == platform::VK_PRIOR)
        code = platform::SB_PAGEUP;
    else if (key == platform::VK_NEXT)
        code = platform::SB_PAGEDOWN;
    else if (key == platform::VK_HOME && control)
        code = platform::SB_TOP;
    else if (key == platform::VK_END && control)
        code = platform::SB_BOTTOM;
    else
        return false;
    const int wanted = ScrollPositionFor(true, code, 0);
    ScrollTo({code == platform::SB_TOP ? 0 : scroll.x, wanted});
    return true;
}

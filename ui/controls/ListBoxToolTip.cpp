/*
 * Gives the list entry under the mouse a tooltip tool of its own, so that moving to another entry
 * ends one tip and starts the next. Mouse messages go to FollowMouse, which keeps at most one tool
 * registered, remembers its entry in currentTool and relays the message to the tip window. The tip
 * asks for its text with TTN_NEEDTEXT, and OnNotify reads that from the list.
 */
#include "ui/controls/ListBoxToolTip.h"

#include "platform/win/Dialogs.h"
#include "platform/win/Input.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <algorithm>
#include <cstring>
#include <string>

using namespace platform;

ListBoxToolTip::~ListBoxToolTip()
{
    // The tip is an owned popup that the system destroys with its owner, so the handle may be dead
    // by now.
    if (tip && IsWindow(tip))
        platform::DestroyWindow(tip);
}

bool ListBoxToolTip::Attach(HWND listBox)
{
    if (!WindowBase::Attach(listBox))
        return false;
    EnableToolTips();
    return true;
}

bool ListBoxToolTip::SubclassDlgItem(int controlId, HWND parent)
{
    return Attach(parent ? GetDlgItem(parent, controlId) : nullptr);
}

void ListBoxToolTip::EnableToolTips()
{
    if (tip)
        return;
    tip = CreateWindowEx(0, TooltipClassName, "", WS_POPUP, 0, 0, 0, 0, hwnd, nullptr, nullptr, nullptr);
}

int ListBoxToolTip::OnToolHitTest(Point point, TOOLINFO* info) const
{
    if (!hwnd)
        return -1;
    Rect client;
    platform::GetClientRect(hwnd, &client);
    const int count = static_cast<int>(platform::SendMessage(hwnd, LB_GETCOUNT, 0, 0));
    const int top = std::max(0, static_cast<int>(platform::SendMessage(hwnd, LB_GETTOPINDEX, 0, 0)));
    // Starts at the first visible entry. The limit of 0xFFFF matches the ids OnNotify accepts.
    for (int i = top; i < count && i <= 0xFFFF; ++i)
    {
        Rect r;
        if (platform::SendMessage(hwnd, LB_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&r)) ==
            LB_ERR)
            break;
        // Entries from here on lie below the visible part.
        if (r.top >= client.bottom)
            break;
        if (!r.Contains(point))
            continue;
        if (info)
        {
            info->uFlags = 0;
            info->hwnd = hwnd;
            info->uId = static_cast<UINT_PTR>(i);
            info->rect = r;
            // Makes the tip ask for the text when it is about to show, instead of storing it with
            // the tool.
            info->lpszText = LPSTR_TEXTCALLBACK;
        }
        return i;
    }
    return -1;
}

void ListBoxToolTip::RemoveTool()
{
    if (currentTool < 0 || !tip)
        return;
    // Window and id together identify a tool, so the other fields are not needed to delete it.
    TOOLINFO old;
    old.hwnd = hwnd;
    old.uId = static_cast<UINT_PTR>(currentTool);
    platform::SendMessage(tip, TTM_DELTOOL, 0, reinterpret_cast<LPARAM>(&old));
    currentTool = -1;
}

void ListBoxToolTip::FollowMouse(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!tip)
        return;
    if (message == WM_MOUSEMOVE)
    {
        if (!tracking)
        {
            TRACKMOUSEEVENT track;
            track.dwFlags = TME_LEAVE;
            track.hwndTrack = hwnd;
            tracking = TrackMouseEvent(&track);
        }
        TOOLINFO info;
        const int hit = OnToolHitTest(Point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}, &info);
        // currentTool changes only when the tip accepted the tool; after a failed add it stays -1
        // and the next move tries again.
        if (hit != currentTool)
        {
            RemoveTool();
            if (hit >= 0 && platform::SendMessage(tip, TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&info)))
                currentTool = hit;
        }
    }
    if (message == WM_MOUSELEAVE)
        tracking = false;
    // Relayed after the tools were exchanged, so that the tip checks the message against the entry
    // now under the mouse.
    MSG msg{hwnd, message, wParam, lParam, 0, Point{}};
    platform::SendMessage(tip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&msg));
}

LRESULT ListBoxToolTip::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_MOUSELEAVE:
        FollowMouse(message, wParam, lParam);
        break;
    case WM_DESTROY:
        if (tip && IsWindow(tip))
            platform::DestroyWindow(tip);
        // Cleared so that neither later messages nor the destructor use the destroyed window.
        tip = nullptr;
        currentTool = -1;
        break;
    default:
        break;
    }
    return WindowBase::WindowProc(message, wParam, lParam);
}

bool ListBoxToolTip::OnNotify(const NMHDR& header, LRESULT& result)
{
    if (static_cast<int>(header.code) != TTN_NEEDTEXT || header.idFrom > 0xFFFF)
        return false;
    // The answer is written into the notification record itself, hence the cast.
    auto& info = const_cast<NMTTDISPINFO&>(reinterpret_cast<const NMTTDISPINFO&>(header));
    const WPARAM index = header.idFrom;
    const LRESULT length = platform::SendMessage(hwnd, LB_GETTEXTLEN, index, 0);
    std::string text;
    if (length > 0)
    {
        // LB_GETTEXT also writes a terminating null, so there is room for one more character; the
        // resize then drops it. An error leaves the text empty.
        text.assign(static_cast<size_t>(length) + 1, '\0');
        const LRESULT n = platform::SendMessage(hwnd, LB_GETTEXT, index, reinterpret_cast<LPARAM>(text.data()));
        text.resize(n > 0 ? static_cast<size_t>(n) : 0);
    }
    // A text of 100 characters is cut to 79 plus the null.
    const size_t copied = std::min(text.size(), static_cast<size_t>(TipTextSize - 1));
    std::memcpy(info.szText, text.data(), copied);
    info.szText[copied] = '\0';
    info.lpszText = info.szText;
    result = 0;
    return true;
}

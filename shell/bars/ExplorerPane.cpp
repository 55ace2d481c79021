#include "shell/bars/ExplorerPane.h"

#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <algorithm>

bool ExplorerPane::CreatePane(platform::HWND parent, const String& title, int paneWidth)
{
    using namespace platform;
    frame = parent;
    SetWidth(paneWidth);
    window = CreateWindowEx(0, "Static", title.GetText(), WS_CHILD | WS_VISIBLE | WS_BORDER, 0, 0, width, 100, frame,
                            nullptr, nullptr, nullptr);
    return window != nullptr;
}

void ExplorerPane::SetWidth(int newWidth) { width = std::clamp(newWidth, 11, 999); }

bool ExplorerPane::IsVisible() const
{
    return window != nullptr && (platform::GetWindowLong(window, platform::GWL_STYLE) & platform::WS_VISIBLE) != 0;
}

void ExplorerPane::SetVisible(bool visible)
{
    if (window == nullptr)
        return;
    platform::ShowWindow(window, visible ? platform::SW_SHOWNA : platform::SW_HIDE);
    // The frame gives the room back to the study windows.
    if (frame != nullptr)
    {
        platform::Rect client;
        platform::GetClientRect(frame, &client);
        platform::SendMessage(frame, platform::WM_SIZE, 0,
                              platform::MAKELPARAM(client.right - client.left, client.bottom - client.top));
    }
}

/*
 * Keeps the explorer pane's window beside the study windows: creates it, holds its width within
 * limits, saves a width the user drags and shows or hides it. A change of width or visibility
 * takes effect through the frame, which is sent a size message to lay out its children again.
 */
#include "shell/bars/ExplorerPane.h"

#include "platform/controls/bars/DockPane.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"
#include "shell/settings/Setup.h"

#include <algorithm>
#include <string>

namespace
{

constexpr int ExplorerPaneMinWidth = 11;
constexpr int ExplorerPaneMaxWidth = 999;

} // namespace

bool ExplorerPane::CreatePane(platform::HWND parent, const String& title, int paneWidth)
{
    using namespace platform;
    frame = parent;
    SetWidth(paneWidth);
    if (!RegisterDockPaneClass())
        return false;
    // The width was clamped above, before this call reads it; the height of 100 is only a starting
    // value.
    window = CreateWindowEx(0, DockPaneClassName, title.GetText(), WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0,
                            width, 100, frame, nullptr, nullptr, nullptr);
    if (window == nullptr)
        return false;
    SendMessage(window, DPM_SETLIMITS, ExplorerPaneMinWidth, ExplorerPaneMaxWidth);
    // The listener captures this object, so it must not be moved or destroyed while the window can
    // still report widths.
    SetDockPaneWidthListener(window, [this](int newWidth) { OnSplitterWidth(newWidth); });
    return true;
}

// A width of 5 becomes 11 and one of 1200 becomes 999.
void ExplorerPane::SetWidth(int newWidth) { width = std::clamp(newWidth, ExplorerPaneMinWidth, ExplorerPaneMaxWidth); }

void ExplorerPane::OnSplitterWidth(int newWidth)
{
    SetWidth(newWidth);
    // The clamped width is what gets saved; a zero or negative report still sets the pane to 11
    // but leaves the setting alone.
    if (setup != nullptr && newWidth > 0)
        setup->SetSetting("BarresOutils", "TailleExplorateur", String(std::to_string(width).c_str()));
    RelayoutFrame();
}

bool ExplorerPane::IsVisible() const
{
    // Reads the pane's own style bit, so a hidden parent does not change the answer.
    return window != nullptr && (platform::GetWindowLong(window, platform::GWL_STYLE) & platform::WS_VISIBLE) != 0;
}

void ExplorerPane::SetVisible(bool visible)
{
    if (window == nullptr)
        return;
    platform::ShowWindow(window, visible ? platform::SW_SHOWNA : platform::SW_HIDE);
    RelayoutFrame();
}

// The frame gives the room to the pane and the rest to the study windows.
void ExplorerPane::RelayoutFrame()
{
    if (frame == nullptr)
        return;
    platform::Rect client;
    platform::GetClientRect(frame, &client);
    platform::SendMessage(frame, platform::WM_SIZE, 0,
                          platform::MAKELPARAM(client.right - client.left, client.bottom - client.top));
}

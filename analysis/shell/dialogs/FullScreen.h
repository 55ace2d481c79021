#pragma once

#include "platform/win/WinTypes.h"

#include <functional>

// The current result shown full screen: its pane moved into a borderless
// dialog covering the desktop, and put back in its window at its place when
// Enter or Escape ends the dialog.
namespace quorin
{

inline constexpr const char* FullScreenTemplate = "IDD_001_PLEINECRAN";

struct FullScreenHooks
{
    // The pane shown for a view (its inner result pane when it has one);
    // null for a window that shows no result. Unset: the view itself.
    std::function<platform::HWND(platform::HWND view)> resultPane;
};
FullScreenHooks& FullScreenServices();

// 1 when a result was shown; 0 when no view (or no pane) is active.
int ShowFullScreen();

} // namespace quorin

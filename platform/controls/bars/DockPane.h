#pragma once

#include <functional>

#include "platform/win/WinTypes.h"

// The left docking area of a frame ("DockPane"): it holds one pane, its first
// child, laid out over the whole client area but a splitter strip along the
// right edge. Dragging the strip (the mouse captured from press to release)
// gives the area a new width, kept within its limits; every change of width
// moves the window and tells the listener, which remembers it.

namespace platform {

constexpr const char* DockPaneClassName = "DockPane";
// The width of the splitter strip at the right edge.
constexpr int DockPaneSplitterWidth = 4;

// wParam: the smallest width, lParam: the largest (11 and 999 at first).
constexpr UINT DPM_SETLIMITS = 0x0400 + 1;
// The width of the area now.
constexpr UINT DPM_GETWIDTH = 0x0400 + 2;
// True while the splitter is dragged.
constexpr UINT DPM_ISDRAGGING = 0x0400 + 3;

// Called with the new width after each change a drag makes.
using DockPaneWidthListener = std::function<void(int width)>;
void SetDockPaneWidthListener(HWND pane, DockPaneWidthListener listener);

LRESULT DockPaneWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
[[nodiscard]] bool RegisterDockPaneClass();

} // namespace platform

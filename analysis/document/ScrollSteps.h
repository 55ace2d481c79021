#pragma once

#include "platform/win/WinTypes.h"

// The scroll arithmetic of the program's scrolled windows (the table view,
// the observation's picture): a line is one step, a page five.
namespace quorin
{

inline constexpr int ScrollPageSteps = 5;

// The scroll position after a scroll-bar code (SB_LINEUP ... SB_BOTTOM),
// kept within [minimum, maximum]; other codes leave it.
int ScrolledPosition(unsigned code, int position, int thumb, int minimum, int maximum);

// Moves the window's position on the bar (SB_HORZ or SB_VERT) by the code,
// within the bar's range, and repaints the window at once; false when the
// position stays.
bool ScrollWindowPosition(platform::HWND window, int bar, int& position, unsigned code, int thumb);

} // namespace quorin

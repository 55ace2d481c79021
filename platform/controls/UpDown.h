#pragma once

#include "platform/win/WinTypes.h"

// The up-down control ("msctls_updown32"): two arrow buttons that step a
// position inside a range (100 down to 0 at first, the classic default: the
// up arrow moves toward the maximum, whichever way the range goes). Each step
// first asks the parent with UDN_DELTAPOS (a non-zero answer cancels it), then
// tells it with WM_VSCROLL (WM_HSCROLL with UDS_HORZ) SB_THUMBPOSITION, and
// SB_ENDSCROLL when the arrow is let go. Held down, an arrow repeats, faster
// after the times of the accelerator table. A buddy window can show the
// position as its text (UDS_SETBUDDYINT, digits grouped unless
// UDS_NOTHOUSANDS), be sat against (UDS_ALIGNRIGHT / UDS_ALIGNLEFT) and send
// its Up and Down keys here (UDS_ARROWKEYS).

namespace platform {

constexpr const char* UpDownClassName = "msctls_updown32";

struct UDACCEL
{
    UINT nSec = 0;
    UINT nInc = 0;
};

struct NMUPDOWN
{
    NMHDR hdr;
    int iPos = 0;
    int iDelta = 0;
};

LRESULT UpDownWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
[[nodiscard]] bool RegisterUpDownClass();

} // namespace platform

#pragma once

#include "platform/win/WinTypes.h"

// The progress bar ("msctls_progress32"): a range (0..100 at first), a
// position kept inside it, a step; drawn as classic blocks or smooth
// (PBS_SMOOTH), horizontal or vertical (PBS_VERTICAL).

namespace platform {

constexpr const char* ProgressBarClassName = "msctls_progress32";

struct PBRANGE
{
    int iLow = 0;
    int iHigh = 0;
};

LRESULT ProgressBarWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
[[nodiscard]] bool RegisterProgressBarClass();

} // namespace platform

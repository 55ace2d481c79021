#pragma once

#include "platform/gdi/Color.h"
#include "platform/win/WinConstants.h"

// System metrics and colours: the classic values, from one table, which a
// theme setting may override one by one.

namespace platform {

int GetSystemMetrics(int index);
ColorRef GetSysColor(int index);
// Overrides (a theme); ResetSystemValues goes back to the classic table.
void SetSystemMetric(int index, int value);
void SetSysColor(int index, ColorRef color);
void ResetSystemValues();

} // namespace platform

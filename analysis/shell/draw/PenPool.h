#pragma once

#include "platform/gdi/DeviceContext.h"

// The pens of the analysis program's drawing: a pool of at most ten, emptied
// when an eleventh is asked for.
namespace quorin
{

inline constexpr int PenPoolCapacity = 10;

// Creates, keeps and selects the pen; the previous pen of the device.
platform::PenHandle SelectPen(platform::DeviceContext& dc, int style, int width, platform::ColorRef color);
int PenPoolSize();
void ClearPenPool();
// Under this switch a dotted pen is drawn as a plain thin one.
bool& PlainDottedLines();

} // namespace quorin

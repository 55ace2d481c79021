#pragma once

#include "platform/gdi/Geometry.h"
#include "platform/win/WinTypes.h"

#include <array>

// Rectangle arithmetic of the result windows and dialogs, the chart scale of
// a value, and the saved copy of the text listings' column positions.
namespace quorin
{

inline constexpr int CenterHorizontally = 1;
inline constexpr int CenterVertically = 2;
void CenterRectIn(platform::Rect& rect, const platform::Rect& outer, int flags);
// Moved within the bounds, when it is not wider than they are.
void KeepRectInside(platform::Rect& rect, const platform::Rect& bounds);
// Moved left and up by what its right and bottom edges pass the limit's.
void PullRectInside(platform::Rect& rect, const platform::Rect& limit);
void ClientRectToScreen(platform::HWND window, platform::Rect& rect);
// 0 for an unset value (32767), else 2 + round((value - minimum) x 2n / (maximum - minimum)).
int ScaleToPixels(int n, double value, double minimum, double maximum);

inline constexpr int ColumnPositionCount = 10;
std::array<int, ColumnPositionCount>& ColumnPositions();
void SaveColumnPositions();
void RestoreColumnPositions();

} // namespace quorin

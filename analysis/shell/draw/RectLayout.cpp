/*
 * Moves and converts rectangles, scales chart values to pixels and keeps one backup of the column
 * positions. The functions that fit a rectangle into another shift it without changing its size.
 * The live column positions and their backup are static arrays shared by all callers, so a second
 * save overwrites the first.
 */
#include "analysis/shell/draw/RectLayout.h"

#include "platform/win/Windows.h"

#include <cmath>

namespace quorin
{

namespace
{

std::array<int, ColumnPositionCount>& SavedColumnPositions()
{
    // Starts as zeros, so a restore before the first save sets all positions to 0.
    static std::array<int, ColumnPositionCount> saved{};
    return saved;
}

void OffsetLayoutRect(platform::Rect& rect, int dx, int dy)
{
    rect.left += dx;
    rect.right += dx;
    rect.top += dy;
    rect.bottom += dy;
}

} // namespace

void CenterRectIn(platform::Rect& rect, const platform::Rect& outer, int flags)
{
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    if ((flags & CenterHorizontally) != 0)
    {
        // The division drops an odd pixel: a width of 100 in an outer width of 301 leaves 100 on
        // the left and 101 on the right.
        rect.left = outer.left + ((outer.right - outer.left) - width) / 2;
        rect.right = rect.left + width;
    }
    if ((flags & CenterVertically) != 0)
    {
        rect.top = outer.top + ((outer.bottom - outer.top) - height) / 2;
        rect.bottom = rect.top + height;
    }
}

void KeepRectInside(platform::Rect& rect, const platform::Rect& bounds)
{
    // Only the width is compared. A rectangle that is too tall is still moved, and because the top
    // is corrected last, it ends at the top bound and extends below the bottom one.
    if (rect.right - rect.left > bounds.right - bounds.left)
        return;
    if (rect.right > bounds.right)
        OffsetLayoutRect(rect, bounds.right - rect.right, 0);
    if (rect.left < bounds.left)
        OffsetLayoutRect(rect, bounds.left - rect.left, 0);
    if (rect.bottom > bounds.bottom)
        OffsetLayoutRect(rect, 0, bounds.bottom - rect.bottom);
    if (rect.top < bounds.top)
        OffsetLayoutRect(rect, 0, bounds.top - rect.top);
}

void PullRectInside(platform::Rect& rect, const platform::Rect& limit)
{
    // The left and top edges are not checked, so a rectangle larger than the limit can end up
    // beyond them.
    OffsetLayoutRect(rect, rect.right > limit.right ? limit.right - rect.right : 0,
                     rect.bottom > limit.bottom ? limit.bottom - rect.bottom : 0);
}

void ClientRectToScreen(platform::HWND window, platform::Rect& rect)
{
    platform::Point topLeft{rect.left, rect.top};
    platform::Point bottomRight{rect.right, rect.bottom};
    (void)platform::ClientToScreen(window, &topLeft);
    (void)platform::ClientToScreen(window, &bottomRight);
    rect = platform::Rect{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
}

int ScaleToPixels(int n, double value, double minimum, double maximum)
{
    // Equal bounds are caught here because they would divide by zero below.
    if (value == 32767.0 || maximum == minimum)
        return 0;
    // The minimum maps to 2 and the maximum to 2n + 2: with n 50 and a range of 0 to 10, the value
    // 5 gives 52.
    return 2 + static_cast<int>(std::lround((value - minimum) * 2.0 * n / (maximum - minimum)));
}

std::array<int, ColumnPositionCount>& ColumnPositions()
{
    static std::array<int, ColumnPositionCount> positions{};
    return positions;
}

void SaveColumnPositions() { SavedColumnPositions() = ColumnPositions(); }

void RestoreColumnPositions() { ColumnPositions() = SavedColumnPositions(); }

} // namespace quorin

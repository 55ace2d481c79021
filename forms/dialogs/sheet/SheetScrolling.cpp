/*
 * Works out which part of a sheet page a window shows. Update sets the limits and the origin from
 * the sizes and goes back to the start; ScrollTo then moves the position and keeps the origin in
 * step. EnsureVisible hands it a computed position and PositionForCode returns one for the caller
 * to pass on; either may be out of range until ScrollTo clamps it.
 */
#include "forms/dialogs/sheet/SheetScrolling.h"

#include "platform/win/WinConstants.h"

#include <algorithm>
#include <limits>

void SheetScrolling::Update(int width, int height, int pageWidth, int pageHeight, int header)
{
    clientWidth = width;
    clientHeight = height;
    skinHeader = header;
    lineX = width / 10;
    lineY = height / 10;
    const int dx = pageWidth - width;
    const int dy = pageHeight + header - height;
    // A page 600 wide in a window 800 wide gives dx = -200 and an origin of -100, so the sheet's
    // left edge appears 100 pixels in; a wider page starts at 0.
    originX = dx > 0 ? 0 : dx / 2;
    originY = dy > 0 ? -header : dy / 2;
    limitX = std::max(dx, 0);
    limitY = std::max(dy, 0);
    positionX = 0;
    positionY = 0;
}

bool SheetScrolling::ScrollTo(int x, int y, int& dx, int& dy)
{
    dx = 0;
    dy = 0;
    if (limitX != 0)
    {
        x = std::clamp(x, 0, limitX - 1);
        if (x != positionX)
        {
            // The content moves opposite to the scroll: going from position 0 to 30 reports -30.
            dx = positionX - x;
            positionX = x;
            originX = x;
        }
    }
    if (limitY != 0)
    {
        y = std::clamp(y, 0, limitY - 1);
        if (y != positionY)
        {
            dy = positionY - y;
            positionY = y;
            originY = y - skinHeader;
        }
    }
    return dx != 0 || dy != 0;
}

platform::Rect SheetScrolling::GetVisibleRect(int pageTop) const
{
    const platform::Point topLeft = ClientToSheet({0, 0}, pageTop);
    return {topLeft.x, topLeft.y, topLeft.x + clientWidth, topLeft.y + clientHeight};
}

bool SheetScrolling::EnsureVisible(const platform::Rect& rect, int pageTop, int& dx, int& dy)
{
    dx = 0;
    dy = 0;
    const platform::Rect visible = GetVisibleRect(pageTop);
    if (rect.left >= visible.left && rect.top >= visible.top && rect.right <= visible.right &&
        rect.bottom <= visible.bottom)
        return false;
    // For a window 800 wide and a rectangle from 500 to 600, x is 500 - 350 = 150, which leaves
    // 350 on each side.
    const int x = rect.left - (clientWidth - (rect.right - rect.left)) / 2;
    const int y = rect.top - pageTop - (clientHeight - (rect.bottom - rect.top)) / 2;
    return ScrollTo(x, y, dx, dy);
}

platform::Point SheetScrolling::ClientToSheet(platform::Point point, int pageTop) const
{
    return {point.x + originX, point.y + originY + pageTop};
}

int SheetScrolling::PositionForCode(bool vertical, int code, int thumb) const
{
    const int position = vertical ? positionY : positionX;
    const int line = vertical ? lineY : lineX;
    const int page = vertical ? clientHeight : clientWidth;
    switch (static_cast<unsigned>(code))
    {
    case platform::SB_LINEUP: return position - line;
    case platform::SB_LINEDOWN: return position + line;
    case platform::SB_PAGEUP: return position - page;
    case platform::SB_PAGEDOWN: return position + page;
    case platform::SB_THUMBTRACK: return thumb;
    case platform::SB_TOP: return 0;
    // ScrollTo brings this down to limit - 1.
    case platform::SB_BOTTOM: return std::numeric_limits<int>::max();
    default: return position;
    }
}

#pragma once

#include "platform/gdi/Geometry.h"

// The scrolling state of a sheet window: the client size, the origin (the
// sheet point at the window's top-left corner before the current page's top
// is added), the two scroll limits and positions and the line steps. The
// sheet window keeps one and moves its content by what ScrollTo reports.
class SheetScrolling
{
public:
    // From the client size, the size of the sheet's first page and the skin
    // header height: a page smaller than the window is centred.
    void Update(int clientWidth, int clientHeight, int pageWidth, int pageHeight, int skinHeader);
    // Each bar with a limit clamps its wanted position to 0 .. limit - 1 (a
    // bar without one keeps its position); dx and dy receive the content
    // movement. True when a position changed.
    bool ScrollTo(int x, int y, int& dx, int& dy);
    // Scrolls so that the sheet rectangle is centred unless it is wholly
    // visible; pageTop is the top of the current page. True when it scrolled.
    bool EnsureVisible(const platform::Rect& rect, int pageTop, int& dx, int& dy);
    // A window point in sheet coordinates.
    platform::Point ClientToSheet(platform::Point point, int pageTop) const;
    // The client rectangle in sheet coordinates.
    platform::Rect GetVisibleRect(int pageTop) const;

    // The position a scroll-bar code asks for (SB_LINEUP ... SB_BOTTOM),
    // from the bar's current position; vertical selects the bar.
    int PositionForCode(bool vertical, int code, int thumb) const;

    int originX = 0;
    int originY = 0;
    int limitX = 0;
    int limitY = 0;
    int positionX = 0;
    int positionY = 0;
    int lineX = 0;
    int lineY = 0;
    int clientWidth = 0;
    int clientHeight = 0;
    int skinHeader = 0;
};

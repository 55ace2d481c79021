#pragma once

#include "platform/gdi/Geometry.h"

// Where pasted objects go. With an anchor (the last click on empty space)
// the block's top-left lands on it; the running offset is added; without an
// anchor the block is kept inside the free area (the visible part of the
// body of the page at the top of the window), or the next page's content
// when it is taller than that. The offset then grows by one grid step.
struct PastePlacementInput
{
    platform::Rect block;           // the pasted objects as read
    platform::Point anchor;         // (0, 0): none
    platform::Point offset;
    platform::Rect freeArea;
    int pageContentHeight = 0;      // of the page that holds the free area's top
    platform::Rect nextPageContent; // of the page after it
};

struct PastePlacementResult
{
    platform::Point move;   // to add to the pasted objects
    platform::Point offset; // the offset of the next paste
};

PastePlacementResult PlacePastedBlock(const PastePlacementInput& input);

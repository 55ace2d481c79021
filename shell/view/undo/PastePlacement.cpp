/*
 * Works out by plain arithmetic, without touching a sheet, how far a pasted block must move and
 * which offset the next paste starts from.
 */
#include "shell/view/undo/PastePlacement.h"

#include "sheets/SheetView.h"

namespace
{

// The move that brings [low, high) inside [areaLow, areaHigh) by its low edge.
int PasteFitAxis(int low, int high, int areaLow, int areaHigh)
{
    // An end that sticks out on either side aligns the low edge: 90 to 130 in an area of 0 to 100
    // gives -90. A block longer than the area still runs over the high edge.
    return low < areaLow || high > areaHigh ? areaLow - low : 0;
}

} // namespace

PastePlacementResult PlacePastedBlock(const PastePlacementInput& input)
{
    PastePlacementResult result;
    result.offset = input.offset;
    platform::Rect block = input.block;
    const bool anchored = input.anchor.x != 0 || input.anchor.y != 0;
    if (anchored)
    {
        result.move = {input.anchor.x - block.left, input.anchor.y - block.top};
        block.Offset(result.move.x, result.move.y);
    }
    result.move.x += input.offset.x;
    result.move.y += input.offset.y;
    block.Offset(input.offset.x, input.offset.y);
    if (!anchored)
    {
        platform::Rect area = input.freeArea;
        // An area as high as the page's content is already a whole page, so the block stays there.
        if (block.Height() > area.Height() && area.Height() != input.pageContentHeight)
            area = input.nextPageContent;
        const int dx = PasteFitAxis(block.left, block.right, area.left, area.right);
        const int dy = PasteFitAxis(block.top, block.bottom, area.top, area.bottom);
        result.move.x += dx;
        result.move.y += dy;
        // The correction joins the offset too, so the next paste lands one grid step from this
        // one.
        result.offset.x += dx;
        result.offset.y += dy;
    }
    result.offset.x += GridStep;
    result.offset.y += GridStep;
    return result;
}

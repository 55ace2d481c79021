/*
 * Paints a test object as a plain filled rectangle, or nothing when fill is negative.
 */
#include "tests/sheets/SheetTestSupport.h"

#include "ui/draw/DC.h"

namespace sheettest
{

void PageObject::Paint(DC& dc)
{
    if (fill >= 0)
        dc.FillRectangle(rect, fill);
}

} // namespace sheettest

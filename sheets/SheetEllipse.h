#pragma once

#include "sheets/Sheet.h"

// The objects' centres on the ellipse inscribed in the area, in list order:
// the first at the top, the others clockwise (angle pi/2 - i 2 pi / n, each
// product cut toward zero).
void PutCentresOnEllipse(const ObjectList& list, const platform::Rect& area);
// The (selected) content objects, in sheet order, on the ellipse of the
// placement area (the modes of Sheet::GetPlacementArea; -1 the part visible
// in the sheet's window) below y, kept within one page.
void ArrangeOnEllipse(Sheet& sheet, int mode, int y, bool selectedOnly);

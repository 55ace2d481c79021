#pragma once

#include "core/text/String.h"
#include "platform/gdi/Geometry.h"

class DC;
class Font;

// One line of an owner-drawn list in two columns: the left text over the
// first leftPercent of the width, the right one (when given) over the rest,
// each cut at its column's edge; the highlight colours when selected.
void DrawTwoColumnItem(DC& dc, const platform::Rect& rect, bool selected, Font& leftFont, const String& left,
                       Font* rightFont, const String& right, int leftPercent);

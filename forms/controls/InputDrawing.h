#pragma once

#include "platform/gdi/Geometry.h"

class DC;

// Drawing pieces that several answer controls share.

// The rectangle shrunk on every side.
platform::Rect InsetRect(const platform::Rect& rect, int by);
// The shadow of a frame: a 1-pixel line along its bottom (from left + 1)
// and up its right side (to top + 1).
void DrawShadowLine(DC& dc, const platform::Rect& frame, int colour);
// A raised 1-pixel edge: white left and top, grey right and bottom.
void DrawRaisedEdge(DC& dc, const platform::Rect& rect);

#pragma once

#include "platform/gdi/Forward.h"

class DC;

// The band and body outlines of the view's pages, and the band line a drag moves.
void DrawViewDottedFrame(DC& dc, const platform::Rect& rect);

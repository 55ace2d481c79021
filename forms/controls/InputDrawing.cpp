#include "forms/controls/InputDrawing.h"

#include "core/draw/ScreenUnits.h"

#include "ui/draw/DC.h"
#include "ui/draw/Pen.h"

#include <algorithm>
#include <cstdint>

int FormMmTenthsToPixels(int tenths)
{
    // In 64 bits: a damaged file's length cannot overflow.
    const std::int64_t scaled = static_cast<std::int64_t>(tenths) * GetScreenPixelsPerInchX();
    const std::int64_t pixels = scaled >= 0 ? (scaled + 127) / 254 : -((-scaled + 127) / 254);
    return static_cast<int>(std::clamp<std::int64_t>(pixels, INT32_MIN, INT32_MAX));
}

platform::Rect InsetRect(const platform::Rect& rect, int by)
{
    return {rect.left + by, rect.top + by, rect.right - by, rect.bottom - by};
}

void DrawShadowLine(DC& dc, const platform::Rect& frame, int colour)
{
    Pen pen(colour, 0, 1);
    dc.MoveTo(frame.left + 1, frame.bottom);
    dc.LineTo(frame.right, frame.bottom, pen);
    dc.LineTo(frame.right, frame.top + 1, pen);
}

void DrawRaisedEdge(DC& dc, const platform::Rect& rect)
{
    dc.DrawFrame3D(rect, false);
}

/*
 * Computes and draws small frame pieces for the answer controls: InsetRect returns a changed copy,
 * and the shadow runs along the frame's right and bottom coordinates themselves.
 */
#include "forms/controls/InputDrawing.h"

#include "ui/draw/DC.h"
#include "ui/draw/Pen.h"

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

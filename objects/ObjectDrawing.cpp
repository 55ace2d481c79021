// Frames, handles, shadows and the tracking ghost of page objects.
#include "objects/Object.h"

#include "objects/ObjectServices.h"
#include "objects/RenderFlags.h"
#include "ui/draw/DC.h"

#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/Region.h"
#include "platform/win/SystemMetrics.h"
#include "platform/win/WinConstants.h"

namespace
{
// Serves as both radii arguments for the border, the fill region and the shadow, so that the three
// follow the same curve at the corners.
constexpr int Corner = 16;

int SystemColour(int index)
{
    // The mask keeps the low 24 bits, so a system colour can't come out as -1, the value used here
    // for no colour.
    return static_cast<int>(platform::GetSysColor(index) & 0xFFFFFF);
}
} // namespace

void DrawBottomRightShadow(DC& dc, const platform::Rect& rect, int colour)
{
    Pen pen(colour, 0, 1);
    dc.MoveTo(rect.left + 1, rect.bottom);
    dc.LineTo(rect.right, rect.bottom, pen);
    dc.LineTo(rect.right, rect.top + 1, pen);
}

// Not a plain getter: a style above FrameHidden is written back to the border as FrameHidden, with
// its colour and width kept. The drawing and HTML code ask for the style here, so they work on the
// corrected value.
int Object::GetFrameStyle()
{
    if (border.style > FrameHidden)
        border.Copy({border.color, FrameHidden, border.width});
    return border.style;
}

void Object::DrawBorder(DC& dc, const platform::Rect& area)
{
    const int style = GetFrameStyle();
    if (border.color == -1)
        return;
    switch (style)
    {
    case FramePlain:
    {
        Pen pen(border.color, 0, border.width);
        dc.DrawRectangle(area, pen);
        break;
    }
    case FrameDotted:
        dc.MoveTo(area.left, area.top);
        dc.DottedLineTo(area.left, area.bottom - 1, border.color);
        dc.DottedLineTo(area.right - 1, area.bottom - 1, border.color);
        dc.DottedLineTo(area.right - 1, area.top, border.color);
        dc.DottedLineTo(area.left, area.top, border.color);
        break;
    case FrameShadowLine:
    {
        // One pixel is taken off so that the shadow stays inside the area. For an area of 0, 0,
        // 100, 50 the shadow lines run along x = 99 and y = 49.
        const platform::Rect inner{area.left, area.top, area.right - 1, area.bottom - 1};
        DrawBottomRightShadow(dc, inner, border.color);
        Pen pen(border.color, 0, 1);
        dc.DrawRectangle(inner, pen);
        break;
    }
    case FrameRounded:
    // Both rounded styles get the same outline here; the shadow of the second is painted
    // separately by DrawShadow.
    case FrameRoundedShadow:
    {
        Pen pen(border.color, 0, border.width);
        dc.DrawRoundRectangle(area, Corner, Corner, pen);
        break;
    }
    default: break;
    }
}

// Paints one cell of an object: first its fill, then the lines that part it from its neighbours. A
// fill colour of -1 leaves the background as it is.
void Object::DrawFrame(DC& dc, const platform::Rect& objectRect, const platform::Rect& cellRect, int fillColour,
                       bool lines, int secondColour)
{
    const int style = GetFrameStyle();
    if (fillColour != -1)
    {
        if (style == FrameRounded || style == FrameRoundedShadow)
        {
            // The cell is cut to the rounded outline of the whole object, so a corner cell doesn't
            // paint outside the curve. This branch uses the first colour alone.
            platform::Region region = platform::Region::FromRoundRect(objectRect, Corner, Corner);
            (void)region.CombineWith(platform::Region(cellRect), platform::RGN_AND);
            dc.FillRegion(region, fillColour);
        }
        else if (secondColour != -1)
            dc.FillGradientRectangle(cellRect, fillColour, secondColour);
        else
            dc.FillRectangle(cellRect, fillColour);
    }
    if (!lines || border.color == -1 || style == FrameNone)
        return;
    Pen pen(border.color, 0, 1);
    // Cells that touch the object's own bottom or right edge get no line there. With an object 100
    // wide and cells 0-50 and 50-100, the first draws a line at x = 49 and the second none.
    if (cellRect.bottom != objectRect.bottom)
    {
        dc.MoveTo(cellRect.left, cellRect.bottom - 1);
        dc.LineTo(cellRect.right - 1, cellRect.bottom - 1, pen);
    }
    if (cellRect.right != objectRect.right)
    {
        dc.MoveTo(cellRect.right - 1, cellRect.top);
        dc.LineTo(cellRect.right - 1, cellRect.bottom - 1, pen);
    }
}

void Object::EraseBackground(DC& dc)
{
    const int colour =
        sheet && sheet->HasColourBackground() ? sheet->GetBackgroundColour() : SystemColour(platform::COLOR_WINDOW);
    dc.FillHatchedRectangle(rect, colour);
}

void Object::DrawHandles(DC& dc)
{
    if (IsOutputRendering() || !selected)
        return;
    Pen pen(SystemColour(platform::COLOR_WINDOWTEXT), 0, 1);
    for (int handle = 1; handle <= 8; ++handle)
        dc.FillDrawRectangle(GetHandleRect(handle), SystemColour(platform::COLOR_WINDOW), pen);
}

void Object::DrawShadow(DC& dc)
{
    const int style = GetFrameStyle();
    if (border.color == -1 || style != FrameRoundedShadow)
        return;
    platform::Rect shadow = rect;
    shadow.Offset(3, 3);
    dc.SetOpacity(0.2);
    dc.FillRoundRectangle(shadow, Corner, Corner, border.color);
    dc.SetOpacity(1.0);
    // The object's own shape is filled at full opacity over the shadow, which leaves just the 3
    // pixel offset in sight. This covers the rectangle, so the contents have to be drawn
    // afterwards.
    dc.FillRoundRectangle(rect, Corner, Corner, sheet ? sheet->GetBackgroundColour() : 0xFFFFFF);
}

void Object::DrawTrackingGhost(DC& dc)
{
    if (trackRect == platform::Rect{})
        return;
    const bool previous = dc.IsGdiPlusMode();
    dc.SetGdiPlusMode(true);
    dc.SetOpacity(0.2);
    Pen pen(0xFF0000, 0, 1);
    dc.FillDrawRectangle(trackRect, 0xFF0000, pen);
    dc.SetOpacity(1.0);
    // With a sheet the mode returns to the sheet's own setting; the remembered mode counts only
    // for an object without one.
    dc.SetGdiPlusMode(sheet ? sheet->UsesAntiAliasing() : previous);
}

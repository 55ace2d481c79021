// Drawing and printing of a cell: part of GridCellBase, kept apart from its model.
#include "ui/grid/GridCell.h"

#include "ui/grid/GridCtrl.h"

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/win/SystemMetrics.h"

using namespace platform;

namespace
{

// FillRect leaves out the right and bottom edge of its rectangle: one from 0 to 10 paints pixels 0
// to 9. Widening it by one makes the fill reach pixel 10 as well.
void Extend(Rect& rect)
{
    rect.right += 1;
    rect.bottom += 1;
}

// Undoes Extend exactly. The borders, margins and text placement that follow work on the
// unextended rectangle, so a fill has to be paired with this call.
void BringBack(Rect& rect)
{
    rect.right -= 1;
    rect.bottom -= 1;
}

// Draws a closed triangle, the last LineTo returning to the first point. Pen width 0 gives a line
// of one pixel under any mapping mode, and the earlier pen is selected again so that the context
// does not keep this local one.
void DrawOutline(DeviceContext& dc, const Point (&points)[3], ColorRef colour)
{
    const PenHandle pen = CreatePen(PS_SOLID, 0, colour);
    const PenHandle previous = dc.SelectPen(pen);
    dc.MoveTo(points[0].x, points[0].y);
    dc.LineTo(points[1].x, points[1].y);
    dc.LineTo(points[2].x, points[2].y);
    dc.LineTo(points[0].x, points[0].y);
    dc.SelectPen(previous);
}

// The sort arrow at the right of a header cell; answers the width it took.
int DrawSortArrow(DeviceContext& dc, const Rect& rect, bool ascending, bool vertical)
{
    // The arrow's side follows the font but must stay below the cell's height. With an "M" 16 high
    // it is 12; in a cell only 10 high, 12 does not fit and it becomes 6.
    int s = dc.GetTextExtent("M").cy - 4;
    if (s >= rect.Height())
        s = rect.Height() - 4;
    // The arrow stands against the right edge, or in the middle for vertical text. For a cell from
    // 0 to 100 and a side of 12, that is x = 88, or 44 when vertical.
    const int m = vertical ? (rect.left + rect.right - s) / 2 : rect.right - s;
    // A cell too narrow for the arrow, or no more than 4 high, gets none, and the answer 0 leaves
    // the text its full width.
    if (!(rect.left + s < rect.right) || s <= 0)
        return 0;
    const int t = rect.bottom - s - 2;
    if (ascending)
    {
        // The highlight outline lies one pixel right and down and is drawn first, so that the
        // shadow outline covers it where they meet and the arrow looks engraved.
        DrawOutline(dc, {{m + 1, t + s + 1}, {m + s / 2 + 1, t + 1}, {m + s + 1, t + s + 1}},
                    GetSysColor(COLOR_BTNHIGHLIGHT));
        DrawOutline(dc, {{m, t + s}, {m + s / 2, t}, {m + s, t + s}}, GetSysColor(COLOR_BTNSHADOW));
    }
    else
    {
        DrawOutline(dc, {{m + 1, t + 1}, {m + s / 2 + 1, t + s + 1}, {m + s + 1, t + 1}},
                    GetSysColor(COLOR_BTNHIGHLIGHT));
        DrawOutline(dc, {{m, t}, {m + s / 2, t + s}, {m + s, t}}, GetSysColor(COLOR_BTNSHADOW));
    }
    // With vertical text the arrow is centred and takes no strip at the right, so nothing is to be
    // taken off the text's width.
    return vertical ? 0 : s;
}

} // namespace

// Paints from back to front: fill, focus frame, header border, sort arrow, text. Colours come from
// the cell, or from its default cell where the cell holds CLR_DEFAULT. False means that nothing
// was drawn.
bool GridCellBase::Draw(DeviceContext* dc, int row, int col, Rect rect, bool erase)
{
    GridCtrl* grid = GetGrid();
    GridDefaultCell* def = GetDefaultCell();
    // All refusals come before SaveDC, so that each saved state is matched by the RestoreDC at the
    // end.
    if (!grid || !dc || rect.Width() <= 0 || rect.Height() <= 0 || !def)
        return false;
    const int saved = dc->SaveDC();
    dc->SetBkMode(TRANSPARENT);

    ColorRef text = GetTextColour();
    if (text == CLR_DEFAULT)
        text = def->GetTextColour();
    // A cell with a background of its own turns erase on, so its colour is painted even when the
    // caller asked for no erasing.
    ColorRef back = GetBackColour();
    if (back == CLR_DEFAULT)
        back = def->GetBackColour();
    else
        erase = true;

    const bool gridLines = grid->GetGridLines() != GRIDLINES_NONE;
    if (IsFocused() || IsDropTarget())
    {
        if (IsSelected())
        {
            back = GetSysColor(COLOR_HIGHLIGHT);
            text = GetSysColor(COLOR_HIGHLIGHTTEXT);
            erase = true;
        }
        // Just one of the two BringBack calls below undoes this: the first with grid lines, the
        // second without them, after the frame has been drawn on the larger rectangle.
        Extend(rect);
        if (erase)
            dc->FillRect(rect, back);
        if (gridLines)
            BringBack(rect);
        if (grid->GetFrameFocusCell())
        {
            // Inside the grid lines when there are some; over the whole cell, last pixels included, without.
            const BrushHandle frame = CreateSolidBrush(text);
            if (frame)
                dc->FrameRect(rect, *frame);
        }
        dc->SetTextColor(text);
        if (!gridLines)
            BringBack(rect);
    }
    else if (IsSelected())
    {
        // The highlight is filled whatever erase says, because the unselected background may still
        // be on the screen.
        Extend(rect);
        dc->FillRect(rect, GetSysColor(COLOR_HIGHLIGHT));
        BringBack(rect);
        dc->SetTextColor(GetSysColor(COLOR_HIGHLIGHTTEXT));
    }
    else
    {
        if (erase)
        {
            Extend(rect);
            dc->FillRect(rect, back);
            BringBack(rect);
        }
        dc->SetTextColor(text);
    }

    if (IsFixed() && gridLines)
    {
        // The headers of the focus cell's row and column look pressed in. IsValid keeps out the
        // (-1, -1) that stands for no focus.
        const GridCellID focus = grid->GetFocusCell();
        if (grid->GetSunkenFocusHeaders() && grid->IsValid(focus) && (focus.row == row || focus.col == col))
        {
            // The edge is drawn on the extended rectangle. Afterwards the rectangle is one pixel
            // smaller on each side than it came in, 0 to 10 becoming 1 to 9, so the text stays
            // inside the edge.
            Extend(rect);
            dc->DrawEdge(rect, BDR_SUNKENINNER, BF_RECT);
            rect.Inflate(-1, -1);
            BringBack(rect);
        }
        else
            DrawRaisedBorder(*dc, rect);
    }

    FontHandle font = GetFontObject();
    // On a raster printer the font already selected into the context stays in use.
    if (font && dc->GetDeviceCaps(TECHNOLOGY) != DT_RASPRINTER)
        dc->SelectFont(font);
    rect.Inflate(-GetMargin(), -GetMargin());

    if (row == 0 && col == grid->GetSortColumn())
    {
        const LogFont* description = GetFont();
        // Escapement counts tenths of a degree, so 900 is text turned by 90 degrees.
        const bool vertical = description && description->escapement == 900;
        rect.right -= DrawSortArrow(*dc, rect, grid->GetSortAscending(), vertical);
    }
    GetTextRect(rect);
    Extend(rect);
    DrawCellText(*dc, rect);
    (void)dc->RestoreDC(saved);
    return true;
}

// Paper shows neither focus nor selection, so row and column are not needed and only the cell's
// own look is printed.
bool GridCellBase::PrintCell(DeviceContext* dc, int, int, Rect rect)
{
    GridCtrl* grid = GetGrid();
    if (!grid || !dc || rect.Width() <= 0 || rect.Height() <= 0)
        return false;
    GridDefaultCell* def = GetDefaultCell();
    if (!def)
        return false;
    const int saved = dc->SaveDC();
    dc->SetBkMode(TRANSPARENT);
    ColorRef text = GetTextColour();
    if (text == CLR_DEFAULT)
        text = def->GetTextColour();
    ColorRef back = GetBackColour();
    // Fixed cells are filled when printing in colour. Other cells are filled only if their colour
    // differs from the default one; otherwise the paper serves as background.
    bool fill = true;
    if (!grid->GetPrintColour())
    {
        text = 0; // black on the paper
        fill = false;
    }
    else if (IsFixed())
    {
        if (back == CLR_DEFAULT)
            back = def->GetBackColour();
    }
    else if (back == CLR_DEFAULT || back == def->GetBackColour())
        fill = false;
    if (fill)
    {
        Extend(rect);
        dc->FillRect(rect, back);
        BringBack(rect);
    }
    else if (dc->GetDeviceCaps(NUMCOLORS) == 2) // black (no colour printing) stays black
        text = MakeColorRef(static_cast<int>(RedOf(text) * 0.30), static_cast<int>(GreenOf(text) * 0.59),
                            static_cast<int>(BlueOf(text) * 0.11));
    dc->SetTextColor(text);
    if (FontHandle font = GetFontObject())
        dc->SelectFont(font);
    if (IsFixed() && grid->GetGridLines() != GRIDLINES_NONE)
        DrawRaisedBorder(*dc, rect);
    // Only the sides get the margin here, whereas Draw takes it off all four edges.
    rect.left += GetMargin();
    rect.right -= GetMargin();
    Extend(rect);
    DrawCellText(*dc, rect);
    (void)dc->RestoreDC(saved);
    return true;
}

/*
 * Paints the sample rows of owner-drawn combo boxes. Each public function passes a lambda to
 * PaintItem, which handles the background, the text colour and the focus frame, so the lambda
 * draws only the sample in the colour it is given. The item index doubles as style number or bit
 * mask, so the order of a list's entries decides what each row shows.
 */
#include "dialogs/objects/format/FormatItems.h"

#include "core/text/String.h"
#include "dialogs/objects/OwnerDrawnItemColours.h"
#include "objects/Object.h"
#include "ui/draw/DC.h"
#include "ui/draw/Font.h"
#include "ui/draw/Pen.h"

#include <array>

namespace {

using namespace owneritem;

constexpr int FrameFill = 0xC0C0C0;
constexpr int CellGridStyle = 6;
constexpr int ArrowLength = 6;

// Paints the background, runs the drawing with the item's text colour, then the focus frame.
template <class Draw> void PaintItem(const OwnerDrawItem& item, bool gdiPlus, Draw draw)
{
    if (item.dc == nullptr)
        return;
    DC dc(item, gdiPlus);
    const bool selected = (item.itemState & SelectedState) != 0;
    dc.FillRectangle(item.rect, selected ? HighlightColour : WindowColour);
    // The drawings read itemId as a style number or bit mask. Index -1 has all bits set, so
    // without this test an empty arrow box would show both heads.
    if (item.itemId >= 0)
        draw(dc, selected ? HighlightTextColour : TextColour);
    if ((item.itemState & FocusState) != 0)
        dc.DrawFocusRectangle(item.rect);
}

// Halves the space the measured text leaves over: in a row 100 pixels wide, a 40 pixel text starts
// 30 pixels in. A text wider than the row gives a negative offset and starts left of it.
void DrawCentredText(DC& dc, const platform::Rect& rect, const char* text, int colour)
{
    Font font(String("MS Sans Serif"), 8, 0);
    const String shown = Literal(text);
    const int width = dc.MeasureTextWidth(font, shown);
    dc.DrawText(font, colour, shown, rect.left + (rect.Width() - width) / 2, rect.top + 1);
}

void DrawCellGrid(DC& dc, const platform::Rect& area, int colour)
{
    Pen pen(colour, 0, 1);
    const int columns = 3;
    const int rows = 2;
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column)
        {
            // Multiplying before dividing makes neighbouring cells share an edge and the last one
            // end exactly on the area's edge: a width of 100 gives 0, 33, 66 and 100.
            const platform::Rect cell{area.left + area.Width() * column / columns, area.top + area.Height() * row / rows,
                                      area.left + area.Width() * (column + 1) / columns,
                                      area.top + area.Height() * (row + 1) / rows};
            dc.DrawRectangle(cell, pen);
        }
}

// The base lies ArrowLength behind the tip: tipX 98, y 10 and direction 1 give (98,10), (92,7) and
// (92,13). Direction -1 puts the base to the right of the tip.
void DrawHead(DC& dc, int tipX, int y, int direction, int colour)
{
    const std::array<platform::Point, 3> head = {
        platform::Point{tipX, y}, platform::Point{tipX - direction * ArrowLength, y - ArrowLength / 2},
        platform::Point{tipX - direction * ArrowLength, y + ArrowLength / 2}};
    dc.FillPolygon(head, colour);
}

} // namespace

void DrawBorderStyleItem(const OwnerDrawItem& item, ObjectSheet* sheet)
{
    PaintItem(item, false, [&](DC& dc, int colour) {
        platform::Rect area = item.rect;
        area.Inflate(-3, -2);
        if (item.itemId == CellGridStyle)
        {
            DrawCellGrid(dc, area, colour);
            return;
        }
        // A temporary object lends its own drawing methods to the sample. The border comes after
        // the fill, which would otherwise paint over it.
        Object frame(sheet, KindShape);
        frame.border.Copy({colour, item.itemId, 1});
        frame.rect = area;
        frame.DrawShadow(dc);
        frame.DrawFrame(dc, area, area, FrameFill, false, -1);
        frame.DrawBorder(dc, area);
        if (item.itemId == 0)
            DrawCentredText(dc, item.rect, "(aucune)", colour);
    });
}

void DrawPenStyleItem(const OwnerDrawItem& item)
{
    // Cairo draws the broken lines with their dash patterns.
    PaintItem(item, true, [&](DC& dc, int colour) {
        Pen pen(colour, item.itemId, 1);
        const int y = item.rect.top + item.rect.Height() / 2;
        dc.MoveTo(item.rect.left + 3, y);
        dc.LineTo(item.rect.right - 3, y, pen);
    });
}

void DrawArrowItem(const OwnerDrawItem& item)
{
    PaintItem(item, false, [&](DC& dc, int colour) {
        Pen pen(colour, 0, 1);
        const int y = item.rect.top + item.rect.Height() / 2;
        const int left = item.rect.left + 2;
        const int right = item.rect.right - 2;
        dc.MoveTo(left, y);
        dc.LineTo(right, y, pen);
        // Index 0 stays a bare line; index 3 has both bits set and gets a head at each end.
        if ((item.itemId & 1) != 0)
            DrawHead(dc, right, y, 1, colour);
        if ((item.itemId & 2) != 0)
            DrawHead(dc, left, y, -1, colour);
    });
}

void DrawAlternativeBorderItem(const OwnerDrawItem& item)
{
    PaintItem(item, false, [&](DC& dc, int colour) {
        if (item.itemId == 0)
        {
            DrawCentredText(dc, item.rect, "(aucune)", colour);
            return;
        }
        Pen pen(colour, 0, 1);
        const int y = item.rect.top + item.rect.Height() / 2;
        dc.MoveTo(item.rect.left + 3, y);
        dc.LineTo(item.rect.right - 3, y, pen);
    });
}

/*
 * Adds a colour to the picture button and paints it on top of what IconButton draws. Pick finds
 * the button's place on the screen, PickAt runs a SelectColorMenu there, and an accepted choice is
 * stored in colour. The two special values, NoColour and Transparent, are negative and must be
 * tested before colour is used for filling.
 */
#include "ui/controls/SelectColor.h"

#include "platform/image/Bitmap.h"
#include "platform/win/SystemMetrics.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"
#include "ui/controls/SelectColorMenu.h"
#include "ui/draw/DC.h"
#include "ui/draw/Pen.h"

using namespace platform;

SelectColor::SelectColor() = default;

bool SelectColor::Attach(HWND parent, int controlId, bool transparent, bool more)
{
    offerTransparent = transparent ? 1 : 0;
    offerMore = more ? 1 : 0;
    return IconButton::Attach(controlId, parent);
}

void SelectColor::SetColor(int newColour)
{
    if (newColour == colour)
        return;
    colour = newColour;
    Redraw();
}

bool SelectColor::GetColor(int& out) const
{
    if (colour == NoColour)
        return false;
    out = colour;
    return true;
}

bool SelectColor::PickAt(HWND parent, const Rect& rect)
{
    // A palette of the button's own comes without the process-wide custom colours, so the menu
    // then has no custom cells.
    const bool own = palette.GetCount() > 0;
    SelectColorMenu menu(offerTransparent != 0, offerMore != 0, own ? palette.GetCount() : DefaultPaletteCount,
                         own ? palette.GetData() : DefaultPalette(), own ? nullptr : ProcessCustomColours());
    // The menu works on a copy, which is stored only when a choice was made.
    int chosen = colour;
    const bool picked = menu.PickColour(parent, rect.left, rect.top + 22, chosen);
    if (picked)
        colour = chosen;
    Redraw();
    return picked;
}

bool SelectColor::Pick()
{
    if (!hwnd)
        return false;
    Rect r;
    GetWindowRect(hwnd, &r);
    return PickAt(GetParent(hwnd), r);
}

void SelectColor::DrawBand(DC& dc, const Rect& item)
{
    Rect band = PictureArea(item);
    // For an item 24 pixels high the band covers rows 18 to 21.
    band.top = band.bottom - 4;
    if (colour == NoColour)
        return;
    if (colour == Transparent)
    {
        dc.FillRectangle(band, 0xC0C0C0);
        dc.DrawFocusRectangle(band);
        return;
    }
    dc.FillRectangle(band, colour);
}

void SelectColor::DrawArrowAndSwatch(DC& dc, const DRAWITEMSTRUCT& item, bool selected)
{
    const bool disabled = (item.itemState & ODS_DISABLED) != 0;
    const int ink = static_cast<int>(GetSysColor(disabled ? COLOR_INACTIVEBORDER : COLOR_BTNTEXT));
    Rect r = item.rcItem;
    r.Inflate(-1, -1);
    const int shift = selected ? 1 : 0;
    const int top = r.top + (r.Height() - 4) / 2 + shift;
    // Rows of 8, 6, 4 and 2 pixels centred under one another.
    for (int row = 0; row < 4; ++row)
    {
        // With r.right at 39 and no shift, the first row runs from 30 to 38 and the last from 33
        // to 35, both centred on 34.
        const int left = r.right - 9 + row + shift;
        dc.FillRectangle(Rect{left, top + row, left + 8 - 2 * row, top + row + 1}, ink);
    }
    // An item id of -1 means no item; only the arrow is drawn.
    if (static_cast<int>(item.itemID) == -1)
        return;
    // Ends 10 pixels from the right, one short of the arrow's widest row.
    Rect swatch{r.left + 1, r.top + 2, r.right - 10, r.bottom - 2};
    swatch.Offset(shift, shift);
    if (colour == NoColour)
        return;
    if (colour == Transparent)
    {
        dc.DrawFocusRectangle(swatch);
        return;
    }
    ::Pen pen(ink);
    dc.FillDrawRectangle(swatch, colour, pen);
}

void SelectColor::DrawItem(const DRAWITEMSTRUCT& item)
{
    // The base class fills the whole item, so it has to draw first.
    IconButton::DrawItem(item);
    if (!item.hDC)
        return;
    DC dc(ToOwnerDrawItem(item), false);
    const bool selected = (item.itemState & ODS_SELECTED) != 0;
    if (GetImage())
        DrawBand(dc, item.rcItem);
    else
        DrawArrowAndSwatch(dc, item, selected);
    dc.DrawItemFocus();
}

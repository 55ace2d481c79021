/*
 * Paints one entry of a line-width combo: the background goes first because the text or bar and
 * the focus frame are drawn over it, and the selection state picks both colours.
 */
#include "dialogs/objects/ObjectWidthItem.h"

#include "core/text/String.h"
#include "dialogs/objects/OwnerDrawnItemColours.h"
#include "ui/draw/DC.h"
#include "ui/draw/Font.h"

using namespace owneritem;

void DrawWidthItem(const OwnerDrawItem& item)
{
    if (item.dc == nullptr)
        return;
    DC dc(item, false);
    const bool selected = (item.itemState & SelectedState) != 0;
    const int textColour = selected ? HighlightTextColour : TextColour;
    dc.FillRectangle(item.rect, selected ? HighlightColour : WindowColour);
    if (item.itemId == 0)
    {
        Font font(String("MS Sans Serif"), 8, 0);
        const String text = Literal("(fine)");
        const int width = dc.MeasureTextWidth(font, text);
        dc.DrawText(font, textColour, text, item.rect.left + (item.rect.Width() - width) / 2, item.rect.top + 1);
    }
    else if (item.itemId > 0)
    {
        const int n = item.itemId;
        // Integer arithmetic: for n = 4 the inset is 8 / 3 + 3 = 5, and in an item 16 pixels high
        // the bar starts (16 - 4) / 2 = 6 below the top.
        const int inset = 2 * n / 3 + 3;
        const int top = item.rect.top + (item.rect.Height() - n) / 2;
        dc.FillRectangle({item.rect.left + inset, top, item.rect.right - inset, top + n}, textColour);
    }
    if ((item.itemState & FocusState) != 0)
        dc.DrawFocusRectangle(item.rect);
}

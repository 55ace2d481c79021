/*
 * Paints the entries of an owner-drawn file list with filled rectangles and text. DrawFileEntry
 * clears the row, chooses a glyph by the item data, asks the list box for the name and draws it to
 * the right, with the highlight and focus frame around the name alone. Nothing is kept between
 * calls.
 */
#include "platform/controls/dialogs/FileGlyphs.h"

#include <algorithm>
#include <string>

#include "platform/gdi/Color.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/win/SystemMetrics.h"

namespace platform::filedialog {

namespace {

// Right and bottom lie outside the rectangle, as in FillRect, hence the - 1 for the last column
// and row.
void Frame(DeviceContext& dc, const Rect& r, ColorRef color)
{
    dc.FillRect(Rect{r.left, r.top, r.right, r.top + 1}, color);
    dc.FillRect(Rect{r.left, r.bottom - 1, r.right, r.bottom}, color);
    dc.FillRect(Rect{r.left, r.top, r.left + 1, r.bottom}, color);
    dc.FillRect(Rect{r.right - 1, r.top, r.right, r.bottom}, color);
}

} // namespace

void DrawFolderGlyph(DeviceContext& dc, int x, int y)
{
    const ColorRef edge = MakeColorRef(128, 96, 0);
    const ColorRef body = MakeColorRef(255, 214, 90);
    Rect tab{x + 1, y + 3, x + 7, y + 6};
    Rect folder{x + 1, y + 5, x + 15, y + 14};
    // The tab comes first: its bottom row, y + 5, is then covered by the top edge of the folder.
    dc.FillRect(tab, body);
    Frame(dc, tab, edge);
    dc.FillRect(folder, body);
    Frame(dc, folder, edge);
}

void DrawPageGlyph(DeviceContext& dc, int x, int y)
{
    const ColorRef edge = MakeColorRef(64, 64, 64);
    Rect page{x + 3, y + 1, x + 13, y + 15};
    dc.FillRect(page, MakeColorRef(255, 255, 255));
    Frame(dc, page, edge);
    for (int line = y + 5; line < y + 13; line += 2)
        dc.FillRect(Rect{x + 5, line, x + 11, line + 1}, MakeColorRef(128, 128, 128));
}

void DrawFileEntry(const DRAWITEMSTRUCT& item)
{
    // An itemID of -1 stands for a list without items, so there is no text to ask for.
    if (!item.hDC || item.itemID == static_cast<UINT>(-1))
        return;
    DeviceContext& dc = *item.hDC;
    bool selected = (item.itemState & ODS_SELECTED) != 0;
    Rect r = item.rcItem;
    dc.FillRect(r, GetSysColor(COLOR_WINDOW));
    // Centres the 16-pixel glyph: a row 20 high leaves 2 above it.
    int glyphY = r.top + (r.Height() - 16) / 2;
    if (item.itemData == 0)
        DrawPageGlyph(dc, r.left + 2, glyphY);
    else
        DrawFolderGlyph(dc, r.left + 2, glyphY);
    char text[1024];
    int n = static_cast<int>(SendMessage(item.hwndItem, LB_GETTEXTLEN, item.itemID, 0));
    std::string name;
    // The length excludes the closing zero, so it must stay below the buffer's size. A longer name
    // is not fetched and the row shows its glyph alone.
    if (n > 0 && n < static_cast<int>(sizeof text))
    {
        SendMessage(item.hwndItem, LB_GETTEXT, item.itemID, reinterpret_cast<LPARAM>(text));
        name.assign(text, static_cast<size_t>(n));
    }
    Rect label{r.left + 20, r.top, r.right, r.bottom};
    Size extent = dc.GetTextExtent(name);
    // The 4 extra pixels leave 2 on either side of the text, which starts at label.left + 2; a
    // long name is cut at the row's edge.
    Rect back{label.left, r.top, std::min(r.right, label.left + extent.cx + 4), r.bottom};
    if (selected)
        dc.FillRect(back, GetSysColor(COLOR_HIGHLIGHT));
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    Rect textRect{label.left + 2, r.top, r.right, r.bottom};
    dc.DrawText(name, textRect, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    if (item.itemState & ODS_FOCUS)
        dc.DrawFocusRect(back);
}

} // namespace platform::filedialog

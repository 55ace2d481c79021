/*
 * Thin helpers over Win32 menus, drawing, list views and text controls. The shape functions pass
 * through DrawShape, which either swaps in stock objects around the drawing or, for style 3,
 * combines pixels by exclusive or. List view calls go through SendToList, and rows are built on
 * the item index the control returns. The last two functions move text between a file and a dialog
 * control. The shape objects saved between calls and the fixed font are shared by the whole
 * process.
 */
#include "analysis/shell/dialogs/MenusAndViews.h"

#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/util/FileUtilities.h"
#include "platform/controls/lists/ListView.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/image/Bitmap.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Menus.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace quorin
{

namespace
{

using platform::HWND;

struct SavedShape
{
    platform::BrushHandle brush;
    platform::PenHandle pen;
};

// One slot for all device contexts: each SetShapeStyle needs its RestoreShapeStyle before the next
// begins, since a nested pair would overwrite the saved objects.
SavedShape& Saved()
{
    static SavedShape saved;
    return saved;
}

// The result is narrowed to long, which is enough for counts, indexes and flags. Item data comes
// back through an LVITEM instead.
long SendToList(HWND list, unsigned message, platform::WPARAM wParam = 0, platform::LPARAM lParam = 0)
{
    return static_cast<long>(platform::SendMessage(list, message, wParam, lParam));
}

// Exclusive or of a shape with what is there: the shape is drawn with the
// current pen and brush on a black and on a white bitmap; a pixel the shape
// covers differs from the background on one of them, and its colour is then
// combined with the device's pixel.
void XorShape(platform::DeviceContext& dc, const platform::Rect& bounds,
              const std::function<void(platform::DeviceContext&)>& draw)
{
    // Two pixels more than the bounds, so bounds from 10 to 20 give a bitmap 12 wide.
    const int width = bounds.right - bounds.left + 2;
    const int height = bounds.bottom - bounds.top + 2;
    if (width <= 0 || height <= 0)
        return;
    auto onBlack = platform::Bitmap::Create(width, height);
    auto onWhite = platform::Bitmap::Create(width, height);
    for (auto* target : {&onBlack, &onWhite})
    {
        auto mask = platform::DeviceContext::CreateForBitmap(*target);
        mask->FillRect(platform::Rect{0, 0, width, height}, target == &onBlack ? 0x000000 : 0xFFFFFF);
        // Moves the origin so that the shape, drawn at its own coordinates, lands at the bitmap's
        // top left corner.
        mask->SetWindowOrg(bounds.left, bounds.top);
        mask->SelectPen(dc.CurrentPen());
        mask->SelectBrush(dc.CurrentBrush());
        draw(*mask);
        // Pending drawing has to reach the bitmap before its pixels are read below.
        mask->Flush();
    }
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++)
        {
            const platform::ColorRef black = platform::ColorRefFromArgb(onBlack->GetPixel(x, y));
            const platform::ColorRef white = platform::ColorRefFromArgb(onWhite->GetPixel(x, y));
            if (black == 0x000000 && white == 0xFFFFFF)
                continue;
            // A white shape turns a pixel 0x00FF00 into 0xFF00FF, and drawing it again restores
            // the pixel. Black parts are found on the white bitmap, but as exclusive or with 0
            // they change nothing.
            const platform::ColorRef colour = black != 0x000000 ? black : white;
            const platform::ColorRef there = dc.GetPixel(bounds.left + x, bounds.top + y);
            if (there != 0xFFFFFFFF)
                dc.SetPixel(bounds.left + x, bounds.top + y, there ^ colour);
        }
}

// The bounds matter only for style 3; the other styles draw straight on the device context.
void DrawShape(platform::DeviceContext& dc, const platform::Rect& bounds, int style,
               const std::function<void(platform::DeviceContext&)>& draw)
{
    if (style == 3)
    {
        XorShape(dc, bounds, draw);
        return;
    }
    SetShapeStyle(dc, style);
    draw(dc);
    RestoreShapeStyle(dc, style);
}

platform::LVITEM ItemOf(int item, unsigned mask)
{
    platform::LVITEM lv;
    lv.mask = mask;
    lv.iItem = item;
    return lv;
}

} // namespace

void GetMenuItemText(platform::HMENU menu, int position, std::string* text)
{
    // Starts empty, so the caller gets an empty text if nothing is written. Longer texts are cut
    // at 255 characters.
    char buffer[256] = "";
    platform::GetMenuString(menu, static_cast<unsigned>(position), buffer, sizeof buffer, platform::MF_BYPOSITION);
    *text = buffer;
}

// A '|' in the text becomes the TAB that sets off the shortcut column, as in "Open|Ctrl+O". The
// command is passed twice, to find the item and to keep its identifier.
void SetMenuItemText(platform::HMENU menu, unsigned command, std::string text)
{
    std::replace(text.begin(), text.end(), '|', '\t');
    platform::ModifyMenu(menu, command, platform::MF_BYCOMMAND | platform::MF_STRING, command, text.c_str());
}

void EnableMenuItemIf(platform::HMENU menu, unsigned command, bool enable)
{
    platform::EnableMenuItem(menu, command, platform::MF_BYCOMMAND | (enable ? platform::MF_ENABLED : platform::MF_GRAYED));
}

void EnableMenuCommand(platform::HMENU menu, unsigned command) { EnableMenuItemIf(menu, command, true); }
void GrayMenuCommand(platform::HMENU menu, unsigned command) { EnableMenuItemIf(menu, command, false); }

void CheckMenuCommand(platform::HMENU menu, unsigned command, bool check)
{
    platform::CheckMenuItem(menu, command, platform::MF_BYCOMMAND | (check ? platform::MF_CHECKED : platform::MF_UNCHECKED));
}

// Returns the pen that was selected before, for the caller to put back.
platform::PenHandle SelectBlackPen(platform::DeviceContext& dc) { return dc.SelectPen(platform::GetStockPen(platform::BLACK_PEN)); }

// Style 0 leaves the inside unfilled and 1 fills it black, both outlined with the current pen; 2
// fills white without an outline. The replaced objects wait in Saved for RestoreShapeStyle, which
// needs the same style.
void SetShapeStyle(platform::DeviceContext& dc, int style)
{
    SavedShape& saved = Saved();
    switch (style)
    {
    case 0: saved.brush = dc.SelectBrush(platform::GetStockBrush(platform::NULL_BRUSH)); break;
    case 1: saved.brush = dc.SelectBrush(platform::GetStockBrush(platform::BLACK_BRUSH)); break;
    case 2:
        saved.pen = dc.SelectPen(platform::GetStockPen(platform::NULL_PEN));
        saved.brush = dc.SelectBrush(platform::GetStockBrush(platform::WHITE_BRUSH));
        break;
    default: break; // style 3 combines the current objects by exclusive or
    }
}

void RestoreShapeStyle(platform::DeviceContext& dc, int style)
{
    SavedShape& saved = Saved();
    if (style <= 2 && saved.brush)
        dc.SelectBrush(saved.brush);
    if (style == 2 && saved.pen)
        dc.SelectPen(saved.pen);
    // Emptied so that a later restore cannot select objects left from an earlier shape.
    saved = SavedShape();
}

void DrawRectangleShape(platform::DeviceContext& dc, const platform::Rect& rect, int style)
{
    // Without a pen GDI fills one pixel less at the right and bottom, so style 2 is enlarged to
    // cover the same area as the outlined styles.
    const int grow = style == 2 ? 1 : 0;
    DrawShape(dc, rect, style, [&](platform::DeviceContext& d) { d.Rectangle(rect.left, rect.top, rect.right + grow, rect.bottom + grow); });
}

void DrawEllipseShape(platform::DeviceContext& dc, const platform::Rect& rect, int style)
{
    DrawShape(dc, rect, style, [&](platform::DeviceContext& d) { d.Ellipse(rect.left, rect.top, rect.right, rect.bottom); });
}

void DrawPolygonShape(platform::DeviceContext& dc, std::span<const platform::Point> points, int style)
{
    if (points.empty())
        return;
    // Right and bottom are exclusive, hence the + 1 in the loop: points (2,3) and (8,5) give 2, 3,
    // 9, 6. The loop visits the first point again, which gives it its + 1 too.
    platform::Rect bounds{points[0].x, points[0].y, points[0].x, points[0].y};
    for (const platform::Point& p : points)
        bounds = platform::Rect{std::min(bounds.left, p.x), std::min(bounds.top, p.y), std::max(bounds.right, p.x + 1),
                                std::max(bounds.bottom, p.y + 1)};
    DrawShape(dc, bounds, style, [&](platform::DeviceContext& d) { d.Polygon(points); });
}

void ClearListView(HWND list)
{
    SendToList(list, platform::WM_SETREDRAW, 0);
    SendToList(list, platform::LVM_DELETEALLITEMS);
    // The remaining columns move down after each deletion, so column 0 is deleted until the
    // message fails.
    while (SendToList(list, platform::LVM_DELETECOLUMN, 0))
    {
    }
    SendToList(list, platform::WM_SETREDRAW, 1);
}

int InsertListViewColumn(HWND list, const std::string& title, int format, int index)
{
    platform::LVCOLUMN column;
    column.mask = platform::LVCF_TEXT | platform::LVCF_FMT | platform::LVCF_WIDTH;
    column.fmt = format;
    // The column has no width until it is fitted or widened afterwards.
    column.cx = 0;
    std::string text = title;
    column.pszText = text.data();
    return static_cast<int>(SendToList(list, platform::LVM_INSERTCOLUMN, static_cast<platform::WPARAM>(index),
                                 reinterpret_cast<platform::LPARAM>(&column)));
}

// Asks for the place after the last item. A sorted list may put the item elsewhere, so callers
// should use the returned index.
int AppendListViewItemText(HWND list, const std::string& text)
{
    platform::LVITEM item = ItemOf(static_cast<int>(SendToList(list, platform::LVM_GETITEMCOUNT)), platform::LVIF_TEXT);
    std::string copy = text;
    item.pszText = copy.data();
    return static_cast<int>(SendToList(list, platform::LVM_INSERTITEM, 0, reinterpret_cast<platform::LPARAM>(&item)));
}

// The first cell is the item's own text and cell c goes to subitem c. Without cells the row is
// still added, with an empty text.
int AppendListViewRow(HWND list, const std::vector<std::string>& cells)
{
    const int item = AppendListViewItemText(list, cells.empty() ? std::string() : cells.front());
    for (std::size_t c = 1; c < cells.size(); c++)
    {
        std::string value = cells[c];
        platform::LVITEM cell;
        cell.iSubItem = static_cast<int>(c);
        cell.pszText = value.data();
        (void)SendToList(list, platform::LVM_SETITEMTEXT, static_cast<platform::WPARAM>(item),
                         reinterpret_cast<platform::LPARAM>(&cell));
    }
    return item;
}

int AppendListViewItemData(HWND list, platform::LPARAM value)
{
    platform::LVITEM item = ItemOf(static_cast<int>(SendToList(list, platform::LVM_GETITEMCOUNT)), platform::LVIF_PARAM);
    item.lParam = value;
    return static_cast<int>(SendToList(list, platform::LVM_INSERTITEM, 0, reinterpret_cast<platform::LPARAM>(&item)));
}

platform::LPARAM GetListViewItemData(HWND list, int index)
{
    platform::LVITEM item = ItemOf(index, platform::LVIF_PARAM);
    SendToList(list, platform::LVM_GETITEM, 0, reinterpret_cast<platform::LPARAM>(&item));
    return item.lParam;
}

void SetListViewItemData(HWND list, int index, platform::LPARAM value)
{
    platform::LVITEM item = ItemOf(index, platform::LVIF_PARAM);
    item.lParam = value;
    SendToList(list, platform::LVM_SETITEM, 0, reinterpret_cast<platform::LPARAM>(&item));
}

// Gives an empty title both for a column that does not exist and for one without a title.
void GetListViewColumnTitle(HWND list, int index, std::string* title)
{
    char buffer[256] = "";
    platform::LVCOLUMN column;
    column.mask = platform::LVCF_TEXT;
    column.pszText = buffer;
    column.cchTextMax = sizeof buffer;
    *title = SendToList(list, platform::LVM_GETCOLUMN, static_cast<platform::WPARAM>(index), reinterpret_cast<platform::LPARAM>(&column))
                 ? std::string(buffer)
                 : std::string();
}

// Asks for title after title until one comes back empty: with "A" and "B" the third query ends the
// loop at 2. An untitled column hides those after it.
int CountListViewColumns(HWND list)
{
    int count = 0;
    std::string title;
    for (GetListViewColumnTitle(list, 0, &title); !title.empty(); GetListViewColumnTitle(list, count, &title))
        count++;
    return count;
}

// Stops when a column's width cannot be read, so untitled columns are widened too. No column goes
// below 5: a width of 12 changed by -10 becomes 5.
void WidenListViewColumns(HWND list, int change)
{
    for (int column = 0;; column++)
    {
        platform::LVCOLUMN probe;
        probe.mask = platform::LVCF_WIDTH;
        if (!SendToList(list, platform::LVM_GETCOLUMN, static_cast<platform::WPARAM>(column), reinterpret_cast<platform::LPARAM>(&probe)))
            break;
        SendToList(list, platform::LVM_SETCOLUMNWIDTH, static_cast<platform::WPARAM>(column), std::max(5, probe.cx + change));
    }
}

// The search starts before the first item, so the topmost selected one is returned, or -1 when
// there is none.
int GetListViewSelection(HWND list)
{
    return static_cast<int>(SendToList(list, platform::LVM_GETNEXTITEM, static_cast<platform::WPARAM>(-1), platform::LVNI_SELECTED));
}

// The mask confines the change to the selected bit and leaves the focus alone. In Win32 an index
// of -1 addresses all items at once.
void SelectListViewItem(HWND list, int index, bool select)
{
    platform::LVITEM item = ItemOf(index, platform::LVIF_STATE);
    item.stateMask = platform::LVIS_SELECTED;
    item.state = select ? platform::LVIS_SELECTED : 0;
    SendToList(list, platform::LVM_SETITEMSTATE, static_cast<platform::WPARAM>(index), reinterpret_cast<platform::LPARAM>(&item));
}

void SelectListViewItemOnly(HWND list, int index)
{
    // Each pass clears the item it found, so the next search moves on to another; the loop relies
    // on that to end. Focus is cleared as well and not given to the new item.
    for (int selected = GetListViewSelection(list); selected != -1; selected = GetListViewSelection(list))
    {
        platform::LVITEM item = ItemOf(selected, platform::LVIF_STATE);
        item.stateMask = platform::LVIS_SELECTED | platform::LVIS_FOCUSED;
        SendToList(list, platform::LVM_SETITEMSTATE, static_cast<platform::WPARAM>(selected), reinterpret_cast<platform::LPARAM>(&item));
    }
    SendToList(list, platform::LVM_ENSUREVISIBLE, static_cast<platform::WPARAM>(index), 0);
    SelectListViewItem(list, index, true);
}

// Returns the state bit itself and not 1, so test the result for non-zero.
int IsListViewItemSelected(HWND list, int index)
{
    return static_cast<int>(SendToList(list, platform::LVM_GETITEMSTATE, static_cast<platform::WPARAM>(index), platform::LVIS_SELECTED));
}

// Null until a caller assigns a font through the reference; text controls then keep their own
// font. The font is not deleted here.
platform::HFONT& FixedTextFont()
{
    static platform::HFONT font = nullptr;
    return font;
}

// Returns 1 for a whole file, -1 for a cut one and 0 on failure. The control is emptied before the
// file is looked for, so a missing file leaves it blank. An empty file skips the read and returns
// 1.
int LoadTextFileIntoDlgItem(HWND dialog, int id, const std::string& path, int flags)
{
    if (platform::GetDlgItem(dialog, id) == nullptr)
        return 0;
    SetDlgItemString(dialog, id, "");
    if (FileExists(path) != 1)
        return 0;
    const int length = GetFileLength(path);
    const bool cut = length > static_cast<int>(EditTextLimit);
    const int count = cut ? static_cast<int>(EditTextLimit) : std::max(length, 0);
    if (FixedTextFont() != nullptr)
        SetDlgItemFont(dialog, id, FixedTextFont());
    std::string text(static_cast<std::size_t>(count), '\0');
    if (count > 0 && ReadFileBytesAt(text.data(), count, path, 0) != count)
        return 0;
    if (flags == 2)
        std::replace(text.begin(), text.end(), '\t', '\x01');
    if (cut)
        text += "\r\n\r\n.............";
    // Set as it is: the general 32,000-character cut would cut the view's own
    // mark again, and a file of exactly 32,000 bytes is shown whole.
    platform::SetDlgItemText(dialog, id, "");
    platform::SetDlgItemText(dialog, id, text.c_str());
    // A cut text is marked unmodified and made read-only, because saving it would replace the file
    // with its beginning and the dotted mark.
    SetEditModified(dialog, id, !cut);
    if (cut)
        SetEditReadOnly(dialog, id, true);
    return cut ? -1 : 1;
}

// Writes only to a file that already exists. An empty control returns 0 before the file is
// touched, so this cannot be used to empty one.
int SaveDlgItemTextToFile(HWND dialog, int id, const std::string& path)
{
    if (FileExists(path) != 1 || platform::GetDlgItem(dialog, id) == nullptr)
        return 0;
    const int length = GetDlgItemTextLength(dialog, id);
    if (length <= 0)
        return 0;
    std::string text;
    GetDlgItemString(dialog, id, &text, length + 1);
    // Emptying comes before the append, so that the text replaces the old contents and does not
    // follow them.
    CreateEmptyFile(path);
    AppendTextToFile(text.c_str(), path);
    return 1;
}

} // namespace quorin

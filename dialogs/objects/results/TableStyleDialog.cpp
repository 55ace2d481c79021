/*
 * Lets the user pick a table style and override its colours, with a sample table as preview. The
 * same sample is built for the picker's thumbnails and for the dialog, and one function centres it
 * in its frame and reduces it when it is too large. In the dialog, changes of style, of the modify
 * box or of a colour all lead to BuildPreview, which brings the pickers in line and rebuilds the
 * sample for the next paint. The chosen name is held apart, and the style name and colours are
 * assigned only in OnOK.
 */
#include "dialogs/objects/results/TableStyleDialog.h"

#include "core/Service.h"
#include "objects/results/ResultSettings.h"
#include "objects/results/cells/Cells.h"
#include "platform/image/Bitmap.h"
#include "platform/win/Messages.h"
#include "platform/win/Paint.h"
#include "platform/win/WinConstants.h"
#include "ui/draw/DC.h"
#include "ui/draw/Pen.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int White = 0xFFFFFF;
constexpr int Black = 0;
constexpr int Inset = 5;
constexpr int ThumbnailWidth = 48;
constexpr int ThumbnailHeight = 32;

using Adder = Cell* (Cells::*)(std::unique_ptr<Cell>, int, int, int, int);

// The member function passed as add decides the cell's role in the table. The font and text are
// set first, because the cell's ownership then moves to the table.
void AddCell(Cells& table, Adder add, int row, int column, const String& text, int alignment)
{
    auto cell = std::make_unique<Cell>(alignment, false);
    cell->font = Font("Arial", 8, 0);
    cell->SetText(text, nullptr);
    (void)(table.*add)(std::move(cell), row, column, 1, 1);
}

} // namespace

void FillTableStyleSample(Cells& table)
{
    constexpr int Left = 0;
    constexpr int Centre = 1;
    constexpr int Right = 2;
    const char* months[] = {"Janvier", "Février", "Mars"};
    const char* regions[] = {"Est", "Ouest", "Sud"};
    // The totals are computed from these numbers: the rows give 19, 17 and 24, the columns 21, 18
    // and 21, and both add up to 60 in the last corner.
    constexpr int body[3][3] = {{7, 7, 5}, {6, 4, 7}, {8, 7, 9}};
    const String total = Literal("Total");
    AddCell(table, &Cells::CornerCell, 0, 0, String(""), Left);
    for (int c = 0; c < 3; ++c)
        AddCell(table, &Cells::ColumnTitleCell, 0, c + 1, Literal(months[c]), Centre);
    AddCell(table, &Cells::TotalColumnTitleCell, 0, 4, total, Centre);
    int columnTotals[3] = {0, 0, 0};
    for (int r = 0; r < 3; ++r)
    {
        AddCell(table, &Cells::RowTitleCell, r + 1, 0, Literal(regions[r]), Left);
        int rowTotal = 0;
        for (int c = 0; c < 3; ++c)
        {
            AddCell(table, &Cells::BodyCell, r + 1, c + 1, Variant(body[r][c]).ToString(), Right);
            rowTotal += body[r][c];
            columnTotals[c] += body[r][c];
        }
        AddCell(table, &Cells::TotalColumnCell, r + 1, 4, Variant(rowTotal).ToString(), Right);
    }
    AddCell(table, &Cells::TotalRowTitleCell, 4, 0, total, Left);
    int grand = 0;
    for (int c = 0; c < 3; ++c)
    {
        AddCell(table, &Cells::TotalRowCell, 4, c + 1, Variant(columnTotals[c]).ToString(), Right);
        grand += columnTotals[c];
    }
    AddCell(table, &Cells::TotalCornerCell, 4, 4, Variant(grand).ToString(), Right);
}

// The smaller ratio wins so that both sides fit: a table of 200 by 80 in an area of 100 by 50
// gives 0.5 from the width, not 0.625 from the height. A table is never enlarged, an empty one
// gets 1, and an area made negative by the insets gives 0.
double TableStyleScale(const platform::Rect& area, int width, int height)
{
    if (width <= 0 || height <= 0)
        return 1;
    const double scale = std::min(static_cast<double>(area.Height()) / height, static_cast<double>(area.Width()) / width);
    return std::clamp(scale, 0.0, 1.0);
}

double PaintTableStylePreview(DC& dc, const platform::Rect& frame, Cells& table)
{
    Pen outline(Black);
    dc.FillDrawRectangle(frame, White, outline);
    const platform::Rect area{frame.left + Inset, frame.top + Inset, frame.right - Inset, frame.bottom - Inset};
    // Starting from an empty rectangle keeps an earlier layout from affecting this one. The width
    // is set first, and the height is read only after Layout.
    table.rect = {0, 0, 0, 0};
    table.rect.right = table.GetPreferredWidth(dc);
    table.Layout(dc);
    const int width = table.rect.Width();
    const int height = table.rect.Height();
    const double scale = TableStyleScale(area, width, height);
    if (scale >= 1)
    {
        const int x = area.left + (area.Width() - width) / 2;
        const int y = area.top + (area.Height() - height) / 2;
        // The table is moved only for the painting and then moved back, so the same table can be
        // painted again.
        table.Offset(x, y);
        table.Paint(dc);
        table.Offset(-x, -y);
        return 1;
    }
    // Drawn at its size on an image, which is drawn reduced.
    DC image(width, height);
    // White like the frame, so the reduced image does not stand out from it.
    image.FillRectangle({0, 0, width, height}, White);
    table.Paint(image);
    const std::shared_ptr<platform::Bitmap> picture = image.GetBitmap();
    // Rounded down so that the picture stays inside the area: 200 by 81 at 0.5 becomes 100 by 40,
    // with 5 pixels above it in an area 50 high.
    const int shownWidth = static_cast<int>(std::floor(width * scale));
    const int shownHeight = static_cast<int>(std::floor(height * scale));
    const int x = area.left + (area.Width() - shownWidth) / 2;
    const int y = area.top + (area.Height() - shownHeight) / 2;
    if (picture)
        dc.DrawImageRect(*picture, {x, y, x + shownWidth, y + shownHeight});
    return scale;
}

std::shared_ptr<platform::Bitmap> TableStyleThumbnail(const Variant& name)
{
    std::shared_ptr<platform::Bitmap> picture = Cells::TableStylePicture(name);
    TableStyle* style = Cells::FindTableStyle(name.ToString());
    // A ready picture is returned as it is, and a name with neither picture nor style gives null.
    if (picture || style == nullptr)
        return picture;
    // As large as the picture for no style, so that the picker's cells fit both.
    const std::shared_ptr<platform::Bitmap> none = Cells::TableStylePicture(Variant(String("")));
    const int width = none ? none->Width() : ThumbnailWidth;
    const int height = none ? none->Height() : ThumbnailHeight;
    Cells table(Black);
    table.SetStyle(style);
    FillTableStyleSample(table);
    DC image(width, height);
    (void)PaintTableStylePreview(image, {0, 0, width, height}, table);
    // The drawn picture is also stored on the style found, so this call changes that object and
    // not just its own result.
    style->picture = image.GetBitmap();
    return style->picture;
}

std::vector<SelectMenuIcon::Item> BuildTableStyleItems()
{
    std::vector<SelectMenuIcon::Item> items;
    items.push_back({String(""), 0, Cells::TableStylePicture(Variant(String("")))});
    // Each style in the picker row its catalogue line names.
    for (const TableStyle& style : Service<ResultSettings>::Get().GetTableStyles())
        items.push_back({style.id, std::max(style.line - 1, 0), TableStyleThumbnail(Variant(style.id))});
    return items;
}

// The preview exists from the start, so a paint that comes before the first BuildPreview still has
// a table to draw.
TableStyleDialog::TableStyleDialog(Variant& styleName, Colours& colours)
    : Dialog(TemplateName), styleName(styleName), colours(colours), name(styleName),
      preview(std::make_unique<Cells>(Black))
{
}

// Defined here because destroying the owned preview needs the complete Cells type.
TableStyleDialog::~TableStyleDialog() = default;

void TableStyleDialog::ShowStylePicture() { styleButton.SetImage(TableStyleThumbnail(name)); }

bool TableStyleDialog::OnInitDialog()
{
    Dialog::OnInitDialog();
    (void)styleButton.Attach(StyleButtonId, Window::GetHandle());
    styleButton.SetButtonColor(White);
    ShowStylePicture();
    for (std::size_t i = 0; i < pickers.size(); ++i)
    {
        (void)pickers[i].Attach(Window::GetHandle(), FirstPickerId + static_cast<int>(i), false, true);
        pickers[i].SetColor(colours[i].IsEmpty() ? SelectColor::NoColour : colours[i].ToInt());
    }
    const TableStyle* style = Cells::FindTableStyle(name.ToString());
    // Limited to 5, the number of pickers and of overrides that BuildPreview handles.
    const int count = style != nullptr ? std::min(TableStyleColourCount(*style), 5) : 0;
    // A colour of -1 means the style's own. If all are -1 the box stays unticked.
    int state = platform::BST_UNCHECKED;
    for (int i = 0; i < count; ++i)
    {
        const Variant& colour = colours[static_cast<std::size_t>(i)];
        if (colour.IsEmpty())
            state = platform::BST_INDETERMINATE;
        else if (colour.ToInt() != -1)
            state = platform::BST_CHECKED;
    }
    SetCheckState(ModifyId, state);
    // Called after the box is set, since BuildPreview reads it to decide whether the pickers keep
    // the colours just loaded.
    BuildPreview();
    return true;
}

void TableStyleDialog::BuildPreview()
{
    preview = std::make_unique<Cells>(Black);
    const TableStyle* style = Cells::FindTableStyle(name.ToString());
    colourCount = style != nullptr ? std::min(TableStyleColourCount(*style), 5) : 0;
    // A style without colours, or no style, leaves nothing to modify, so the box is cleared before
    // its state is read below.
    if (colourCount == 0)
        SetCheckState(ModifyId, platform::BST_UNCHECKED);
    EnableItem(ModifyId, colourCount > 0);
    const bool modify = GetCheckState(ModifyId) == platform::BST_CHECKED;
    int overrides[5] = {-1, -1, -1, -1, -1};
    // The count is above 0 only when a style was found, so style is not null inside the loop.
    for (int i = 0; i < colourCount; ++i)
    {
        SelectColor& picker = pickers[static_cast<std::size_t>(i)];
        // The box decides which way colours flow. Ticked, the pickers override the sample, and one
        // without a colour leaves -1 for the style's own; otherwise the pickers are reset to the
        // style's colours.
        if (modify)
        {
            int colour = -1;
            if (picker.GetColor(colour))
                overrides[i] = colour;
        }
        else
            picker.SetColor(style->colours[i]);
    }
    for (int i = 0; i < 5; ++i)
    {
        // Pickers beyond the style's colour count are hidden, and those shown can be used only
        // while the box is ticked.
        ShowItem(FirstPickerId + i, i < colourCount);
        EnableItem(FirstPickerId + i, modify);
    }
    preview->SetStyle(style, overrides);
    FillTableStyleSample(*preview);
    // Only asks for a repaint; the drawing itself happens in WindowProc.
    InvalidateItem(PreviewId, true);
}

void TableStyleDialog::ChooseStyle(const String& chosen)
{
    name = Variant(chosen);
    ShowStylePicture();
    // Cleared before BuildPreview, so that the pickers take the new style's colours instead of
    // applying the previous style's overrides to it.
    SetCheckState(ModifyId, platform::BST_UNCHECKED);
    BuildPreview();
}

bool TableStyleDialog::OnCommand(platform::UINT id, platform::UINT code, platform::HWND control)
{
    const int item = static_cast<int>(id);
    if (control == nullptr || code != platform::BN_CLICKED)
        return Dialog::OnCommand(id, code, control);
    if (item == StyleButtonId)
    {
        SelectMenuIcon menu(BuildTableStyleItems());
        SelectMenuIcon::Item chosen;
        if (menu.ShowAndChoose(Window::GetHandle(), StyleButtonId, chosen))
            ChooseStyle(chosen.name);
    }
    else if (item == ModifyId)
        BuildPreview();
    else if (item >= FirstPickerId && item < FirstPickerId + 5)
    {
        (void)pickers[static_cast<std::size_t>(item - FirstPickerId)].Pick();
        // The result of the pick is not looked at, so the sample is rebuilt after a cancelled pick
        // too.
        BuildPreview();
    }
    else
        return Dialog::OnCommand(id, code, control);
    return true;
}

platform::LRESULT TableStyleDialog::WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam)
{
    if (message == platform::WM_PAINT)
    {
        // The base class paints first, and the sample is then drawn over the finished dialog
        // through a separate device context.
        const platform::LRESULT result = Dialog::WindowProc(message, wParam, lParam);
        if (const platform::HDC hdc = platform::GetDC(Window::GetHandle()))
        {
            {
                // The inner block ends the DC object before its handle is released.
                DC dc(*hdc);
                (void)PaintTableStylePreview(dc, GetItemRect(PreviewId), *preview);
            }
            (void)platform::ReleaseDC(Window::GetHandle(), hdc);
        }
        return result;
    }
    return Dialog::WindowProc(message, wParam, lParam);
}

void TableStyleDialog::OnOK()
{
    styleName = name;
    const int state = GetCheckState(ModifyId);
    for (std::size_t i = 0; i < colours.size(); ++i)
    {
        // Unticked, all colours go back to -1, the style's own. Ticked, each takes its picker's
        // colour, or an empty value if the picker has none. An undetermined box matches neither
        // branch and keeps the colours as they came.
        if (state == platform::BST_UNCHECKED)
            colours[i] = Variant(-1);
        else if (state == platform::BST_CHECKED)
        {
            int colour = -1;
            colours[i] = pickers[i].GetColor(colour) ? Variant(colour) : Variant();
        }
    }
    EndDialog(platform::IDOK);
}

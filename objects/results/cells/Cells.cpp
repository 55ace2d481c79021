/*
 * Dresses, places and paints the cells of a results table. SetStyle copies a table style, and each
 * kind function then picks a style from that copy through its virtual choice and hands the cell to
 * Place, which applies the style and adds the cell to the container. The style must be set before
 * the cells are added, because each cell keeps a pointer into the copy. Painting works from the
 * rectangles the layout left in the cells. The transposed table reuses the same placing and
 * painting and overrides only the style choices.
 */
#include "objects/results/cells/Cells.h"

#include "core/Service.h"
#include "core/text/Variant.h"
#include "objects/results/ResultSettings.h"
#include "ui/draw/DC.h"
#include "ui/draw/Images.h"
#include "ui/draw/Pen.h"

#include <algorithm>

namespace
{

inline constexpr unsigned NoStylePicture = 33033;
inline constexpr unsigned UnknownStylePicture = 33025;

// The fallback may itself be null, in which case the cell gets no style.
const CellStyle* Either(const std::unique_ptr<CellStyle>& first, const CellStyle* otherwise)
{
    return first ? first.get() : otherwise;
}

} // namespace

Cells::Cells(int borderColour) : borderColour(borderColour) {}

Cells::~Cells() = default;

Cell* Cells::GetCell(int index) const
{
    return static_cast<Cell*>(GetChild(index));
}

// Index 0 counts as even, so row 4 takes even.row and row 5 takes odd.row. A pair counts only when
// both halves exist: a style with even.row alone goes on to the column pair, and without a
// complete pair the result is null.
const CellStyle* Cells::AlternatingStyle(int rowIndex, int columnIndex) const
{
    if (!tableStyle)
        return nullptr;
    const TableStyle& s = *tableStyle;
    if (s.even.row && s.odd.row)
        return rowIndex % 2 == 0 ? s.even.row.get() : s.odd.row.get();
    if (s.even.col && s.odd.col)
        return columnIndex % 2 == 0 ? s.even.col.get() : s.odd.col.get();
    return nullptr;
}

// Each choice below gives the first style found; without a table style every
// part is absent, so the choice falls through to the body's (none).
const CellStyle* Cells::BodyStyle(int row, int column) const
{
    return AlternatingStyle(row, column);
}

const CellStyle* Cells::ColumnTitleStyle(int row, int column) const
{
    return tableStyle && tableStyle->title.row ? tableStyle->title.row.get() : BodyStyle(row, column);
}

const CellStyle* Cells::TotalColumnStyle(int row, int column) const
{
    return tableStyle && tableStyle->total.col ? tableStyle->total.col.get() : BodyStyle(row, column);
}

// The order is totalTitle.col, then total.col, then whatever RowTitleStyle gives. The outer test
// makes sure that Either finds at least one of the two, so a null from it cannot hide the row
// title fallback.
const CellStyle* Cells::TotalColumnTitleStyle(int row, int column) const
{
    if (tableStyle && (tableStyle->totalTitle.col || tableStyle->total.col))
        return Either(tableStyle->totalTitle.col, tableStyle->total.col.get());
    return RowTitleStyle(row, column);
}

const CellStyle* Cells::CornerStyle(int row, int column) const
{
    return tableStyle && tableStyle->title.rowcol ? tableStyle->title.rowcol.get() : RowTitleStyle(row, column);
}

const CellStyle* Cells::TotalCornerStyle(int row, int column) const
{
    return tableStyle && tableStyle->total.rowcol ? tableStyle->total.rowcol.get() : TotalRowStyle(row, column);
}

const CellStyle* Cells::RowTitleStyle(int row, int column) const
{
    return tableStyle && tableStyle->title.col ? tableStyle->title.col.get() : BodyStyle(row, column);
}

const CellStyle* Cells::TotalRowStyle(int row, int column) const
{
    return tableStyle && tableStyle->total.row ? tableStyle->total.row.get() : BodyStyle(row, column);
}

const CellStyle* Cells::TotalRowTitleStyle(int row, int column) const
{
    if (tableStyle && (tableStyle->totalTitle.row || tableStyle->total.row))
        return Either(tableStyle->totalTitle.row, tableStyle->total.row.get());
    return ColumnTitleStyle(row, column);
}

// The table takes ownership through Add; the returned pointer is only for further setup by the
// caller and is valid as long as the table holds the cell. The margins are set after ApplyStyle,
// so every placed cell ends up with 3 pixels on each side.
Cell* Cells::Place(std::unique_ptr<Cell> cell, const CellStyle* style, int row, int column, int rowSpan,
                   int columnSpan)
{
    cell->ApplyStyle(style);
    cell->row = row;
    cell->column = column;
    cell->rowSpan = rowSpan;
    cell->columnSpan = columnSpan;
    cell->margins = platform::Rect{3, 3, 3, 3};
    return static_cast<Cell*>(Add(std::move(cell)));
}

// Each generated function asks the virtual choice of its kind, so a derived table changes the look
// by overriding the choice alone. A new kind needs a style function named after it with the same
// two parameters.
#define SUITE_CELL_KIND(Kind)                                                                                   \
    Cell* Cells::Kind##Cell(std::unique_ptr<Cell> cell, int row, int column, int rowSpan, int columnSpan)      \
    {                                                                                                           \
        const CellStyle* chosen = Kind##Style(row, column);                                                     \
        return Place(std::move(cell), chosen, row, column, rowSpan, columnSpan);                                \
    }
SUITE_CELL_KIND(Body)
SUITE_CELL_KIND(ColumnTitle)
SUITE_CELL_KIND(TotalColumn)
SUITE_CELL_KIND(TotalColumnTitle)
SUITE_CELL_KIND(Corner)
SUITE_CELL_KIND(TotalCorner)
SUITE_CELL_KIND(RowTitle)
SUITE_CELL_KIND(TotalRow)
SUITE_CELL_KIND(TotalRowTitle)
#undef SUITE_CELL_KIND

void Cells::SetStyle(const TableStyle* style, const int* colours)
{
    // The old copy is freed before the argument is read, so the argument must not be the pointer
    // that GetStyle returned. Cells placed earlier also point into the old copy.
    tableStyle.reset();
    if (!style)
        return;
    // The overrides go into the copy, so the caller's style keeps its colours. With colours
    // starting -1, 255, entry 0 keeps the style's own value and entry 1 becomes 255. They must be
    // in place before ResolveTableColours, which turns the references into the final colours.
    tableStyle = std::make_unique<TableStyle>(*style);
    if (colours)
        for (int k = 0; k < 5; ++k)
            if (colours[k] >= 0)
                tableStyle->colours[k] = colours[k];
    // Resolved in every case, so that no reference is ever drawn as a colour.
    ResolveTableColours(*tableStyle);
}

// Preset widths are handed to the cells before the container measures, since the measuring has to
// see them. With three widths, cells starting in columns 0 to 2 become fixed and wrapping, while a
// cell in column 3 is left as it is.
int Cells::GetMinimumWidth(DC& dc)
{
    if (!columnWidths.empty())
    {
        const int count = static_cast<int>(columnWidths.size());
        for (int i = 0; i < GetCellCount(); ++i)
        {
            Cell* cell = GetCell(i);
            if (cell->column >= 0 && cell->column < count)
            {
                cell->fixedWidth = columnWidths[static_cast<std::size_t>(cell->column)];
                cell->wrap = true;
            }
        }
        // A column with a preset width must not be evened out with others, so its entry is
        // dropped; with three widths, entries 0, 1 and 2 go and 3 stays.
        std::erase_if(equalColumns, [count](int column) { return column < count; });
    }
    return Container::GetMinimumWidth(dc);
}

// Frames are drawn only for a table with a border colour, without a table style and with at least
// two frames. The work takes two passes, because the smallest left and top edges are known only
// after every outline has been measured.
void Cells::PaintFrames(DC& dc)
{
    if (borderColour == -1 || tableStyle || frames.size() < 2)
        return;
    int smallestLeft = 0x7FFFFFFF;
    int smallestTop = 0x7FFFFFFF;
    std::vector<platform::Rect> outlines;
    for (const CellFrame& frame : frames)
    {
        // The outline starts inside out, so the first matching cell replaces each edge. An edge
        // that no cell supplies keeps its extreme value and makes the test below discard the
        // frame.
        platform::Rect outline{0x7FFFFFFF, 0x7FFFFFFF, -0x7FFFFFFF, -0x7FFFFFFF};
        for (int i = 0; i < GetCellCount(); ++i)
        {
            const Cell* cell = GetCell(i);
            if (cell->column == frame.firstColumn)
                outline.left = std::min(outline.left, cell->rect.left);
            if (cell->row == frame.firstRow)
                outline.top = std::min(outline.top, cell->rect.top);
            // The last column a cell covers is its start plus its span less one: column 2 with a
            // span of 3 ends at 4. A span of 0 counts as 1.
            if (cell->column + std::max(cell->columnSpan, 1) - 1 == frame.endColumn)
                outline.right = std::max(outline.right, cell->rect.right);
            if (cell->row + std::max(cell->rowSpan, 1) - 1 == frame.endRow)
                outline.bottom = std::max(outline.bottom, cell->rect.bottom);
        }
        // A frame whose edges no cell gives is not drawn.
        if (outline.left > outline.right || outline.top > outline.bottom)
            continue;
        smallestLeft = std::min(smallestLeft, outline.left);
        smallestTop = std::min(smallestTop, outline.top);
        outlines.push_back(outline);
    }
    Pen pen(borderColour);
    for (platform::Rect outline : outlines)
    {
        // The outermost frames stay inside the table's own border.
        if (outline.left == smallestLeft)
            outline.left += 1;
        if (outline.top == smallestTop)
            outline.top += 1;
        dc.DrawRectangle(outline, pen);
    }
}

// All backgrounds are filled before the first border is drawn, so that the fill of one cell cannot
// cover the line of its neighbour. Frames follow the borders, and the container paints last, over
// fills and lines.
void Cells::Paint(DC& dc)
{
    for (int i = 0; i < GetCellCount(); ++i)
        GetCell(i)->PaintBackground(dc, GetCell(i)->rect);
    Pen pen(borderColour);
    for (int i = 0; i < GetCellCount(); ++i)
        GetCell(i)->PaintBorders(dc, pen);
    PaintFrames(dc);
    Container::Paint(dc);
}

// Removing column 2 moves a cell from column 3 to 2, deletes a single-column cell at 2, and
// shortens a cell at 1 with span 3 to span 2. A cell that starts at the removed column and spans
// further keeps its start and loses one column.
void Cells::RemoveColumn(int c)
{
    for (auto it = children.begin(); it != children.end();)
    {
        Component& cell = **it;
        if (cell.column > c)
            --cell.column;
        else if (cell.column == c && cell.columnSpan == 1)
        {
            // Erasing destroys the cell, so pointers to it become invalid. The iterator already
            // stands on the next child, hence the continue past the increment.
            it = children.erase(it);
            continue;
        }
        else if (cell.columnSpan > 1 && cell.column + cell.columnSpan > c)
            --cell.columnSpan;
        ++it;
    }
}

// A cell at row 1, column 4 spanning two columns ends up at row 4, column 1 spanning two rows.
// Styles already applied to the cells are not chosen again.
void Cells::Transpose()
{
    for (auto& child : children)
    {
        std::swap(child->row, child->column);
        std::swap(child->rowSpan, child->columnSpan);
    }
    for (CellFrame& frame : frames)
    {
        std::swap(frame.firstColumn, frame.firstRow);
        std::swap(frame.endColumn, frame.endRow);
    }
    // The entries name columns of the old layout, which are rows now.
    equalColumns.clear();
}

// The result points into the settings' own list and is not a copy: TableStylePicture relies on
// this to keep the loaded picture there.
TableStyle* Cells::FindTableStyle(const String& name)
{
    ResultSettings& settings = Service<ResultSettings>::Get();
    for (TableStyle& style : settings.GetTableStyles())
        if (style.id.Compare(name, false) == 0)
            return &style;
    return nullptr;
}

std::shared_ptr<platform::Bitmap> Cells::TableStylePicture(const Variant& name)
{
    const String text = name.ToString();
    if (text.IsEmpty())
        return LoadPngResource(NoStylePicture);
    TableStyle* style = FindTableStyle(text);
    if (!style)
        return LoadPngResource(UnknownStylePicture);
    // The file is looked up once per style. The flag is set before the attempt, so a missing file
    // is not searched for again, and later calls return whatever picture holds, possibly null.
    if (!style->pictureTried)
    {
        style->pictureTried = true;
        const String file = Service<ResultSettings>::Get().FindMediaFile(style->img);
        if (!file.IsEmpty())
            style->picture = LoadImageFile(file.ToUTF8().GetText());
    }
    return style->picture;
}

// The transposed table: the parities and the title roles swap.
const CellStyle* CellsTranspose::BodyStyle(int row, int column) const
{
    // With the indices swapped, the row pair stripes by column: a cell at row 2, column 5 takes
    // odd.row.
    return AlternatingStyle(column, row);
}

// The call names Cells explicitly; a virtual call would bounce between the two overrides without
// end. Inside the base function BodyStyle is still virtual, so the fallback uses the swapped
// parity.
const CellStyle* CellsTranspose::ColumnTitleStyle(int row, int column) const
{
    return Cells::RowTitleStyle(row, column);
}

const CellStyle* CellsTranspose::TotalColumnStyle(int row, int column) const
{
    return Cells::TotalRowStyle(row, column);
}

const CellStyle* CellsTranspose::TotalColumnTitleStyle(int row, int column) const
{
    return Cells::TotalRowTitleStyle(row, column);
}

const CellStyle* CellsTranspose::RowTitleStyle(int row, int column) const
{
    return Cells::ColumnTitleStyle(row, column);
}

const CellStyle* CellsTranspose::TotalRowStyle(int row, int column) const
{
    return Cells::TotalColumnStyle(row, column);
}

const CellStyle* CellsTranspose::TotalRowTitleStyle(int row, int column) const
{
    return Cells::TotalColumnTitleStyle(row, column);
}

// Corners do not swap roles. Naming Cells::RowTitleStyle keeps title.col as the fallback, where
// the inherited version would reach the override and take title.row.
const CellStyle* CellsTranspose::CornerStyle(int row, int column) const
{
    return tableStyle && tableStyle->title.rowcol ? tableStyle->title.rowcol.get()
                                                  : Cells::RowTitleStyle(row, column);
}

const CellStyle* CellsTranspose::TotalCornerStyle(int row, int column) const
{
    return tableStyle && tableStyle->total.rowcol ? tableStyle->total.rowcol.get()
                                                  : Cells::TotalRowStyle(row, column);
}

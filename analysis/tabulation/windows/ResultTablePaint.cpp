/*
 * Measures and paints a result table with its grid, headings, cells, corner and title, then the
 * notes under it or under a chart or map. PaintResultTable clears the one drawing record kept by
 * LastResultDrawing, has MeasureResultTable fill in the sizes and paints from them, with
 * ResultCellRect turning a row and column into a rectangle. Measured widths are stored in the
 * result, so later paintings reuse them until ResetTableColumns clears them. DrawResultNotes takes
 * its place from the same record, so it has to follow the painting. The table comes from
 * CurrentResult, not from a parameter.
 */
#include "analysis/tabulation/windows/ResultTablePaint.h"

#include "analysis/shell/dialogs/FontsAndColours.h"
#include "analysis/shell/settings/Settings.h"
#include "analysis/tabulation/ResultKinds.h"
#include "analysis/tabulation/ResultTable.h"
#include "analysis/tabulation/windows/ResultTableText.h"
#include "analysis/tabulation/windows/TableView.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/GdiObjects.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace quorin
{

namespace
{

// A title that would need more lines than this widens its column instead.
constexpr int MaximumHeadingLines = 6;
constexpr int NotesGap = 10;
constexpr int NotesBoxHeight = 500;

struct PaintFonts
{
    platform::FontHandle normal;
    platform::FontHandle bold;
};

// Both painting functions make their fonts anew on each call, so a changed font setting takes
// effect at the next painting.
PaintFonts MakePaintFonts()
{
    const FontSetting& setting = CurrentSettings().analysisFont;
    platform::LogFont font;
    font.faceName = setting.face.empty() ? std::string("Arial") : setting.face;
    // Points to pixels at 96 per inch; a negative height asks GDI for the height of the characters
    // rather than of the cell. Size 10 gives -960 / 72 = -13, and a size below 6 counts as 6,
    // giving -8.
    font.height = -std::max(6, setting.size) * 96 / 72;
    PaintFonts fonts;
    fonts.normal = platform::CreateFontIndirect(font);
    font.weight = 700;
    fonts.bold = platform::CreateFontIndirect(font);
    return fonts;
}

// Measuring and painting of data cells share this test, so a cell is measured in the weight it is
// drawn in. Both indices must lie within the flag arrays; nothing is checked here.
bool IsBoldLine(const ResultTable& t, int row, int column)
{
    return (t.RowFlags[static_cast<std::size_t>(row)] & (FlagTotal | FlagBold)) ||
           (t.ColumnFlags[static_cast<std::size_t>(column)] & FlagTotal);
}

// The widest line of the text in the font now selected, so the caller selects the font first.
// Lines end at a carriage return; a line feed without one before it does not end a line.
int PaintTextWidth(platform::DeviceContext& dc, const std::string& text)
{
    int widest = 0;
    std::size_t start = 0;
    while (start <= text.size())
    {
        std::size_t end = text.find('\r', start);
        std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        widest = std::max(widest, dc.GetTextExtent(line).cx);
        if (end == std::string::npos)
            break;
        // A CR LF pair is stepped over as one break. After a break at the very end, start equals
        // the size, which the loop still admits as an empty last line.
        start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
    return widest;
}

// Like PaintTextWidth, but split at spaces too: the least width at which a title can be wrapped
// without cutting a word. It also depends on the font selected beforehand.
int PaintWidestWord(platform::DeviceContext& dc, const std::string& text)
{
    int widest = 0;
    std::size_t start = 0;
    while (start < text.size())
    {
        const std::size_t end = text.find_first_of(" \r\n", start);
        const std::size_t length = (end == std::string::npos ? text.size() : end) - start;
        // Neighbouring separators, such as CR LF or two spaces, leave an empty word between them
        // that needs no measuring.
        if (length > 0)
            widest = std::max(widest, dc.GetTextExtent(text.substr(start, length)).cx);
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return widest;
}

// The names of the table's row and column questions (the corner shows them).
struct PaintCornerNames
{
    std::string row;
    std::string column;
};

PaintCornerNames ResultCornerNames(const ResultTable& t)
{
    return {ResultQuestionName(t.RowQuestion()), ResultQuestionName(t.ColumnQuestion())};
}

// Both names count towards the width of the title column, because the corner that shows them lies
// in it.
std::vector<std::string> ResultQuestionNames(const ResultTable& t)
{
    const PaintCornerNames names = ResultCornerNames(t);
    return {names.row, names.column};
}

// Widths and heading lines when the table has none yet.
void MeasureResultTable(platform::DeviceContext& dc, ResultTable& t, const PaintFonts& fonts, ResultTableDrawing& d)
{
    // Slot 0 belongs to the headings and titles, so data runs from 1 to ResultSlots - 1 and a
    // larger table is cut off there.
    int R = std::min(t.RowCount, ResultSlots - 1);
    int C = std::min(t.ColumnCount, ResultSlots - 1);
    // Automatic widths, or headings to lay out again over the user's width.
    const bool automatic = t.ColumnWidth <= 0;
    // Formatting and measuring all the cells is the costly part, so it is done only while the
    // width or the number of heading lines is unset; otherwise the stored values stand, even if
    // the cells have changed since.
    if (automatic || t.Profile[7] <= 0)
    {
        int widestCell = 0;
        for (int i = 1; i <= R; i++)
            for (int j = 1; j <= C; j++)
            {
                dc.SelectFont(IsBoldLine(t, i, j) ? fonts.bold : fonts.normal);
                widestCell = std::max(widestCell, PaintTextWidth(dc, FormatResultCell(i, j)));
            }
        int widestTitle = 0;
        int widestWord = 0;
        dc.SelectFont(fonts.bold);
        for (int j = 1; j <= C; j++)
        {
            const std::string& title = t.ColumnHeaders[static_cast<std::size_t>(j)];
            widestTitle = std::max(widestTitle, PaintTextWidth(dc, title));
            widestWord = std::max(widestWord, PaintWidestWord(dc, title));
        }
        // A title is broken between its words only: an automatic column
        // takes its longest word; no column is narrower than its widest cell.
        const int least = automatic ? std::max(widestCell + 15, widestWord + 12) : std::max(t.ColumnWidth, widestCell);
        // Starts from the least width and two heading lines, three for kind 6. With a widest cell
        // of 40, word of 60 and title of 200, an automatic column starts at max(55, 72) = 72; two
        // lines hold 144, less than the 212 needed.
        int columnWidth = least;
        int lines = t.Kind == 6 ? 3 : 2;
        if (columnWidth * lines < widestTitle + 12)
        {
            // Both divisions round up. In that example lines becomes (212 + 71) / 72 = 3 and the
            // width stays 72. A title of 600 needs 612, which asks for 9 lines; they are held to 6
            // and the column grows to (612 + 5) / 6 = 102.
            lines = std::min(MaximumHeadingLines, (widestTitle + 12 + columnWidth - 1) / columnWidth);
            columnWidth = std::max(least, (widestTitle + 12 + lines - 1) / lines);
        }
        t.ColumnWidth = columnWidth;
        t.Profile[7] = lines;
    }
    // Also true after a reset to 0. The labels are measured in bold because PaintCellText draws
    // column 0 in bold; the 12 pixels are margin.
    if (t.LabelColumnWidth < 12)
    {
        dc.SelectFont(fonts.bold);
        int widest = 0;
        for (const std::string& name : ResultQuestionNames(t))
            widest = std::max(widest, PaintTextWidth(dc, name));
        for (int i = 1; i <= R; i++)
            widest = std::max(widest, PaintTextWidth(dc, t.RowLabels[static_cast<std::size_t>(i)]));
        t.LabelColumnWidth = widest + 12;
    }
    dc.SelectFont(fonts.normal);
    // A line with room for the frame of a marked cell above and below.
    platform::TextMetrics metrics = dc.GetTextMetrics();
    int lineHeight = metrics.height + metrics.externalLeading + 6;
    // The stored count may lie outside this range; the drawing record gets a usable one while the
    // stored value stays as it is.
    d.headingLines = std::clamp(t.Profile[7], 1, MaximumHeadingLines);
    d.columnWidth = t.ColumnWidth;
    d.titleColumnWidth = t.LabelColumnWidth;
    // Each text line adds lineHeight - 2 and the last 2 pixels are added once: with a lineHeight
    // of 22, one line makes a row of 22 and two lines make 42.
    d.rowHeight = (lineHeight - 2) * std::max(1, t.Profile[8]) + 2;
    d.headingHeight = lineHeight * d.headingLines;
    d.rows = R;
    d.columns = C;
}

// A horizontal or vertical rule as a filled band centred on the line: a
// band is one fill where a pen's line is walked pixel by pixel, which cost
// most of a repaint.
void PaintRule(platform::DeviceContext& dc, int x1, int y1, int x2, int y2, int width, int colour)
{
    // Width 2 covers the pixel before the line and the one on it; width 1 covers only the line's
    // own pixel. Equal y values mean a horizontal rule, anything else is taken as vertical.
    const int before = width / 2;
    const platform::Rect band = y1 == y2 ? platform::Rect{std::min(x1, x2), y1 - before, std::max(x1, x2), y1 - before + width}
                                         : platform::Rect{x1 - before, std::min(y1, y2), x1 - before + width, std::max(y1, y2)};
    dc.FillRect(band, ColourOfSquare(colour));
}

// Four filled bands two pixels thick, lying inside the rectangle; the middle is left untouched, so
// a bar painted earlier stays visible.
void PaintFrame(platform::DeviceContext& dc, const platform::Rect& r, platform::ColorRef colour)
{
    platform::Rect outer = r;
    platform::Rect inner = r;
    inner.Inflate(-2, -2);
    for (const platform::Rect& band : {platform::Rect{outer.left, outer.top, outer.right, inner.top},
                                       platform::Rect{outer.left, inner.bottom, outer.right, outer.bottom},
                                       platform::Rect{outer.left, outer.top, inner.left, outer.bottom},
                                       platform::Rect{inner.right, outer.top, outer.right, outer.bottom}})
        dc.FillRect(band, colour);
}

// One rule by its kind: 1 one pixel, 2 two pixels (colour -10), 3 a hair
// line (one pixel in colour -12, a plain line rather than a dotted pen), 0 none.
void PaintRuleOfKind(platform::DeviceContext& dc, int x1, int y1, int x2, int y2, int kind)
{
    switch (kind)
    {
    case 1: PaintRule(dc, x1, y1, x2, y2, 1, -10); break;
    case 2: PaintRule(dc, x1, y1, x2, y2, 2, -10); break;
    case 3: PaintRule(dc, x1, y1, x2, y2, 1, -12); break;
    default: break;
    }
}

// An index outside the list gives kind 1, so a table with too few or no separator styles still
// gets its one-pixel lines.
int PaintRuleAt(const std::vector<int>& rules, int k) { return k >= 0 && k < static_cast<int>(rules.size()) ? rules[static_cast<std::size_t>(k)] : 1; }

// The rules of the rows and columns that the clip box shows: the frame and
// the heading line two pixels wide, rule k above row k (left of column k)
// by the kind's rules.
void PaintGrid(platform::DeviceContext& dc, const ResultTable& t, const ResultTableDrawing& d, const platform::Rect& clip)
{
    int left = d.origin.x;
    int top = d.origin.y;
    // The right edge is read from tableRect, so this must run before PaintResultTable widens that
    // rectangle for the title.
    int right = d.tableRect.right;
    int headingBottom = top + d.headingHeight;
    int bottom = headingBottom + d.rows * d.rowHeight;
    // Two pixels beyond the clip box on each side, so that a two-pixel rule lying across its edge
    // is painted whole.
    int x1 = std::max(left, clip.left - 2);
    int x2 = std::min(right, clip.right + 2);
    int y1 = std::max(top, clip.top - 2);
    int y2 = std::min(bottom, clip.bottom + 2);
    PaintRule(dc, x1, top, x2, top, 2, -10);
    PaintRule(dc, x1, headingBottom, x2, headingBottom, 2, -10);
    PaintRule(dc, left, y1, left, y2, 2, -10);
    PaintRule(dc, right, y1, right, y2, 2, -10);
    // Rule 1 is the heading line, already drawn. The division may start a little early but not
    // late: with the clip 100 pixels below the headings and rows of 22, it starts at rule 4, at
    // 66, while the first rule inside the clip is rule 6, at 110.
    int firstRow = std::max(2, (clip.top - headingBottom) / std::max(1, d.rowHeight));
    // Runs one past the last row, since rule rows + 1 is the table's bottom edge, which is not
    // among the four lines above.
    for (int i = firstRow; i <= d.rows + 1; i++)
    {
        int y = headingBottom + (i - 1) * d.rowHeight;
        if (y > clip.bottom + 2)
            break;
        PaintRuleOfKind(dc, x1, y, x2, y, PaintRuleAt(t.rowRule, i));
    }
    int columnsLeft = left + d.titleColumnWidth;
    int firstColumn = std::max(1, (clip.left - columnsLeft) / std::max(1, d.columnWidth));
    // Rule 1 parts the titles from the first data column. The loop ends at the last column because
    // the right edge is already drawn.
    for (int j = firstColumn; j <= d.columns; j++)
    {
        int x = columnsLeft + (j - 1) * d.columnWidth;
        if (x > clip.right + 2)
            break;
        PaintRuleOfKind(dc, x, y1, x, y2, PaintRuleAt(t.columnRule, j));
    }
}

// The corner by kind: the row question's name centred (1, 3, 7), the column
// question's above the row question's (2), the row question's at the bottom
// (5, 6; 19 its first question), the title of column 0 (15).
void PaintCorner(platform::DeviceContext& dc, const ResultTable& t, const PaintFonts& fonts)
{
    platform::Rect r = ResultCellRect(0, 0);
    r.Inflate(-2, -2);
    const PaintCornerNames names = ResultCornerNames(t);
    dc.SelectFont(fonts.bold);
    dc.SetTextColor(platform::MakeColorRef(0, 0, 0));
    const unsigned single = platform::DT_LEFT | platform::DT_NOPREFIX | platform::DT_SINGLELINE;
    switch (t.Kind)
    {
    case 1: case 3: case 7: dc.DrawText(names.row, r, single | platform::DT_VCENTER); break;
    case 2:
        dc.DrawText(names.column, r, single | platform::DT_TOP);
        dc.DrawText(names.row, r, single | platform::DT_BOTTOM);
        break;
    case 5: case 6: case 19: dc.DrawText(names.row, r, single | platform::DT_BOTTOM); break;
    case 15: dc.DrawText(t.ColumnHeaders[0], r, platform::DT_LEFT | platform::DT_NOPREFIX | platform::DT_WORDBREAK); break;
    default: break;
    }
}

// Draws one heading, row title or data cell; row 0 and column 0 are the headings and titles,
// always in bold. The corner is left to PaintCorner.
void PaintCellText(platform::DeviceContext& dc, const ResultTable& t, int i, int j, const PaintFonts& fonts)
{
    platform::Rect r = ResultCellRect(i, j);
    std::string text = i == 0 ? t.ColumnHeaders[static_cast<std::size_t>(j)]
                       : j == 0 ? t.RowLabels[static_cast<std::size_t>(i)]
                                : FormatResultCell(i, j);
    unsigned marks = t.CellMarks[i][j];
    bool bold = i == 0 || j == 0 ? true : IsBoldLine(t, i, j);
    dc.SelectFont(bold ? fonts.bold : fonts.normal);
    r.Inflate(-2, -2);
    if (i > 0 && j > 0 && IsIntensityCell(i, j))
    {
        // The bar's length is the size of the value without its sign, held to 1: 0.25 in a cell 96
        // pixels wide inside gives 24. It is painted before the text, which then stands on it
        // because the background mode is transparent.
        const double share = std::min(1.0, std::fabs(t.ShownValues[i][j]));
        const int width = static_cast<int>(share * r.Width());
        if (width > 0)
            dc.FillRect(platform::Rect{r.left, r.top, r.left + width, r.bottom}, ColourOfSquare(-3));
    }
    // Colour 0 means no highlight. A cell without MarkFramed, or framed without a mark that has a
    // colour, is drawn in plain black with no frame.
    int colour = (marks & MarkFramed) ? CellHighlightColour(marks) : 0;
    platform::ColorRef ink = colour != 0 ? ColourOfSquare(colour) : platform::MakeColorRef(0, 0, 0);
    dc.SetTextColor(ink);
    unsigned format = platform::DT_NOPREFIX | (i == 0 ? platform::DT_CENTER | platform::DT_WORDBREAK
                                               : j == 0 ? platform::DT_LEFT | platform::DT_WORDBREAK
                                                        : platform::DT_RIGHT | platform::DT_VCENTER | platform::DT_SINGLELINE);
    platform::Rect textRect = r;
    if (colour != 0)
    {
        // The frame goes just around the text of a data cell, round the
        // whole title of a heading.
        platform::Rect frame = r;
        if (i > 0 && j > 0)
        {
            // Data is right-aligned, so the frame is built leftwards from the right edge: a text
            // 30 wide gets a frame of 38, but not more than the cell has.
            int width = std::min(r.Width(), PaintTextWidth(dc, text) + 8);
            frame.left = r.right - width;
        }
        PaintFrame(dc, frame, ink);
        // Keeps the text clear of the two-pixel frame with one pixel between them.
        textRect.Inflate(-3, 0);
    }
    dc.DrawText(text, textRect, format);
}

} // namespace

// One record shared by the painting, ResultCellRect and the notes; it describes the latest
// painting until the next one clears it.
ResultTableDrawing& LastResultDrawing()
{
    static ResultTableDrawing drawing;
    return drawing;
}

// The first mark that matches decides, so a cell marked both above and below takes the colour for
// above.
int CellHighlightColour(unsigned marks)
{
    if (marks & MarkAbove)
        return -1;
    if (marks & MarkBelow)
        return -5;
    if (marks & 0x2000)
        return -3;
    if (marks & 0x4000)
        return -6;
    return 0;
}

bool IsIntensityCell(int row, int column)
{
    const ResultTable* table = CurrentResult();
    // The bounds are tested before the flag arrays are read with these indices; the test is
    // against the slots, not the table's own row and column counts.
    if (!table || !(table->Profile[17] & 1) || row < 1 || column < 1 || row >= ResultSlots || column >= ResultSlots)
        return false;
    const ResultTable& t = *table;
    // The rows and columns of proportions are the ones the bars measure.
    if (!((t.RowFlags[static_cast<std::size_t>(row)] | t.ColumnFlags[static_cast<std::size_t>(column)]) & FlagProportion))
        return false;
    switch (t.Kind)
    {
    // In the last row only the odd columns have bars: with 5 rows, cell (5, 3) may have one and
    // (5, 2) may not.
    case 1: return !(row == t.RowCount && column % 2 == 0);
    case 2:
    {
        // Content 2 leaves out the last column and content 4 the last row; other contents leave
        // out nothing.
        const int content = t.Profile[14];
        return !(content == 2 && column == t.ColumnCount) && !(content == 4 && row == t.RowCount);
    }
    case 4: return column != t.ColumnCount;
    default: return false;
    }
}

std::array<int, PainterRowHeightCount>& PainterRowHeights()
{
    static std::array<int, PainterRowHeightCount> heights{};
    return heights;
}

// Shares the height equally in thousandths among all rows but the last: 5 rows give four entries
// of 250, 8 rows give seven of 142, the remainder being dropped. Entries not used stay 0. With no
// result or a single row the loop does not run, so nothing is divided by zero.
void ResetRowHeights()
{
    std::array<int, PainterRowHeightCount>& heights = PainterRowHeights();
    heights.fill(0);
    const ResultTable* t = CurrentResult();
    const int rows = t ? std::min(t->RowCount - 1, PainterRowHeightCount) : 0;
    for (int k = 0; k < rows; k++)
        heights[static_cast<std::size_t>(k)] = 1000 / (t->RowCount - 1);
}

// The zeros are what MeasureResultTable takes as unset, so the next painting measures the columns,
// titles and heading lines again. Nothing is redrawn here.
void ResetTableColumns()
{
    ResultTable* t = CurrentResult();
    if (!t)
        return;
    t->ColumnWidth = 0;
    t->LabelColumnWidth = 0;
    t->Profile[7] = 0;
}

// Works from the sizes of the last painting and does not check the indices. With the origin at 10,
// titles 100 wide and columns of 60, column 3 runs from 10 + 100 + 120 = 230 to 290.
platform::Rect ResultCellRect(int row, int column)
{
    const ResultTableDrawing& d = LastResultDrawing();
    int left = column == 0 ? d.origin.x : d.origin.x + d.titleColumnWidth + (column - 1) * d.columnWidth;
    int right = column == 0 ? d.origin.x + d.titleColumnWidth : left + d.columnWidth;
    int top = row == 0 ? d.origin.y : d.origin.y + d.headingHeight + (row - 1) * d.rowHeight;
    int bottom = row == 0 ? d.origin.y + d.headingHeight : top + d.rowHeight;
    return {left, top, right, bottom};
}

platform::Rect PaintResultTable(platform::DeviceContext& dc, platform::Point origin)
{
    ResultTableDrawing& d = LastResultDrawing();
    // Clears the notes rectangle as well as the old sizes. The origin must be set before
    // ResultCellRect is used, as the rectangles are counted from it.
    d = ResultTableDrawing{};
    d.origin = origin;
    ResultTable* table = CurrentResult();
    if (!table)
        return {origin.x, origin.y, origin.x, origin.y};
    ResultTable& t = *table;
    PaintFonts fonts = MakePaintFonts();
    platform::FontHandle previousFont = dc.SelectFont(fonts.normal);
    // Has to come before the grid and cells, which read the sizes it puts into the record.
    MeasureResultTable(dc, t, fonts, d);
    int right = origin.x + d.titleColumnWidth + d.columns * d.columnWidth;
    int bottom = origin.y + d.headingHeight + d.rows * d.rowHeight;
    d.tableRect = {origin.x, origin.y, right, bottom};
    dc.SetBkMode(platform::TRANSPARENT);
    platform::Rect clip;
    bool clipped = dc.GetClipBox(clip) != platform::NULLREGION;
    // The styles are stored in the table before PaintGrid, which reads them from there.
    SeparatorStyles rules = SetSeparatorStyles(t);
    t.rowRule = std::move(rules.rows);
    t.columnRule = std::move(rules.columns);
    PaintGrid(dc, t, d, clipped ? clip : d.tableRect);
    // Only the visible part of a large table is drawn: its headings, its
    // titles and the cells between.
    std::vector<int> rows{0}, columns{0};
    for (int i = 1; i <= d.rows; i++)
    {
        platform::Rect r = ResultCellRect(i, 0);
        if (!clipped || (r.bottom >= clip.top && r.top <= clip.bottom))
            rows.push_back(i);
    }
    for (int j = 1; j <= d.columns; j++)
    {
        platform::Rect r = ResultCellRect(0, j);
        if (!clipped || (r.right >= clip.left && r.left <= clip.right))
            columns.push_back(j);
    }
    for (int i : rows)
        for (int j : columns)
            if (i != 0 || j != 0)
                PaintCellText(dc, t, i, j, fonts);
    // Drawn whatever the clip box is, after the cells.
    PaintCorner(dc, t, fonts);
    if (!t.Title.empty())
    {
        dc.SelectFont(fonts.bold);
        dc.SetTextColor(platform::MakeColorRef(0, 0, 0));
        platform::Rect titleRect{origin.x, bottom + 4, origin.x + std::max(d.tableRect.Width(), PaintTextWidth(dc, t.Title) + 30),
                                 bottom + 4};
        platform::Rect measured = titleRect;
        // DT_CALCRECT draws nothing and only adjusts the rectangle, sideways too, so it works on a
        // copy and just the bottom is taken over.
        measured.bottom = measured.top + 2000;
        dc.DrawText(t.Title, measured, platform::DT_LEFT | platform::DT_NOPREFIX | platform::DT_CALCRECT);
        titleRect.bottom = measured.bottom;
        platform::Rect drawn = titleRect;
        dc.DrawText(t.Title, drawn, platform::DT_LEFT | platform::DT_NOPREFIX);
        // From here the rectangle takes in the title, so the notes start below it and the size
        // returned covers both.
        d.tableRect.right = std::max(d.tableRect.right, titleRect.right);
        d.tableRect.bottom = titleRect.bottom;
    }
    dc.SelectFont(previousFont);
    t.tableRect = d.tableRect;
    return d.tableRect;
}

// Draws the notes and records their rectangle in both the drawing record and the result. Without
// notes the rectangle is empty, at the place where they would begin.
platform::Rect DrawResultNotes(platform::DeviceContext& dc)
{
    ResultTableDrawing& d = LastResultDrawing();
    ResultTable* t = CurrentResult();
    // Under the table, or under the chart or map when the result shows one.
    const bool table = !t || t->DisplayForm == 2;
    // With no result the table branch is taken, so graphRect is not read through a null pointer.
    const platform::Rect above = table ? d.tableRect : t->graphRect;
    int top = above.bottom + NotesGap;
    int left = d.origin.x;
    if (!t || t->Notes.empty())
    {
        d.notesRect = {left, top, left, top};
        if (t)
            t->commentRect = d.notesRect;
        return d.notesRect;
    }
    PaintFonts fonts = MakePaintFonts();
    platform::FontHandle previous = dc.SelectFont(fonts.normal);
    dc.SetTextColor(platform::MakeColorRef(0, 0, 0));
    dc.SetBkMode(platform::TRANSPARENT);
    int width = std::max(NotesMinimumWidth, above.Width());
    platform::Rect box{left, top, left + width, top + NotesBoxHeight};
    platform::Rect measured = box;
    // The first call only finds the height of the wrapped text; the second draws it. The recorded
    // rectangle keeps the full width and adds 20 pixels below the measured text.
    dc.DrawText(t->Notes, measured, platform::DT_LEFT | platform::DT_WORDBREAK | platform::DT_NOPREFIX | platform::DT_CALCRECT);
    dc.DrawText(t->Notes, box, platform::DT_LEFT | platform::DT_WORDBREAK | platform::DT_NOPREFIX);
    d.notesRect = {left, top, left + width, measured.bottom + 20};
    t->commentRect = d.notesRect;
    dc.SelectFont(previous);
    return d.notesRect;
}

} // namespace quorin

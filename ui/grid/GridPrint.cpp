// Printing the grid over pages, with a title band and a "Page n of N" footer.
#include "ui/grid/GridCtrl.h"

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/win/Paint.h"
#include "platform/win/Resources.h"
#include "platform/win/Windows.h"

#include <ctime>

using namespace platform;

namespace
{

void Line(DeviceContext& dc, int x1, int y1, int x2, int y2)
{
    dc.MoveTo(x1, y1);
    dc.LineTo(x2, y2);
}

} // namespace

std::string GridCtrl::PageText(int page, int pageCount)
{
    return "Page " + std::to_string(page) + " of " + std::to_string(pageCount);
}

// A negative argument keeps the current value, and the two unnamed ones are ignored. Margins count
// in character widths, the rest in character heights. Call it before BeginPrinting, which works
// these values into the page size and page count.
void GridCtrl::SetPrintLayout(int headerLines, int footerLines, int leftMargin, int rightMargin, int, int,
                              int gapLines)
{
    if (headerLines >= 0)
        this->headerLines = headerLines;
    if (footerLines >= 0)
        this->footerLines = footerLines;
    if (leftMargin >= 0)
        this->leftMargin = leftMargin;
    if (rightMargin >= 0)
        this->rightMargin = rightMargin;
    if (gapLines >= 0)
        this->gapLines = gapLines;
}

// Measures the font, chooses the logical page and counts the pages. PrintPage relies on the sizes
// stored here, so this must run first, and again after a change to the layout or to row and column
// sizes.
void GridCtrl::BeginPrinting(DeviceContext* dc, GridPrintInfo* info)
{
    if (!dc || !info)
        return;
    HDC screen = GetDC(GetHandle());
    if (!screen)
        return;
    LogFont description;
    description.height = -10;
    description.faceName = "Arial";
    printFont = CreateFontIndirect(description);
    const FontHandle previous = dc->SelectFont(printFont);
    const Size letters = dc->GetTextExtent("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ");
    // The average over the 52 letters: a text extent of 364 gives 7.
    charWidth = letters.cx / 52;
    charHeight = letters.cy;
    devicePage = Size{dc->GetDeviceCaps(HORZRES), dc->GetDeviceCaps(VERTRES)};
    const int margins = (leftMargin + rightMargin) * charWidth;
    if (printThreeQuarter)
    {
        // Converts the printer page to screen pixels and takes three quarters of it. At 600 dpi
        // against a 96 dpi screen, 4800 dots become 768 and then 576. The smaller logical page is
        // stretched over the same paper, so cells print larger.
        logicalPage.cx = devicePage.cx * screen->GetDeviceCaps(LOGPIXELSX) /
                           std::max(1, dc->GetDeviceCaps(LOGPIXELSX)) * 3 / 4;
        logicalPage.cy = devicePage.cy * screen->GetDeviceCaps(LOGPIXELSY) /
                           std::max(1, dc->GetDeviceCaps(LOGPIXELSY)) * 3 / 4;
    }
    else
    {
        // Here the logical page is as wide as the grid with its margins, so one page across is
        // enough. The height follows the paper's proportions: 1200 wide on 4800 by 6600 dots gives
        // 1650. The long long keeps the product from overflowing.
        logicalPage.cx = margins + GetVirtualWidth();
        logicalPage.cy = static_cast<int>(static_cast<long long>(logicalPage.cx) * devicePage.cy /
                                            std::max(1, devicePage.cx));
    }
    // What remains for body rows. With 2 header lines, 2 footer lines, a gap of 1 and characters
    // 12 high, 6 * 12 = 72 goes off, then the fixed rows, which are repeated on the pages.
    pageHeight = logicalPage.cy - (footerLines + 2 * gapLines + headerLines) * charHeight -
                   GetFixedRowHeight();
    pagesDown = 1;
    int sum = 0;
    for (int row = fixedRows; row < rows; ++row)
    {
        sum += GetRowHeight(row);
        // The row that no longer fits opens the next page and counts there. With rows of 20 and a
        // page height of 50 the third row makes 60, so page two starts with it and a sum of 20.
        // PrintPage repeats this walk and has to break at the same rows.
        if (sum > pageHeight)
        {
            ++pagesDown;
            sum = GetRowHeight(row);
        }
    }
    pageWidth = logicalPage.cx - GetFixedColumnWidth() - margins;
    pagesAcross = 1;
    if (printThreeQuarter)
    {
        sum = 0;
        for (int col = fixedCols; col < cols; ++col)
        {
            sum += GetColumnWidth(col);
            if (sum > pageWidth)
            {
                ++pagesAcross;
                sum = GetColumnWidth(col);
            }
        }
    }
    info->maxPage = pagesDown * pagesAcross;
    info->currentPage = 1;
    ReleaseDC(GetHandle(), screen);
    dc->SelectFont(previous);
}

void GridCtrl::EndPrinting(DeviceContext*, GridPrintInfo*)
{
    printFont.reset();
}

// Works out the border segments without drawing them. A cell supplies its bottom and right edge;
// the top and left edges come from its neighbours, except at the outer border, where row, col or
// first asks for an extra line. The meaning of first depends on the part: the first cell of the
// header columns, the first cell of a header row, or any cell in the body's first row on the page.
std::vector<GridCtrl::PrintedLine> GridCtrl::PrintedCellLines(int gridLines, PrintedPart part, const Rect& rect,
                                                             int row, int col, bool first)
{
    std::vector<PrintedLine> lines;
    // Horizontal lines start one pixel left of the cell, but in column 0.
    const int left = rect.left - (col == 0 ? 0 : 1);
    // Vertical lines start one pixel above the cell, but in row 0 (for the
    // body: in the page's first row).
    const bool fromTop = part == PrintedPart::Body ? first : row == 0;
    const int top = rect.top - (fromTop ? 0 : 1);
    if (gridLines & GRIDLINES_HORZ)
    {
        // Printed neighbours share an edge, unlike on screen. A body cell at left 79, top 19,
        // right 159, bottom 39 that is not at a border gets a line from 78 to 159 at y = 39 and
        // one from 18 to 39 at x = 159.
        lines.push_back({left, rect.bottom, rect.right, rect.bottom});
        if (part == PrintedPart::HeaderColumns ? first : row == 0)
        {
            // The header columns' first cell closes the band one pixel above it.
            const int y = part == PrintedPart::HeaderColumns ? rect.top - 1 : rect.top;
            lines.push_back({left, y, rect.right, y});
        }
    }
    if (gridLines & GRIDLINES_VERT)
    {
        lines.push_back({rect.right, top, rect.right, rect.bottom});
        if (part == PrintedPart::HeaderRow ? first : col == 0)
        {
            const int x = part == PrintedPart::HeaderRow ? rect.left - 1 : rect.left;
            lines.push_back({x, top, x, rect.bottom});
        }
    }
    return lines;
}

void GridCtrl::PrintCellLines(DeviceContext& dc, PrintedPart part, const Rect& rect, int row, int col, bool first)
{
    for (const PrintedLine& line : PrintedCellLines(gridLines, part, rect, row, col, first))
        Line(dc, line.x1, line.y1, line.x2, line.y2);
}

// Prints the fixed columns beside the body rows. Logical y = 0 must be the top of the body, and
// the row limit must match PrintBody so that headings and rows stay level.
void GridCtrl::PrintHeaderColumns(DeviceContext& dc, int firstRow)
{
    int left = -1;
    bool first = true;
    for (int col = 0; col < fixedCols; ++col)
    {
        const int width = GetColumnWidth(col);
        int top = -1;
        for (int row = firstRow; row < rows; ++row)
        {
            const int height = GetRowHeight(row);
            if (top + height > pageHeight)
                break;
            const Rect rect{left, top, left + width, top + height};
            if (GridCellBase* cell = GetCell(row, col))
                cell->PrintCell(&dc, row, col, rect);
            PrintCellLines(dc, PrintedPart::HeaderColumns, rect, row, col, first);
            first = false;
            top += height;
        }
        left += width;
    }
}

// Prints cells from firstCol until endCol or until the next one would pass width, and returns the
// x where it stopped so that a second band can continue there. The rectangle supplies the start
// and the vertical extent; its right edge is not used.
int GridCtrl::PrintRowBand(int firstCol, int endCol, int row, const Rect& rect, DeviceContext& dc, bool& firstLine,
                           int width)
{
    int left = rect.left;
    for (int col = firstCol; col < endCol && left + GetColumnWidth(col) <= width; ++col)
    {
        const Rect cellRect{left, rect.top, left + GetColumnWidth(col), rect.bottom};
        if (GridCellBase* cell = GetCell(row, col))
            cell->PrintCell(&dc, row, col, cellRect);
        PrintCellLines(dc, PrintedPart::HeaderRow, cellRect, row, col, firstLine);
        // Passed by reference, so with two bands in a row just the very first cell draws the
        // closing line on the left.
        firstLine = false;
        left = cellRect.right;
    }
    return left;
}

void GridCtrl::PrintHeaderRows(DeviceContext& dc, int firstCol)
{
    // The page's width grows by the fixed columns, which every page shows.
    const int width = pageWidth + GetFixedColumnWidth();
    int top = -1;
    for (int row = 0; row < fixedRows; ++row)
    {
        const int height = GetRowHeight(row);
        bool firstLine = true;
        // On the leftmost page fixed and scrolling headings follow each other without a break and
        // form one band. Further pages repeat the fixed columns and then jump to firstCol.
        if (firstCol == fixedCols)
            (void)PrintRowBand(0, cols, row, Rect{-1, top, -1, top + height}, dc, firstLine, width);
        else
        {
            const int left = PrintRowBand(0, fixedCols, row, Rect{-1, top, -1, top + height}, dc, firstLine, width);
            (void)PrintRowBand(firstCol, cols, row, Rect{left, top, left, top + height}, dc, firstLine, width);
        }
        top += height;
    }
}

void GridCtrl::PrintBody(DeviceContext& dc, int firstRow, int firstCol)
{
    int top = -1;
    for (int row = firstRow; row < rows; ++row)
    {
        const int height = GetRowHeight(row);
        if (top + height > pageHeight)
            break;
        // Starts behind the fixed columns that PrintHeaderColumns has printed. The -1 matches the
        // start used there, so the borders meet.
        int left = GetFixedColumnWidth() - 1;
        for (int col = firstCol; col < cols; ++col)
        {
            const int width = GetColumnWidth(col);
            if (left + width > pageWidth + GetFixedColumnWidth())
                break;
            const Rect rect{left, top, left + width, top + height};
            if (GridCellBase* cell = GetCell(row, col))
                cell->PrintCell(&dc, row, col, rect);
            PrintCellLines(dc, PrintedPart::Body, rect, row, col, row == firstRow);
            left += width;
        }
        top += height;
    }
}

void GridCtrl::PrintPageHeader(DeviceContext& dc, GridPrintInfo& info)
{
    std::string title;
    // Climbs from the grid's parent until a window has a caption; if none has one, no title is
    // printed.
    for (HWND w = GetParent(GetHandle()); w && title.empty(); w = GetParent(w))
    {
        char buffer[512] = {};
        GetWindowText(w, buffer, sizeof buffer);
        title = buffer;
    }
    // The program's name, when its resources give one.
    const std::string application = LoadStringText(AFX_IDS_APP_TITLE);
    // A bold copy of the print font. If BeginPrinting could not create that font, a default
    // description stands in.
    LogFont bold = printFont ? printFont->Description() : LogFont{};
    bold.weight = 700;
    const FontHandle previous = dc.SelectFont(CreateFontIndirect(bold));
    const int mode = dc.SetBkMode(TRANSPARENT);
    if (!title.empty())
        dc.DrawText(title, info.drawRect, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    if (!application.empty())
        dc.DrawText(application, info.drawRect, DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    dc.SetBkMode(mode);
    dc.SelectFont(previous);
    const PenHandle pen = dc.SelectPen(GetStockPen(BLACK_PEN));
    Line(dc, info.drawRect.left, info.drawRect.bottom, info.drawRect.right, info.drawRect.bottom);
    dc.SelectPen(pen);
}

void GridCtrl::PrintPageFooter(DeviceContext& dc, GridPrintInfo& info)
{
    const std::string page = PageText(info.currentPage, info.maxPage);
    char date[128] = {};
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // If the local time cannot be had, date stays empty and is left out below. The time is taken
    // anew for each page, so it can differ within one printout.
    if (localtime_r(&now, &local))
        std::strftime(date, sizeof date, "%c", &local);
    const PenHandle pen = dc.SelectPen(GetStockPen(BLACK_PEN));
    Line(dc, info.drawRect.left, info.drawRect.top, info.drawRect.right, info.drawRect.top);
    dc.SelectPen(pen);
    LogFont bold = printFont ? printFont->Description() : LogFont{};
    bold.weight = 700;
    const FontHandle previous = dc.SelectFont(CreateFontIndirect(bold));
    const int mode = dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(0);
    dc.DrawText(page, info.drawRect, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    if (date[0])
        dc.DrawText(date, info.drawRect, DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    dc.SetBkMode(mode);
    dc.SelectFont(previous);
}

void GridCtrl::PrintPage(DeviceContext* dc, GridPrintInfo* info)
{
    if (!dc || !info || pagesAcross <= 0)
        return;
    const FontHandle previous = dc->SelectFont(printFont);
    // The extents take effect only in a scalable mapping mode, so this comes first. After that
    // logicalPage units fill the whole device page, and the printing methods work in grid pixels.
    dc->SetMapMode(MM_ANISOTROPIC);
    dc->SetWindowExt(logicalPage.cx, logicalPage.cy);
    dc->SetViewportExt(devicePage.cx, devicePage.cy);
    // A negative origin moves logical 0 inwards: 4 margin characters of width 7 give -28, so x = 0
    // lies 28 units from the edge.
    dc->SetWindowOrg(-(leftMargin * charWidth), 0);
    const int bandWidth = logicalPage.cx - (leftMargin + rightMargin) * charWidth;
    info->drawRect = Rect{0, 0, bandWidth, headerLines * charHeight};
    PrintPageHeader(*dc, *info);
    // Together the three shifts put y = 0 at the top of the body. A header of 24, a gap of 12 and
    // fixed rows of 20 move it 56 units down.
    dc->OffsetWindowOrg(0, -headerLines * charHeight);
    dc->OffsetWindowOrg(0, -gapLines * charHeight);
    dc->OffsetWindowOrg(0, -GetFixedRowHeight());

    const int page = info->currentPage;
    // Pages run across first, then down. With 3 pages across, page 5 gives (5 + 2) / 3 = 2 down
    // and 5 % 3 - 1 = 1 across, the middle page of the second strip; page 6 has remainder 0 and so
    // becomes across 2.
    const int down = (page + pagesAcross - 1) / pagesAcross;
    const int across = (page % pagesAcross == 0 ? pagesAcross : page % pagesAcross) - 1;
    int firstRow = fixedRows;
    int sum = 0;
    for (int row = fixedRows, current = 1; row < rows && current < down; ++row)
    {
        sum += GetRowHeight(row);
        if (sum > pageHeight)
        {
            ++current;
            sum = GetRowHeight(row);
            firstRow = row;
        }
    }
    if (down == 1)
        firstRow = fixedRows;
    int firstCol = fixedCols;
    // Skips one page width of columns per step, counting as BeginPrinting does.
    for (int step = 0; step < across; ++step)
    {
        sum = 0;
        while (firstCol < cols && sum + GetColumnWidth(firstCol) <= pageWidth)
            sum += GetColumnWidth(firstCol++);
    }
    PrintHeaderColumns(*dc, firstRow);
    // The header rows sit above logical y = 0.
    dc->OffsetWindowOrg(0, GetFixedRowHeight());
    PrintHeaderRows(*dc, firstCol);
    // Undoes the shift for the header rows, since PrintBody expects y = 0 at the first body row
    // again.
    dc->OffsetWindowOrg(0, -GetFixedRowHeight());
    PrintBody(*dc, firstRow, firstCol);

    // Measured from the page's lower edge: 24 - 1650 = -1626 puts y = 0 at 1626, which leaves
    // exactly the footer's 24 units below it.
    dc->SetWindowOrg(-(leftMargin * charWidth), footerLines * charHeight - logicalPage.cy);
    info->drawRect = Rect{0, 0, bandWidth, footerLines * charHeight};
    PrintPageFooter(*dc, *info);
    dc->SetWindowOrg(0, 0);
    dc->SelectFont(previous);
}

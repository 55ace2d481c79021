/*
 * Computes the rectangles, labels and lines of the two pages that show a group of questions as a
 * grid. EntryGridKind tells from the group's code which grid applies, and the layout functions
 * both take the questions of the page from PageQuestions. Each one counts rows and columns, fits
 * the heights to the area, goes over to small fonts when the rows do not fit, shares out the width
 * and only then places the cells. Text widths come from the EntryMeasurer, and the document is
 * only read.
 */
#include "analysis/document/entry/EntryGrids.h"

#include "analysis/document/questionnaire/GroupedLabels.h"
#include "analysis/document/answers/AnswerValues.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/document/entry/EntrySettings.h"
#include "analysis/document/entry/EntrySlots.h"
#include "analysis/document/entry/EntryState.h"

#include <algorithm>

namespace quorin
{

namespace
{

// The item part of a grouped question's label: what its row is about.
std::string GridItem(const SurveyDocument& doc, int q)
{
    // The flag passed on is true for group codes 3000 to 3999, the thousands digit that
    // EntryGridKind also tests.
    return SplitGroupedLabel(doc.Question(q).Libelle.Get(), QuestionGroupCode(doc, q) / 1000 == 3).item;
}

// A battery's rows are numbered; a table of numbers shows the item alone.
std::string GridRowLabel(const SurveyDocument& doc, int q, bool numbered)
{
    // Questions are indexed from 0 but shown from 1, so question 4 reads "5. " and its item.
    return numbered ? std::to_string(q + 1) + ". " + GridItem(doc, q) : GridItem(doc, q);
}

int GridWidestRowLabel(const SurveyDocument& doc, const std::vector<int>& page, EntryMeasurer& measure, int font,
                       bool numbered)
{
    // Starts at 0, so a page without questions gives 0. The same GridRowLabel text is measured
    // here and placed later, so both calls need the same numbered flag.
    int widest = 0;
    for (int p : page)
        widest = std::max(widest, measure.TextWidth(GridRowLabel(doc, p, numbered), font));
    return widest;
}

const grouperec* GridGroupOf(const SurveyDocument& doc, int q)
{
    // A negative index means q is in no group, and the caller gets a null pointer to test.
    // Otherwise the pointer leads into the document's own groups and must not outlive them.
    const int g = QuestionGroup(doc, q);
    return g < 0 ? nullptr : &doc.questionnaire.groups[static_cast<std::size_t>(g)];
}

// The column boundaries and the top line start a third of a line above the
// area; then the header's bottom, the grid's bottom and the left edge below
// the header.
std::vector<EntryRect> BatteryLines(const BatteryLayout& b, const EntryRect& area, int gridLeft, int lineHeight)
{
    const int above = area.top - lineHeight / 3;
    const int gridRight = gridLeft + b.columns * b.columnWidth;
    const int headerBottom = area.top + b.headerHeight;
    const int gridBottom = headerBottom + b.rows * b.rowHeight;
    std::vector<EntryRect> lines;
    // One boundary more than there are columns, so that the last column is closed on its right.
    for (int c = 0; c <= b.columns; c++)
        lines.push_back({gridLeft + c * b.columnWidth, above, gridLeft + c * b.columnWidth, gridBottom});
    lines.push_back({gridLeft, above, gridRight, above});
    lines.push_back({area.left, headerBottom, gridRight, headerBottom});
    lines.push_back({area.left, gridBottom, gridRight, gridBottom});
    lines.push_back({area.left, headerBottom, area.left, gridBottom});
    return lines;
}

} // namespace

int EntryGridKind(const SurveyDocument& doc, int q)
{
    // The range of q is tested before PageQuestions is called with it. A page with a single
    // question is not a grid, even inside a group.
    if (!GroupsOn(doc) || q < 0 || q >= doc.QuestionCount() || PageQuestions(doc, q).size() < 2)
        return 0;
    // Only the thousands digit counts: 2000 to 2999 is a battery, and any other code falls to the
    // table of numbers.
    return QuestionGroupCode(doc, q) / 1000 == 2 ? 2 : 3;
}

BatteryLayout LayoutScaleBattery(const SurveyDocument& doc, int q, const EntryRect& area, EntryMeasurer& measure,
                                 const EntryMetrics& m)
{
    BatteryLayout b;
    const std::vector<int> page = PageQuestions(doc, q);
    b.rows = static_cast<int>(page.size());
    // The columns follow the categories of q alone, whose labels also head them, so the page's
    // questions are taken to share one scale.
    b.columns = std::max(0, doc.Question(q).NbModalites);
    if (b.rows == 0 || b.columns == 0)
        return b;
    const int height = area.bottom - area.top;
    const int width = area.right - area.left;
    int lineHeight = m.lineHeight;
    b.rowHeight = 2 * lineHeight + 8;
    b.headerHeight = 3 * lineHeight;
    // Rows and header give up one pixel each per pass until 10 pixels stay free. With 10 rows, a
    // line height of 16 and a height of 300, 40 and 48 shrink in 15 passes to 25 and 33, which
    // take 283 of the 290 pixels.
    while (b.rows * b.rowHeight + b.headerHeight > height - 10 && b.rowHeight > 1)
    {
        b.rowHeight--;
        b.headerHeight--;
    }
    // A row lower than one line of the entry font cannot hold its label, so the small font and its
    // own row height take over. This must come before any width is measured, since the font
    // decides the widths.
    if (b.rowHeight < lineHeight)
    {
        b.smallFonts = true;
        b.rowHeight = m.smallFieldHeight;
    }
    const int font = b.smallFonts ? EntryFontSmall : EntryFontEntry;
    int widestCategory = 0;
    for (int k = 1; k <= b.columns; k++)
        widestCategory = std::max(widestCategory, measure.TextWidth(GetCategoryLabel(doc, q, k), font));
    // Fitted on two lines a label needs about half its width.
    const int columnFloor = widestCategory / 2 + lineHeight;
    b.columnWidth = columnFloor;
    const int widestRow = GridWidestRowLabel(doc, page, measure, font, true);
    // The labels get their full width plus a margin if the columns leave it, but start from at
    // least half of the widest label. With a width of 600, five columns of 100, a widest label of
    // 240 and a line height of 16, that gives 120 rather than 100.
    b.labelWidth = std::max(std::min(widestRow + lineHeight, width - b.columns * b.columnWidth), widestRow / 2);
    while (b.labelWidth + b.columns * b.columnWidth > width)
    {
        const bool label = b.labelWidth > 3 * lineHeight;
        const bool column = b.columnWidth > columnFloor;
        if (!label && !column)
            break;
        // Each pass takes one pixel per column from the labels, down to three line heights. In the
        // example above, 120 falls by 5 four times to 100, and the grid fits.
        if (label)
            b.labelWidth = std::max(3 * lineHeight, b.labelWidth - b.columns);
        if (column)
            b.columnWidth--;
    }
    // The box stays below the row height so that boxes of neighbouring rows do not touch, but is
    // never under 2 pixels.
    const int side = std::max(2, std::min(lineHeight - 2, b.rowHeight - 1));
    const int gridLeft = area.left + b.labelWidth;
    for (int c = 0; c < b.columns; c++)
    {
        const int left = gridLeft + c * b.columnWidth;
        b.headers.push_back({{left + 5, area.top + 5, left + b.columnWidth - 5, area.top + b.headerHeight - 5},
                             GetCategoryLabel(doc, q, c + 1), true});
    }
    for (int r = 0; r < b.rows; r++)
    {
        const int top = area.top + b.headerHeight + r * b.rowHeight;
        b.rowLabels.push_back({{area.left, top, gridLeft - 2, top + b.rowHeight}, GridRowLabel(doc, page[static_cast<std::size_t>(r)], true)});
        // Row by row, left to right: box k of ToggleCategory, which counts from 1, is boxes[k - 1]
        // here.
        for (int c = 0; c < b.columns; c++)
        {
            const int left = gridLeft + c * b.columnWidth + (b.columnWidth - side) / 2;
            b.boxes.push_back({left, top, left + side, top + side});
        }
    }
    b.lines = BatteryLines(b, area, gridLeft, lineHeight);
    return b;
}

NumberTableLayout LayoutNumberTable(const SurveyDocument& doc, int q, const EntryRect& area, EntryMeasurer& measure,
                                    const EntryMetrics& m)
{
    NumberTableLayout t;
    const std::vector<int> page = PageQuestions(doc, q);
    const int n = static_cast<int>(page.size());
    // Must come before the clamp below, whose upper limit n may not be less than 1.
    if (n == 0)
        return t;
    const grouperec* group = GridGroupOf(doc, q);
    t.columns = std::clamp(group ? group->NbColonnes : 1, 1, n);
    // Rounds to the nearest row count, then adds rows until every question has a cell. Seven
    // questions in three columns give 8 / 3 = 2, then 3.
    t.rows = std::max(1, (n + t.columns / 2) / t.columns);
    while (t.rows * t.columns < n)
        t.rows++;
    const int height = area.bottom - area.top;
    const int width = area.right - area.left;
    t.headerHeight = t.columns > 1 ? 2 * m.lineHeight : 0;
    t.rowHeight = m.fieldHeight + 5;
    int characters = GetFieldWidth(doc, q) + 1;
    t.fieldWidth = (characters + 2) * m.charWidth;
    int fieldHeight = m.fieldHeight;
    int columnLabel = 0;
    // The names are measured in the entry font before the small fonts are considered, so a compact
    // table keeps these column widths.
    for (int c = 0; group && c < t.columns && c < MaxGroupColumns; c++)
        columnLabel = std::max(columnLabel, measure.TextWidth(group->NomColonne[static_cast<std::size_t>(c)].Get(), EntryFontEntry));
    if (t.rows * t.rowHeight > height - t.headerHeight)
    {
        t.smallFonts = true;
        characters = std::min(characters, 4);
        t.rowHeight = 20;
        t.fieldWidth = (characters + 2) * m.digitWidth;
        t.headerHeight = t.columns > 1 ? m.smallFieldHeight : 0;
        fieldHeight = m.smallFieldHeight;
        // Adds blocks until the rows of one block fit, or each row has its own block. Thirty rows
        // of 20 pixels in 230 without a header need 600, then 300 with two blocks, and 200 with
        // three.
        while (t.blocks < t.rows && ((t.rows + t.blocks - 1) / t.blocks) * t.rowHeight > height - t.headerHeight)
            t.blocks++;
    }
    t.columnWidth = std::max(t.fieldWidth, columnLabel);
    const int perBlock = (t.rows + t.blocks - 1) / t.blocks;
    const int blockWidth = width / t.blocks;
    const int font = t.smallFonts ? EntryFontSmall : EntryFontEntry;
    // The labels get what the columns, their gaps of 5 and the margin of 10 leave in a block, and
    // never a negative width. A block of 200 with two columns of 60 leaves at most 60.
    const int rowLabel = std::min(GridWidestRowLabel(doc, page, measure, font, false),
                                  std::max(0, blockWidth - (t.columns * (t.columnWidth + 5) + 10)));
    for (int i = 0; i < n; i++)
    {
        // Questions run across the columns first, then down, then into the next block. With two
        // columns and 10 rows per block, question 47 is row 23, column 1, so block 2, its row 3.
        const int row = i / t.columns;
        const int column = i % t.columns;
        const int block = row / perBlock;
        const int left = area.left + block * blockWidth + rowLabel + 10 + column * (t.columnWidth + 5) +
                         (t.columnWidth - t.fieldWidth) / 2;
        const int top = area.top + t.headerHeight + (row % perBlock) * t.rowHeight + (t.rowHeight - fieldHeight) / 2;
        t.fields.push_back({left, top, left + t.fieldWidth, top + fieldHeight});
        // One label per row, taken from the question in its first column.
        if (column == 0)
            t.rowLabels.push_back({{area.left + block * blockWidth, top, area.left + block * blockWidth + rowLabel,
                                    top + fieldHeight},
                                   GridRowLabel(doc, page[static_cast<std::size_t>(i)], false)});
    }
    // Each block repeats the column names, cut to 40 bytes. A table with one column has no header,
    // which is why headerHeight was 0 for it.
    for (int block = 0; t.columns > 1 && group && block < t.blocks; block++)
        for (int c = 0; c < t.columns && c < MaxGroupColumns; c++)
        {
            const int left = area.left + block * blockWidth + rowLabel + 10 + c * (t.columnWidth + 5);
            t.headers.push_back({{left, area.top, left + t.columnWidth, area.top + t.headerHeight},
                                 std::string(group->NomColonne[static_cast<std::size_t>(c)].Get()).substr(0, 40), true});
        }
    for (int block = 1; block < t.blocks; block++)
    {
        const int x = area.left + block * blockWidth;
        t.lines.push_back({x, area.top + 10, x, area.bottom - 10});
    }
    return t;
}

} // namespace quorin

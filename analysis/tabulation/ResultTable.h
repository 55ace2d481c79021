#pragma once

#include "analysis/tabulation/MapBlock.h"
#include "analysis/tabulation/ResultGrid.h"
#include "analysis/tabulation/ResultWorkBlocks.h"
#include "platform/gdi/Geometry.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The current result table of the analysis program: the one record that
// holds the result being shown, its labels, flags, counts and shown values,
// its display settings, title and notes, and the work blocks it owns.
// DisplayForm is the presentation (1 chart, 2 table, 3 map or profile),
// Source the count record, RowOrder and ColumnOrder the category shown by
// each row and column, RowWidths the class widths, Notes the comment text
// drawn under the result and StateWord the result flags.
namespace quorin
{

inline constexpr int ProfileSettingCount = 50;

// Row and column flag bits.
enum ResultFlag : std::uint32_t
{
    FlagData = 2,
    FlagTotal = 4,
    FlagProportion = 8,
    FlagPercentSign = 0x10,
    FlagSigned = 0x20,
    FlagInterval = 0x40,
    FlagBlank = 0x80,
    // The last column of a question's block in a juxtaposed table.
    FlagBlockEnd = 0x100,
    FlagDecimals = 0x200,
    // A row printed in bold (a compound table's line).
    FlagBold = 0x4000,
    FlagMeanRank = 0x8000,
};

// Cell marks.
enum CellMark : std::uint32_t
{
    MarkFramed = 0x400,
    MarkAbove = 0x800,
    MarkBelow = 0x1000,
};

struct ResultTable
{
    ResultTable();

    int Kind = 0;
    // The counting record the table rests on (row question first, column
    // question second); null when none.
    QuestionAccumulator* Source = nullptr;
    int RowCount = 0;
    int ColumnCount = 0;
    std::vector<std::string> RowLabels;
    std::vector<std::string> ColumnHeaders;
    std::vector<std::uint32_t> RowFlags;
    std::vector<std::uint32_t> ColumnFlags;
    ResultGrid<double> Cells;
    ResultGrid<double> ShownValues;
    // The computations' second per-cell matrix.
    ResultGrid<double> workValues;
    ResultGrid<std::uint32_t> CellMarks;
    // Mean ranks of a cross table with an ordered question (32767 none).
    ResultGrid<double> Ranks;
    std::vector<int> RowOrder;
    std::vector<int> ColumnOrder;
    // Marks of the table's row (axis 1) or column (axis 2) selection.
    int SelectionAxis = 0;
    std::vector<int> SelectionMarks;
    std::vector<double> RowWidths;
    // The display profile, by position (DisplayProfiles.h names them).
    std::array<std::int32_t, ProfileSettingCount> Profile{};
    int ColumnWidth = 0;
    int LabelColumnWidth = 0;
    int DisplayForm = 2;

    // Per row (column): the painter's style code, 1 to 3.
    std::vector<int> rowRule;
    std::vector<int> columnRule;
    // Question index + 1000 or + 2000: which one-variable dialog made the table.
    int originTag = 0;
    // The count record the table was built from (question or pair index).
    int countIndex = 0;
    // Extents of the drawn chart or map, table and comment.
    platform::Rect graphRect;
    platform::Rect tableRect;
    platform::Rect commentRect;
    // Start angle of pies, rings and radars, in degrees.
    int graphOffset = 0;
    // The computation fixed the row layout itself.
    int layoutFixed = 0;
    // Text format flags of the value cells (2 right), the row titles (0
    // left) and the column titles (21 centred both ways, word wrap).
    std::uint32_t valueTextFormat = 2;
    std::uint32_t rowTitleFormat = 0;
    std::uint32_t columnTitleFormat = 21;
    // 1 once the user edited the shown table; 0 after the view is reset.
    int edited = 0;

    std::string Title;
    // The chart's title band.
    std::string subtitle;
    // Notes built with the title.
    std::string notesText;
    std::string Notes;
    // The text of the count-table and factorial listings.
    std::string extraText;
    std::string StatisticsText;
    bool TextsFrozen = false;
    std::uint32_t StateWord = 0;
    // Rows or columns were deleted by "Supprimer" since the table was made.
    bool HasDeletedElements = false;
    bool StatisticsLinesDone = false;
    std::string SavedSignificance;
    // The text of a table of counts (kind 15).
    std::string CountTableText;
    // The statistics of a table without counting record (kind 15).
    std::array<double, 10> OwnStatistics{};

    // Work blocks: allocated by NewResultTable (characteristicsBlock for
    // kind 7 only; compoundBlock by the tables that have a definition
    // record), released with the table.
    std::unique_ptr<PairMatrices> pairMatrices;
    std::unique_ptr<MeanMatrices> meanMatrices;
    std::unique_ptr<CharacteristicsBlock> characteristicsBlock;
    std::unique_ptr<MapBlock> mapBlock;
    std::unique_ptr<CompoundDefinition> compoundBlock;

    std::int32_t& ThreeD() { return Profile[0]; }
    std::int32_t& ShowTitle() { return Profile[1]; }
    std::int32_t& ShowFrame() { return Profile[2]; }
    std::int32_t& LineSpacing() { return Profile[3]; }
    std::int32_t& BarWidth2() { return Profile[4]; }
    std::int32_t& HeadingLines() { return Profile[7]; }
    std::int32_t& RowLines() { return Profile[8]; }
    std::int32_t& BarThickness() { return Profile[9]; }
    std::int32_t& GraphHeight() { return Profile[10]; }
    std::int32_t& GraphDiameter() { return Profile[11]; }
    std::int32_t& MarkerSize() { return Profile[12]; }
    std::int32_t& SingleColour() { return Profile[13]; }

    std::int32_t& CellContentMode() { return Profile[14]; }
    std::int32_t& PercentageBase() { return Profile[15]; }
    std::int32_t& Cumulate() { return Profile[16]; }
    std::int32_t& DisplayFlags() { return Profile[17]; }
    std::int32_t& StatisticsFlags() { return Profile[18]; }
    std::int32_t& NonResponsesAsZero() { return Profile[19]; }
    std::int32_t& ChartOptions() { return Profile[20]; }
    std::int32_t& GraphFlags2() { return Profile[21]; }
    std::int32_t& GraphLimit() { return Profile[22]; }
    std::int32_t& ChartType() { return Profile[23]; }
    std::int32_t& BarWidth() { return Profile[24]; }
    // The chi-square and the other statistics of the table.
    std::array<double, 10>& Statistics();
    int RowQuestion() const;
    int ColumnQuestion() const;
};

// The current result table, or null.
ResultTable* CurrentResult();
// Frees any current table first (no pointer into it or its blocks outlives
// the call), then makes a table of the kind current: its work blocks
// allocated, reset, the kind's display profile restored, the widths left to
// the painter and the counts brought up to date (unless the table reads
// none: an analysis that makes its own single pass over the answers).
ResultTable& NewResultTable(int kind, bool readsCounts = true);
// Gives the table's profile back to its kind and releases it with every
// block it owns; nothing when there is none.
void FreeResultTable();
// The current table's dimensions, texts, per-row and per-column arrays and
// display settings back to their first values.
void ResetResultTable();
// The definition record of a table of kind 4 to 6, 12 to 14, 19 or 23, made
// the table's Source; null for the other kinds.
CompoundDefinition* AttachCompoundDefinition(ResultTable& table);

// Editing of the current table's rows and columns (the table selection).
void ResetTableSelection(ResultTable& table);
// Removes row (column) i with everything that lives per row, moving the
// following ones up; the count shrinks by one.
void RemoveResultRow(ResultTable& table, int i);
void RemoveResultColumn(ResultTable& table, int j);
// Deletes the marked data rows (columns), never leaving fewer rows
// (columns) than the minimum, totals included.
void DeleteMarkedRows(ResultTable& table, int minimumLeft = 2);
void DeleteMarkedColumns(ResultTable& table, int minimumLeft = 1);
// Merges the marked data rows (columns) into the first marked one: their
// cells are added to it, the categories they showed go to it, their labels
// are joined with " + " and they go. The work grids given (kept beside the
// table, as the sums of a table of means) are added and moved the same way.
// A merged element's mean rank is no longer known.
void MergeMarkedRows(ResultTable& table, const std::vector<ResultGrid<double>*>& grids = {});
void MergeMarkedColumns(ResultTable& table, const std::vector<ResultGrid<double>*>& grids = {});
// Data rows 1..RowCount-1 (the total row stays last) by the value of column
// `byColumn`, stable; columns 1..ColumnCount-1 by a row alike.
void SortRows(ResultTable& table, bool descending, int byColumn);
void SortColumns(ResultTable& table, bool descending, int byRow);
void SortRowsByDecreasing(ResultTable& table, int byColumn);
// Exchanges data rows (columns) a and b with everything that lives per row
// (column); the categories they show go with them. A column's mark of
// staying in place (flag 0x100) stays at its place.
void SwapResultRows(ResultTable& table, int a, int b);
void SwapResultColumns(ResultTable& table, int a, int b);
void SortColumnsByDecreasing(ResultTable& table, int byRow);

} // namespace quorin

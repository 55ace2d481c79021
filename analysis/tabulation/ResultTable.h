#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The current result table of the analysis program: the one record that
// holds the result being shown, its labels, flags, counts and shown values,
// its display settings, title and notes.
namespace quorin
{

struct QuestionAccumulator;

inline constexpr int ResultSlots = 258;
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
    FlagDecimals = 0x200,
    FlagMeanRank = 0x8000,
};

// Cell marks.
enum CellMark : std::uint32_t
{
    MarkFramed = 0x400,
    MarkAbove = 0x800,
    MarkBelow = 0x1000,
};

// A 258 by 258 grid, row then column.
template <typename T>
struct ResultGrid
{
    std::vector<T> values = std::vector<T>(static_cast<std::size_t>(ResultSlots) * ResultSlots, T{});
    T* operator[](int row) { return values.data() + static_cast<std::size_t>(row) * ResultSlots; }
    const T* operator[](int row) const { return values.data() + static_cast<std::size_t>(row) * ResultSlots; }
    void Fill(T value) { std::fill(values.begin(), values.end(), value); }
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

    std::string Title;
    std::string Notes;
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

    std::int32_t& CellContentMode() { return Profile[14]; }
    std::int32_t& PercentageBase() { return Profile[15]; }
    std::int32_t& Cumulate() { return Profile[16]; }
    std::int32_t& DisplayFlags() { return Profile[17]; }
    std::int32_t& StatisticsFlags() { return Profile[18]; }
    std::int32_t& NonResponsesAsZero() { return Profile[19]; }
    std::int32_t& ChartOptions() { return Profile[20]; }
    std::int32_t& ChartType() { return Profile[23]; }
    // The chi-square and the other statistics of the table.
    std::array<double, 10>& Statistics();
    int RowQuestion() const;
    int ColumnQuestion() const;
};

// The current result table, or null.
ResultTable* CurrentResult();
// Frees any current table first, then makes a table of the kind current with
// its kind's display profile and the counts brought up to date.
ResultTable& NewResultTable(int kind);
// Gives the table's profile back to its kind and releases it; nothing when
// there is none.
void FreeResultTable();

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
// Data rows 1..RowCount-1 by decreasing value of column `byColumn`, stable.
void SortRowsByDecreasing(ResultTable& table, int byColumn);
void SortColumnsByDecreasing(ResultTable& table, int byRow);

} // namespace quorin

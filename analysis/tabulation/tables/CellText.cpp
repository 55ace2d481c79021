/*
 * Builds the text displayed for one cell of a result table. ResultCellText settles headers, labels
 * and blank cells first, then formats the value and adds rank, percent sign and count as the row
 * and column flags and the table's profile ask. Some flags work from either the row or the column,
 * others only when both carry them. The value 32767 stands for a missing figure.
 */
#include "analysis/tabulation/tables/CellText.h"

#include "analysis/shell/settings/Settings.h"
#include "analysis/shell/util/NumberFormat.h"
#include "analysis/shell/util/Regional.h"
#include "analysis/tabulation/counting/CountingPass.h"
#include "analysis/tabulation/ResultTable.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace quorin
{

namespace
{

constexpr double CellMissing = 32767.0;

bool OnEither(const ResultTable& t, int row, int column, std::uint32_t bit)
{
    return (t.RowFlags[static_cast<std::size_t>(row)] & bit) || (t.ColumnFlags[static_cast<std::size_t>(column)] & bit);
}

bool OnBoth(const ResultTable& t, int row, int column, std::uint32_t bit)
{
    return (t.RowFlags[static_cast<std::size_t>(row)] & bit) && (t.ColumnFlags[static_cast<std::size_t>(column)] & bit);
}

std::string PercentText(double value) { return FormatDecimalText(true, CurrentSettings().percentDecimals, value); }

// Proportion comes first, then decimals, then a rounded integer. A proportion of exactly 1 shows
// as "100" whatever the number of percent decimals; with the signed flag on both sides, 3 shows as
// "+3".
std::string ValueText(const ResultTable& t, int row, int column, double v)
{
    if (OnEither(t, row, column, FlagProportion))
        return v == 1.0 ? std::string("100") : PercentText(v * 100.0);
    if (OnBoth(t, row, column, FlagDecimals))
        return FormatDecimalText(true, Display().numberDecimals, v);
    char text[32];
    std::snprintf(text, sizeof text, OnBoth(t, row, column, FlagSigned) ? "%+lld" : "%lld", RoundHalfAway(v));
    return text;
}

} // namespace

// Halves move away from zero: 2.5 gives 3 and -2.5 gives -3. Infinities and NaN give 0, as casting
// them to an integer is undefined.
long long RoundHalfAway(double value)
{
    if (!std::isfinite(value))
        return 0;
    return value < 0 ? -static_cast<long long>(std::floor(-value + 0.5)) : static_cast<long long>(std::floor(value + 0.5));
}

std::string ConfidenceIntervalText(const ResultTable& table, int row, int column)
{
    double p = table.ShownValues[row][column];
    // The cell holds the half-width in ten-thousandths: a share of 0.40 with 500 gives 0.05, hence
    // limits of 35 and 45 around 40. The limits are held between 0 and 100.
    double h = table.Cells[row][column] / 10000.0;
    double lower = std::clamp(100.0 * (p - h), 0.0, 100.0);
    double upper = std::clamp(100.0 * (p + h), 0.0, 100.0);
    if (lower == 0.0 && upper == 0.0)
        return "-";
    return PercentText(lower) + "% < " + PercentText(100.0 * p) + " < " + PercentText(upper) + "%";
}

std::string ResultCellText(const ResultTable& t, int row, int column)
{
    if (row < 0 || column < 0 || row >= ResultSlots || column >= ResultSlots)
        return "";
    // Tested before the column, so the corner cell takes its text from the column headers.
    if (row == 0)
        return t.ColumnHeaders[static_cast<std::size_t>(column)];
    if (column == 0)
        return t.RowLabels[static_cast<std::size_t>(row)];
    if (OnBoth(t, row, column, FlagBlank))
        return "";
    double v = t.ShownValues[row][column];
    std::string text = ValueText(t, row, column, v);
    // The interval replaces the plain value; the additions below still apply to it.
    if (OnEither(t, row, column, FlagInterval))
        text = ConfidenceIntervalText(t, row, column);
    if (OnBoth(t, row, column, FlagMeanRank))
    {
        // Column 0 of the shown values holds the row's rank, not a value of its own.
        double rank = t.ShownValues[row][0];
        text += " (" + (rank == CellMissing ? std::string("-") : FormatDecimalText(true, CurrentSettings().ratioDecimals, rank)) + ")";
    }
    if (OnEither(t, row, column, FlagPercentSign) && !(t.Profile[17] & 32) && v != CellMissing)
        text += "%";
    // Comes after the suffixes so that a missing value discards all the text built so far, and
    // before the count, which it never gets.
    if (v == CellMissing)
        return " - ";
    int mode = t.Profile[14];
    if ((t.Profile[17] & 16) && mode != 1 && mode != 16)
    {
        // Every count is padded to one width taken from the number of selected observations, so
        // that they line up. At width 3 a count of 7 is added as " (  7)".
        int width = DigitCount(std::max(1, SelectedObservationCount()));
        char count[48];
        std::snprintf(count, sizeof count, " (%*lld)", width, static_cast<long long>(t.Cells[row][column]));
        text += count;
    }
    return text;
}

std::string ResultCellText(int row, int column)
{
    const ResultTable* table = CurrentResult();
    return table ? ResultCellText(*table, row, column) : std::string();
}

} // namespace quorin

/*
 * Builds the whole table as one string, appended from top to bottom with tabs between cells. The
 * margins are computed once, between the header and the rows, because the row loop, the last line
 * and the grand total all read them. The test line then queries the table itself.
 */
#include "stats/texts/CrossTableText.h"

#include "core/text/NumberText.h"
#include "stats/frequencies/StatisticF.h"
#include "stats/frequencies/StatisticFF.h"

namespace
{
void AppendCell(String& out, const String& text)
{
    // The tab comes before the text, so a line starts with its label, or with an empty corner in
    // the header, and has no trailing tab.
    out += "\t";
    out += text;
}
} // namespace

String DescribeCrossTable(const StatisticFF& table)
{
    const StatisticF* rows = table.GetRowStatistic();
    const StatisticF* columns = table.GetColumnStatistic();
    const Matrix& counts = table.GetCounts();
    String out;
    for (int j = 0; columns && j < counts.GetColumnCount(); j++)
        AppendCell(out, columns->GetLabels().GetAt(j));
    AppendCell(out, "Total");
    out += "\n";
    Vector rowSums;
    Vector columnSums;
    double sum = table.GetMargins(rowSums, columnSums);
    for (int i = 0; i < counts.GetRowCount(); i++)
    {
        // A missing row statistic gives an empty label, which keeps the counts in their columns.
        out += rows ? rows->GetLabels().GetAt(i) : String();
        for (int j = 0; j < counts.GetColumnCount(); j++)
            AppendCell(out, FormatNumber(counts(i, j), -1, true, false));
        AppendCell(out, FormatNumber(rowSums[i], -1, true, false));
        out += "\n";
    }
    out += "Total";
    for (int j = 0; j < counts.GetColumnCount(); j++)
        AppendCell(out, FormatNumber(columnSums[j], -1, true, false));
    AppendCell(out, FormatNumber(sum, -1, true, false));
    out += "\nChi2 = ";
    out += FormatNumber(table.ChiSquare(), 4, true, false);
    out += " ; ddl = ";
    out += FormatInteger(table.GetDegreesOfFreedom(), false);
    out += " ; p = ";
    out += FormatNumber(table.TestValue(), 3, true, false);
    out += " % ; ";
    out += GetSignificanceText(table.SignificanceClass());
    out += "\n";
    return out;
}

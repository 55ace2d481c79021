/*
 * Lists each category of a frequency statistic and then the total, all through the same line and
 * number formatters. Labels, counts and percentages are read by the same category index.
 */
#include "stats/texts/FlatTable.h"

#include "core/MissingValue.h"
#include "core/text/NumberText.h"
#include "stats/frequencies/StatisticF.h"
#include "ui/texts/StringID.h"

#include <cmath>

namespace
{
String FormatCount(double count)
{
    // A whole count such as 12 gets no decimals, while 12.5 gets two.
    return FormatNumber(count, std::floor(count) == count ? 0 : 2, true, false);
}

String FormatShare(double percentage)
{
    // A missing percentage leaves the cell empty, without a lone percent sign.
    if (percentage == MissingValue)
        return String();
    String text = FormatNumber(percentage, 1, true, false);
    text += " %";
    return text;
}

void AppendLine(String& out, const String& label, const String& count, const String& share)
{
    out += label;
    out += "\t";
    out += count;
    out += "\t";
    out += share;
    out += "\r\n";
}
} // namespace

String FormatFlatTable(const StatisticF& statistic, int baseMode)
{
    Vector percentages;
    statistic.GetPercentages(baseMode, percentages);
    String out;
    for (int i = 0; i < statistic.GetCategoryCount(); i++)
        AppendLine(out, *statistic.GetLabels()[i], FormatCount(statistic.GetCounts()[i]), FormatShare(percentages[i]));
    double total = statistic.GetTotal(baseMode);
    // The total's share is computed against itself, so it too stays empty when Percentage gives
    // MissingValue.
    AppendLine(out, StringID(Literal("Total").GetText()), FormatCount(total), FormatShare(Percentage(total, total)));
    return out;
}

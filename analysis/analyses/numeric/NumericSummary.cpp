/*
 * Computes the statistics of a numeric study and writes them as a summary text and as a list of
 * distinct values. It works on study.ordered, which must already be sorted and hold as many values
 * as study.counted: equal values are then neighbours, the extremes stand at the ends, and the
 * median and quantiles are read by position. ComputeNumericStatistics comes first, and its result
 * goes with the same study to the functions that build the texts.
 */
#include "analysis/analyses/numeric/NumericSummary.h"

#include "analysis/analyses/classify/MovingCentres.h"
#include "analysis/analyses/numeric/NumericClasses.h"
#include "analysis/shell/ShellMessages.h"
#include "analysis/shell/settings/Settings.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/shell/util/NumberFormat.h"
#include "analysis/shell/util/Regional.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace quorin
{

namespace
{

// No range check: the position must be from 0 to the number of ordered values less one.
double SortedValue(const NumericClasses& study, int position)
{
    return study.ordered[static_cast<std::size_t>(position)];
}

// The value at i for an odd count, else the mean of i - 1 and i.
double SortedPositionValue(const NumericClasses& study, int i)
{
    // The parity of the whole count decides, not that of i. The test on 0 keeps i - 1 inside the
    // list.
    const int n = static_cast<int>(study.counted.size());
    if (n % 2 == 1 || i == 0)
        return SortedValue(study, i);
    return (SortedValue(study, i - 1) + SortedValue(study, i)) / 2.0;
}

std::string NumericValueText(double value)
{
    return FormatDecimalText(true, Display().numberDecimals, value);
}

// Pads on the left, so the text is right-aligned. The width is a minimum as in printf: a longer
// text is added whole.
void AppendPadded(std::string& out, const std::string& text, int width)
{
    if (static_cast<int>(text.size()) < width)
        out.append(static_cast<std::size_t>(width) - text.size(), ' ');
    out += text;
}

// What "%*.*f" gives, through to_chars's fixed notation, which is printf's
// at a fraction of its cost: the value list has a line per distinct value.
void AppendFixed(std::string& out, double value, int decimals, int width)
{
    char digits[400];
    const auto fixed = std::isfinite(value) && decimals >= 0 && decimals < 100
                           ? std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, decimals)
                           : std::to_chars_result{digits, std::errc::value_too_large};
    if (fixed.ec == std::errc())
        AppendPadded(out, std::string(digits, fixed.ptr), width);
    else
    {
        // Takes what to_chars was not given or could not fit, such as infinities or a negative
        // number of decimals; snprintf cuts the text at the buffer's end rather than write past
        // it.
        std::snprintf(digits, sizeof digits, "%*.*f", width, decimals, value);
        out += digits;
    }
}

std::string WithDecimalComma(std::string text)
{
    if (Display().decimalComma)
        std::replace(text.begin(), text.end(), '.', ',');
    return text;
}

} // namespace

NumericStatistics ComputeNumericStatistics(const NumericClasses& study)
{
    NumericStatistics s;
    s.n = static_cast<int>(study.counted.size());
    // Without values everything stays 0 and the quantiles stay empty; going on would divide by 0
    // and read a first value that does not exist.
    if (s.n == 0)
        return s;
    double squares = 0.0;
    int run = 0;
    for (int p = 0; p < s.n; p++)
    {
        const double v = SortedValue(study, p);
        s.sum += v;
        squares += v * v;
        // Length of the current run of equal values. For 1, 2, 2, 5, 5 it goes 1, 1, 2, 1, 2; each
        // return to 1 starts a new distinct value, which makes 3.
        run = p > 0 && SortedValue(study, p - 1) == v ? run + 1 : 1;
        if (run == 1)
            s.distinctValues++;
        // Strictly greater, so the smallest of equally frequent values is kept: 2 in the example
        // above, not 5.
        if (run > s.mostFrequentCount)
        {
            s.mostFrequentCount = run;
            s.mostFrequent = v;
        }
    }
    s.mean = s.sum / s.n;
    s.deviation = DeviationOfCounts(s.sum, squares, s.n);
    s.variance = s.deviation * s.deviation;
    s.minimum = SortedValue(study, 0);
    s.maximum = SortedValue(study, s.n - 1);
    s.median = s.n % 2 == 1 ? SortedValue(study, s.n / 2)
                            : (SortedValue(study, s.n / 2 - 1) + SortedValue(study, s.n / 2)) / 2.0;
    // Integer division gives the positions: 8 values give 2, 4 and 6, each averaged with the value
    // before it; 5 values give 1, 2 and 3, read as they are.
    if (s.n > 3)
        for (int j = 1; j <= 3; j++)
            s.quartiles.push_back(SortedPositionValue(study, j * s.n / 4));
    // With 25 values, the first and third deciles are at positions 25 / 10 = 2 and 75 / 10 = 7.
    if (s.n > 9)
        for (int j = 1; j <= 9; j++)
            s.deciles.push_back(SortedPositionValue(study, j * s.n / 10));
    return s;
}

std::string BuildNumericSummary(const NumericClasses& study, const NumericStatistics& stats)
{
    std::string excluded;
    // The selected observations left out of the statistics: 120 selected and 110 counted give 10.
    // When none is left out, the placeholder gets an empty text.
    if (study.selectedCount != stats.n)
    {
        char text[300];
        std::snprintf(text, sizeof text, "(%d %s)", study.selectedCount - stats.n, LoadPaperString(79).c_str());
        excluded = text;
    }
    std::string summary = "\r\n";
    summary +=
        FillPlaceholders(LoadPaperString(78), {std::to_string(stats.n), excluded, NumericValueText(stats.sum),
                                               NumericValueText(stats.mean), NumericValueText(stats.deviation),
                                               NumericValueText(stats.variance), NumericValueText(stats.minimum),
                                               NumericValueText(stats.maximum), NumericValueText(stats.median)}) +
        "\r\n";
    // Stricter than the n > 3 that fills the quartiles, so the three indexes exist; with exactly 4
    // values they are computed but not written.
    if (stats.n > 4)
        summary += FillPlaceholders(LoadPaperString(80),
                                    {NumericValueText(stats.quartiles[0]), NumericValueText(stats.quartiles[1]),
                                     NumericValueText(stats.quartiles[2])}) +
                   "\r\n";
    if (stats.n > 10)
    {
        std::vector<std::string> deciles;
        for (double d : stats.deciles)
            deciles.push_back(NumericValueText(d));
        summary += FillPlaceholders(LoadPaperString(81), deciles) + "\r\n";
    }
    summary += FillPlaceholders(LoadPaperString(82), {std::to_string(stats.distinctValues)}) + "\r\n";
    if (stats.mostFrequentCount > 1)
    {
        char value[64];
        if (study.decimalStorage)
            std::snprintf(value, sizeof value, "%s", NumericValueText(stats.mostFrequent).c_str());
        else
            std::snprintf(value, sizeof value, "%ld", static_cast<long>(stats.mostFrequent));
        summary += FillPlaceholders(LoadPaperString(83), {value, std::to_string(stats.mostFrequentCount)}) + "\r\n\r\n";
    }
    return summary;
}

std::string BuildNumericTitle(const std::string& name, const std::string& text, bool withText)
{
    return withText ? name + "\r\n" + text : name + "\r\n";
}

std::vector<std::string> NumericValueLines(const NumericClasses& study, const NumericStatistics& stats, bool ascending)
{
    struct Distinct
    {
        double value;
        int count;
    };
    std::vector<Distinct> distinct;
    // Because the values are sorted, comparing with the last group is enough to gather all equal
    // values.
    for (const double v : study.ordered)
    {
        if (!distinct.empty() && distinct.back().value == v)
            distinct.back().count++;
        else
            distinct.push_back({v, 1});
    }
    // Reversed before the percentages are cumulated, so the cumulated column runs from the first
    // line shown, whichever the direction.
    if (!ascending)
        std::reverse(distinct.begin(), distinct.end());
    const int pd = CurrentSettings().percentDecimals;
    const int vd = Display().numberDecimals;
    const double n = std::max(1, stats.n);
    std::vector<std::string> lines;
    double cumulated = 0.0;
    bool meanMarked = false;
    int largest = 0;
    std::size_t mostFrequentLine = 0;
    // A pass of its own, as the largest count must be known before the first line is written. On a
    // tie the first line in the order shown keeps the mark.
    for (std::size_t l = 0; l < distinct.size(); l++)
        if (distinct[l].count > largest)
        {
            largest = distinct[l].count;
            mostFrequentLine = l;
        }
    for (std::size_t l = 0; l < distinct.size(); l++)
    {
        const Distinct& d = distinct[l];
        // For 1, 2, 2, 5 in ascending order the lines get 25, 50 and 25 percent, cumulated to 25,
        // 75 and 100.
        const double p = d.count * 100.0 / n;
        cumulated += p;
        // "%5.*f\t(%2d - %2.*f%% - %3.*f%%)", or "%ld\t(%2d - %*.*f%% - %*.*f%%)"
        // with widths pd + 3 and pd + 4 in integer storage.
        std::string line;
        if (study.decimalStorage)
            AppendFixed(line, d.value, vd, 5);
        else
            AppendPadded(line, std::to_string(static_cast<long>(d.value)), 0);
        line += "\t(";
        AppendPadded(line, std::to_string(d.count), 2);
        line += " - ";
        AppendFixed(line, p, pd, study.decimalStorage ? 2 : pd + 3);
        line += "% - ";
        AppendFixed(line, cumulated, pd, study.decimalStorage ? 3 : pd + 4);
        line += "%)";
        // Done before any wording is appended, so that only the points of the figures become
        // commas.
        line = WithDecimalComma(std::move(line));
        // The mean is marked once, on the line equal to it or else on the first line past it. For
        // 1, 2, 2, 5 the mean is 2.5: ascending, the mark falls on 5; descending, on 2.
        if (!meanMarked && d.value == stats.mean)
        {
            line += "    = " + LoadPaperString(84);
            meanMarked = true;
        }
        else if (!meanMarked && (ascending ? d.value > stats.mean : d.value < stats.mean))
        {
            line += "   " + LoadPaperString(85) + " = " + NumericValueText(stats.mean);
            meanMarked = true;
        }
        // When every value occurs once, no line is marked as the most frequent.
        if (l == mostFrequentLine && largest > 1)
            line += "   " + LoadPaperString(86);
        lines.push_back(line);
    }
    return lines;
}

std::string NumericStudyRefusal(const NumericClasses& study)
{
    // Tested first because ReadNumericValues resets both extremes to 0, which the next test would
    // take for equal values.
    if (study.counted.empty())
        return LoadScreenString(1439);
    if (study.minimum == study.maximum)
    {
        char value[64];
        if (study.decimalStorage)
            std::snprintf(value, sizeof value, "%f", study.minimum);
        else
            std::snprintf(value, sizeof value, "%ld", static_cast<long>(study.minimum));
        return FillPlaceholders(LoadScreenString(6504), {value});
    }
    return "";
}

} // namespace quorin

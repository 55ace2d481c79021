#pragma once

#include <string>
#include <vector>

// The statistical summary of the numeric classes study and its list of
// distinct values.
namespace quorin
{

struct NumericClasses;

struct NumericStatistics
{
    int n = 0;
    double sum = 0.0;
    double mean = 0.0;
    double deviation = 0.0;
    double variance = 0.0;
    double minimum = 0.0;
    double maximum = 0.0;
    double median = 0.0;
    // Computed from n > 3 (quartiles) and n > 9 (deciles).
    std::vector<double> quartiles;
    std::vector<double> deciles;
    int distinctValues = 0;
    double mostFrequent = 0.0;
    int mostFrequentCount = 0;
};

NumericStatistics ComputeNumericStatistics(const NumericClasses& study);
// The comment of the study: the line of the valid observations, sum, mean,
// deviation, extremes and median, the quartiles from 5 values, the deciles
// from 11, the distinct values and the most frequent one.
std::string BuildNumericSummary(const NumericClasses& study, const NumericStatistics& stats);
// "name\r\ntext" (the text left out when asked).
std::string BuildNumericTitle(const std::string& name, const std::string& text, bool withText);

// The lines of the value list, from the largest value (smallest first when
// ascending), the mean and the most frequent value marked.
std::vector<std::string> NumericValueLines(const NumericClasses& study, const NumericStatistics& stats, bool ascending);

// The message of a study that cannot be made, or "" when it can: no value,
// or all values equal.
std::string NumericStudyRefusal(const NumericClasses& study);

} // namespace quorin

#pragma once

#include <string>
#include <vector>

namespace roads
{

// The answers of a survey's questions as a CSV file for R: a header of the
// names, one line per observation, "NA" for a missing value. False when the
// survey cannot be read or a question is not in it.
[[nodiscard]] bool WriteQuestionsCsv(const std::string& questionnaire, const std::vector<std::string>& names,
                                     const std::string& csv);
// Rscript on the expression; the numbers it printed (written to output), or
// none when R failed.
std::vector<double> NumbersFromR(const std::string& expression, const std::string& output);
// The numbers of a text, decimal commas read as points ("-1,5" is -1.5).
std::vector<double> NumbersIn(const std::string& text);

} // namespace roads

#pragma once

#include <string>
#include <vector>

// The texts of the variables the combination tools create.
namespace quorin
{

struct SurveyDocument;

namespace tools
{

// The names of the questions joined by ", " and ended by "."; cut with
// "..." so that prefix + names stays within 511 characters.
std::string WithVariableNames(const SurveyDocument& doc, const std::string& prefix, const std::vector<int>& questions);
// Labels joined by " ; ", the last followed by " ;"; past 10,000 characters
// every label is shortened by one more character (never below 12) until
// the text fits.
std::string JoinCategoryLabels(const std::vector<std::string>& labels);

} // namespace tools

} // namespace quorin

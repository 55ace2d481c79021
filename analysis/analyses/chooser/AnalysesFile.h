#pragma once

#include "analysis/analyses/chooser/AnalysisSignature.h"

#include <string>
#include <vector>

// The analyses file ("Analyses.txt" among the companion files): section
// [JEU] maps a signature to analysis keys (or to another signature), section
// [ANALYSES] gives each key its label and, after '=', its description.
namespace quorin
{

inline constexpr int MaxSuggestions = 6;

// The keys suggested for the signature of the chosen variables (at most 6).
std::vector<std::string> LookupSuggestions(const std::string& path, const std::string& signature,
                                           const std::vector<ChosenVariable>& chosen);
// The label (before the first '='; the key itself when the file has none)
// and the description (after it; text 13260 when there is none).
std::string AnalysisLabel(const std::string& path, const std::string& key);
std::string AnalysisDescription(const std::string& path, const std::string& key);
// The analyses file's path, or "" when it cannot be found.
std::string AnalysesFilePath();

} // namespace quorin

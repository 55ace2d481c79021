#pragma once

#include <array>
#include <string>
#include <vector>

// Section 2 of the expertise: 26 indicators of the survey and of its study
// context score 29 numbered pieces of advice by the rules of the scoring file
// (BaremeConseils.txt); the best scored pieces of the advice file
// (ConseilsAnalyse.txt) are shown in their own order.
namespace quorin
{

struct SurveyDocument;

inline constexpr int AdviceIndicatorCount = 26;
inline constexpr int AdviceCount = 29;

struct AdviceScoring
{
    std::array<int, AdviceIndicatorCount + 1> indicators{}; // 0 never computed
    std::array<int, AdviceCount + 1> scores{};              // 0 unused
    std::array<int, AdviceCount + 1> order{};               // 1..29 by score after scoring
};
AdviceScoring& Advice();

// The index of an indicator name, 0 for a name not in the table.
int IndicatorIndex(const std::string& name);
void ComputeAdviceIndicators(const SurveyDocument& doc, std::array<int, AdviceIndicatorCount + 1>& indicators);
// Doubled tabs and tab + CR collapsed until none is left.
std::string CollapseRuleText(std::string text);
// A piece "advice\tname\tbelow\tminimum\twithin\tmaximum\tabove"; anything else is ignored.
void ApplyAdviceRule(const std::string& piece, AdviceScoring& scoring);
// The rules of a scoring text (its first piece is no rule), then the order sorted.
void ScoreAdviceText(const std::string& rules, AdviceScoring& scoring);
// Indicators, then the rules of the scoring file found.
void ScoreAdvice(const SurveyDocument& doc);
// The pieces of a text split at '§', runs giving no empty piece (at most limit).
std::vector<std::string> SplitAdvicePieces(const std::string& text, std::size_t limit);
// The pieces of the first count entries of the order, by number, each followed
// by the separator; a missing, wordless or unscored piece is left out.
std::string SelectedAdvice(const std::vector<std::string>& pieces, const AdviceScoring& scoring, int count);
void BuildDiagnosticAppendix(const AdviceScoring& scoring, std::string& text);

bool CompareAdviceScores(int a, int b);
bool CompareAdviceNumbers(int a, int b);

} // namespace quorin

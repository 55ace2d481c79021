#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

// "Combinaisons de modalités": how many observations meet a combination of
// the categories of one multiple question, or which N combinations of K
// categories the most observations meet; the result can become a new
// closed variable (CombinationKind 42).
namespace quorin
{

struct SurveyDocument;

namespace tools
{

inline constexpr int CombinationKind42 = 42;
inline constexpr int LongestCombination = 6;
// Beyond this many combinations the search asks before it starts.
inline constexpr long long CombinationsAskedAbout = 10000000;

struct CombinationEntry
{
    int count = 0;
    std::array<int, LongestCombination> categories = {}; // from 1; 0 after the K-th
};

struct CombinationSettings
{
    int question = -1;
    int mode = 2; // 1 evaluate one combination, 2 find the best ones
    int best = 20; // N
    int size = 3;  // K
    std::string text;
    bool whole = true; // "entièrement dans la réponse", else "recoupe"
    int labelLength = 40;
    bool onlyCurrentStratum = false;
    // Results.
    std::vector<CombinationEntry> table;
    CombinationEntry current;
};
CombinationSettings& Combinations();

// 0, or the error number shown as "Erreur : %d" (1 no variable, 2 N outside
// 1..100, 3 K outside 2..6, 4 a combination text that cannot be used). In
// mode 1 the parsed numbers become the current combination.
int CheckCombinationSettings(const SurveyDocument& doc, CombinationSettings& s);
long long CountOfCombinations(int p, int k);
// The K-combinations of 1..p in lexicographic order (for each, visit).
void EnumerateCombinations(int p, int k, const std::function<bool(const std::vector<int>&)>& visit);
// Whether the answers (category numbers) meet the combination under the rule.
bool MeetsCombination(const std::vector<int>& answers, const CombinationEntry& combination, int k, bool whole);
// Mode 1: the current combination's count. Mode 2: the table of the best
// ones (at most N + 1 entries, largest count first); false when the search
// was not run (refused or stopped before any combination).
int EvaluateCombination(SurveyDocument& doc, CombinationSettings& s);
bool FindBestCombinations(SurveyDocument& doc, CombinationSettings& s);
std::string CombinationName(const SurveyDocument& doc, const CombinationSettings& s, const CombinationEntry& e, int k);
// The result text of the last calculation of the mode.
std::string CombinationResultText(SurveyDocument& doc, CombinationSettings& s);
// "Créer la variable": the variable of the last results, its index or -1.
int AppendCombinationVariable(SurveyDocument& doc, const CombinationSettings& s);
void RegisterCombinationKind();

// IDD_280_VORANDEL1; NameConfirmed from its end.
int ShowBestCombinations(SurveyDocument& doc);

} // namespace tools

} // namespace quorin

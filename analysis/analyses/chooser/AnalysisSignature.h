#pragma once

#include <string>
#include <vector>

// What the analysis chooser derives from the chosen variables: their
// letters (F closed or scale, N numeric, T text, C code, D date), the order
// the analyses take them in, the condensed signature looked up in the
// analyses file, and which variables may be an analysis's pivot.
namespace quorin
{

// A chosen variable as the chooser sees it.
struct ChosenVariable
{
    int question = -1;
    int type = 0;
    int categoryCount = 0;
};

inline constexpr int MaxChosenVariables = 255;

char VariableLetter(int type, int chosenCount, bool scaleAsNumber);

struct Signature
{
    // The chosen variables reordered: F first, then N, then C, D and T.
    std::vector<ChosenVariable> ordered;
    std::string text;
};
Signature AnalysisSignature(const std::vector<ChosenVariable>& chosen, bool scaleAsNumber);
// "FFNNNN" -> "F*N*": for F, N and O in turn, "X*" for two or more, "X" for one.
std::string CondenseSignature(const std::string& letters);

// The indexes (in the chosen order) of the variables that may be the pivot
// of an analysis key; empty for the keys that take none.
std::vector<int> PivotCandidates(const std::string& key, const std::vector<ChosenVariable>& chosen, bool scaleAsNumber);

// The request file of the listing program: the first variable ("%d\r\n",
// 0 when none), the others "%d, " without the last ", " then "\r\n", and,
// when a stratum is current, one '0' or '1' per observation.
std::string ListingRequest(const std::vector<int>& questions, const std::vector<bool>* selectedObservations);

} // namespace quorin

#pragma once

#include "analysis/analyses/chooser/AnalysisSignature.h"
#include "platform/win/WinTypes.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

// The analysis chooser ("IDD_140_CHOIXANA", "Déterminer l'analyse"): the
// user picks variables, their signature gives up to six suggested analyses
// from the analyses file, and OK starts the chosen one on the variables.
namespace quorin
{

struct SurveyDocument;

enum ChooserControl
{
    ChooserVariables = 3,
    ChooserChosen = 4,
    ChooserAdd = 5,
    ChooserRemove = 6,
    ChooserClear = 7,
    ChooserSignature = 8,
    ChooserScaleAsNumber = 9,
    ChooserFirstRadio = 11,
    ChooserGroup = 17,
    ChooserDescription = 18,
    ChooserPivotText = 19,
    ChooserPivotCombo = 20,
    ChooserMessage = 21,
    // The type filter of the variables' list.
    ChooserTypeFilter = 25,
};

inline constexpr int ChooseAnalysisCommand = 68;

struct ChooserState
{
    std::vector<int> chosen; // question indexes, in the analyses' order
    bool scaleAsNumber = false;
    std::vector<std::string> suggestions;
    int choice = -1;
    int pivot = 0;
};
// Kept between openings.
ChooserState& TheChooserState();

// What each analysis key starts, given the chosen variables (A first);
// a key without an action here is not offered.
using AnalysisAction = std::function<int(SurveyDocument& doc, const std::vector<int>& variables)>;
std::map<std::string, AnalysisAction>& AnalysisActions();
void InstallChooserActions();
bool IsAnalysisAvailable(const std::string& key);

// The chosen variables as the signature sees them.
std::vector<ChosenVariable> DescribeChosen(const SurveyDocument& doc, const std::vector<int>& questions);
// Rebuilds the order, signature and suggestions of the state.
std::string RebuildSuggestions(const SurveyDocument& doc, ChooserState& state, const std::string& analysesFile);
// OK: the pivot swapped to the front, then the chosen key's action; its
// result (0 when nothing was started).
int StartChosenAnalysis(SurveyDocument& doc, ChooserState& state);

// The stored cross table (a, b), turned round when stored as (b, a), added
// when missing; -1 with the message when the list is full.
int FindOrAddCrossPair(SurveyDocument& doc, int a, int b, std::string* message);

// The dialog over the analyses file given (the command: the one found
// among the program's files).
int ChooseAnalysis(const std::string& analysesFile);
platform::INT_PTR ChooserProc(platform::HWND dialog, platform::UINT message, platform::WPARAM wParam,
                              platform::LPARAM lParam);

} // namespace quorin

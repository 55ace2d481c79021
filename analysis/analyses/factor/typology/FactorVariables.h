#pragma once

#include "platform/win/WinTypes.h"

#include <string>
#include <vector>

// The variables made from a factor analysis ("IDD_210_RECAF", "Créer une
// variable à partir de l'analyse factorielle"): each observation's
// coordinate on a factor (numeric), every computed coordinate at once, or
// its typology class (closed), appended to the survey.
namespace quorin
{

inline constexpr const char* FactorVariablesTemplate = "IDD_210_RECAF";
// The creation kinds.
inline constexpr int TypologyVariableKind = 8;
inline constexpr int AcpCoordinateKind = 10;
inline constexpr int McaCoordinateKind = 11;
// The axis of "Toutes les coordonnées calculées".
inline constexpr int AllComputedAxes = -1;

enum RecafControl : int
{
    RecafHorizontal = 8,
    RecafVertical = 9,
    RecafTypology = 10,
    RecafAllAxes = 11,
};

// What the last OK chose.
struct FactorVariableChoice
{
    int kind = 0;
    int axis = 0;
};
FactorVariableChoice& FactorVariableChosen();

// The question names of the analysis that the map shows (the analysed
// questions of the multiple correspondence analysis, else the criteria).
using FactorQuestionNames = std::vector<std::string>;

// The description of the new variable, at most 511 characters.
// kind 8: text 316, a blank and the result's notes; kinds 10 and 11: text
// 318 or 317 with the axis and its share, a blank and the names joined by
// ", " up to the first one that would not fit, then ".".
std::string BuildFactorVariableText(int kind, int axis, double sharePercent, const FactorQuestionNames& names,
                                    const std::string& notes);
// The class names joined by " ; " and ended by " ;", every name shortened
// by one more character (never below 12) until the list fits in 10,000.
std::string TypologyCategoryList(const std::vector<std::string>& names);
// The value of an observation on the chosen axis: 32767.0 when excluded or hidden.
double FactorCoordinateValue(int observation, int axis);

// The coordinates brought up to date, the dialog, the new variable(s);
// true when a variable was added.
bool CreateVariableFromFactors();
platform::INT_PTR RecafDialogProc(platform::HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                  platform::LPARAM lParam);
// The variable(s) of the choice appended to the open survey.
bool AppendFactorVariables(const FactorVariableChoice& choice);

} // namespace quorin

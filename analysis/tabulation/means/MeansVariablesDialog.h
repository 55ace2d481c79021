#pragma once

#include "platform/win/WinTypes.h"

// The analysis stage's "&Analyse de la variance..." (command 71): the
// variables dialog "IDD_180_PROGEVAL" in its variance mode, then the table
// of means of the two chosen variables (kind 20) in the analysis window.
namespace quorin
{

inline constexpr int VarianceCommand = 71;
inline constexpr const char* MeansVariablesTemplate = "IDD_180_PROGEVAL";

enum MeansVariablesControl : int
{
    MeansCriteriaList = 3,
    MeansFirstCombo = 5,
    MeansSecondCombo = 6,
    MeansErrorLine = 9,
    MeansCountText = 10,
    MeansClearButton = 11,
    MeansOneVariableRadio = 21,
    MeansTwoVariablesRadio = 22,
    MeansSecondLabel = 23,
    MeansCriteriaLabel = 24,
};

inline constexpr const char* MeansTableVariablesTemplate = "IDD_180_PROGEVAL1";
inline constexpr int MeansExplanation = 8;

// The kind the dialog chose last (3 the categories of one variable, 20 the
// interaction of two); 20 until the variance mode chose otherwise.
int& ChosenMeansKind();

// The dialog: mode 1 "IDD_180_PROGEVAL" (analysis of variance, both kinds
// offered), mode 0 "IDD_180_PROGEVAL1" (table of means: one variable, no
// "Variable 2", so the second variable reads as none). On OK the chosen
// questions (ChosenQuestions: the evaluated variable as rows, the second as
// columns, the criteria) and the chosen kind; 0 when cancelled.
int ChooseMeansVariables(int mode);
int ChooseVarianceVariables();
// The command: the dialog, then the table of means of the chosen kind (kind
// 3 through the analyses' services); 1 when it was shown.
int OpenVarianceCommand();

platform::INT_PTR MeansVariablesDialogProc(platform::HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                           platform::LPARAM lParam);

} // namespace quorin

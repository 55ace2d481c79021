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

// The dialog; on OK the chosen questions (ChosenQuestions: rows, columns, the
// criteria with the measured question first) and 1, else 0. The evaluation
// of one variable's categories (kind 3) belongs to the crossed means, not
// built here: its choice stays greyed and the interaction is chosen.
int ChooseVarianceVariables();
// The command: the dialog, then the table of means; 1 when it was shown.
int OpenVarianceCommand();

platform::INT_PTR MeansVariablesDialogProc(platform::HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                           platform::LPARAM lParam);

} // namespace quorin

#pragma once

#include "platform/win/WinTypes.h"

#include <string>

// "Créer une variable à partir de la corrélation" ("IDD_212_RECREG"): a new
// numeric question of the survey holding, for every observation, the value
// that the regression equation gives (kind 14) or the residual (kind 15).
namespace quorin
{

enum RegressionVariableControl : int
{
    RecComputedRadio = 5,
    RecResidualRadio = 6,
    RecTypologyRadio = 11,
};

// The label of the new variable: the text of its kind, a blank and the equation.
std::string RegressionVariableLabel(int kind);
// Prepares the new question and appends it; false when it could not be
// added (the survey is then as it was).
bool CreateRegressionVariable(int kind);
// 1 when a variable was created.
int RunRegressionVariableDialog();

platform::INT_PTR RegressionVariableProc(platform::HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                         platform::LPARAM lParam);

} // namespace quorin

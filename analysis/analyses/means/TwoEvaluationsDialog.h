#pragma once

#include "platform/win/WinTypes.h"

// The dialog that chooses the two evaluations of a battery of criteria
// ("IDD_214_CRIT2EVAL") and the command that shows their table (694).
namespace quorin
{

inline constexpr const char* TwoEvaluationsTemplate = "IDD_214_CRIT2EVAL";
inline constexpr int TwoEvaluationsCommand = 694;

enum TwoEvaluationsControl : int
{
    EvalCriteriaList = 3,
    EvalCriteriaCount = 4,
    EvalGlobalRadio = 10,
    EvalGlobalCombo = 11,
    EvalRankedRadio = 20,
    EvalRankedCombo = 21,
    EvalSecondRadio = 30,
    EvalSecondList = 31,
    EvalSecondCount = 32,
    EvalExplanation = 40,
    EvalErrorLine = 50,
};

// 1 when the dialog was accepted (the choices then hold its selection).
int ChooseTwoEvaluations();
// The two-evaluations table of the choices in the analysis window; 1 when shown.
int OpenTwoEvaluationsWindow();

platform::INT_PTR TwoEvaluationsDialogProc(platform::HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                           platform::LPARAM lParam);

} // namespace quorin

#pragma once

#include "platform/win/WinTypes.h"

#include <vector>

// The variables dialogs of the correlation of two variables (mode 0,
// "IDD_190_CRIT2CRIT") and of the multiple regression (mode 1,
// "IDD_212_CRITREGMUL"), one procedure for both, and the order dialog of
// the explanatory variables.
namespace quorin
{

inline constexpr int TwoVariablesMode = 0;
inline constexpr int RegressionMode = 1;

enum RegressionVariablesControl : int
{
    RegVarFirstCombo = 3,
    RegVarSecondCombo = 6,
    RegVarExplanation = 8,
    RegVarListLabel = 12,
    RegVarList = 13,
    RegVarClearButton = 18,
    RegVarCountText = 19,
    RegVarAllButton = 20,
    RegVarIgnoreRadio = 15,
    RegVarZeroRadio = 16,
};
enum RegressionOrderControl : int
{
    RegOrderQuestionnaireRadio = 3,
    RegOrderAbsoluteRadio = 4,
    RegOrderSignedRadio = 5,
};

// The analyses the history keeps (result kind 10 or 11 with its questions);
// the history of analyses installs it.
class CorrelationHistory
{
public:
    virtual ~CorrelationHistory() = default;
    virtual void RecordAnalysis(int kind, const std::vector<int>& questions) = 0;
};

// The dialog; on OK RegressionQuestionList() and the non-response setting are
// set, the analysis recorded, and 1 returned.
int RunVariablesDialog(int mode);
// 1 when confirmed (the order criterion is then set).
int RunOrderDialog();
// The command: the dialog, then the window of the analysis; 1 when it opened.
int OpenCorrelationAnalysis(int mode);

platform::INT_PTR RegressionVariablesProc(platform::HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                          platform::LPARAM lParam);
platform::INT_PTR RegressionOrderProc(platform::HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                      platform::LPARAM lParam);

} // namespace quorin

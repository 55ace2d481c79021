#pragma once

#include "platform/win/WinTypes.h"

// The option dialogs of the summary tables: "IDD_162_TOTBILFER" (the counts
// and percentages of the cited categories, kind 14) and
// "IDD_160_PARAMRECAPNUM" (the statistics of numeric questions, kind 13).
// OK writes the table's options and rebuilds it.
namespace quorin
{

inline constexpr const char* SummaryCountsTemplate = "IDD_162_TOTBILFER";
inline constexpr const char* NumericSummaryTemplate = "IDD_160_PARAMRECAPNUM";

enum SummaryCountsControl : int
{
    SummaryCitationsCheck = 3,
    SummaryPercentagesCheck = 4,
};

enum NumericSummaryControl : int
{
    NumericMeanCheck = 3,
    NumericMinMaxCheck = 4,
    NumericNonResponsesCheck = 5,
    NumericDeviationCheck = 6,
    NumericSumCheck = 7,
    NumericPartCheck = 8,
    NumericIgnoreRadio = 10,
    NumericZeroRadio = 11,
};

// 1 after OK (the current result rebuilt), else 0.
[[nodiscard]] int EditSummaryCounts();
[[nodiscard]] int EditNumericSummary();
// The dialog a summary table's "Valeurs" or "Tests" opens: 1 after OK, 0
// after Cancel, -1 when the table has none.
[[nodiscard]] int EditSummaryOptions(bool tests);

platform::INT_PTR SummaryCountsDialogProc(platform::HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                          platform::LPARAM lParam);
platform::INT_PTR NumericSummaryDialogProc(platform::HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                           platform::LPARAM lParam);

} // namespace quorin

#pragma once

#include "platform/win/WinTypes.h"

// The option dialogs of a table of means: the values shown ("IDD_180_TOTEVAL",
// kinds 3 and 20), the tests ("IDD_180_PARAMEVAL", kinds 3 and 20) and the
// order of the rows ("IDD_180_ORDEVAL", kind 3). Each writes the current
// result's fields and tells whether it was accepted.
namespace quorin
{

inline constexpr const char* MeansValuesTemplate = "IDD_180_TOTEVAL";
inline constexpr const char* MeansTestsTemplate = "IDD_180_PARAMEVAL";
inline constexpr const char* MeansOrderTemplate = "IDD_180_ORDEVAL";

enum MeansValuesControl : int
{
    ValuesMeansRadio = 3,
    ValuesDeviationsRadio = 4,
    ValuesCountsRadio = 5,
    ValuesIgnoreRadio = 7,
    ValuesZeroRadio = 8,
    ValuesSumsRadio = 11,
    ValuesSharesRadio = 12,
    ValuesAlwaysCheck = 20,
};

enum MeansTestsControl : int
{
    TestsCriteriaCheck = 3,
    TestsMeansCheck = 4,
    TestsFisherCheck = 5,
    TestsExplanation = 10,
    TestsLevelCombo = 20,
};

enum MeansOrderControl : int
{
    OrderDescendingRadio = 3,
    OrderAscendingRadio = 4,
    OrderTotalsRadio = 9,
    OrderSelectedRadio = 11,
};

[[nodiscard]] int EditMeansValueOptions();
[[nodiscard]] int EditMeansTestOptions();
[[nodiscard]] int OrderMeansTable();

// The order dialog's state between two openings: the descending flag.
bool& MeansOrderDescending();

platform::INT_PTR MeansValuesDialogProc(platform::HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                        platform::LPARAM lParam);
platform::INT_PTR MeansTestsDialogProc(platform::HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                       platform::LPARAM lParam);
platform::INT_PTR OrderRowsDialogProc(platform::HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                      platform::LPARAM lParam);

} // namespace quorin

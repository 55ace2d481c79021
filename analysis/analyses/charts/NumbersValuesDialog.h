#pragma once

#include "platform/win/WinTypes.h"

// "Valeurs du tableau" of a table of numbers: the statistic its cells show
// and whether a missing answer counts as 0.
namespace quorin
{

struct ResultTable;

inline constexpr const char* NumbersValuesTemplate = "IDD_180_TOTGRNUM";

// lParam: the ResultTable. OK stores the statistic and the non-responses
// and ends with 1; Cancel ends with 2.
platform::INT_PTR NumbersValuesDialogProc(platform::HWND, platform::UINT, platform::WPARAM, platform::LPARAM);
// Modal over the main window; true after OK (the caller computes the table again).
bool OpenNumbersValues(ResultTable& table);

} // namespace quorin

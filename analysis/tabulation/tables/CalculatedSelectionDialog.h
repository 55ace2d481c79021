#pragma once

#include "platform/win/WinTypes.h"

#include <string>

// The dialog "IDD_160_SELECTCALC": the rows or columns of the current result
// marked before a deletion or a regrouping, chosen in a list or by a count
// or specificity threshold.
namespace quorin
{

struct ResultTable;
struct CalculatedCriteria;

inline constexpr const char* CalculatedSelectionTemplate = "IDD_160_SELECTCALC";

// Mode bits: the axes offered, the thresholds offered, and whether the
// marks are for a deletion (else a regrouping).
enum CalculatedSelectionMode : int
{
    OfferRows = 1,
    OfferColumns = 2,
    OfferCountThreshold = 4,
    OfferSpecificityThreshold = 8,
    ForDeletion = 16,
};

enum CalculatedSelectionControl : int
{
    CalculatedList = 3,
    CalculatedRowsRadio = 4,
    CalculatedColumnsRadio = 5,
    CalculatedCountCheck = 6,
    CalculatedCountEdit = 7,
    CalculatedSpecificityCheck = 8,
    CalculatedSpecificityEdit = 9,
    CalculatedSelectButton = 10,
    CalculatedClearButton = 11,
    CalculatedCountLabel = 12,
};

// The mode a deletion or a regrouping of the kind's table opens the dialog
// in; 0 for the kinds that offer no such selection.
int CalculatedSelectionModeFor(int kind, bool deletion);

// The thresholds kept between openings (count 1, specificity 2.0 at start)
// and the number of elements the last OK marked.
CalculatedCriteria& CalculatedThresholds();
int& CalculatedMarkCount();

// The list line of element index (from 1) of the axis: its title padded to
// 25 characters, its count and, for columns or with the specificity
// offered, its specificity; "-" for what the kind lacks.
std::string CalculatedElementLine(const ResultTable& table, int axis, int index, bool withSpecificity);

// Opens the dialog on the current result; 1 after OK (LastDialogOk too),
// the chosen elements marked on their axis.
[[nodiscard]] int SelectByCalculation(int mode);

platform::INT_PTR CalculatedSelectionDialogProc(platform::HWND dialog, platform::UINT message,
                                                platform::WPARAM wParam, platform::LPARAM lParam);

} // namespace quorin

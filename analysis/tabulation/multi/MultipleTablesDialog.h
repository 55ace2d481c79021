#pragma once

#include "platform/win/WinTypes.h"

// The dialog "IDD_163_PROGTM" ("Tableaux multiples"): the kind of
// multi-question table and, for the joined, juxtaposed and broken-down
// tables, their questions; OK stores them in the multiple tables' state.
namespace quorin
{

inline constexpr const char* MultipleTablesTemplate = "IDD_163_PROGTM";

enum MultipleTablesControl : int
{
    MtLabelRows = 3,
    MtRowCombo = 4,
    MtRowList = 5,
    MtRowCount = 6,
    MtLabelColumns = 7,
    MtCategoryCombo = 8,
    MtQuestionCombo = 9,
    MtColumnList = 10,
    MtDefinitionList = 11,
    MtColumnCount = 12,
    MtAddDefinition = 13,
    MtRemoveDefinition = 14,
    MtMessage = 16,
    MtRowsNone = 21,
    MtColumnsNone = 22,
    MtDescription = 23,
    MtScaleAsNumber = 25,
    MtMenuEntry = 32,
    MtTypeCombo = 33,
    MtGroupCombo = 34,
    // 41 to 52: one button a kind.
    MtFirstKindButton = 41,
    MtLastKindButton = 52,
};

// The kind a kind button sets (0 for another id).
int KindOfButton(int id);

// The dialog over the multiple tables' state; IDOK when it was confirmed.
// For a plan it opens on kind 6 and offers only kinds 4, 5, 6 and 13.
platform::INT_PTR RunMultipleTablesDialog(bool forPlan = false);
platform::INT_PTR MultipleTablesProc(platform::HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                     platform::LPARAM lParam);

} // namespace quorin

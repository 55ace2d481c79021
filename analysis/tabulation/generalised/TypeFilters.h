#pragma once

#include "platform/win/WinTypes.h"

// The question-type filters offered in a combo ("Tous les types",
// "Variables fermées", ...): bit t - 1 of a filter admits type t.
namespace quorin
{

inline constexpr int AllTypesFilter = 255;

bool PassesTypeFilter(int type, int filter);
// Fills the combo with the filters' names, the line of filter selected.
void FillTypeFilterCombo(platform::HWND dialog, int comboId, int filter);
// The filter of the combo's selected line; current when none is.
int ReadTypeFilterCombo(platform::HWND dialog, int comboId, int current);

} // namespace quorin

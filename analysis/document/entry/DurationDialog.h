#pragma once

#include "platform/win/WinTypes.h"

// "Calculer une durée" ("IDD_280_DUREE"): the choice of the two date or time
// answers (or one and a typed value), the unit and the direction, and the new
// numeric variable computed over every observation on OK.
namespace quorin
{

struct SurveyDocument;

inline constexpr const char* DurationTemplate = "IDD_280_DUREE";

// The seven unit texts, in DurationUnit's order.
void FillDurationUnitCombo(platform::HWND dialog, int id);
// Edit 13 or combo 4 by the kind of B, and "# - #" in control 15.
void UpdateDurationPreview(platform::HWND dialog);
// 1 when the new variable was added with its values, 0 when cancelled or refused.
int RunDurationDialog(SurveyDocument& doc);
platform::INT_PTR DurationDialogProc(platform::HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                     platform::LPARAM lParam);

} // namespace quorin

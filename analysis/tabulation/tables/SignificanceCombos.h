#pragma once

#include "platform/win/WinTypes.h"

// The combo boxes through which the table dialogs show the test kinds and
// the thresholds of a kind.
namespace quorin
{

// Adds the names of statistics 0, 1 and 2 (screen texts 13134 to 13136) for
// bits 1, 2 and 4 of the mask.
void FillStatisticCombo(platform::HWND dialog, int control, int mask);
// The kind's three thresholds, then its marking threshold when not among
// them, which becomes the combo's text.
void FillThresholdCombo(platform::HWND dialog, int control, int testKind);
// The combo's text (a percentage for the kinds shown as percentages) into
// the kind's marking threshold; an empty or unreadable text changes nothing.
void ReadThresholdCombo(platform::HWND dialog, int control, int testKind);

} // namespace quorin

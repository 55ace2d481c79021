#pragma once

#include "platform/win/WinTypes.h"

// The two dialogs of the filters set apart: "Observations ayant plusieurs
// mots marqués" (co-occurrence) and "Observations les plus remarquables",
// and the filter combo of the lexicon window.
namespace quorin
{

inline constexpr const char* CooccurrenceTemplate = "IDD_200_NAVIGCOOCC";
inline constexpr const char* RemarkableTemplate = "IDD_200_NAVIGREMARQUABLE";

enum NavigationDialogControl
{
    CooccurrenceCount = 4,
    CooccurrenceActiveWord = 5,
    CooccurrenceSameSentence = 6,
    CooccurrenceDistinct = 7,
    CooccurrenceDistance = 9,
    RemarkableCountEdit = 4,
    RemarkableSmallestRadio = 5,
    RemarkableLargestRadio = 6,
    RemarkableMeasureCombo = 7,
};

// True for OK, the settings stored.
bool EditCooccurrence();
// True for OK; the remarkable set is then stale.
bool EditRemarkable();
// Fills the combo with the filter texts (0 to 7, or 0 to 5) and selects the
// current filter; in the workshop's expression mode the expression filters.
void FillFilterCombo(platform::HWND dialog, int control, bool allEntries);
// A choice in the combo: 6 and 7 open their dialog (cancelled: filter 1); the
// filter set (in expression mode the expression filter).
void ChooseNavigationFilter(int entry);

} // namespace quorin

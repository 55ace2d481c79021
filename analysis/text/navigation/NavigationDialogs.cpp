/*
 * Offers the choice of a navigation filter and runs the two dialogs that set the details of the
 * co-occurrence and remarkable filters. Both dialogs read and write the shared navigation settings
 * directly, and only on OK. The combo and the chosen entry follow the workshop's mode: in
 * expression mode they deal with the expressions' own filter, otherwise with the navigation
 * filter.
 */
#include "analysis/text/navigation/NavigationDialogs.h"

#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/dialogs/DialogLauncher.h"
#include "analysis/text/edit/Expressions.h"
#include "analysis/text/navigation/NavigationFilter.h"
#include "analysis/text/workshop/TextWorkshop.h"
#include "platform/win/Dialogs.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <algorithm>

namespace quorin
{

namespace
{

using platform::HWND;

platform::INT_PTR CooccurrenceProc(HWND dialog, platform::UINT message, platform::WPARAM wParam, platform::LPARAM)
{
    NavigationSettings& s = Navigation();
    if (message == platform::WM_INITDIALOG)
    {
        SetDlgItemIntOrBlank(dialog, CooccurrenceCount, s.minMarkedWords);
        CheckDlgItem(dialog, CooccurrenceSameSentence, s.sameSentence ? 1 : 0);
        CheckDlgItem(dialog, CooccurrenceDistinct, s.distinctMarkedWords ? 1 : 0);
        CheckDlgItem(dialog, CooccurrenceActiveWord, s.activeWordRequired ? 1 : 0);
        SetDlgItemIntOrBlank(dialog, CooccurrenceDistance, s.maxDistance);
        return 1;
    }
    if (message != platform::WM_COMMAND)
        return 0;
    // The low word holds the control's number; the high word carries a notification code and must
    // be masked off.
    const int id = static_cast<int>(wParam & 0xFFFF);
    if (id == platform::IDOK)
    {
        s.minMarkedWords = ReadDlgItemCount(dialog, CooccurrenceCount);
        s.sameSentence = IsDlgItemChecked(dialog, CooccurrenceSameSentence) != 0;
        s.distinctMarkedWords = IsDlgItemChecked(dialog, CooccurrenceDistinct) != 0;
        s.activeWordRequired = IsDlgItemChecked(dialog, CooccurrenceActiveWord) != 0;
        s.maxDistance = ReadDlgItemCount(dialog, CooccurrenceDistance);
        platform::EndDialog(dialog, platform::IDOK);
        return 1;
    }
    if (id == platform::IDCANCEL)
    {
        platform::EndDialog(dialog, platform::IDCANCEL);
        return 1;
    }
    return 0;
}

platform::INT_PTR RemarkableProc(HWND dialog, platform::UINT message, platform::WPARAM wParam, platform::LPARAM)
{
    NavigationSettings& s = Navigation();
    if (message == platform::WM_INITDIALOG)
    {
        SetDlgItemIntOrBlank(dialog, RemarkableCountEdit, s.remarkableCount);
        ClearCombo(dialog, RemarkableMeasureCombo);
        // The order matters: the entry's position, 0 to 4, is what remarkableMeasure stores. In
        // these literals a hex digit right after \xE9 would be read as part of the escape.
        for (const char* measure : {"Nombre de mots", "Nombre de mots marqu\xE9s", "Banalit\xE9 de la r\xE9ponse",
                                    "Intensit\xE9 des mots marqu\xE9s", "Richesse de la r\xE9ponse"})
            AddComboString(dialog, RemarkableMeasureCombo, measure);
        SetComboSelection(dialog, RemarkableMeasureCombo, s.remarkableMeasure);
        CheckDlgItem(dialog, s.remarkableSmallest ? RemarkableSmallestRadio : RemarkableLargestRadio, 1);
        return 1;
    }
    if (message != platform::WM_COMMAND)
        return 0;
    const int id = static_cast<int>(wParam & 0xFFFF);
    if (id == platform::IDOK)
    {
        const int measure = GetComboSelection(dialog, RemarkableMeasureCombo);
        // Anything outside 0 to 4, such as a negative result for no selection, becomes the first
        // measure.
        s.remarkableMeasure = measure >= 0 && measure <= 4 ? measure : 0;
        s.remarkableSmallest = IsDlgItemChecked(dialog, RemarkableSmallestRadio) != 0;
        s.remarkableCount = ReadDlgItemCount(dialog, RemarkableCountEdit);
        // Set on every OK, even when no value has changed.
        s.remarkableStale = true;
        platform::EndDialog(dialog, platform::IDOK);
        return 1;
    }
    if (id == platform::IDCANCEL)
    {
        platform::EndDialog(dialog, platform::IDCANCEL);
        return 1;
    }
    return 0;
}

} // namespace

bool EditCooccurrence() { return RunModalDialog(CooccurrenceTemplate, CooccurrenceProc) == platform::IDOK; }

bool EditRemarkable() { return RunModalDialog(RemarkableTemplate, RemarkableProc) == platform::IDOK; }

// Entry positions serve as filter values, both here and in ChooseNavigationFilter, so the entries
// must be added in increasing order without gaps.
void FillFilterCombo(HWND dialog, int control, bool allEntries)
{
    ClearCombo(dialog, control);
    if (Workshop().expressionMode)
    {
        for (int filter = 0; filter <= 2; filter++)
            AddComboString(dialog, control, ExpressionFilterText(filter));
        SetComboSelection(dialog, control, std::clamp(Expressions().filter, 0, 2));
        return;
    }
    const int last = allEntries ? RemarkableFilter : ActiveWordFilter;
    for (int filter = AllObservations; filter <= last; filter++)
        AddComboString(dialog, control, FilterText(filter));
    // The short list ends at ActiveWordFilter. A current filter beyond it has no entry, so
    // AnyMarkedWord is shown selected while the stored filter stays as it is.
    SetComboSelection(dialog, control, Navigation().filter <= last ? Navigation().filter : AnyMarkedWord);
}

void ChooseNavigationFilter(int entry)
{
    if (Workshop().expressionMode)
    {
        if (entry >= 0 && entry <= 2)
            Expressions().filter = entry;
        return;
    }
    // The details are asked before the filter is stored. Cancelling them does not bring back the
    // earlier filter: the entry becomes AnyMarkedWord and is stored below.
    if (entry == CooccurrenceFilter && !EditCooccurrence())
        entry = AnyMarkedWord;
    else if (entry == RemarkableFilter && !EditRemarkable())
        entry = AnyMarkedWord;
    // An entry out of range, such as -1, leaves the current filter unchanged.
    if (entry >= AllObservations && entry <= RemarkableFilter)
        Navigation().filter = entry;
}

} // namespace quorin

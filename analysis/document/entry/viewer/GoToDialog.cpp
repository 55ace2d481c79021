/*
 * Runs the modal dialog that picks the observation to show next and leaves the answer in
 * TheGoToChoices(). RunGoToDialog hands the address of a GoToDialogState to the dialog procedure;
 * GoToInit fills the controls from the last choices, GoToCommand keeps them consistent as the user
 * edits, and GoToConfirm turns them into a target. Going by value or by profile passes through the
 * document's active filter and FindNextObservation, so OK can also replace that filter and change
 * the restrictions held in TheNavigation().
 */
#include "analysis/document/entry/viewer/GoToDialog.h"

#include "analysis/document/questionnaire/QuestionCombo.h"
#include "analysis/document/questionnaire/QuestionLists.h"
#include "analysis/document/selection/Selection.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/document/entry/viewer/ObservationNavigation.h"
#include "analysis/document/exchange/DelimitedImport.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/dialogs/DialogLauncher.h"
#include "core/que/QuestionnaireRecords.h"
#include "platform/win/Dialogs.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <algorithm>
#include <memory>

namespace quorin
{

namespace
{

using platform::HWND;

// CheckRadioButton is given the range from GoToByNumber to GoToByProfile, so these two must stay
// the lowest and highest ids of the three radio buttons.
constexpr int GoToByNumber = 3;
constexpr int GoToNumberField = 4;
constexpr int GoToStratumBox = 5;
constexpr int GoToProfileBox = 6;
constexpr int GoToValueField = 7;
constexpr int GoToByValue = 8;
constexpr int GoToByProfile = 13;
constexpr int GoToProfileText = 14;
constexpr int GoToQuestionCombo = 17;
constexpr std::size_t GoToValueLimit = 255;

// Lives on the stack of RunGoToDialog; the dialog procedure reaches it through the pointer kept in
// the dialog's DWL_USER slot.
struct GoToDialogState
{
    SurveyDocument* doc = nullptr;
    // Zero-based, while the number field shows it plus one.
    int current = 0;
    int flags = 0;
    // Set once the value or the question is edited; GoToConfirm then computes the filter
    // membership again even if the mode is the same.
    bool profileChanged = false;
};

// Reverse of GoToChosenMode: 1 gives GoToByValue, 2 gives GoToByProfile, and 0 or an unexpected
// mode falls back to the number.
int GoToRadioOfMode(int mode) { return mode == 1 ? GoToByValue : mode == 2 ? GoToByProfile : GoToByNumber; }

// Only two of the radio buttons are tested; the number is the answer when neither is checked.
int GoToChosenRadio(HWND dialog)
{
    for (int id : {GoToByValue, GoToByProfile})
        if (IsDlgItemChecked(dialog, id))
            return id;
    return GoToByNumber;
}

void GoToEnable(HWND dialog, int id, bool enabled) { platform::EnableWindow(platform::GetDlgItem(dialog, id), enabled); }

// The result is also 0 when no question has type 6 or 7, even in a document without questions, so
// the caller checks QuestionCount() before selecting it.
int GoToFirstTextOrCode(const SurveyDocument& doc)
{
    for (int q = 0; q < doc.QuestionCount(); q++)
        if (doc.Question(q).Type == 6 || doc.Question(q).Type == 7)
            return q;
    return 0;
}

// Derives the enabled state from the controls themselves, so it has to run after each change of
// radio button or question. The value field also needs a question selected in the combo.
void GoToUpdate(HWND dialog, GoToDialogState& s)
{
    const int choice = GoToChosenRadio(dialog);
    GoToEnable(dialog, GoToNumberField, choice == GoToByNumber);
    GoToEnable(dialog, GoToQuestionCombo, choice == GoToByValue);
    GoToEnable(dialog, GoToValueField,
               choice == GoToByValue && GetComboSelection(dialog, GoToQuestionCombo) >= 0);
    GoToEnable(dialog, GoToProfileText, choice == GoToByProfile);
    GoToEnable(dialog, GoToProfileBox, choice != GoToByNumber);
    const SelectionState& selection = s.doc->selection;
    // With flag 4 GoToInit has already hidden this box; without the test it would come back
    // whenever the document has strata.
    if ((s.flags & 4) == 0)
        platform::ShowWindow(platform::GetDlgItem(dialog, GoToStratumBox),
                             selection.strata.empty() ? platform::SW_HIDE : platform::SW_SHOW);
    GoToEnable(dialog, GoToStratumBox, selection.currentStratum != 0);
}

void GoToInit(HWND dialog, GoToDialogState& s)
{
    SurveyDocument& doc = *s.doc;
    GoToChoices& choices = TheGoToChoices();
    // Cancel therefore leaves the current observation as the target.
    choices.target = s.current;
    platform::CheckRadioButton(dialog, GoToByNumber, GoToByProfile, GoToRadioOfMode(choices.mode));
    SetDlgItemString(dialog, GoToNumberField, std::to_string(s.current + 1));
    (void)CheckDlgItem(dialog, GoToProfileBox, TheNavigation().restrictToProfile ? 1 : 0);
    (void)CheckDlgItem(dialog, GoToStratumBox, doc.selection.currentStratum != 0 ? 1 : 0);
    // All questions in document order, so that a combo position serves as a question index here
    // and in GoToConfirm.
    std::vector<int> every(static_cast<std::size_t>(doc.QuestionCount()));
    for (int q = 0; q < doc.QuestionCount(); q++)
        every[static_cast<std::size_t>(q)] = q;
    (void)MakeQuestionCombo(doc, dialog, GoToQuestionCombo, every);
    // The choices outlive a document, so the remembered question may not exist in this one.
    const int question = IsValidQuestionIndex(doc, choices.question) ? choices.question : GoToFirstTextOrCode(doc);
    if (doc.QuestionCount() > 0)
        (void)SetComboSelection(dialog, GoToQuestionCombo, question);
    SetDlgItemString(dialog, GoToValueField, choices.value);
    if (doc.selection.activeFilter)
        SetDlgItemString(dialog, GoToProfileText, DescribeFilter(doc, *doc.selection.activeFilter));
    if (s.flags & 4)
        for (int id : {GoToProfileBox, GoToStratumBox})
            platform::ShowWindow(platform::GetDlgItem(dialog, id), platform::SW_HIDE);
    GoToUpdate(dialog, s);
}

int GoToChosenMode(HWND dialog)
{
    const int choice = GoToChosenRadio(dialog);
    return choice == GoToByValue ? 1 : choice == GoToByProfile ? 2 : 0;
}

// OK: false keeps the dialog open (no profile to go by).
bool GoToConfirm(HWND dialog, GoToDialogState& s)
{
    SurveyDocument& doc = *s.doc;
    GoToChoices& choices = TheGoToChoices();
    const int mode = GoToChosenMode(dialog);
    // Question and value are kept even when the dialog then stays open; choices.mode changes only
    // on success, so the comparison below still sees the last confirmed mode.
    choices.question = GetComboSelection(dialog, GoToQuestionCombo);
    std::string value;
    (void)GetDlgItemString(dialog, GoToValueField, &value, static_cast<int>(GoToValueLimit) + 1);
    choices.value = value;
    NavigationState& navigation = TheNavigation();
    if (mode == 0)
    {
        std::string number;
        (void)GetDlgItemString(dialog, GoToNumberField, &number, 32);
        const long typed = std::strtol(number.c_str(), nullptr, 10);
        // With 50 observations, 12 gives index 11 and 80 gives 49. An empty or non-numeric field
        // reads as 0, becomes -1 and is raised to 0.
        choices.target = static_cast<int>(std::clamp<long>(typed - 1, 0, std::max(0, doc.observationCount - 1)));
        navigation.restrictToProfile = false;
    }
    else
    {
        // Going by value replaces the document's active filter, and does so before the test below
        // because there may be no filter until then.
        if (mode == 1)
            (void)MakeValueCondition(doc, choices.question, choices.value);
        if (!HasActiveFilter(doc))
            return false;
        // The search reads the membership through NavigationShows, so it is refreshed first. By
        // value the filter has just been rewritten; by profile, an unchanged mode without edits
        // reuses what was computed before.
        if (mode != choices.mode || s.profileChanged || mode == 1)
            (void)ComputeFilterMembership(doc);
        navigation.restrictToProfile = IsDlgItemChecked(dialog, GoToProfileBox) != 0;
        // restrictToProfile is set first because the search obeys it. Bit 4 concerns only this
        // dialog and is removed from the flags. The search wraps, so the current observation is
        // tried last.
        choices.target = FindNextObservation(doc, s.current, s.flags & ~4, NavigateForwardWrapping);
    }
    choices.mode = mode;
    navigation.restrictToStratum = IsDlgItemChecked(dialog, GoToStratumBox) != 0;
    return true;
}

void GoToCommand(HWND dialog, GoToDialogState& s, int id, unsigned code)
{
    switch (id)
    {
    case GoToByNumber:
    case GoToByValue: GoToUpdate(dialog, s); break;
    case GoToByProfile:
        // Without a profile there is nothing to go by: back to the value.
        if (!HasActiveFilter(*s.doc))
            platform::CheckRadioButton(dialog, GoToByNumber, GoToByProfile, GoToByValue);
        GoToUpdate(dialog, s);
        break;
    case GoToValueField:
    case GoToQuestionCombo:
        // These controls send other notifications too, such as focus changes; reacting to those
        // would tick the profile box without any edit.
        if ((id == GoToValueField && code == platform::EN_CHANGE) ||
            (id == GoToQuestionCombo && code == platform::CBN_SELCHANGE))
        {
            (void)CheckDlgItem(dialog, GoToProfileBox, 1);
            s.profileChanged = true;
            GoToUpdate(dialog, s);
        }
        break;
    case platform::IDOK:
        if (GoToConfirm(dialog, s))
            platform::EndDialog(dialog, platform::IDOK);
        break;
    case platform::IDCANCEL: platform::EndDialog(dialog, platform::IDCANCEL); break;
    default: break;
    }
}

platform::INT_PTR GoToDialogProc(HWND dialog, platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam)
{
    if (message == platform::WM_INITDIALOG)
    {
        // Stored before GoToInit, since filling the controls can already send WM_COMMAND to this
        // procedure.
        platform::SetWindowLongPtr(dialog, platform::DWL_USER, lParam);
        GoToInit(dialog, *reinterpret_cast<GoToDialogState*>(lParam));
        return 1;
    }
    // Still null for messages that arrive before WM_INITDIALOG.
    auto* s = reinterpret_cast<GoToDialogState*>(platform::GetWindowLongPtr(dialog, platform::DWL_USER));
    if (message != platform::WM_COMMAND || s == nullptr)
        return 0;
    GoToCommand(dialog, *s, platform::LOWORD(wParam), platform::HIWORD(wParam));
    return 1;
}

} // namespace

GoToChoices& TheGoToChoices()
{
    static GoToChoices choices;
    return choices;
}

int MakeValueCondition(SurveyDocument& doc, int q, const std::string& text)
{
    SelectionState& selection = doc.selection;
    if (!selection.activeFilter)
        selection.activeFilter = std::make_unique<FilterRecord>();
    FilterRecord& filter = *selection.activeFilter;
    // Any other conditions of the profile that was active are dropped; the one left is reset
    // before it is filled.
    filter.conditions.resize(1);
    FilterCondition& c = filter.conditions[0];
    ResetCondition(c);
    // Switched on before the checks, so a return of 0 leaves an active filter holding just the
    // reset condition.
    selection.filterActive = true;
    if (!IsValidQuestionIndex(doc, q))
        return 0;
    c.Variable = q;
    const int type = doc.Question(q).Type;
    if (type == 1 || type == 2 || type == 3)
    {
        const int k = FindCategoryByLabel(doc, q, text, false);
        // The category number is used directly as an index into Modalites: category 3 sets entry
        // 3. Zero or less means the label was not found, and the upper bound keeps the write
        // inside the table.
        if (k <= 0 || k >= static_cast<int>(c.Modalites.size()))
            return 0;
        c.Modalites[static_cast<std::size_t>(k)] = 1;
        return 1;
    }
    // Types 4 and 5 differ from the remaining types only by this flag; the text goes into Parmi
    // either way, cut to GoToValueLimit characters.
    if (type == 4 || type == 5)
        c.Numerique = 1;
    c.Parmi.Set(text.substr(0, GoToValueLimit).c_str());
    return 1;
}

int RunGoToDialog(SurveyDocument& doc, int currentObservation, int flags)
{
    // A local is enough because the modal call returns only once the dialog has closed. Any result
    // other than IDOK counts as not confirmed.
    GoToDialogState state;
    state.doc = &doc;
    state.current = currentObservation;
    state.flags = flags;
    return RunModalDialog("IDD_300_ATTEINDRE1", GoToDialogProc, reinterpret_cast<platform::LPARAM>(&state)) ==
                   platform::IDOK
               ? 1
               : 0;
}

} // namespace quorin

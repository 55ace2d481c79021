/*
 * Lets the user choose the criteria, the mode and the number of classes, and writes them to the
 * caller's settings. RunClassCriteriaDialog passes a state object to the dialog procedure, which
 * keeps its address with the window and hands it to the helpers. OK gathers the controls into a
 * plain choice, has CheckClassCriteriaChoice judge it without touching the dialog, and either
 * shows the refusal or stores the rest and closes.
 */
#include "analysis/analyses/classify/CriteriaDialog.h"

#include "analysis/analyses/classify/ClassificationRuns.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/document/questionnaire/QuestionCombo.h"
#include "analysis/document/questionnaire/QuestionLists.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/dialogs/DialogLauncher.h"
#include "analysis/shell/draw/Colors.h"
#include "analysis/shell/messages/Messages.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "core/que/QuestionnaireRecords.h"
#include "platform/controls/Static.h"
#include "platform/win/Dialogs.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <algorithm>

namespace quorin
{

namespace
{

using platform::HWND;

// Lives on the stack of RunClassCriteriaDialog, which is long enough because the dialog is modal.
struct ClassCriteriaDialogState
{
    SurveyDocument* doc = nullptr;
    ClassificationSettings* settings = nullptr;
    // The question index behind each line of the criteria list, in the same order; a list position
    // means nothing without it.
    std::vector<int> listed;
    // The same for the partition combo, filled once when the dialog starts.
    std::vector<int> partitions;
};

// Bit Type - 1 of the mask admits a type: type 4 tests 1 << 3 = 0x08, which 0x18 contains. The
// range test comes first, so the shift stays between 0 and 7.
bool AdmittedAsCriterion(const SurveyDocument& doc, int q, unsigned mask)
{
    const QuestionRecord& question = doc.Question(q);
    if (question.Type < 1 || question.Type > 8 || (mask & (1u << (question.Type - 1))) == 0)
        return false;
    // Only single-answer closed questions among the closed ones of the criteria.
    return mask == PartitionTypeMask || question.Type != 1 || question.MaxReponses <= 1;
}

std::vector<int> SelectedCriteria(HWND dialog, const ClassCriteriaDialogState& s)
{
    std::vector<int> chosen;
    // Only a positive answer counts as selected, so a negative one is not taken for a choice.
    for (int i = 0; i < static_cast<int>(s.listed.size()); i++)
        if (IsListItemSelected(dialog, ClassCriteriaList, i) > 0)
            chosen.push_back(s.listed[static_cast<std::size_t>(i)]);
    return chosen;
}

void ShowCriteriaCount(HWND dialog)
{
    SetDlgItemString(dialog, ClassCriteriaCount, SelectionCountText(GetListSelectedCount(dialog, ClassCriteriaList)));
}

// Rebuilds the list for the chosen type and selects again the questions in selected that are still
// admitted. These are question indexes and not list positions, which change with the type.
void FillCriteriaList(HWND dialog, ClassCriteriaDialogState& s, const std::vector<int>& selected)
{
    (void)ClearList(dialog, ClassCriteriaList);
    s.listed.clear();
    // With nothing selected in the combo, type 0 applies.
    const unsigned mask = ClassCriteriaTypeMask(std::max(0, GetComboSelection(dialog, ClassCriteriaTypeCombo)));
    for (int q = 0; q < s.doc->QuestionCount(); q++)
        if (AdmittedAsCriterion(*s.doc, q, mask))
        {
            s.listed.push_back(q);
            (void)AddListString(dialog, ClassCriteriaList, GetQuestionListLabel(*s.doc, q));
        }
    for (int i = 0; i < static_cast<int>(s.listed.size()); i++)
        if (std::find(selected.begin(), selected.end(), s.listed[static_cast<std::size_t>(i)]) != selected.end())
            (void)SelectListItems(dialog, ClassCriteriaList, i, true);
    ShowCriteriaCount(dialog);
}

void EnableCriteriaByMode(HWND dialog)
{
    const bool partition = IsDlgItemChecked(dialog, ClassCriteriaPartitionRadio) != 0;
    const bool classes = IsDlgItemChecked(dialog, ClassCriteriaClassesRadio) != 0;
    (void)EnableDlgItemIf(dialog, ClassCriteriaPartitionCombo, partition);
    (void)EnableDlgItemIf(dialog, ClassCriteriaClassCount, classes);
    (void)EnableDlgItemIf(dialog, ClassCriteriaClassesLabel, classes);
}

// Checking a button from code sends no click, so the fields that depend on the mode are enabled or
// disabled here explicitly.
void CheckCriteriaMode(HWND dialog, int mode)
{
    (void)CheckDlgItem(dialog, ClassCriteriaAutomaticRadio, mode == AutomaticSearchMode);
    (void)CheckDlgItem(dialog, ClassCriteriaClassesRadio, mode == ClassCountMode);
    (void)CheckDlgItem(dialog, ClassCriteriaPartitionRadio, mode == PartitionMode);
    EnableCriteriaByMode(dialog);
}

void InitCriteriaDialog(HWND dialog, ClassCriteriaDialogState& s)
{
    const ClassificationSettings& settings = *s.settings;
    // The order of these three texts fixes the meaning of the combo's index, which serves directly
    // as criteriaType from 0 to 2. The selection must be set before FillCriteriaList, which reads
    // it.
    for (int id = 13375; id <= 13377; id++)
        AddComboString(dialog, ClassCriteriaTypeCombo, LoadScreenString(id));
    (void)SetComboSelection(dialog, ClassCriteriaTypeCombo, std::clamp(settings.criteriaType, 0, 2));
    FillCriteriaList(dialog, s, settings.criteria);
    (void)CheckDlgItem(dialog, ClassCriteriaCheckNonResponses, settings.ignoreNonResponses ? 1 : 0);
    for (int q = 0; q < s.doc->QuestionCount(); q++)
        if (AdmittedAsCriterion(*s.doc, q, PartitionTypeMask))
            s.partitions.push_back(q);
    (void)MakeQuestionCombo(*s.doc, dialog, ClassCriteriaPartitionCombo, s.partitions);
    // A partition question that is no longer offered, or was never chosen, falls back to the first
    // line.
    const auto at = std::find(s.partitions.begin(), s.partitions.end(), settings.partitionQuestion);
    (void)SetComboSelection(dialog, ClassCriteriaPartitionCombo,
                            at == s.partitions.end() ? 0 : static_cast<int>(at - s.partitions.begin()));
    SetDlgItemNumber(dialog, ClassCriteriaClassCount, settings.classCount);
    CheckCriteriaMode(dialog, settings.mode);
    (void)HideDlgItem(dialog, ClassCriteriaError);
}

// Only shows the reason; the dialog stays open for another try, and AcceptCriteria hides the
// message again.
void RefuseCriteria(HWND dialog, int text)
{
    PlayAlertSound(3);
    SetDlgItemString(dialog, ClassCriteriaError, LoadScreenString(text));
    (void)ShowDlgItem(dialog, ClassCriteriaError);
}

void AcceptCriteria(HWND dialog, ClassCriteriaDialogState& s)
{
    ClassificationSettings& settings = *s.settings;
    (void)HideDlgItem(dialog, ClassCriteriaError);
    ClassCriteriaChoice choice;
    const std::vector<int> criteria = SelectedCriteria(dialog, s);
    choice.criteriaCount = static_cast<int>(criteria.size());
    choice.ignoreNonResponses = IsDlgItemChecked(dialog, ClassCriteriaCheckNonResponses) != 0;
    // Partition mode is what remains when neither of the first two buttons is checked.
    choice.mode = IsDlgItemChecked(dialog, ClassCriteriaAutomaticRadio) ? AutomaticSearchMode
                  : IsDlgItemChecked(dialog, ClassCriteriaClassesRadio) ? ClassCountMode
                                                                   : PartitionMode;
    int typed = 0;
    // An unreadable count becomes 0, which is refused only if the mode is a fixed number of
    // classes.
    choice.typedClassCount = ReadDlgItemInt(dialog, ClassCriteriaClassCount, &typed) ? typed : 0;
    const int at = GetComboSelection(dialog, ClassCriteriaPartitionCombo);
    choice.partitionQuestion =
        at >= 0 && at < static_cast<int>(s.partitions.size()) ? s.partitions[static_cast<std::size_t>(at)] : -1;
    if (choice.partitionQuestion >= 0)
        choice.partitionCategories = s.doc->Question(choice.partitionQuestion).NbModalites;
    // The non-response rule and the criteria are kept even when refused.
    settings.ignoreNonResponses = choice.ignoreNonResponses;
    settings.criteria = criteria;
    settings.criteriaType = std::max(0, GetComboSelection(dialog, ClassCriteriaTypeCombo));
    int k = 0;
    // The mode, the partition question and the class count are stored only once this check has
    // passed.
    if (const int refusal = CheckClassCriteriaChoice(choice, &k); refusal != 0)
    {
        RefuseCriteria(dialog, refusal);
        return;
    }
    settings.mode = choice.mode;
    settings.partitionQuestion = choice.partitionQuestion;
    // The automatic search keeps the count typed for the next opening.
    settings.classCount = k;
    (void)platform::EndDialog(dialog, platform::IDOK);
}

} // namespace

// Bit n stands for question type n + 1, so 0x18 (bits 3 and 4) admits types 4 and 5. Unknown
// values, negative ones included, get the mask of type 0.
unsigned ClassCriteriaTypeMask(int criteriaType)
{
    switch (criteriaType)
    {
    case 1:
        return 0x19; // 1, 4, 5
    case 2:
        return 0x11; // 1, 5
    default:
        return 0x18; // 4, 5
    }
}

// Returns 0 when the choice holds, else the number of the screen text that explains the refusal.
// The count in k is to be used only after a 0.
int CheckClassCriteriaChoice(const ClassCriteriaChoice& choice, int* k)
{
    if (choice.criteriaCount <= 0 || choice.criteriaCount > MaxClassificationCriteria)
        return 9403;
    if (choice.mode == PartitionMode && choice.partitionQuestion < 0)
        return 9401;
    if (choice.mode == ClassCountMode &&
        (choice.typedClassCount < 2 || choice.typedClassCount > MaxClassificationClasses))
        return 9402;
    // A partition sets the count itself, with one more class for non-responses unless they are
    // ignored: 5 categories give 6 classes, or 5. A single category passes with non-responses (2)
    // and is refused without (1). In the other modes the typed count is brought into range, so an
    // automatic search with nothing typed keeps 2.
    if (choice.mode == PartitionMode)
    {
        *k = choice.partitionCategories + (choice.ignoreNonResponses ? 0 : 1);
        if (*k < 2 || *k > MaxClassificationClasses)
            return 9402;
    }
    else
        *k = std::clamp(choice.typedClassCount, 2, MaxClassificationClasses);
    return 0;
}

platform::INT_PTR ClassCriteriaDialogProc(HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                     platform::LPARAM lParam)
{
    if (message == platform::WM_INITDIALOG)
    {
        // Stored before anything else, since every later command finds its state through this
        // pointer.
        platform::SetWindowLongPtr(dialog, platform::DWL_USER, lParam);
        InitCriteriaDialog(dialog, *reinterpret_cast<ClassCriteriaDialogState*>(lParam));
        return 1;
    }
    // The refusals in the alert colour.
    if (message == platform::WM_CTLCOLORSTATIC)
        return platform::ColourStaticsText(wParam, lParam, {ClassCriteriaError}, GetPaletteColor(-2));
    auto* s = reinterpret_cast<ClassCriteriaDialogState*>(platform::GetWindowLongPtr(dialog, platform::DWL_USER));
    // Messages can arrive before WM_INITDIALOG, when the pointer is still null.
    if (message != platform::WM_COMMAND || s == nullptr)
        return 0;
    const int id = platform::LOWORD(wParam);
    const int code = platform::HIWORD(wParam);
    switch (id)
    {
    case platform::IDOK:
        AcceptCriteria(dialog, *s);
        return 1;
    case platform::IDCANCEL:
        (void)platform::EndDialog(dialog, platform::IDCANCEL);
        return 1;
    case ClassCriteriaTypeCombo:
        // The selected questions are collected before the call clears the list, so those that fit
        // the new type stay selected.
        if (code == platform::CBN_SELCHANGE)
            FillCriteriaList(dialog, *s, SelectedCriteria(dialog, *s));
        return 1;
    case ClassCriteriaAll:
    case ClassCriteriaClear:
        (void)SelectListItems(dialog, ClassCriteriaList, -1, id == ClassCriteriaAll);
        // Selecting lines from code does not notify the dialog, so the count is refreshed here.
        ShowCriteriaCount(dialog);
        return 1;
    case ClassCriteriaList:
        ShowCriteriaCount(dialog);
        return 1;
    case ClassCriteriaAutomaticRadio:
    case ClassCriteriaClassesRadio:
    case ClassCriteriaPartitionRadio:
        EnableCriteriaByMode(dialog);
        return 1;
    default:
        return 0;
    }
}

// True only when OK was accepted. After a refused OK followed by Cancel, the criteria, their type
// and the non-response rule have already changed in settings.
bool RunClassCriteriaDialog(SurveyDocument& doc, ClassificationSettings& settings)
{
    ClassCriteriaDialogState state;
    state.doc = &doc;
    state.settings = &settings;
    return RunModalDialog("IDD_213_VARNUEES", ClassCriteriaDialogProc, reinterpret_cast<platform::LPARAM>(&state)) ==
           platform::IDOK;
}

} // namespace quorin

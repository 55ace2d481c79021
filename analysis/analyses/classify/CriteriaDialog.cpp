#include "analysis/analyses/classify/CriteriaDialog.h"

#include "analysis/analyses/classify/ClassificationRuns.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/document/questionnaire/QuestionLists.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/dialogs/DialogLauncher.h"
#include "analysis/shell/messages/Messages.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "core/que/QuestionnaireRecords.h"
#include "platform/win/Dialogs.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <algorithm>

namespace quorin
{

namespace
{

using platform::HWND;

struct CriteriaDialogState
{
    SurveyDocument* doc = nullptr;
    ClassificationSettings* settings = nullptr;
    std::vector<int> listed;
    std::vector<int> partitions;
};

bool AdmittedAsCriterion(const SurveyDocument& doc, int q, unsigned mask)
{
    const QuestionRecord& question = doc.Question(q);
    if (question.Type < 1 || question.Type > 8 || (mask & (1u << (question.Type - 1))) == 0)
        return false;
    // Only single-answer closed questions among the closed ones of the criteria.
    return mask == PartitionTypeMask || question.Type != 1 || question.MaxReponses <= 1;
}

std::vector<int> SelectedCriteria(HWND dialog, const CriteriaDialogState& s)
{
    std::vector<int> chosen;
    for (int i = 0; i < static_cast<int>(s.listed.size()); i++)
        if (IsListItemSelected(dialog, CriteriaList, i) > 0)
            chosen.push_back(s.listed[static_cast<std::size_t>(i)]);
    return chosen;
}

void ShowCriteriaCount(HWND dialog)
{
    SetDlgItemString(dialog, CriteriaCount, SelectionCountText(GetListSelectedCount(dialog, CriteriaList)));
}

void FillCriteriaList(HWND dialog, CriteriaDialogState& s, const std::vector<int>& selected)
{
    (void)ClearList(dialog, CriteriaList);
    s.listed.clear();
    const unsigned mask = CriteriaTypeMask(std::max(0, GetComboSelection(dialog, CriteriaTypeCombo)));
    for (int q = 0; q < s.doc->QuestionCount(); q++)
        if (AdmittedAsCriterion(*s.doc, q, mask))
        {
            s.listed.push_back(q);
            (void)AddListString(dialog, CriteriaList, GetQuestionListLabel(*s.doc, q));
        }
    for (int i = 0; i < static_cast<int>(s.listed.size()); i++)
        if (std::find(selected.begin(), selected.end(), s.listed[static_cast<std::size_t>(i)]) != selected.end())
            (void)SelectListItems(dialog, CriteriaList, i, true);
    ShowCriteriaCount(dialog);
}

void EnableCriteriaByMode(HWND dialog)
{
    const bool partition = IsDlgItemChecked(dialog, CriteriaPartitionRadio) != 0;
    const bool classes = IsDlgItemChecked(dialog, CriteriaClassesRadio) != 0;
    (void)EnableDlgItemIf(dialog, CriteriaPartitionCombo, partition);
    (void)EnableDlgItemIf(dialog, CriteriaClassCount, classes);
    (void)EnableDlgItemIf(dialog, CriteriaClassesLabel, classes);
}

void CheckCriteriaMode(HWND dialog, int mode)
{
    (void)CheckDlgItem(dialog, CriteriaAutomaticRadio, mode == AutomaticSearchMode);
    (void)CheckDlgItem(dialog, CriteriaClassesRadio, mode == ClassCountMode);
    (void)CheckDlgItem(dialog, CriteriaPartitionRadio, mode == PartitionMode);
    EnableCriteriaByMode(dialog);
}

void InitCriteriaDialog(HWND dialog, CriteriaDialogState& s)
{
    const ClassificationSettings& settings = *s.settings;
    for (int id = 13375; id <= 13377; id++)
        AddComboString(dialog, CriteriaTypeCombo, LoadScreenString(id));
    (void)SetComboSelection(dialog, CriteriaTypeCombo, std::clamp(settings.criteriaType, 0, 2));
    FillCriteriaList(dialog, s, settings.criteria);
    (void)CheckDlgItem(dialog, CriteriaCheckNonResponses, settings.ignoreNonResponses ? 1 : 0);
    for (int q = 0; q < s.doc->QuestionCount(); q++)
        if (AdmittedAsCriterion(*s.doc, q, PartitionTypeMask))
        {
            s.partitions.push_back(q);
            AddComboString(dialog, CriteriaPartitionCombo, GetQuestionListLabel(*s.doc, q));
        }
    const auto at = std::find(s.partitions.begin(), s.partitions.end(), settings.partitionQuestion);
    (void)SetComboSelection(dialog, CriteriaPartitionCombo,
                            at == s.partitions.end() ? 0 : static_cast<int>(at - s.partitions.begin()));
    SetDlgItemNumber(dialog, CriteriaClassCount, settings.classCount);
    CheckCriteriaMode(dialog, settings.mode);
    (void)HideDlgItem(dialog, CriteriaError);
}

void RefuseCriteria(HWND dialog, int text)
{
    PlayAlertSound(3);
    SetDlgItemString(dialog, CriteriaError, LoadScreenString(text));
    (void)ShowDlgItem(dialog, CriteriaError);
}

void AcceptCriteria(HWND dialog, CriteriaDialogState& s)
{
    ClassificationSettings& settings = *s.settings;
    (void)HideDlgItem(dialog, CriteriaError);
    CriteriaChoice choice;
    const std::vector<int> criteria = SelectedCriteria(dialog, s);
    choice.criteriaCount = static_cast<int>(criteria.size());
    choice.ignoreNonResponses = IsDlgItemChecked(dialog, CriteriaCheckNonResponses) != 0;
    choice.mode = IsDlgItemChecked(dialog, CriteriaAutomaticRadio) ? AutomaticSearchMode
                  : IsDlgItemChecked(dialog, CriteriaClassesRadio) ? ClassCountMode
                                                                   : PartitionMode;
    int typed = 0;
    choice.typedClassCount = ReadDlgItemInt(dialog, CriteriaClassCount, &typed) ? typed : 0;
    const int at = GetComboSelection(dialog, CriteriaPartitionCombo);
    choice.partitionQuestion =
        at >= 0 && at < static_cast<int>(s.partitions.size()) ? s.partitions[static_cast<std::size_t>(at)] : -1;
    if (choice.partitionQuestion >= 0)
        choice.partitionCategories = s.doc->Question(choice.partitionQuestion).NbModalites;
    // The non-response rule and the criteria are kept even when refused.
    settings.ignoreNonResponses = choice.ignoreNonResponses;
    settings.criteria = criteria;
    settings.criteriaType = std::max(0, GetComboSelection(dialog, CriteriaTypeCombo));
    int k = 0;
    if (const int refusal = CheckCriteriaChoice(choice, &k); refusal != 0)
    {
        RefuseCriteria(dialog, refusal);
        return;
    }
    settings.mode = choice.mode;
    settings.partitionQuestion = choice.partitionQuestion;
    if (choice.mode == ClassCountMode)
        settings.classCount = k;
    else if (choice.mode == PartitionMode)
        settings.classCount = k;
    (void)platform::EndDialog(dialog, platform::IDOK);
}

} // namespace

unsigned CriteriaTypeMask(int criteriaType)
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

int CheckCriteriaChoice(const CriteriaChoice& choice, int* k)
{
    if (choice.criteriaCount <= 0 || choice.criteriaCount > MaxClassificationCriteria)
        return 9403;
    if (choice.mode == PartitionMode && choice.partitionQuestion < 0)
        return 9401;
    if (choice.mode == ClassCountMode &&
        (choice.typedClassCount < 2 || choice.typedClassCount > MaxClassificationClasses))
        return 9402;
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

platform::INT_PTR CriteriaDialogProc(HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                     platform::LPARAM lParam)
{
    if (message == platform::WM_INITDIALOG)
    {
        platform::SetWindowLongPtr(dialog, platform::DWL_USER, lParam);
        InitCriteriaDialog(dialog, *reinterpret_cast<CriteriaDialogState*>(lParam));
        return 1;
    }
    auto* s = reinterpret_cast<CriteriaDialogState*>(platform::GetWindowLongPtr(dialog, platform::DWL_USER));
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
    case CriteriaTypeCombo:
        if (code == platform::CBN_SELCHANGE)
            FillCriteriaList(dialog, *s, SelectedCriteria(dialog, *s));
        return 1;
    case CriteriaAll:
    case CriteriaClear:
        (void)SelectListItems(dialog, CriteriaList, -1, id == CriteriaAll);
        ShowCriteriaCount(dialog);
        return 1;
    case CriteriaList:
        ShowCriteriaCount(dialog);
        return 1;
    case CriteriaAutomaticRadio:
    case CriteriaClassesRadio:
    case CriteriaPartitionRadio:
        EnableCriteriaByMode(dialog);
        return 1;
    default:
        return 0;
    }
}

bool RunCriteriaDialog(SurveyDocument& doc, ClassificationSettings& settings)
{
    CriteriaDialogState state;
    state.doc = &doc;
    state.settings = &settings;
    return RunModalDialog("IDD_213_VARNUEES", CriteriaDialogProc, reinterpret_cast<platform::LPARAM>(&state)) ==
           platform::IDOK;
}

} // namespace quorin

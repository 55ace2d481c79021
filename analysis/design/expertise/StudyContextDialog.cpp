// The study-context dialog IDD_001_CHECK1: the four context lists, the
// collection (questionnaires distributed, nature, quotas) and the three key
// variables; OK stores them in the context of the run.
#include "analysis/design/expertise/ExpertiseNeighbours.h"
#include "analysis/design/expertise/ExpertiseOptions.h"
#include "analysis/design/expertise/ExpertiseReport.h"
#include "analysis/design/model/DesignerState.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/document/questionnaire/QuestionCombo.h"
#include "analysis/document/questionnaire/QuestionLists.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/dialogs/DialogLauncher.h"
#include "analysis/shell/dialogs/OptionsDialog.h"
#include "analysis/shell/draw/Colors.h"
#include "analysis/shell/draw/Fonts.h"
#include "platform/controls/Static.h"
#include "platform/win/Dialogs.h"
#include "platform/win/WinConstants.h"

#include <numeric>

namespace quorin
{

namespace
{

using platform::HWND;

// Lists the indexes 0 to n - 1 in document order, so the key variables can be chosen among all
// questions; an empty document gives an empty list.
std::vector<int> EveryQuestion(const SurveyDocument& doc)
{
    std::vector<int> questions(static_cast<std::size_t>(doc.QuestionCount()));
    std::iota(questions.begin(), questions.end(), 0);
    return questions;
}

// Copies the context into the controls and is also used to refresh them after the options were
// edited. Items 1 to 4 are the lists, 5 the number distributed, 6 the nature of the survey, 7 the
// quotas and 8 to 10 the key variables. StoreContext uses the same numbering, so the two must
// change together.
void FillStudyContextDialog(HWND dialog)
{
    const ExpertiseRun& run = ExpertiseRunState();
    const StudyContext& context = ExpertiseSetup().context;
    for (int item = 1; item <= 4; item++)
    {
        const ContextItem& entry = context.items[static_cast<std::size_t>(item)];
        // Control ids follow the item number: item 3 uses list 203 and title 103.
        const int list = ContextFirstChoice + item - 1;
        ClearCombo(dialog, list);
        // At most ten choices are offered. The list is filled before its selection is set, since
        // an empty list has nothing to select.
        for (std::size_t k = 0; k < entry.choices.size() && k < 10; k++)
            AddComboString(dialog, list, entry.choices[k]);
        (void)SetComboSelection(dialog, list, entry.value);
        // Without a title from the options, the one in the template stays.
        if (!entry.title.empty())
            SetDlgItemString(dialog, ContextFirstTitle + item - 1, entry.title);
    }
    // In item 6 a 1 checks the sample survey and a 0 the whole population; another value leaves
    // both unchecked, and the user has to choose before section 1 accepts OK.
    SetDlgItemIntOrBlank(dialog, ContextDistributed, context.Value(5));
    (void)CheckDlgItem(dialog, ContextSampleSurvey, context.Value(6) == 1 ? 1 : 0);
    (void)CheckDlgItem(dialog, ContextWholePopulation, context.Value(6) == 0 ? 1 : 0);
    (void)CheckDlgItem(dialog, ContextQuotas, context.Value(7) == 1 ? 1 : 0);
    if (run.doc != nullptr)
        for (int k = 0; k < 3; k++)
        {
            (void)MakeQuestionCombo(*run.doc, dialog, ContextFirstKey + k, EveryQuestion(*run.doc));
            (void)SetComboSelection(dialog, ContextFirstKey + k, context.Value(8 + k));
        }
    (void)ShowDlgItemIf(dialog, ContextOptionsButton, ShowExpertiseDiagnostics());
    const ExpertiseNeighbours& tools = ExpertiseServices();
    (void)EnableDlgItemIf(dialog, ContextSamplingHelp, static_cast<bool>(tools.samplingHelp));
    // Comes last because it reads back the controls filled above.
    UpdateContextOkButton(dialog);
}

// Called for OK alone, so Cancel does not write the choices to the context. It does not check
// completeness itself and relies on the OK button being disabled while an answer is missing.
void StoreContext(HWND dialog)
{
    StudyContext& context = ExpertiseSetup().context;
    for (int item = 1; item <= 4; item++)
        context.items[static_cast<std::size_t>(item)].value = GetComboSelection(dialog, ContextFirstChoice + item - 1);
    // A negative reading is stored as 0.
    context.items[5].value = std::max(0, ReadDlgItemCount(dialog, ContextDistributed));
    context.items[6].value = IsDlgItemChecked(dialog, ContextSampleSurvey) != 0 ? 1 : 0;
    context.items[7].value = IsDlgItemChecked(dialog, ContextQuotas) != 0 ? 1 : 0;
    for (int k = 0; k < 3; k++)
        context.items[static_cast<std::size_t>(8 + k)].value = GetComboSelection(dialog, ContextFirstKey + k);
}

// Lists the controls whose change can alter the state of the OK or quota button. The number
// distributed is left out because neither depends on it; a newly required answer must be added
// both here and in UpdateContextOkButton.
bool IsContextControl(int id)
{
    return (id >= ContextFirstChoice && id < ContextFirstChoice + 4) || id == ContextWholePopulation ||
           id == ContextSampleSurvey || id == ContextQuotas || (id >= ContextFirstKey && id < ContextFirstKey + 3);
}

platform::INT_PTR OnContextCommand(HWND dialog, int id)
{
    const ExpertiseNeighbours& tools = ExpertiseServices();
    switch (id)
    {
    case platform::IDOK:
        StoreContext(dialog);
        platform::EndDialog(dialog, platform::IDOK);
        return 1;
    case platform::IDCANCEL: platform::EndDialog(dialog, platform::IDCANCEL); return 1;
    case ContextDefineQuotas:
        // The service may be absent; the command is then accepted without effect.
        if (tools.editQuotaDefinition)
            tools.editQuotaDefinition(0);
        return 1;
    case ContextSamplingHelp:
        if (tools.samplingHelp)
            tools.samplingHelp();
        return 1;
    case ContextOptionsButton:
        if (LocateOptionsFile())
        {
            (void)RunTextFileEditor(ExpertiseSetup().optionsPath);
            // Reading the file again can change titles and choices, so the whole dialog is
            // refilled. Choices made but not yet confirmed with OK are replaced by the context's
            // values.
            ReadExpertiseOptions(static_cast<bool>(TextServices().lemmatise));
            FillStudyContextDialog(dialog);
        }
        return 1;
    default:
        // The buttons are refreshed, but 0 is still returned so that the message gets its default
        // handling.
        if (IsContextControl(id))
            UpdateContextOkButton(dialog);
        return 0;
    }
}

// The group titles in their own larger face; the font lives as long as the
// dialog (it is made by the dialog's launcher and handed over at opening).
void SetGroupTitleFont(HWND dialog, platform::HFONT font)
{
    // Without a font the titles keep the template's own.
    if (font == nullptr)
        return;
    for (int id = ContextFirstGroupTitle; id <= ContextLastGroupTitle; id++)
        SetDlgItemFont(dialog, id, font);
}

platform::INT_PTR StudyContextDialogProc(HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                                  platform::LPARAM lParam)
{
    switch (message)
    {
    case platform::WM_INITDIALOG:
        // The lParam of WM_INITDIALOG is the value that EditStudyContext handed to the launcher,
        // here the borrowed font handle.
        SetGroupTitleFont(dialog, reinterpret_cast<platform::HFONT>(lParam));
        FillStudyContextDialog(dialog);
        return 1;
    case platform::WM_CTLCOLORSTATIC:
        return platform::ColourStaticsText(wParam, lParam, {11, 12, 13, ContextNotice}, GetPaletteColor(-1));
    case platform::WM_COMMAND: return OnContextCommand(dialog, platform::LOWORD(wParam));
    case platform::WM_CLOSE: platform::EndDialog(dialog, platform::IDCANCEL); return 1;
    default: return 0;
    }
}

} // namespace

// Called at filling and after each relevant change. What OK requires depends on the section being
// opened, so answers meant for another section never block it.
void UpdateContextOkButton(HWND dialog)
{
    const bool quotas = IsDlgItemChecked(dialog, ContextQuotas) != 0;
    (void)EnableDlgItemIf(dialog, ContextDefineQuotas, quotas && static_cast<bool>(ExpertiseServices().editQuotaDefinition));
    bool ok = true;
    const int section = ExpertiseRunState().currentSection;
    // Section 0 needs all four lists, section 1 one of the two survey natures, section 2 all three
    // key variables. A list without a selection counts as below 0, so selections 2, 0, 1 and -1
    // keep OK disabled.
    if (section == 0)
        for (int k = 0; k < 4; k++)
            ok = ok && GetComboSelection(dialog, ContextFirstChoice + k) >= 0;
    else if (section == 1)
        ok = IsDlgItemChecked(dialog, ContextWholePopulation) != 0 || IsDlgItemChecked(dialog, ContextSampleSurvey) != 0;
    else
        for (int k = 0; k < 3; k++)
            ok = ok && GetComboSelection(dialog, ContextFirstKey + k) >= 0;
    (void)EnableDlgItemIf(dialog, platform::IDOK, ok);
}

bool EditStudyContext()
{
    // The handle must outlive the modal call, as the title controls use the font without owning
    // it. It is released when this function returns, after the dialog has ended.
    const platform::FontHandle titles = CreateStyledFont("Arial", FontHeightFromPoints(14), 0, 0);
    const platform::INT_PTR result =
        RunModalDialog(StudyContextTemplate, StudyContextDialogProc, reinterpret_cast<platform::LPARAM>(titles.get()),
                       ExpertiseRunState().reportWindow);
    // Any result other than IDOK, including a dialog that could not be opened, counts as not
    // confirmed.
    ExpertiseRunState().contextConfirmed = result == platform::IDOK;
    return result == platform::IDOK;
}

} // namespace quorin

/*
 * Offers the survey's questions in the explorer's variables list and keeps the choice in a static
 * list that outlives the dialog. The constructor makes that static list fit the study's survey,
 * OnInitDialog shows it as the selection, and OnOK replaces it with what is then selected. The
 * buttons change the selection in the control only, so cancelling drops their effect.
 */
#include "dialogs/study/insertion/SelectVariablesDialog.h"

#include "shell/dialogs/SelectVariableTypesDialog.h"
#include "platform/win/WinConstants.h"
#include "shell/explorer/ExplorerVariablesList.h"
#include "study/Study.h"
#include "survey/Question.h"
#include "survey/Survey.h"

namespace
{

enum SelectVariablesControl
{
    SelectVariablesList = 3,
    SelectVariablesNone = 4,
    SelectVariablesEvery = 5,
    SelectVariablesByType = 6,
    SelectVariablesCount = 7,
};

} // namespace

std::vector<Question*>& SelectVariablesDialog::Selected()
{
    static std::vector<Question*> selected;
    return selected;
}

SelectVariablesDialog::SelectVariablesDialog(Study& study, const Setup& setup)
    : Dialog("IDD_SELECT_VARIABLES"), study(study), list(std::make_unique<ExplorerVariablesList>(setup))
{
    MapControl(SelectVariablesList, ExplorerVariablesList::SelectionChanged, [this] { ShowCount(); });
    MapControl(SelectVariablesList, ExplorerVariablesList::DoubleClicked, [this] { OnOK(); });
    MapCommand(SelectVariablesNone, [this] { SelectAll(false); });
    MapCommand(SelectVariablesEvery, [this] { SelectAll(true); });
    MapCommand(SelectVariablesByType, [this] { SelectByType(); });
    // A choice made on another survey names none of this one's questions.
    std::vector<Question*>& selected = Selected();
    Survey* survey = study.GetSurvey();
    // The first question stands for the rest, as OnOK stores questions taken from one survey's
    // list.
    if (!selected.empty() && survey && selected.front()->GetOwner() == survey)
        return;
    // Otherwise the choice starts on the survey's first question, or empty when there is none;
    // this stays so even if the dialog is then cancelled.
    selected.clear();
    if (survey && survey->GetQuestionCount() > 0)
        selected.push_back(survey->GetQuestion(0));
}

// Defined here because the unique_ptr needs the complete ExplorerVariablesList, which the header
// only declares.
SelectVariablesDialog::~SelectVariablesDialog() = default;

bool SelectVariablesDialog::OnInitDialog()
{
    Dialog::OnInitDialog();
    // Every question, whatever filter the other lists use.
    const int filter = ExplorerVariablesList::RememberedFilter();
    // The filter is shared with the other lists, so it is replaced just for Refresh and put back
    // afterwards.
    ExplorerVariablesList::RememberedFilter() = ExplorerVariablesList::AllVariables;
    if (list->Bind(GetItem(SelectVariablesList).GetHandle()))
        list->Refresh(study.GetSurvey(), nullptr, nullptr);
    ExplorerVariablesList::RememberedFilter() = filter;
    // Comes after Refresh, since the questions must be in the list before they can be selected.
    list->SelectQuestions(Selected());
    ShowCount();
    return true;
}

std::vector<Question*> SelectVariablesDialog::Chosen() const
{
    std::vector<Question*> chosen;
    (void)list->GetSelectedQuestions(chosen);
    return chosen;
}

void SelectVariablesDialog::ShowCount()
{
    const std::size_t count = Chosen().size();
    ShowItem(SelectVariablesCount, count > 0);
    SetItemText(SelectVariablesCount, VariablesCountText(count));
}

void SelectVariablesDialog::SelectAll(bool select)
{
    list->SelectQuestions(select ? EveryQuestion(study.GetSurvey()) : std::vector<Question*>());
    ShowCount();
    FocusItem(SelectVariablesList);
}

void SelectVariablesDialog::SelectByType()
{
    SelectVariableTypesDialog dialog(study, nullptr);
    // Cancelling the type dialog keeps the selection as it was.
    if (dialog.DoModal(Window::GetHandle()) == platform::IDOK)
    {
        list->SelectQuestions(dialog.GetSelection());
        ShowCount();
    }
    FocusItem(SelectVariablesList);
}

void SelectVariablesDialog::OnOK()
{
    Selected() = Chosen();
    Dialog::OnOK();
}

/*
 * Joins a sheet to a panel where survey questions are chosen, as the common ground of the
 * insertion dialogs. Commands from controls are offered to the panel first and then to Dialog,
 * while a change of selection goes through the virtual OnSelectionChanged. The free functions
 * scroll the sheet's view and fill or read a question combo by survey index.
 */
#include "dialogs/study/insertion/InsertPanelDialog.h"

#include "core/text/NumberText.h"
#include "forms/pages/FormPageServices.h"
#include "objects/Object.h"
#include "platform/controls/Static.h"
#include "platform/win/Messages.h"
#include "sheets/Sheet.h"
#include "shell/explorer/ExplorerVariablesList.h"
#include "shell/sheetwin/SheetWindows.h"
#include "shell/view/View.h"
#include "survey/Question.h"
#include "survey/Survey.h"
#include "ui/texts/Translation.h"
#include "ui/window/ControlFunctions.h"

InsertPanelDialog::InsertPanelDialog(const char* templateName, Sheet& sheet, const Setup& setup, unsigned typeMask)
    : Dialog(templateName), sheet(sheet),
      panel(setup, sheet, typeMask, {PanelList, PanelFilter, PanelNone, PanelEvery, PanelTypes, PanelCount})
{
    // The virtual call is made when the notification arrives, not during construction, so a
    // derived override is the one that runs.
    MapControl(PanelList, ExplorerVariablesList::SelectionChanged, [this] { OnSelectionChanged(); });
}

void InsertPanelDialog::OkOnDoubleClick()
{
    MapControl(PanelList, ExplorerVariablesList::DoubleClicked, [this] { OnOK(); });
}

Survey* InsertPanelDialog::GetSurvey() const { return sheet.GetSurvey(); }

bool InsertPanelDialog::OnInitDialog()
{
    Dialog::OnInitDialog();
    // Binding comes before the first OnSelectionChanged, which asks the panel to show its count.
    // An override of that method runs here, before the derived OnInitDialog has done its own part.
    panel.Bind(*this);
    OnSelectionChanged();
    return true;
}

bool InsertPanelDialog::OnCommand(platform::UINT id, platform::UINT code, platform::HWND control)
{
    if (control != nullptr && panel.OnCommand(id, code))
        return true;
    return Dialog::OnCommand(id, code, control);
}

platform::LRESULT InsertPanelDialog::WindowProc(platform::UINT message, platform::WPARAM wParam,
                                               platform::LPARAM lParam)
{
    if (message == platform::WM_CTLCOLORSTATIC)
        if (const platform::LRESULT brush = platform::ColourStaticsText(wParam, lParam, {PanelCount}, 0xFF0000))
            return brush;
    return Dialog::WindowProc(message, wParam, lParam);
}

std::vector<Question*> InsertPanelDialog::GetSelection() const { return panel.GetSelection(); }

void InsertPanelDialog::OnSelectionChanged() { panel.ShowCount(); }

void ScrollSheetToFirstSelected(const Sheet& sheet)
{
    // Nothing moves when the sheet has no view or no object is found.
    if (View* view = FindSheetView(&sheet))
        if (Object* first = sheet.FindFirstObject(0, true, true))
            (void)view->MakeVisible(first->rect);
}

// Entry i is question i of the survey, which is what GetInsertComboQuestion relies on. The match
// uses the plain GetName() whatever numbered says; if two questions match, the later one is shown,
// and -1 leaves no choice.
void FillInsertQuestionCombo(const Window& dialog, int id, Survey* survey, bool numbered, const String& shown)
{
    Strings names;
    int chosen = -1;
    if (survey)
        for (int i = 0; i < survey->GetQuestionCount(); ++i)
        {
            const Question* question = survey->GetQuestion(i);
            if (question->GetName() == shown)
                chosen = i;
            names.Add(question->GetName(numbered).GetText());
        }
    FillComboBox(dialog.GetItem(id).GetHandle(), names);
    dialog.SetComboSelection(id, chosen);
}

Question* GetInsertComboQuestion(const Window& dialog, int id, Survey* survey)
{
    const int chosen = dialog.GetComboSelection(id);
    // Covers a missing survey, a combo without a choice (negative index) and an index past the
    // last question.
    if (!survey || chosen < 0 || chosen >= survey->GetQuestionCount())
        return nullptr;
    return survey->GetQuestion(chosen);
}

#include "dialogs/study/insertion/InsertPanelDialog.h"

#include "core/text/NumberText.h"
#include "forms/pages/FormPageServices.h"
#include "objects/Object.h"
#include "platform/win/Messages.h"
#include "sheets/Sheet.h"
#include "shell/sheetwin/SheetWindows.h"
#include "shell/view/View.h"
#include "survey/Question.h"
#include "survey/Survey.h"
#include "ui/texts/Translation.h"
#include "ui/window/ControlFunctions.h"

InsertPanelDialog::InsertPanelDialog(const char* templateName, Sheet& sheet, unsigned typeMask)
    : Dialog(templateName), sheet(sheet), typeMask(typeMask)
{
    MapControl(PanelList, platform::LBN_SELCHANGE, [this] { OnSelectionChanged(); });
    MapCommand(PanelNone, [this] { SelectAll(false); });
    MapCommand(PanelEvery, [this] { SelectAll(true); });
}

void InsertPanelDialog::OkOnDoubleClick()
{
    MapControl(PanelList, platform::LBN_DBLCLK, [this] { OnOK(); });
}

Survey* InsertPanelDialog::GetSurvey() const { return sheet.GetSurvey(); }

bool InsertPanelDialog::OnInitDialog()
{
    Dialog::OnInitDialog();
    const bool numbered = NumberedQuestionNames();
    Strings lines;
    listed.clear();
    if (Survey* survey = GetSurvey())
        for (int i = 0; i < survey->GetQuestionCount(); ++i)
        {
            Question* question = survey->GetQuestion(i);
            if (typeMask != 0 && (question->GetType() & typeMask) == 0)
                continue;
            listed.push_back(question);
            lines.Add((question->GetName(numbered) + "\t" + question->GetLabel()).GetText());
        }
    FillListBox(GetItem(PanelList).GetHandle(), lines);
    OnSelectionChanged();
    return true;
}

std::vector<Question*> InsertPanelDialog::GetSelection() const
{
    std::vector<Question*> selected;
    const platform::HWND list = GetItem(PanelList).GetHandle();
    for (std::size_t i = 0; i < listed.size(); ++i)
        if (platform::SendMessage(list, platform::LB_GETSEL, static_cast<platform::WPARAM>(i), 0) > 0)
            selected.push_back(listed[i]);
    return selected;
}

void InsertPanelDialog::SelectAll(bool select)
{
    const platform::HWND list = GetItem(PanelList).GetHandle();
    (void)platform::SendMessage(list, platform::LB_SETSEL, select ? 1 : 0, -1);
    OnSelectionChanged();
    FocusItem(PanelList);
}

void InsertPanelDialog::OnSelectionChanged()
{
    const std::size_t count = GetSelection().size();
    ShowItem(PanelCount, count > 0);
    SetItemText(PanelCount, IntegerText(static_cast<int>(count)) + " " + InterfaceText("variable(s)"));
}

void ScrollSheetToFirstSelected(const Sheet& sheet)
{
    if (View* view = FindSheetView(&sheet))
        if (Object* first = sheet.FindFirstObject(0, true, true))
            (void)view->MakeVisible(first->rect);
}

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
    if (!survey || chosen < 0 || chosen >= survey->GetQuestionCount())
        return nullptr;
    return survey->GetQuestion(chosen);
}

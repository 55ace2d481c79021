#include "forms/pages/SheetStylePage.h"

#include "platform/controls/Static.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "sheets/Sheet.h"
#include "sheets/SheetList.h"
#include "study/LanguageTexts.h"
#include "study/Study.h"
#include "survey/Survey.h"
#include "ui/window/ControlFunctions.h"

namespace {

constexpr int SheetStyleNameEdit = 4;
constexpr int SheetStyleQuestionList = 5;

} // namespace

SheetStylePage::SheetStylePage(const char* templateName, Sheet& sheet, unsigned typeMask)
    : PropPage(templateName), sheet(sheet), typeMask(typeMask)
{
}

bool SheetStylePage::OnInitDialog()
{
    PropPage::OnInitDialog();
    SetItemText(SheetStyleNameEdit, sheet.GetNameText());
    questions.clear();
    Strings names;
    if (Survey* survey = sheet.GetSurvey())
        for (int i = 0; i < survey->GetQuestionCount(); ++i)
        {
            Question* question = survey->GetQuestion(i);
            if ((question->GetType() & typeMask) == 0)
                continue;
            questions.push_back(question);
            names.Add((question->GetName() + " - " + question->GetLabel()).GetText());
        }
    FillListBox(GetItem(SheetStyleQuestionList).GetHandle(), names);
    return true;
}

bool SheetStylePage::IsQuestionSelected(int index) const
{
    return platform::SendMessage(GetItem(SheetStyleQuestionList).GetHandle(), platform::LB_GETSEL,
                                 static_cast<platform::WPARAM>(index), 0) > 0;
}

void SheetStylePage::SelectQuestion(int index, bool select)
{
    (void)platform::SendMessage(GetItem(SheetStyleQuestionList).GetHandle(), platform::LB_SETSEL, select ? 1 : 0,
                                static_cast<platform::LPARAM>(index));
}

std::vector<Question*> SheetStylePage::GetSelectedQuestions() const
{
    std::vector<Question*> selected;
    for (std::size_t i = 0; i < questions.size(); ++i)
        if (IsQuestionSelected(static_cast<int>(i)))
            selected.push_back(questions[i]);
    return selected;
}

bool SheetStylePage::OnSetActive() { return true; }

bool SheetStylePage::OnWizardFinish()
{
    const String name = GetItemText(SheetStyleNameEdit);
    Study* study = sheet.GetStudy();
    if (auto* list = study ? dynamic_cast<SheetList*>(study->sheets.get()) : nullptr)
    {
        if (!name.Equals(sheet.GetNameText(), true))
            list->SetUniqueName(&sheet, name);
    }
    else
        SetLanguageText(sheet.names, name);
    return true;
}

// The number of chosen variables and the chosen style's description are drawn in blue.
platform::LRESULT SheetStylePage::WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam)
{
    if (message == platform::WM_CTLCOLORSTATIC)
        return platform::ColourStaticsText(wParam, lParam, {8, 12}, 0xFF0000);
    return PropPage::WindowProc(message, wParam, lParam);
}

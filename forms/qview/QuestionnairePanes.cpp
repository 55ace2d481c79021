/*
 * Fills the questionnaire view's small dialogs from the survey and shifts their controls when the
 * width changes. The Show methods take the selected items as a list and display only the front
 * one. With an empty list the title, group and question dialogs keep what they showed before,
 * while the controls dialog clears its box. Group and question selections share one set of fields,
 * a group being represented by its first question.
 */
#include "forms/qview/QuestionnairePanes.h"

#include "core/que/QuestionnaireRecords.h"
#include "platform/win/WinConstants.h"
#include "study/Study.h"
#include "survey/Question.h"
#include "survey/QuestionTypes.h"
#include "survey/Survey.h"
#include "ui/texts/Translation.h"
#include "ui/window/ControlFunctions.h"


QuestionsPaneDialog::QuestionsPaneDialog(int templateId, Study& study, std::vector<int> growing,
                                         std::vector<int> moving)
    : Dialog(platform::MAKEINTRESOURCE(templateId)), study(study), growing(std::move(growing)),
      moving(std::move(moving))
{
}

// Works from the difference to the last size, so the controls keep the positions of the dialog
// template until a second size arrives. From width 300 to 340, d is 40: a growing control gains 40
// on its right edge, a moving one shifts both edges by 40. A change of height alone gives d = 0
// and leaves the rectangles as they are.
void QuestionsPaneDialog::OnSize(platform::UINT type, int width, int height)
{
    Dialog::OnSize(type, width, height);
    if ((width != lastWidth || height != lastHeight) && lastWidth != 0 && lastHeight != 0)
    {
        const int d = width - lastWidth;
        for (int id : growing)
        {
            platform::Rect rect = GetItemRect(id);
            rect.right += d;
            MoveItem(id, rect);
        }
        for (int id : moving)
        {
            platform::Rect rect = GetItemRect(id);
            rect.left += d;
            rect.right += d;
            MoveItem(id, rect);
        }
    }
    // Stored on each call, also when nothing moved, because the next difference is measured from
    // here.
    lastWidth = width;
    lastHeight = height;
}

QuestionsHeaderDialog::QuestionsHeaderDialog(Study& study) : QuestionsPaneDialog(32857, study, {3, 4}, {5, 6, 7, 8}) {}

bool QuestionsHeaderDialog::OnInitDialog()
{
    Dialog::OnInitDialog();
    ShowSurvey();
    return true;
}

void QuestionsHeaderDialog::ShowSurvey()
{
    const Survey* survey = study.GetSurvey();
    if (!survey)
        return;
    SetItemText(3, survey->GetTitle());
    SetItemText(4, survey->GetComment());
    SetItemText(6, survey->GetPeriod());
    SetItemText(8, survey->GetOrganisation());
}

QuestionsTitleDialog::QuestionsTitleDialog(Study& study) : QuestionsPaneDialog(32859, study, {3, 4}, {}) {}

void QuestionsTitleDialog::ShowPart(const std::vector<const titrerec*>& parts)
{
    const Survey* survey = study.GetSurvey();
    if (parts.empty() || !survey)
        return;
    SetItemText(3, survey->GetPartLabel(*parts.front()));
    SetItemText(4, survey->GetPartInstruction(*parts.front()));
}

// The template is a parameter because the question dialog reuses this class with its own; both
// templates need the control numbers used here.
QuestionsGroupDialog::QuestionsGroupDialog(Study& study, int templateId)
    : QuestionsPaneDialog(templateId, study, {3, 4, 7}, {5, 6})
{
}

bool QuestionsGroupDialog::OnInitDialog()
{
    Dialog::OnInitDialog();
    Strings types;
    // ShowQuestionFields selects an entry by the number QuestionTypeIndex returns, so the order of
    // these texts has to agree with it.
    for (const char* text : {"Fermée (unique)", "Fermée (multiple)", "Fermée (échelle)", "Fermée (ordonnée)",
                             "Numérique", "Texte", "Code", "Date / Heure"})
        types.Add(InterfaceText(text).GetText());
    FillComboBox(GetItem(6).GetHandle(), types);
    return true;
}

// A null question, as for a group without a usable first question, empties the answer list and
// passes -1 as the selection, so nothing stays from the item shown before.
void QuestionsGroupDialog::ShowQuestionFields(const String& label, const String& name, const Question* question)
{
    SetItemText(3, label);
    SetItemText(4, name);
    SetItemText(7, question ? JoinStrings(question->GetModalities()) : String());
    SetComboSelection(6, question ? QuestionTypeIndex(question->GetType()) : -1);
}

Question* FirstQuestionOfGroup(const Study& study, const grouperec& group)
{
    const Survey* survey = study.GetSurvey();
    if (!survey || group.NbCriteres <= 0)
        return nullptr;
    // The group stores question indexes, not pointers, so the index is checked against the survey:
    // with 10 questions, 9 is the last one accepted and 10 gives null.
    const int index = group.Criteres[0];
    return index >= 0 && index < survey->GetQuestionCount() ? survey->GetQuestion(index) : nullptr;
}

void QuestionsGroupDialog::ShowGroup(const std::vector<const grouperec*>& groups)
{
    const Survey* survey = study.GetSurvey();
    if (groups.empty() || !survey)
        return;
    const grouperec& group = *groups.front();
    ShowQuestionFields(survey->GetGroupLabel(group), String(group.Nom.Get()), FirstQuestionOfGroup(study, group));
}

QuestionsQuestionDialog::QuestionsQuestionDialog(Study& study) : QuestionsGroupDialog(study, 32858) {}

void QuestionsQuestionDialog::ShowQuestion(const std::vector<Question*>& questions)
{
    if (questions.empty())
        return;
    const Question* question = questions.front();
    ShowQuestionFields(question->GetLabel(study.translation), question->GetName(false), question);
}

QuestionsControlsDialog::QuestionsControlsDialog(Study& study) : QuestionsPaneDialog(32855, study, {}, {}) {}

void QuestionsControlsDialog::ShowGroup(const std::vector<const grouperec*>& groups)
{
    // A group without a usable first question counts as unchecked, just like an empty selection.
    const Question* first = groups.empty() ? nullptr : FirstQuestionOfGroup(study, *groups.front());
    CheckItem(3, first && (first->GetRecord().Attributs & 1) != 0);
}

void QuestionsControlsDialog::ShowQuestion(const std::vector<Question*>& questions)
{
    // The lowest bit of Attributs is the one GetMandatoryText reports as "Obligatoire".
    CheckItem(3, !questions.empty() && (questions.front()->GetRecord().Attributs & 1) != 0);
}

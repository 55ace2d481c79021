/*
 * Links the questions of a survey to combo boxes, list boxes and menus by position alone; no item
 * stores a question pointer. The box functions collect the questions matching a type mask, fill a
 * control with their names, and later collect again to turn an item index into a question. A
 * lookup is therefore right only with the mask used for filling and while the survey's questions
 * are unchanged. The menu functions work on survey indexes instead, and a command id is resolved
 * by walking the menu that was built.
 */
#include "survey/controls/SurveyControls.h"

#include "platform/win/Menus.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "survey/Survey.h"
#include "ui/window/ControlFunctions.h"

using namespace platform;

namespace
{

Questions Collect(const Survey& survey, unsigned typeMask)
{
    Questions list;
    survey.CollectQuestions(typeMask, list);
    return list;
}

Strings Names(const Survey& survey, unsigned typeMask, bool numbered)
{
    Strings names;
    for (const Question* q : Collect(survey, typeMask))
        names.AddString(q->GetName(numbered));
    return names;
}

// The index comes straight from a control message, so the range check also covers the -1 that
// Windows returns when nothing is selected.
Question* QuestionAt(const Survey& survey, unsigned typeMask, LRESULT index)
{
    Questions list = Collect(survey, typeMask);
    if (index < 0 || index >= list.GetCount())
        return nullptr;
    return list[static_cast<int>(index)];
}

} // namespace

void FillComboBox(const Survey& survey, HWND comboBox, unsigned typeMask, bool numbered)
{
    FillComboBox(comboBox, Names(survey, typeMask, numbered));
}

void FillListBox(const Survey& survey, HWND listBox, unsigned typeMask, bool numbered)
{
    FillListBox(listBox, Names(survey, typeMask, numbered));
}

Question* GetSelectedQuestion(const Survey& survey, HWND comboBox, unsigned typeMask)
{
    return comboBox ? QuestionAt(survey, typeMask, SendMessage(comboBox, CB_GETCURSEL, 0, 0)) : nullptr;
}

Question* GetSelectedListQuestion(const Survey& survey, HWND listBox, unsigned typeMask)
{
    return listBox ? QuestionAt(survey, typeMask, SendMessage(listBox, LB_GETCURSEL, 0, 0)) : nullptr;
}

void SelectQuestionInComboBox(const Survey& survey, HWND comboBox, unsigned typeMask, const Question* question)
{
    if (!comboBox)
        return;
    Questions list = Collect(survey, typeMask);
    // Stays -1 when the question is not in the list or is null; CB_SETCURSEL with -1 clears the
    // selection.
    int index = -1;
    for (int i = 0; i < list.GetCount(); i++)
        if (list[i] == question)
            index = i;
    SendMessage(comboBox, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

// Only items that can be chosen use up ids: with nextId 100, a closed question with three labels
// takes 100 to 102 and the next open question 103.
bool AppendQuestionMenus(const Survey& survey, HMENU menu, int firstQuestion, unsigned& nextId)
{
    const int count = survey.GetQuestionCount();
    const int first = firstQuestion < 0 ? 0 : firstQuestion;
    const int end = first + QuestionsPerMenu < count ? first + QuestionsPerMenu : count;
    for (int i = first; i < end; i++)
    {
        const Question* q = survey.GetQuestion(i);
        if (q->IsClosed())
        {
            HMENU categories = CreatePopupMenu();
            Strings labels = q->GetModalities();
            for (int m = 0; m < labels.GetCount(); m++)
                AppendMenu(categories, MF_STRING, nextId++, labels.GetAt(m).GetText());
            // Once attached, the sub-menu belongs to the parent menu and is destroyed with it.
            AppendMenu(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(categories), q->GetName().GetText());
        }
        else
            AppendMenu(menu, MF_STRING, nextId++, (q->GetName() + "...").GetText());
    }
    // With 45 questions, a start at 20 ends at 40 and gives false, a start at 40 ends at 45 and
    // gives true.
    return end >= count;
}

Question* FindMenuQuestion(const Survey& survey, HMENU menu, unsigned command, int firstQuestion, int firstPosition,
                           int* modality)
{
    if (modality)
        *modality = 0;
    const int items = menu ? GetMenuItemCount(menu) : 0;
    for (int position = firstPosition < 0 ? 0 : firstPosition; position < items; position++)
    {
        // With firstQuestion 20 and firstPosition 2, the item at position 5 is question 23.
        const int index = firstQuestion + position - firstPosition;
        if (index < 0 || index >= survey.GetQuestionCount())
            break;
        // A sub-menu has to be searched through its own items, since GetMenuItemID gives -1 for an
        // item that opens one.
        if (HMENU categories = GetSubMenu(menu, position))
        {
            const int count = GetMenuItemCount(categories);
            for (int m = 0; m < count; m++)
                if (GetMenuItemID(categories, m) == command)
                {
                    if (modality)
                        *modality = m + 1;
                    return survey.GetQuestion(index);
                }
        }
        else if (GetMenuItemID(menu, position) == command)
            return survey.GetQuestion(index);
    }
    return nullptr;
}

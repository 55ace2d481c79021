/*
 * Spreads one answer text over several drop-downs and gathers it again. Paint gives the first
 * label to the first slot and so on; EndEntry closes the lists and joins the slots' answers in the
 * same order. The grid owns the combos, and the slot list holds plain pointers to them, valid only
 * while the grid keeps its children.
 */
#include "forms/controls/InputCombos.h"

#include "forms/controls/InputCombo.h"

#include "survey/Question.h"

InputCombos::InputCombos(Question* question, const Translation* translation, bool numbered)
    : InputItem(question, translation, numbered, false)
{
}

InputCombos::~InputCombos() = default;

Component* InputCombos::AddCell(int row, int column, std::unique_ptr<Component> child)
{
    child->row = row;
    child->column = column;
    child->margins = {3, 3, 3, 3};
    // Slots are numbered by the order of these calls, not by row or column. The pointer is taken
    // before the child is moved into the grid.
    if (auto* combo = dynamic_cast<InputCombo*>(child.get()))
        combos.push_back(combo);
    return grid.Add(std::move(child));
}

void InputCombos::Layout(DC& dc)
{
    grid.rect = rect;
    grid.Layout(dc);
    rect = grid.rect;
}

int InputCombos::GetPreferredWidth(DC& dc)
{
    return grid.GetPreferredWidth(dc);
}

int InputCombos::GetMaximumWidth(DC& dc)
{
    return grid.GetMaximumWidth(dc);
}

int InputCombos::GetMinimumWidth(DC& dc)
{
    return grid.GetMinimumWidth(dc);
}

void InputCombos::Offset(int dx, int dy)
{
    InputItem::Offset(dx, dy);
    grid.Offset(dx, dy);
}

void InputCombos::Paint(DC& dc)
{
    // Emptied first, so that slots beyond the number of labels show nothing.
    for (InputCombo* combo : combos)
        combo->SetAnswer(String());
    const Strings labels = SplitDistinctTokens(GetAnswer());
    for (int j = 0; j < labels.GetCount() && j < GetSlotCount(); ++j)
        GetSlot(j)->SetAnswer(labels.GetAt(j));
    grid.Paint(dc);
}

void InputCombos::BeginEntry(int observation, platform::HWND parent, int originX, int originY, bool button,
                             bool below)
{
    // The answer is not split here: each list opens on what its slot already holds, as Paint left
    // it.
    for (auto it = combos.rbegin(); it != combos.rend(); ++it)
        (*it)->BeginEntry(observation, parent, originX, originY, button, below);
}

bool InputCombos::EndEntry()
{
    bool all = true;
    // EndEntry stands before && so that every list is closed even after one has returned false.
    for (InputCombo* combo : combos)
        all = combo->EndEntry() && all;
    if (!all)
        return false;
    Strings answers;
    for (InputCombo* combo : combos)
    {
        const String answer = combo->GetAnswer();
        // Blanks and repeats are dropped: slots A, empty, A, B give A, B.
        if (!answer.IsEmpty() && answers.IndexOf(answer, true) < 0)
            answers.AddString(answer);
    }
    SetAnswer(JoinStrings(answers));
    return true;
}

int InputCombos::FocusedSlot()
{
    for (int i = 0; i < GetSlotCount(); ++i)
        if (GetSlot(i)->HasFocus())
            return i;
    return -1;
}

bool InputCombos::HasFocus()
{
    return FocusedSlot() >= 0;
}

bool InputCombos::MoveFocus(int step)
{
    const int focused = FocusedSlot();
    if (focused < 0)
        return false;
    const int target = focused + step;
    if (target < 0 || target >= GetSlotCount())
        return false;
    GetSlot(target)->SetFocus(false);
    return true;
}

bool InputCombos::TypeKey(char c, bool twoDigits)
{
    if (c == ' ')
    {
        for (InputCombo* combo : combos)
            combo->TypeInList(c, twoDigits);
        return false;
    }
    if (c < '0' || c > '9')
        return false;
    // A digit goes to the first list still on its empty entry. One that does not yet complete a
    // choice leaves that entry selected, so the next digit reaches the same list.
    for (InputCombo* combo : combos)
        if (combo->ShowsEmptyEntry())
        {
            combo->TypeInList(c, twoDigits);
            break;
        }
    return false;
}

void InputCombos::SetFocus(bool first)
{
    if (!combos.empty())
        combos.front()->SetFocus(first);
}

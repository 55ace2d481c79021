/*
 * Shows a closed question as boxes on a grid and turns clicks and keys into its answer text. The
 * check list owns the checks, while the grid holds second pointers to the placed ones for layout,
 * painting and hit tests, and must let them go before it drops its children. The answer text
 * carries the choice: ToggleCategory splits it into labels, changes them and joins them again, and
 * Paint works out each box's mark from it afresh. A check has to be added before it can be placed,
 * since placement goes by its index in the list.
 */
#include "forms/controls/InputChecks.h"

#include "forms/controls/InputCheck.h"
#include "sheets/ScannerItem.h"

#include "survey/Question.h"
#include "ui/draw/DC.h"
#include "ui/texts/StringID.h"

#include "core/text/NumberText.h"

using platform::Rect;

// The grid of the checks: the checks it shows belong to the check list, so
// it lets them go instead of deleting them.
class InputChecks::Grid : public Container
{
public:
    ~Grid() override { ReleaseChecks(); }

    // Keeps the address of the list, not a copy, so checks added later are recognised too.
    void SetChecks(const std::vector<std::unique_ptr<InputCheck>>* list) { checkList = list; }

    void ReleaseChecks()
    {
        // clear() deletes whatever the children still own. Checks are released first because the
        // list owns them; fillers are left in and deleted there.
        for (auto& child : children)
            if (IsCheck(child.get()))
                (void)child.release();
        children.clear();
        equalColumns.clear();
    }

    bool HasEqualColumn(int column) const
    {
        for (int listed : equalColumns)
            if (listed == column)
                return true;
        return false;
    }

    bool Holds(const Component* component) const
    {
        for (const auto& child : children)
            if (child.get() == component)
                return true;
        return false;
    }

private:
    bool IsCheck(const Component* component) const
    {
        if (!checkList)
            return false;
        for (const auto& check : *checkList)
            if (check.get() == component)
                return true;
        return false;
    }

    const std::vector<std::unique_ptr<InputCheck>>* checkList = nullptr;
};

InputChecks::InputChecks(Question* question, const Translation* translation, bool numbered, bool dynamic)
    : InputItem(question, translation, numbered, dynamic), grid(std::make_unique<Grid>())
{
    grid->SetChecks(&checks);
}

InputChecks::~InputChecks()
{
    // Members are destroyed in reverse order, the checks before the grid. Without this call the
    // grid's destructor would search a list that is already gone and delete its checks a second
    // time.
    grid->ReleaseChecks();
}

const Container& InputChecks::GetGrid() const
{
    return *grid;
}

InputCheck* InputChecks::AddCheck(std::unique_ptr<InputCheck> check)
{
    check->margins = {3, 3, 3, 3};
    checks.push_back(std::move(check));
    // The pointer stays valid when the list grows, as the vector moves only the unique_ptrs and
    // not the checks.
    return checks.back().get();
}

void InputChecks::PlaceCheck(int i, int row, int column)
{
    if (i < 0 || i >= GetCheckCount() || IsPlaced(i))
        return;
    InputCheck& check = GetCheck(i);
    check.row = row;
    check.column = column;
    // A second owner of a check the list already owns. This holds only because ReleaseChecks
    // recognises the check by its address and releases it before the children are cleared.
    grid->Add(std::unique_ptr<Component>(&check));
}

void InputChecks::AddFiller(int row, int column, std::unique_ptr<Component> filler)
{
    filler->row = row;
    filler->column = column;
    filler->margins = {3, 3, 3, 3};
    grid->Add(std::move(filler));
}

void InputChecks::AddEqualColumn(int column)
{
    if (!grid->HasEqualColumn(column))
        grid->AddIndex(column);
}

void InputChecks::ClearPlacement()
{
    grid->ReleaseChecks();
}

int InputChecks::IndexOfCheck(const Component* component) const
{
    for (int i = 0; i < GetCheckCount(); ++i)
        if (checks[static_cast<std::size_t>(i)].get() == component)
            return i;
    return -1;
}

bool InputChecks::IsPlaced(int i) const
{
    // The range is tested first, so a cursor of -1 gives false without touching the list.
    return i >= 0 && i < GetCheckCount() && grid->Holds(checks[static_cast<std::size_t>(i)].get());
}

void InputChecks::SetOverrideColour(int overrideColour)
{
    for (auto& check : checks)
        check->overrideColour = overrideColour;
}

void InputChecks::Layout(DC& dc)
{
    grid->rect = rect;
    grid->Layout(dc);
    // The grid's rectangle after its layout becomes the control's, so both stay one rectangle;
    // Offset moves both for the same reason.
    rect = grid->rect;
}

int InputChecks::GetPreferredWidth(DC& dc)
{
    return grid->GetPreferredWidth(dc);
}

int InputChecks::GetMaximumWidth(DC& dc)
{
    return grid->GetMaximumWidth(dc);
}

int InputChecks::GetMinimumWidth(DC& dc)
{
    return grid->GetMinimumWidth(dc);
}

void InputChecks::Offset(int dx, int dy)
{
    InputItem::Offset(dx, dy);
    grid->Offset(dx, dy);
}

void InputChecks::Paint(DC& dc)
{
    for (auto& check : checks)
        check->checkedValue = 0;
    const Strings chosen = SplitDistinctTokens(GetAnswer());
    const Strings labels = question ? GetCategoryLabels(*question) : Strings();
    // The value is the category's place in the answer, counted from 1: for an answer of B then A,
    // B gets 1, A gets 2 and the others -1 + 1 = 0. A hidden category keeps 0 even if the answer
    // names it.
    for (int i = 0; i < GetCheckCount(); ++i)
        if (IsCategoryShown(currentObservation, i))
            GetCheck(i).checkedValue = chosen.IndexOf(labels.GetAt(i), true) + 1;
    const bool screen = !dc.IsDocumentUnits();
    for (int i = 0; i < GetCheckCount(); ++i)
    {
        if (!IsPlaced(i))
            continue;
        InputCheck& check = GetCheck(i);
        Rect cell = check.cell;
        // Neighbouring frames share their lines on the screen.
        if (screen && check.shape == CheckFramed)
        {
            // Only the copy of the cell grows, and not at the grid's outer edge. With cells 10 to
            // 60 and 60 to 110 in a grid ending at 110, the first is drawn to 61 and the second
            // still to 110.
            if (cell.right < grid->rect.right)
                cell.right += 1;
            if (cell.bottom < grid->rect.bottom)
                cell.bottom += 1;
        }
        check.PaintBox(dc, cell);
    }
    // The boxes are painted before the grid paints its children, and the focus rectangle comes
    // last so that it lies on top.
    grid->Paint(dc);
    if (screen && IsPlaced(categoryCursor))
        dc.DrawFocusRectangle(GetCheck(categoryCursor).cell);
}

String TooManyBoxesMessage(const Question& question, const Translation* translation)
{
    const String builtIn = StringID(Literal("Cocher %s cases au maximum.").GetText());
    return question.GetMessage(builtIn, translation).Format1(IntegerText(question.GetPositions()));
}

void InputChecks::ToggleCategory(int i)
{
    if (!question)
        return;
    const Strings labels = GetCategoryLabels(*question);
    const String label = labels.GetAt(i);
    Strings chosen = SplitDistinctTokens(GetAnswer());
    const int found = chosen.IndexOf(label, true);
    if (found >= 0)
        chosen.RemoveAndDelete(found);
    else
    {
        // The new label goes to the end, which the one-answer case below relies on: with A chosen
        // and B pressed the count is 2, so entry 2 - 2 = 0, the old A, is removed.
        chosen.AddString(label);
        if (GetCategoryFlags(*question, i) & CategoryExclusive)
        {
            chosen.RemoveAll();
            chosen.AddString(label);
        }
        else
        {
            // Runs from the end so that a removal does not shift entries still to be looked at.
            // The new label is not exclusive here and survives; so does a text that matches no
            // label.
            for (int k = chosen.GetCount() - 1; k >= 0; --k)
            {
                const int category = labels.IndexOf(chosen.GetAt(k), true);
                if (category >= 0 && (GetCategoryFlags(*question, category) & CategoryExclusive))
                    chosen.RemoveAndDelete(k);
            }
            // One answer: the new one takes the old one's place. Several: a
            // box past their number is refused with the question's message.
            if (chosen.GetCount() > question->GetPositions() && question->GetPositions() == 1)
                chosen.RemoveAndDelete(chosen.GetCount() - 2);
            else if (chosen.GetCount() > question->GetPositions())
            {
                // Leaving before SetAnswer keeps the answer as it was: with 3 positions and 3
                // boxes ticked, a fourth makes 4 > 3 and only the refusal is set.
                refusal = TooManyBoxesMessage(*question, translation);
                return;
            }
        }
    }
    SetAnswer(JoinStrings(chosen));
}

bool InputChecks::IsChosen(int i) const
{
    return question && SplitDistinctTokens(GetAnswer()).IndexOf(GetCategoryLabels(*question).GetAt(i), true) >= 0;
}

void InputChecks::ChooseCategory(int i)
{
    // The ticked category of a single-answer question stays ticked: a
    // second press of its key or of Space must not empty the question.
    if (question && question->GetPositions() == 1 && IsChosen(i))
        return;
    ToggleCategory(i);
}

bool InputChecks::Click(platform::Point point)
{
    // A filler is a child of the grid but not in the list, so it gives -1 and the click is not
    // taken.
    const int i = IndexOfCheck(grid->FindChildAt(point.x, point.y));
    if (i < 0)
        return false;
    // The mouse does not go through ChooseCategory, so clicking the ticked box of a single-answer
    // question does empty it.
    ToggleCategory(i);
    // The keyboard goes on from the category the mouse chose.
    categoryCursor = i;
    return true;
}

void InputChecks::BeginEntry(int, platform::HWND, int, int, bool, bool)
{
    typing.Reset();
    // From -1 a step of 1 looks at category 0 first, so the cursor lands on the first shown
    // category, or stays at -1 if none is shown.
    categoryCursor = -1;
    (void)MoveCursor(1);
}

bool InputChecks::EndEntry()
{
    categoryCursor = -1;
    return false;
}

// Passes over hidden categories and does not wrap round; with none left in that direction the
// cursor stays put and the result is false. The step must not be 0, or a hidden category would be
// tested for ever.
bool InputChecks::MoveCursor(int step)
{
    const int count = GetCheckCount();
    for (int i = categoryCursor + step; i >= 0 && i < count; i += step)
        // Shown, not only placed: the first entry may come before the first layout.
        if (IsCategoryShown(currentObservation, i))
        {
            categoryCursor = i;
            return true;
        }
    return false;
}

bool InputChecks::TypeKey(char c, bool twoDigits)
{
    // Space with no cursor yet (the question was entered before its first
    // layout) ticks the first category.
    if (c == ' ' && (categoryCursor >= 0 || MoveCursor(1)))
    {
        typing.Reset();
        ChooseCategory(categoryCursor);
        return true;
    }
    // Space ticks under the cursor, so the blank that empties the question
    // is the key that rubs out.
    if (c == '\b')
    {
        typing.Reset();
        SetAnswer(String());
        return true;
    }
    int choice = 0;
    switch (typing.Type(c, twoDigits, categoryCount, choice))
    {
    case CategoryTyping::Result::Ignored: return false;
    case CategoryTyping::Result::Cleared: SetAnswer(String()); return true;
    case CategoryTyping::Result::Chosen:
        ChooseCategory(choice);
        // A number beyond the checks leaves the cursor where it was.
        if (choice < GetCheckCount())
            categoryCursor = choice;
        return true;
    default: return true;
    }
}

void InputChecks::AddScannerZones(ScannerItems& items, int page, int originX, int originY)
{
    for (int i = 0; i < GetCheckCount(); ++i)
    {
        if (!IsPlaced(i))
            continue;
        const InputCheck& check = GetCheck(i);
        Rect zone = check.GetBoxRect(check.cell);
        // Zones are relative to the given origin: a box at left 130 with an origin of 100 gets 30.
        zone.Offset(-originX, -originY);
        items.Add(std::make_unique<ScannerItem>(page, question, i, zone,
                                                check.shape == CheckRound ? ScannerOval : ScannerBox, false));
    }
}

/*
 * Edits a question's weights, one list row per category, on a copy taken in the constructor.
 * Selecting a row shows its weight in the edit field; typing there changes the copy and redraws
 * the list, whose rows are painted from the copy. Row i stands for category i + 1, because the
 * record's slot 0 belongs to no row. The record is written only by an OK on the last row or with
 * no row selected, so cancelling leaves it as it was.
 */
#include "dialogs/study/WeightingsDialog.h"

#include "core/text/NumberText.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "survey/Question.h"
#include "ui/controls/OwnerDrawReflector.h"
#include "ui/draw/DC.h"
#include "ui/draw/Font.h"

#include <algorithm>

namespace
{

// The record keeps values for categories 0 to 255.
constexpr int WeightedCategoryLimit = 255;

String WeightText(double value) { return value == MissingNumber ? String() : FormatNumber(value, -1, true, false); }

} // namespace

WeightingsDialog::WeightingsDialog(Question* question) : Dialog("IDD_STUDY_WEIGHTINGS"), question(question)
{
    if (question)
    {
        const int n = std::min(question->GetModalityCount(), WeightedCategoryLimit);
        for (int i = 1; i <= n; ++i)
            values.push_back(question->GetRecord().Ponderations[static_cast<std::size_t>(i)]);
    }
    MapControl(ListId, platform::LBN_SELCHANGE, [this] { ApplySelection(); });
    MapControl(ValueId, platform::EN_CHANGE, [this] { TakeTypedValue(); });
}

// Text that cannot be read as a number becomes the missing value. WeightText is the counterpart:
// it shows a missing weight as an empty field.
double WeightingsDialog::ReadValue(const String& text)
{
    double value = 0;
    return ParseNumber(text.GetText(), value) ? value : MissingNumber;
}

String WeightingsDialog::CategoryLabel(int index) const
{
    const Strings labels = question ? question->GetModalities() : Strings();
    return index >= 0 && index < labels.GetCount() ? labels.GetAt(index) : String();
}

bool WeightingsDialog::OnInitDialog()
{
    Dialog::OnInitDialog();
    String caption = GetText();
    caption.Replace("%s", question ? question->GetName() : String(), true);
    SetText(caption);
    const platform::HWND list = GetItem(ListId).GetHandle();
    // The empty strings only give the list its number of rows; WindowProc draws their text.
    for (std::size_t i = 0; i < values.size(); ++i)
        (void)platform::SendMessage(list, platform::LB_ADDSTRING, 0, reinterpret_cast<platform::LPARAM>(""));
    SetListSelection(ListId, values.empty() ? -1 : 0);
    // Setting the selection from code sends no LBN_SELCHANGE, so the fields are filled by a direct
    // call.
    ApplySelection();
    return true;
}

void WeightingsDialog::ApplySelection()
{
    const int selected = GetListSelection(ListId);
    const bool any = selected >= 0 && selected < static_cast<int>(values.size());
    EnableItem(CategoryId, any);
    EnableItem(ValueId, any);
    // Filling the value field raises EN_CHANGE. Between these two calls TakeTypedValue ignores it;
    // otherwise the formatted text would be read back over the stored weight.
    BeginUpdate();
    SetItemText(CategoryId, any ? CategoryLabel(selected) : String());
    SetItemText(ValueId, any ? WeightText(values[static_cast<std::size_t>(selected)]) : String());
    EndUpdate();
    if (!any)
        return;
    (void)platform::SendMessage(GetItem(ValueId).GetHandle(), platform::EM_SETSEL, 0, -1);
    FocusItem(ValueId);
}

void WeightingsDialog::TakeTypedValue()
{
    const int selected = GetListSelection(ListId);
    if (IsUpdating() || selected < 0 || selected >= static_cast<int>(values.size()))
        return;
    values[static_cast<std::size_t>(selected)] = ReadValue(GetItemText(ValueId));
    InvalidateItem(ListId, true);
}

// OK steps down the list before it saves: with three categories and the first row selected, two
// presses move on and the third writes the record.
void WeightingsDialog::OnOK()
{
    const int selected = GetListSelection(ListId);
    if (selected >= 0 && selected + 1 < static_cast<int>(values.size()))
    {
        SetListSelection(ListId, selected + 1);
        ApplySelection();
        return;
    }
    if (question)
    {
        QuestionRecord& record = question->GetRecord();
        // Cleared first, then set again by any weight that is not missing. With three values,
        // slots 1 to 3 are filled while slot 0 and slots 4 to 255 become missing, so no earlier
        // weight stays behind.
        record.weightsPresent = 0;
        record.Ponderations[0] = MissingNumber;
        for (std::size_t i = 0; i < values.size(); ++i)
        {
            record.Ponderations[i + 1] = values[i];
            if (values[i] != MissingNumber)
                record.weightsPresent = 1;
        }
        for (std::size_t i = values.size() + 1; i <= WeightedCategoryLimit; ++i)
            record.Ponderations[i] = MissingNumber;
    }
    Dialog::OnOK();
}

platform::LRESULT WeightingsDialog::WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam)
{
    if (message == platform::WM_DRAWITEM && lParam != 0)
    {
        const auto& item = *reinterpret_cast<const platform::DRAWITEMSTRUCT*>(lParam);
        if (static_cast<int>(item.CtlID) == ListId)
        {
            DC dc(ToOwnerDrawItem(item), false);
            Font font = GetItemFont(ListId);
            dc.FillItemBackground();
            // Windows passes item -1 for an empty list; then only the background and the focus are
            // drawn.
            const int index = static_cast<int>(item.itemID);
            if (index >= 0 && index < static_cast<int>(values.size()))
            {
                dc.DrawItemText(CategoryLabel(index), font, 0, 80, 0);
                dc.DrawItemText(WeightText(values[static_cast<std::size_t>(index)]), font, 80, 100, 2);
            }
            dc.DrawItemFocus();
            return 1;
        }
    }
    return Dialog::WindowProc(message, wParam, lParam);
}

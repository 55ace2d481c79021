/*
 * Shows the chart option values in a dialog and takes them back on OK. OnInitDialog spreads the
 * values array over the controls, Refresh enables the fields that depend on a check box, and OnOK
 * writes the controls into the same array. An empty value survives the round trip: a check box
 * shows it as its third state and an edit field as ObjectPage::IndeterminateText, and reading
 * either back gives an empty value again.
 */
#include "dialogs/objects/results/GraphicOptionsDialog.h"

#include "dialogs/objects/ObjectPage.h"
#include "platform/win/WinConstants.h"

namespace {

// The value index of each control holding one.
struct HeldOption
{
    int id;
    int value;
    bool check;
};
// Value 5 is absent because the target colour goes through its picker; the other indices from 0 to
// 9 are all here.
constexpr HeldOption HeldOptions[] = {
    {GraphicOptionsDialog::LimitsId, 0, true},       {GraphicOptionsDialog::LowerId, 1, false},
    {GraphicOptionsDialog::UpperId, 2, false},       {GraphicOptionsDialog::TargetId, 3, true},
    {GraphicOptionsDialog::TargetValueId, 4, false}, {GraphicOptionsDialog::DeviationsId, 6, true},
    {GraphicOptionsDialog::SideBySideId, 7, true},   {GraphicOptionsDialog::MedianId, 8, false},
    {GraphicOptionsDialog::JoinMissingId, 9, true},
};
constexpr int TargetColourValue = 5;
constexpr int MedianValueIndex = 8;

} // namespace

GraphicOptionsDialog::GraphicOptionsDialog() : Dialog("IDD_GRAPHIC_OPTIONS") {}

Variant GraphicOptionsDialog::ReadCheck(int id) const
{
    const int state = GetCheckState(id);
    return state == platform::BST_INDETERMINATE ? Variant() : Variant(state == platform::BST_CHECKED ? 1 : 0);
}

Variant GraphicOptionsDialog::ReadEdit(int id) const
{
    const String text = GetItemText(id);
    return text == String(ObjectPage::IndeterminateText) ? Variant() : Variant(text);
}

void GraphicOptionsDialog::ShowCheck(int id, const Variant& value) const
{
    SetCheckState(id, value.IsEmpty()       ? platform::BST_INDETERMINATE
                      : value.ToInt() != 0 ? platform::BST_CHECKED
                                           : platform::BST_UNCHECKED);
}

void GraphicOptionsDialog::ShowEdit(int id, const Variant& value) const
{
    SetItemText(id, value.IsEmpty() ? String(ObjectPage::IndeterminateText) : value.ToString());
}

bool GraphicOptionsDialog::OnInitDialog()
{
    Dialog::OnInitDialog();
    (void)targetColour.Attach(Window::GetHandle(), TargetColourId, false, true);
    for (const HeldOption& held : HeldOptions)
        held.check ? ShowCheck(held.id, Value(held.value)) : ShowEdit(held.id, Value(held.value));
    const Variant& median = Value(MedianValueIndex);
    // A median of 0 means none and shows as a blank field, replacing the 0 that the loop has just
    // written. An undecided median is empty, not 0, and keeps its placeholder text.
    if (!median.IsEmpty() && median.ToInt() == 0)
        SetItemText(MedianId, String(""));
    ObjectPage::SetColor(targetColour, Value(TargetColourValue));
    for (const int id : {SeriesLabelId, DeviationsId, SideBySideId})
        ShowItem(id, multipleSeries);
    Refresh();
    return true;
}

// Reads the current state of the boxes, so it has to run after the values are shown and again
// after a click on any of the four boxes tested here.
void GraphicOptionsDialog::Refresh() const
{
    const bool limits = IsItemChecked(LimitsId);
    EnableItem(LowerId, limits);
    EnableItem(UpperId, limits);
    const bool target = IsItemChecked(TargetId);
    EnableItem(TargetValueId, target);
    EnableItem(TargetColourId, target);
    const bool series = IsItemChecked(DeviationsId) || IsItemChecked(SideBySideId);
    EnableItem(MedianLabelId, series);
    EnableItem(MedianId, series);
}

bool GraphicOptionsDialog::OnCommand(platform::UINT id, platform::UINT code, platform::HWND control)
{
    if (control == nullptr || code != platform::BN_CLICKED)
        return Dialog::OnCommand(id, code, control);
    const int item = static_cast<int>(id);
    switch (item)
    {
    case TargetColourId: (void)targetColour.Pick(); return true;
    case DeviationsId:
    case SideBySideId:
        // The two ways of showing several series exclude each other.
        if (IsItemChecked(item))
            CheckItem(item == DeviationsId ? SideBySideId : DeviationsId, false);
        Refresh();
        return true;
    case LimitsId:
    case TargetId: Refresh(); return true;
    default: return Dialog::OnCommand(id, code, control);
    }
}

void GraphicOptionsDialog::OnOK()
{
    for (const HeldOption& held : HeldOptions)
        Value(held.value) = held.check ? ReadCheck(held.id) : ReadEdit(held.id);
    Value(TargetColourValue) = ObjectPage::GetColor(targetColour);
    const bool series = IsItemChecked(DeviationsId) || IsItemChecked(SideBySideId);
    // Cards that disagree on the mode keep their medians.
    const bool unknown = GetCheckState(DeviationsId) == platform::BST_INDETERMINATE ||
                         GetCheckState(SideBySideId) == platform::BST_INDETERMINATE;
    // Has to follow the loop, which has already put the field's text in value 8. With both boxes
    // off, a typed 3 becomes 0; with one box undecided, the 3 stays. A blank field gives 0 in
    // either case.
    if ((!series && !unknown) || GetItemText(MedianId).IsEmpty())
        Value(MedianValueIndex) = Variant(0);
    EndDialog(platform::IDOK);
}

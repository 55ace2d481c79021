/*
 * Moves values between dialog controls and numbered object properties, with a Variant as the
 * common form. OnInitDialog prepares the controls and then loads them through the derived page;
 * OnApply has the derived page write them back, a second time for the kind's style when the
 * settings ask for it. Many Get and Set helpers form pairs sharing one encoding, so a change to
 * one side needs the same change in the other. Disagreement between objects travels as an empty
 * Variant, which WriteProperty drops.
 */
#include "dialogs/objects/ObjectPage.h"

#include "dialogs/objects/ObjectProperties.h"
#include "platform/win/WinConstants.h"
#include "sheets/Sheet.h"
#include "study/Study.h"
#include "ui/controls/SelectColor.h"

#include <algorithm>

namespace {

bool IsIndeterminate(const Window& page, int check) { return page.GetCheckState(check) == platform::BST_INDETERMINATE; }

// Any number other than zero checks the box, so values that also encode a combo choice, such as 3,
// can be passed as they are.
int CheckStateOf(const Variant& value)
{
    if (value.IsEmpty())
        return platform::BST_INDETERMINATE;
    return value.ToInt() != 0 ? platform::BST_CHECKED : platform::BST_UNCHECKED;
}

} // namespace

// The study and survey are read through the sheet member, so sheet must stay declared before them
// in the class.
ObjectPage::ObjectPage(ObjectProperties& owner, const char* templateName)
    : PropPage(templateName), owner(owner), sheet(owner.GetObjectSheet()), study(sheet.GetStudy()),
      survey(sheet.GetSurvey())
{
}

bool ObjectPage::ApplyToObjects(unsigned, bool, bool) { return true; }

bool ObjectPage::OnInitDialog()
{
    PropPage::OnInitDialog();
    // Comes before the load because a combo selection can only be set once its list has been
    // filled.
    PrepareControls();
    LoadFromObjects(owner.GetKind(), owner.IsDefaultStyle(), owner.IsSelectionOnly());
    return true;
}

// A refusal on the scope stops before the style is touched. The second pass calls the same
// ApplyToObjects with defaultStyle true, so a derived page must expect two calls for one OK; the
// result of the second is ignored.
bool ObjectPage::OnApply()
{
    const unsigned kind = owner.GetKind();
    if (!ApplyToObjects(kind, owner.IsDefaultStyle(), owner.IsSelectionOnly()))
        return false;
    // The kind's style follows every change when the settings ask for it.
    if (!owner.IsDefaultStyle() && ObjectProperties::CopiesChangesToStyle())
        (void)ApplyToObjects(kind, true, false);
    return PropPage::OnApply();
}

Variant ObjectPage::ReadProperty(unsigned kind, int number, bool defaultStyle, bool selectionOnly) const
{
    return sheet.GetObjectsProperty(kind, number, defaultStyle, selectionOnly, true);
}

void ObjectPage::WriteProperty(unsigned kind, int number, const Variant& value, bool defaultStyle,
                               bool selectionOnly) const
{
    if (value.IsEmpty())
        return;
    sheet.SetObjectsProperty(kind, number, value, defaultStyle, selectionOnly, true);
    // Both flags are mutable because this method is const, and they stay set once a write has been
    // made: a later write outside 14 to 17 does not clear profileWritten.
    written = true;
    profileWritten = profileWritten || (number >= 14 && number <= 17);
}

Variant ObjectPage::GetCheck(int check) const
{
    if (IsIndeterminate(*this, check))
        return Variant();
    return Variant(IsItemChecked(check) ? 1 : 0);
}

Variant ObjectPage::GetCheckCombo(int check, int combo) const
{
    if (IsIndeterminate(*this, check))
        return Variant();
    // Unchecked gives 0, checked gives the index plus one: index 2 gives 3. A combo without a
    // selection (-1) counts as index 0 and gives 1.
    return Variant(IsItemChecked(check) ? std::max(GetComboSelection(combo), 0) + 1 : 0);
}

// Unchecking writes an empty text here, where GetCheckedTextOrZero writes the number 0; choose by
// what the property expects for "off".
Variant ObjectPage::GetCheckedText(int check, int edit) const
{
    if (IsIndeterminate(*this, check))
        return Variant();
    return Variant(IsItemChecked(check) ? GetItemText(edit) : String(""));
}

Variant ObjectPage::GetCheckedTextOrZero(int check, int edit) const
{
    if (IsIndeterminate(*this, check))
        return Variant();
    return IsItemChecked(check) ? Variant(GetItemText(edit)) : Variant(0);
}

Variant ObjectPage::GetCheckAndText(int check, int edit) const
{
    const String text = GetItemText(edit);
    // An empty edit writes nothing, even when the box is unchecked; 0 is written only for an
    // unchecked box beside a filled edit.
    if (IsIndeterminate(*this, check) || text.IsEmpty())
        return Variant();
    return IsItemChecked(check) ? Variant(text) : Variant(0);
}

Variant ObjectPage::GetCheckTwoCombos(int check, int first, int second) const
{
    if (IsIndeterminate(*this, check))
        return Variant();
    if (!IsItemChecked(check))
        return Variant(0);
    // The first combo takes the values 1 to 3 and the second adds 4: indexes 1 and 1 give 1 + 1 +
    // 4 = 6. The first list must keep to three entries, since a fourth would give 4 and collide
    // with the second combo's bit.
    return Variant(std::max(GetComboSelection(first), 0) + 1 + (GetComboSelection(second) == 1 ? 4 : 0));
}

Variant ObjectPage::GetComboIndex(int combo) const
{
    const int index = GetComboSelection(combo);
    return index < 0 ? Variant() : Variant(index);
}

Variant ObjectPage::GetRadioIndex(int first, int last) const
{
    const int checked = GetCheckedButton(first, last);
    // Returns the position in the group: with first 10, button 12 gives 2. No checked button falls
    // outside the range and gives the empty Variant.
    return checked < first || checked > last ? Variant() : Variant(checked - first);
}

Variant ObjectPage::GetText(int edit) const
{
    const String text = GetItemText(edit);
    // The marker put there by SetText reads back as "no value", so an untouched edit does not
    // overwrite objects that differ.
    return text == String(IndeterminateText) ? Variant() : Variant(text);
}

void ObjectPage::SetCheck(int check, const Variant& value) const { SetCheckState(check, CheckStateOf(value)); }

void ObjectPage::SetCheckCombo(int check, int combo, const Variant& value) const
{
    SetCheck(check, value);
    // Reverses GetCheckCombo: 3 selects index 2, while 0 and 1 both select index 0.
    SetComboSelection(combo, std::max(value.ToInt() - 1, 0));
}

void ObjectPage::SetCheckNumber(int check, int edit, const Variant& value) const
{
    SetCheck(check, value);
    const int number = value.ToInt();
    // Zero and negative values show 1, so the edit holds a usable number when the user checks the
    // box.
    SetItemText(edit, Variant(number > 0 ? number : 1).ToString());
}

void ObjectPage::SetCheckNumberDefault(int check, int edit, const Variant& value, int defaultValue) const
{
    SetCheck(check, value);
    if (value.IsEmpty())
    {
        SetItemText(edit, String(""));
        return;
    }
    const int number = value.ToInt();
    // With a default of 5, the value 8 shows 8, 0 shows 5 beside an unchecked box, and -1 shows 1
    // beside a checked one.
    SetItemText(edit, Variant(number > 0 ? number : (number < 0 ? 1 : defaultValue)).ToString());
}

void ObjectPage::SetCheckText(int check, int edit, const Variant& value) const
{
    const String text = value.ToString();
    // The box follows the presence of a text, not its numeric value as in SetCheck, so a text such
    // as "0" still checks it.
    SetCheckState(check, value.IsEmpty() ? platform::BST_INDETERMINATE
                                         : (text.IsEmpty() ? platform::BST_UNCHECKED : platform::BST_CHECKED));
    SetItemText(edit, text);
}

void ObjectPage::SetCheckTwoCombos(int check, int first, int second, const Variant& value) const
{
    SetCheck(check, value);
    const int number = value.ToInt();
    // Reverses GetCheckTwoCombos: 6 without the 4 is 2, which selects index 1, and the 4 that was
    // set selects index 1 in the second combo.
    SetComboSelection(first, std::max((number & ~4) - 1, 0));
    SetComboSelection(second, (number & 4) != 0 ? 1 : 0);
}

void ObjectPage::SetComboIndex(int combo, const Variant& value) const
{
    SetComboSelection(combo, value.IsEmpty() ? -1 : value.ToInt());
}

void ObjectPage::SetRadioIndex(int first, int last, const Variant& value) const
{
    // With -1 no button of the group matches, so all of them end up unchecked.
    CheckRadio(first, last, value.IsEmpty() ? -1 : first + value.ToInt());
}

void ObjectPage::SetText(int edit, const Variant& value) const
{
    SetItemText(edit, value.IsEmpty() ? String(IndeterminateText) : value.ToString());
}

Variant ObjectPage::GetColor(const SelectColor& picker)
{
    int colour = 0;
    // A picker whose window does not exist gives the empty Variant, as does one without a colour.
    return picker.GetHandle() != nullptr && picker.GetColor(colour) ? Variant(colour) : Variant();
}

void ObjectPage::SetColor(SelectColor& picker, const Variant& value)
{
    picker.SetColor(value.IsEmpty() ? SelectColor::NoColour : value.ToInt());
}

Object* ObjectPage::SingleObject(unsigned kinds, bool defaultStyle, bool selectionOnly) const
{
    if (defaultStyle)
        return nullptr;
    // The list is local and the pointer is handed out for immediate use; pages are not meant to
    // keep it.
    ObjectList concerned;
    sheet.CollectObjects(kinds, selectionOnly, true, concerned);
    return concerned.size() == 1 ? concerned.front() : nullptr;
}

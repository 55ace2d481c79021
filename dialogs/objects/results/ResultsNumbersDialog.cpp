/*
 * Lets the user choose how the objects in a sheet's scope show their numbers and percentages.
 * OnInitDialog turns each stored property into a button, and OnOK turns the checked button back
 * into a value through the decimals tables. Nothing is written in between, so leaving without OK
 * changes no object. An empty Variant stands for no common value: it leaves a group unchecked on
 * opening, comes back from Chosen when nothing is checked, and makes Write do nothing.
 */
#include "dialogs/objects/results/ResultsNumbersDialog.h"

#include "platform/controls/Static.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "sheets/Sheet.h"
#include "study/Study.h"
#include "ui/window/ControlFunctions.h"

#include <iterator>

namespace {

// Indexed by a button's distance from the first of its group, so the entries must match
// NumberButtonOf, as those below must match PercentButtonOf: button 3 is 5 decimals here and 4 for
// percentages.
constexpr int NumberDecimals[] = {0, 1, 2, 5, 8};
constexpr int PercentDecimals[] = {0, 1, 2, 4};
// A COLORREF keeps blue in its third byte, not in the lowest as in web notation.
constexpr platform::ColorRef HintColour = 0xFF0000; // blue

// A value of -1 stands for the study's default.
int Resolved(const Variant& value, int fallback)
{
    const int number = value.ToInt();
    return number == -1 ? fallback : number;
}

Strings PatternItems()
{
    Strings items;
    for (const char* item : {"#", "##", "#,##%"})
        items.Add(item);
    items.AddString(String("#") + Literal("km"));
    items.AddString(Literal("### ###€"));
    items.Add("000");
    return items;
}

} // namespace

ResultsNumbersDialog::ResultsNumbersDialog(const char* templateName, const Study* study, Sheet& sheet, unsigned kind,
                                           bool defaultStyle, bool selectionOnly)
    : Dialog(templateName), sheet(sheet), kind(kind), defaultStyle(defaultStyle), selectionOnly(selectionOnly)
{
    // Without a study, those of a new one.
    defaultDecimals = study != nullptr ? study->decimals : 2;
    defaultPercentDecimals = study != nullptr ? study->percentDecimals : 1;
    defaultSeparator = study != nullptr ? study->thousandsSeparator : 0;
}

// A number between two buttons takes the next one up: 3 decimals give button 3, which stands for
// 5, and 6 or more give button 4, which stands for 8.
int ResultsNumbersDialog::NumberButtonOf(int decimals)
{
    if (decimals <= 0)
        return 0;
    if (decimals <= 2)
        return decimals;
    return decimals <= 5 ? 3 : 4;
}

// Likewise 3 decimals give button 3, which stands for 4.
int ResultsNumbersDialog::PercentButtonOf(int decimals)
{
    if (decimals <= 0)
        return 0;
    return decimals <= 2 ? decimals : 3;
}

Variant ResultsNumbersDialog::Read(int number) const
{
    return sheet.GetObjectsProperty(kind, number, defaultStyle, selectionOnly, true);
}

void ResultsNumbersDialog::Write(int number, const Variant& value) const
{
    // Skipping an empty value lets cards that disagree keep their own settings when the group was
    // left alone.
    if (!value.IsEmpty())
        sheet.SetObjectsProperty(kind, number, value, defaultStyle, selectionOnly, true);
}

bool ResultsNumbersDialog::OnInitDialog()
{
    Dialog::OnInitDialog();
    // A stored -1 is resolved first: with a study default of 2 it gives button 2, so the control
    // with id 5 is checked.
    if (const Variant numbers = Read(47); !numbers.IsEmpty())
        CheckRadio(FirstNumberId, LastNumberId, FirstNumberId + NumberButtonOf(Resolved(numbers, defaultDecimals)));
    const Variant separator = Read(49);
    SetCheckState(SeparatorId, separator.IsEmpty()                             ? platform::BST_INDETERMINATE
                               : Resolved(separator, defaultSeparator) != 0 ? platform::BST_CHECKED
                                                                              : platform::BST_UNCHECKED);
    if (const Variant percents = Read(48); !percents.IsEmpty())
        CheckRadio(FirstPercentId, LastPercentId,
                   FirstPercentId + PercentButtonOf(Resolved(percents, defaultPercentDecimals)));
    // Only a template with the custom box has the pattern controls, so the rest is skipped for the
    // other one.
    if (HasPattern())
    {
        const platform::HWND combo = GetItem(PatternId).GetHandle();
        FillComboBox(combo, PatternItems());
        const Variant pattern = Read(50);
        const String text = pattern.ToString();
        // An empty Variant means that the cards disagree, while an empty text means that no custom
        // pattern is set.
        SetCheckState(CustomId, pattern.IsEmpty()  ? platform::BST_INDETERMINATE
                                : text.IsEmpty() ? platform::BST_UNCHECKED
                                                 : platform::BST_CHECKED);
        // The -1 makes the search start at the first item. A pattern that is not among the items
        // is put into the combo's text instead.
        const auto found = platform::SendMessage(combo, platform::CB_FINDSTRINGEXACT, static_cast<platform::WPARAM>(-1),
                                                 reinterpret_cast<platform::LPARAM>(text.GetText()));
        if (found != platform::CB_ERR)
            SetComboSelection(PatternId, static_cast<int>(found));
        else
            SetItemText(PatternId, text);
        EnableByPattern();
    }
    return true;
}

void ResultsNumbersDialog::EnableByPattern() const
{
    const bool custom = IsItemChecked(CustomId);
    EnableItem(PatternId, custom);
    // Relies on the ids 3 to 12 being consecutive: the loop covers both radio groups and the
    // separator box between them.
    for (int id = FirstNumberId; id <= LastPercentId; ++id)
        EnableItem(id, !custom);
}

bool ResultsNumbersDialog::OnCommand(platform::UINT id, platform::UINT code, platform::HWND control)
{
    if (control != nullptr && static_cast<int>(id) == CustomId && code == platform::BN_CLICKED && HasPattern())
    {
        EnableByPattern();
        return true;
    }
    return Dialog::OnCommand(id, code, control);
}

platform::LRESULT ResultsNumbersDialog::WindowProc(platform::UINT message, platform::WPARAM wParam,
                                                   platform::LPARAM lParam)
{
    // A null brush means that the control is not the hint, so the base class answers.
    if (message == platform::WM_CTLCOLORSTATIC)
        if (const platform::LRESULT brush = platform::ColourStaticsText(wParam, lParam, {HintId}, HintColour))
            return brush;
    return Dialog::WindowProc(message, wParam, lParam);
}

Variant ResultsNumbersDialog::Chosen(int first, int last, const int* decimals, int fallback) const
{
    const int checked = GetCheckedButton(first, last);
    // With no button checked the id falls outside the group, and the empty result keeps Write from
    // touching the property.
    if (checked < first || checked > last)
        return Variant();
    const int value = decimals[checked - first];
    // With a default of 2, the third number button has the value 2 and is stored as -1; the fourth
    // is stored as 5.
    return Variant(value == fallback ? -1 : value);
}

void ResultsNumbersDialog::OnOK()
{
    Write(47, Chosen(FirstNumberId, LastNumberId, NumberDecimals, defaultDecimals));
    // A box left undetermined writes nothing. Otherwise, with a study default of 1, a ticked box
    // stores -1 and an unticked one 0.
    if (const int state = GetCheckState(SeparatorId); state != platform::BST_INDETERMINATE)
    {
        const int separator = state == platform::BST_CHECKED ? 1 : 0;
        Write(49, Variant(separator == defaultSeparator ? -1 : separator));
    }
    Write(48, Chosen(FirstPercentId, LastPercentId, PercentDecimals, defaultPercentDecimals));
    if (HasPattern() && GetCheckState(CustomId) != platform::BST_INDETERMINATE)
        Write(50, Variant(IsItemChecked(CustomId) ? GetItemText(PatternId) : String("")));
    // Adding a button without its table entry, or the reverse, fails to compile rather than
    // letting Chosen read past the table.
    static_assert(std::size(NumberDecimals) == LastNumberId - FirstNumberId + 1);
    static_assert(std::size(PercentDecimals) == LastPercentId - FirstPercentId + 1);
    EndDialog(platform::IDOK);
}

/*
 * Edits the simplification settings and item rules of statistic rules, for one record or for
 * several that disagree. Values travel as optionals: an empty one means disagreement and appears
 * as a third-state box, "###", an unselected combo or an empty Variant. SimplifyRulesDialog loads
 * its controls in OnInitDialog, reads them back in OnOK and writes to a record only if it was
 * built on one. SelectItemsDialog edits the item rules as lines of text, and EditCategoryGrouping
 * chooses between it and the category grouping sheet.
 */
#include "dialogs/study/computation/SimplifyRulesDialogs.h"

#include "dialogs/study/computation/CategoryGroupingPages.h"

#include "core/text/NumberText.h"
#include "core/text/Strings.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "stats/StatisticRules.h"
#include "survey/Question.h"
#include "survey/QuestionTypes.h"
#include "ui/texts/Translation.h"
#include "ui/window/ControlFunctions.h"
#include "ui/window/Window.h"

namespace
{

enum SimplifyRulesControl
{
    SimplifyByCount = 5,
    SimplifyCountMin = 6,
    SimplifyCountLabel = 7,
    SimplifyCountMax = 8,
    SimplifyByPercentage = 9,
    SimplifyPercentMin = 10,
    SimplifyPercentLabel = 11,
    SimplifyPercentMax = 12,
    SimplifyRowLimit = 13,
    SimplifyRows = 14,
    SimplifyIgnored = 15,
    SimplifyIgnoredLabel = 16,
};

constexpr int SelectItemsEdit = 5;
constexpr int SimplifyFlagBits[] = {2, 4, 8};

// An edit showing "###" stands for a value the objects disagree on.
const char* const SimplifyUnknownValue = "###";

// Spaces around the mark don't count. A user who types "###" over a known value makes it unknown
// too.
bool SimplifyIsUnknown(const String& typed)
{
    String text = typed;
    text.Trim();
    return text == SimplifyUnknownValue;
}

// Absent for "###"; a text that is no number keeps what was held.
template <class Number> void SimplifyReadEdit(const String& typed, std::optional<Number>& value)
{
    if (SimplifyIsUnknown(typed))
    {
        value.reset();
        return;
    }
    String text = typed;
    text.Trim();
    double number = 0;
    if (!ParseNumber(text.GetText(), number))
        return;
    // A parsed 2.6 is held as 3 in a whole-number field and as 2.6 in a percentage.
    if constexpr (std::is_same_v<Number, int>)
        value = RoundToInt(number);
    else
        value = number;
}

String SimplifyEditText(const std::optional<int>& value)
{
    return value ? IntegerText(*value) : String(SimplifyUnknownValue);
}

String SimplifyEditText(const std::optional<double>& value)
{
    return value ? FormatNumber(*value, -1, false, false) : String(SimplifyUnknownValue);
}

int SimplifyBoxState(const std::optional<int>& flag)
{
    if (!flag)
        return platform::BST_INDETERMINATE;
    return *flag != 0 ? platform::BST_CHECKED : platform::BST_UNCHECKED;
}

// Reverse of SimplifyBoxState: only the third state gives an absent value, so an unchecked box is
// a definite 0.
std::optional<int> SimplifyBoxValue(int state)
{
    if (state == platform::BST_INDETERMINATE)
        return std::nullopt;
    return state == platform::BST_CHECKED ? 1 : 0;
}

} // namespace

// One record always knows its values, so every field is set. With simplifyFlags 6, byCount and
// byPercentage are 1 while grouping and rowLimit are 0.
SimplifyValues SimplifyValues::FromRules(const StatisticRules& rules)
{
    SimplifyValues values;
    values.grouping = (rules.simplifyFlags & 1) != 0 ? 1 : 0;
    values.byCount = (rules.simplifyFlags & 2) != 0 ? 1 : 0;
    values.byPercentage = (rules.simplifyFlags & 4) != 0 ? 1 : 0;
    values.rowLimit = (rules.simplifyFlags & 8) != 0 ? 1 : 0;
    values.minCount = rules.minCount;
    values.maxCount = rules.maxCount;
    values.minPercentage = rules.minPercentage;
    values.maxPercentage = rules.maxPercentage;
    values.maxRows = rules.maxRows;
    values.otherLabel = rules.otherLabel;
    values.items = rules.items;
    return values;
}

// An absent field leaves the record's own value in place, so one set of edits can be stored into
// records that differ.
void SimplifyValues::StoreInto(StatisticRules& rules) const
{
    // The order is that of the bits, 1, 2, 4 and 8, as in FromRules.
    const std::optional<int>* flags[] = {&grouping, &byCount, &byPercentage, &rowLimit};
    for (int bit = 0; bit < 4; ++bit)
        if (*flags[bit])
            rules.simplifyFlags = **flags[bit] != 0 ? rules.simplifyFlags | (1 << bit) : rules.simplifyFlags & ~(1 << bit);
    if (minCount)
        rules.minCount = *minCount;
    if (maxCount)
        rules.maxCount = *maxCount;
    if (minPercentage)
        rules.minPercentage = *minPercentage;
    if (maxPercentage)
        rules.maxPercentage = *maxPercentage;
    if (maxRows)
        rules.maxRows = *maxRows;
    if (otherLabel)
        rules.otherLabel = *otherLabel;
    if (items)
        rules.items = *items;
}

// An absent value becomes an empty Variant, and the three functions after these turn it back into
// an absent one.
Variant SimplifyValueVariant(const std::optional<int>& value) { return value ? Variant(*value) : Variant(); }
Variant SimplifyValueVariant(const std::optional<double>& value) { return value ? Variant(*value) : Variant(); }
Variant SimplifyValueVariant(const std::optional<String>& value) { return value ? Variant(*value) : Variant(); }

std::optional<int> SimplifyIntValue(const Variant& value)
{
    // Emptiness is tested before the conversion, so that unknown stays distinct from a held 0.
    return value.IsEmpty() ? std::nullopt : std::optional<int>(value.ToInt());
}

std::optional<double> SimplifyRealValue(const Variant& value)
{
    return value.IsEmpty() ? std::nullopt : std::optional<double>(value.ToDouble());
}

std::optional<String> SimplifyTextValue(const Variant& value)
{
    return value.IsEmpty() ? std::nullopt : std::optional<String>(value.ToString());
}

// With no record, OnOK leaves the result in values only.
SimplifyRulesDialog::SimplifyRulesDialog() : Dialog("IDD_SIMPLIFY_RULES") {}

// Works on a copy, so the rules change only in OnOK. They must outlive the dialog, which keeps a
// pointer to them.
SimplifyRulesDialog::SimplifyRulesDialog(StatisticRules& rules)
    : Dialog("IDD_SIMPLIFY_RULES"), values(SimplifyValues::FromRules(rules)), record(&rules)
{
}

// Sums up the three criteria in one box: one unknown flag makes it indeterminate for good, else
// one set flag checks it. With byCount 1, byPercentage absent and rowLimit 1, the state goes
// checked, indeterminate, indeterminate.
void SimplifyRulesDialog::SetSimplifyChecks(const Window& parent, int groupingBox, int simplifyBox) const
{
    parent.SetCheckState(groupingBox, SimplifyBoxState(values.grouping));
    int state = platform::BST_UNCHECKED;
    for (const std::optional<int>* flag : {&values.byCount, &values.byPercentage, &values.rowLimit})
    {
        if (!*flag)
            state = platform::BST_INDETERMINATE;
        else if (**flag != 0 && state != platform::BST_INDETERMINATE)
            state = platform::BST_CHECKED;
    }
    parent.SetCheckState(simplifyBox, state);
}

Variant SimplifyRulesDialog::GetGroupingCheck(const Window& parent, int groupingBox)
{
    return SimplifyValueVariant(SimplifyBoxValue(parent.GetCheckState(groupingBox)));
}

// Clearing the simplify box switches off each criterion asked for, whatever is held. In its other
// two states the held flag is returned as it is, so checking the box alone turns no criterion on.
Variant SimplifyRulesDialog::HeldWhenSimplifying(const Window& parent, int simplifyBox,
                                                 const std::optional<int>& flag) const
{
    if (parent.GetCheckState(simplifyBox) == platform::BST_UNCHECKED)
        return Variant(0);
    return SimplifyValueVariant(flag);
}

Variant SimplifyRulesDialog::GetSimplifyByCount(const Window& parent, int simplifyBox) const
{
    return HeldWhenSimplifying(parent, simplifyBox, values.byCount);
}

Variant SimplifyRulesDialog::GetSimplifyByPercentage(const Window& parent, int simplifyBox) const
{
    return HeldWhenSimplifying(parent, simplifyBox, values.byPercentage);
}

Variant SimplifyRulesDialog::GetSimplifyRowLimit(const Window& parent, int simplifyBox) const
{
    return HeldWhenSimplifying(parent, simplifyBox, values.rowLimit);
}

bool SimplifyRulesDialog::OnInitDialog()
{
    Dialog::OnInitDialog();
    // The order matters: row 0 removes the ignored items and row 1 groups them under a label, and
    // UpdateEnabling and OnOK test these indexes. The combo must be filled before a row can be
    // selected.
    Strings fates;
    fates.Add(InterfaceText("Supprimer").GetText());
    fates.Add(InterfaceText("Regrouper sous").GetText());
    FillComboBox(GetItem(SimplifyIgnored).GetHandle(), fates);
    SetCheckState(SimplifyByCount, SimplifyBoxState(values.byCount));
    SetItemText(SimplifyCountMin, SimplifyEditText(values.minCount));
    SetItemText(SimplifyCountMax, SimplifyEditText(values.maxCount));
    SetCheckState(SimplifyByPercentage, SimplifyBoxState(values.byPercentage));
    SetItemText(SimplifyPercentMin, SimplifyEditText(values.minPercentage));
    SetItemText(SimplifyPercentMax, SimplifyEditText(values.maxPercentage));
    SetCheckState(SimplifyRowLimit, SimplifyBoxState(values.rowLimit));
    SetItemText(SimplifyRows, SimplifyEditText(values.maxRows));
    // An absent label selects nothing, an empty one selects row 0 and another text selects row 1.
    SetComboSelection(SimplifyIgnored, !values.otherLabel ? -1 : values.otherLabel->IsEmpty() ? 0 : 1);
    // An unknown label shows as an empty edit, not as "###"; the unselected combo tells it apart
    // from a known empty label.
    SetItemText(SimplifyIgnoredLabel, values.otherLabel.value_or(String()));
    // Comes last because it reads the boxes and the combo set above.
    UpdateEnabling();
    return true;
}

bool SimplifyRulesDialog::OnCommand(platform::UINT id, platform::UINT code, platform::HWND control)
{
    const int item = static_cast<int>(id);
    // BN_CLICKED is 0, a code that menu commands carry too, so the test for a null control keeps
    // those out.
    const bool box = code == platform::BN_CLICKED &&
                     (item == SimplifyByCount || item == SimplifyByPercentage || item == SimplifyRowLimit);
    if (control != nullptr && (box || (item == SimplifyIgnored && code == platform::CBN_SELCHANGE)))
        UpdateEnabling();
    // Every command still goes to the base class, including those that refreshed the controls.
    return Dialog::OnCommand(id, code, control);
}

void SimplifyRulesDialog::UpdateEnabling() const
{
    // The third state counts as unchecked.
    const bool count = IsItemChecked(SimplifyByCount);
    const bool percent = IsItemChecked(SimplifyByPercentage);
    const bool rows = IsItemChecked(SimplifyRowLimit);
    for (int id : {SimplifyCountMin, SimplifyCountLabel, SimplifyCountMax})
        EnableItem(id, count);
    for (int id : {SimplifyPercentMin, SimplifyPercentLabel, SimplifyPercentMax})
        EnableItem(id, percent);
    EnableItem(SimplifyRows, rows);
    const bool any = count || percent || rows;
    EnableItem(SimplifyIgnored, any);
    // The label counts only when items are grouped under it, so row 1 must be chosen as well as a
    // criterion.
    EnableItem(SimplifyIgnoredLabel, any && GetComboSelection(SimplifyIgnored) == 1);
}

void SimplifyRulesDialog::OnOK()
{
    values.byCount = SimplifyBoxValue(GetCheckState(SimplifyByCount));
    values.byPercentage = SimplifyBoxValue(GetCheckState(SimplifyByPercentage));
    values.rowLimit = SimplifyBoxValue(GetCheckState(SimplifyRowLimit));
    // The limits are read even if their box is cleared and the edits are disabled, so the numbers
    // survive switching a criterion off.
    SimplifyReadEdit(GetItemText(SimplifyCountMin), values.minCount);
    SimplifyReadEdit(GetItemText(SimplifyCountMax), values.maxCount);
    SimplifyReadEdit(GetItemText(SimplifyPercentMin), values.minPercentage);
    SimplifyReadEdit(GetItemText(SimplifyPercentMax), values.maxPercentage);
    SimplifyReadEdit(GetItemText(SimplifyRows), values.maxRows);
    // The combo decides, not the text: row 0 stores an empty label even if the disabled edit still
    // holds one. With no row chosen the label stays unknown.
    const int fate = GetComboSelection(SimplifyIgnored);
    if (fate == 0)
        values.otherLabel = String();
    else if (fate == 1)
        values.otherLabel = GetItemText(SimplifyIgnoredLabel);
    else
        values.otherLabel.reset();
    // Must follow the reading of the controls. Grouping and items, which have no control here, are
    // stored as values holds them.
    if (record != nullptr)
        values.StoreInto(*record);
    Dialog::OnOK();
}

// Binds to the caller's optional, which OnOK changes directly and which must outlive the dialog.
SelectItemsDialog::SelectItemsDialog(std::optional<String>& rules) : Dialog("IDD_SELECT_ITEMS"), rules(rules) {}

// For text that is always known: rules refers to the dialog's own copy, and known points to the
// caller's string, which OnOK updates.
SelectItemsDialog::SelectItemsDialog(String& rules)
    : Dialog("IDD_SELECT_ITEMS"), own(rules), rules(own), known(&rules)
{
}

// "1;3" becomes "1" and "3" on lines of their own, each ended by the "\r\n" that a Windows edit
// control needs.
String SelectItemsDialog::RulesToLines(const String& rules)
{
    Strings parts;
    parts.Split(rules.GetText(), ';');
    String lines;
    for (int i = 0; i < parts.GetCount(); ++i)
        lines += parts.GetAt(i) + "\r\n";
    return lines;
}

// Undoes RulesToLines and drops blank lines: "a", an empty line and " b" give "a;b". A ";" typed
// inside a line is kept and so splits that line at the next load.
String SelectItemsDialog::LinesToRules(const String& lines)
{
    Strings rows;
    rows.Split(lines.GetText(), '\n');
    String joined;
    for (int i = 0; i < rows.GetCount(); ++i)
    {
        String row = rows.GetAt(i);
        // Splitting at '\n' leaves the '\r' of each line end for Trim to take off along with
        // spaces.
        row.Trim();
        if (row.IsEmpty())
            continue;
        // The separator goes in only between kept rows, so the result never starts or ends with an
        // added ";".
        if (!joined.IsEmpty())
            joined += ";";
        joined += row;
    }
    return joined;
}

bool SelectItemsDialog::OnInitDialog()
{
    Dialog::OnInitDialog();
    SetItemText(SelectItemsEdit, rules ? RulesToLines(*rules) : String(SimplifyUnknownValue));
    return true;
}

void SelectItemsDialog::OnOK()
{
    const String typed = GetItemText(SelectItemsEdit);
    if (SimplifyIsUnknown(typed))
    {
        // Rules that are always known stay as they were.
        if (known == nullptr)
            rules.reset();
    }
    else
    {
        // A cleared edit gives an empty string, which is a known value and differs from the absent
        // one that "###" stands for.
        rules = LinesToRules(typed);
        if (known != nullptr)
            *known = *rules;
    }
    Dialog::OnOK();
}

// Gives back the result of whichever dialog ran; both work on the caller's rules.
int EditCategoryGrouping(const Question* question, std::optional<String>& rules, platform::HWND parent)
{
    const unsigned closedKinds = TypeClosed | TypeMultiple | TypeOrdered | TypeScale;
    // One of the four type bits is enough for the sheet, which needs a question to work on. A null
    // question or one of another type has its rules edited as text.
    if (question == nullptr || (question->GetType() & closedKinds) == 0)
    {
        SelectItemsDialog dialog(rules);
        return static_cast<int>(dialog.DoModal(parent));
    }
    return RunCategoryGroupingSheet(*question, rules, parent);
}

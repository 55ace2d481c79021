#include "dialogs/study/computation/SimplifyRulesDialogs.h"

#include "core/text/NumberText.h"
#include "core/text/Strings.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "stats/StatisticRules.h"
#include "ui/texts/Translation.h"
#include "ui/window/ControlFunctions.h"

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

// An edit left as "###" keeps the value it stood for.
const char* const SimplifyUnknownValue = "###";

bool SimplifyReadNumber(const String& typed, double& value)
{
    String text = typed;
    text.Trim();
    if (text == SimplifyUnknownValue)
        return false;
    return ParseNumber(text.GetText(), value);
}

String SimplifyPercentText(double value) { return FormatNumber(value, -1, false, false); }

} // namespace

SimplifyRulesDialog::SimplifyRulesDialog(StatisticRules& rules) : Dialog("IDD_SIMPLIFY_RULES"), rules(rules) {}

bool SimplifyRulesDialog::OnInitDialog()
{
    Dialog::OnInitDialog();
    Strings fates;
    fates.Add(InterfaceText("Supprimer").GetText());
    fates.Add(InterfaceText("Regrouper sous").GetText());
    FillComboBox(GetItem(SimplifyIgnored).GetHandle(), fates);
    CheckItem(SimplifyByCount, (rules.simplifyFlags & 2) != 0);
    SetItemText(SimplifyCountMin, IntegerText(rules.minCount));
    SetItemText(SimplifyCountMax, IntegerText(rules.maxCount));
    CheckItem(SimplifyByPercentage, (rules.simplifyFlags & 4) != 0);
    SetItemText(SimplifyPercentMin, SimplifyPercentText(rules.minPercentage));
    SetItemText(SimplifyPercentMax, SimplifyPercentText(rules.maxPercentage));
    CheckItem(SimplifyRowLimit, (rules.simplifyFlags & 8) != 0);
    SetItemText(SimplifyRows, IntegerText(rules.maxRows));
    SetComboSelection(SimplifyIgnored, rules.otherLabel.IsEmpty() ? 0 : 1);
    SetItemText(SimplifyIgnoredLabel, rules.otherLabel);
    UpdateEnabling();
    return true;
}

bool SimplifyRulesDialog::OnCommand(platform::UINT id, platform::UINT code, platform::HWND control)
{
    const int item = static_cast<int>(id);
    const bool box = code == platform::BN_CLICKED &&
                     (item == SimplifyByCount || item == SimplifyByPercentage || item == SimplifyRowLimit);
    if (control != nullptr && (box || (item == SimplifyIgnored && code == platform::CBN_SELCHANGE)))
        UpdateEnabling();
    return Dialog::OnCommand(id, code, control);
}

void SimplifyRulesDialog::UpdateEnabling() const
{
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
    EnableItem(SimplifyIgnoredLabel, any && GetComboSelection(SimplifyIgnored) == 1);
}

void SimplifyRulesDialog::OnOK()
{
    int flags = rules.simplifyFlags & ~(2 | 4 | 8);
    if (IsItemChecked(SimplifyByCount))
        flags |= 2;
    if (IsItemChecked(SimplifyByPercentage))
        flags |= 4;
    if (IsItemChecked(SimplifyRowLimit))
        flags |= 8;
    rules.simplifyFlags = flags;
    double value = 0;
    if (SimplifyReadNumber(GetItemText(SimplifyCountMin), value))
        rules.minCount = RoundToInt(value);
    if (SimplifyReadNumber(GetItemText(SimplifyCountMax), value))
        rules.maxCount = RoundToInt(value);
    if (SimplifyReadNumber(GetItemText(SimplifyPercentMin), value))
        rules.minPercentage = value;
    if (SimplifyReadNumber(GetItemText(SimplifyPercentMax), value))
        rules.maxPercentage = value;
    if (SimplifyReadNumber(GetItemText(SimplifyRows), value))
        rules.maxRows = RoundToInt(value);
    const int fate = GetComboSelection(SimplifyIgnored);
    if (fate == 0)
        rules.otherLabel = String();
    else if (fate == 1)
        rules.otherLabel = GetItemText(SimplifyIgnoredLabel);
    Dialog::OnOK();
}

SelectItemsDialog::SelectItemsDialog(String& rules) : Dialog("IDD_SELECT_ITEMS"), rules(rules) {}

String SelectItemsDialog::RulesToLines(const String& rules)
{
    Strings parts;
    parts.Split(rules.GetText(), ';');
    String lines;
    for (int i = 0; i < parts.GetCount(); ++i)
        lines += parts.GetAt(i) + "\r\n";
    return lines;
}

String SelectItemsDialog::LinesToRules(const String& lines)
{
    Strings rows;
    rows.Split(lines.GetText(), '\n');
    String joined;
    for (int i = 0; i < rows.GetCount(); ++i)
    {
        String row = rows.GetAt(i);
        row.Trim();
        if (row.IsEmpty())
            continue;
        if (!joined.IsEmpty())
            joined += ";";
        joined += row;
    }
    return joined;
}

bool SelectItemsDialog::OnInitDialog()
{
    Dialog::OnInitDialog();
    SetItemText(SelectItemsEdit, RulesToLines(rules));
    return true;
}

void SelectItemsDialog::OnOK()
{
    const String typed = GetItemText(SelectItemsEdit);
    String trimmed = typed;
    trimmed.Trim();
    if (trimmed != SimplifyUnknownValue)
        rules = LinesToRules(typed);
    Dialog::OnOK();
}

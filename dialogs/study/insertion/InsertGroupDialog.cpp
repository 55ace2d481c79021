/*
 * Builds one group card from the questions selected in the inherited panel, under statistic rules
 * edited in the dialog. Opening loads the rules object into the two check boxes and the rules
 * block; OK goes the other way, reads both back into the same object and hands it to the sheet
 * with the question names. In between, clicks and drop-down choices reach the block first and then
 * the base dialog.
 */
#include "dialogs/study/insertion/InsertGroupDialog.h"

#include "core/text/Strings.h"
#include "objects/Object.h"
#include "platform/controls/Static.h"
#include "platform/win/WinConstants.h"
#include "sheets/Sheet.h"
#include "stats/StatisticRules.h"
#include "survey/Question.h"
#include "ui/sys/MessageBoxes.h"
#include "ui/texts/Translation.h"

namespace
{

enum InsertGroupControl
{
    InsertGroupName = 12,
    InsertGroupIgnoreMissing = 13,
    InsertGroupIgnoreNotConcerned = 14,
};

} // namespace

InsertGroupDialog::InsertGroupDialog(Sheet& sheet, const Setup& setup, int form)
    : InsertPanelDialog("IDD_INSERT_GROUP", sheet, setup, 0), form(form), rules(std::make_unique<StatisticRules>()),
      block(*this, RulesBase)
{
    block.study = sheet.GetStudy();
}

// Defaulted here and not in the header, where StatisticRules is only declared: unique_ptr needs
// the complete type to delete it.
InsertGroupDialog::~InsertGroupDialog() = default;

bool InsertGroupDialog::OnInitDialog()
{
    InsertPanelDialog::OnInitDialog();
    block.Fill();
    CheckItem(InsertGroupIgnoreMissing, rules->ignoreMissing != 0);
    CheckItem(InsertGroupIgnoreNotConcerned, rules->ignoreNotConcerned != 0);
    block.Load(*rules);
    return true;
}

bool InsertGroupDialog::OnCommand(platform::UINT id, platform::UINT code, platform::HWND control)
{
    // A button the block handles ends here. Any other click or choice may change the block's
    // layout and still goes on to the base, which serves the panel's controls.
    if (control != nullptr && code == platform::BN_CLICKED && block.OnButton(static_cast<int>(id)))
        return true;
    const bool changed = code == platform::BN_CLICKED || code == platform::CBN_SELCHANGE;
    if (control != nullptr && changed && block.ChangesLayout(static_cast<int>(id)))
        block.UpdateLayout();
    return InsertPanelDialog::OnCommand(id, code, control);
}

platform::LRESULT InsertGroupDialog::WindowProc(platform::UINT message, platform::WPARAM wParam,
                                               platform::LPARAM lParam)
{
    // 0xFF0000 is blue in a COLORREF, whose low byte is red. A zero brush counts as not handled,
    // so the base can then colour its own count line.
    if (message == platform::WM_CTLCOLORSTATIC)
        if (const platform::LRESULT brush = platform::ColourStaticsText(
                wParam, lParam, {RulesBase + RulesBlock::LimitsHint, RulesBase + RulesBlock::CodeHint}, 0xFF0000))
            return brush;
    return InsertPanelDialog::WindowProc(message, wParam, lParam);
}

void InsertGroupDialog::OnOK()
{
    const std::vector<Question*> chosen = GetSelection();
    if (chosen.empty())
    {
        (void)ShowError(InterfaceText("Sélectionner une variable."));
        return;
    }
    rules->ignoreMissing = IsItemChecked(InsertGroupIgnoreMissing) ? 1 : 0;
    rules->ignoreNotConcerned = IsItemChecked(InsertGroupIgnoreNotConcerned) ? 1 : 0;
    block.Store(*rules);
    Strings names;
    for (const Question* question : chosen)
        names.Add(question->GetName().GetText());
    // The objects selected before stay selected with the new card.
    ObjectList before;
    sheet.CollectObjectsInOrder(0, true, true, before);
    Object* card = sheet.InsertGroup(names, GetItemText(InsertGroupName), *rules, 1, true);
    if (card)
    {
        // The new card is the sole selection while the chart and table calls run; the earlier
        // objects are selected again only after them.
        sheet.DeselectAll();
        card->SetSelected(true);
        if (form == 1)
        {
            sheet.ShowCharts(true, 1);
            sheet.ShowTables(true, 2);
        }
    }
    // Runs without a new card too, and the dialog then closes all the same.
    for (Object* object : before)
        object->SetSelected(true);
    ScrollToFirstSelected();
    Dialog::OnOK();
}

/*
 * Edits one StatisticRules record through two check boxes and an embedded block of controls.
 * Opening fills the block before loading the record into it. While the dialog runs, commands reach
 * the block first, then the layout refresh, then the base class. OnOK gathers both boxes and the
 * block into the caller's record before the base class closes the dialog.
 */
#include "dialogs/study/computation/StatisticRulesDialog.h"

#include "platform/controls/Static.h"
#include "platform/win/WinConstants.h"
#include "stats/StatisticRules.h"
#include "survey/Question.h"

StatisticRulesDialog::StatisticRulesDialog(StatisticRules& rules, Study* study, const Question* question)
    : Dialog("IDD_STUDY_STATISTICRULES"), rules(rules), block(*this, BlockBase)
{
    block.study = study;
    if (question)
        RulesBlock::SetTypeFromQuestion(question->GetType());
    block.groupingQuestion = question;
}

bool StatisticRulesDialog::OnInitDialog()
{
    Dialog::OnInitDialog();
    block.Fill();
    CheckItem(IgnoreMissingId, rules.ignoreMissing != 0);
    CheckItem(IgnoreNotConcernedId, rules.ignoreNotConcerned != 0);
    block.Load(rules);
    return true;
}

bool StatisticRulesDialog::OnCommand(platform::UINT id, platform::UINT code, platform::HWND control)
{
    // A click that the block handles stops here, so neither the layout refresh nor the base class
    // sees it. The null test leaves out commands that no control sent, such as those of a menu or
    // an accelerator.
    if (control != nullptr && code == platform::BN_CLICKED && block.OnButton(static_cast<int>(id)))
        return true;
    const bool changed = code == platform::BN_CLICKED || code == platform::CBN_SELCHANGE;
    if (control != nullptr && changed && block.ChangesLayout(static_cast<int>(id)))
        block.UpdateLayout();
    return Dialog::OnCommand(id, code, control);
}

platform::LRESULT StatisticRulesDialog::WindowProc(platform::UINT message, platform::WPARAM wParam,
                                                   platform::LPARAM lParam)
{
    // The two hints are blue.
    if (message == platform::WM_CTLCOLORSTATIC)
        if (const platform::LRESULT brush = platform::ColourStaticsText(
                wParam, lParam, {BlockBase + RulesBlock::LimitsHint, BlockBase + RulesBlock::CodeHint}, 0xFF0000))
            return brush;
    // A zero brush means the static was not coloured, so the message still gets its default
    // handling.
    return Dialog::WindowProc(message, wParam, lParam);
}

void StatisticRulesDialog::OnOK()
{
    rules.ignoreMissing = IsItemChecked(IgnoreMissingId) ? 1 : 0;
    rules.ignoreNotConcerned = IsItemChecked(IgnoreNotConcernedId) ? 1 : 0;
    block.Store(rules);
    Dialog::OnOK();
}

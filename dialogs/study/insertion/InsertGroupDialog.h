#pragma once

#include "dialogs/study/insertion/InsertPanelDialog.h"
#include "dialogs/study/computation/RulesBlock.h"

#include <memory>

struct StatisticRules;

// "Insérer une analyse / groupe": one group card of the chosen questions
// under computation rules set in the dialog; form 1 shows its chart.
class InsertGroupDialog : public InsertPanelDialog
{
public:
    InsertGroupDialog(Sheet& sheet, const Setup& setup, int form);
    ~InsertGroupDialog() override;

    // The base id of the dialog's rules block.
    static constexpr int RulesBase = 40;

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    bool OnCommand(platform::UINT id, platform::UINT code, platform::HWND control) override;
    platform::LRESULT WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam) override;

private:
    int form;
    std::unique_ptr<StatisticRules> rules;
    RulesBlock block;
};

#pragma once

#include "dialogs/study/computation/RulesBlock.h"
#include "ui/window/DialogBases.h"

class Question;
class Study;
struct StatisticRules;

// "Règles de calcul": the computation rules of one question (or of a
// report's strata variable): the two "Ignorer :" boxes and the rules block
// from control 5 on. Only OK writes the record.
class StatisticRulesDialog : public Dialog
{
public:
    // A known question sets the block's type selector from its type; the
    // study (may be null) finds and keeps the dictionaries of the block's own dialogs.
    StatisticRulesDialog(StatisticRules& rules, Study* study, const Question* question);

    static constexpr int IgnoreMissingId = 3;
    static constexpr int IgnoreNotConcernedId = 4;
    static constexpr int BlockBase = 5;

protected:
    bool OnInitDialog() override;
    bool OnCommand(platform::UINT id, platform::UINT code, platform::HWND control) override;
    platform::LRESULT WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam) override;
    void OnOK() override;

private:
    StatisticRules& rules;
    RulesBlock block;
};

#pragma once

#include "core/text/String.h"
#include "ui/window/DialogBases.h"

struct StatisticRules;

// "Règles de simplification": the thresholds, the row limit and the fate of
// the values set aside, edited in place in the rules given (the flags are
// the simplification bits 2, 4 and 8).
class SimplifyRulesDialog : public Dialog
{
public:
    explicit SimplifyRulesDialog(StatisticRules& rules);

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    bool OnCommand(platform::UINT id, platform::UINT code, platform::HWND control) override;

private:
    void UpdateEnabling() const;

    StatisticRules& rules;
};

// "Simplification personnalisée": the grouping rules, one part per line.
class SelectItemsDialog : public Dialog
{
public:
    explicit SelectItemsDialog(String& rules);

    // The rules text cut at every ";", each part on its own line.
    static String RulesToLines(const String& rules);
    // The lines trimmed, empty ones dropped, joined by ";".
    static String LinesToRules(const String& lines);

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    String& rules;
};

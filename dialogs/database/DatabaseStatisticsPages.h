#pragma once

#include "dialogs/database/DatabaseSheet.h"
#include "stats/StatisticRules.h"

#include <vector>

// "Résumé" (33082): the categories of the nominal variables with their
// counts and percentages (grid 3), the measures of the numeric ones (grid 4),
// over the observations that the sheet's samples select.
class DBaseResultsPage : public DBasePage
{
public:
    explicit DBaseResultsPage(Study& study);

    SampleControls GetSampleControls() const override { return SampleControls::Keep; }
    void Refresh() override;
    // The nominal grid's text, CR LF, then the numeric grid's.
    bool GetText(String& text) override;
    GridCtrl& GetNumericGrid() { return numericGrid; }
    StatisticRules& GetRules() { return rules; }

protected:
    bool OnInitDialog() override;
    void ApplyOffset() override;

private:
    void EditRules();

    GridCtrl numericGrid;
    StatisticRules rules;
};

// "Relations" (33081): the significance of the relation of every pair of
// closed and numeric variables, the variables by their number of
// significant relations.
class DBaseRelationsPage : public DBasePage
{
public:
    explicit DBaseRelationsPage(Study& study);

    SampleControls GetSampleControls() const override { return SampleControls::Keep; }
    void Refresh() override;
    // Order 0 keeps the survey order, 1 sorts by the number of significant
    // relations, n >= 2 by the class of the relation with the (n - 2)-th
    // variable; false when the computation was stopped.
    bool Compute(int order);
    StatisticRules& GetRules() { return rules; }

    // The symbol of a significance class: "X", "NS", "PS", "S", "TS".
    static const char* SignificanceSymbol(int significanceClass);

protected:
    bool OnInitDialog() override;
    void ApplyOffset() override;

private:
    void EditRules();
    void EditThresholds();

    StatisticRules rules;
};

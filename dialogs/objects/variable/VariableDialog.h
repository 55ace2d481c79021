#pragma once

#include "dialogs/objects/ObjectPage.h"
#include "dialogs/objects/variable/VariableRulesBinding.h"
#include "ui/controls/IconButton.h"

#include <array>

// "Variable": the one page of the simple card dialogs for variable cards:
// the chart model (of nominal questions, or of numeric ones) and where the
// chart stands, the sort order and the computation rules. Its switch button
// gives way to the whole sheet, applying nothing.
class VariableDialog : public ObjectPage
{
public:
    enum Control : int
    {
        SwitchId = 3,
        ChartLabelId = 4,
        NominalChartId = 5,
        NumericChartId = 6,
        BesideId = 7,
        BelowId = 8,
        SortId = 9,
        SortOrderId = 10,
        BlockBase = 13,
        WeightingsId = 49,
    };

    explicit VariableDialog(ObjectProperties& owner);

    bool ApplyToObjects(unsigned kind, bool defaultStyle, bool selectionOnly) override;
    void LoadFromObjects(unsigned kind, bool defaultStyle, bool selectionOnly) override;

    // Whether the last cards shown were numeric (kept for the run, so cards
    // of mixed types show what the last opening showed).
    static bool& NumericShown();
    // The chart name of the picker (5 nominal, 6 numeric); empty when the cards disagree.
    const Variant& GetChart(int picker) const;
    // What choosing a model in the picker does.
    void ChooseChart(int picker, const String& name);

protected:
    void PrepareControls() override;
    bool OnCommand(platform::UINT id, platform::UINT code, platform::HWND control) override;
    platform::LRESULT WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam) override;

private:
    IconButton& Picker(int picker) { return pickers[picker == NominalChartId ? 0 : 1]; }
    void ShowChartControls(bool chartShown);
    void PickChart(int picker);
    void Switch();

    IconButton switchButton;
    std::array<IconButton, 2> pickers;
    VariableRulesBinding rules;
};

#pragma once

#include "dialogs/objects/results/ResultsGraphicPage.h"
#include "ui/controls/IconButton.h"

// "Graphique" of compound tables: the chart model, where the chart stands,
// what it shows and which way the series run; "Carte..." of a factorial map
// closes the sheet as OK and asks for the card options.
class CompoundGraphicPage : public ResultsGraphicPage
{
public:
    enum Control : int
    {
        ModelId = 20,
        BesideId = 21,
        BelowId = 22,
        ShowLabelId = 23,
        NamesId = 24,
        ValuesId = 25,
        InsideValuesId = 26,
        LegendId = 27,
        SeriesId = 28,
        MapId = 29,
    };

    explicit CompoundGraphicPage(ObjectProperties& owner, bool linked = true);

    bool ApplyToObjects(unsigned kind, bool defaultStyle, bool selectionOnly) override;
    void LoadFromObjects(unsigned kind, bool defaultStyle, bool selectionOnly) override;

    const Variant& GetModel() const { return const_cast<IconButton&>(model).GetValue(); }
    void ChooseModel(const String& name);
    int ChartKind() const;

protected:
    void TickChartBox() override;
    Variant ReadChartBox() const override;
    void PrepareControls() override;
    bool OnCommand(platform::UINT id, platform::UINT code, platform::HWND control) override;
    void Refresh() override;

private:
    IconButton model;
};

#pragma once

#include "dialogs/objects/results/ResultsGraphicPage.h"
#include "ui/controls/IconButton.h"

// "Graphique" of group cards: the chart model and where the chart stands,
// and what it shows for each kind of group (nominal, mixed, numeric; the
// kind shown is kept for the run). "Carte..." of a factorial map closes the
// sheet as OK and asks for the card options.
class GroupGraphicPage : public ResultsGraphicPage
{
public:
    enum Control : int
    {
        GroupKindId = 20,
        ModelId = 21,
        BesideId = 22,
        BelowId = 23,
        NominalNamesId = 24,
        NominalLegendId = 27,
        BuildLabelId = 28,
        BuildId = 29,
        MixedFirstId = 30,
        MixedLastId = 33,
        NumericNamesId = 34,
        NumericValuesId = 35,
        QuartilesId = 36,
        MeanId = 37,
        DeviationsOnlyId = 38,
        SeriesId = 39,
        LibraryId = 40,
        MapId = 41,
    };

    explicit GroupGraphicPage(ObjectProperties& owner, bool linked = true);

    bool ApplyToObjects(unsigned kind, bool defaultStyle, bool selectionOnly) override;
    void LoadFromObjects(unsigned kind, bool defaultStyle, bool selectionOnly) override;

    // The group kind shown (0 nominal, 1 mixed, 2 numeric), kept for the run.
    static int& KindShown();
    const Variant& GetModel() const { return const_cast<IconButton&>(model).GetValue(); }
    void ChooseModel(const String& name);
    int ChartKind() const;

protected:
    void TickChartBox() override;
    Variant ReadChartBox() const override;
    void PrepareControls() override;
    bool OnCommand(platform::UINT id, platform::UINT code, platform::HWND control) override;
    void Refresh() override;
    // The first group card of the scope is drawn with the model for a moment.
    String LibraryData(const String& shownModel) const override;

private:
    IconButton model;
};

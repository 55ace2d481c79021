#pragma once

#include "dialogs/objects/results/ResultsGraphicPage.h"
#include "ui/controls/IconButton.h"

#include <array>

// "Graphique" of variable cards: the chart model of nominal and of numeric
// questions (the family combo shows one picker, and the last family shown
// is kept for the run), where the chart stands and what it shows, by chart
// kind. Linked to the sheet's content page, any change here ticks its
// "Graphique" box, so choosing a chart turns the chart on. "Carte..." closes
// the sheet as OK and asks for the card options.
class VariableGraphicPage : public ResultsGraphicPage
{
public:
    enum Control : int
    {
        FamilyId = 20,
        NominalChartId = 21,
        NumericChartId = 22,
        BesideId = 23,
        BelowId = 24,
        ShowLabelId = 25,
        NamesId = 26,
        ValuesId = 27,
        BuildLabelId = 28,
        BuildId = 29,
        LegendId = 30,
        BoxValuesId = 31,
        QuartilesId = 32,
        MeanId = 33,
        DeviationsId = 34,
        DeviationsLabelId = 35,
        PictureLabelId = 36,
        PictureId = 37,
        PictureButtonId = 38,
        LibraryId = 39,
        MapId = 40,
    };

    VariableGraphicPage(ObjectProperties& owner, bool linked);
    explicit VariableGraphicPage(ObjectProperties& owner) : VariableGraphicPage(owner, true) {}

    bool ApplyToObjects(unsigned kind, bool defaultStyle, bool selectionOnly) override;
    void LoadFromObjects(unsigned kind, bool defaultStyle, bool selectionOnly) override;

    // The chart name of a picker; empty when the cards disagree.
    const Variant& GetChart(int picker) const;
    // What choosing a model in the picker does.
    void ChooseChart(int picker, const String& name);
    // The kind of the chart of the picker shown (the fixed table of variable charts).
    int ShownChartKind() const;

protected:
    void TickChartBox() override;
    Variant ReadChartBox() const override;
    void PrepareControls() override;
    bool OnCommand(platform::UINT id, platform::UINT code, platform::HWND control) override;
    bool OnSetActive() override;
    void Refresh() override;
    // Asks for the picture file of the picture histogram; empty when cancelled.
    virtual String ChoosePicture();

private:
    IconButton& Picker(int picker) { return pickers[picker == NominalChartId ? 0 : 1]; }
    int ShownPicker() const;

    std::array<IconButton, 2> pickers;
};

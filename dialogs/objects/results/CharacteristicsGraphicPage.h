#pragma once

#include "dialogs/objects/results/ResultsGraphicPage.h"

// "Graphique" of characteristics tables: where the chart stands and the
// common chart options, without the options of multiple series; "Carte..."
// closes the sheet as OK and asks for the card options.
class CharacteristicsGraphicPage : public ResultsGraphicPage
{
public:
    enum Control : int
    {
        BesideId = 20,
        BelowId = 21,
        MapId = 22,
    };

    explicit CharacteristicsGraphicPage(ObjectProperties& owner, bool linked = true);

    bool ApplyToObjects(unsigned kind, bool defaultStyle, bool selectionOnly) override;
    void LoadFromObjects(unsigned kind, bool defaultStyle, bool selectionOnly) override;

protected:
    void TickChartBox() override;
    Variant ReadChartBox() const override;
    bool OnCommand(platform::UINT id, platform::UINT code, platform::HWND control) override;
    void Refresh() override;
};

#pragma once

#include "core/text/Variant.h"
#include "ui/controls/SelectColor.h"
#include "ui/window/DialogBases.h"

#include <array>

// "Options du graphique": value limits, target line and colour, how
// multiple series show and their median category, and whether curves join
// across missing values (properties 70 to 79). It only holds the values: the
// chart page loads them before and writes them with the rest of the page.
// An empty value is one the cards disagree on; it stays empty unless the
// user sets it.
class GraphicOptionsDialog : public Dialog
{
public:
    static constexpr int FirstProperty = 70;
    static constexpr int ValueCount = 10;
    enum Control : int
    {
        LimitsId = 3,
        LowerId = 4,
        UpperId = 5,
        TargetId = 6,
        TargetValueId = 7,
        TargetColourId = 8,
        SeriesLabelId = 9,
        DeviationsId = 10,
        SideBySideId = 11,
        MedianLabelId = 12,
        MedianId = 13,
        JoinMissingId = 14,
    };

    GraphicOptionsDialog();

    // Value of property FirstProperty + i.
    Variant& Value(int i) { return values[static_cast<std::size_t>(i)]; }
    const Variant& Value(int i) const { return values[static_cast<std::size_t>(i)]; }
    // Whether the "Séries multiples :" group shows (characteristics tables have none).
    void ShowMultipleSeries(bool show) { multipleSeries = show; }
    bool ShowsMultipleSeries() const { return multipleSeries; }

protected:
    bool OnInitDialog() override;
    bool OnCommand(platform::UINT id, platform::UINT code, platform::HWND control) override;
    void OnOK() override;

private:
    void Refresh() const;
    Variant ReadCheck(int id) const;
    Variant ReadEdit(int id) const;
    void ShowCheck(int id, const Variant& value) const;
    void ShowEdit(int id, const Variant& value) const;

    std::array<Variant, ValueCount> values;
    SelectColor targetColour;
    bool multipleSeries = true;
};

#pragma once

#include "dialogs/objects/ObjectPage.h"
#include "ui/controls/SelectColor.h"

struct OwnerDrawItem;

// One entry of the axis style combo: a line of pen style n mod 5, with an
// arrow head at its right end for the entries 5 to 9.
void DrawAxisStyleItem(const OwnerDrawItem& item);

// "Axes" of the card options: naming the axes, the framing of the map
// (complete, fitted with centred axes, or limited), the axis line, ticks and
// grid; with a single card also the axis names and the six limits.
class CardGraphic2Page : public ObjectPage
{
public:
    enum Control : int
    {
        NameHorizontalId = 3,
        NameVerticalId = 4,
        HorizontalNameId = 5,
        VerticalNameId = 6,
        FittingId = 7,
        CentreId = 8,
        FirstLimitId = 9, // 9 to 20: the labels and edits of the six limits
        LastLimitId = 20,
        AxisStyleId = 21,
        AxisWidthId = 22,
        AxisColourId = 23,
        TicksId = 24,
        GridId = 25,
    };
    static constexpr int LimitedFitting = 2;

    explicit CardGraphic2Page(ObjectProperties& owner);

    void LoadFromObjects(unsigned kind, bool defaultStyle, bool selectionOnly) override;
    bool ApplyToObjects(unsigned kind, bool defaultStyle, bool selectionOnly) override;

protected:
    void PrepareControls() override;
    bool OnCommand(platform::UINT id, platform::UINT code, platform::HWND control) override;
    platform::LRESULT WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam) override;

private:
    void Refresh() const;

    class CardObject* card = nullptr;
    SelectColor colour;
};

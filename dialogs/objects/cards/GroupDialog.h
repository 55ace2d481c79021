#pragma once

#include "dialogs/objects/ObjectPage.h"
#include "dialogs/objects/cards/CardRulesBinding.h"
#include "ui/controls/IconButton.h"

// "Groupe": the one page of the simple card dialog for group cards: the
// chart model and where the chart stands, the sort order and the
// computation rules of every question. Its switch button gives way to the
// whole sheet, applying nothing.
class GroupDialog : public ObjectPage
{
public:
    enum Control : int
    {
        SwitchId = 3,
        ChartLabelId = 4,
        ChartId = 5,
        BesideId = 6,
        BelowId = 7,
        SortId = 8,
        SortOrderId = 9,
        BlockBase = 12,
    };

    explicit GroupDialog(ObjectProperties& owner);

    bool ApplyToObjects(unsigned kind, bool defaultStyle, bool selectionOnly) override;
    void LoadFromObjects(unsigned kind, bool defaultStyle, bool selectionOnly) override;
    const Variant& GetChart() const { return const_cast<IconButton&>(picker).GetValue(); }
    void ChooseChart(const String& name);

protected:
    void PrepareControls() override;
    bool OnCommand(platform::UINT id, platform::UINT code, platform::HWND control) override;
    platform::LRESULT WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam) override;

private:
    IconButton switchButton;
    IconButton picker;
    CardRulesBinding rules;
};

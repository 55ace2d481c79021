#pragma once

#include "dialogs/objects/format/ObjectFormatPages.h"
#include "dialogs/objects/results/TableStyleDialog.h"

#include <array>

// "Affichage" of result cards and tree nodes: besides the border and the
// description's font of the text-box page, the fonts and colours of the
// card's name, table, chart, values and totals (one shown at a time, chosen
// by the part list and remembered for the run), the table style with its
// five colours, and the sheet's automatic colouring, which a hand-chosen
// background of the name turns off when the page is applied.
class ResultsFormatPage : public LegendFormatPage
{
public:
    static constexpr int PartId = 16;
    static constexpr int TableStyleId = 67;
    // The first control of each part's block, in the order of the part list.
    static constexpr int PartBases[6] = {17, LegendFormatPage::FontBaseId, 27, 37, 47, 57};
    enum Part : int
    {
        NamePart = 0,
        DescriptionPart = 1,
        TablePart = 2,
        ChartPart = 3,
        ValuesPart = 4,
        TotalsPart = 5,
    };

    explicit ResultsFormatPage(ObjectProperties& owner);

    bool ApplyToObjects(unsigned kind, bool defaultStyle, bool selectionOnly) override;
    void LoadFromObjects(unsigned kind, bool defaultStyle, bool selectionOnly) override;

    static int& RememberedPart();
    const Variant& GetStyleName() const { return styleName; }
    const TableStyleDialog::Colours& GetStyleColours() const { return styleColours; }
    int GetVariableColouring() const { return variableColouring; }

protected:
    void PrepareControls() override;
    bool OnCommand(platform::UINT id, platform::UINT code, platform::HWND control) override;
    // The style dialog's modal run (tests drive it).
    virtual int RunTableStyle(TableStyleDialog& dialog);

private:
    void ShowPart();
    void PickNameBackground();

    // Name, table, chart, values and totals; the description is the base page's.
    std::array<FontGroup, 5> groups;
    Variant styleName;
    TableStyleDialog::Colours styleColours;
    int variableColouring = 0;
    int treeColouring = 0;
};

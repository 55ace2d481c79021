/*
 * Lets one block of font controls show at a time and carries the values of all the blocks between
 * the page and the objects of a kind. PrepareControls fills the part list, attaches the groups and
 * ends in ShowPart, which the list's change message calls again. Loading and applying run over the
 * five groups whatever part is visible, then over the table style, its colours and the sheet's two
 * colouring settings, and last over the base page. Clicks in between change the groups and
 * members, and ApplyToObjects writes them out.
 */
#include "dialogs/objects/results/ResultsFormatPage.h"

#include "dialogs/objects/ObjectProperties.h"
#include "objects/Object.h"
#include "platform/win/WinConstants.h"
#include "sheets/Sheet.h"
#include "ui/window/ControlFunctions.h"

#include <algorithm>

namespace {

// Stands where a block has no property for a control, as for the alignment of the totals.
constexpr int None = FontGroup::NoProperty;
constexpr const char* PartTexts[] = {"Nom", "Description", "Tableau", "Graphique", "Valeurs", "Totaux"};
// A block's alignment buttons, which the totals have not.
constexpr int AlignmentFirst = 5;
constexpr int AlignmentLast = 7;
constexpr int TableStyleProperty = 52;
constexpr int FirstTableColourProperty = 53;

int NameBackgroundId() { return ResultsFormatPage::PartBases[ResultsFormatPage::NamePart] + 8; }

} // namespace

// Each block: face, size, style, alignment, then background and text colour.
ResultsFormatPage::ResultsFormatPage(ObjectProperties& owner)
    : LegendFormatPage(owner, "IDD_OBJPAGE_RESULTSFORMAT"),
      groups{FontGroup(PartBases[NamePart], {18, 19, 20, 21, 23, 22}),
             FontGroup(PartBases[TablePart], {24, 25, 26, 27, 29, 28}),
             FontGroup(PartBases[ChartPart], {30, 31, 32, 33, 35, 34}),
             FontGroup(PartBases[ValuesPart], {36, 37, 38, 39, 41, 40}),
             FontGroup(PartBases[TotalsPart], {42, 43, 44, None, 46, 45})}
{
}

int& ResultsFormatPage::RememberedPart()
{
    static int part = 0;
    return part;
}

void ResultsFormatPage::PrepareControls()
{
    Strings parts;
    for (const char* text : PartTexts)
        parts.AddString(Literal(text));
    FillComboBox(GetItem(PartId).GetHandle(), parts);
    SetComboSelection(PartId, std::clamp(RememberedPart(), 0, 5));
    for (FontGroup& group : groups)
        group.Attach(*this);
    LegendFormatPage::PrepareControls();
    ShowPart();
}

void ResultsFormatPage::ShowPart()
{
    // Without a selection the name's block is shown.
    const int part = std::max(GetComboSelection(PartId), 0);
    GetFont().Show(*this, part == DescriptionPart);
    groups[0].Show(*this, part == NamePart);
    // The description has no entry in groups, so from the table on the index is one less than the
    // part: the totals, part 5, are groups[4].
    for (int i = TablePart; i <= TotalsPart; ++i)
        groups[static_cast<std::size_t>(i - 1)].Show(*this, part == i);
    // With the totals' base at 57 these are ids 62 to 64; they are hidden after the groups are
    // shown, whichever part is chosen.
    for (int id = PartBases[TotalsPart] + AlignmentFirst; id <= PartBases[TotalsPart] + AlignmentLast; ++id)
        ShowItem(id, false);
}

void ResultsFormatPage::LoadFromObjects(unsigned kind, bool defaultStyle, bool selectionOnly)
{
    for (FontGroup& group : groups)
        group.Load(*this, kind, defaultStyle, selectionOnly);
    styleName = ReadProperty(kind, TableStyleProperty, defaultStyle, selectionOnly);
    // Colour i is property 53 + i, so the five colours take 53 to 57, right after the style's 52.
    for (std::size_t i = 0; i < styleColours.size(); ++i)
        styleColours[i] =
            ReadProperty(kind, FirstTableColourProperty + static_cast<int>(i), defaultStyle, selectionOnly);
    variableColouring = GetObjectSheet().colourVariablesBy;
    treeColouring = GetObjectSheet().colourTreesBy;
    LegendFormatPage::LoadFromObjects(kind, defaultStyle, selectionOnly);
}

bool ResultsFormatPage::ApplyToObjects(unsigned kind, bool defaultStyle, bool selectionOnly)
{
    for (FontGroup& group : groups)
        group.Apply(*this, kind, defaultStyle, selectionOnly);
    WriteProperty(kind, TableStyleProperty, styleName, defaultStyle, selectionOnly);
    for (std::size_t i = 0; i < styleColours.size(); ++i)
        WriteProperty(kind, FirstTableColourProperty + static_cast<int>(i), styleColours[i], defaultStyle,
                      selectionOnly);
    // Both settings belong to the sheet, so they are written whatever the kind, the default style
    // or the selection.
    Sheet& sheet = GetObjectSheet();
    sheet.colourVariablesBy = variableColouring;
    sheet.colourTreesBy = treeColouring;
    return LegendFormatPage::ApplyToObjects(kind, defaultStyle, selectionOnly);
}

int ResultsFormatPage::RunTableStyle(TableStyleDialog& dialog)
{
    return static_cast<int>(dialog.DoModal(Window::GetHandle()));
}

void ResultsFormatPage::PickNameBackground()
{
    (void)groups[0].OnCommand(NameBackgroundId(), platform::BN_CLICKED);
    // A name coloured by hand is no longer coloured by the sheet.
    const unsigned kind = GetOwner().GetKind();
    // The kind is a set of bits, so one with cards and tree nodes clears both settings; the sheet
    // itself changes in ApplyToObjects.
    if ((kind & (KindVariableCard | KindGroupCard)) != 0)
        variableColouring = 0;
    if ((kind & KindTreeNode) != 0)
        treeColouring = 0;
}

bool ResultsFormatPage::OnCommand(platform::UINT id, platform::UINT code, platform::HWND control)
{
    const int item = static_cast<int>(id);
    if (control == nullptr)
        return LegendFormatPage::OnCommand(id, code, control);
    if (item == PartId && code == platform::CBN_SELCHANGE)
    {
        RememberedPart() = std::max(GetComboSelection(PartId), 0);
        ShowPart();
        return true;
    }
    // This test must come before the loop over the groups: groups[0] would take the click itself
    // and the automatic colouring would stay on.
    if (item == NameBackgroundId() && code == platform::BN_CLICKED)
    {
        PickNameBackground();
        return true;
    }
    if (item == TableStyleId && code == platform::BN_CLICKED)
    {
        TableStyleDialog dialog(styleName, styleColours);
        (void)RunTableStyle(dialog);
        return true;
    }
    for (FontGroup& group : groups)
        if (group.OnCommand(item, code))
            return true;
    return LegendFormatPage::OnCommand(id, code, control);
}

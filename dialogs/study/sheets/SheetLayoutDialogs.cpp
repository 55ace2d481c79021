/*
 * Runs the sheet dialogs for format, grouping, pages, scale, placing, arranging and relation
 * study. The format, grouping and page dialogs act on the sheet in their own OnOK. In these,
 * controls that depend on a tick or radio are enabled by one method, called on each click and at
 * the end of OnInitDialog. The page dialog keeps its answers in file-level variables for the next
 * opening. The Run functions report only whether OK was given, while the Ask functions also copy
 * the answers out, and do so only after OK.
 */
#include "dialogs/study/sheets/SheetLayoutDialogs.h"

#include "core/draw/ScreenUnits.h"
#include "dialogs/study/sheets/SheetArrangeDialogs.h"
#include "dialogs/study/sheets/SheetTestDialog.h"
#include "objects/Object.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "sheets/Sheet.h"
#include "shell/datafiles/LengthsAndPercents.h"
#include "ui/sys/MessageBoxes.h"
#include "ui/texts/Translation.h"
#include "ui/window/ControlFunctions.h"

namespace
{

// Ids restart at 3 for each dialog, so equal values under different prefixes do not clash. The
// combo of a colouring has the id of its tick box plus 1; the colouring helpers and EnableCombos
// compute it that way, so the pairs must stay adjacent.
enum SheetLayoutControl
{
    FormatVariables = 3,
    FormatVariablesBy = 4,
    FormatRelations = 5,
    FormatRelationsBy = 6,
    FormatTrees = 7,
    FormatTreesBy = 8,
    FormatRelationCounts = 9,
    FormatRelationWidths = 10,
    FormatDecomposition = 11,
    GroupWholeGraph = 4,
    GroupAmongSelected = 5,
    GroupFromSelected = 6,
    GroupExplaining = 7,
    GroupCard = 8,
    PageInsert = 3,
    PageRemoveEmpty = 4,
    PageSpace = 5,
    PageBreak = 6,
    PageLength = 7,
    PageReplace = 8,
    PageReorganise = 9,
};

// Remembered until the program ends.
int sheetInsertChoice = PageInsert;
int sheetInsertLength = 500; // tenths of a millimetre
bool sheetInsertReplace = false;
bool sheetInsertReorganise = false;

void SheetLayoutFillCombo(const Window& dialog, int id, std::initializer_list<const char*> texts)
{
    Strings lines;
    for (const char* text : texts)
        lines.Add(InterfaceText(text).GetText());
    FillComboBox(dialog.GetItem(id).GetHandle(), lines);
}

// A colouring: ticked when not 0, its combo on the value minus 1 (the first when off).
void SheetLayoutShowColouring(const Window& dialog, int check, int value)
{
    // Value 2 ticks the box and selects position 1. A negative value also ticks it, but with
    // position 0.
    dialog.CheckItem(check, value != 0);
    dialog.SetComboSelection(check + 1, value > 0 ? value - 1 : 0);
}

// The inverse of SheetLayoutShowColouring: position 1 gives 2. A ticked box whose combo has no
// selection, reported as -1, gives 0 as if it were off.
int SheetLayoutReadColouring(const Window& dialog, int check)
{
    return dialog.IsItemChecked(check) ? dialog.GetComboSelection(check + 1) + 1 : 0;
}

} // namespace

// Automatic format.

SheetFormatDialog::SheetFormatDialog(Sheet& sheet) : Dialog("IDD_SHEET_FORMAT"), sheet(sheet)
{
    for (int check : {FormatVariables, FormatRelations, FormatTrees})
        MapCommand(check, [this] { EnableCombos(); });
}

bool SheetFormatDialog::OnInitDialog()
{
    Dialog::OnInitDialog();
    // The order of the texts fixes the numbers stored in the sheet: "Partie", third in its list,
    // is saved as 3. The lists are filled before the values are shown because a position can be
    // selected only once its entry exists.
    SheetLayoutFillCombo(*this, FormatVariablesBy, {"Type de la variable", "Nombre de non-réponses", "Partie"});
    SheetLayoutFillCombo(*this, FormatRelationsBy,
                         {"Variables sélectionnées", "Type de la relation", "Significativité de la relation",
                          "Signe de la corrélation"});
    SheetLayoutFillCombo(*this, FormatTreesBy,
                         {"Pourcentage d'observations", "Pourcentage du noeud précédent", "Variable du profil"});
    SheetLayoutShowColouring(*this, FormatVariables, sheet.colourVariablesBy);
    SheetLayoutShowColouring(*this, FormatRelations, sheet.colourRelationsBy);
    SheetLayoutShowColouring(*this, FormatTrees, sheet.colourTreesBy);
    CheckItem(FormatRelationCounts, sheet.showRelationCounts);
    CheckItem(FormatRelationWidths, sheet.relationWidthBySignificance);
    CheckItem(FormatDecomposition, sheet.showDecomposition);
    EnableCombos();
    return true;
}

void SheetFormatDialog::EnableCombos()
{
    for (int check : {FormatVariables, FormatRelations, FormatTrees})
        EnableItem(check + 1, IsItemChecked(check));
}

void SheetFormatDialog::OnOK()
{
    sheet.colourVariablesBy = SheetLayoutReadColouring(*this, FormatVariables);
    sheet.colourRelationsBy = SheetLayoutReadColouring(*this, FormatRelations);
    sheet.colourTreesBy = SheetLayoutReadColouring(*this, FormatTrees);
    sheet.showRelationCounts = IsItemChecked(FormatRelationCounts);
    sheet.relationWidthBySignificance = IsItemChecked(FormatRelationWidths);
    sheet.showDecomposition = IsItemChecked(FormatDecomposition);
    // Comes after the six settings are stored, so that the new layout is made with them.
    sheet.MarkObjectsForLayout();
    Dialog::OnOK();
}

// Groups of close variables.

SheetGroupDialog::SheetGroupDialog(Sheet& sheet, Object* preset) : Dialog("IDD_SHEET_GROUP"), sheet(sheet), preset(preset)
{
    for (int radio : {GroupWholeGraph, GroupAmongSelected, GroupFromSelected, GroupExplaining})
        MapCommand(radio, [this] { EnableCard(); });
}

bool SheetGroupDialog::OnInitDialog()
{
    Dialog::OnInitDialog();
    const platform::HWND combo = GetItem(GroupCard).GetHandle();
    sheet.FillVariableCardCombo(combo);
    int checked = GroupWholeGraph;
    // A preset card wins over the current selection: it is selected in the combo and the
    // explaining choice is checked. Otherwise selected variable or group cards lead to grouping
    // among them, and with none the whole graph is proposed.
    if (preset)
    {
        sheet.SelectVariableCardInCombo(combo, preset);
        checked = GroupExplaining;
    }
    else if (sheet.CountObjects(KindVariableCard | KindGroupCard, true, false) > 0)
        checked = GroupAmongSelected;
    CheckRadio(GroupWholeGraph, GroupExplaining, checked);
    EnableCard();
    return true;
}

void SheetGroupDialog::EnableCard() { EnableItem(GroupCard, IsItemChecked(GroupExplaining)); }

// The second argument of GroupCloseVariables carries the scope when no card is given: 0 for the
// whole graph, 1 among the selected variables, 2 from them. With a card it is 1.
void SheetGroupDialog::OnOK()
{
    if (IsItemChecked(GroupExplaining))
    {
        Object* card = sheet.GetVariableCardFromCombo(GetItem(GroupCard).GetHandle());
        if (!card)
        {
            (void)ShowError(InterfaceText("Sélectionner une variable."));
            // Returning before the base OnOK keeps the dialog open for another try, with nothing
            // grouped.
            return;
        }
        sheet.GroupCloseVariables(card, 1);
    }
    else
        sheet.GroupCloseVariables(nullptr, IsItemChecked(GroupFromSelected) ? 2 : IsItemChecked(GroupAmongSelected) ? 1 : 0);
    Dialog::OnOK();
}

// Pages and space.

SheetInsertDialog::SheetInsertDialog(Sheet& sheet, int y) : Dialog("IDD_SHEET_INSERT"), sheet(sheet), y(y)
{
    for (int radio : {PageInsert, PageRemoveEmpty, PageSpace, PageBreak})
        MapCommand(radio, [this] { EnableChoice(); });
    // Only these two radios accept a double click as OK.
    for (int radio : {PageInsert, PageSpace})
        MapControl(radio, platform::BN_DOUBLECLICKED, [this] { OnOK(); });
}

bool SheetInsertDialog::OnInitDialog()
{
    Dialog::OnInitDialog();
    CheckRadio(PageInsert, PageBreak, sheetInsertChoice);
    SetItemText(PageLength, FormatLength(sheetInsertLength));
    CheckItem(PageReplace, sheetInsertReplace);
    CheckItem(PageReorganise, sheetInsertReorganise);
    // Graph sheets are reorganised, the others placed again.
    const bool graph = sheet.kind == 2;
    ShowItem(PageReplace, !graph);
    ShowItem(PageReorganise, graph);
    EnableChoice();
    return true;
}

// The length serves a space only, and the two boxes serve a space or a page break, the choices for
// which OnOK passes their flags to the sheet.
void SheetInsertDialog::EnableChoice()
{
    const bool space = IsItemChecked(PageSpace);
    const bool moves = space || IsItemChecked(PageBreak);
    EnableItem(PageLength, space);
    EnableItem(PageReplace, moves);
    EnableItem(PageReorganise, moves);
}

void SheetInsertDialog::OnOK()
{
    // Page insertion is the fallback when none of the three other radios is checked.
    int choice = PageInsert;
    for (int radio : {PageRemoveEmpty, PageSpace, PageBreak})
        if (IsItemChecked(radio))
            choice = radio;
    sheetInsertChoice = choice;
    sheetInsertReplace = IsItemChecked(PageReplace);
    sheetInsertReorganise = IsItemChecked(PageReorganise);
    switch (choice)
    {
    case PageInsert:
        // The shift starts at the top of the body of the page holding y, not at y itself, so that
        // page's content moves down whole, by one page height.
        sheet.ShiftObjectsBelow(sheet.GetPageHeight(), sheet.GetBodyRect(sheet.PageOfY(y)).top, false, false);
        break;
    case PageRemoveEmpty:
        sheet.RemoveEmptyPages();
        break;
    case PageSpace:
        // Only this choice updates the remembered length; text typed before switching to another
        // radio is dropped. The unit is a tenth of a millimetre, so 50 mm is 500, and the shift
        // needs it converted to pixels.
        sheetInsertLength = ParseLength(GetItemText(PageLength));
        sheet.ShiftObjectsBelow(ScreenMmTenthsToPixelsY(sheetInsertLength), y, sheetInsertReplace, sheetInsertReorganise);
        break;
    default:
        sheet.InsertPageBreak(y, sheetInsertReplace, sheetInsertReorganise);
        break;
    }
    Dialog::OnOK();
}

bool StudyViewLayoutDialogs::RunAutoFormat(Sheet& sheet)
{
    SheetFormatDialog dialog(sheet);
    return dialog.DoModal(nullptr) == platform::IDOK;
}

bool StudyViewLayoutDialogs::RunGroupClose(Sheet& sheet, Object* preset)
{
    SheetGroupDialog dialog(sheet, preset);
    return dialog.DoModal(nullptr) == platform::IDOK;
}

bool StudyViewLayoutDialogs::RunInsertPage(Sheet& sheet, int y)
{
    SheetInsertDialog dialog(sheet, y);
    return dialog.DoModal(nullptr) == platform::IDOK;
}

bool StudyViewLayoutDialogs::RunScale(Sheet& sheet)
{
    SheetScaleDialog dialog(sheet);
    return dialog.DoModal(nullptr) == platform::IDOK;
}

bool StudyViewLayoutDialogs::AskPlace(Sheet& sheet, int& frame, bool& selectedOnly)
{
    SheetPlaceDialog dialog(sheet, true);
    if (dialog.DoModal(nullptr) != platform::IDOK)
        return false;
    frame = dialog.GetFrame();
    selectedOnly = dialog.IsSelectionOnly();
    return true;
}

// The pivot is both input and answer: its incoming value is given to the dialog, and after OK it
// is replaced by the one chosen there.
bool StudyViewLayoutDialogs::AskOrganise(Sheet& sheet, Object*& pivot, bool& selectedOnly)
{
    SheetArrangeDialog dialog(sheet, pivot, true);
    if (dialog.DoModal(nullptr) != platform::IDOK)
        return false;
    pivot = dialog.GetPivot();
    selectedOnly = dialog.IsSelectionOnly();
    return true;
}

// The one dialog here that needs the setup held by this class.
bool StudyViewLayoutDialogs::RunRelationStudy(Sheet& sheet, Object* card)
{
    SheetTestDialog dialog(sheet, card, setup);
    return dialog.DoModal(nullptr) == platform::IDOK;
}

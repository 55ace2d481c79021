/*
 * Implements three modal dialogs that move the objects of a sheet closer or apart, set how they
 * are placed, and set how a relation graph is organised. Each one loads its controls from the
 * sheet or from remembered values, enables the fields that suit the checked radio, and writes back
 * in OnOK. Scaling is applied to the sheet at once, whereas the other two store settings on the
 * sheet and leave the frame, the pivot and the selection flag to be read through getters. Radio
 * ids are consecutive, so a mode is the checked id minus the first id of its group.
 */
#include "dialogs/study/sheets/SheetArrangeDialogs.h"

#include "core/text/NumberText.h"
#include "core/text/Variant.h"
#include "objects/Object.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "sheets/Sheet.h"
#include "shell/datafiles/LengthsAndPercents.h"
#include "ui/sys/MessageBoxes.h"
#include "ui/texts/Translation.h"
#include "ui/window/ControlFunctions.h"

#include <algorithm>

namespace
{

// The ids are local to each dialog, hence the repeated values: 4 is the first radio in all three.
// The radio ranges 4 to 8 must stay unbroken, because modes are computed by subtraction; id 5 has
// no name in the placing and organising groups but still stands for mode 1.
enum SheetArrangeControl
{
    ArrangeScope = 3,
    ScaleCloser = 4,
    ScaleApart = 5,
    ScaleCloserFactor = 6,
    ScaleApartFactor = 7,
    PlaceBest = 4,
    PlaceColumns = 6,
    PlaceRows = 7,
    PlaceCircle = 8,
    PlaceColumnCount = 9,
    PlaceFrame = 12,
    PlaceSpacingX = 13,
    PlaceSpacingY = 14,
    PlaceColumnWidth = 15,
    PlaceSameWidth = 16,
    PlaceMinimalWidth = 17,
    PlaceQuestionnaireOrder = 18,
    PlaceRestartAtPart = 19,
    OrganiseCircle = 4,
    OrganiseIsolate = 8,
    OrganisePivotLabel = 9,
    OrganisePivot = 10,
    OrganiseCount = 11,
    OrganiseSpacingX = 13,
    OrganiseSpacingY = 14,
};

// Every kind but tree nodes and relations.
constexpr unsigned ArrangeScaledKinds = 7919;

// Remembered until the program ends.
double sheetScaleLast = 0.9;
// One remembered factor for each direction, so that using one does not overwrite the other's
// proposal.
double sheetScaleCloser = 0.9;
double sheetScaleApart = 1.1;

// The scope combo holds "all" at 0 and "selection" at 1, and the OnOK methods test for 1. Without
// a usable selection it stays disabled on 0, so the answer can only be "all".
void ArrangeFillScope(const Window& dialog, bool selection)
{
    Strings scopes;
    scopes.Add(InterfaceText("Appliquer à tous").GetText());
    scopes.Add(InterfaceText("Appliquer à la sélection").GetText());
    FillComboBox(dialog.GetItem(ArrangeScope).GetHandle(), scopes);
    dialog.SetComboSelection(ArrangeScope, selection ? 1 : 0);
    dialog.EnableItem(ArrangeScope, selection);
}

String ArrangeFactorText(double factor) { return Variant(factor).ToString(); }

// The radio checked among first to last; first when none is.
int ArrangeCheckedRadio(const Window& dialog, int first, int last)
{
    for (int radio = first; radio <= last; ++radio)
        if (dialog.IsItemChecked(radio))
            return radio;
    return first;
}

} // namespace

// Closer or apart.

SheetScaleDialog::SheetScaleDialog(Sheet& sheet) : Dialog("IDD_SHEET_SCALE"), sheet(sheet)
{
    // Both radios share one handler, which reads the checked state again rather than being told
    // which was clicked.
    MapCommand(ScaleCloser, [this] { ShowFactor(); });
    MapCommand(ScaleApart, [this] { ShowFactor(); });
}

bool SheetScaleDialog::OnInitDialog()
{
    Dialog::OnInitDialog();
    ArrangeFillScope(*this, sheet.HasSelectedObjects(ArrangeScaledKinds, true));
    SetItemText(ScaleCloserFactor, ArrangeFactorText(sheetScaleCloser));
    SetItemText(ScaleApartFactor, ArrangeFactorText(sheetScaleApart));
    // The last factor used decides the direction proposed: 0.9 checks closer, 1.1 checks apart.
    CheckRadio(ScaleCloser, ScaleApart, sheetScaleLast < 1 ? ScaleCloser : ScaleApart);
    ShowFactor();
    return true;
}

// The two factor fields take turns: only the one of the checked direction is visible, and OnOK
// reads that same one.
void SheetScaleDialog::ShowFactor()
{
    const bool closer = IsItemChecked(ScaleCloser);
    ShowItem(ScaleCloserFactor, closer);
    ShowItem(ScaleApartFactor, !closer);
}

void SheetScaleDialog::OnOK()
{
    const bool closer = IsItemChecked(ScaleCloser);
    const double factor = Variant(GetItemText(closer ? ScaleCloserFactor : ScaleApartFactor)).ToDouble();
    // The value, not the radio, decides where the factor is remembered: 1.3 typed under "closer"
    // is kept as the apart factor, and the next opening checks "apart".
    sheetScaleLast = factor;
    (factor < 1 ? sheetScaleCloser : sheetScaleApart) = factor;
    const bool selectedOnly = GetComboSelection(ArrangeScope) == 1;
    sheet.ScalePositions(factor, selectedOnly, sheet.OnlyMaskObjectsSelected());
    Dialog::OnOK();
}

// Placing.

SheetPlaceDialog::SheetPlaceDialog(Sheet& sheet, bool options)
    : Dialog("IDD_SHEET_PLACE"), sheet(sheet), options(options)
{
    // Forms have no circle.
    if (sheet.IsForm())
        sheet.placementMethod = std::clamp(sheet.placementMethod, 0, 3);
    // Covers every id from 4 to 8, including 5, which has no name of its own.
    for (int radio = PlaceBest; radio <= PlaceCircle; ++radio)
        MapCommand(radio, [this] { EnableMode(); });
    for (int check : {PlaceColumnWidth, PlaceSameWidth, PlaceMinimalWidth})
        MapCommand(check, [this, check] { KeepOneSize(check); });
    MapCommand(PlaceQuestionnaireOrder, [this] { EnableMode(); });
}

bool SheetPlaceDialog::OnInitDialog()
{
    Dialog::OnInitDialog();
    // The selection is proposed only when the options are shown and at least two content objects
    // are selected; the frame then starts on "Page" (1) instead of "Vue" (0).
    selectedOnly = options && sheet.CountObjects(ContentKinds, true, false) > 1;
    frame = selectedOnly ? 1 : 0;
    ArrangeFillScope(*this, selectedOnly);
    ShowItem(ArrangeScope, options);
    Strings frames;
    frames.Add(InterfaceText("Vue").GetText());
    frames.Add(InterfaceText("Page").GetText());
    // The third frame, index 2, exists only while there is a selection to refer to.
    if (selectedOnly)
        frames.Add(InterfaceText("Sélection").GetText());
    FillComboBox(GetItem(PlaceFrame).GetHandle(), frames);
    SetComboSelection(PlaceFrame, frame);
    ShowItem(PlaceFrame, options);
    ShowItem(PlaceCircle, !sheet.IsForm());
    // Method 2 gives id 4 + 2 = 6, the columns radio; OnOK subtracts 4 again to get the method
    // back.
    CheckRadio(PlaceBest, PlaceCircle, PlaceBest + std::clamp(sheet.placementMethod, 0, 4));
    SetItemText(PlaceColumnCount, IntegerText(sheet.placementColumns));
    SetItemText(PlaceSpacingX, FormatLength(sheet.placementSpacing[0]));
    SetItemText(PlaceSpacingY, FormatLength(sheet.placementSpacing[1]));
    CheckItem(PlaceColumnWidth, sheet.placementSize == 1);
    CheckItem(PlaceSameWidth, sheet.placementSize == 2);
    CheckItem(PlaceMinimalWidth, sheet.placementSize == 3);
    CheckItem(PlaceQuestionnaireOrder, sheet.placementQuestionnaireOrder);
    CheckItem(PlaceRestartAtPart, sheet.placementRestartAtPart);
    EnableMode();
    return true;
}

// The column count matters to mode 2 alone, the frame to modes 2 to 4, the column width to modes 1
// and 2. Restarting at a part depends on the questionnaire order tick, which is why that checkbox
// calls this method too.
void SheetPlaceDialog::EnableMode()
{
    const int mode = ArrangeCheckedRadio(*this, PlaceBest, PlaceCircle) - PlaceBest;
    EnableItem(PlaceColumnCount, mode == 2);
    EnableItem(PlaceFrame, mode >= 2);
    EnableItem(PlaceColumnWidth, mode == 1 || mode == 2);
    EnableItem(PlaceRestartAtPart, IsItemChecked(PlaceQuestionnaireOrder));
}

// Makes the three width checkboxes exclusive while still allowing none. Unticking returns early,
// so all three can be off, which OnOK stores as size 0.
void SheetPlaceDialog::KeepOneSize(int ticked)
{
    if (!IsItemChecked(ticked))
        return;
    for (int check : {PlaceColumnWidth, PlaceSameWidth, PlaceMinimalWidth})
        if (check != ticked)
            CheckItem(check, false);
}

void SheetPlaceDialog::OnOK()
{
    sheet.placementMethod = ArrangeCheckedRadio(*this, PlaceBest, PlaceCircle) - PlaceBest;
    sheet.placementColumns = Variant(GetItemText(PlaceColumnCount)).ToInt();
    sheet.placementSpacing[0] = ParseLength(GetItemText(PlaceSpacingX));
    sheet.placementSpacing[1] = ParseLength(GetItemText(PlaceSpacingY));
    sheet.placementSize = IsItemChecked(PlaceColumnWidth)    ? 1
                          : IsItemChecked(PlaceSameWidth)    ? 2
                          : IsItemChecked(PlaceMinimalWidth) ? 3
                                                             : 0;
    sheet.placementQuestionnaireOrder = IsItemChecked(PlaceQuestionnaireOrder);
    sheet.placementRestartAtPart = IsItemChecked(PlaceRestartAtPart);
    // Without the options the scope and frame combos are hidden, so the members keep the values
    // given by OnInitDialog: no selection, frame 0.
    if (options)
    {
        selectedOnly = GetComboSelection(ArrangeScope) == 1;
        frame = GetComboSelection(PlaceFrame);
    }
    Dialog::OnOK();
}

// Organising.

SheetArrangeDialog::SheetArrangeDialog(Sheet& sheet, Object* pivot, bool options)
    : Dialog("IDD_SHEET_ORGANISE"), sheet(sheet), pivot(pivot), options(options)
{
    for (int radio = OrganiseCircle; radio <= OrganiseIsolate; ++radio)
        MapCommand(radio, [this] { EnableMode(); });
}

bool SheetArrangeDialog::OnInitDialog()
{
    Dialog::OnInitDialog();
    ArrangeFillScope(*this, sheet.HasSelectedObjects(KindVariableCard | KindGroupCard, false));
    const platform::HWND combo = GetItem(OrganisePivot).GetHandle();
    sheet.FillVariableCardCombo(combo);
    // The combo has to be filled first, since the pivot is selected among its entries.
    if (pivot)
        sheet.SelectVariableCardInCombo(combo, pivot);
    for (int id : {ArrangeScope, OrganisePivotLabel, OrganisePivot})
        ShowItem(id, options);
    CheckRadio(OrganiseCircle, OrganiseIsolate, OrganiseCircle + std::clamp(sheet.organiseMode, 0, 4));
    SetItemText(OrganiseCount, IntegerText(sheet.organiseStructuring));
    SetItemText(OrganiseSpacingX, FormatLength(sheet.organiseSpacing[0]));
    SetItemText(OrganiseSpacingY, FormatLength(sheet.organiseSpacing[1]));
    EnableMode();
    return true;
}

// Modes 1 to 3 are built around a pivot variable; mode 4 uses the count instead, and mode 0
// neither.
void SheetArrangeDialog::EnableMode()
{
    const int mode = ArrangeCheckedRadio(*this, OrganiseCircle, OrganiseIsolate) - OrganiseCircle;
    EnableItem(OrganisePivot, mode >= 1 && mode <= 3);
    EnableItem(OrganiseCount, mode == 4);
}

void SheetArrangeDialog::OnOK()
{
    const int mode = ArrangeCheckedRadio(*this, OrganiseCircle, OrganiseIsolate) - OrganiseCircle;
    if (options)
    {
        Object* chosen = sheet.GetVariableCardFromCombo(GetItem(OrganisePivot).GetHandle());
        // A pivot mode without a variable keeps the dialog open. The test comes before any write,
        // so the sheet's settings are still untouched at this point.
        if (!chosen && mode >= 1 && mode <= 3)
        {
            (void)ShowError(InterfaceText("Sélectionner une variable."));
            return;
        }
        pivot = chosen;
        selectedOnly = GetComboSelection(ArrangeScope) == 1;
    }
    sheet.organiseMode = mode;
    const int count = Variant(GetItemText(OrganiseCount)).ToInt();
    // Zero and negative counts are raised to 1.
    sheet.organiseStructuring = count > 0 ? count : 1;
    sheet.organiseSpacing[0] = ParseLength(GetItemText(OrganiseSpacingX));
    sheet.organiseSpacing[1] = ParseLength(GetItemText(OrganiseSpacingY));
    Dialog::OnOK();
}

/*
 * Runs the modal choice of a style for a sheet and hands the result to the view commands. The
 * dialog fills its combo with the styles of the sheet's kind and keeps a parallel vector, so a
 * combo index leads straight to a style. Each selection change updates the chosen style, the
 * remembered style name and the description. The two checkbox states live in function statics,
 * written on OK and read back by AskStyle once the dialog has closed.
 */
#include "dialogs/study/sheets/SelectStyleDialog.h"

#include "dialogs/study/insertion/ViewStyleChoice.h"

#include "dialogs/study/sheets/StylesDialog.h"
#include "platform/win/Messages.h"
#include "sheets/Sheet.h"
#include "sheets/making/SheetStyles.h"
#include "ui/window/ControlFunctions.h"

namespace
{

enum SelectStyleControl
{
    SelectStyleCombo = 3,
    SelectStyleDescription = 4,
    SelectStylePlace = 5,
    SelectStyleOrganise = 6,
};

// Indexed by the sheet's kind, 0 to 5, so the order must follow the kind numbers.
const char* const SelectStyleCaptions[] = {
    "Appliquer un style de feuille",         "Appliquer un style de tableau de bord",
    "Appliquer un style de graphe",          "Appliquer un style d'arbre",
    "Appliquer un style de formulaire papier", "Appliquer un style de formulaire écran",
};

int SelectStyleKindCount(int kind) { return GetSheetStyles().CountOfType(kind, kind); }

} // namespace

SelectStyleDialog::SelectStyleDialog(Sheet& sheet) : Dialog("IDD_SELECT_STYLE"), sheet(sheet)
{
    MapControl(SelectStyleCombo, platform::CBN_SELCHANGE, [this] { OnStyleChosen(); });
}

bool& SelectStyleDialog::RememberedPlace()
{
    static bool place = true;
    return place;
}

bool& SelectStyleDialog::RememberedOrganise()
{
    static bool organise = true;
    return organise;
}

// A style name that no longer matches any style of the kind falls through to the default: index 1
// when there are at least two styles, which skips the built-in one at 0.
int SelectStyleDialog::CurrentStyleIndex(const Sheet& sheet)
{
    const SheetStyles& list = GetSheetStyles();
    const int count = SelectStyleKindCount(sheet.kind);
    if (count == 0)
        return -1;
    if (Sheet* named = list.FindByName(sheet.kind, sheet.styleName, nullptr))
    {
        const int index = list.IndexOfType(sheet.kind, sheet.kind, named);
        if (index >= 0)
            return index;
    }
    return count >= 2 ? 1 : 0;
}

bool SelectStyleDialog::OnInitDialog()
{
    Dialog::OnInitDialog();
    if (sheet.kind >= 0 && sheet.kind <= 5)
        SetText(Literal(SelectStyleCaptions[sheet.kind]));
    const SheetStyles& list = GetSheetStyles();
    Strings names;
    for (int n = 0; n < SelectStyleKindCount(sheet.kind); ++n)
    {
        // Pushed in the same pass as its name: OnStyleChosen uses the combo's index to look up
        // this vector, so both must keep one order.
        styles.push_back(list.GetOfType(sheet.kind, sheet.kind, n));
        (void)names.AddString(list.GetName(styles.back()));
    }
    FillComboBox(GetItem(SelectStyleCombo).GetHandle(), names);
    const int current = CurrentStyleIndex(sheet);
    (void)platform::SendMessage(GetItem(SelectStyleCombo).GetHandle(), platform::CB_SETCURSEL, current, 0);
    SetItemFont(SelectStyleDescription, boldFont);
    const bool graph = sheet.kind == 2;
    ShowItem(SelectStylePlace, !graph);
    ShowItem(SelectStyleOrganise, graph);
    CheckItem(SelectStylePlace, RememberedPlace());
    CheckItem(SelectStyleOrganise, RememberedOrganise());
    // CB_SETCURSEL sends no CBN_SELCHANGE, so the first selection has to be processed by hand.
    OnStyleChosen();
    return true;
}

void SelectStyleDialog::OnStyleChosen()
{
    const auto n = static_cast<int>(
        platform::SendMessage(GetItem(SelectStyleCombo).GetHandle(), platform::CB_GETCURSEL, 0, 0));
    // With no selection CB_GETCURSEL answers -1, which leaves the choice null.
    chosen = n >= 0 && n < static_cast<int>(styles.size()) ? styles[static_cast<std::size_t>(n)] : nullptr;
    // The current style of the kind, as the new-view pages propose it.
    if (chosen)
        ViewStyleChoice::Remembered(sheet.kind) = GetSheetStyles().GetName(chosen);
    // The built-in style has no description of its own.
    const bool described = chosen && n >= 1;
    SetItemText(SelectStyleDescription, described ? chosen->commentary : String());
    ShowItem(SelectStyleDescription, described);
}

void SelectStyleDialog::OnOK()
{
    // The statics are updated before the test for a style, so the ticks are remembered even when
    // OK ends as Cancel.
    RememberedPlace() = IsItemChecked(SelectStylePlace);
    RememberedOrganise() = IsItemChecked(SelectStyleOrganise);
    OnStyleChosen();
    if (!chosen)
    {
        OnCancel();
        return;
    }
    Dialog::OnOK();
}

Sheet* StudyViewStyleDialogs::AskStyle(Sheet& sheet, bool& place, bool& organise)
{
    SelectStyleDialog dialog(sheet);
    if (dialog.DoModal(nullptr) != platform::IDOK)
        return nullptr;
    // Reached on OK only; after a cancel the caller's two flags keep their values.
    place = SelectStyleDialog::RememberedPlace();
    organise = SelectStyleDialog::RememberedOrganise();
    return dialog.GetStyle();
}

void StudyViewStyleDialogs::DefineStyles(Sheet& sheet)
{
    StylesDialog dialog(sheet);
    (void)dialog.DoModal(nullptr);
}

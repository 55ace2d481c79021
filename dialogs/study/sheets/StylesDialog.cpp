#include "dialogs/study/sheets/StylesDialog.h"

#include "dialogs/study/insertion/ViewStyleChoice.h"

#include "objects/Object.h"
#include "platform/controls/Static.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "sheets/Sheet.h"
#include "sheets/making/SheetStyles.h"
#include "ui/sys/FileQuestions.h"
#include "ui/sys/MessageBoxes.h"
#include "ui/texts/Translation.h"
#include "ui/window/ControlFunctions.h"

#include <memory>

namespace
{

enum StylesControl
{
    StylesOpen = 3,
    StylesSave = 4,
    StylesNew = 5,
    StylesDelete = 6,
    StylesModify = 7,
    StylesUp = 8,
    StylesDown = 9,
    StylesName = 10,
    StylesList = 11,
    StylesDescriptionLabel = 12,
    StylesDescription = 13,
    StylesFile = 14,
};

// The titles and the filter of the styles file questions.
constexpr int StylesOpenTitleId = 39811;
constexpr int StylesSaveTitleId = 39812;
constexpr int StylesFilterId = 39813;

// Indexed by the sheet's kind, 0 to 5, so the order matters.
const char* const StylesCaptions[] = {
    "Définir les styles de feuille",           "Définir les styles de tableau de bord",
    "Définir les styles de graphe",            "Définir les styles d'arbre",
    "Définir les styles de formulaire papier", "Définir les styles de formulaire écran",
};

enum StyleControl
{
    StyleFormats = 3,
    StyleAutoFormat = 15,
    StylePlacement = 16,
    StyleSize = 17,
    StyleOptions = 18,
    StyleMask = 19,
};

struct StyleKindCheck
{
    int id;
    unsigned kinds;
    // The header and trailer bands' objects count for the check.
    bool withMask;
};

// Ties each check box to the object kinds it stands for. Ids 4 to 14 fill the gap between
// StyleFormats and StyleAutoFormat; one row may cover several kinds, as the last does.
constexpr StyleKindCheck StyleKindChecks[] = {
    {4, KindVariableCard, false},
    {5, KindGroupCard, false},
    {6, KindRelation, false},
    {7, KindTreeNode, false},
    {8, KindCompoundTable, false},
    {9, KindTitle, false},
    {10, KindCharacteristics, false},
    {11, KindEntry, false},
    {12, KindTextBox, true},
    {13, KindShape, true},
    {14, KindExternal | KindMedia | KindOLE, true},
};

// A kind mask that names no kind: the style copies no object format.
constexpr unsigned StyleNoKind = KindOLE << 1;

bool StyleSheetIsForm(const Sheet& sheet) { return sheet.kind == 4 || sheet.kind == 5; }

// Decides whether a check is offered: a kind with no object on the sheet has no format to give.
bool StyleHasKinds(const Sheet& sheet, const StyleKindCheck& check)
{
    return sheet.CountObjects(check.kinds, false, check.withMask) > 0;
}

} // namespace

// The styles list.

StylesDialog::StylesDialog(Sheet& sheet) : Dialog("IDD_STYLES"), sheet(sheet)
{
    MapControl(StylesList, platform::LBN_SELCHANGE, [this] { OnSelect(); });
    MapControl(StylesName, platform::EN_CHANGE, [this] { OnNameChanged(); });
    MapControl(StylesDescription, platform::EN_CHANGE, [this] { OnDescriptionChanged(); });
    MapCommand(StylesNew, [this] { OnNew(); });
    MapCommand(StylesDelete, [this] { OnDelete(); });
    MapCommand(StylesUp, [this] { OnMove(-1); });
    MapCommand(StylesDown, [this] { OnMove(1); });
    MapCommand(StylesOpen, [this] { OnOpen(); });
    MapCommand(StylesSave, [this] { OnSave(); });
    MapCommand(StylesModify, [this] { OnModify(); });
}

// Gives null when nothing is selected, which the handlers use as their test before acting.
Sheet* StylesDialog::GetCurrentStyle() const
{
    return current >= 0 && current < static_cast<int>(styles.size()) ? styles[static_cast<std::size_t>(current)]
                                                                     : nullptr;
}

bool StylesDialog::OnInitDialog()
{
    Dialog::OnInitDialog();
    if (sheet.kind >= 0 && sheet.kind <= 5)
        SetText(Literal(StylesCaptions[sheet.kind]));
    // The style named as the sheet's, else the second with two or more, else the first.
    const SheetStyles& list = GetSheetStyles();
    const int count = list.CountOfType(sheet.kind, sheet.kind);
    int start = count >= 2 ? 1 : count - 1;
    // The sheet's style name overrides that start only if the style is found among those of this
    // kind.
    if (Sheet* named = list.FindByName(sheet.kind, sheet.styleName, nullptr))
        if (const int index = list.IndexOfType(sheet.kind, sheet.kind, named); index >= 0)
            start = index;
    Fill(start);
    return true;
}

platform::LRESULT StylesDialog::WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam)
{
    if (message == platform::WM_CTLCOLORSTATIC)
        if (const platform::LRESULT brush = platform::ColourStaticsText(wParam, lParam, {StylesFile}, 0xFF0000))
            return brush;
    return Dialog::WindowProc(message, wParam, lParam);
}

void StylesDialog::OnDestroy()
{
    (void)GetSheetStyles().Save();
    Dialog::OnDestroy();
}

void StylesDialog::Fill(int select)
{
    SheetStyles& list = GetSheetStyles();
    SetItemText(StylesFile, String(list.path));
    styles.clear();
    Strings names;
    for (int n = 0; n < list.CountOfType(sheet.kind, sheet.kind); ++n)
    {
        styles.push_back(list.GetOfType(sheet.kind, sheet.kind, n));
        (void)names.AddString(list.GetName(styles.back()));
    }
    FillListBox(GetItem(StylesList).GetHandle(), names);
    SetListSelection(StylesList, select);
    // Selecting a line from code sends no notification, so the fields and buttons are brought up
    // to date by a direct call.
    OnSelect();
}

void StylesDialog::OnSelect()
{
    current = GetListSelection(StylesList);
    Sheet* style = GetCurrentStyle();
    if (!style)
        current = -1;
    else // the current style of the kind, as the new-view pages propose it
        ViewStyleChoice::Remembered(sheet.kind) = GetSheetStyles().GetName(style);
    const int n = current;
    const int count = static_cast<int>(styles.size());
    // Setting an edit field's text sends EN_CHANGE. The two change handlers test IsUpdating, and
    // without this pair they would write the displayed values back to the style as if typed.
    BeginUpdate();
    SetItemText(StylesName, style ? GetSheetStyles().GetName(style) : String());
    SetItemText(StylesDescription, style ? style->commentary : String());
    EndUpdate();
    // The built-in style keeps its name, has no description and stays first.
    EnableItem(StylesDelete, n >= 1);
    EnableItem(StylesModify, n >= 0);
    EnableItem(StylesUp, n >= 2);
    EnableItem(StylesDown, n >= 1 && n < count - 1);
    ShowItem(StylesName, n >= 0);
    EnableItem(StylesName, n >= 1);
    ShowItem(StylesDescriptionLabel, n >= 1);
    ShowItem(StylesDescription, n >= 1);
}

void StylesDialog::OnNameChanged()
{
    Sheet* style = GetCurrentStyle();
    const String typed = GetItemText(StylesName);
    String trimmed = typed;
    trimmed.Trim();
    // A blank name is ignored: while the user clears the field to retype it, the style and its
    // line keep the last name.
    if (IsUpdating() || !style || current < 1 || trimmed.IsEmpty())
        return;
    SheetStyles& list = GetSheetStyles();
    // The list may adjust the name to keep it unique. The line shows the name as stored, while the
    // edit field keeps what was typed, so the caret is not disturbed.
    list.SetUniqueStyleName(style, typed);
    SetListBoxText(GetItem(StylesList).GetHandle(), current, list.GetName(style), true);
}

void StylesDialog::OnDescriptionChanged()
{
    if (Sheet* style = GetCurrentStyle(); style && !IsUpdating() && current >= 1)
        style->commentary = GetItemText(StylesDescription);
}

void StylesDialog::OnNew()
{
    SheetStyles& list = GetSheetStyles();
    auto made = std::make_unique<Sheet>(nullptr);
    // The kind has to be set before Fill, which looks the styles up by kind and would not find
    // this one otherwise.
    made->kind = sheet.kind;
    // Ownership passes to the list; the raw pointer that comes back is used for the rest of the
    // method.
    Sheet* style = list.Add(std::move(made));
    list.SetUniqueStyleName(style, String());
    // The sheet's objects give their formats to its default-style objects first.
    sheet.CopyObjectStyles(sheet, 0, false, true, false, false);
    style->CopyStyle(sheet, 0, false, false, true, true, true, true, true, true, true);
    Fill(list.IndexOfType(sheet.kind, sheet.kind, style));
    // The name field gets the focus with its whole text selected, so typing replaces the given
    // name.
    FocusItem(StylesName);
    (void)platform::SendMessage(GetItem(StylesName).GetHandle(), platform::EM_SETSEL, 0, -1);
}

void StylesDialog::OnDelete()
{
    Sheet* style = GetCurrentStyle();
    if (!style || current < 1 || AskOkCancel(InterfaceText("Supprimer ce style ?")) != platform::IDOK)
        return;
    const int at = current;
    // From here until Fill rebuilds it, the vector still holds the removed style's pointer and
    // must not be used.
    GetSheetStyles().RemoveSheet(style);
    const int count = GetSheetStyles().CountOfType(sheet.kind, sheet.kind);
    Fill(at < count ? at : count - 1);
}

void StylesDialog::OnMove(int step)
{
    Sheet* style = GetCurrentStyle();
    const int other = current + step;
    // Nothing passes the built-in style.
    if (!style || current < 1 || other < 1 || other >= static_cast<int>(styles.size()))
        return;
    Sheet* neighbour = styles[static_cast<std::size_t>(other)];
    // The sheet meant to come first is given first: the moved style when going up, its neighbour
    // when going down.
    GetSheetStyles().MoveSheets(step < 0 ? std::vector<Sheet*>{style, neighbour}
                                         : std::vector<Sheet*>{neighbour, style});
    Fill(other);
}

void StylesDialog::OnOpen()
{
    SheetStyles& list = GetSheetStyles();
    File folder = list.path.GetDirectory();
    const File chosen = AskOpenFileName(StylesOpenTitleId, StylesFilterId, &folder);
    if (chosen.IsEmpty())
        return;
    (void)list.Save();
    // The styles in use were saved to their own file just before, so edits made in this window are
    // kept there when another file is loaded. The pointers held here belong to the former
    // contents, hence the Fill that follows.
    list.LoadFrom(chosen);
    Fill(0);
}

void StylesDialog::OnSave()
{
    SheetStyles& list = GetSheetStyles();
    const File chosen = AskSaveFileName(StylesSaveTitleId, StylesFilterId, list.path, "hys");
    if (chosen.IsEmpty())
        return;
    (void)list.Save();
    if (!list.SaveTo(chosen))
        (void)ShowError(InterfaceText("Enregistrement impossible.") + " " + String(chosen));
    // The path is read again from the list, so the label shows the file the list holds after the
    // attempt, whether or not it succeeded.
    SetItemText(StylesFile, String(list.path));
}

void StylesDialog::OnModify()
{
    if (Sheet* style = GetCurrentStyle())
    {
        // Works directly on the listed style, with the sheet as the source.
        StyleDialog dialog(sheet, *style);
        (void)dialog.DoModal(Window::GetHandle());
    }
}

// One style modified from the sheet.

StyleDialog::StyleDialog(Sheet& sheet, Sheet& style) : Dialog("IDD_STYLE"), sheet(sheet), style(style)
{
    MapCommand(StyleFormats, [this] { EnableKinds(); });
}

bool StyleDialog::OnInitDialog()
{
    Dialog::OnInitDialog();
    SetText(InterfaceText("Modifier le style") + " \"" + GetSheetStyles().GetName(&style) + "\"");
    bool anyKind = false;
    for (const StyleKindCheck& check : StyleKindChecks)
    {
        const bool present = StyleHasKinds(sheet, check);
        anyKind = anyKind || present;
        CheckItem(check.id, present);
    }
    // With no object of a listed kind on the sheet, the formats check is off and cannot be turned
    // on.
    CheckItem(StyleFormats, anyKind);
    EnableItem(StyleFormats, anyKind);
    const bool form = StyleSheetIsForm(sheet);
    ShowItem(11, form);
    ShowItem(StyleOptions, form);
    // The options check is ticked even when hidden, so OnOK must test for a form again before
    // using it.
    for (int id : {StyleAutoFormat, StylePlacement, StyleSize, StyleOptions, StyleMask})
        CheckItem(id, true);
    // Needs the formats check to be set already, since it reads it.
    EnableKinds();
    return true;
}

void StyleDialog::EnableKinds()
{
    const bool formats = IsItemChecked(StyleFormats);
    // Disabled checks keep their ticks, so turning the formats off and on again restores the
    // choice.
    for (const StyleKindCheck& check : StyleKindChecks)
        EnableItem(check.id, formats && StyleHasKinds(sheet, check));
}

void StyleDialog::OnOK()
{
    unsigned kinds = 0;
    if (IsItemChecked(StyleFormats))
        for (const StyleKindCheck& check : StyleKindChecks)
            if (IsItemChecked(check.id) && (check.id != 11 || StyleSheetIsForm(sheet)))
                kinds |= check.kinds;
    // As in OnNew, the sheet's default-style objects take the formats first, here only for the
    // chosen kinds. OnNew passes 0 to cover the objects without a choice of kind, so an empty
    // choice must skip this call.
    if (kinds != 0)
        sheet.CopyObjectStyles(sheet, kinds, false, true, false, false);
    // Size and background from 17, placement and organisation from 16, the
    // automatic format from 15, the options from 18 and the mask from 19.
    const bool size = IsItemChecked(StyleSize);
    const bool placement = IsItemChecked(StylePlacement);
    // For the same reason an empty choice is replaced by a mask that matches no kind, and the
    // style's other parts can still be updated.
    style.CopyStyle(sheet, kinds != 0 ? kinds : StyleNoKind, false, false, size, size, placement, placement,
                    IsItemChecked(StyleAutoFormat), StyleSheetIsForm(sheet) && IsItemChecked(StyleOptions),
                    IsItemChecked(StyleMask));
    Dialog::OnOK();
}

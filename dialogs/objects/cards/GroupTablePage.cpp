/*
 * Edits the table options of group cards by copying numbered properties into controls on load and
 * back on apply. The small tables near the top pair control ids with property numbers, so both
 * directions run over the same pairs and stay in step. Refresh derives from the boxes and lists
 * which controls are visible and enabled, and runs after a load and after clicks that matter to
 * it. The reference profile takes another path: the page edits its own copy, and applying stores
 * it straight into the single card the last load found.
 */
#include "dialogs/objects/cards/GroupTablePage.h"

#include "dialogs/objects/ObjectPageProfiles.h"
#include "dialogs/objects/ObjectProperties.h"
#include "dialogs/objects/cards/CardFormatDialogs.h"
#include "dialogs/objects/cards/CardTotals.h"
#include "dialogs/objects/results/ResultsNumbersDialog.h"
#include "objects/cards/group/GroupObject.h"
#include "platform/controls/Static.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "study/LanguageTexts.h"
#include "ui/sys/MessageBoxes.h"
#include "ui/window/ControlFunctions.h"

namespace {

// The bytes of a COLORREF run 0x00BBGGRR, so the high byte set here is blue, not red.
constexpr platform::ColorRef GroupTableHintColour = 0xFF0000; // blue
constexpr int GroupTotalsProperty = 183;
constexpr int GroupTruncateProperty = 59;
constexpr int GroupColourProperty = 188;
constexpr int GroupKindProperty = 227;

// Pairs a control id with a property number. The check box table skips from 41/207 to 42/209
// because 208 belongs to the reference box and its list, so a number cannot be worked out from an
// id by a fixed offset.
struct GroupTableBound
{
    int id;
    int number;
};
// Check boxes.
constexpr GroupTableBound GroupTableChecks[] = {
    {GroupTablePage::CountsId, 186},
    {26, 192}, {27, 193}, {28, 194}, {29, 195}, {30, 196}, {31, 197}, {32, 198}, {33, 199}, {34, 200},
    {35, 201}, {36, 202}, {37, 203}, {38, 204}, {39, 205}, {40, 206}, {41, 207}, {42, 209},
};
// A box with its list: 0 unticked, else 1 + the entry.
struct GroupTableCheckCombo
{
    int check;
    int combo;
    int number;
};
constexpr GroupTableCheckCombo GroupTableCheckCombos[] = {
    {GroupTablePage::SortId, GroupTablePage::SortOrderId, 265},
    {GroupTablePage::PercentsId, GroupTablePage::PercentBaseId, 187},
    {GroupTablePage::GapId, GroupTablePage::GapKindId, 189},
    {GroupTablePage::ReferenceId, GroupTablePage::ReferenceKindId, 208},
};
constexpr GroupTableBound GroupTableCombos[] = {
    {GroupTablePage::LayoutId, 184}, {GroupTablePage::NumericPlaceId, 190}, {GroupTablePage::ClosedPlaceId, 191}};
constexpr int GroupColumnsProperty = 185;

// Taking the array by reference lets N be deduced from a braced list, so callers pass the texts in
// place. Their order matters: entry positions are what the page compares and stores.
template <std::size_t N> Strings GroupTableTexts(const char* const (&texts)[N])
{
    Strings items;
    for (const char* text : texts)
        items.AddString(Literal(text));
    return items;
}

// Both ends are included, and ids the enum does not name, such as 24 in the mixed block, are
// switched too. This works only while the ids of a block stay consecutive.
void GroupTableShowRange(const Window& page, int first, int last, bool show)
{
    for (int id = first; id <= last; ++id)
        page.ShowItem(id, show);
}

} // namespace

GroupTablePage::GroupTablePage(ObjectProperties& owner) : ObjectPage(owner, "IDD_OBJPAGE_GROUPTABLE")
{
    SetTitle(Literal("Tableau").GetText());
}

// One static value shared by all instances of the page, so a page opened later starts on the kind
// last shown. Load and Refresh both write it through the returned reference.
int& GroupTablePage::KindShown()
{
    static int kind = 0;
    return kind;
}

void GroupTablePage::PrepareControls()
{
    FillComboBox(GetItem(TotalsKindId).GetHandle(), GroupTableTexts({"Lignes", "Colonnes", "Lignes et colonnes"}));
    FillComboBox(GetItem(TotalsPlaceId).GetHandle(), GroupTableTexts({"A la fin", "Au début"}));
    FillComboBox(GetItem(SortOrderId).GetHandle(),
                 GroupTableTexts({"(défaut)", "Valeurs décroissantes", "Valeurs croissantes", "Modalités décroissantes",
                        "Modalités croissantes"}));
    FillComboBox(GetItem(GroupKindId).GetHandle(),
                 GroupTableTexts({"Groupes de variables nominales", "Groupes de variables numériques et nominales",
                        "Groupes de variables numériques"}));
    FillComboBox(GetItem(LayoutId).GetHandle(), GroupTableTexts({"(automatique)", "Croiser", "Accoler"}));
    // Unlike the other lists, this one is loaded and applied as text, so choosing "3" passes on 3
    // and not its position 2.
    Strings columns;
    for (int i = 1; i <= 10; ++i)
        columns.AddString(Variant(i).ToString());
    FillComboBox(GetItem(ColumnsId).GetHandle(), columns);
    FillComboBox(GetItem(PercentBaseId).GetHandle(),
                 GroupTableTexts({"En ligne", "En colonne", "Sur total", "Sur obs. lignes", "Sur obs. colonnes"}));
    FillComboBox(GetItem(GapKindId).GetHandle(),
                 GroupTableTexts({"Contribution absolue", "Contribution relative", "Effectif théorique",
                        "Ecart à l'effectif théorique", "Khi2 par cellule", "p-=value"}));
    FillComboBox(GetItem(NumericPlaceId).GetHandle(), GroupTableTexts({"(automatique)", "En ligne", "En colonne"}));
    FillComboBox(GetItem(ClosedPlaceId).GetHandle(), GroupTableTexts({"Accoler", "Croiser"}));
    FillComboBox(GetItem(ReferenceKindId).GetHandle(),
                 GroupTableTexts({"Toutes les observations", "Observations de la vue", "Profil d'observations"}));
    (void)colour.Attach(Window::GetHandle(), ColourPickerId, false, true);
    ObjectPage::PrepareControls();
}

void GroupTablePage::LoadFromObjects(unsigned kind, bool defaultStyle, bool selectionOnly)
{
    // Null when there is no single object or when it is not a group card. The profile and the
    // conditional formats depend on this pointer, which stays as set until the next load.
    single = dynamic_cast<GroupObject*>(SingleObject(kind, defaultStyle, selectionOnly));
    const auto read = [&](int number) { return ReadProperty(kind, number, defaultStyle, selectionOnly); };
    // An empty value or one outside 0 to 2 leaves the remembered kind in place. ApplyToObjects
    // does not write this property: the list only chooses which options are on view.
    if (const Variant groupKind = read(GroupKindProperty); !groupKind.IsEmpty() && groupKind.ToInt() >= 0 && groupKind.ToInt() <= 2)
        KindShown() = groupKind.ToInt();
    // While the update lasts, OnCommand hands notifications to the base class, so filling the
    // controls is not taken for the user's input.
    BeginUpdate();
    SetComboSelection(GroupKindId, KindShown());
    LoadCardTotals(*this, TotalsId, TotalsKindId, TotalsPlaceId, read(GroupTotalsProperty));
    for (const GroupTableCheckCombo& entry : GroupTableCheckCombos)
        SetCheckCombo(entry.check, entry.combo, read(entry.number));
    SetCheckNumberDefault(TruncateId, TruncateCountId, read(GroupTruncateProperty), 1);
    for (const GroupTableBound& combo : GroupTableCombos)
        SetComboIndex(combo.id, read(combo.number));
    SetText(ColumnsId, read(GroupColumnsProperty));
    for (const GroupTableBound& check : GroupTableChecks)
        SetCheck(check.id, read(check.number));
    // A colour of -1 colours nothing; the box has no third state of its own.
    const Variant cells = read(GroupColourProperty);
    if (!cells.IsEmpty())
        CheckItem(ColourId, cells.ToInt() != -1);
    else
        SetCheckState(ColourId, platform::BST_INDETERMINATE);
    // With differing colours or with -1 the picker gets an empty value, so -1 is never passed to
    // it as a colour.
    SetColor(colour, cells.IsEmpty() || cells.ToInt() == -1 ? Variant() : cells);
    // A copy, so edits on the page leave the card untouched until they are applied.
    profile = single != nullptr ? single->referenceProfile : Profile();
    EndUpdate();
    ShowProfile();
    // For the profile controls this is provisional, since Refresh sets them again from the
    // reference box. For the formats button, which Refresh does not touch, it is the final state.
    for (int id = ProfileLabelId; id <= FormatsId; ++id)
        EnableItem(id, single != nullptr);
    Refresh();
}

void GroupTablePage::ShowProfile()
{
    // Setting the name raises EN_CHANGE, which would write the text back into the profile if the
    // update did not hold it off.
    BeginUpdate();
    SetItemText(ProfileNameId, GetLanguageText(profile.names, GetSurvey()));
    EndUpdate();
    SetItemText(ProfileDescriptionId, DescribePageProfile(*this, profile));
}

void GroupTablePage::Refresh() const
{
    const auto on = [this](int id) { return IsItemChecked(id); };
    // No selection gives a negative index, which falls back to kind 0, so one block of options is
    // always visible.
    int groupKind = GetComboSelection(GroupKindId);
    if (groupKind < 0 || groupKind > 2)
        groupKind = 0;
    KindShown() = groupKind;
    // Whole blocks are switched first and the exceptions inside them afterwards. In the reverse
    // order, showing a block would bring back the column count or the profile controls that had
    // just been hidden.
    GroupTableShowRange(*this, NominalFirstId, GapKindId, groupKind == 0);
    GroupTableShowRange(*this, MixedFirstId, MixedStatisticsId + 8, groupKind == 1);
    GroupTableShowRange(*this, NumericFirstId, ProfileButtonId, groupKind == 2);
    // The column count belongs to the layout at position 1, "Croiser", of the nominal kind.
    const bool crossed = groupKind == 0 && GetComboSelection(LayoutId) == 1;
    ShowItem(ColumnsId, crossed);
    ShowItem(ColumnsLabelId, crossed);
    GroupTableShowRange(*this, ProfileLabelId, ProfileButtonId, groupKind == 2 && GetComboSelection(ReferenceKindId) == ProfileReference);
    EnableItem(TotalsKindId, on(TotalsId));
    EnableItem(TotalsPlaceId, on(TotalsId));
    EnableItem(SortOrderId, on(SortId));
    EnableItem(TruncateCountId, on(TruncateId));
    EnableItem(PercentBaseId, on(PercentsId));
    EnableItem(ColourId, on(PercentsId));
    EnableItem(ColourPickerId, on(PercentsId) && on(ColourId));
    EnableItem(GapKindId, on(GapId));
    EnableItem(ReferenceKindId, on(ReferenceId));
    // Visible is not yet usable: the profile controls also need the reference box ticked and a
    // single card to hold the profile.
    for (int id = ProfileLabelId; id <= ProfileButtonId; ++id)
        EnableItem(id, on(ReferenceId) && single != nullptr);
}

bool GroupTablePage::ApplyToObjects(unsigned kind, bool defaultStyle, bool selectionOnly)
{
    const auto write = [&](int number, const Variant& value) {
        WriteProperty(kind, number, value, defaultStyle, selectionOnly);
    };
    write(GroupTotalsProperty, ReadCardTotals(*this, TotalsId, TotalsKindId, TotalsPlaceId));
    for (const GroupTableCheckCombo& entry : GroupTableCheckCombos)
        write(entry.number, GetCheckCombo(entry.check, entry.combo));
    write(GroupTruncateProperty, GetCheckedTextOrZero(TruncateId, TruncateCountId));
    for (const GroupTableBound& combo : GroupTableCombos)
        write(combo.number, GetComboIndex(combo.id));
    write(GroupColumnsProperty, GetText(ColumnsId));
    for (const GroupTableBound& check : GroupTableChecks)
        write(check.number, GetCheck(check.id));
    // An undecided box writes nothing, so cards with different colours keep them. Unticked stores
    // -1, ticked stores the picker's colour.
    const Variant cells = GetCheck(ColourId);
    if (!cells.IsEmpty())
        write(GroupColourProperty, cells.ToInt() == 0 ? Variant(-1) : GetColor(colour));
    // A default style has no card of its own to hold a profile, so only the properties above are
    // written for it.
    if (single != nullptr && !defaultStyle)
    {
        if (profile.expression != single->referenceProfile.expression ||
            GetLanguageText(profile.names, GetSurvey()) != GetLanguageText(single->referenceProfile.names, GetSurvey()))
        {
            // The profile does not go through WriteProperty, so the card has to be marked as
            // modified here. The comparison above keeps an unchanged profile from doing so.
            single->referenceProfile = profile;
            single->MarkModified();
            NoteDirectChange();
        }
        // Read back after the writes above, so it reflects the new choice. The stored number is
        // the list position plus one: "Profil d'observations" is at position 2 and is stored as 3.
        // The message only warns; the page still applies.
        const Variant reference = single->GetProperty(208);
        if (!reference.IsEmpty() && reference.ToInt() == ProfileReference + 1 && profile.expression.IsEmpty())
            (void)ShowWarning(Literal("La définition du filtre est incomplète"));
    }
    return true;
}

bool GroupTablePage::OnCommand(platform::UINT id, platform::UINT code, platform::HWND control)
{
    const int item = static_cast<int>(id);
    if (control == nullptr || IsUpdating())
        return ObjectPage::OnCommand(id, code, control);
    if (item == ProfileNameId && code == platform::EN_CHANGE)
    {
        // Changes only the page's copy, and only the name in the language being edited.
        SetLanguageText(profile.names, GetItemText(ProfileNameId));
        return true;
    }
    if ((item == GroupKindId || item == LayoutId || item == ReferenceKindId) && code == platform::CBN_SELCHANGE)
    {
        Refresh();
        return true;
    }
    if (code != platform::BN_CLICKED)
        return ObjectPage::OnCommand(id, code, control);
    // The boxes listed together need nothing but Refresh, as their values are read from the
    // controls when the page is applied.
    switch (item)
    {
    case ColourPickerId: (void)colour.Pick(); break;
    case ProfileButtonId:
        if (EditPageProfile(*this, ProfileButtonId, profile))
            ShowProfile();
        break;
    case FormatsId: EditCardFormats(*this, single); break;
    case DecimalsId: EditCardNumbers(*this, ResultsNumbersDialog::DecimalsTemplate); break;
    case TotalsId:
    case SortId:
    case TruncateId:
    case PercentsId:
    case ColourId:
    case GapId:
    case ReferenceId: Refresh(); break;
    default: return ObjectPage::OnCommand(id, code, control);
    }
    return true;
}

platform::LRESULT GroupTablePage::WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam)
{
    // A zero result means the control is not the profile description, and the message goes on to
    // the base class.
    if (message == platform::WM_CTLCOLORSTATIC)
        if (const platform::LRESULT brush = platform::ColourStaticsText(wParam, lParam, {ProfileDescriptionId}, GroupTableHintColour))
            return brush;
    return ObjectPage::WindowProc(message, wParam, lParam);
}

/*
 * Shows the table options of variable cards as controls over numbered properties, and for a single
 * card also its reference data and reference profile. PrepareControls fills the lists,
 * LoadFromObjects the controls, Refresh enables or hides what depends on the boxes, and
 * ApplyToObjects writes the values back. The profile is edited in a member of the page and reaches
 * the card in ApplyToObjects, while the formats and decimals dialogs note their change as soon as
 * they end with OK. OpenFormatsRequest, shared by all pages of the class, makes the next one
 * prepared open the formats by itself.
 */
#include "dialogs/objects/variable/VariableTablePage.h"

#include "core/Service.h"
#include "dialogs/objects/ObjectPageProfiles.h"
#include "dialogs/objects/ObjectProperties.h"
#include "dialogs/objects/results/ResultsFormatsDialog.h"
#include "dialogs/objects/results/ResultsNumbersDialog.h"
#include "objects/cards/variable/VariableObject.h"
#include "objects/results/ResultsSetup.h"
#include "platform/controls/Static.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "sheets/Sheet.h"
#include "study/LanguageTexts.h"
#include "study/Study.h"
#include "ui/sys/MessageBoxes.h"
#include "ui/window/ControlFunctions.h"

#include <algorithm>

namespace {

// Percentages behind the level list, in list order. The last place doubles as the slot for a level
// that is not offered, see ShowLevel.
constexpr double Levels[] = {99.9, 99, 95, 85};
constexpr platform::ColorRef HintColour = 0xFF0000; // blue
constexpr unsigned FormatsDelayMs = 100;

struct CheckProperty
{
    int id;
    int number;
};
constexpr CheckProperty Checks[] = {
    {VariableTablePage::CumulateId, 228},   {VariableTablePage::CountsId, 231},
    {VariableTablePage::PercentsId, 232},   {VariableTablePage::ImportanceId, 237},
    {VariableTablePage::IntervalId, 234},   {VariableTablePage::ReferencePercentId, 236},
};
struct CheckComboProperty
{
    int check;
    int combo;
    int number;
};
constexpr CheckComboProperty CheckCombos[] = {
    {VariableTablePage::TotalsId, VariableTablePage::TotalsPlaceId, 227},
    {VariableTablePage::SortId, VariableTablePage::SortOrderId, 212},
    {VariableTablePage::ReferenceId, VariableTablePage::ReferenceKindId, 235},
};
constexpr int TruncateProperty = 59;
constexpr int PercentBaseProperty = 229;
constexpr int ColourProperty = 233;
constexpr int LevelProperty = 238;

template <std::size_t N> Strings Texts(const char* const (&texts)[N])
{
    Strings items;
    for (const char* text : texts)
        items.AddString(Literal(text));
    return items;
}

// Both range helpers include the last id and count on the controls being numbered in a row; a
// control whose id falls in between is shown or enabled with the others.
void ShowRange(const Window& page, int first, int last, bool show)
{
    for (int id = first; id <= last; ++id)
        page.ShowItem(id, show);
}

void EnableRange(const Window& page, int first, int last, bool enable)
{
    for (int id = first; id <= last; ++id)
        page.EnableItem(id, enable);
}

} // namespace

VariableTablePage::VariableTablePage(ObjectProperties& owner) : ObjectPage(owner, "IDD_OBJPAGE_VARTABLE")
{
    SetTitle(Literal("Tableau").GetText());
}

// A static inside the function, returned by reference so that a caller can set it before the page
// exists. PrepareControls clears it when it acts on it.
bool& VariableTablePage::OpenFormatsRequest()
{
    static bool request = false;
    return request;
}

// An offered level is selected by its text; another takes over the last entry. With 99.9, 99, 95
// and 85 offered, a level of 90 is not found, so entry 3 gets its text and is selected. An empty
// level selects nothing, and ApplyToObjects then leaves the property as it was.
void VariableTablePage::ShowLevel(const Variant& level) const
{
    const platform::HWND combo = GetItem(LevelId).GetHandle();
    // The last entry is the usual one again until a level of its own takes it.
    const std::vector<String> offered = OfferedLevels();
    // Put back first: otherwise a level lent to this entry by an earlier call would still be found
    // by the search, and 85 would stay missing.
    SetComboBoxText(combo, static_cast<int>(offered.size()) - 1, offered.back());
    if (level.IsEmpty())
    {
        SetComboSelection(LevelId, -1);
        return;
    }
    const String text = level.ToString();
    auto found = platform::SendMessage(combo, platform::CB_FINDSTRINGEXACT, static_cast<platform::WPARAM>(-1),
                                       reinterpret_cast<platform::LPARAM>(text.GetText()));
    if (found == platform::CB_ERR)
    {
        found = static_cast<platform::LRESULT>(offered.size()) - 1;
        SetComboBoxText(combo, static_cast<int>(found), text);
    }
    SetComboSelection(LevelId, static_cast<int>(found));
}

// The list and ShowLevel both take their texts from here, so that the search compares texts
// formatted the same way.
std::vector<String> VariableTablePage::OfferedLevels()
{
    std::vector<String> levels;
    const ResultsSetup& setup = Service<ResultsSetup>::Get();
    for (double level : Levels)
        levels.push_back(setup.FormatPercent(level, -1));
    return levels;
}

void VariableTablePage::PrepareControls()
{
    FillComboBox(GetItem(TotalsPlaceId).GetHandle(), Texts({"A la fin", "Au début"}));
    FillComboBox(GetItem(SortOrderId).GetHandle(),
                 Texts({"(défaut)", "Valeurs décroissantes", "Valeurs croissantes", "Modalités décroissantes",
                        "Modalités croissantes"}));
    FillComboBox(GetItem(PercentBaseId).GetHandle(),
                 Texts({"(défaut)", "Sur les observations", "Sur les citations"}));
    Strings levels;
    for (const String& level : OfferedLevels())
        levels.AddString(level);
    FillComboBox(GetItem(LevelId).GetHandle(), levels);
    // The order counts: Refresh and ApplyToObjects compare the selected index with the reference
    // constants.
    FillComboBox(GetItem(ReferenceKindId).GetHandle(),
                 Texts({"Toutes les observations", "Observations de la vue", "Profil d'observations",
                        "Données externes", "Données complémentaires"}));
    (void)colour.Attach(Window::GetHandle(), ColourPickerId, false, true);
    ObjectPage::PrepareControls();
    // Cleared at once, so that one request opens the dialog one time. The timer lets this method
    // return before EditFormats runs.
    if (OpenFormatsRequest())
    {
        OpenFormatsRequest() = false;
        (void)platform::SetTimer(Window::GetHandle(), FormatsTimer, FormatsDelayMs, nullptr);
    }
}

void VariableTablePage::LoadFromObjects(unsigned kind, bool defaultStyle, bool selectionOnly)
{
    single = dynamic_cast<VariableObject*>(SingleObject(kind, defaultStyle, selectionOnly));
    const auto read = [&](int number) { return ReadProperty(kind, number, defaultStyle, selectionOnly); };
    BeginUpdate();
    for (const CheckComboProperty& entry : CheckCombos)
        SetCheckCombo(entry.check, entry.combo, read(entry.number));
    SetCheckNumber(TruncateId, TruncateCountId, read(TruncateProperty));
    for (const CheckProperty& check : Checks)
        SetCheck(check.id, read(check.number));
    SetComboIndex(PercentBaseId, read(PercentBaseProperty));
    // The property has three readings: empty leaves box and colour without a value, -1 unticks the
    // box, and any other number ticks it and is the colour. Black, 0, therefore counts as a
    // colour.
    const Variant bar = read(ColourProperty);
    SetCheck(ColourId, bar.IsEmpty() ? Variant() : Variant(bar.ToInt() != -1 ? 1 : 0));
    SetColor(colour, bar.IsEmpty() || bar.ToInt() == -1 ? Variant() : bar);
    ShowLevel(read(LevelProperty));
    SetItemText(DataId, single != nullptr ? single->reference : String(""));
    profile = single != nullptr ? single->referenceProfile : Profile();
    EndUpdate();
    ShowProfile();
    // Refresh follows because it narrows this range again by the reference box and the kind
    // chosen.
    EnableRange(*this, DataLabelId, FormatsId, single != nullptr);
    Refresh();
}

// Under BeginUpdate the name field's change notice is passed over by OnCommand; otherwise it would
// write the shown name back into the profile.
void VariableTablePage::ShowProfile()
{
    BeginUpdate();
    SetItemText(ProfileNameId, GetLanguageText(profile.names, GetSurvey()));
    EndUpdate();
    SetItemText(ProfileDescriptionId, DescribePageProfile(*this, profile));
}

void VariableTablePage::Refresh() const
{
    const auto on = [this](int id) { return IsItemChecked(id); };
    EnableItem(TotalsPlaceId, on(TotalsId));
    EnableItem(SortOrderId, on(SortId));
    EnableItem(TruncateCountId, on(TruncateId));
    EnableItem(ColourId, on(PercentsId));
    EnableItem(ColourPickerId, on(PercentsId) && on(ColourId));
    EnableItem(LevelId, on(IntervalId));
    // Must stay before the test of single: with several cards and the box ticked, this line
    // enables the data and profile controls, and the next one disables them again.
    EnableRange(*this, ReferenceKindId, ProfileButtonId, on(ReferenceId));
    if (single == nullptr)
        EnableRange(*this, DataLabelId, ProfileButtonId, false);
    const int reference = GetComboSelection(ReferenceKindId);
    const bool data = reference == ExternalReference || reference == ComplementReference;
    ShowRange(*this, DataLabelId, DataHintId, data);
    ShowRange(*this, ProfileLabelId, ProfileButtonId, reference == ProfileReference);
}

bool VariableTablePage::ApplyToObjects(unsigned kind, bool defaultStyle, bool selectionOnly)
{
    const auto write = [&](int number, const Variant& value) {
        WriteProperty(kind, number, value, defaultStyle, selectionOnly);
    };
    for (const CheckComboProperty& entry : CheckCombos)
        write(entry.number, GetCheckCombo(entry.check, entry.combo));
    write(TruncateProperty, GetCheckedTextOrZero(TruncateId, TruncateCountId));
    for (const CheckProperty& check : Checks)
        write(check.number, GetCheck(check.id));
    write(PercentBaseProperty, GetComboIndex(PercentBaseId));
    const Variant bar = GetCheck(ColourId);
    // An undetermined box writes nothing, so that cards with different colours keep them; an
    // unticked one writes -1, which LoadFromObjects reads as no colour.
    if (!bar.IsEmpty())
        write(ColourProperty, bar.ToInt() == 0 ? Variant(-1) : GetColor(colour));
    if (const int level = GetComboSelection(LevelId); level >= 0)
        write(LevelProperty, Variant(GetComboBoxText(GetItem(LevelId).GetHandle(), level)));
    if (single != nullptr && !defaultStyle)
    {
        const String data = GetItemText(DataId);
        if (data != single->reference)
        {
            single->reference = data;
            NoteDirectChange();
        }
        const bool profileReference =
            IsItemChecked(ReferenceId) && GetComboSelection(ReferenceKindId) == ProfileReference;
        // The warning only informs: the values are still applied and the method still returns
        // true.
        if (profileReference && profile.expression.IsEmpty())
            (void)ShowWarning(Literal("La définition du filtre est incomplète"));
        // The expression and the name shown for this survey decide; when either differs, the whole
        // profile is copied.
        if (profile.expression != single->referenceProfile.expression ||
            GetLanguageText(profile.names, GetSurvey()) !=
                GetLanguageText(single->referenceProfile.names, GetSurvey()))
        {
            single->referenceProfile = profile;
            single->MarkModified();
            NoteDirectChange();
        }
    }
    return true;
}

int VariableTablePage::RunFormats(ResultsFormatsDialog& dialog)
{
    return static_cast<int>(dialog.DoModal(Window::GetHandle()));
}

int VariableTablePage::RunNumbers(ResultsNumbersDialog& dialog)
{
    return static_cast<int>(dialog.DoModal(Window::GetHandle()));
}

void VariableTablePage::EditFormats()
{
    // The timer comes here too, whatever is selected, so the test is needed although the button is
    // disabled without a single card.
    if (single == nullptr)
        return;
    ResultsFormatsDialog dialog(*single, GetStudy());
    if (RunFormats(dialog) == platform::IDOK)
        NoteDirectChange();
}

void VariableTablePage::EditNumbers()
{
    // Works for several cards and for the style too: the dialog is given the sheet, the kind and
    // the scope, not one card.
    const ObjectProperties& owner = GetOwner();
    ResultsNumbersDialog dialog(ResultsNumbersDialog::DecimalsTemplate, GetStudy(), GetObjectSheet(), owner.GetKind(),
                                owner.IsDefaultStyle(), owner.IsSelectionOnly());
    if (RunNumbers(dialog) == platform::IDOK)
        NoteDirectChange();
}

bool VariableTablePage::OnCommand(platform::UINT id, platform::UINT code, platform::HWND control)
{
    const int item = static_cast<int>(id);
    if (control == nullptr || IsUpdating())
        return ObjectPage::OnCommand(id, code, control);
    if (item == ProfileNameId && code == platform::EN_CHANGE)
    {
        SetLanguageText(profile.names, GetItemText(ProfileNameId));
        return true;
    }
    if (item == ReferenceKindId && code == platform::CBN_SELCHANGE)
    {
        Refresh();
        return true;
    }
    if (code != platform::BN_CLICKED)
        return ObjectPage::OnCommand(id, code, control);
    switch (item)
    {
    case ColourPickerId: (void)colour.Pick(); break;
    case ProfileButtonId:
        if (EditPageProfile(*this, ProfileButtonId, profile))
            ShowProfile();
        break;
    case FormatsId: EditFormats(); break;
    case DecimalsId: EditNumbers(); break;
    // Refresh looks at these boxes to enable other controls; a box that it does not look at falls
    // to the default.
    case TotalsId:
    case SortId:
    case TruncateId:
    case PercentsId:
    case ColourId:
    case IntervalId:
    case ReferenceId: Refresh(); break;
    default: return ObjectPage::OnCommand(id, code, control);
    }
    return true;
}

platform::LRESULT VariableTablePage::WindowProc(platform::UINT message, platform::WPARAM wParam,
                                                platform::LPARAM lParam)
{
    // A timer repeats until it is killed, and the modal dialog runs its own message loop: killed
    // after EditFormats, it would ask for the dialog again while the first is still open.
    if (message == platform::WM_TIMER && wParam == FormatsTimer)
    {
        (void)platform::KillTimer(Window::GetHandle(), FormatsTimer);
        EditFormats();
        return 0;
    }
    if (message == platform::WM_CTLCOLORSTATIC)
        if (const platform::LRESULT brush =
                platform::ColourStaticsText(wParam, lParam, {DataHintId, ProfileDescriptionId}, HintColour))
            return brush;
    return ObjectPage::WindowProc(message, wParam, lParam);
}

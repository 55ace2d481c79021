/*
 * Moves settings between the controls of two card pages and the numbered properties of the cards.
 * The group page also reaches outside its cards: highlighting belongs to the sheet, and the
 * property for showing values is taken from a tick on the contents page, which a click here asks
 * for. The characteristics page works mostly from two tables and disables the controls that its
 * current choices leave without effect.
 */
#include "dialogs/objects/cards/CardValuesPages.h"

#include "core/Service.h"
#include "dialogs/objects/ObjectProperties.h"
#include "dialogs/objects/cards/CardQuestionsPage.h"
#include "objects/results/ResultsSetup.h"
#include "platform/win/WinConstants.h"
#include "sheets/Sheet.h"
#include "study/document/DocumentDialogs.h"
#include "ui/window/ControlFunctions.h"

namespace {

// Numbers are counted per kind of card: 181 and 182 are the test and the comment here, but the
// radio choice and the threshold on CharacteristicsTablePage.
constexpr int GroupShowValuesProperty = 144;
constexpr int GroupTestProperty = 181;
constexpr int GroupCommentProperty = 182;
// The statistics options' page of the thresholds.
constexpr int GroupThresholdsPage = 33154;
// These fill the list only; loading and applying use the box's text, not the position of an entry.
constexpr double CharacteristicsThresholds[] = {0.1, 1, 5, 15};
// Shown for a minimum count or a row limit of 0.
constexpr int CharacteristicsCountShownForNone = 5;

// Ties a control to a property number, so that loading and applying run over the same pairs.
struct CardValuesBound
{
    int id;
    int number;
};
constexpr CardValuesBound CharacteristicsChecks[] = {
    {CharacteristicsTablePage::OverRepresentedId, 185}, {CharacteristicsTablePage::SignId, 186},
    {CharacteristicsTablePage::CountsId, 187},          {CharacteristicsTablePage::PercentsId, 188},
    {CharacteristicsTablePage::PValuesId, 189},         {CharacteristicsTablePage::SeparateId, 184},
};
// Each box is followed by its number control, reached as id + 1: MinimumId 9 has its count at 10,
// MaximumId 11 at 12. Renumbering the enum must keep this.
constexpr CardValuesBound CharacteristicsCounts[] = {
    {CharacteristicsTablePage::MinimumId, 183}, {CharacteristicsTablePage::MaximumId, 59}};

} // namespace

GroupValuesPage::GroupValuesPage(ObjectProperties& owner) : ObjectPage(owner, "IDD_OBJPAGE_GROUPVALUES")
{
    SetTitle(Literal("Tests").GetText());
}

void GroupValuesPage::LoadFromObjects(unsigned kind, bool defaultStyle, bool selectionOnly)
{
    BeginUpdate();
    SetCheck(ColourSignificantId, GetObjectSheet().GetGroupHighlighting(defaultStyle, selectionOnly));
    SetCheck(TestId, ReadProperty(kind, GroupTestProperty, defaultStyle, selectionOnly));
    SetCheck(CommentId, ReadProperty(kind, GroupCommentProperty, defaultStyle, selectionOnly));
    EndUpdate();
}

bool GroupValuesPage::ApplyToObjects(unsigned kind, bool defaultStyle, bool selectionOnly)
{
    // Written from this page because clicks here request that tick; without the contents page the
    // property is left alone.
    if (const CardQuestionsPage* content = CardQuestionsPage::Of(GetOwner(), KindGroupCard))
        WriteProperty(kind, GroupShowValuesProperty, content->ReadTick(GroupContentPage::ValuesId), defaultStyle,
                      selectionOnly);
    const Variant colour = GetCheck(ColourSignificantId);
    // An indeterminate box gives an empty value, and the sheet then keeps its setting.
    if (!colour.IsEmpty())
    {
        GetObjectSheet().SetGroupHighlighting(defaultStyle, selectionOnly, colour);
        NoteDirectChange();
    }
    WriteProperty(kind, GroupTestProperty, GetCheck(TestId), defaultStyle, selectionOnly);
    WriteProperty(kind, GroupCommentProperty, GetCheck(CommentId), defaultStyle, selectionOnly);
    return true;
}

bool GroupValuesPage::OnCommand(platform::UINT id, platform::UINT code, platform::HWND control)
{
    const int item = static_cast<int>(id);
    if (control == nullptr || IsUpdating() || code != platform::BN_CLICKED)
        return ObjectPage::OnCommand(id, code, control);
    // These two only open the thresholds, so they do not request the tick on the contents page.
    if (item == OptionsId || item == MoreOptionsId)
    {
        if (DocumentDialogs* dialogs = Service<DocumentDialogs>::Find(); dialogs != nullptr && GetStudy() != nullptr)
            dialogs->ShowSetupProperties(*GetStudy(), GroupThresholdsPage);
        return true;
    }
    if (CardQuestionsPage* content = CardQuestionsPage::Of(GetOwner(), KindGroupCard))
        content->RequestTick(GroupContentPage::ValuesId);
    return ObjectPage::OnCommand(id, code, control);
}

CharacteristicsTablePage::CharacteristicsTablePage(ObjectProperties& owner)
    : ObjectPage(owner, "IDD_OBJPAGE_CHARTABLE")
{
    SetTitle(Literal("Tableau").GetText());
}

void CharacteristicsTablePage::PrepareControls()
{
    Strings thresholds;
    if (const ResultsSetup* setup = Service<ResultsSetup>::Find())
        for (double threshold : CharacteristicsThresholds)
            thresholds.AddString(setup->FormatPercent(threshold, -1));
    FillComboBox(GetItem(ThresholdId).GetHandle(), thresholds);
    ObjectPage::PrepareControls();
}

void CharacteristicsTablePage::LoadFromObjects(unsigned kind, bool defaultStyle, bool selectionOnly)
{
    const auto read = [&](int number) { return ReadProperty(kind, number, defaultStyle, selectionOnly); };
    BeginUpdate();
    SetRadioIndex(MostCitedId, MostSpecificId, read(181));
    SetText(ThresholdId, read(182));
    for (const CardValuesBound& check : CharacteristicsChecks)
        SetCheck(check.id, read(check.number));
    // A stored 0 shows 5 beside a clear box. Applying reads a clear box as 0, so the 5 is stored
    // only once the box is ticked.
    for (const CardValuesBound& count : CharacteristicsCounts)
        SetCheckNumberDefault(count.id, count.id + 1, read(count.number), CharacteristicsCountShownForNone);
    EndUpdate();
    // OnCommand ignores clicks during the update, so the enabled state is worked out here.
    Refresh();
}

bool CharacteristicsTablePage::ApplyToObjects(unsigned kind, bool defaultStyle, bool selectionOnly)
{
    const auto write = [&](int number, const Variant& value) {
        WriteProperty(kind, number, value, defaultStyle, selectionOnly);
    };
    write(181, GetRadioIndex(MostCitedId, MostSpecificId));
    // Written even while its control is disabled, so the threshold survives a switch to the other
    // radio choice.
    write(182, GetText(ThresholdId));
    for (const CardValuesBound& check : CharacteristicsChecks)
        write(check.number, GetCheck(check.id));
    for (const CardValuesBound& count : CharacteristicsCounts)
        write(count.number, GetCheckedTextOrZero(count.id, count.id + 1));
    return true;
}

void CharacteristicsTablePage::Refresh() const
{
    const bool specific = IsItemChecked(MostSpecificId);
    // Covers ids 5 to 8; the control just before the threshold has no name in the enum.
    for (int id = ThresholdId - 1; id <= SignId; ++id)
        EnableItem(id, specific);
    EnableItem(MinimumCountId, IsItemChecked(MinimumId));
    EnableItem(MaximumCountId, IsItemChecked(MaximumId));
}

bool CharacteristicsTablePage::OnCommand(platform::UINT id, platform::UINT code, platform::HWND control)
{
    const int item = static_cast<int>(id);
    // Only these four change what is enabled; other clicks go to the base class.
    if (control != nullptr && !IsUpdating() && code == platform::BN_CLICKED &&
        (item == MostCitedId || item == MostSpecificId || item == MinimumId || item == MaximumId))
    {
        Refresh();
        return true;
    }
    return ObjectPage::OnCommand(id, code, control);
}

/*
 * Carries the group card page: the chart model, its place beside or below, the sort order and a
 * block of rules. Loading reads numbered properties into the controls and applying writes them
 * back, while the rules object loads, applies and handles its own controls. The picker's value
 * holds the chosen model's name between the two, and its image is for display. One button leaves
 * the simple dialogs by changing the setting and cancelling the sheet.
 */
#include "dialogs/objects/cards/GroupDialog.h"

#include "core/Service.h"
#include "dialogs/objects/ObjectProperties.h"
#include "dialogs/objects/results/ChartModelItems.h"
#include "objects/results/ChartModels.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "ui/window/ControlFunctions.h"

namespace {

constexpr unsigned GroupSwitchIcon = 32960;
constexpr int GroupPickerWhite = 0xFFFFFF;
constexpr int GroupChartProperty = 210;
constexpr int GroupChartPositionProperty = 60;
constexpr int GroupSortProperty = 265;
constexpr int GroupShowChartProperty = 146;

} // namespace

GroupDialog::GroupDialog(ObjectProperties& owner)
    : ObjectPage(owner, "IDD_OBJPAGE_GROUP"), rules(*this, BlockBase, 229, 226)
{
    SetTitle(Literal("Groupe").GetText());
}

void GroupDialog::PrepareControls()
{
    (void)switchButton.SubclassWithIcon(SwitchId, GroupSwitchIcon, Window::GetHandle());
    (void)picker.Attach(ChartId, Window::GetHandle());
    picker.SetButtonColor(GroupPickerWhite);
    // The first entry stands for the default order; the sort box and this combo are read and
    // written together as one property.
    Strings orders;
    for (const char* order : {"(défaut)", "Valeurs décroissantes", "Valeurs croissantes", "Modalités décroissantes",
                              "Modalités croissantes"})
        orders.AddString(Literal(order));
    FillComboBox(GetItem(SortOrderId).GetHandle(), orders);
    rules.Prepare();
    ObjectPage::PrepareControls();
}

// The value is what the apply writes, so it is set together with the image to keep the picture and
// the stored name in agreement.
void GroupDialog::ChooseChart(const String& name)
{
    picker.GetValue() = Variant(name);
    picker.SetImage(FindModelImage(GetOwner().GetKind(), name));
}

void GroupDialog::LoadFromObjects(unsigned kind, bool defaultStyle, bool selectionOnly)
{
    const auto read = [&](int number) { return ReadProperty(kind, number, defaultStyle, selectionOnly); };
    const Variant name = read(GroupChartProperty);
    picker.GetValue() = name;
    // An empty name shows no image, and no model is looked up for it.
    picker.SetImage(name.IsEmpty() ? nullptr : FindModelImage(kind, name.ToString()));
    BeginUpdate();
    SetRadioIndex(BesideId, BelowId, read(GroupChartPositionProperty));
    SetCheckCombo(SortId, SortOrderId, read(GroupSortProperty));
    EndUpdate();
    // Set by hand because ticking the box from code raises no click for OnCommand to answer.
    EnableItem(SortOrderId, IsItemChecked(SortId));
    const Variant chart = read(GroupShowChartProperty);
    // The chart controls are hidden only when the property is known to be 0; an empty value leaves
    // them visible. Their ids must stay in one unbroken run.
    for (int id = ChartLabelId; id <= BelowId; ++id)
        ShowItem(id, chart.IsEmpty() || chart.ToInt() != 0);
    rules.Load(kind, defaultStyle, selectionOnly);
}

// Writes the chart and its place for the defaults too, but the rules and the sort order for cards
// alone.
bool GroupDialog::ApplyToObjects(unsigned kind, bool defaultStyle, bool selectionOnly)
{
    const auto write = [&](int number, const Variant& value) {
        WriteProperty(kind, number, value, defaultStyle, selectionOnly);
    };
    write(GroupChartProperty, picker.GetValue());
    write(GroupChartPositionProperty, GetRadioIndex(BesideId, BelowId));
    // The defaults of new group cards take no rules.
    if (defaultStyle)
        return true;
    rules.Apply(kind, defaultStyle, selectionOnly);
    write(GroupSortProperty, GetCheckCombo(SortId, SortOrderId));
    return true;
}

bool GroupDialog::OnCommand(platform::UINT id, platform::UINT code, platform::HWND control)
{
    const int item = static_cast<int>(id);
    if (control == nullptr)
        return ObjectPage::OnCommand(id, code, control);
    // The rules see each control command first, even while the page is updating, because the
    // update test comes after them.
    if (rules.OnCommand(item, code))
        return true;
    if (code != platform::BN_CLICKED || IsUpdating())
        return ObjectPage::OnCommand(id, code, control);
    if (item == SwitchId)
    {
        // The setting is changed before the sheet closes. Closing goes through Cancel, so edits
        // not yet applied are not written by this button.
        if (ObjectSheetSettings* settings = Service<ObjectSheetSettings>::Find())
            settings->SetSimpleCardDialogs(false);
        GetOwner().PressButton(platform::IDCANCEL);
        return true;
    }
    if (item == ChartId)
    {
        SelectMenuIcon menu(BuildChartModelItems(GetOwner().GetKind()));
        SelectMenuIcon::Item chosen;
        // A menu closed without a choice leaves the current model in place.
        if (menu.ShowAndChoose(Window::GetHandle(), ChartId, chosen))
            ChooseChart(chosen.name);
        return true;
    }
    if (item == SortId)
    {
        EnableItem(SortOrderId, IsItemChecked(SortId));
        return true;
    }
    return ObjectPage::OnCommand(id, code, control);
}

// Lets the rules colour their hint texts; a zero brush means the static is not one of theirs and
// goes to the base class.
platform::LRESULT GroupDialog::WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam)
{
    if (message == platform::WM_CTLCOLORSTATIC)
        if (const platform::LRESULT brush = rules.ColourHints(wParam, lParam))
            return brush;
    return ObjectPage::WindowProc(message, wParam, lParam);
}

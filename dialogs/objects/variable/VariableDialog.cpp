/*
 * Shows the chart model, the chart's place, the sort order and the computation rules of variable
 * cards on a single page. A load reads the properties into the controls and an apply writes them
 * back, while the rules are left to their own binding at each of these stages. At most one of the
 * two chart pickers shows at a time, chosen by a flag that lasts for the whole run and is shared
 * with the graphic page.
 */
#include "dialogs/objects/variable/VariableDialog.h"

#include "core/Service.h"
#include "dialogs/objects/ObjectProperties.h"
#include "dialogs/objects/results/ChartModelItems.h"
#include "objects/results/ChartModels.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "survey/QuestionTypes.h"
#include "ui/window/ControlFunctions.h"

namespace {

constexpr unsigned SwitchIcon = 32960;
constexpr int White = 0xFFFFFF;
constexpr int NominalChartProperty = 239;
constexpr int NumericChartProperty = 244;
constexpr int ChartPositionProperty = 60;
constexpr int SortProperty = 212;
// Read only to decide what shows, like the type below; the apply writes neither.
constexpr int ShowChartProperty = 146;
constexpr int TypeProperty = 250;

} // namespace

VariableDialog::VariableDialog(ObjectProperties& owner)
    : ObjectPage(owner, "IDD_OBJPAGE_VARIABLE"), rules(*this, BlockBase, WeightingsId)
{
    SetTitle(Literal("Variable").GetText());
}

bool& VariableDialog::NumericShown()
{
    // Starts as nominal. A reference is returned so that the loads, and the family list of the
    // graphic page, can set it.
    static bool numeric = false;
    return numeric;
}

const Variant& VariableDialog::GetChart(int picker) const
{
    return const_cast<VariableDialog*>(this)->Picker(picker).GetValue();
}

void VariableDialog::PrepareControls()
{
    (void)switchButton.SubclassWithIcon(SwitchId, SwitchIcon, Window::GetHandle());
    for (const int id : {NominalChartId, NumericChartId})
    {
        (void)Picker(id).Attach(id, Window::GetHandle());
        Picker(id).SetButtonColor(White);
    }
    Strings orders;
    for (const char* order : {"(défaut)", "Valeurs décroissantes", "Valeurs croissantes", "Modalités décroissantes",
                              "Modalités croissantes"})
        orders.AddString(Literal(order));
    FillComboBox(GetItem(SortOrderId).GetHandle(), orders);
    rules.Prepare();
    ObjectPage::PrepareControls();
}

void VariableDialog::ChooseChart(int picker, const String& name)
{
    IconButton& button = Picker(picker);
    // Value and picture are set together: the apply writes the value, but the user sees the
    // picture.
    button.GetValue() = Variant(name);
    button.SetImage(FindModelImage(GetOwner().GetKind(), name));
}

void VariableDialog::ShowChartControls(bool chartShown)
{
    // Ids 4 to 8 include both pickers, so the two calls after the loop must come last. For a
    // numeric card with a chart, 4 to 8 are shown, then 5 is hidden and 6 stays.
    for (int id = ChartLabelId; id <= BelowId; ++id)
        ShowItem(id, chartShown);
    ShowItem(NominalChartId, chartShown && !NumericShown());
    ShowItem(NumericChartId, chartShown && NumericShown());
}

void VariableDialog::LoadFromObjects(unsigned kind, bool defaultStyle, bool selectionOnly)
{
    const auto read = [&](int number) { return ReadProperty(kind, number, defaultStyle, selectionOnly); };
    // Cards of mixed types give an empty type and leave the flag as it was. This comes before
    // ShowChartControls, which reads the flag.
    if (const Variant type = read(TypeProperty); !type.IsEmpty())
        NumericShown() = type.ToInt() == TypeNumeric;
    for (const auto& [id, number] : {std::pair{NominalChartId, NominalChartProperty}, {NumericChartId, NumericChartProperty}})
    {
        const Variant name = read(number);
        Picker(id).GetValue() = name;
        Picker(id).SetImage(name.IsEmpty() ? nullptr : FindModelImage(kind, name.ToString()));
    }
    BeginUpdate();
    SetRadioIndex(BesideId, BelowId, read(ChartPositionProperty));
    SetCheckCombo(SortId, SortOrderId, read(SortProperty));
    EndUpdate();
    EnableItem(SortOrderId, IsItemChecked(SortId));
    const Variant chart = read(ShowChartProperty);
    // Empty, when the cards disagree, counts as shown; only 0 hides the chart controls.
    ShowChartControls(chart.IsEmpty() || chart.ToInt() != 0);
    rules.Load(kind, defaultStyle, selectionOnly);
}

bool VariableDialog::ApplyToObjects(unsigned kind, bool defaultStyle, bool selectionOnly)
{
    const auto write = [&](int number, const Variant& value) {
        WriteProperty(kind, number, value, defaultStyle, selectionOnly);
    };
    // Both models are written, including the one whose picker is hidden.
    write(NominalChartProperty, Picker(NominalChartId).GetValue());
    write(NumericChartProperty, Picker(NumericChartId).GetValue());
    write(ChartPositionProperty, GetRadioIndex(BesideId, BelowId));
    rules.Apply(kind, defaultStyle, selectionOnly);
    write(SortProperty, GetCheckCombo(SortId, SortOrderId));
    return true;
}

void VariableDialog::PickChart(int picker)
{
    SelectMenuIcon menu(BuildChartModelItems(GetOwner().GetKind()));
    SelectMenuIcon::Item chosen;
    if (menu.ShowAndChoose(Window::GetHandle(), picker, chosen))
        ChooseChart(picker, chosen.name);
}

void VariableDialog::Switch()
{
    if (ObjectSheetSettings* settings = Service<ObjectSheetSettings>::Find())
        settings->SetSimpleCardDialogs(false);
    // Cancelling leaves the sheet without applying; when no settings service is found, this is all
    // the button does.
    GetOwner().PressButton(platform::IDCANCEL);
}

bool VariableDialog::OnCommand(platform::UINT id, platform::UINT code, platform::HWND control)
{
    const int item = static_cast<int>(id);
    if (control == nullptr)
        return ObjectPage::OnCommand(id, code, control);
    // The rules come before the click and update tests, so they also receive notices other than
    // clicks and those sent during a load.
    if (rules.OnCommand(item, code))
        return true;
    if (code != platform::BN_CLICKED || IsUpdating())
        return ObjectPage::OnCommand(id, code, control);
    switch (item)
    {
    case SwitchId: Switch(); return true;
    case NominalChartId:
    case NumericChartId: PickChart(item); return true;
    case SortId: EnableItem(SortOrderId, IsItemChecked(SortId)); return true;
    default: return ObjectPage::OnCommand(id, code, control);
    }
}

platform::LRESULT VariableDialog::WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam)
{
    // A zero answer leaves the colouring to the base page.
    if (message == platform::WM_CTLCOLORSTATIC)
        if (const platform::LRESULT brush = rules.ColourHints(wParam, lParam))
            return brush;
    return ObjectPage::WindowProc(message, wParam, lParam);
}

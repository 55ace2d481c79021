/*
 * Edits the chart options of compound tables: model, position, display checks and series
 * direction. Loading reads numbered properties into the controls, applying writes the same numbers
 * back, and both then hand over to ResultsGraphicPage for the common options. The model decides
 * which controls show: ChartKind turns its name into a number and Refresh works from that, so a
 * change of model has to be followed by Refresh. The chart tick lives on the sheet's content page
 * and is reached through the owner.
 */
#include "dialogs/objects/results/CompoundGraphicPage.h"

#include "dialogs/objects/ObjectProperties.h"
#include "dialogs/objects/cards/CompoundPages.h"
#include "objects/cards/compound/CompoundObject.h"
#include "platform/win/WinConstants.h"
#include "ui/window/ControlFunctions.h"

namespace {

constexpr int CompoundModelProperty = 232;
constexpr int CompoundPositionProperty = 60;
constexpr int CompoundSeriesProperty = 237;
constexpr int CompoundModelWhite = 0xFFFFFF;
constexpr int CompoundRadar = 9;
constexpr int CompoundMap = 10;

struct CompoundCheck
{
    int id;
    int number;
};
// Loading and applying both walk this table, so a box added here is covered in both directions.
// The property numbers do not follow the order of the ids: the inside values are 236 and the
// legend 235.
constexpr CompoundCheck CompoundChecks[] = {
    {CompoundGraphicPage::NamesId, 233},
    {CompoundGraphicPage::ValuesId, 234},
    {CompoundGraphicPage::InsideValuesId, 236},
    {CompoundGraphicPage::LegendId, 235},
};

} // namespace

CompoundGraphicPage::CompoundGraphicPage(ObjectProperties& owner, bool linked)
    : ResultsGraphicPage(owner, "IDD_OBJPAGE_COMPGRAPHIC", linked)
{
}

void CompoundGraphicPage::TickChartBox()
{
    if (CompoundContentPage* content = CompoundContentPage::Of(GetOwner()))
        content->RequestTick(CompoundContentPage::ChartId);
}

Variant CompoundGraphicPage::ReadChartBox() const
{
    const CompoundContentPage* content = CompoundContentPage::Of(GetOwner());
    return content != nullptr ? content->ReadTick(CompoundContentPage::ChartId) : Variant();
}

int CompoundGraphicPage::ChartKind() const
{
    const Variant& name = GetModel();
    // An empty model gives 0, which Refresh treats as having no chart.
    return name.IsEmpty() ? 0 : CompoundObject::ChartKindOfName(name.ToString());
}

void CompoundGraphicPage::PrepareControls()
{
    (void)model.Attach(ModelId, Window::GetHandle());
    model.SetButtonColor(CompoundModelWhite);
    // The property holds the combo's index, so swapping these two lines would reverse the meaning
    // of values already stored.
    Strings series;
    series.AddString(Literal("Séries en lignes"));
    series.AddString(Literal("Séries en colonnes"));
    FillComboBox(GetItem(SeriesId).GetHandle(), series);
    ResultsGraphicPage::PrepareControls();
    // The page opens on its chart model, the choice the rest of it depends on.
    SetFocusAfterActivation(GetItem(ModelId).GetHandle());
}

void CompoundGraphicPage::ChooseModel(const String& name)
{
    ShowChartModel(model, Variant(name));
    Refresh();
}

void CompoundGraphicPage::LoadFromObjects(unsigned kind, bool defaultStyle, bool selectionOnly)
{
    SetSingleCard(SingleObject(kind, defaultStyle, selectionOnly));
    const auto read = [&](int number) { return ReadProperty(kind, number, defaultStyle, selectionOnly); };
    ShowChartModel(model, read(CompoundModelProperty));
    // OnCommand tests IsUpdating() and leaves its own buttons alone while the controls are being
    // filled in code.
    BeginUpdate();
    SetRadioIndex(BesideId, BelowId, read(CompoundPositionProperty));
    for (const CompoundCheck& check : CompoundChecks)
        SetCheck(check.id, read(check.number));
    SetComboIndex(SeriesId, read(CompoundSeriesProperty));
    EndUpdate();
    ResultsGraphicPage::LoadFromObjects(kind, defaultStyle, selectionOnly);
}

bool CompoundGraphicPage::ApplyToObjects(unsigned kind, bool defaultStyle, bool selectionOnly)
{
    const auto write = [&](int number, const Variant& value) {
        WriteProperty(kind, number, value, defaultStyle, selectionOnly);
    };
    write(CompoundModelProperty, GetModel());
    write(CompoundPositionProperty, GetRadioIndex(BesideId, BelowId));
    for (const CompoundCheck& check : CompoundChecks)
        write(check.number, GetCheck(check.id));
    write(CompoundSeriesProperty, GetComboIndex(SeriesId));
    return ResultsGraphicPage::ApplyToObjects(kind, defaultStyle, selectionOnly);
}

void CompoundGraphicPage::Refresh()
{
    ResultsGraphicPage::Refresh();
    const int k = ChartKind();
    // Kinds 0 and 10 hide these three boxes. Kind 9 shows them together with the filled option,
    // and kind 10 shows the map button instead.
    for (const int id : {NamesId, ValuesId, InsideValuesId})
        ShowItem(id, k != 0 && k != CompoundMap);
    ShowItem(MapId, k == CompoundMap);
    ShowItem(FilledId, k == CompoundRadar);
}

bool CompoundGraphicPage::OnCommand(platform::UINT id, platform::UINT code, platform::HWND control)
{
    const int item = static_cast<int>(id);
    if (control == nullptr || IsUpdating() || code != platform::BN_CLICKED)
        return ResultsGraphicPage::OnCommand(id, code, control);
    if (item == ModelId)
    {
        // The click counts as handled even when no model was picked; only the refresh is skipped
        // then.
        if (PickChartModel(model, ModelId))
            Refresh();
        return true;
    }
    if (item == MapId)
    {
        RequestCardOptions();
        return true;
    }
    return ResultsGraphicPage::OnCommand(id, code, control);
}

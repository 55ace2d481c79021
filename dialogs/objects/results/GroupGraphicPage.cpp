/*
 * Edits the chart options of group cards, whose controls depend on two things: the kind of
 * variable group chosen in a combo and the kind of chart the model stands for. Loading reads
 * numbered properties into the controls and applying writes them back, with the common options
 * left to ResultsGraphicPage. Refresh combines both kinds to decide what shows, so it has to
 * follow each change of model or group kind. LibraryData briefly rebuilds the card itself to
 * describe the chart under the model shown on the page.
 */
#include "dialogs/objects/results/GroupGraphicPage.h"

#include "dialogs/objects/ObjectProperties.h"
#include "dialogs/objects/cards/CardQuestionsPage.h"
#include "objects/cards/group/GroupObject.h"
#include "objects/charts/Graphic2.h"
#include "sheets/Sheet.h"
#include "platform/win/WinConstants.h"
#include "ui/window/ControlFunctions.h"

namespace {

constexpr int GroupModelProperty = 210;
constexpr int GroupPositionProperty = 60;
constexpr int GroupKindProperty = 227;
constexpr int GroupBuildProperty = 214;
constexpr int GroupSeriesProperty = 225;
constexpr int GroupModelWhite = 0xFFFFFF;
constexpr int NoGroupChart = 0;
constexpr int GroupRadar = 9;
constexpr int GroupBoxPlot = 10;
constexpr int GroupMap = 11;
constexpr int GroupLibraryDataSize = 300;

// A check box and the number of the property it is loaded from and written to.
struct GroupCheck
{
    int id;
    int number;
};
// In the order of loading and applying (the combos come between).
constexpr GroupCheck GroupChecks[] = {
    {24, 211}, {25, 212}, {27, 213}, {26, 215}, {30, 216}, {31, 217}, {32, 218},
    {33, 219}, {34, 220}, {35, 221}, {36, 222}, {37, 223}, {38, 224},
};

// Takes the ids as consecutive, both ends included: 24 to 26 touches 24, 25 and 26. Renumbering a
// control can therefore move it into or out of a range that Refresh shows or hides.
void ShowRange(const Window& page, int first, int last, bool show)
{
    for (int id = first; id <= last; ++id)
        page.ShowItem(id, show);
}

} // namespace

GroupGraphicPage::GroupGraphicPage(ObjectProperties& owner, bool linked)
    : ResultsGraphicPage(owner, "IDD_OBJPAGE_GROUPGRAPHIC", linked)
{
}

void GroupGraphicPage::TickChartBox()
{
    if (CardQuestionsPage* content = CardQuestionsPage::Of(GetOwner(), KindGroupCard))
        content->RequestTick(GroupContentPage::ChartId);
}

Variant GroupGraphicPage::ReadChartBox() const
{
    const CardQuestionsPage* content = CardQuestionsPage::Of(GetOwner(), KindGroupCard);
    return content != nullptr ? content->ReadTick(GroupContentPage::ChartId) : Variant();
}

// The static makes this one value shared by all pages of this class, and it outlasts each of them.
// A page whose objects give no group kind opens on the kind last shown.
int& GroupGraphicPage::KindShown()
{
    static int kind = 0;
    return kind;
}

int GroupGraphicPage::ChartKind() const
{
    const Variant& name = GetModel();
    return name.IsEmpty() ? NoGroupChart : GroupObject::ChartKind(name.ToString());
}

// Gives the description of the card's first chart as it would be with the given model, or an empty
// string when there is no group card or the first chart is not a Graphic2. The method is const for
// the page only, as it changes the card and then restores it.
String GroupGraphicPage::LibraryData(const String& shownModel) const
{
    const ObjectProperties& owner = GetOwner();
    auto* card = dynamic_cast<GroupObject*>(owner.GetObjectSheet().FindObject(KindGroupCard, owner.IsSelectionOnly(), false));
    if (card == nullptr)
        return String();
    // The card carries the shown model only until its own is put back below. An exit added in
    // between would have to restore the model and rebuild as well.
    const String own = card->chartModel;
    card->chartModel = shownModel;
    card->Recompute();
    card->BuildChildren();
    String data;
    if (const auto* chart = card->charts.empty() ? nullptr : dynamic_cast<const Graphic2*>(card->charts.front()))
        data = chart->DescriptionForSize(GroupLibraryDataSize, GroupLibraryDataSize);
    // The description is already held as a string here, so the chart pointer is no longer needed
    // when the children are built again.
    card->chartModel = own;
    card->Recompute();
    card->BuildChildren();
    return data;
}

void GroupGraphicPage::PrepareControls()
{
    (void)model.Attach(ModelId, Window::GetHandle());
    model.SetButtonColor(GroupModelWhite);
    // In each list the order carries the meaning, since the code works with positions: Refresh
    // takes group kind 0 as nominal, 1 as mixed and 2 as numeric.
    const auto fill = [this](int combo, std::initializer_list<const char*> texts) {
        Strings items;
        for (const char* text : texts)
            items.AddString(Literal(text));
        FillComboBox(GetItem(combo).GetHandle(), items);
    };
    fill(GroupKindId, {"Groupes de variables nominales", "Groupes de variables numériques et nominales",
                       "Groupes de variables numériques"});
    fill(BuildId, {"Effectifs", "Pourcentages"});
    fill(SeriesId, {"Séries en lignes", "Séries en colonnes"});
    ResultsGraphicPage::PrepareControls();
    // The page opens on its chart model, the choice the rest of it depends on.
    SetFocusAfterActivation(GetItem(ModelId).GetHandle());
}

void GroupGraphicPage::ChooseModel(const String& name)
{
    ShowChartModel(model, Variant(name));
    Refresh();
}

void GroupGraphicPage::LoadFromObjects(unsigned kind, bool defaultStyle, bool selectionOnly)
{
    SetSingleCard(SingleObject(kind, defaultStyle, selectionOnly));
    const auto read = [&](int number) { return ReadProperty(kind, number, defaultStyle, selectionOnly); };
    // An empty value leaves the shared kind as it was. Others are held to the three lines of the
    // combo, so a stored 5 becomes 2.
    if (const Variant groupKind = read(GroupKindProperty); !groupKind.IsEmpty())
        KindShown() = std::clamp(groupKind.ToInt(), 0, 2);
    ShowChartModel(model, read(GroupModelProperty));
    BeginUpdate();
    SetComboSelection(GroupKindId, KindShown());
    SetRadioIndex(BesideId, BelowId, read(GroupPositionProperty));
    for (const GroupCheck& check : GroupChecks)
        SetCheck(check.id, read(check.number));
    SetComboIndex(BuildId, read(GroupBuildProperty));
    SetComboIndex(SeriesId, read(GroupSeriesProperty));
    EndUpdate();
    ResultsGraphicPage::LoadFromObjects(kind, defaultStyle, selectionOnly);
}

bool GroupGraphicPage::ApplyToObjects(unsigned kind, bool defaultStyle, bool selectionOnly)
{
    const auto write = [&](int number, const Variant& value) {
        WriteProperty(kind, number, value, defaultStyle, selectionOnly);
    };
    // The group kind is not among the properties written: on this page it only chooses which
    // options show.
    write(GroupModelProperty, GetModel());
    write(GroupPositionProperty, GetRadioIndex(BesideId, BelowId));
    for (const GroupCheck& check : GroupChecks)
        write(check.number, GetCheck(check.id));
    write(GroupBuildProperty, GetComboIndex(BuildId));
    write(GroupSeriesProperty, GetComboIndex(SeriesId));
    return ResultsGraphicPage::ApplyToObjects(kind, defaultStyle, selectionOnly);
}

void GroupGraphicPage::Refresh()
{
    ResultsGraphicPage::Refresh();
    const int k = KindShown();
    const int c = ChartKind();
    // Neither case has any use for the options of a group kind, so the whole span of ids is hidden
    // at once.
    if (c == NoGroupChart || c == GroupMap)
        ShowRange(*this, NominalNamesId, SeriesId, false);
    else
    {
        ShowRange(*this, NominalNamesId, NominalLegendId, k == 0);
        ShowItem(BuildId, k == 0);
        // For mixed groups (k = 1) with a box plot (c = 10), this label and the series combo are
        // hidden while the quartiles-to-mean range shows. With c = 9 it is the other way round.
        ShowItem(BuildLabelId, k == 0 || (k == 1 && c != GroupBoxPlot));
        ShowRange(*this, MixedFirstId, MixedLastId, k == 1);
        ShowRange(*this, NumericNamesId, NumericValuesId, k == 2);
        ShowRange(*this, QuartilesId, MeanId, (k == 1 || k == 2) && c == GroupBoxPlot);
        // Numeric groups only, and for chart kinds 1, 3 and 6 to 9: kind 2 or a box plot (10)
        // hides it.
        ShowItem(DeviationsOnlyId, k == 2 && (c == 1 || c == 3 || (c >= 6 && c <= 9)));
        ShowItem(SeriesId, (k == 0 || k == 1) && c != GroupBoxPlot);
    }
    ShowItem(MapId, c == GroupMap);
    ShowItem(LibraryId, LibraryEditsKind(c));
    ShowItem(FilledId, c == GroupRadar);
}

bool GroupGraphicPage::OnCommand(platform::UINT id, platform::UINT code, platform::HWND control)
{
    const int item = static_cast<int>(id);
    if (control == nullptr || IsUpdating())
        return ResultsGraphicPage::OnCommand(id, code, control);
    if (code == platform::CBN_SELCHANGE && item == GroupKindId)
    {
        // A combo without a selection reports -1, which is taken as kind 0.
        KindShown() = std::max(GetComboSelection(GroupKindId), 0);
        Refresh();
        return true;
    }
    if (code != platform::BN_CLICKED)
        return ResultsGraphicPage::OnCommand(id, code, control);
    switch (item)
    {
    case ModelId:
        if (PickChartModel(model, ModelId))
            Refresh();
        return true;
    // The library editor is given the chart kind of the model now shown, which may not have been
    // applied to the card yet.
    case LibraryId: EditLibraryOptions(ChartKind(), model); return true;
    case MapId: RequestCardOptions(); return true;
    default: return ResultsGraphicPage::OnCommand(id, code, control);
    }
}

/*
 * Edits how the charts of variable cards look, with one model picker for nominal questions and one
 * for numeric ones. A load copies the numbered properties into the controls, an apply writes them
 * back in the same order, and the base page then does its own part. The run-wide flag of the
 * simple dialog selects the picker shown, and the model named there gives the chart kind, from
 * which the refresh decides which options show. A change of family, model or mean box is therefore
 * followed by a refresh.
 */
#include "dialogs/objects/variable/VariableGraphicPage.h"

#include "dialogs/objects/results/PictureQuestion.h"

#include "core/Service.h"
#include "dialogs/objects/ObjectProperties.h"
#include "dialogs/objects/variable/VariableContentPage.h"
#include "dialogs/objects/variable/VariableDialog.h"
#include "objects/cards/variable/VariableObject.h"
#include "platform/win/Input.h"
#include "platform/win/WinConstants.h"
#include "survey/QuestionTypes.h"
#include "ui/sys/FileQuestions.h"
#include "ui/window/ControlFunctions.h"


namespace {

constexpr int GraphicPickerWhite = 0xFFFFFF;
constexpr int GraphicNominalProperty = 239;
constexpr int GraphicNumericProperty = 244;
constexpr int GraphicPositionProperty = 60;
constexpr int GraphicTypeProperty = 250;
// The kinds the refresh tells apart.
constexpr int NoChartKind = 0;
// These must agree with what ChartTypeOfName returns, since Refresh compares its result with them.
constexpr int RadarKind = 9;
constexpr int BoxPlotKind = 10;
constexpr int PictureKind = 11;
constexpr int MapKind = 12;

struct GraphicCheck
{
    int id;
    int number;
};
// Load and apply walk this table twice, around the build property 242: first 240 and 241, then 243
// and 245 to 247. A check numbered 242 would be skipped by both passes.
constexpr GraphicCheck GraphicChecks[] = {
    {VariableGraphicPage::NamesId, 240},     {VariableGraphicPage::ValuesId, 241},
    {VariableGraphicPage::LegendId, 243},    {VariableGraphicPage::BoxValuesId, 245},
    {VariableGraphicPage::QuartilesId, 246}, {VariableGraphicPage::MeanId, 247},
};
constexpr int GraphicBuildProperty = 242;
constexpr int GraphicDeviationsProperty = 248;
constexpr int GraphicPictureProperty = 249;

} // namespace

VariableGraphicPage::VariableGraphicPage(ObjectProperties& owner, bool linked)
    : ResultsGraphicPage(owner, "IDD_OBJPAGE_VARGRAPHIC", linked)
{
}

void VariableGraphicPage::TickChartBox()
{
    // On a sheet without a content page nothing happens. If that page is there but not made yet,
    // the tick waits for its first load.
    if (VariableContentPage* content = VariableContentPage::Of(GetOwner()))
        content->RequestTick(VariableContentPage::ChartId);
}

Variant VariableGraphicPage::ReadChartBox() const
{
    // Empty has two causes: the sheet has no content page, or that page is not made yet and no
    // tick waits.
    const VariableContentPage* content = VariableContentPage::Of(GetOwner());
    return content != nullptr ? content->ReadTick(VariableContentPage::ChartId) : Variant();
}

const Variant& VariableGraphicPage::GetChart(int picker) const
{
    return const_cast<VariableGraphicPage*>(this)->Picker(picker).GetValue();
}

int VariableGraphicPage::ShownPicker() const
{
    return VariableDialog::NumericShown() ? NumericChartId : NominalChartId;
}

int VariableGraphicPage::ShownChartKind() const
{
    const Variant& name = GetChart(ShownPicker());
    // An empty name, as when the cards disagree, counts as no chart, so the options tied to a kind
    // are hidden.
    return name.IsEmpty() ? NoChartKind : VariableObject::ChartTypeOfName(name.ToString());
}

void VariableGraphicPage::PrepareControls()
{
    for (const int id : {NominalChartId, NumericChartId})
    {
        (void)Picker(id).Attach(id, Window::GetHandle());
        Picker(id).SetButtonColor(GraphicPickerWhite);
    }
    Strings families;
    // The order matters: row 0 is nominal and row 1 numeric, as the load and OnCommand take them.
    families.AddString(Literal("Variables nominales"));
    families.AddString(Literal("Variables numériques"));
    FillComboBox(GetItem(FamilyId).GetHandle(), families);
    Strings builds;
    builds.AddString(Literal("Effectifs"));
    builds.AddString(Literal("Pourcentages"));
    FillComboBox(GetItem(BuildId).GetHandle(), builds);
    ResultsGraphicPage::PrepareControls();
}

void VariableGraphicPage::ChooseChart(int picker, const String& name)
{
    ShowChartModel(Picker(picker), Variant(name));
    Refresh();
}

void VariableGraphicPage::LoadFromObjects(unsigned kind, bool defaultStyle, bool selectionOnly)
{
    SetSingleCard(SingleObject(kind, defaultStyle, selectionOnly));
    const auto read = [&](int number) { return ReadProperty(kind, number, defaultStyle, selectionOnly); };
    // An empty type, from cards of mixed types, keeps the family last shown. The flag has to be
    // set before the family list is selected from it.
    if (const Variant type = read(GraphicTypeProperty); !type.IsEmpty())
        VariableDialog::NumericShown() = type.ToInt() == TypeNumeric;
    BeginUpdate();
    SetComboSelection(FamilyId, VariableDialog::NumericShown() ? 1 : 0);
    for (const auto& [id, number] : {std::pair{NominalChartId, GraphicNominalProperty}, {NumericChartId, GraphicNumericProperty}})
        ShowChartModel(Picker(id), read(number));
    SetRadioIndex(BesideId, BelowId, read(GraphicPositionProperty));
    for (const GraphicCheck& check : GraphicChecks)
        if (check.number < GraphicBuildProperty)
            SetCheck(check.id, read(check.number));
    SetComboIndex(BuildId, read(GraphicBuildProperty));
    for (const GraphicCheck& check : GraphicChecks)
        if (check.number > GraphicBuildProperty)
            SetCheck(check.id, read(check.number));
    SetText(DeviationsId, read(GraphicDeviationsProperty));
    SetText(PictureId, read(GraphicPictureProperty));
    EndUpdate();
    ResultsGraphicPage::LoadFromObjects(kind, defaultStyle, selectionOnly);
}

bool VariableGraphicPage::ApplyToObjects(unsigned kind, bool defaultStyle, bool selectionOnly)
{
    const auto write = [&](int number, const Variant& value) {
        WriteProperty(kind, number, value, defaultStyle, selectionOnly);
    };
    // Both families' models are written, whichever picker shows. The family itself is not, since
    // it only selects what the page displays.
    write(GraphicNominalProperty, Picker(NominalChartId).GetValue());
    write(GraphicNumericProperty, Picker(NumericChartId).GetValue());
    write(GraphicPositionProperty, GetRadioIndex(BesideId, BelowId));
    for (const GraphicCheck& check : GraphicChecks)
        if (check.number < GraphicBuildProperty)
            write(check.number, GetCheck(check.id));
    write(GraphicBuildProperty, GetComboIndex(BuildId));
    for (const GraphicCheck& check : GraphicChecks)
        if (check.number > GraphicBuildProperty)
            write(check.number, GetCheck(check.id));
    write(GraphicDeviationsProperty, GetText(DeviationsId));
    write(GraphicPictureProperty, GetText(PictureId));
    return ResultsGraphicPage::ApplyToObjects(kind, defaultStyle, selectionOnly);
}

void VariableGraphicPage::Refresh()
{
    // The base goes first, so that the choices made below have the last word on the controls both
    // handle.
    ResultsGraphicPage::Refresh();
    const bool numeric = VariableDialog::NumericShown();
    ShowItem(NominalChartId, !numeric);
    ShowItem(NumericChartId, numeric);
    const int k = ShownChartKind();
    // Example: a radar (9) shows the label, the names to legend group and the filled box; a box
    // plot (10) shows the label and its own range but not that group; a map (12) shows neither
    // label nor group, only its map button.
    ShowItem(ShowLabelId, k != NoChartKind && k != MapKind);
    const bool display = k != NoChartKind && k != BoxPlotKind && k != MapKind;
    for (const int id : {NamesId, ValuesId, BuildLabelId, BuildId, LegendId})
        ShowItem(id, display);
    ShowItem(LibraryId, LibraryEditsKind(k));
    ShowItem(MapId, k == MapKind);
    // Walks a range of ids, so every control numbered between these two shows and hides with the
    // box plot; a control added in between would follow it too.
    for (int id = BoxValuesId; id <= DeviationsLabelId; ++id)
        ShowItem(id, k == BoxPlotKind);
    // The deviations can only be edited while the mean is ticked, which is why a click on that box
    // refreshes the page.
    const bool dispersion = IsItemChecked(MeanId);
    EnableItem(DeviationsId, dispersion);
    EnableItem(DeviationsLabelId, dispersion);
    ShowItem(FilledId, k == RadarKind);
    for (int id = PictureLabelId; id <= PictureButtonId; ++id)
        ShowItem(id, k == PictureKind);
}

// The focus goes to the picker of the current family, because the other one is hidden.
bool VariableGraphicPage::OnSetActive()
{
    (void)platform::SetFocus(GetItem(ShownPicker()).GetHandle());
    return ResultsGraphicPage::OnSetActive();
}

String VariableGraphicPage::ChoosePicture() { return AskPictureFile(); }

bool VariableGraphicPage::OnCommand(platform::UINT id, platform::UINT code, platform::HWND control)
{
    const int item = static_cast<int>(id);
    // Notices sent while the load fills the controls go to the base, so they are not taken for the
    // user's choices.
    if (control == nullptr || IsUpdating())
        return ResultsGraphicPage::OnCommand(id, code, control);
    if (code == platform::CBN_SELCHANGE && item == FamilyId)
    {
        // This sets the run-wide flag, so the simple dialog also follows the family chosen here
        // until a load finds cards of one type.
        VariableDialog::NumericShown() = GetComboSelection(FamilyId) == 1;
        Refresh();
        return true;
    }
    if (code != platform::BN_CLICKED)
        return ResultsGraphicPage::OnCommand(id, code, control);
    switch (item)
    {
    case NominalChartId:
    case NumericChartId:
        // A new model may be of another kind, so the options are worked out again; without a
        // choice they stay as they are.
        if (PickChartModel(Picker(item), item))
            Refresh();
        return true;
    case MeanId: Refresh(); return true;
    case PictureButtonId:
        // An empty answer keeps the picture already entered.
        if (const String file = ChoosePicture(); !file.IsEmpty())
            SetItemText(PictureId, file);
        return true;
    // The kind and the picker are both those of the family shown, so the options edited belong to
    // the model the user sees.
    case LibraryId: EditLibraryOptions(ShownChartKind(), Picker(ShownPicker())); return true;
    case MapId: RequestCardOptions(); return true;
    default: return ResultsGraphicPage::OnCommand(id, code, control);
    }
}

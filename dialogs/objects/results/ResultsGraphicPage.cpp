/*
 * Moves the chart settings shared by the result cards between the sheet's objects and a property
 * page. LoadFromObjects reads numbered properties into the controls and the options dialog, and
 * ApplyToObjects writes them back through the same table, so one row serves both directions. The
 * series colours stay apart, as stored codes loaded from and written to the single card only, and
 * are edited as real colours between a decode and an encode. Refresh derives what is shown and
 * enabled from the controls, so it has to run after a load or a click that changes them.
 */
#include "dialogs/objects/results/ResultsGraphicPage.h"

#include "core/Service.h"
#include "dialogs/objects/ObjectWidthItem.h"
#include "dialogs/objects/OwnerDrawnItemColours.h"
#include "dialogs/objects/results/ChartModelItems.h"
#include "dialogs/objects/results/GraphicColorsDialog.h"
#include "dialogs/objects/ObjectProperties.h"
#include "objects/Object.h"
#include "objects/cards/variable/VariableObject.h"
#include "objects/charts/ChartLibrary.h"
#include "objects/charts/Graphic2.h"
#include "objects/results/ChartModels.h"
#include "objects/results/ResultSettings.h"
#include "objects/results/SeriesColours.h"
#include "platform/win/Messages.h"
#include "ui/controls/OwnerDrawReflector.h"
#include "platform/win/WinConstants.h"
#include "ui/draw/DC.h"
#include "ui/draw/Font.h"
#include "ui/draw/Pen.h"
#include "sheets/Sheet.h"
#include "ui/window/ControlFunctions.h"

#include <algorithm>
#include <string>

namespace {

// The controls in the order they load and apply.
enum class GraphicWay { Check, Text, Combo, First, Second };
// One row ties a control to the property it edits and to the conversion used both ways.
struct GraphicCommon
{
    int id;
    int number;
    GraphicWay way;
};
// The rows for the two colours carry an id like the others, but loading and applying reach the
// pickers as members and use only the property number.
constexpr GraphicCommon GraphicCommons[] = {
    {ResultsGraphicPage::WidthOnId, 66, GraphicWay::Check},   {ResultsGraphicPage::WidthId, 67, GraphicWay::Text},
    {ResultsGraphicPage::HeightOnId, 68, GraphicWay::Check},  {ResultsGraphicPage::HeightId, 69, GraphicWay::Text},
    {ResultsGraphicPage::TicksId, 62, GraphicWay::Check},     {ResultsGraphicPage::GridId, 63, GraphicWay::Check},
    {ResultsGraphicPage::ColourModeId, 81, GraphicWay::Combo}, {ResultsGraphicPage::FirstColourId, 82, GraphicWay::First},
    {ResultsGraphicPage::SecondColourId, 83, GraphicWay::Second}, {ResultsGraphicPage::GradientId, 84, GraphicWay::Check},
    {ResultsGraphicPage::PaletteId, 85, GraphicWay::Combo},   {ResultsGraphicPage::DrawingId, 61, GraphicWay::Combo},
    {ResultsGraphicPage::FilledId, 64, GraphicWay::Check},    {ResultsGraphicPage::LineWidthId, 65, GraphicWay::Combo},
};

// The position in this list is the mode that Refresh compares: 1 offers the series colours, 3 to 5
// the first colour, 5 also the second colour and the gradient box, 6 the palettes. Moving an entry
// means changing those tests and the meaning of the index stored in property 81.
constexpr const char* GraphicColourModes[] = {"Couleurs standard",  "Couleurs personnalisées", "Couleurs calculées",
                                       "Une seule couleur",  "Dégradé de couleur",      "Opposition de couleurs",
                                       "Jeux de couleurs"};
constexpr int PaletteSwatchCells = 7;

constexpr int LibraryDrawnKind = 13;
constexpr int LibraryAnimatedKind = 14;
constexpr int LibraryOptionsProperty = 80;
// The size includes the closing zero, so at most 32767 bytes of options reach the library, and at
// most 254 of the model name below.
constexpr std::size_t LibraryOptionsBytes = 32768;
constexpr std::size_t LibraryModelBytes = 255;
// The size the library's data text is asked for.
constexpr int LibraryDataSize = 300;
// Written by linked pages only, with whatever ReadChartBox returns.
constexpr int ChartShownProperty = 146;

// Null for other kinds, and also when the library's own entry is null, so callers test the result
// and not the kind.
ChartGetParametersEntry ParametersEntry(int kind)
{
    const ChartLibraryEntries& library = GetChartLibrary();
    return kind == LibraryAnimatedKind ? library.getFlashParameters
           : kind == LibraryDrawnKind  ? library.getParameters
                                       : nullptr;
}

const std::vector<std::uint32_t>& SettingsColourList() { return Service<ResultSettings>::Get().GetColourList(); }

// The items have empty texts because the rows are drawn by WindowProc's WM_DRAWITEM branch from
// their index alone; only their number matters.
void FillOwnerDrawnItems(const Window& page, int combo, int count)
{
    Strings items;
    for (int i = 0; i < count; ++i)
        items.Add("");
    FillComboBox(page.GetItem(combo).GetHandle(), items);
}

} // namespace

// The vector gets its full length here, all zeros, so the loops over SeriesCount can index it even
// before a single card has been loaded.
ResultsGraphicPage::ResultsGraphicPage(ObjectProperties& owner, const char* templateName, bool linked)
    : ObjectPage(owner, templateName), series(SeriesCount), linked(linked)
{
    SetTitle(Literal("Graphique").GetText());
}

bool ResultsGraphicPage::LibraryEditsKind(int chartKind) { return ParametersEntry(chartKind) != nullptr; }

// The data text of the model: the first card of the scope drawn with it for a
// moment (both its charts), asked for its chart's data; empty when none draws it.
String ResultsGraphicPage::LibraryData(const String& model) const
{
    const ObjectProperties& owner = GetOwner();
    ObjectList cards;
    owner.GetObjectSheet().CollectObjects(KindVariableCard, owner.IsSelectionOnly(), false, cards);
    // Only the first collected card is tried. If the scope has none, or the first is not a
    // VariableObject, the text is empty.
    auto* card = cards.empty() ? nullptr : dynamic_cast<VariableObject*>(cards.front());
    if (card == nullptr)
        return String();
    // The card belongs to the sheet, so its two names are kept to be put back once the text has
    // been taken.
    const String nominal = card->nominalChart;
    const String numeric = card->numericChart;
    card->nominalChart = card->numericChart = model;
    // The new names reach card->chart only through this recompute and rebuild, so both come before
    // the chart is asked for its text.
    card->Recompute();
    card->BuildChildren();
    String data;
    if (const auto* chart = dynamic_cast<const Graphic2*>(card->chart))
        data = chart->DescriptionForSize(LibraryDataSize, LibraryDataSize);
    // Without the names put back and the second rebuild, the card would go on showing the trial
    // model.
    card->nominalChart = nominal;
    card->numericChart = numeric;
    card->Recompute();
    card->BuildChildren();
    return data;
}

// The library edits the model name and the options text in place; both the
// buffers it writes and what is kept are cut to the buffers' sizes.
void ResultsGraphicPage::EditLibraryOptions(int chartKind, IconButton& button)
{
    const ChartGetParametersEntry entry = ParametersEntry(chartKind);
    if (entry == nullptr)
        return;
    const ObjectProperties& owner = GetOwner();
    const Variant stored =
        ReadProperty(owner.GetKind(), LibraryOptionsProperty, owner.IsDefaultStyle(), owner.IsSelectionOnly());
    // Copied into a std::string because the converted String is a temporary that ends with this
    // statement; a bare pointer into it would dangle.
    const std::string text = stored.ToString().ToUTF8().GetText();
    // std::string::copy adds no closing zero. The buffer starts zeroed and one byte is held back,
    // so a text of 40000 bytes arrives as 32767 bytes and a zero.
    std::vector<char> options(LibraryOptionsBytes, '\0');
    text.copy(options.data(), options.size() - 1);
    const String shownModel = button.GetValue().ToString();
    const std::string modelText = shownModel.ToUTF8().GetText();
    std::vector<char> model(LibraryModelBytes, '\0');
    modelText.copy(model.data(), model.size() - 1);
    // The data is asked for with the full name shown on the button, not with the cut copy in the
    // buffer.
    const std::string data = LibraryData(shownModel).ToUTF8().GetText();
    // A zero result ends the edit with the property and the button as they were.
    if (entry(model.data(), model.size(), data.c_str(), options.data(), options.size()) == 0)
        return;
    // The library may have filled a buffer to its last byte, so both are closed again before being
    // read as C strings.
    options.back() = '\0';
    model.back() = '\0';
    // The options go to the objects at once and not in ApplyToObjects, which is why
    // NoteDirectChange follows. The model changes only on the button here.
    WriteProperty(owner.GetKind(), LibraryOptionsProperty, Variant(String(options.data()).FromUTF8()),
                  owner.IsDefaultStyle(), owner.IsSelectionOnly());
    ShowChartModel(button, Variant(String(model.data()).FromUTF8()));
    NoteDirectChange();
}

void ResultsGraphicPage::RequestCardOptions()
{
    // Set before the button is pressed, because the press closes the sheet and the flag is read
    // after that.
    cardOptions = true;
    GetOwner().PressButton(platform::IDOK);
}

void ResultsGraphicPage::ShowChartModel(IconButton& button, const Variant& name) const
{
    button.GetValue() = name;
    button.SetImage(name.IsEmpty() ? nullptr : FindModelImage(GetOwner().GetKind(), name.ToString()));
}

bool ResultsGraphicPage::PickChartModel(IconButton& button, int buttonId)
{
    SelectMenuIcon menu(BuildChartModelItems(GetOwner().GetKind()));
    SelectMenuIcon::Item chosen;
    // Giving up the menu leaves the button's model and picture unchanged.
    if (!menu.ShowAndChoose(Window::GetHandle(), buttonId, chosen))
        return false;
    ShowChartModel(button, Variant(chosen.name));
    return true;
}

int ResultsGraphicPage::DecodeSeriesColour(int value) { return GetListColour(value); }

int ResultsGraphicPage::EncodeSeriesColour(int j, int colour)
{
    const std::vector<std::uint32_t>& list = SettingsColourList();
    const int size = static_cast<int>(list.size());
    // The series' own entry is tried before the search, so a colour listed twice stays with its
    // series. With a list of {255, 0, 255}, series 2 given 255 stores 2, while series 1 given 255
    // stores 0, the first match.
    if (j >= 0 && j < size && static_cast<int>(list[static_cast<std::size_t>(j)]) == colour)
        return j;
    const auto found = std::find(list.begin(), list.end(), static_cast<std::uint32_t>(colour));
    if (found != list.end())
        return static_cast<int>(found - list.begin());
    // With the same three entries, colour 2 is not listed and a bare 2 would read as the third
    // entry, so it is stored with the flag. Colour 100 lies beyond the list and is stored as it
    // is.
    return colour >= 0 && colour < size ? (colour | LiteralColourFlag) : colour;
}

void ResultsGraphicPage::DrawPaletteItem(const OwnerDrawItem& item)
{
    if (item.dc == nullptr)
        return;
    using namespace owneritem;
    DC dc(item, false);
    const bool selected = (item.itemState & SelectedState) != 0;
    // The background is painted before the index is checked, so a row without a valid palette is
    // still cleared.
    dc.FillRectangle(item.rect, selected ? HighlightColour : WindowColour);
    const ResultSettings& settings = Service<ResultSettings>::Get();
    if (item.itemId >= 0 && item.itemId < settings.GetPaletteCount())
    {
        const platform::Rect box{item.rect.left, item.rect.top + 1, item.rect.right, item.rect.bottom - 1};
        const int half = box.Width() / 2;
        Font font(String("MS Sans Serif"), 8, 0);
        dc.DrawText(font, selected ? HighlightTextColour : TextColour, settings.GetPaletteName(item.itemId),
                    box.left + 2, box.top);
        const std::vector<std::uint32_t> colours = settings.GetPaletteColours(item.itemId);
        // The right half is shared out in whole pixels. In a box 200 wide the half is 100 and a
        // cell 14, so the first swatch spans 101 to 113 and the second starts at 115, leaving 2
        // pixels between them. Colours past the seventh are not shown.
        const int cell = half / PaletteSwatchCells;
        const int shown = std::min(static_cast<int>(colours.size()), PaletteSwatchCells);
        Pen outline(0);
        for (int k = 0; k < shown; ++k)
        {
            const int left = box.left + half + k * cell;
            dc.FillDrawRectangle({left + 1, box.top, left + cell - 1, box.bottom},
                                 static_cast<int>(colours[static_cast<std::size_t>(k)]), outline);
        }
    }
    // Drawn last, so that the background and the swatches don't cover it.
    if ((item.itemState & FocusState) != 0)
        dc.DrawFocusRectangle(item.rect);
}

void ResultsGraphicPage::PrepareControls()
{
    Strings modes;
    for (const char* mode : GraphicColourModes)
        modes.AddString(Literal(mode));
    FillComboBox(GetItem(ColourModeId).GetHandle(), modes);
    // One row for each palette of the settings, so a row's index is the palette index that
    // DrawPaletteItem looks up.
    FillOwnerDrawnItems(*this, PaletteId, Service<ResultSettings>::Get().GetPaletteCount());
    Strings drawings;
    drawings.AddString(Literal("2D"));
    drawings.AddString(Literal("3D"));
    FillComboBox(GetItem(DrawingId).GetHandle(), drawings);
    FillOwnerDrawnItems(*this, LineWidthId, LineWidthItems);
    for (SelectColor* picker : {&firstColour, &secondColour})
    {
        (void)picker->Attach(Window::GetHandle(), picker == &firstColour ? FirstColourId : SecondColourId, false, true);
        for (const std::uint32_t colour : SettingsColourList())
            picker->GetPalette().Add(static_cast<int>(colour));
    }
    ObjectPage::PrepareControls();
}

void ResultsGraphicPage::LoadFromObjects(unsigned kind, bool defaultStyle, bool selectionOnly)
{
    const auto read = [&](int number) { return ReadProperty(kind, number, defaultStyle, selectionOnly); };
    // The dialog's values are a run of consecutive properties: value i is property FirstProperty +
    // i, here and in ApplyToObjects.
    for (int i = 0; i < GraphicOptionsDialog::ValueCount; ++i)
        options.Value(i) = read(GraphicOptionsDialog::FirstProperty + i);
    // Filling an edit control raises EN_CHANGE. OnCommand and WindowProc check IsUpdating, so a
    // load neither runs the refresh through them nor ticks the chart box of a linked page.
    BeginUpdate();
    for (const GraphicCommon& common : GraphicCommons)
    {
        const Variant value = read(common.number);
        switch (common.way)
        {
        case GraphicWay::Check: SetCheck(common.id, value); break;
        case GraphicWay::Text: SetText(common.id, value); break;
        case GraphicWay::Combo: SetComboIndex(common.id, value); break;
        case GraphicWay::First: SetColor(firstColour, value); break;
        case GraphicWay::Second: SetColor(secondColour, value); break;
        }
    }
    EndUpdate();
    // Read from the card itself and not over the scope. A page that edits several cards has no
    // single card and keeps the codes it had.
    if (single != nullptr)
        for (int j = 0; j < SeriesCount; ++j)
            series[static_cast<std::size_t>(j)] = single->GetProperty(FirstSeriesProperty + j).ToInt();
    // Runs once over the final values, after the update has ended, because notifications during
    // the load did not reach it.
    Refresh();
}

bool ResultsGraphicPage::ApplyToObjects(unsigned kind, bool defaultStyle, bool selectionOnly)
{
    const auto write = [&](int number, const Variant& value) {
        WriteProperty(kind, number, value, defaultStyle, selectionOnly);
    };
    if (linked)
        write(ChartShownProperty, ReadChartBox());
    for (int i = 0; i < GraphicOptionsDialog::ValueCount; ++i)
        write(GraphicOptionsDialog::FirstProperty + i, options.Value(i));
    for (const GraphicCommon& common : GraphicCommons)
        switch (common.way)
        {
        case GraphicWay::Check: write(common.number, GetCheck(common.id)); break;
        case GraphicWay::Text: write(common.number, GetText(common.id)); break;
        case GraphicWay::Combo: write(common.number, GetComboIndex(common.id)); break;
        case GraphicWay::First: write(common.number, GetColor(firstColour)); break;
        case GraphicWay::Second: write(common.number, GetColor(secondColour)); break;
        }
    // The series colours belong to one card, so applying to the default style leaves them out.
    if (single != nullptr && !defaultStyle)
        for (int j = 0; j < SeriesCount; ++j)
        {
            const Variant value(series[static_cast<std::size_t>(j)]);
            // Only a code that differs is set, so applying an untouched page does not report a
            // change. SetProperty is called on the card directly, not through WriteProperty, hence
            // the note.
            if (single->GetProperty(FirstSeriesProperty + j).ToInt() != value.ToInt())
            {
                single->SetProperty(FirstSeriesProperty + j, value);
                NoteDirectChange();
            }
        }
    return true;
}

// Modes 0 and 2 hide all five colour controls. Mode 4 shows the first colour alone, and mode 5
// shows it with the second colour and the gradient box.
void ResultsGraphicPage::Refresh()
{
    EnableItem(WidthId, IsItemChecked(WidthOnId));
    EnableItem(HeightId, IsItemChecked(HeightOnId));
    const int mode = GetComboSelection(ColourModeId);
    ShowItem(FirstColourId, mode >= 3 && mode <= 5);
    ShowItem(SecondColourId, mode == 5);
    ShowItem(GradientId, mode == 5);
    ShowItem(PaletteId, mode == 6);
    ShowItem(SeriesColoursId, mode == CustomColoursMode);
    // In mode 1 the button stays visible but greyed when there is no single card whose series
    // could be edited.
    EnableItem(SeriesColoursId, single != nullptr);
}

int ResultsGraphicPage::RunOptions(GraphicOptionsDialog& dialog)
{
    return static_cast<int>(dialog.DoModal(Window::GetHandle()));
}

int ResultsGraphicPage::RunColours(std::vector<int>& colours)
{
    GraphicColorsDialog dialog(colours);
    return static_cast<int>(dialog.DoModal(Window::GetHandle()));
}

void ResultsGraphicPage::EditSeriesColours()
{
    if (single == nullptr)
        return;
    // The dialog works on a decoded copy, so anything but OK leaves the stored codes alone. After
    // OK the codes change only in this page; the card gets them in ApplyToObjects.
    std::vector<int> colours(series.size());
    std::transform(series.begin(), series.end(), colours.begin(), DecodeSeriesColour);
    if (RunColours(colours) != platform::IDOK)
        return;
    for (std::size_t j = 0; j < series.size(); ++j)
        series[j] = EncodeSeriesColour(static_cast<int>(j), colours[j]);
}

bool ResultsGraphicPage::OnCommand(platform::UINT id, platform::UINT code, platform::HWND control)
{
    const int item = static_cast<int>(id);
    // A null control means a menu or accelerator command rather than a control's notification, so
    // its id must not be matched with the ids below.
    if (control == nullptr || IsUpdating())
        return ObjectPage::OnCommand(id, code, control);
    // The drawing combo has no rule in the base's Refresh, but Refresh is virtual, so a derived
    // page's override runs on this change too.
    if (code == platform::CBN_SELCHANGE && (item == ColourModeId || item == DrawingId))
    {
        Refresh();
        return true;
    }
    if (code != platform::BN_CLICKED)
        return ObjectPage::OnCommand(id, code, control);
    switch (item)
    {
    // The dialog object is a member and keeps the edited values until ApplyToObjects writes them.
    case OptionsId: (void)RunOptions(options); return true;
    case FirstColourId: (void)firstColour.Pick(); return true;
    case SecondColourId: (void)secondColour.Pick(); return true;
    case SeriesColoursId: EditSeriesColours(); return true;
    case WidthOnId:
    case HeightOnId: Refresh(); return true;
    default: return ObjectPage::OnCommand(id, code, control);
    }
}

platform::LRESULT ResultsGraphicPage::WindowProc(platform::UINT message, platform::WPARAM wParam,
                                                 platform::LPARAM lParam)
{
    // Seen here, before any kind's own handling, so that every change counts.
    if (message == platform::WM_COMMAND && linked && lParam != 0 && !IsUpdating())
    {
        // For a control's notification the high word holds the code. Ticking the box does not
        // consume the message, which still goes on to the base class below.
        const unsigned code = platform::HIWORD(static_cast<std::uintptr_t>(wParam));
        if (code == platform::BN_CLICKED || code == platform::EN_CHANGE || code == platform::CBN_SELCHANGE)
            TickChartBox();
    }
    if (message == platform::WM_DRAWITEM && lParam != 0)
    {
        const auto& drawn = *reinterpret_cast<const platform::DRAWITEMSTRUCT*>(lParam);
        const int control = static_cast<int>(drawn.CtlID);
        // Only these two combos are drawn here; other owner-drawn controls are left to the base
        // class.
        if (control == PaletteId || control == LineWidthId)
        {
            const OwnerDrawItem item = ToOwnerDrawItem(drawn);
            control == PaletteId ? DrawPaletteItem(item) : DrawWidthItem(item);
            return 1;
        }
    }
    return ObjectPage::WindowProc(message, wParam, lParam);
}

/*
 * Shows the options and dimensions dialogs of a chart and carries the user's input back to the
 * result table. ProgramChartDialogs picks the dialog by chart type, and RunChartDialog runs the
 * template with a state that points at the table. The options travel through a ChartOptionsBoxes
 * value, made by OpenChartOptionsBoxes and handed to AcceptChartOptions on OK, whereas the
 * dimensions are read from and written to the table's fields directly. Closing by a button other
 * than OK leaves the table as it was.
 */
#include "analysis/analyses/charts/ChartDialogWindows.h"

#include "analysis/analyses/charts/BarometerOptionsDialog.h"
#include "analysis/analyses/charts/ChartDialogs.h"
#include "analysis/analyses/charts/ChartModel.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/dialogs/DialogLauncher.h"
#include "analysis/shell/dialogs/DialogOwner.h"
#include "analysis/shell/dialogs/FontsAndColours.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/tabulation/ResultTable.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <algorithm>
#include <cstdint>

namespace quorin
{
namespace
{

// Every box of the options the procedure shows and reads.
constexpr int OptionBoxes[] = {OptionCounts, OptionPercentages, OptionExtremeValues, OptionFixedValues,
                               OptionTouchingBars, OptionRows, OptionEqualBars, Option3D, OptionShowValues,
                               OptionColumns, OptionSingleColour, OptionTotalCurve, OptionTitle, OptionFrame};

// Null for messages that arrive before WM_INITDIALOG has stored the pointer, hence the tests in
// both procedures.
ChartDialogState* StateOf(platform::HWND dialog, platform::UINT message, platform::LPARAM lParam)
{
    if (message == platform::WM_INITDIALOG)
        platform::SetWindowLongPtr(dialog, platform::DWL_USER, lParam);
    return reinterpret_cast<ChartDialogState*>(platform::GetWindowLongPtr(dialog, platform::DWL_USER));
}

// The styles come as one string separated by tabs, and an entry's position in it is the style
// number that gets selected and stored.
void FillRadarStyles(platform::HWND dialog, int selected)
{
    const std::string styles = LoadScreenString(13399);
    std::size_t start = 0;
    // The last piece has no tab after it, so the missing position is cut to the string's size and
    // the next start lies one past it, ending the loop. For "a", tab, "b" the size is 3, the
    // pieces start at 0 and 2, and start 4 stops. An empty string adds one empty entry.
    while (start <= styles.size())
    {
        const std::size_t tab = std::min(styles.find('\t', start), styles.size());
        AddComboString(dialog, OptionRadarStyle, styles.substr(start, tab - start));
        start = tab + 1;
    }
    (void)SetComboSelection(dialog, OptionRadarStyle, selected);
}

void ShowOptions(platform::HWND dialog, const ChartDialogState& s)
{
    const ChartOptionsBoxes boxes = OpenChartOptionsBoxes(*s.table, s.planRunning);
    for (int id : OptionBoxes)
    {
        // A box without an entry in the map is shown unchecked.
        const auto found = boxes.checked.find(id);
        (void)CheckDlgItem(dialog, id, found != boxes.checked.end() && found->second ? 1 : 0);
    }
    SetDlgItemString(dialog, OptionLimit, boxes.limit);
    SetDlgItemString(dialog, OptionTitleText, boxes.title);
    if (s.table->ChartType() == RadarChart)
        FillRadarStyles(dialog, boxes.radarStyle);
    // Disabling changes no check, so ReadOptions still finds the state set above in a greyed box.
    // The set also holds labels and a group, which are not in OptionBoxes.
    for (int id : boxes.unavailable)
        DisableDlgItem(dialog, id);
}

// Leaves the unavailable set empty, since AcceptChartOptions does not consult it. Greyed boxes are
// read like the others.
ChartOptionsBoxes ReadOptions(platform::HWND dialog)
{
    ChartOptionsBoxes boxes;
    for (int id : OptionBoxes)
        boxes.checked[id] = IsDlgItemChecked(dialog, id) != 0;
    (void)GetDlgItemString(dialog, OptionLimit, &boxes.limit, 256);
    (void)GetDlgItemString(dialog, OptionTitleText, &boxes.title, 256);
    const int style = GetComboSelection(dialog, OptionRadarStyle);
    boxes.radarStyle = style >= 0 ? style : 0;
    return boxes;
}

// The boxes that depend on another while the dialog is open: the kind of
// values on "Afficher les valeurs", the limit on "Valeurs fixées".
void FollowBoxes(platform::HWND dialog)
{
    const bool values = IsDlgItemChecked(dialog, OptionShowValues) != 0;
    (void)EnableDlgItemIf(dialog, OptionCounts, values);
    (void)EnableDlgItemIf(dialog, OptionPercentages, values);
    (void)EnableDlgItemIf(dialog, OptionLimit, IsDlgItemChecked(dialog, OptionFixedValues) != 0);
}

// A dimension edit's field, in the order of the edits 7, 9, ..., 21.
std::int32_t& DimensionField(ResultTable& t, int edit)
{
    // The reference lets the procedure fill an edit and store it through the same mapping. The
    // default stands for edit 21, so a new edit needs its own case or it would share the second
    // bar width.
    switch (edit)
    {
    case 7: return t.BarThickness();
    case 9: return t.GraphHeight();
    case 11: return t.GraphDiameter();
    case 13: return t.MarkerSize();
    case 15: return t.BarWidth();
    case 17: return t.LineSpacing();
    case 19: return t.Profile[6];
    default: return t.BarWidth2();
    }
}

// Each edit has its label one number below and its hint 20 above: edit 7 goes with 6 and 27, edit
// 21 with 20 and 41.
constexpr int FirstDimensionEdit = 7, LastDimensionEdit = 21, DimensionHintOffset = 20;

// The raw result is handed out besides the success flag because the caller must tell the colours
// and fonts buttons from a plain cancel.
bool RunChartDialog(const char* name, platform::DLGPROC proc, ResultTable& table, platform::INT_PTR* result)
{
    // Lives on this stack frame while the modal call runs; the dialog only borrows its address.
    ChartDialogState state{&table, false};
    // The launcher pushes the template's name as the help context.
    *result = RunModalDialog(name, proc, reinterpret_cast<platform::LPARAM>(&state), MainWindow());
    LastDialogOk() = *result == platform::IDOK;
    return *result == platform::IDOK;
}

} // namespace

platform::INT_PTR ChartOptionsProc(platform::HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                   platform::LPARAM lParam)
{
    ChartDialogState* s = StateOf(dialog, message, lParam);
    if (message == platform::WM_INITDIALOG)
    {
        if (s != nullptr && s->table != nullptr)
            ShowOptions(dialog, *s);
        return 1;
    }
    if (message != platform::WM_COMMAND || s == nullptr || s->table == nullptr)
        return 0;
    const int id = static_cast<int>(wParam & 0xFFFF);
    switch (id)
    {
    // Stores first, then shares the closing line below. The other three buttons enter after the
    // store and so change nothing.
    case platform::IDOK: AcceptChartOptions(*s->table, ReadOptions(dialog)); [[fallthrough]];
    case platform::IDCANCEL:
    case ChartColoursButton:
    case ChartFontsButton: platform::EndDialog(dialog, id); return 1;
    case OptionShowValues:
    // The limit edit depends on whether fixed values is still checked, so a click on extreme
    // values has to refresh it too.
    case OptionExtremeValues:
    case OptionFixedValues: FollowBoxes(dialog); return 1;
    default: return 0;
    }
}

platform::INT_PTR ChartDimensionsProc(platform::HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                      platform::LPARAM lParam)
{
    ChartDialogState* s = StateOf(dialog, message, lParam);
    if (message == platform::WM_INITDIALOG)
    {
        if (s == nullptr || s->table == nullptr)
            return 1;
        // Hides the whole range first so that only the groups of this chart type come back. OK and
        // Cancel, numbers 1 and 2, lie outside it.
        for (int id = 6; id <= 51; ++id)
            (void)HideDlgItem(dialog, id);
        // Hidden edits are filled as well, because OK reads all of them back; one left blank would
        // overwrite its field with whatever an empty edit reads as.
        for (int edit = FirstDimensionEdit; edit <= LastDimensionEdit; edit += 2)
            SetDlgItemNumber(dialog, edit, DimensionField(*s->table, edit));
        // Chart type 6, for example, gives edits 17, 19 and 21, which brings back controls 16 to
        // 21 and the hints 37, 39 and 41.
        for (int edit : DimensionEditsShown(s->table->ChartType()))
            for (int id : {edit - 1, edit, edit + DimensionHintOffset})
                (void)ShowDlgItem(dialog, id);
        return 1;
    }
    if (message != platform::WM_COMMAND || s == nullptr || s->table == nullptr)
        return 0;
    const int id = static_cast<int>(wParam & 0xFFFF);
    // Goes over the same edits as the filling loop; the two ranges must stay equal.
    if (id == platform::IDOK)
        for (int edit = FirstDimensionEdit; edit <= LastDimensionEdit; edit += 2)
            DimensionField(*s->table, edit) = ReadDlgItemCount(dialog, edit);
    if (id != platform::IDOK && id != platform::IDCANCEL)
        return 0;
    platform::EndDialog(dialog, id);
    return 1;
}

bool OpenChartOptions(ResultTable& table)
{
    platform::INT_PTR result = 0;
    const bool ok = RunChartDialog(ChartOptionsTemplate, ChartOptionsProc, table, &result);
    // Opened only after the options dialog has closed; ok is false in both cases, as nothing was
    // stored.
    if (result == ChartColoursButton)
        RunColoursDialog();
    else if (result == ChartFontsButton)
        RunFontsDialog();
    return ok;
}

bool OpenChartDimensions(ResultTable& table)
{
    platform::INT_PTR result = 0;
    return RunChartDialog(ChartDimensionsTemplate, ChartDimensionsProc, table, &result);
}

// A barometer is sent to its own dialog, any other type to the general one.
bool ProgramChartDialogs::EditOptions(ResultTable& table)
{
    return table.ChartType() == BarometerChart ? EditBarometerOptions(table) : OpenChartOptions(table);
}

// The barometer's options dialog also holds its widths and line spacing, so it serves for the
// dimensions too.
bool ProgramChartDialogs::EditDimensions(ResultTable& table)
{
    return table.ChartType() == BarometerChart ? EditBarometerOptions(table) : OpenChartDimensions(table);
}

} // namespace quorin

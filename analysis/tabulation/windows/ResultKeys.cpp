/*
 * Turns the function keys into changes of the current result's look: widths, bar sizes, markers,
 * axes, shown content or the selected row. OnResultKey picks a handler by result kind, the Apply
 * functions pick one by display form, and the chart handlers then go by chart type. The small Key
 * functions only edit the table or its map block and report whether the key did something; the On
 * functions recompute and refresh afterwards. False means that the key was not used, and then
 * nothing is redrawn.
 */
#include "analysis/tabulation/windows/ResultKeys.h"
#include "analysis/tabulation/multi/CompoundCounting.h"
#include "analysis/tabulation/multi/CompoundReport.h"

#include "analysis/tabulation/ResultKinds.h"
#include "analysis/tabulation/ResultTable.h"
#include "analysis/tabulation/ResultWorkBlocks.h"
#include "analysis/tabulation/characteristics/CharacteristicsCommands.h"
#include "analysis/tabulation/windows/AnalysisWindow.h"
#include "analysis/tabulation/windows/ResultCharts.h"
#include "analysis/tabulation/windows/ResultWindow.h"
#include "analysis/tabulation/windows/ResultsBrowser.h"
#include "analysis/tabulation/windows/TableView.h"
#include "core/Service.h"

#include <algorithm>
#include <array>

namespace quorin
{

namespace
{

constexpr int KeyTableForm = 2;
constexpr int KeyChartForm = 1;
constexpr int KeyMapForm = 3;
// Result flags kept by the refresh after a key.
constexpr int KeyRefreshTable = 13;
constexpr int KeyRefreshMeans = 9;
constexpr int KeyMapHideRows = 4;
constexpr int KeyMapHideColumns = 8;

// The plain key moves by 5 and Ctrl gives the fine step of 1.
int KeyStep(bool ctrl) { return ctrl ? 1 : 5; }

// The content a kind's cycle comes back to: the one shown before it began.
int& RememberedContent(int kind)
{
    // The two slots are shared by all tables and last as long as the program: kind 1 uses the
    // first, any other kind the second. 0 means that nothing has been remembered.
    static std::array<int, 2> remembered{};
    return remembered[kind == 1 ? 0 : 1];
}

// value - by (or + by), never below floor; true when it moved.
bool KeyChange(std::int32_t& value, int by, int floor)
{
    // From 3 with by = -5 and floor 1 the value becomes 1 and the key counts; pressed again it
    // stays at 1 and the answer is false, which spares a refresh.
    const int moved = std::max(floor, value + by);
    if (moved == value)
        return false;
    value = moved;
    return true;
}

// The two widths each narrow only while they stay above 0; both widen.
bool KeyWidths(ResultTable& t, int code, int step)
{
    bool changed = false;
    for (int* width : {&t.ColumnWidth, &t.LabelColumnWidth})
    {
        // The widths are judged separately: with a step of 5, a width of 5 stays as it is while
        // one of 40 goes to 35, and the key still counts as a change.
        const int moved = code == KeyWiden ? *width + step : *width - step;
        if (moved > 0)
        {
            *width = moved;
            changed = true;
        }
    }
    return changed;
}

bool KeyCycleTableContent(ResultTable& t)
{
    std::int32_t& content = t.CellContentMode();
    const int was = content;
    switch (t.Kind)
    {
    case 14:
        // Label, count, percentage, both.
        content = was == 1 ? 2 : was == 2 ? 3 : was == 3 ? 0 : 1;
        break;
    case 1:
    {
        int& remembered = RememberedContent(1);
        // Only a content outside the cycle is remembered, otherwise the way back would be lost
        // after the first press. From 4 the presses give 16, 32 and 4 again; from 0 they give 16,
        // 32, 16.
        if (was != 16 && was != 32)
            remembered = was;
        content = was == 16 ? 32 : was == 32 ? (remembered != 0 ? remembered : 16) : 16;
        break;
    }
    case 2:
    {
        int& remembered = RememberedContent(2);
        if (was != 1 && was != 2 && was != 256)
            remembered = was;
        // From 8 the presses give 1, 2, 256 and 8 again. 256 is skipped when the first statistic
        // is -1 or less, and with nothing remembered the cycle restarts at 1.
        const int back = remembered != 0 ? remembered : 1;
        if (was == 1)
            content = 2;
        else if (was == 2)
            content = t.Statistics()[0] > -1 ? 256 : back;
        else if (was == 256)
            content = back;
        else
            content = 1;
        break;
    }
    default: return false;
    }
    return content != was;
}

bool KeyTableOnTable(ResultTable& t, int code, bool ctrl)
{
    if (code == KeyCycleContent)
        return KeyCycleTableContent(t);
    if (code != KeyNarrow && code != KeyWiden)
        return false;
    if (!KeyWidths(t, code, KeyStep(ctrl)))
        return false;
    t.HeadingLines() = 0;
    return true;
}

// Markers move by 1 whether or not Ctrl is held, and never go below 1.
bool KeyMarkers(ResultTable& t, int code)
{
    if (code == KeySmaller)
        return KeyChange(t.MarkerSize(), -1, 1);
    if (code == KeyLarger)
        return KeyChange(t.MarkerSize(), 1, 1);
    return false;
}

bool KeyBarsAndHeight(ResultTable& t, int code, int step)
{
    switch (code)
    {
    case KeyNarrow: return KeyChange(t.BarThickness(), -step, 1);
    case KeyWiden: return KeyChange(t.BarThickness(), step, 1);
    case KeyLower: return KeyChange(t.GraphHeight(), -step, 1);
    case KeyRaise: return KeyChange(t.GraphHeight(), step, 1);
    default: return KeyMarkers(t, code);
    }
}

bool KeyDiameter(ResultTable& t, int code, int step)
{
    // Diameters move four times as fast as bars: 20 for a plain key, 4 with Ctrl.
    if (code == KeyNarrow)
        return KeyChange(t.GraphDiameter(), -4 * step, 1);
    if (code == KeyWiden)
        return KeyChange(t.GraphDiameter(), 4 * step, 1);
    return KeyMarkers(t, code);
}

bool KeyTableOnChart(ResultTable& t, int code, bool ctrl)
{
    // The type decides which size the narrow and widen keys act on: bar thickness for the first
    // group, diameter for the second.
    switch (t.ChartType())
    {
    case 0: case 1: case 4: case 7: case 13: return KeyBarsAndHeight(t, code, KeyStep(ctrl));
    case 11: case 12: return KeyDiameter(t, code, KeyStep(ctrl));
    default:
        // Pies and barometers: the keys of their own charts.
        if (ResultCharts* charts = Service<ResultCharts>::Find())
            return charts->ApplyKey(t, code, ctrl);
        return false;
    }
}

// Tables of numbers: F12 steps through their seven statistics.
bool KeyNumbersOnTable(ResultTable& t, int code, bool ctrl)
{
    if (code == KeyCycleContent)
    {
        std::int32_t& content = t.CellContentMode();
        // 1 to 6 move up by one; 7, like any value outside the range, goes to 1.
        content = content >= 1 && content < 7 ? content + 1 : 1;
        return true;
    }
    return (code == KeyNarrow || code == KeyWiden) && KeyWidths(t, code, KeyStep(ctrl));
}

bool KeyNumbersOnChart(ResultTable& t, int code, bool ctrl)
{
    switch (t.ChartType())
    {
    case 2: case 11: case 12: return KeyDiameter(t, code, KeyStep(ctrl));
    case 7: case 8: case 13: return KeyBarsAndHeight(t, code, KeyStep(ctrl));
    default: return false;
    }
}

// The two keys work on different axes: KeyNextAxis replaces the horizontal one and KeyPreviousAxis
// the vertical one, both through NextAxis, which is also given the axis that stays.
bool KeyAxes(MapBlock& b, int code)
{
    if (code == KeyNextAxis)
        b.horizontalAxis = NextAxis(b.horizontalAxis, b.verticalAxis, b.factorCount);
    else if (code == KeyPreviousAxis)
        b.verticalAxis = NextAxis(b.verticalAxis, b.horizontalAxis, b.factorCount);
    else
        return false;
    return true;
}

bool KeyTableOnMap(ResultTable& t, int code, bool ctrl)
{
    // The sizes and axes of a map live in its block, so without one no key has anything to change.
    MapBlock* b = t.mapBlock.get();
    if (!b)
        return false;
    const int step = KeyStep(ctrl);
    switch (code)
    {
    case KeyCycleContent:
    {
        // Both shown, then the columns alone, then the rows alone.
        std::int32_t& flags = t.ChartOptions();
        const int shown = flags & (KeyMapHideRows | KeyMapHideColumns);
        // The hide bits go from 0 to 8, then 4, then 0; if both were set, the next press shows
        // everything. The other option bits are kept by the mask.
        const int next = shown == 0 ? KeyMapHideColumns : shown == KeyMapHideColumns ? KeyMapHideRows : 0;
        flags = (flags & ~(KeyMapHideRows | KeyMapHideColumns)) | next;
        return true;
    }
    case KeyNarrow: return KeyChange(b->pointScale, -step, 1);
    case KeyWiden: return KeyChange(b->pointScale, step, 1);
    case KeySmaller: return KeyChange(b->squareSize, -1, 1);
    case KeyLarger: return KeyChange(b->squareSize, 1, 1);
    default: return KeyAxes(*b, code);
    }
}

bool KeyMeansOnTable(ResultTable& t, int code, bool ctrl)
{
    if (code == KeyCycleContent)
    {
        std::int32_t& content = t.CellContentMode();
        // Same wrap as for tables of numbers, but over five contents: 5 is followed by 1.
        content = content >= 1 && content < 5 ? content + 1 : 1;
        return true;
    }
    if (code != KeyNarrow && code != KeyWiden)
        return false;
    return KeyWidths(t, code, KeyStep(ctrl));
}

bool KeyMeansCriteria(MapBlock& b, int code, int step)
{
    switch (code)
    {
    case KeyNarrow: case KeyLower:
        // Here step sets the limit and not the amount, since each press moves by 1. A plain key
        // takes 6 to 5 and is then refused, while with Ctrl the scale can go down to 1.
        if (b.pointScale <= step)
            return false;
        b.pointScale -= 1;
        return true;
    case KeyWiden: case KeyRaise: b.pointScale += 1; return true;
    case KeySmaller: case KeyFewer: return KeyChange(b.criteriaMarkerSize, -1, 1);
    case KeyLarger: case KeyMore: return KeyChange(b.criteriaMarkerSize, 1, 1);
    default: return false;
    }
}

bool KeyMeansOnChart(ResultTable& t, int code, bool ctrl)
{
    const int step = KeyStep(ctrl);
    switch (t.ChartType())
    {
    case 2: case 11: case 12: return KeyDiameter(t, code, step);
    case 7: case 8: case 13: return KeyBarsAndHeight(t, code, step);
    case 9: case 10:
        // F12: the bars span one standard deviation or two.
        if (code == KeyCycleContent)
        {
            // This width is not taken from the table, so the switch holds for other results as
            // well.
            MeansDispersionWidth() = MeansDispersionWidth() == 1 ? 2 : 1;
            return true;
        }
        if (code == KeyNarrow)
            return KeyChange(t.BarWidth(), -step, 1);
        if (code == KeyWiden)
            return KeyChange(t.BarWidth(), step, 1);
        return false;
    // The two-criteria chart keeps its sizes in the map block and ignores the keys when there is
    // none.
    case 15: return t.mapBlock && KeyMeansCriteria(*t.mapBlock, code, step);
    default: return false;
    }
}

bool KeyMeansOnMap(ResultTable& t, int code, bool ctrl)
{
    MapBlock* b = t.mapBlock.get();
    if (!b)
        return false;
    const int step = KeyStep(ctrl);
    // In display mode 3 the keys drive two separate scales, one for the points and one for the
    // criteria. In the other modes narrow and widen change the column width, and the height keys
    // do nothing.
    const bool scaled = b->displayMode == 3;
    switch (code)
    {
    case KeyNarrow: return scaled ? KeyChange(b->pointScale, -step, 1) : KeyChange(b->columnWidth, -step, 1);
    case KeyWiden: return scaled ? KeyChange(b->pointScale, step, 1) : KeyChange(b->columnWidth, step, 1);
    case KeyLower: return scaled && KeyChange(b->criteriaScale, -step, 1);
    case KeyRaise: return scaled && KeyChange(b->criteriaScale, step, 1);
    case KeySmaller: return KeyChange(b->squareSize, -1, 1);
    case KeyLarger: return KeyChange(b->squareSize, 1, 1);
    case KeyFewer: return KeyChange(b->criteriaMarkerSize, -1, 1);
    case KeyMore: return KeyChange(b->criteriaMarkerSize, 1, 1);
    default: return KeyAxes(*b, code);
    }
}

// F11 and Shift+F11 in the analysis window move a lone selected row or
// column to the next or previous one.
bool KeyStepSelection(ResultTable& t, int code)
{
    // Without a selected row or column there is nothing to move, yet the key counts as handled.
    if (t.SelectionAxis != SelectionRows && t.SelectionAxis != SelectionColumns)
        return true;
    // Marks are searched from index 1. The cap keeps the end of the search, count + 1, from
    // passing ResultSlots.
    const int count = std::min(t.SelectionAxis == SelectionRows ? t.RowCount : t.ColumnCount, ResultSlots - 1);
    const auto first = std::find(t.SelectionMarks.begin() + 1, t.SelectionMarks.begin() + count + 1, 1);
    const int at = static_cast<int>(first - t.SelectionMarks.begin());
    const int next = code == KeyNextAxis ? at + 1 : at - 1;
    // When no mark is found, at is count + 1 and the selection is left alone. It does not wrap
    // either: with 5 rows and row 5 marked, the next key changes nothing.
    if (at > count || next < 1 || next > count)
        return true;
    // The axis is saved across the reset and put back, so the new mark applies to the same side.
    // If several marks were set, the first one is the starting point and only its neighbour is
    // marked.
    const int axis = t.SelectionAxis;
    ResetTableSelection(t);
    t.SelectionAxis = axis;
    t.SelectionMarks[static_cast<std::size_t>(next)] = 1;
    return true;
}

// Kind 15 is accepted without a Source; any other kind needs one before OnTableKey will act.
bool HasCounts(const ResultTable& t) { return t.Source != nullptr || t.Kind == 15; }

// After a change: the automatic analysis drawn again, the analysis
// window's table recomputed and refreshed.
void AfterResultKey(int refresh)
{
    // The automatic analysis is refreshed even when no analysis window is open; the table is
    // recomputed only for that window.
    RefreshAutomaticAnalysis();
    if (AnalysisWindow() != nullptr)
    {
        ComputeResultTable();
        RefreshResultWindow(refresh);
    }
}

} // namespace

bool ApplyTableKey(ResultTable& t, int code, bool ctrl)
{
    switch (t.DisplayForm)
    {
    case KeyTableForm: return KeyTableOnTable(t, code, ctrl);
    case KeyChartForm: return KeyTableOnChart(t, code, ctrl);
    case KeyMapForm: return KeyTableOnMap(t, code, ctrl);
    default: return false;
    }
}

bool ApplyMeansTableKey(ResultTable& t, int code, bool ctrl)
{
    switch (t.DisplayForm)
    {
    case KeyTableForm: return KeyMeansOnTable(t, code, ctrl);
    case KeyChartForm: return KeyMeansOnChart(t, code, ctrl);
    case KeyMapForm: return KeyMeansOnMap(t, code, ctrl);
    default: return false;
    }
}

bool ApplyNumbersTableKey(ResultTable& t, int code, bool ctrl)
{
    switch (t.DisplayForm)
    {
    case KeyTableForm: return KeyNumbersOnTable(t, code, ctrl);
    case KeyChartForm: return KeyNumbersOnChart(t, code, ctrl);
    // Maps of these tables share the handler of the counted tables, since both act on the map
    // block alone.
    case KeyMapForm: return KeyTableOnMap(t, code, ctrl);
    default: return false;
    }
}

bool OnNumbersTableKey(int code, bool ctrl)
{
    ResultTable* t = CurrentResult();
    if (!t)
        return false;
    // The axis keys have two uses. On a map they change the axes; in the other forms they move the
    // selection, provided the analysis window is open.
    const bool step = AnalysisWindow() != nullptr && t->DisplayForm != KeyMapForm &&
                      (code == KeyNextAxis || code == KeyPreviousAxis);
    // A selection step goes through the same recomputation as a changed size, even when the
    // selection stayed where it was.
    if (step)
        (void)KeyStepSelection(*t, code);
    else if (!ApplyNumbersTableKey(*t, code, ctrl))
        return false;
    // The statistic names itself in the notes.
    ComputeResultTable();
    ResetResultNotes();
    UpdateResultTitles();
    RefreshResultWindow(KeyRefreshMeans);
    return true;
}

bool OnTableKey(int code, bool ctrl)
{
    ResultTable* t = CurrentResult();
    if (!t || !HasCounts(*t))
        return false;
    // A compound table's column question steps through the closed questions;
    // with Ctrl the table goes to the report crossed by the questions asked.
    if (t->Kind == 19 && AnalysisWindow() != nullptr && (code == KeyNextAxis || code == KeyPreviousAxis))
    {
        // Both branches end in a rebuild of the window, whatever the call returned, and the key
        // counts as handled.
        if (ctrl)
            (void)WriteCompoundTablesToReport();
        else
            (void)StepCompoundColumnVariable(code == KeyNextAxis ? 1 : -1);
        RebuildAnalysisWindow(AnalysisWindow());
        return true;
    }
    if (AnalysisWindow() != nullptr && t->DisplayForm != KeyMapForm && (code == KeyNextAxis || code == KeyPreviousAxis))
    {
        (void)KeyStepSelection(*t, code);
        // Moving the selection leaves the counts as they are, so the window is refreshed without
        // computing the table again.
        RefreshResultWindow(RefreshKeepTexts);
        return true;
    }
    // An unused key returns before the refresh, so nothing flickers and the caller can still
    // handle it.
    if (!ApplyTableKey(*t, code, ctrl))
        return false;
    AfterResultKey(KeyRefreshTable);
    return true;
}

bool OnMeansTableKey(int code, bool ctrl)
{
    ResultTable* t = CurrentResult();
    if (!t || !ApplyMeansTableKey(*t, code, ctrl))
        return false;
    ComputeResultTable();
    RefreshResultWindow(KeyRefreshMeans);
    return true;
}

bool OnResultKey(int code, bool ctrl)
{
    const ResultTable* t = CurrentResult();
    if (!t)
        return false;
    // Each kind must go to the handler that knows its contents, as the same key cycles through
    // different values in each. A new kind left out of this list gets no keys at all.
    switch (t->Kind)
    {
    case 1: case 2: case 4: case 5: case 6: case 12: case 13: case 14: case 15: case 19: return OnTableKey(code, ctrl);
    case 3: case 20: return OnMeansTableKey(code, ctrl);
    case 7:
        // These results are changed by their own command, so only the refresh is done here, with
        // no ComputeResultTable before it.
        if (!ApplyCharacteristicsKeyCommand(code, ctrl))
            return false;
        RefreshResultWindow(KeyRefreshMeans);
        return true;
    case 21: return OnNumbersTableKey(code, ctrl);
    // The two evaluations have keys of their own window.
    default: return false;
    }
}

} // namespace quorin

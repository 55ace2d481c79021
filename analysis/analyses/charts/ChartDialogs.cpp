/*
 * Translates a result table's chart settings into the state of the options dialog and back,
 * without touching a window. OpenChartOptionsBoxes derives checks and unavailable controls from
 * the flags, chart type and table kind, and AcceptChartOptions writes the checks back. Most
 * settings belong to the table's Profile, but the radar style, the scale limits and the pie's
 * ratio and depth sit in the state returned by Charts(), outside the table. The remaining
 * functions choose the dimension edits for a chart type and resize a pie by function keys.
 */
#include "analysis/analyses/charts/ChartDialogs.h"

#include "analysis/analyses/charts/ChartModel.h"
#include "analysis/tabulation/ResultTable.h"
#include "analysis/tabulation/windows/TableView.h"

#include <algorithm>
#include <cstdlib>

namespace quorin
{

namespace
{

// Controls are only ever added, so the rules below can overlap, and a control stays unavailable
// once one rule has named it.
void Unavailable(ChartOptionsBoxes& b, std::initializer_list<int> controls) { b.unavailable.insert(controls); }

// Reads the leading whole number: "12,5" gives 12, empty text 0 and "-3" 0. The upper cut matters
// where long is wider than int.
int ReadInteger(const std::string& text)
{
    const long value = std::strtol(text.c_str(), nullptr, 10);
    return value < 0 ? 0 : static_cast<int>(std::min<long>(value, 0x7FFFFFFF));
}

} // namespace

ChartOptionsBoxes OpenChartOptionsBoxes(const ResultTable& t, bool planRunning)
{
    ChartOptionsBoxes b;
    const int flags = GraphFlags(t);
    const int type = t.Profile[23];
    const int kind = t.Kind;
    b.checked[OptionShowValues] = (flags & (GraphShowCounts | GraphShowPercentages)) != 0;
    // Counts is the fallback, so exactly one of the two is checked. With neither flag set, the
    // values box is clear but counts is checked, ready for when values are switched on; with both
    // flags set, counts wins.
    b.checked[OptionCounts] = (flags & GraphShowCounts) || !(flags & GraphShowPercentages);
    b.checked[OptionPercentages] = !(flags & GraphShowCounts) && (flags & GraphShowPercentages);
    if (!b.checked[OptionShowValues])
        Unavailable(b, {OptionCounts, OptionPercentages});
    b.checked[OptionTotalCurve] = (GraphFlags2(t) & Graph2TotalCurve) != 0;
    b.checked[OptionColumns] = (flags & GraphOnColumns) != 0;
    b.checked[OptionRows] = !b.checked[OptionColumns];
    b.checked[OptionExtremeValues] = (flags & GraphExtremeScale) != 0;
    // Extreme values win if both scale flags are set; with neither, both boxes stay clear.
    b.checked[OptionFixedValues] = !(flags & GraphExtremeScale) && (flags & GraphFixedScale);
    b.checked[OptionEqualBars] = (flags & GraphEqualBars) != 0;
    b.checked[OptionTouchingBars] = (flags & GraphTouchingBars) != 0;
    b.checked[OptionSingleColour] = t.Profile[13] != 0;
    b.checked[Option3D] = ThreeD(t);
    b.checked[OptionTitle] = ShowTitle(t);
    b.checked[OptionFrame] = ShowFrame(t);
    b.limit = std::to_string(t.Profile[22]);
    b.title = t.subtitle;
    if (!b.checked[OptionFixedValues])
        Unavailable(b, {OptionLimit});
    b.radarStyle = Charts().radarStyle;
    if (type != RadarChart)
        Unavailable(b, {OptionRadarLabel, OptionRadarStyle});
    if (kind == 1 || kind == 2 || kind == 4 || kind == 5 || kind == 6 || kind == 15)
        Unavailable(b, {OptionTotalCurve});
    // The scale limits remain for bars, stacked bars and radar; any other type loses the whole
    // group in the last branch.
    if (type == BarsChart)
        Unavailable(b, {OptionEqualBars});
    else if (type == StackedBarsChart)
        Unavailable(b, {OptionTouchingBars});
    else if (type == RadarChart)
        Unavailable(b, {OptionEqualBars, OptionTouchingBars});
    else
        Unavailable(b, {OptionTouchingBars, OptionLimitsGroup, OptionExtremeValues, OptionFixedValues, OptionLimit});
    // Together with the block above, equal bars remains for stacked bars and profile bars only:
    // radar passes this test but was already excluded there.
    if (type != StackedBarsChart && type != ProfileBarsChart && type != RadarChart)
        Unavailable(b, {OptionEqualBars});
    if (type != BarsChart && type != StackedBarsChart && type != PieChart && type != ProfileBarsChart)
        Unavailable(b, {Option3D});
    if (type == ProfileBarsChart && kind != 1)
        Unavailable(b, {OptionCounts, OptionPercentages, OptionShowValues});
    if (type != ProfileBarsChart)
        Unavailable(b, {OptionSingleColour});
    if (type == BarsChart || type == StackedBarsChart)
        Unavailable(b, {OptionRows, OptionColumns, OptionCurvesLabel});
    // Single colour survives here for kinds 1, 19 and 21, and the rule above limits it to profile
    // bars, so both conditions must hold for it to be offered.
    if (kind == 1 || kind == 19)
        Unavailable(b, {OptionRows, OptionColumns, OptionCurvesLabel});
    else if (kind == 3)
        Unavailable(b, {OptionSingleColour, OptionCounts, OptionPercentages});
    else if (kind == 13)
        Unavailable(b, {OptionSingleColour, OptionCounts, OptionPercentages, OptionRows, OptionColumns, OptionCurvesLabel});
    else if (kind == 21)
        Unavailable(b, {OptionCounts, OptionPercentages});
    else
        Unavailable(b, {OptionSingleColour});
    if (planRunning)
    {
        b.title.clear();
        Unavailable(b, {OptionTitleText});
    }
    return b;
}

void AcceptChartOptions(ResultTable& t, const ChartOptionsBoxes& b)
{
    // A control missing from the map counts as unchecked.
    auto on = [&](int control) {
        const auto found = b.checked.find(control);
        return found != b.checked.end() && found->second;
    };
    Charts().radarStyle = b.radarStyle;
    int& flags = t.Profile[20];
    // Clears just the seven flags the boxes decide, so the other bits of the field survive.
    flags &= ~(GraphShowCounts | GraphShowPercentages | GraphExtremeScale | GraphFixedScale | GraphTouchingBars | GraphOnColumns | GraphEqualBars);
    if (on(OptionShowValues) && on(OptionCounts))
        flags |= GraphShowCounts;
    else if (on(OptionShowValues) && on(OptionPercentages))
        flags |= GraphShowPercentages;
    if (on(OptionExtremeValues))
        flags |= GraphExtremeScale;
    if (on(OptionEqualBars))
        flags |= GraphEqualBars;
    if (on(OptionTouchingBars))
        flags |= GraphTouchingBars;
    if (on(OptionColumns))
        flags |= GraphOnColumns;
    int& flags2 = t.Profile[21];
    flags2 = on(OptionTotalCurve) ? flags2 | Graph2TotalCurve : flags2 & ~Graph2TotalCurve;
    if (on(OptionFixedValues))
    {
        flags2 |= Graph2FixedLimits;
        Charts().lowerLimit = 0.0;
        // The shared limit keeps the decimals while the table's field takes the whole part: "12.5"
        // gives 12.5 here and 12 in Profile[22], which is the number the dialog shows next time.
        Charts().upperLimit = std::strtod(b.limit.substr(0, 255).c_str(), nullptr);
        flags |= GraphFixedScale;
        t.Profile[22] = ReadInteger(b.limit);
    }
    else
        flags2 &= ~Graph2FixedLimits;
    t.Profile[0] = on(Option3D) ? 1 : 0;
    t.Profile[13] = on(OptionSingleColour) ? 1 : 0;
    t.Profile[1] = on(OptionTitle) ? 1 : 0;
    t.Profile[2] = on(OptionFrame) ? 1 : 0;
    t.subtitle = b.title.substr(0, 255);
    // Needs the new flags, so it stays after they are written. A column selection is dropped when
    // the curves follow the rows, and a row selection when they follow the columns.
    const bool onColumns = flags & GraphOnColumns;
    if ((!onColumns && IsColumnSelectionOn(t)) || (onColumns && IsRowSelectionOn(t)))
        ResetTableSelection(t);
}

// The numbers are those of the edits in ChartDimensionsProc, which shows each with its label and
// hint. A type not listed gets no edit at all.
std::vector<int> DimensionEditsShown(int type)
{
    switch (type)
    {
    case 0:
    case 1:
    case 4: return {7, 9};
    case 2:
    case 12: return {11};
    case 6: return {17, 19, 21};
    case 7: return {7, 13};
    case 8: return {15, 13};
    case 9:
    case 10: return {15, 17, 19};
    case 11: return {11, 13};
    case 13: return {7};
    default: return {};
    }
}

bool AdjustPieWithKeys(ResultTable& t, int key, bool control)
{
    const int step = control ? 1 : 5;
    ChartState& c = Charts();
    std::int32_t& diameter = t.GraphDiameter();
    switch (key)
    {
    case KeyShiftF5:
        // Refuses a step that would bring the diameter to zero or below. Without Ctrl a press
        // takes 20, so 21 shrinks to 1 and 20 stays. Growth has no limit here.
        if (diameter - 4 * step <= 0)
            return false;
        diameter -= 4 * step;
        return true;
    case KeyF5: diameter += 4 * step; return true;
    case KeyShiftF6:
    case KeyF6:
        if (!ThreeD(t))
            return false;
        // A press moves the ratio by 0.025, or 0.005 with Ctrl, and it is held between 0.1 and
        // 1.0.
        c.pieRatio = std::clamp(c.pieRatio + (key == KeyF6 ? step : -step) / 200.0, 0.1, 1.0);
        return true;
    case KeyShiftF7:
    case KeyF7:
        if (!ThreeD(t))
            return false;
        // The depth stops at 10: from 12, a press of Shift+F7 without Ctrl gives 10, not 7.
        c.pieDepth = std::max(10, c.pieDepth + (key == KeyF7 ? step : -step));
        return true;
    default: return false;
    }
}

} // namespace quorin

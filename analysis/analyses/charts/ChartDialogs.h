#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

// The chart dialogs "Options du graphique" and "Dimensions du graphique" as
// data (which boxes are checked, which controls are unavailable, what OK
// stores), and the function keys that resize a pie.
namespace quorin
{

struct ResultTable;

// Control numbers of "Options du graphique".
enum ChartOptionsControl : int
{
    OptionCounts = 4,
    OptionPercentages = 5,
    OptionExtremeValues = 6,
    OptionFixedValues = 8,
    OptionTouchingBars = 9,
    OptionLimit = 10,
    OptionLimitsGroup = 11,
    OptionRows = 12,
    OptionEqualBars = 13,
    Option3D = 14,
    OptionShowValues = 15,
    OptionColumns = 16,
    OptionCurvesLabel = 17,
    OptionSingleColour = 18,
    OptionRadarLabel = 19,
    OptionTotalCurve = 20,
    OptionTitle = 21,
    OptionFrame = 22,
    OptionTitleText = 25,
    OptionRadarStyle = 30,
};

struct ChartOptionsBoxes
{
    std::map<int, bool> checked;
    std::set<int> unavailable;
    std::string limit;
    std::string title;
    int radarStyle = 0;
};

ChartOptionsBoxes OpenChartOptionsBoxes(const ResultTable& t, bool planRunning);
// OK: the flags, limits, switches and title from the boxes. Clears the
// table's selection when the curves move to the other axis of it.
void AcceptChartOptions(ResultTable& t, const ChartOptionsBoxes& boxes);

// The edits "Dimensions du graphique" shows for a chart type (7 bar
// thickness, 9 height, 11 diameter, 13 marker size, 15 bar width, 17 line
// spacing, 19 title width, 21 second bar width).
std::vector<int> DimensionEditsShown(int chartType);

// Function-key codes of the key reader.
inline constexpr int KeyF5 = 3, KeyShiftF5 = 2, KeyF6 = 5, KeyShiftF6 = 4, KeyF7 = 7, KeyShiftF7 = 6;
// The pie's diameter, and in 3D its ellipse ratio and depth, by the key held
// (step 1 with Ctrl, else 5). True when something changed.
bool AdjustPieWithKeys(ResultTable& t, int key, bool control);

} // namespace quorin

#pragma once

#include "analysis/shell/transfer/ClipboardTransfer.h"
#include "platform/gdi/Forward.h"
#include "platform/gdi/Geometry.h"
#include "platform/win/WinTypes.h"

#include <string>
#include <vector>

// The window of class "QUORIN GW" that draws a list of lines (typically the
// words of the text analysis), each with its local and its global share, as
// pairs of horizontal bars or, in the difference mode, as one bar of their
// difference around a central axis; and its picture copy.
namespace quorin
{

inline constexpr const char* DistributionWindowClass = "QUORIN GW";

// Filled by the caller.
struct DistributionGraphState
{
    std::string text;         // the lines
    std::vector<int> offsets; // the start of each line in the text; -1 ends the list
    int lineCount = 0;
    bool differenceMode = false;
    // The significance scale the test statistics are classed on.
    int testScale = 2;
    platform::HWND window = nullptr;
    platform::Rect chartRect{};
    PictureRecord picture;
    platform::Point origin{10, 10};
    int horizontalUnit = 10;
    int verticalUnit = 10;
    int horizontalPosition = 0;
    int verticalPosition = 0;
};
DistributionGraphState& DistributionGraph();

// One line: label, local and global percentages, test statistic.
struct DistributionLine
{
    std::string label;     // with "¤" and the statistic's text when it has one
    double local = 0.0;
    double global = 0.0;
    double statistic = 0.0;
    bool hasStatistic = false;
    int significance = 0; // 1 over-represented, -1 under-represented, 0 not significant
};
DistributionLine ReadDistributionLine(const std::string& line, int testScale);
std::vector<DistributionLine> DistributionLines();

struct DistributionLayout
{
    platform::Rect chart{};
    double largestDifference = 0.0;
    // Per line: the bar length before the drawing's integer conversion
    // (difference mode: the difference bar; otherwise the local bar), and
    // the label's colour index.
    std::vector<double> barLengths;
    std::vector<int> labelColours;
};
DistributionLayout DrawDistributionChart(platform::DeviceContext& dc);

// (chart - client) / unit + 2, 0 when the quotient is negative.
int DistributionScrollRange(int chart, int client, int unit);
void SetDistributionScrollRanges(platform::HWND window);
// The window over the rectangle of the dialog's control (its class
// registered on the way when the program's start has not done it).
platform::HWND CreateDistributionWindow(platform::HWND parentDialog, int control = 4);
platform::LRESULT DistributionWindowProc(platform::HWND window, platform::UINT message, platform::WPARAM wParam,
                                         platform::LPARAM lParam);
void RefreshDistributionWindow();
// Records the chart twice (once to measure it), keeps the picture and puts it
// on the clipboard; null when nothing could be drawn.
PictureRecord* CopyDistributionPicture();
// The lines of the text, one a line (its offsets set), and the mode.
void SetDistributionLines(const std::string& text, bool differenceMode, int testScale);
// The window procedure of the class and the service of the dialogs that host the graph.
void InstallDistributionWindow();

} // namespace quorin

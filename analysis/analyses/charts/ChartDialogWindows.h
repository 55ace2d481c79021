#pragma once

#include "analysis/tabulation/windows/ChartOptionDialogs.h"
#include "platform/win/WinTypes.h"

// The windows of "Options du graphique" and "Dimensions du graphique" over
// the current result table: the boxes of ChartDialogs shown and read back.
namespace quorin
{

struct ResultTable;

inline constexpr const char* ChartOptionsTemplate = "IDD_160_OPTGRAPH";
inline constexpr const char* ChartDimensionsTemplate = "IDD_160_DIMGRAPH";
inline constexpr int ChartColoursButton = 31;
inline constexpr int ChartFontsButton = 32;

// What a chart dialog edits; lParam of both procedures.
struct ChartDialogState
{
    ResultTable* table = nullptr;
    bool planRunning = false;
};

// OK stores the boxes and ends with 1; Cancel, "Couleurs..." and
// "Polices..." end with their control number and change nothing.
platform::INT_PTR ChartOptionsProc(platform::HWND, platform::UINT, platform::WPARAM, platform::LPARAM);
// OK reads every edit back (negative text as 0) and ends with 1; Cancel with 2.
platform::INT_PTR ChartDimensionsProc(platform::HWND, platform::UINT, platform::WPARAM, platform::LPARAM);

// Modal over the main window; the colours or the fonts dialog follows when
// the options ended with their button. True after OK.
bool OpenChartOptions(ResultTable& table);
bool OpenChartDimensions(ResultTable& table);

// The analysis window's chart dialogs: the barometer has its own options
// for both, every other chart these two.
class ProgramChartDialogs : public ChartOptionDialogs
{
public:
    bool EditOptions(ResultTable& table) override;
    bool EditDimensions(ResultTable& table) override;
};

} // namespace quorin

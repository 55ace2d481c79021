// The refresh of the analysis window (flags 0: texts made again, selection
// cleared, row heights reset, the drawing measured off screen, then the
// window's repaint) on a 256 x 256 result with intensity bars and the rules
// of its kind, and on the flat table of the 12-category question of the
// reference survey (1,000,000 observations), one thread, headless display of
// 1000 x 700. The target is under 16 ms, whatever the table's size beyond
// what the window shows.
#include "bench/support/BenchSurveyDocument.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/tabulation/ResultTable.h"
#include "analysis/tabulation/counting/CountingPass.h"
#include "analysis/tabulation/windows/AnalysisWindow.h"
#include "analysis/tabulation/windows/ResultWindow.h"
#include "analysis/tabulation/windows/TableView.h"
#include "platform/controls/StandardControls.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/win/Display.h"
#include "platform/win/Paint.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace
{

using namespace quorin;

constexpr int TwelveCategoryQuestion = 10;

bool StartHeadlessWindows()
{
    static const bool started = [] {
        platform::SetDisplay(std::make_unique<platform::HeadlessDisplay>());
        if (!platform::RegisterStandardControls())
            return false;
        platform::WNDCLASS viewClass;
        viewClass.lpszClassName = TableViewClass;
        viewClass.lpfnWndProc = TableViewProc;
        viewClass.hbrBackground = static_cast<std::uintptr_t>(platform::COLOR_WINDOW + 1);
        return platform::RegisterClass(viewClass) != 0;
    }();
    return started;
}

bench_survey::ReferenceSurvey& Reference()
{
    static bench_survey::ReferenceSurvey survey("analysis-result-window", "ref", 20261217);
    return survey;
}

// A cross table of 256 rows by 256 columns of proportions, bars shown.
void MakeLargeResult()
{
    const int n = 256;
    FreeResultTable();
    ResultTable& t = NewResultTable(2);
    t.RowCount = n;
    t.ColumnCount = n;
    t.DisplayFlags() = 1;
    t.CellContentMode() = 2;
    for (int i = 1; i <= n; i++)
    {
        t.RowLabels[static_cast<std::size_t>(i)] = "ligne " + std::to_string(i);
        t.ColumnHeaders[static_cast<std::size_t>(i)] = "colonne " + std::to_string(i);
        t.RowFlags[static_cast<std::size_t>(i)] = FlagData | FlagProportion;
        t.ColumnFlags[static_cast<std::size_t>(i)] = FlagData;
        for (int j = 1; j <= n; j++)
            t.ShownValues[i][j] = t.Cells[i][j] = ((i * 31 + j * 17) % 1000) / 1000.0;
    }
}

void RefreshRounds(benchmark::State& state)
{
    platform::HWND window = AnalysisWindow();
    if (window == nullptr || AnalysisView() == nullptr)
    {
        state.SkipWithError("no analysis window");
        return;
    }
    (void)platform::MoveWindow(window, 0, 0, 1000, 700, true);
    for (auto _ : state)
    {
        RefreshResultWindow(0);
        (void)platform::UpdateWindow(AnalysisView());
    }
    CloseAnalysisWindow();
}

void BM_RefreshLargeResultWithBars(benchmark::State& state)
{
    if (!StartHeadlessWindows())
    {
        state.SkipWithError("headless display");
        return;
    }
    bench_survey::InstallQuietMessages();
    MakeLargeResult();
    (void)OpenAnalysisWindowOnResult();
    RefreshRounds(state);
}
BENCHMARK(BM_RefreshLargeResultWithBars)->Unit(benchmark::kMillisecond);

void BM_RefreshFlatTableOfAMillionObservations(benchmark::State& state)
{
    if (!StartHeadlessWindows())
    {
        state.SkipWithError("headless display");
        return;
    }
    AttachSurvey(Reference().doc);
    (void)OpenAnalysisDialog(TwelveCategoryQuestion, 1);
    RefreshRounds(state);
}
BENCHMARK(BM_RefreshFlatTableOfAMillionObservations)->Unit(benchmark::kMillisecond);

} // namespace

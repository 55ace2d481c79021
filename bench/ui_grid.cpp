// The grid: painting a large virtual table page by page, and an owner's sort of real cells.
#include "ui/grid/GridCtrl.h"

#include "platform/gdi/DeviceContext.h"
#include "platform/image/Bitmap.h"
#include "platform/win/Messages.h"
#include "platform/win/ScrollBars.h"
#include "platform/win/Windows.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <numeric>
#include <string>

namespace
{

using namespace platform;

// Two benchmarks of the same grid class. The first shows a grid in virtual mode on a popup parent,
// where cell text comes from a callback instead of stored cells, then scrolls by messages and
// paints each position into an off-screen bitmap. The second fills real cells without calling
// Create, and in each pass copies them into vectors, sorts those and stores the result back
// through the grid's own cell calls.
bool Describe(GridDispInfo* info, LPARAM)
{
    info->text = std::to_string(info->row) + ":" + std::to_string(info->column);
    return true;
}

HWND MakeParent()
{
    // A window class name can be registered once per process, while the library may call a
    // benchmark function several times to settle its iteration count. A failed registration leaves
    // the flag false, so the next call tries again.
    static bool registered = false;
    if (!registered)
    {
        WNDCLASS wc;
        wc.lpfnWndProc = DefWindowProc;
        wc.lpszClassName = "GridBenchParent";
        registered = RegisterClass(wc) != 0;
    }
    return CreateWindowEx(0, "GridBenchParent", "", WS_POPUP | WS_VISIBLE, 0, 0, 820, 620, nullptr, nullptr,
                          nullptr, nullptr);
}

// One frame per page from top to bottom of 100,000 rows by 50 columns.
void BM_VirtualGridPageScroll(benchmark::State& state)
{
    HWND parent = MakeParent();
    GridCtrl grid;
    grid.SetVirtualMode(true);
    grid.SetCallbackFunc(&Describe, 0);
    if (!grid.Create(Rect{0, 0, 800, 600}, parent, 1, WS_CHILD | WS_VISIBLE) || !grid.SetRowCount(100000) ||
        !grid.SetColumnCount(50) || !grid.SetFixedRowCount(1) || !grid.SetFixedColumnCount(1))
    {
        state.SkipWithError("grid not created");
        return;
    }
    // The bitmap has the grid's own size, 800 by 600, so a frame covers the whole control.
    auto bitmap = Bitmap::Create(800, 600);
    auto dc = DeviceContext::CreateForBitmap(bitmap);
    long frames = 0;
    for (auto _ : state)
    {
        grid.SendMessage(WM_VSCROLL, SB_PAGEDOWN, 0);
        // Within 600 units of the maximum the grid jumps back to the top before painting, so a
        // long run keeps scrolling instead of repainting the last page.
        if (grid.GetScrollPosition(SB_VERT) >= grid.GetScrollMax(SB_VERT) - 600)
            grid.SendMessage(WM_VSCROLL, SB_TOP, 0);
        grid.OnDraw(*dc);
        // Flushing inside the loop charges any batched drawing to the frame that issued it.
        dc->Flush();
        ++frames;
    }
    state.counters["frames_per_s"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    grid.DestroyWindow();
    DestroyWindow(parent);
}
BENCHMARK(BM_VirtualGridPageScroll)->Unit(benchmark::kMillisecond);

// The owner sorts 10,000 rows of 20 real cells by one column and writes them back.
void BM_SortRealCells(benchmark::State& state)
{
    GridCtrl grid(10001, 20, 1, 0);
    // Row 0 is left alone here and in the sort. The values are scattered but repeatable: row 1,
    // column 3 gives (7919 + 314187) % 100000 = 22106.
    for (int row = 1; row < 10001; ++row)
        for (int col = 0; col < 20; ++col)
            (void)grid.SetCellText(row, col, std::to_string((row * 7919 + col * 104729) % 100000));
    const int key = 3;
    for (auto _ : state)
    {
        std::vector<std::vector<std::string>> rows(10000, std::vector<std::string>(20));
        for (int row = 1; row < 10001; ++row)
            for (int col = 0; col < 20; ++col)
                rows[row - 1][col] = grid.GetCellText(row, col);
        // Keys compare as text, so "100" comes before "22". Rows with equal keys keep their
        // relative order.
        std::stable_sort(rows.begin(), rows.end(),
                         [key](const auto& a, const auto& b) { return a[key] < b[key]; });
        for (int row = 1; row < 10001; ++row)
            for (int col = 0; col < 20; ++col)
                (void)grid.SetCellText(row, col, rows[row - 1][col]);
        benchmark::DoNotOptimize(grid.GetCellText(1, key));
    }
}
BENCHMARK(BM_SortRealCells)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

/*
 * Keeps the pane that shows the current result in step with the table. A refresh rebuilds titles
 * and notes as its flags ask, filters the state bits and the selection, then draws once into a
 * one-pixel bitmap so that the rectangles are measured. Only then are the scroll ranges set and
 * the pane invalidated, as the ranges come from those rectangles. The pane passed in decides
 * whether this serves the analysis window or the results browser.
 */
#include "analysis/tabulation/windows/ResultWindow.h"

#include "analysis/tabulation/ResultKinds.h"
#include "analysis/tabulation/ResultTable.h"
#include "analysis/tabulation/windows/AnalysisWindow.h"
#include "analysis/tabulation/windows/ResultCharts.h"
#include "analysis/tabulation/windows/ResultTablePaint.h"
#include "analysis/tabulation/windows/ResultsBrowser.h"
#include "analysis/tabulation/windows/TableView.h"
#include "core/Service.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/image/Bitmap.h"
#include "platform/win/Messages.h"
#include "platform/win/Paint.h"
#include "platform/win/ScrollBars.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <algorithm>

namespace quorin
{

namespace
{

int ResultPaneScrollRange(int extent, int client, int step)
{
    const int over = extent - client;
    // Whole steps of the hidden part plus two: an extent of 1000 in a client of 400 with steps of
    // 50 gives 600 / 50 + 2 = 14. An exact fit gives 2, and a step of 0 counts as 1.
    return over < 0 ? 0 : over / std::max(1, step) + 2;
}

// Draws the result once where nothing shows, so that every rectangle the
// pane's painting and scrolling read is computed.
void MeasureResultPaneDrawing(ResultTable& t)
{
    auto probe = platform::Bitmap::Create(1, 1);
    auto dc = platform::DeviceContext::CreateForBitmap(probe);
    if (t.DisplayForm == 2)
        (void)PaintResultTable(*dc);
    else if (ResultCharts* charts = Service<ResultCharts>::Find())
        charts->Draw(*dc, t, {0, 0});
    (void)DrawResultNotes(*dc);
}

} // namespace

platform::HWND ResultPane()
{
    // Needs the window and its view; with either missing, the browser's pane is tried.
    if (AnalysisWindow() != nullptr && AnalysisView() != nullptr)
        return AnalysisView();
    return ResultsBrowser() != nullptr ? ResultsBrowserView() : nullptr;
}

platform::Rect ResultDrawingExtent(const ResultTable& t)
{
    const platform::Rect& drawn = t.DisplayForm == 2 ? t.tableRect : t.graphRect;
    // Starts at 0 rather than at the drawing's left edge, so the margin counts in the range.
    return {0, 0, std::max(drawn.right, t.commentRect.right), std::max(drawn.bottom, t.commentRect.bottom)};
}

ScrollRanges ResultScrollRanges(const platform::Rect& extent, platform::Size client, platform::Size step)
{
    return {ResultPaneScrollRange(extent.Width(), client.cx, step.cx), ResultPaneScrollRange(extent.Height(), client.cy, step.cy)};
}

void SetResultScrollRange(platform::HWND window)
{
    const ResultTable* t = CurrentResult();
    if (window == nullptr || t == nullptr)
        return;
    ResetTableViewScroll(window);
    platform::Rect client;
    (void)platform::GetClientRect(window, &client);
    const ScrollRanges ranges = ResultScrollRanges(ResultDrawingExtent(*t), {client.Width(), client.Height()},
                                                   {TableViewHorizontalStep, TableViewVerticalStep});
    (void)platform::SetScrollRange(window, platform::SB_HORZ, 0, ranges.horizontal, true);
    (void)platform::SetScrollRange(window, platform::SB_VERT, 0, ranges.vertical, true);
}

namespace
{

void RefreshResultPane(platform::HWND pane, int flags)
{
    ResultTable* t = CurrentResult();
    if (pane == nullptr || t == nullptr)
        return;
    // Compared as a whole value: RefreshKeepSelection alone still rebuilds the texts.
    if (flags != RefreshKeepTexts)
    {
        t->StateWord &= ~2u;
        ResetResultNotes();
        UpdateResultTitles();
    }
    // An AND can only clear bits: 15 keeps the four lowest, 8 keeps that one, 0 clears the whole
    // word.
    t->StateWord &= static_cast<unsigned>(flags);
    if (!(flags & RefreshKeepSelection))
        ResetTableSelection(*t);
    if (flags == 0)
        ResetRowHeights();
    // Must come before SetResultScrollRange, which reads the rectangles this drawing leaves in the
    // table.
    MeasureResultPaneDrawing(*t);
    if (pane == AnalysisView())
        UpdateAnalysisButtons(AnalysisWindow());
    SetResultScrollRange(pane);
    (void)platform::InvalidateRect(pane, nullptr, true);
}

} // namespace

void RefreshResultWindow(int flags) { RefreshResultPane(ResultPane(), flags); }

void RefreshAutomaticAnalysis()
{
    // Goes straight to the browser's view, since ResultPane would prefer an open analysis window.
    if (ResultsBrowser() != nullptr)
        RefreshResultPane(ResultsBrowserView(), RefreshKeepTexts);
}

void ResetResultView()
{
    ResultTable* t = CurrentResult();
    if (t == nullptr)
        return;
    // Dropped before the refresh, whose measuring drawing computes the widths again.
    ResetTableColumns();
    ComputeResultTable();
    RefreshResultWindow(0);
    if (t->mapBlock)
        PutLabelsBack(*t->mapBlock);
    t->edited = 0;
}

void MarkResultEdited()
{
    if (ResultTable* t = CurrentResult())
        t->edited = 1;
}

platform::LRESULT ResultPaneProc(platform::HWND window, platform::UINT message, platform::WPARAM wParam,
                                 platform::LPARAM lParam)
{
    switch (message)
    {
    case platform::WM_LBUTTONDOWN:
    case platform::WM_RBUTTONDOWN:
    case platform::WM_MBUTTONDOWN: return 0;
    // Releases bypass the table view too; the default handling turns a right release into a
    // context menu message.
    case platform::WM_LBUTTONUP:
    case platform::WM_RBUTTONUP:
    case platform::WM_MBUTTONUP: return platform::DefWindowProc(window, message, wParam, lParam);
    case platform::WM_LBUTTONDBLCLK:
    case platform::WM_RBUTTONDBLCLK:
    case platform::WM_MBUTTONDBLCLK:
        if (platform::HWND owner = platform::GetParent(window))
            (void)platform::SendMessage(owner, platform::WM_COMMAND, ResultPaneDoubleClickCommand, 0);
        return 0;
    default: return TableViewProc(window, message, wParam, lParam);
    }
}

} // namespace quorin

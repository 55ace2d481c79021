#include "analysis/text/listing/ListingChart.h"

#include "analysis/document/SurveyDocument.h"
#include "analysis/document/answers/AnswerValues.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/transfer/ClipboardTransfer.h"
#include "analysis/tabulation/DisplayProfiles.h"
#include "analysis/tabulation/ResultTable.h"
#include "analysis/tabulation/output/DrawnResultPictures.h"
#include "analysis/tabulation/windows/ResultCharts.h"
#include "analysis/tabulation/windows/ResultTablePaint.h"
#include "analysis/text/listing/ListingCounts.h"
#include "core/Service.h"
#include "core/que/QuestionnaireRecords.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/image/Bitmap.h"
#include "platform/win/Messages.h"
#include "platform/win/Paint.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <algorithm>
#include <memory>

namespace quorin
{

namespace
{

using platform::HWND;

// The result charts' type of vertical bars: grouped bars for a cross table.
constexpr int BarsChartType = 0;
constexpr int ChartDisplayForm = 1;
constexpr int CrossTableKind = 2;

struct ChartState
{
    std::unique_ptr<ResultTable> table = std::make_unique<ResultTable>();
    HWND window = nullptr;
};

ChartState& Chart()
{
    static ChartState state;
    return state;
}

bool IsClosed(int type) { return type == 1 || type == 2 || type == 3 || type == 5; }

double Percent(double part, double base) { return base > 0 ? 100.0 * part / base : 0.0; }

// The look of a cross table's chart, flat bars in two colours, the values shown.
void SetChartProfile(ResultTable& t)
{
    for (int p = 0; p < ProfileSettingCount; p++)
        t.Profile[static_cast<std::size_t>(p)] = DefaultProfileValue(p, CrossTableKind, false);
    t.ThreeD() = 0;
    t.ChartType() = BarsChartType;
    t.DisplayForm = ChartDisplayForm;
}

// Draws the chart on the context, its corner at the charts' margin; the
// extent of what was drawn.
platform::Rect DrawChartOn(platform::DeviceContext& dc)
{
    ResultTable& t = *Chart().table;
    ResultCharts* charts = Service<ResultCharts>::Find();
    if (charts == nullptr || t.RowCount < 2)
        return {};
    charts->Draw(dc, t, {0, 0});
    if (t.graphRect.right > 0 && t.graphRect.bottom > 0)
        return t.graphRect;
    return {ResultDrawingMargin, ResultDrawingMargin, ResultDrawingMargin + ChartFrameWidth,
            ResultDrawingMargin + ChartFrameHeight};
}

void PaintChart(HWND window)
{
    platform::PAINTSTRUCT paint;
    platform::HDC dc = platform::BeginPaint(window, &paint);
    if (dc == nullptr)
        return;
    platform::Rect client;
    platform::GetClientRect(window, &client);
    dc->FillRect(client, platform::MakeColorRef(255, 255, 255));
    (void)DrawChartOn(*dc);
    (void)platform::EndPaint(window, &paint);
}

platform::LRESULT ChartProc(HWND window, platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam)
{
    switch (message)
    {
    case platform::WM_PAINT: PaintChart(window); return 0;
    case platform::WM_DESTROY:
        if (Chart().window == window)
            Chart().window = nullptr;
        return 0;
    default: return platform::DefWindowProc(window, message, wParam, lParam);
    }
}

} // namespace

bool HasListingChart(const SurveyDocument& doc, int question)
{
    return question >= 0 && question < doc.QuestionCount() && IsClosed(doc.Question(question).Type);
}

void FillListingChartTable(SurveyDocument& doc, const ListingCounts& c, const BriefListingSettings& s, ResultTable& t)
{
    t.Kind = CrossTableKind;
    SetChartProfile(t);
    std::vector<int> order = ListingCategoryOrder(c, s);
    // The rows a table holds besides its total row.
    if (order.size() > static_cast<std::size_t>(ResultSlots - 2))
        order.resize(static_cast<std::size_t>(ResultSlots - 2));
    const int rows = static_cast<int>(order.size());
    t.RowCount = rows + 1;
    t.ColumnCount = 3;
    const double gb = ListingGroupBase(c, s), wb = ListingWholeBase(c, s);
    const bool differences = s.chartKind == DifferenceBars;
    for (int r = 1; r <= rows; r++)
    {
        const auto k = static_cast<std::size_t>(order[static_cast<std::size_t>(r - 1)]);
        const double group = Percent(c.group[k], gb), whole = Percent(c.total[k], wb);
        t.Cells[r][1] = differences ? std::max(0.0, group - whole) : group;
        t.Cells[r][2] = differences ? std::max(0.0, whole - group) : whole;
        t.RowLabels[static_cast<std::size_t>(r)] = GetCategoryLabel(doc, c.question, static_cast<int>(k));
        t.RowFlags[static_cast<std::size_t>(r)] = FlagData;
    }
    for (int r = 1; r <= rows; r++)
        for (int col = 1; col <= 2; col++)
        {
            t.Cells[r][3] += t.Cells[r][col];
            t.Cells[t.RowCount][col] += t.Cells[r][col];
            t.Cells[t.RowCount][3] += t.Cells[r][col];
        }
    t.RowLabels[static_cast<std::size_t>(t.RowCount)] = "TOTAL";
    t.RowFlags[static_cast<std::size_t>(t.RowCount)] = FlagTotal;
    t.ColumnHeaders[1] = differences ? "Sur-repr\xE9sentation" : "Local";
    t.ColumnHeaders[2] = differences ? "Sous-repr\xE9sentation" : "Global";
    t.ColumnHeaders[3] = "TOTAL";
    t.ColumnFlags[1] = t.ColumnFlags[2] = FlagData;
    t.ColumnFlags[3] = FlagTotal;
    for (int k = 0; k < ResultSlots; k++)
    {
        t.RowOrder[static_cast<std::size_t>(k)] = k + 1;
        t.ColumnOrder[static_cast<std::size_t>(k)] = k + 1;
    }
    t.subtitle = c.question >= 0 && c.question < doc.QuestionCount() ? doc.Question(c.question).Variable.Get() : "";
    t.graphRect = {};
}

HWND CreateListingChart(HWND dialog, int placeholder)
{
    static const bool registered = [] {
        platform::WNDCLASS c;
        c.style = platform::CS_HREDRAW | platform::CS_VREDRAW;
        c.lpfnWndProc = ChartProc;
        c.hbrBackground = platform::COLOR_WINDOW + 1;
        c.lpszClassName = ListingChartClass;
        return platform::RegisterClass(c) != 0;
    }();
    if (!registered)
        return nullptr;
    platform::Rect r;
    GetDlgItemRect(dialog, placeholder, &r);
    Chart().window = platform::CreateWindowEx(0, ListingChartClass, "", platform::WS_CHILD | platform::WS_BORDER,
                                              r.left, r.top, r.right - r.left, r.bottom - r.top, dialog, nullptr,
                                              nullptr, nullptr);
    return Chart().window;
}

void DrawListingChart(SurveyDocument& doc, const ListingCounts& c, const BriefListingSettings& s)
{
    Chart().table = std::make_unique<ResultTable>();
    FillListingChartTable(doc, c, s, *Chart().table);
    if (Chart().window != nullptr)
        (void)platform::InvalidateRect(Chart().window, nullptr, true);
}

bool TransferListingChart()
{
    // Drawn once where nothing shows to learn its extent, then on white.
    auto probe = platform::Bitmap::Create(1, 1);
    const platform::Rect drawn = DrawChartOn(*platform::DeviceContext::CreateForBitmap(probe));
    if (drawn.right <= 0 || drawn.bottom <= 0)
        return false;
    const int width = std::min(drawn.right + ResultDrawingMargin, MaximumResultPictureSide);
    const int height = std::min(drawn.bottom + ResultDrawingMargin, MaximumResultPictureSide);
    auto picture = platform::Bitmap::Create(width, height);
    if (!picture)
        return false;
    picture->Fill(0xFFFFFFFF);
    {
        auto dc = platform::DeviceContext::CreateForBitmap(picture);
        (void)DrawChartOn(*dc);
        dc->Flush();
    }
    PictureRecord record;
    record.widthExtent = width;
    record.heightExtent = height;
    record.picture = picture;
    CopyResultPicture(record);
    return true;
}

const ResultTable& ListingChartTable() { return *Chart().table; }

HWND ListingChartWindow() { return Chart().window; }

} // namespace quorin

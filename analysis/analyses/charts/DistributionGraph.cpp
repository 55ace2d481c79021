/*
 * Draws lines of local and global shares as horizontal bars in a scrolling child window and copies
 * the same drawing to the clipboard. SetDistributionLines stores the text and marks where each
 * line starts; DistributionLines parses it anew for each drawing, and DrawDistributionChart lays
 * the result out and leaves the chart rectangle in the shared state. The scroll ranges and the
 * picture size come from that rectangle, so a drawing has to come first, and both the refresh and
 * the copy begin with a throwaway one. Dialogs reach these functions through an installed service
 * object.
 */
#include "analysis/analyses/charts/DistributionGraph.h"

#include "analysis/analyses/charts/ChartModel.h"
#include "analysis/document/ScrollSteps.h"
#include "analysis/shell/app/ShellHandlers.h"
#include "analysis/shell/draw/Colors.h"
#include "analysis/shell/util/NumberFormat.h"
#include "analysis/tabulation/TabulationSettings.h"
#include "analysis/tabulation/significance/Significance.h"
#include "analysis/tabulation/windows/DistributionCharts.h"
#include "core/Service.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/Metafile.h"
#include "platform/image/Bitmap.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Messages.h"
#include "platform/win/Paint.h"
#include "platform/win/ScrollBars.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace quorin
{

namespace
{

using platform::Rect;

// "¤" in the program's code page.
const std::string StatisticMark = "\xA4";

constexpr int LocalColour = -7;
constexpr int GlobalColour = -2;
constexpr int OverColour = -1;
constexpr int UnderColour = -5;
constexpr int LabelZoneRight = 200;
constexpr int BarsLength = 250;
// Halfway along the bar zone, which runs from 200 to 450, so that bars of up to 125 units fit on
// either side.
constexpr int DifferenceAxis = 325;

// Splits the first 100 characters at tabs, percent signs and line ends. A label, a tab and
// "12.5%10%" give three fields; a tab after the first percent sign would add an empty field and
// shift the rest by one.
std::vector<std::string> Fields(const std::string& line)
{
    std::vector<std::string> fields;
    std::string field;
    for (char ch : line.substr(0, 100))
    {
        if (ch == '\t' || ch == '%' || ch == '\r' || ch == '\n')
        {
            fields.push_back(field);
            field.clear();
        }
        else
            field += ch;
    }
    if (!field.empty())
        fields.push_back(field);
    return fields;
}

// A missing field counts as 0, and so does one for which the parser stores nothing.
double Number(const std::vector<std::string>& fields, std::size_t k)
{
    if (k >= fields.size())
        return 0.0;
    double value = 0.0;
    (void)ParseNumberText(fields[k].c_str(), &value);
    return value;
}

void BoxInColour(platform::DeviceContext& dc, const Rect& rect, int colour)
{
    const platform::PenHandle pen = SelectColourPen(dc, 1, ChartAxisColour);
    FillPaletteRect(dc, rect, colour);
    (void)dc.SelectPen(pen);
}

// Shows the sign for gains too: 2.5 with one decimal is "+2.5%" before the program's punctuation
// is applied.
std::string SignedPercent(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%+.*f%%", PercentDecimals(), value);
    (void)ApplyNumberPunctuation(text, sizeof text);
    return text;
}

} // namespace

DistributionGraphState& DistributionGraph()
{
    static DistributionGraphState state;
    return state;
}

DistributionLine ReadDistributionLine(const std::string& text, int testScale)
{
    const std::vector<std::string> fields = Fields(text);
    DistributionLine line;
    line.label = fields.empty() ? std::string() : fields[0];
    line.local = Number(fields, 1);
    line.global = Number(fields, 2);
    line.hasStatistic = fields.size() >= 4;
    if (!line.hasStatistic)
        return line;
    line.statistic = Number(fields, 3);
    line.label += StatisticMark + fields[3];
    const int grade = SignificanceClass(line.statistic, testScale);
    // Only classes 0 and 1 count as significant, and the sign then gives the direction: -2.4 in
    // class 1 yields -1.
    if (grade == 0 || grade == 1)
        line.significance = line.statistic > 0.0 ? 1 : line.statistic < 0.0 ? -1 : 0;
    return line;
}

std::vector<DistributionLine> DistributionLines()
{
    const DistributionGraphState& g = DistributionGraph();
    std::vector<DistributionLine> lines;
    for (int i = 0; i < g.lineCount && i < static_cast<int>(g.offsets.size()); i++)
    {
        const int start = g.offsets[static_cast<std::size_t>(i)];
        if (start < 0 || start >= static_cast<int>(g.text.size()))
            break;
        std::size_t end = g.text.find_first_of("\r\n", static_cast<std::size_t>(start));
        // The line ends at its break or at the next offset, whichever comes first; npos is the
        // largest value, so the offset wins when no break is found. The closing -1 is never above
        // start and is ignored here.
        if (i + 1 < static_cast<int>(g.offsets.size()) && g.offsets[static_cast<std::size_t>(i + 1)] > start)
            end = std::min(end, static_cast<std::size_t>(g.offsets[static_cast<std::size_t>(i + 1)]));
        const std::string line = g.text.substr(static_cast<std::size_t>(start), end == std::string::npos ? std::string::npos : end - start);
        if (line.empty())
            break;
        lines.push_back(ReadDistributionLine(line, g.testScale));
    }
    return lines;
}

DistributionLayout DrawDistributionChart(platform::DeviceContext& dc)
{
    MeasureChartFonts(&dc);
    DistributionGraphState& g = DistributionGraph();
    const std::vector<DistributionLine> lines = DistributionLines();
    (void)dc.SelectFont(GetChartFont(ChartFont::Label));
    const int u = std::max(1, ChartTextWidth(dc, "i "));
    // Takes off the 4 units that the metric adds, leaving the bare text height for the bars.
    const int h = Charts().metrics.labelLine - 4;
    DistributionLayout out;
    double largest = 0.0;
    for (const DistributionLine& line : lines)
        largest = std::max(largest, std::abs(line.local - line.global));
    // The floor of 10 keeps small differences small: if the largest is 2 points, its bar fills a
    // fifth of the half axis and not all of it.
    out.largestDifference = largest <= 10.0 ? 10.0 : largest;
    const int n = static_cast<int>(lines.size());
    const int r = u + 2 * h;
    const int left = g.origin.x, top = g.origin.y;
    // The pair mode adds a row for the legend. With u 6, h 11 and three lines, r is 28 and the
    // height 3 * 28 + 28 = 112, against 3 * 28 + 6 = 90 in the difference mode.
    out.chart = Rect{left, top, left + u + 490, top + n * r + (g.differenceMode ? u : r)};
    const platform::PenHandle pen = SelectColourPen(dc, 1, ChartAxisColour);
    const platform::BrushHandle hollow = dc.SelectBrush(platform::GetStockBrush(platform::NULL_BRUSH));
    dc.Rectangle(out.chart.left, out.chart.top, out.chart.right, out.chart.bottom);
    (void)dc.SelectBrush(hollow);
    if (g.differenceMode)
        DrawLine(dc, left + DifferenceAxis, top + u, left + DifferenceAxis, out.chart.bottom - u);
    else
        DrawLine(dc, left + LabelZoneRight, top + u, left + LabelZoneRight, out.chart.bottom - r);
    for (int i = 0; i < n; i++)
    {
        const DistributionLine& line = lines[static_cast<std::size_t>(i)];
        const int y = top + u + i * r;
        const int colour = line.significance == 1 ? OverColour : line.significance == -1 ? UnderColour : ChartAxisColour;
        out.labelColours.push_back(colour);
        (void)dc.SelectFont(GetChartFont(line.significance != 0 ? ChartFont::LabelBold : ChartFont::Label));
        const platform::ColorRef text = dc.SetTextColor(GetPaletteColor(colour));
        const std::size_t mark = line.label.find(StatisticMark);
        const Rect box{left + u, y, left + LabelZoneRight, y + r};
        const unsigned middle = platform::DT_SINGLELINE | platform::DT_VCENTER;
        DrawChartText(dc, line.label.substr(0, mark), box, platform::DT_LEFT | middle);
        if (mark != std::string::npos)
            DrawChartText(dc, line.label.substr(mark + StatisticMark.size()), box, platform::DT_RIGHT | middle);
        (void)dc.SetTextColor(text);
        (void)dc.SelectFont(GetChartFont(ChartFont::Label));
        if (!g.differenceMode)
        {
            // A share of 40 gives 100 units; the list keeps this value uncut, while the drawn end
            // is cut to a whole unit.
            const double localLength = line.local / 100.0 * BarsLength;
            const int localEnd = left + LabelZoneRight + static_cast<int>(localLength);
            BoxInColour(dc, Rect{left + LabelZoneRight, y, localEnd, y + h}, LocalColour);
            DrawChartText(dc, PercentText(line.local), Rect{localEnd + u, y, localEnd + u + 40, y + h}, platform::DT_LEFT | middle);
            const int globalEnd = left + LabelZoneRight + static_cast<int>(line.global / 100.0 * BarsLength);
            // Starting one unit higher puts the top outline of this bar on the bottom outline of
            // the local one, since GDI leaves out a rectangle's bottom edge.
            BoxInColour(dc, Rect{left + LabelZoneRight, y + h - 1, globalEnd, y + 2 * h - 1}, GlobalColour);
            DrawChartText(dc, PercentText(line.global), Rect{globalEnd + u, y + h - 1, globalEnd + u + 40, y + 2 * h - 1},
                          platform::DT_LEFT | middle);
            out.barLengths.push_back(localLength);
            continue;
        }
        const double d = line.local - line.global;
        // The largest difference takes half the bar zone: with a maximum of 10, a difference of -6
        // gives 6 / 10 * 250 * 0.5 = 75 units.
        const double length = std::abs(d) / out.largestDifference * BarsLength * 0.5;
        out.barLengths.push_back(length);
        const int inset = (h + u) / 2;
        const int extent = static_cast<int>(length);
        // Equal shares come here too, with a bar of no length. The figure stands on the side of
        // the axis away from the bar, so the two do not overlap.
        if (line.local <= line.global)
        {
            BoxInColour(dc, Rect{left + DifferenceAxis + 1 - extent, y + inset, left + DifferenceAxis + 1, y + r - inset}, UnderColour);
            DrawChartText(dc, SignedPercent(d), Rect{left + DifferenceAxis + 1 + u, y, left + DifferenceAxis + 1 + u + 40, y + r},
                          platform::DT_LEFT | middle);
        }
        else
        {
            BoxInColour(dc, Rect{left + DifferenceAxis, y + inset, left + DifferenceAxis + extent, y + r - inset}, OverColour);
            DrawChartText(dc, SignedPercent(d), Rect{left + DifferenceAxis - u - 80, y, left + DifferenceAxis - u, y + r},
                          platform::DT_RIGHT | middle);
        }
    }
    if (!g.differenceMode)
    {
        int x = left + u;
        const int y = top + u + n * r + u / 2;
        for (auto [colour, word] : {std::pair{LocalColour, PaperText(975, "LOCAL")}, {GlobalColour, PaperText(976, "GLOBAL")}})
        {
            BoxInColour(dc, Rect{x, y, x + h, y + h}, colour);
            x += h + u;
            DrawChartText(dc, word, Rect{x, y - 2, x + ChartTextWidth(dc, word) + 2, y + h + 2}, platform::DT_LEFT | platform::DT_SINGLELINE);
            x += ChartTextWidth(dc, word) + u;
        }
    }
    (void)dc.SelectPen(pen);
    g.chartRect = out.chart;
    return out;
}

int DistributionScrollRange(int chart, int client, int unit)
{
    // Whole units only: a chart of 496 in a client area of 400 with unit 10 gives 9 + 2 = 11. A
    // chart smaller by less than a unit still has quotient 0 and so a range of 2.
    const int quotient = (chart - client) / std::max(1, unit);
    return quotient < 0 ? 0 : quotient + 2;
}

void SetDistributionScrollRanges(platform::HWND window)
{
    DistributionGraphState& g = DistributionGraph();
    Rect client{};
    (void)platform::GetClientRect(window, &client);
    const int horizontal = DistributionScrollRange(g.chartRect.Width(), client.Width(), g.horizontalUnit);
    const int vertical = DistributionScrollRange(g.chartRect.Height(), client.Height(), g.verticalUnit);
    (void)platform::SetScrollRange(window, platform::SB_HORZ, 0, horizontal, false);
    (void)platform::SetScrollRange(window, platform::SB_VERT, 0, vertical, false);
    // A shorter chart can leave the old position beyond the new range, so it is pulled back before
    // the scroll bars show it.
    g.horizontalPosition = std::min(g.horizontalPosition, horizontal);
    g.verticalPosition = std::min(g.verticalPosition, vertical);
    (void)platform::SetScrollPos(window, platform::SB_HORZ, g.horizontalPosition, true);
    (void)platform::SetScrollPos(window, platform::SB_VERT, g.verticalPosition, true);
}

namespace
{

bool EnsureDistributionClass()
{
    platform::WNDCLASS existing;
    // Registering the same class name twice would fail, so a class already known counts as
    // success.
    if (platform::GetClassInfo(DistributionWindowClass, &existing))
        return true;
    platform::WNDCLASS c;
    c.style = platform::CS_HREDRAW | platform::CS_VREDRAW;
    c.lpfnWndProc = DistributionWindowProc;
    c.hbrBackground = platform::COLOR_WINDOW + 1;
    c.lpszClassName = DistributionWindowClass;
    return platform::RegisterClass(c) != 0;
}

} // namespace

platform::HWND CreateDistributionWindow(platform::HWND parent, int controlId)
{
    if (!EnsureDistributionClass())
        return nullptr;
    Rect area{0, 0, 400, 300};
    if (platform::HWND control = platform::GetDlgItem(parent, controlId))
    {
        (void)platform::GetWindowRect(control, &area);
        // GetWindowRect answers in screen coordinates, but a child window is placed in its
        // parent's client coordinates.
        platform::Point corners[2] = {{area.left, area.top}, {area.right, area.bottom}};
        (void)platform::MapWindowPoints(nullptr, parent, corners, 2);
        area = Rect{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
    }
    DistributionGraph().window = platform::CreateWindowEx(
        0, DistributionWindowClass, "", platform::WS_CHILD | platform::WS_VISIBLE | platform::WS_BORDER | platform::WS_HSCROLL | platform::WS_VSCROLL,
        area.left, area.top, area.Width(), area.Height(), parent, nullptr, nullptr, nullptr);
    return DistributionGraph().window;
}

platform::LRESULT DistributionWindowProc(platform::HWND window, platform::UINT message, platform::WPARAM wParam,
                                         platform::LPARAM lParam)
{
    DistributionGraphState& g = DistributionGraph();
    switch (message)
    {
    case platform::WM_CREATE: g.window = window; return 0;
    // Only the window held in the state clears it, so the end of an older window does not lose the
    // handle of a newer one.
    case platform::WM_DESTROY:
        // The host dialog's end takes the window with it.
        if (g.window == window)
            g.window = nullptr;
        return 0;
    case platform::WM_PAINT:
    {
        platform::PAINTSTRUCT paint;
        // Moving the window origin scrolls the drawing: at position 3 with unit 10, the chart
        // point at x 30 falls on the left edge.
        if (platform::HDC dc = platform::BeginPaint(window, &paint))
        {
            (void)dc->SetWindowOrg(g.horizontalPosition * g.horizontalUnit, g.verticalPosition * g.verticalUnit);
            (void)DrawDistributionChart(*dc);
        }
        (void)platform::EndPaint(window, &paint);
        return 0;
    }
    case platform::WM_HSCROLL:
    case platform::WM_VSCROLL:
    {
        const bool horizontal = message == platform::WM_HSCROLL;
        int& position = horizontal ? g.horizontalPosition : g.verticalPosition;
        (void)ScrollWindowPosition(window, horizontal ? platform::SB_HORZ : platform::SB_VERT, position,
                                   platform::LOWORD(wParam), static_cast<std::int16_t>(platform::HIWORD(wParam)));
        return 0;
    }
    case platform::WM_LBUTTONDOWN:
    case platform::WM_RBUTTONDOWN:
    case platform::WM_MBUTTONDOWN:
    case platform::WM_LBUTTONDBLCLK:
    case platform::WM_RBUTTONDBLCLK:
    case platform::WM_MBUTTONDBLCLK: return 0;
    default: return platform::DefWindowProc(window, message, wParam, lParam);
    }
}

void RefreshDistributionWindow()
{
    DistributionGraphState& g = DistributionGraph();
    // A one-pixel bitmap is enough, since this drawing only serves to refresh the metrics and the
    // chart rectangle. It runs even without a window.
    auto probe = platform::Bitmap::Create(1, 1);
    auto dc = platform::DeviceContext::CreateForBitmap(probe);
    (void)DrawDistributionChart(*dc);
    if (g.window == nullptr)
        return;
    (void)platform::InvalidateRect(g.window, nullptr, true);
    SetDistributionScrollRanges(g.window);
}

PictureRecord* CopyDistributionPicture()
{
    DistributionGraphState& g = DistributionGraph();
    bool& recording = Charts().recordingPicture;
    const bool was = recording;
    // Makes MeasureChartFonts return at once, so both passes use the screen's metrics; the former
    // value is put back before rendering.
    recording = true;
    {
        // The first metafile is thrown away; it is drawn for the chart rectangle, whose spacing
        // unit comes from text measured in a metafile context.
        auto measure = platform::Metafile::Create(1, 1);
        auto dc = platform::DeviceContext::CreateForMetafile(measure);
        (void)DrawDistributionChart(*dc);
    }
    const int width = std::max(1, g.chartRect.Width() + 1), height = std::max(1, g.chartRect.Height() + 1);
    auto picture = platform::Metafile::Create(width, height);
    {
        // Equal window and viewport extents record the chart at one to one, with the chart's
        // origin moved to the picture's corner.
        auto dc = platform::DeviceContext::CreateForMetafile(picture);
        (void)dc->SetMapMode(platform::MM_ANISOTROPIC);
        (void)dc->SetWindowOrg(g.origin.x, g.origin.y);
        (void)dc->SetWindowExt(width, height);
        (void)dc->SetViewportExt(width, height);
        (void)DrawDistributionChart(*dc);
    }
    recording = was;
    auto bitmap = picture->Render();
    // Returns before the kept picture and the clipboard are touched.
    if (!bitmap)
        return nullptr;
    g.picture = PictureRecord{};
    g.picture.mapMode = platform::MM_ANISOTROPIC;
    g.picture.widthExtent = width;
    g.picture.heightExtent = height;
    g.picture.picture = bitmap;
    CopyMetafilePictureToClipboard(g.picture, true);
    // Points into the shared state, so the next copy overwrites the record.
    return &g.picture;
}

void SetDistributionLines(const std::string& text, bool differenceMode, int testScale)
{
    DistributionGraphState& g = DistributionGraph();
    g.text = text;
    g.offsets.clear();
    // Empty lines get no offset, as DistributionLines stops at the first empty one. An a, two CR
    // LF pairs and a b give the offsets 0 and 5.
    for (std::size_t start = 0; start < text.size();)
    {
        const std::size_t end = text.find('\n', start);
        if (end != start && text[start] != '\r')
            g.offsets.push_back(static_cast<int>(start));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    g.lineCount = static_cast<int>(g.offsets.size());
    g.offsets.push_back(-1);
    g.differenceMode = differenceMode;
    g.testScale = testScale;
    g.horizontalPosition = 0;
    g.verticalPosition = 0;
}

namespace
{

// Holds no state of its own. Show stores the lines before refreshing, because the refresh measures
// them.
class ProgramDistributionCharts : public DistributionCharts
{
public:
    platform::HWND Create(platform::HWND dialog, int control) override { return CreateDistributionWindow(dialog, control); }
    void Show(const std::string& lines, bool differences, int significanceScale) override
    {
        SetDistributionLines(lines, differences, significanceScale);
        RefreshDistributionWindow();
    }
    bool Copy() override { return CopyDistributionPicture() != nullptr; }
};

} // namespace

void InstallDistributionWindow()
{
    Handlers().viewProcedures[DistributionWindowClass] = DistributionWindowProc;
    // Static because Install is handed a pointer, which has to outlast this call.
    static ProgramDistributionCharts charts;
    Service<DistributionCharts>::Install(&charts);
}

} // namespace quorin

/*
 * Prints the current result on a single page, from the printer question to the drawing.
 * PrintCurrentResult asks for the printer, disables the active view, opens the progress dialog and
 * runs the job; the job hands its context to DrawPrintPage, which derives the geometry and calls
 * LayOutPrintPage. There the drawings are measured at screen size from (0, 0), given boxes, then
 * drawn again scaled into them. The current result, the print setup, the colour table and the
 * view's own drawing are shared program state used during the layout.
 */
#include "analysis/analyses/output/PrintResult.h"

#include "analysis/analyses/output/PrinterChoice.h"
#include "analysis/analyses/output/PrinterText.h"
#include "analysis/analyses/output/PrintProgress.h"
#include "analysis/shell/app/ShellHandlers.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/shell/ShellMessages.h"
#include "analysis/shell/settings/Settings.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/shell/util/Dates.h"
#include "analysis/tabulation/ResultTable.h"
#include "analysis/tabulation/output/ResultTransfer.h"
#include "analysis/tabulation/windows/ResultCharts.h"
#include "analysis/tabulation/windows/ResultTablePaint.h"
#include "analysis/tabulation/windows/TableView.h"
#include "analysis/shell/draw/Colors.h"
#include "analysis/shell/transfer/ClipboardTransfer.h"
#include "core/Service.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/image/Bitmap.h"
#include "platform/print/PrintJob.h"
#include "platform/win/Windows.h"
#include "ui/sys/RichTextPrinter.h"

#include <algorithm>
#include <cmath>

namespace quorin
{

namespace
{

constexpr int ScreenDpi = 96;
// Only sizes the date box: as wide as the longest date form.
constexpr const char* DateSample = "bolobolo 13 Janvier 1993";

// The chart of the current result, drawn at the origin on a context that
// keeps nothing: its place (graphRect) from (0, 0), empty without a chart.
platform::Rect MeasureResultChart(ResultTable& t)
{
    ResultCharts* charts = Service<ResultCharts>::Find();
    if (charts == nullptr || !KindHasCharts(t.Kind))
        return {};
    // One pixel is enough: the chart is drawn for the graphRect it leaves in the table, not for
    // its picture.
    auto bitmap = platform::Bitmap::Create(1, 1);
    auto dc = platform::DeviceContext::CreateForBitmap(bitmap);
    charts->Draw(*dc, t, {0, 0});
    if (t.graphRect.IsEmpty())
        return {};
    return {0, 0, t.graphRect.right, t.graphRect.bottom};
}

// A drawing of the size drawn (from (0, 0)) mapped onto place, a rectangle
// in the context's logical units: what is drawn lands at the context's own
// resolution. The place in device pixels, since the preview draws the page
// under a mapping of its own.
template <typename Draw>
void DrawScaledInto(platform::DeviceContext& dc, const platform::Rect& drawn, const platform::Rect& place, Draw draw)
{
    // Converted before the mapping changes, because the conversion depends on the mapping in
    // force. A drawing of 400 by 200 put into a place of 1600 by 800 device pixels then gets 4
    // pixels per unit both ways. Extents are kept at 1 or more, so an empty drawing or place can't
    // give a zero extent.
    const platform::Rect target = dc.LogicalToDevice(place);
    const int saved = dc.SaveDC();
    (void)dc.SetMapMode(platform::MM_ANISOTROPIC);
    (void)dc.SetWindowOrg(0, 0);
    (void)dc.SetWindowExt(std::max(1, drawn.right), std::max(1, drawn.bottom));
    (void)dc.SetViewportOrg(target.left, target.top);
    (void)dc.SetViewportExt(std::max(1, target.Width()), std::max(1, target.Height()));
    draw();
    (void)dc.RestoreDC(saved);
}

// The chart drawn by its drawer into place, at the context's resolution.
void DrawResultChartInto(platform::DeviceContext& dc, ResultTable& t, const platform::Rect& drawn,
                         const platform::Rect& place)
{
    if (ResultCharts* charts = Service<ResultCharts>::Find())
        DrawScaledInto(dc, drawn, place, [&] { charts->Draw(dc, t, {0, 0}); });
}

// Black and white ("Couleurs" unchecked): palette fills hatched on the whole
// page, every interface colour the one fixed colour while the table and the
// chart draw; both put back when the page is laid out.
class PageColours
{
public:
    // The hatch mode in force is remembered here and put back by the destructor, so the object has
    // to live until the last drawing of the page is done.
    explicit PageColours(bool coloursOff) : off(coloursOff), hatch(ColorTable().hatchMode)
    {
        ColorTable().hatchMode = off;
    }
    ~PageColours()
    {
        ColorTable().hatchMode = hatch;
        ColorTable().plainDisplay = false;
    }
    PageColours(const PageColours&) = delete;
    PageColours& operator=(const PageColours&) = delete;
    template <typename Draw> void DrawContent(Draw draw) const
    {
        // Switched on around the content alone; the header and the commentary are drawn outside
        // it.
        ColorTable().plainDisplay = off;
        draw();
        ColorTable().plainDisplay = false;
    }
    // The crossed rectangles of the preview without the real content.
    platform::ColorRef FrameColour() const { return GetPaletteColor(off ? -10 : -1); }

private:
    bool off;
    bool hatch;
};

void CrossedRectangle(platform::DeviceContext& dc, const platform::Rect& r, platform::ColorRef colour)
{
    const platform::PenHandle pen = platform::CreatePen(platform::PS_SOLID, 1, colour);
    const platform::PenHandle before = dc.SelectPen(pen);
    dc.Rectangle(r.left, r.top, r.right, r.bottom);
    dc.MoveTo(r.left, r.top);
    dc.LineTo(r.right, r.bottom);
    dc.MoveTo(r.right, r.top);
    dc.LineTo(r.left, r.bottom);
    (void)dc.SelectPen(before);
}

// Null both when no drawing is installed and when the installed one yields no bitmap;
// LayOutPrintPage then falls back on the table and the chart.
std::shared_ptr<platform::Bitmap> ViewDrawing()
{
    const auto& drawing = OwnDrawingOfTheView();
    return drawing ? drawing() : nullptr;
}

} // namespace

std::function<std::shared_ptr<platform::Bitmap>()>& OwnDrawingOfTheView()
{
    static std::function<std::shared_ptr<platform::Bitmap>()> drawing;
    return drawing;
}

platform::Rect MeasureResultTable()
{
    auto bitmap = platform::Bitmap::Create(1, 1);
    auto dc = platform::DeviceContext::CreateForBitmap(bitmap);
    return PaintResultTable(*dc, {0, 0});
}

void DrawResultTableInto(platform::DeviceContext& dc, const platform::Rect& drawn, const platform::Rect& place)
{
    DrawScaledInto(dc, drawn, place, [&] { (void)PaintResultTable(dc, {0, 0}); });
}

// Millimetres become pixels at 25.4 mm to the inch: at 600 dpi a margin of 10 mm is 236.2, rounded
// to 236, and a page 4800 pixels wide is printable from 236 to 4564. The density ratio is then 600
// / 96 = 6.25. A resolution below 1 counts as 1.
PrintGeometry ComputePrinterGeometry(const platform::DeviceContext& dc, int marginMm)
{
    PrintGeometry g;
    const int dpi = std::max(1, dc.Dpi());
    g.page = {0, 0, dc.GetDeviceCaps(platform::HORZRES), dc.GetDeviceCaps(platform::VERTRES)};
    g.margin = static_cast<int>(std::lround(dpi * marginMm / 25.4));
    g.printable = {g.margin, g.margin, g.page.right - g.margin, g.page.bottom - g.margin};
    g.densityRatio = static_cast<double>(dpi) / ScreenDpi;
    return g;
}

// Works from the outside in: measure the drawings, drop the options that have nothing to show,
// write the header at the top and the commentary at the bottom, then share what remains between
// table and chart. The order matters, since LayOutContent needs the options already narrowed and
// the area already reduced by the texts.
ContentBoxes LayOutPrintPage(platform::DeviceContext& dc, const platform::Rect& a, unsigned options,
                             double densityRatio, int margin, bool realContent, int fontDpi)
{
    ResultTable* t = CurrentResult();
    const PageColours colours(ThePrintSetup().coloursOff);
    const std::shared_ptr<platform::Bitmap> own = t != nullptr ? ViewDrawing() : nullptr;
    // The view's own drawing travels as the chart: the chart option is turned on even if it was
    // unchecked, the table is turned off, and the bitmap's size becomes the chart's rectangle.
    if (own)
        options = (options | PrintChart) & ~PrintTable;
    const platform::Rect tableRect = t != nullptr && !own ? MeasureResultTable() : platform::Rect{};
    const platform::Rect chartRect = own ? platform::Rect{0, 0, own->Width(), own->Height()}
                                 : t != nullptr ? MeasureResultChart(*t)
                                                : platform::Rect{};
    if (tableRect.IsEmpty())
        options &= ~PrintTable;
    if (chartRect.IsEmpty())
        options &= ~PrintChart;

    const PrinterFonts fonts = MakePrinterFonts(fontDpi > 0 ? fontDpi : dc.Dpi());
    const int hH = PrinterLineHeight(dc, fonts.bold), hT = PrinterLineHeight(dc, fonts.text), hL = PrinterLineHeight(dc, fonts.label);
    const platform::FontHandle before = dc.SelectFont(fonts.label);
    (void)dc.SetBkMode(platform::TRANSPARENT);
    // Height used from the top of the area: one label line without a header, otherwise two label
    // lines plus the height of the wrapped title. With hL = 20 and a title 60 high, y0 is 100.
    int y0 = hL;
    if (options & PrintHeader)
    {
        y0 = 2 * hL;
        if (options & PrintDate)
        {
            const int w = dc.GetTextExtent(DateSample).cx;
            platform::Rect date{a.right - w, a.top + hL, a.right, a.top + 2 * hL};
            (void)dc.DrawText(FormatPrintedDate(), date, platform::DT_RIGHT | platform::DT_SINGLELINE);
        }
        platform::Rect name{a.left, a.top + hL, a.left + dc.GetTextExtent(PrintApplicationName).cx, a.top + 2 * hL};
        (void)dc.DrawText(PrintApplicationName, name, platform::DT_SINGLELINE);
        (void)dc.SelectFont(fonts.bold);
        y0 += WrappedPrinterText(dc, PrintedSurveyTitle(), {a.left, a.top + 2 * hL, a.right, a.top + 2 * hL + 2 * hH},
                          platform::DT_CENTER, true);
        (void)dc.SelectFont(fonts.label);
    }
    int c = 0, n = 0;
    if ((options & PrintComments) && t != nullptr)
    {
        // The commentary shown under the result at the bottom, the title
        // lines (at most four) under the header.
        c = WrappedPrinterText(dc, t->Notes, a, 0, false);
        (void)WrappedPrinterText(dc, t->Notes, {a.left, a.bottom - c, a.right, a.bottom}, 0, true);
        platform::Rect notes{a.left, a.top + y0 + hL, a.right, a.top + y0 + hL + 4 * hT};
        // The title lines count for four text lines at most, and the label line left above them is
        // added afterwards, even for an empty title. With hT = 25 and hL = 20, a title measuring
        // 130 is cut to 100 and n becomes 120.
        n = std::min(WrappedPrinterText(dc, t->Title, notes, 0, false), 4 * hT);
        if (!t->Title.empty())
            (void)dc.DrawText(t->Title, notes, platform::DT_WORDBREAK);
        n += hL;
    }
    (void)dc.SelectFont(before);

    const platform::Rect k{a.left, a.top + y0 + n, a.right, a.bottom - c};
    const ContentBoxes boxes = LayOutContent(k, tableRect, chartRect, options, margin);
    const platform::Rect tableTarget = FitIntoBox(tableRect.right, tableRect.bottom, boxes.table, densityRatio);
    const platform::Rect chartTarget = FitIntoBox(chartRect.Width(), chartRect.Height(), boxes.chart, densityRatio);
    if ((options & PrintTable) && realContent)
        colours.DrawContent([&] { DrawResultTableInto(dc, tableRect, tableTarget); });
    else if (options & PrintTable)
        CrossedRectangle(dc, tableTarget, colours.FrameColour());
    if ((options & PrintChart) && realContent)
        colours.DrawContent(
            [&]
            {
                // The result can't be null here: without one both rectangles are empty, and the
                // chart option was cleared above.
                if (own)
                    dc.DrawBitmap(*own, chartTarget);
                else
                    DrawResultChartInto(dc, *t, chartRect, chartTarget);
            });
    else if (options & PrintChart)
        CrossedRectangle(dc, chartTarget, colours.FrameColour());
    return boxes;
}

void DrawPrintPage(platform::DeviceContext& dc)
{
    const PrintSetup& setup = ThePrintSetup();
    const PrintGeometry g = ComputePrinterGeometry(dc, setup.marginMm);
    (void)LayOutPrintPage(dc, ComputePrintArea(g.printable, setup.options), setup.options, g.densityRatio, g.margin);
}

namespace
{

// How the job ended; PrintCurrentResult turns these into 1, 0 and -1, with a message for the
// failure alone.
enum class PageJobOutcome
{
    Printed,
    Stopped,
    Failed,
};

// The one page of the current result; "Stop" is looked at once the document
// is started and once the page is drawn, before the page goes out.
PageJobOutcome PrintResultPage(const platform::PrintSettings& settings, PrintProgress& progress)
{
    platform::PrintJob job;
    // No document is open if this fails, so there is nothing to abort; every later exit except
    // Printed goes through AbortDoc.
    if (job.StartDoc(settings) != platform::PrintError::None)
        return PageJobOutcome::Failed;
    if (progress.StopRequested())
    {
        job.AbortDoc();
        return PageJobOutcome::Stopped;
    }
    platform::DeviceContext* dc = job.StartPage();
    if (dc == nullptr)
    {
        job.AbortDoc();
        return PageJobOutcome::Failed;
    }
    DrawPrintPage(*dc);
    if (progress.StopRequested())
    {
        job.AbortDoc();
        return PageJobOutcome::Stopped;
    }
    if (job.EndPage() != platform::PrintError::None || job.EndDoc() != platform::PrintError::None)
    {
        job.AbortDoc();
        return PageJobOutcome::Failed;
    }
    return PageJobOutcome::Printed;
}

platform::HWND ActiveViewWindow()
{
    const auto& getActiveView = Handlers().survey.getActiveView;
    return getActiveView ? getActiveView() : nullptr;
}

} // namespace

int PrintCurrentResult()
{
    if (CurrentResult() == nullptr)
        return 0;
    PrintDialog* dialog = Service<PrintDialog>::Find();
    PrintQuestion question;
    question.minPage = question.maxPage = 1;
    question.toPage = 1;
    question.settings = LoadChosenPrinter();
    if (dialog == nullptr || !dialog->Ask(question))
        return 0;
    KeepChosenPrinter(question.settings);
    platform::PrintSettings settings = question.settings;
    // The page range from the dialog is overwritten in the job's copy, after the answer itself was
    // kept for the next print.
    settings.firstPage = 1;
    settings.lastPage = 0;
    // The view whose result prints takes no input until the page is out.
    const platform::HWND view = ActiveViewWindow();
    // Remembered so that a view that was already disabled before the print isn't enabled at the
    // end.
    const bool disabled = view != nullptr && platform::IsWindowEnabled(view);
    if (disabled)
        (void)platform::EnableWindow(view, false);
    PageJobOutcome outcome = PageJobOutcome::Failed;
    {
        // The block closes the progress dialog before the view is enabled again and before a
        // failure message appears.
        PrintProgress progress(TranslateScreenText(FrenchText("Impression en cours")));
        outcome = PrintResultPage(settings, progress);
    }
    // StopRequested dispatches messages for other windows too, so the view may be gone by now.
    if (disabled && platform::IsWindow(view))
        (void)platform::EnableWindow(view, true);
    if (outcome == PageJobOutcome::Printed)
        return 1;
    if (outcome == PageJobOutcome::Stopped)
        return 0;
    static const std::string failed = FrenchText("L'impression a échoué.");
    ShowShellMessage(0, failed.c_str(), {}, MessageIcon::Warning);
    return -1;
}

} // namespace quorin

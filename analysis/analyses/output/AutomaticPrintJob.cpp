/*
 * Prints the chosen result tables as one job, laying them out twice with the same code: on a small
 * bitmap to know how many pages to offer, then on the printer's own context once the job has
 * started. The tables are not kept: measuring and drawing each make an element's table the current
 * result again through PrepareAutomaticElement. PaginateJob sets each element's size, page and
 * position, and DrawJobPage draws the elements of one page from them. The user can stop between
 * pages, which aborts the whole job.
 */
#include "analysis/analyses/output/AutomaticPrintJob.h"

#include "analysis/analyses/output/PrintLayout.h"
#include "analysis/analyses/output/PrintPagination.h"
#include "analysis/analyses/output/PrintProgress.h"
#include "analysis/analyses/output/PrinterChoice.h"
#include "analysis/analyses/output/PrintResult.h"
#include "analysis/analyses/output/PrinterText.h"
#include "analysis/shell/util/Dates.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/tabulation/ResultTable.h"
#include "analysis/tabulation/SurveyDescription.h"
#include "analysis/tabulation/counting/CountingPass.h"
#include "analysis/tabulation/windows/AnalysisWindow.h"
#include "core/Service.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/image/Bitmap.h"
#include "platform/print/PaperSizes.h"
#include "platform/print/PrintJob.h"
#include "ui/sys/RichTextPrinter.h"

#include <algorithm>
#include <cmath>

namespace quorin
{

namespace
{

// Kinds pass between AutomaticElement and PrintElement without conversion, so their values must
// agree.
static_assert(PrintElementRecap == AutomaticSummaryElement && PrintElementGroup == AutomaticGroupElement &&
              PrintElementFlat == 1 && PrintElementCross == 2);

// Sizes are in units of the context measured on, so a layout made for one context does not suit
// another. Print sets the geometry and PaginateJob renews the rest, except omitTitles.
struct JobLayout
{
    PrintGeometry geometry;
    PrinterFonts fonts;
    int hT = 0, hL = 0;
    int header = 0; // the height of the job's header above the first table
    bool omitTitles = false;
    std::vector<PrintElement> elements;
};

// The element's table as the current result; its height measured.
bool MeasureElement(platform::DeviceContext& dc, const JobLayout& job, PrintElement& e)
{
    if (!PrepareAutomaticElement({e.index, e.kind}))
        return false;
    const ResultTable* t = CurrentResult();
    const int width = job.geometry.printable.Width();
    // Only the width matters here: the text is wrapped to it and its height returned. DrawElement
    // wraps to the same width, so both passes break the lines alike.
    const platform::Rect measure{0, 0, width, 1};
    const platform::FontHandle before = dc.SelectFont(job.fonts.label);
    int h = job.omitTitles ? 0 : WrappedPrinterText(dc, t->Title, measure, 0, false);
    const int top = h + job.hL;
    e.source = MeasureResultTable();
    // The table is brought to the printer's density, then shrunk if too wide, never enlarged
    // further. With a source 1000 wide and 300 high, a ratio of 5 and 4000 printable, wide is
    // 5000, fit 0.8, the target 4000 by 1200 and the scale 4.
    const double ratio = job.geometry.densityRatio;
    // At least 1, so that a table without width does not divide by 0.
    const double wide = std::max(1.0, std::round(e.source.right * ratio));
    const double fit = std::min(1.0, width / wide);
    const int targetWidth = static_cast<int>(std::lround(wide * fit));
    const int targetHeight = static_cast<int>(std::lround(std::round(e.source.bottom * ratio) * fit));
    e.scale = fit * ratio;
    // Relative to the element's own top left corner; the page position and the centring are added
    // when drawing.
    e.target = {0, top, targetWidth, top + targetHeight};
    h = top + targetHeight;
    if (!job.omitTitles)
        h += WrappedPrinterText(dc, t->Notes, measure, 0, false);
    (void)dc.SelectFont(before);
    // One label line separates the title from the table, and this second one keeps the element
    // apart from the next.
    e.height = job.hL + h;
    return true;
}

// Measures every table (those that cannot be made are left out), the
// header going with the first; the page count.
int PaginateJob(platform::DeviceContext& dc, JobLayout& job, const std::vector<AutomaticElement>& tables)
{
    // Fonts depend on the context's resolution, so they and every height below are made anew at
    // each call.
    job.fonts = MakePrinterFonts(dc.Dpi());
    job.hT = PrinterLineHeight(dc, job.fonts.text);
    job.hL = PrinterLineHeight(dc, job.fonts.label);
    // From the top: an empty label line, the line with the name and date, the title, then a text
    // line of space above and below the description. DrawJobHeader uses the same offsets, so the
    // two must change together.
    job.header = 3 * job.hL + 2 * job.hT;
    // With the legends, the survey's description follows the header.
    if (!job.omitTitles)
    {
        const platform::FontHandle before = dc.SelectFont(job.fonts.label);
        job.header += WrappedPrinterText(dc, SurveyDescriptionComment(EngineSurvey()),
                                         {0, 0, job.geometry.printable.Width(), 1}, 0, false);
        (void)dc.SelectFont(before);
    }
    job.elements.clear();
    for (const AutomaticElement& table : tables)
    {
        PrintElement e;
        e.index = table.index;
        e.kind = table.kind;
        if (MeasureElement(dc, job, e))
            job.elements.push_back(e);
    }
    if (job.elements.empty())
        return 0;
    // The header is part of the first element, so pagination cannot separate them; its table moves
    // down by the same amount.
    job.elements.front().height += job.header;
    job.elements.front().target.Offset(0, job.header);
    return PaginatePrintElements(job.elements, job.geometry.margin, job.geometry.printable.Height());
}

void DrawJobHeader(platform::DeviceContext& dc, const JobLayout& job, int y)
{
    const platform::Rect& p = job.geometry.printable;
    const platform::FontHandle before = dc.SelectFont(job.fonts.label);
    platform::Rect line{p.left, y + job.hL, p.right, y + 2 * job.hL};
    (void)dc.DrawText(PrintApplicationName, line, platform::DT_LEFT | platform::DT_SINGLELINE);
    platform::Rect date{p.left + p.Width() / 2, line.top, p.right, line.bottom};
    (void)dc.DrawText(FormatPrintedDate(), date, platform::DT_RIGHT | platform::DT_SINGLELINE);
    (void)dc.SelectFont(job.fonts.bold);
    platform::Rect title{p.left, y + 2 * job.hL, p.right, y + job.header};
    (void)dc.DrawText(PrintedSurveyTitle(), title, platform::DT_CENTER | platform::DT_SINGLELINE);
    if (!job.omitTitles)
    {
        (void)dc.SelectFont(job.fonts.label);
        (void)WrappedPrinterText(dc, SurveyDescriptionComment(EngineSurvey()),
                                 {p.left, y + 3 * job.hL + job.hT, p.right, y + job.header}, 0, true);
    }
    (void)dc.SelectFont(before);
}

void DrawElement(platform::DeviceContext& dc, const JobLayout& job, const PrintElement& e, bool first)
{
    // Makes the table again, which must come out as it was measured for the stored rectangles to
    // fit it.
    if (!PrepareAutomaticElement({e.index, e.kind}))
        return;
    const ResultTable* t = CurrentResult();
    const platform::Rect& p = job.geometry.printable;
    if (first)
        DrawJobHeader(dc, job, e.y);
    const platform::FontHandle before = dc.SelectFont(job.fonts.label);
    (void)dc.SetBkMode(platform::TRANSPARENT);
    // The title starts below the header on the first element. The table's place needs no such
    // shift, as PaginateJob has already moved its target.
    const int top = e.y + (first ? job.header : 0);
    if (!job.omitTitles)
        (void)WrappedPrinterText(dc, t->Title, {p.left, top, p.right, e.y + e.height}, 0, true);
    platform::Rect place = e.target;
    // Centres the table across the printable width: 3000 on 4000 leaves 500 on each side.
    place.Offset(p.left + (p.Width() - e.target.Width()) / 2, e.y);
    DrawResultTableInto(dc, e.source, place);
    if (!job.omitTitles)
        (void)WrappedPrinterText(dc, t->Notes, {p.left, place.bottom, p.right, e.y + e.height}, 0, true);
    (void)dc.SelectFont(before);
}

void DrawJobPage(platform::DeviceContext& dc, const JobLayout& job, int page)
{
    // The header goes with the first element of the job, not of the printed range, so a range that
    // starts after that element's page has no header.
    for (std::size_t i = 0; i < job.elements.size(); i++)
        if (job.elements[i].page == page)
            DrawElement(dc, job, job.elements[i], i == 0);
}

} // namespace

// Gives the number of pages output, 0 when there is nothing to print or the user cancels or stops,
// and -1 when printing fails.
int AutomaticPrintJob::Print(int families, bool omitTitles)
{
    PrintDialog* dialog = Service<PrintDialog>::Find();
    if (dialog == nullptr)
        return 0;
    EnsureQuestionCounts();
    const std::vector<AutomaticElement> tables = ListAutomaticElements(families);
    const int marginMm = ThePrintSetup().marginMm;
    JobLayout job;
    job.omitTitles = omitTitles;
    PrintQuestion question;
    question.settings = LoadChosenPrinter();
    // The pages offered are counted on the kept paper; the chosen one counts them again.
    job.geometry = PaperGeometry(question.settings, marginMm);
    // A bitmap's context at the chosen resolution allows measuring before any job exists, so
    // cancelling the dialog leaves nothing to abort.
    auto measuring = platform::DeviceContext::CreateForBitmap(platform::Bitmap::Create(1, 1), question.settings.dpi);
    int offered = 0;
    {
        PrintProgress preparing(std::string(), false);
        offered = PaginateJob(*measuring, job, tables);
    }
    // Measuring leaves the last table as the current result; it is closed before the dialog opens.
    CloseResultTable();
    if (offered < 1)
        return 0;
    question.minPage = 1;
    question.maxPage = offered;
    question.fromPage = 1;
    question.toPage = offered;
    if (!dialog->Ask(question))
        return 0;
    KeepChosenPrinter(question.settings);
    platform::PrintSettings settings = question.settings;
    // The pages asked for are chosen by the loop below, so the job itself is not given the range.
    settings.firstPage = 1;
    settings.lastPage = 0;
    platform::PrintJob printer;
    if (printer.StartDoc(settings) != platform::PrintError::None)
        return -1;
    platform::DeviceContext& dc = *printer.GetDeviceContext();
    // The layout is made again on the real context, since the user may have chosen another printer
    // or paper. The page count can then differ from the one offered, so the range is settled after
    // it.
    job.geometry = ComputePrinterGeometry(dc, marginMm);
    int pages = 0;
    {
        PrintProgress preparing(std::string(), false);
        pages = PaginateJob(dc, job, tables);
    }
    const PrintPageRange range = question.pageRange ? ChoosePrintPages(question.fromPage, question.toPage, pages)
                                                    : PrintPageRange{1, pages};
    // An empty range counts as a failure: the loop does not run, the job is aborted and the result
    // is -1.
    bool printed = range.from <= range.to;
    bool stopped = false;
    {
        PrintProgress progress(PrintProgressText(range.from, range));
        for (int page = range.from; printed && !stopped && page <= range.to; page++)
        {
            progress.SetText(PrintProgressText(page, range));
            platform::DeviceContext* pageDc = printer.StartPage();
            printed = pageDc != nullptr;
            if (printed)
                DrawJobPage(*pageDc, job, page);
            printed = printed && printer.EndPage() == platform::PrintError::None;
            // Not tested after the last page: by then everything is drawn and the job is allowed
            // to finish. stopRequested may be unset, hence the test before the call.
            stopped = page < range.to && (progress.StopRequested() || (stopRequested && stopRequested()));
        }
    }
    CloseResultTable();
    if (!printed || stopped)
    {
        printer.AbortDoc();
        // A stop asked for by the user gives 0, a page that could not be started or ended gives
        // -1.
        return stopped && printed ? 0 : -1;
    }
    // Read while the job is still open, before EndDoc closes it.
    const int output = printer.GetOutputPageCount();
    return printer.EndDoc() == platform::PrintError::None ? output : -1;
}

void InstallAutomaticPrinting()
{
    // Static because the service is given its address and uses it after this function returns.
    static AutomaticPrintJob job;
    Service<AutomaticPrinter>::Install(&job);
}

} // namespace quorin

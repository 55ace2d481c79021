/*
 * Prints sheets page by page at 300 dots per inch. View::Print prints one view's sheet in a job of
 * its own, while ReportSheetPrinter keeps one job open across several sheets; both draw through
 * PrintViewPage. Callers fill CurrentPrintRequest before View::Print, and both ways leave in
 * PrintingStopped whether the print was refused, cancelled or broken off. A form's identity may
 * change for the length of a print, so View::Print notes it at the start and writes it back after
 * the job.
 */
#include "shell/view/ViewPrint.h"

#include "core/Service.h"
#include "objects/RenderFlags.h"
#include "platform/print/PrintJob.h"
#include "sheets/Sheet.h"
#include "study/StudyServices.h"
#include "shell/view/View.h"
#include "ui/sys/PrintFailure.h"
#include "ui/draw/DC.h"
#include "ui/sys/RichTextPrinter.h"

#include <algorithm>
#include <memory>

namespace
{

constexpr int ViewPrintDpi = 300;
// Sheet units to the inch: 96 of them become 300 printer pixels, so a length of 48 prints as 150.
constexpr int ViewReferenceDpi = 96;

std::string& DirectPrintFile()
{
    static std::string path;
    return path;
}

// The identity questions of a printed form with reading marks; false refuses the print.
bool PrepareFormIdentity(Sheet& sheet, int& savedIdentity)
{
    // Other sheets, and forms for which this call returns false, print without a question.
    if (sheet.kind != 4 || !sheet.scanner || !sheet.UpdateReadingFrameId(true, -1))
        return true;
    FormPrintQuestions::Identity answer = FormPrintQuestions::Identity::Replace;
    // An identity of 0 is replaced without asking.
    if (sheet.scannerId != 0)
        answer = Service<FormPrintQuestions>::Get().AskIdentity(sheet);
    switch (answer)
    {
    case FormPrintQuestions::Identity::Cancel: return false;
    case FormPrintQuestions::Identity::Retain:
    {
        // This print only takes the next number of the counter.
        SheetSettings& settings = Service<SheetSettings>::Get();
        // savedIdentity is left alone, so View::Print puts the old identity back after the job.
        // With the counter at 41, this print takes 41 and the counter moves to 42.
        sheet.scannerId = settings.GetLastFormNumber();
        settings.SetLastFormNumber(sheet.scannerId + 1);
        return true;
    }
    case FormPrintQuestions::Identity::Replace:
        (void)sheet.UpdateReadingFrameId(false, -1);
        // The new identity is to stay with the sheet: it is marked as modified, and savedIdentity
        // takes the new value so that the later restore keeps it.
        sheet.modified = true;
        savedIdentity = sheet.scannerId;
        return true;
    }
    return true;
}

void PrintViewPage(Sheet& sheet, platform::DeviceContext& device, int page, int record)
{
    (void)sheet.Recalculate(false);
    const platform::Rect area = sheet.GetFullPageRect(page);
    DC dc(device);
    // The page's own top-left corner goes to the device's origin, wherever the page lies on the
    // sheet.
    dc.SetMapping({area.left, area.top, area.left + ViewReferenceDpi, area.top + ViewReferenceDpi},
                  {0, 0, ViewPrintDpi, ViewPrintDpi});
    // As the preview draws it: the page's texts at the size the screen measured them.
    dc.SetGdiPlusMode(sheet.UsesAntiAliasing());
    dc.SetFontWorldResolution(ViewReferenceDpi);
    // Must come before the paint calls and last until they are done.
    ScopedOutputRendering printing;
    sheet.PaintReadingFrame(dc, record, page);
    sheet.PaintBackground(dc, page);
    sheet.PaintMaskObjects(dc, record, page, false);
    sheet.PaintObjects(dc, area, record, -1, false);
}

// One print job across the sheets of a report.
class ReportSheetPrinter : public SheetPrinter
{
public:
    bool PrintSheet(Sheet& sheet, int firstPage, int lastPage, bool continuation) override
    {
        (void)sheet.Recalculate(false);
        const int pages = std::max(sheet.pageCount, 1);
        // Pages count from 0 and a negative first page means the whole sheet. With 5 pages, 1 to 9
        // becomes 1 to 4, and 3 to 1 becomes 3 to 3.
        const int first = firstPage < 0 ? 0 : std::min(firstPage, pages - 1);
        const int last = firstPage < 0 || lastPage < 0 ? pages - 1 : std::clamp(lastPage, first, pages - 1);
        // A continuation goes on in the open job without a new question. With no job open, it
        // starts one like a first sheet.
        if (!continuation || !job)
        {
            ResetPageCounter();
            if (!Start(sheet))
            {
                PrintingStopped() = true;
                return false;
            }
        }
        sheet.DeselectAll();
        for (int page = first; page <= last; ++page)
        {
            platform::DeviceContext* device = job->StartPage();
            if (!device)
                return Stop();
            PrintViewPage(sheet, *device, page, -1);
            if (job->EndPage() != platform::PrintError::None)
                return Stop();
        }
        // The job stays open for the next sheet; ResetPageCounter ends the document, so it has to
        // follow the last one.
        return true;
    }
    void ResetPageCounter() override
    {
        if (job)
            (void)job->EndDoc();
        job.reset();
    }

private:
    // The print question once for the whole report; false when it was cancelled.
    bool Start(Sheet& sheet)
    {
        PrintQuestion question;
        question.maxPage = std::max(sheet.pageCount, 1);
        // Paper and orientation come from the first sheet and serve the whole job.
        question.settings.paperCode = sheet.paper;
        question.settings.orientation = sheet.orientation;
        question.settings.dpi = ViewPrintDpi;
        question.settings.outputFile = DirectPrintFile();
        PrintDialog* dialog = Service<PrintDialog>::Find();
        // Without an installed dialog the print counts as cancelled.
        if (!dialog || !dialog->Ask(question))
            return false;
        // The question's page range is the first view's: the report prints every view whole.
        question.settings.firstPage = 1;
        question.settings.lastPage = 0;
        PrintingStopped() = false;
        job = std::make_unique<platform::PrintJob>();
        if (job->StartDoc(question.settings) == platform::PrintError::None)
            return true;
        job.reset();
        return false;
    }
    bool Stop()
    {
        // With the job gone, a later continuation finds none and asks again.
        job.reset();
        PrintingStopped() = true;
        return false;
    }

    std::unique_ptr<platform::PrintJob> job;
};

} // namespace

void InstallReportSheetPrinter()
{
    // Static, because the service is given a pointer to it, which must stay valid after this
    // function returns.
    static ReportSheetPrinter printer;
    Service<SheetPrinter>::Install(&printer);
}

SheetPrintRequest& CurrentPrintRequest()
{
    static SheetPrintRequest request;
    return request;
}

bool& PrintingStopped()
{
    static bool stopped = false;
    return stopped;
}

void SetDirectPrintFile(const std::string& path) { DirectPrintFile() = path; }
const std::string& GetDirectPrintFile() { return DirectPrintFile(); }

bool View::Print()
{
    EndEdit(false);
    PrintingStopped() = false;
    int savedIdentity = sheet->scannerId;
    // A copy, so that a change to the shared request during the questions below does not affect
    // this print.
    const SheetPrintRequest request = CurrentPrintRequest();
    // The identity question comes first, and a refusal there skips the form check. The check is
    // also skipped when one record is asked for.
    if (!PrepareFormIdentity(*sheet, savedIdentity) ||
        (sheet->kind == 4 && sheet->scanner && request.record < 0 && !Service<FormPrintQuestions>::Get().CheckForm(*sheet)))
    {
        PrintingStopped() = true;
        return false;
    }
    (void)sheet->Recalculate(false);
    PrintQuestion question;
    question.maxPage = std::max(sheet->pageCount, 1);
    // The request counts pages from 0 and the question from 1: page 2 gives 3 to 3, and a negative
    // page gives 1 to the page count.
    question.fromPage = request.page < 0 ? 1 : request.page + 1;
    question.toPage = request.page < 0 ? sheet->pageCount : request.page + 1;
    question.pageRange = request.page >= 0;
    question.settings.paperCode = sheet->paper;
    question.settings.orientation = sheet->orientation;
    question.settings.dpi = ViewPrintDpi;
    question.settings.outputFile = DirectPrintFile();
    // A direct print uses the question as filled in above.
    if (!request.direct)
    {
        PrintDialog* dialog = Service<PrintDialog>::Find();
        if (!dialog || !dialog->Ask(question))
        {
            PrintingStopped() = true;
            sheet->scannerId = savedIdentity;
            return false;
        }
    }
    // Taken after the dialog, which may have changed the range.
    question.settings.firstPage = question.fromPage;
    question.settings.lastPage = question.toPage;
    sheet->DeselectAll();
    platform::PrintJob job;
    platform::PrintError failure = job.StartDoc(question.settings);
    // Pages are started and ended from 1, even those before the range, but painted only from
    // fromPage. For 3 to 4 the job sees four pages, and sheet pages 2 and 3 are drawn.
    for (int page = 1; failure == platform::PrintError::None && page <= question.toPage; ++page)
    {
        platform::DeviceContext* device = job.StartPage();
        if (!device)
        {
            failure = platform::PrintError::WriteFailed;
            break;
        }
        if (page >= question.fromPage)
            PrintViewPage(*sheet, *device, page - 1, request.record);
        failure = job.EndPage();
    }
    // The document is ended only when every page went well, so an earlier failure is the one
    // reported.
    if (failure == platform::PrintError::None)
        failure = job.EndDoc();
    // A direct print asks nothing: when it cannot reach the printer, the user is told why.
    const bool printed = ReportPrintFailure(failure);
    if (!printed)
        PrintingStopped() = true;
    // After Replace this is the new identity; otherwise it is the one the sheet had before the
    // print.
    sheet->scannerId = savedIdentity;
    return printed;
}

/*
 * Runs a print job as a PDF written page by page, either to the caller's file or to a temporary
 * one that is sent to the printer at the end. The order is StartDoc, then StartPage and EndPage
 * for each page, then EndDoc; calls out of order are refused. The context marks a started job: it
 * exists from a successful StartDoc until EndDoc or AbortDoc. Pages outside the requested range
 * are still counted and measured, but never reach the document.
 */
#include "platform/print/PrintJob.h"

#include "platform/gdi/DeviceContext.h"
#include "platform/print/PaperSizes.h"

#include <cstdlib>
#include <unistd.h>

namespace platform
{

struct PrintJob::State
{
    PrintSettings settings;
    std::unique_ptr<DeviceContext> context;
    std::string file;       // the PDF being written
    bool temporary = false; // file made for the printer, removed at the end
    bool pageOpen = false;
    bool pageOutput = false; // the open page goes to the document
    int pageNumber = 0;
    int outputPages = 0;
    int jobId = 0;
};

namespace
{

bool ValidSettings(const PrintSettings& s)
{
    // A lastPage of 0 means no upper limit; otherwise it may equal firstPage for a single page.
    return s.firstPage >= 1 && (s.lastPage == 0 || s.lastPage >= s.firstPage) && s.copies >= 1 && s.copies <= 999
        && s.dpi >= 72 && s.dpi <= 2400 && s.marginX >= 0 && s.marginY >= 0
        && (s.orientation == PaperOrientationPortrait || s.orientation == PaperOrientationLandscape);
}

// A private file for a printer job, under $TMPDIR or /tmp.
std::string MakeTemporaryPdf()
{
    const char* folder = std::getenv("TMPDIR");
    std::string pattern = std::string(folder && folder[0] == '/' ? folder : "/tmp") + "/print-XXXXXX.pdf";
    // The 4 is the length of ".pdf", which mkstemps must leave alone while it replaces the X's.
    // The file is created here, so its name is already taken when the PDF is written.
    const int fd = ::mkstemps(pattern.data(), 4);
    if (fd < 0)
        return {};
    ::close(fd);
    return pattern;
}

} // namespace

PrintJob::PrintJob() : state(std::make_unique<State>()) {}

PrintJob::~PrintJob()
{
    // A job dropped without EndDoc leaves no partial PDF behind.
    if (IsStarted())
        AbortDoc();
}

PrintError PrintJob::StartDoc(const PrintSettings& settings)
{
    if (IsStarted())
        return PrintError::OutOfOrder;
    if (!ValidSettings(settings))
        return PrintError::BadSettings;
    // Built aside and moved in only on success, so a failed StartDoc leaves the previous job's
    // counts and printer job number readable. Success starts them again from zero.
    State fresh;
    fresh.settings = settings;
    fresh.temporary = settings.outputFile.empty();
    fresh.file = fresh.temporary ? MakeTemporaryPdf() : settings.outputFile;
    if (fresh.file.empty())
        return PrintError::CannotCreate;
    const PaperSize paper = GetPaperSize(settings.paperCode, settings.orientation);
    PrintPage page;
    page.dpi = settings.dpi;
    page.paperWidthMm10 = paper.width;
    page.paperHeightMm10 = paper.height;
    page.offsetX = settings.marginX;
    page.offsetY = settings.marginY;
    fresh.context = DeviceContext::CreateForPdf(fresh.file, page);
    if (!fresh.context)
    {
        // Only our own empty file is removed; a file the caller named is left alone.
        if (fresh.temporary)
            ::unlink(fresh.file.c_str());
        return PrintError::CannotCreate;
    }
    *state = std::move(fresh);
    return PrintError::None;
}

bool PrintJob::IsStarted() const { return state->context != nullptr; }

int PrintJob::GetPageNumber() const { return state->pageNumber; }

bool PrintJob::IsPageInRange(int page) const
{
    const PrintSettings& s = state->settings;
    return page >= s.firstPage && (s.lastPage == 0 || page <= s.lastPage);
}

bool PrintJob::IsPastRange() const
{
    // With pages 2 to 3 this turns true once page 3 has ended, which tells the caller to stop
    // producing pages.
    return state->settings.lastPage != 0 && state->pageNumber >= state->settings.lastPage && !state->pageOpen;
}

int PrintJob::GetOutputPageCount() const { return state->outputPages; }

DeviceContext* PrintJob::GetDeviceContext() const { return state->context.get(); }

int PrintJob::GetPrinterJobId() const { return state->jobId; }

DeviceContext* PrintJob::StartPage()
{
    if (!IsStarted() || state->pageOpen)
        return nullptr;
    // Counts every page, in range or not: with firstPage 3 the first page put out has number 3,
    // while outputPages becomes 1.
    ++state->pageNumber;
    state->pageOutput = IsPageInRange(state->pageNumber);
    // Outside a page the printer context measures but does not paint, which
    // is what a page outside the range needs.
    if (state->pageOutput && !state->context->StartPage())
        return nullptr;
    state->pageOpen = true;
    return state->context.get();
}

PrintError PrintJob::EndPage()
{
    if (!IsStarted() || !state->pageOpen)
        return PrintError::OutOfOrder;
    // Closed before the write is tried, so after a failure EndDoc does not end the same page
    // again.
    state->pageOpen = false;
    if (!state->pageOutput)
        return PrintError::None;
    if (!state->context->EndPage())
        return PrintError::WriteFailed;
    ++state->outputPages;
    return PrintError::None;
}

PrintError PrintJob::EndDoc()
{
    if (!IsStarted())
        return PrintError::OutOfOrder;
    if (state->pageOpen)
    {
        const PrintError ended = EndPage();
        if (ended != PrintError::None)
        {
            AbortDoc();
            return ended;
        }
    }
    // A document whose pages all fell outside the range is dropped, not printed empty.
    if (state->outputPages == 0)
    {
        AbortDoc();
        return PrintError::NoPages;
    }
    if (!state->context->EndDoc())
    {
        AbortDoc();
        return PrintError::WriteFailed;
    }
    // The context goes before the file is handed on, and from here the job no longer counts as
    // started.
    state->context.reset();
    PrintError result = PrintError::None;
    if (state->temporary)
    {
        // The PDF must exist during this call and is removed after it, whatever the result; a
        // failed send cannot be repeated without a new StartDoc.
        result = SendToPrinter(state->file, state->settings, &state->jobId);
        ::unlink(state->file.c_str());
    }
    state->file.clear();
    return result;
}

// Deletes the output even when the caller named the file. Does nothing when no job is started, so
// a second call is harmless.
void PrintJob::AbortDoc()
{
    if (!IsStarted())
        return;
    // Finish the surface before the file goes, so nothing writes it later.
    (void)state->context->EndDoc();
    state->context.reset();
    ::unlink(state->file.c_str());
    state->file.clear();
    state->pageOpen = false;
}

} // namespace platform

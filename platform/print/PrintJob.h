#pragma once

#include "platform/gdi/Forward.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

// One print job: pages drawn through a printer device context onto a PDF
// surface; at the end the file is kept where asked or handed to the print
// system and removed.
namespace platform
{

enum class PrintError
{
    None,
    BadSettings,    // paper, range, copies or resolution out of bounds
    CannotCreate,   // the PDF file could not be made
    OutOfOrder,     // a page call in the wrong state
    WriteFailed,    // the surface failed while drawing or finishing
    NoPages,        // nothing was printed (the range lay beyond the document)
    NoPrinter,      // the print system has no such printer (or no default one)
    PrinterRefused, // the print system did not take the job
    Cancelled,
};

struct PrintSettings
{
    std::string documentName = "Document"; // UTF-8, the job title the print system shows
    int paperCode = 9;    // Windows paper code; unknown codes print on A4
    int orientation = 1;  // 1 portrait, 2 landscape
    int firstPage = 1;    // pages counted from 1
    int lastPage = 0;     // 0: up to the end of the document
    int copies = 1;
    int dpi = 300;        // device pixels per inch of the page's context
    int marginX = 0;      // unprintable margin in device pixels (PHYSICALOFFSETX)
    int marginY = 0;
    // Where the PDF is kept (UTF-8 path). Empty: the job goes to the printer below.
    std::string outputFile;
    // The print system's printer; empty: its default printer.
    std::string printerName;
    // The printer's properties (the print system's keywords); empty: what
    // the printer does by default. sides: "one-sided",
    // "two-sided-long-edge", "two-sided-short-edge"; colorMode: "color",
    // "monochrome".
    std::string sides;
    std::string colorMode;
};

class PrintJob
{
public:
    PrintJob();
    ~PrintJob(); // an unfinished job is abandoned (AbortDoc)
    PrintJob(const PrintJob&) = delete;
    PrintJob& operator=(const PrintJob&) = delete;

    [[nodiscard]] PrintError StartDoc(const PrintSettings& settings);
    // Starts the next page and gives the context to draw it with. A page
    // outside the range is formatted like the others but not output: the
    // context measures as usual and its drawing is dropped. Null when no
    // document is started or a page is already open.
    DeviceContext* StartPage();
    [[nodiscard]] PrintError EndPage();
    // Ends the document: the file is written, and for a printer job handed to
    // the print system. NoPages when no page was output.
    [[nodiscard]] PrintError EndDoc();
    // Drops the document and its file.
    void AbortDoc();

    bool IsStarted() const;
    // The number of the page now open or last ended (0 before the first).
    int GetPageNumber() const;
    // Whether a page number lies in the range.
    bool IsPageInRange(int page) const;
    // True once the range's last page has been ended: later pages are never output.
    bool IsPastRange() const;
    int GetOutputPageCount() const;
    // The context of the document (also between pages), null when none.
    DeviceContext* GetDeviceContext() const;
    // The job id the print system gave, 0 for a file.
    int GetPrinterJobId() const;

private:
    struct State;
    std::unique_ptr<State> state;
};

// Hands a finished PDF file to the print system as a job with the paper,
// orientation and copies of the settings. jobId gets the system's id.
[[nodiscard]] PrintError SendToPrinter(const std::string& pdfFile, const PrintSettings& settings, int* jobId);
// The options a printer job is sent with: media, copies, the document's
// format, then the sides and colour mode when the settings choose them.
std::vector<std::pair<std::string, std::string>> PrinterJobOptions(const PrintSettings& settings);
// The print system's printers and its default one ("" when none).
std::vector<std::string> ListPrinters();
std::string GetDefaultPrinter();

} // namespace platform

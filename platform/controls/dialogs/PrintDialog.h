#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/print/PrintJob.h"
#include "platform/win/WinTypes.h"

// The print dialog: the print system's printers and "Fichier PDF" (whose
// path is asked on OK), the chosen printer's properties ("Propriétés..."),
// the page range (all, from-to within the document's pages, the
// selection), the number of copies, the paper and orientation.

namespace platform {

constexpr DWORD PD_ALLPAGES = 0x0;
constexpr DWORD PD_SELECTION = 0x1;   // in: start on the selection; out: it was chosen
constexpr DWORD PD_PAGENUMS = 0x2;    // in: start on the page range; out: it was chosen
constexpr DWORD PD_NOSELECTION = 0x4; // no selection to print
constexpr DWORD PD_NOPAGENUMS = 0x8;  // no page range
constexpr DWORD PD_PRINTTOFILE = 0x20; // in: start on the PDF file; out: the job goes to settings.outputFile
constexpr DWORD PD_DISABLEPRINTTOFILE = 0x80000; // no "Fichier PDF"

struct PRINTDLG
{
    HWND hwndOwner = nullptr;
    DWORD Flags = 0;
    // The range shown (in) and chosen (out, with PD_PAGENUMS), within
    // nMinPage..nMaxPage; a record with nMinPage > nMaxPage is refused.
    int nFromPage = 1;
    int nToPage = 1;
    int nMinPage = 1;
    int nMaxPage = 1;
    // In: the printer (empty: the default one), paper, orientation and copies
    // shown first, and a proposed PDF path (UTF-8). Out on OK: the choice,
    // firstPage and lastPage set from the range (1 and 0 for all pages or the
    // selection), outputFile the PDF's path or empty for a printer.
    PrintSettings settings;
};

// True when the user chose to print (the record holds the choice); false on
// cancel or for a wrong record, changing nothing.
[[nodiscard]] bool PrintDlg(PRINTDLG* print);

// The printers offered and the one chosen when the record names none.
struct PrinterChoice
{
    std::vector<std::string> printers;
    std::string defaultPrinter;
};
// Where the printers come from: null is the print system. Tests give their own.
void SetPrintDialogPrinters(std::function<PrinterChoice()> source);

// For tests of other folders: while set, PrintDlg calls it instead of the
// dialog with a copy of the record. True is OK and copies it back; false is
// cancel. Null brings the real dialog back.
void SetPrintDialogAnswer(std::function<bool(PRINTDLG&)> answer);

// The text of the choice that prints to a PDF file.
constexpr const char* PdfPrinterName = "Fichier PDF";

// The controls of the dialog, for tests that drive it.
constexpr int PrintIdPrinter = 0x473; // drop-down list of the printers
constexpr int PrintIdProperties = 0x401; // "Propriétés...": the chosen printer's properties
constexpr int PrintIdAll = 0x420;     // radio buttons of the range
constexpr int PrintIdSelection = 0x421;
constexpr int PrintIdPages = 0x422;
constexpr int PrintIdFrom = 0x480;
constexpr int PrintIdTo = 0x481;
constexpr int PrintIdCopies = 0x482;
constexpr int PrintIdPaper = 0x471;   // drop-down list (item data: the paper code)
constexpr int PrintIdPortrait = 0x42A;
constexpr int PrintIdLandscape = 0x42B;

} // namespace platform

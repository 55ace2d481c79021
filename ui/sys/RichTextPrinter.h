#pragma once

#include "core/Service.h"
#include "core/text/String.h"
#include "platform/print/PrintJob.h"
#include "platform/win/WinTypes.h"

#include <string>
#include <vector>

// Printing a plain text as a document: an optional centred title on page 1,
// the text wrapped to the printable width, and "n / N" footers when it takes
// more than one page. The page count is found by laying the text out once on
// the default printer before the print question offers the page range.

// The print question: the pages offered, the range chosen, and where the job goes.
struct PrintQuestion
{
    int minPage = 1;
    int maxPage = 65535;
    bool pageRange = false; // false: all pages
    int fromPage = 1;
    int toPage = 65535;
    platform::PrintSettings settings;
};

class PrintDialog
{
public:
    virtual ~PrintDialog() = default;
    // False when the user cancels.
    virtual bool Ask(PrintQuestion& question) = 0;
};

// The print question is asked by Service<PrintDialog>. Optional on purpose: a
// program without a desktop cancels every print.

// What a print did, page by page of the output.
struct RichTextPrintResult
{
    bool cancelled = false;
    int pageCount = 0;                // pages of the whole document
    std::vector<int> printedPages;    // numbers of the pages output
    std::vector<std::string> footers; // the footer of each page output ("" when none)
};

// tabSetting 0: default stops every half inch; n > 0: the first min(n, 32)
// of tabPositions (screen pixels); n < 0: 32 stops every -n screen pixels.
// False when the job failed; a cancelled question prints nothing and is not a failure.
// The print question starts on the printer and paper of start when given.
[[nodiscard]] bool PrintRichText(const String& text, const String& title, const String& faceName, int size,
                                 int tabSetting, const int* tabPositions, platform::HWND parent,
                                 RichTextPrintResult* result = nullptr, const platform::PrintSettings* start = nullptr);

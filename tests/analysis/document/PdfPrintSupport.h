#pragma once

#include "ui/sys/RichTextPrinter.h"

#include <fstream>
#include <sstream>
#include <string>

// The print question answered with a PDF file of the test, a page range or
// all pages; what was offered is kept.
class PdfPrintDialog : public PrintDialog
{
public:
    bool Ask(PrintQuestion& question) override
    {
        asked = question;
        question.settings.outputFile = output;
        question.pageRange = from > 0;
        question.fromPage = from;
        question.toPage = to;
        return true;
    }
    std::string output;
    int from = 0;
    int to = 0;
    PrintQuestion asked;
};

inline int CountPdfPages(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    const std::string pdf = content.str();
    int pages = 0;
    for (std::size_t at = pdf.find("/Type /Page"); at != std::string::npos; at = pdf.find("/Type /Page", at + 1))
        if (pdf.compare(at, 12, "/Type /Pages") != 0)
            pages++;
    return pages;
}

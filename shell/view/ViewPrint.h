#pragma once

#include <string>

class Sheet;

// What PrintSheet asks of the view's print: the record to print for (-1
// none), the page (from 0, -1 all) and whether the print dialog is skipped.
struct SheetPrintRequest
{
    int record = -1;
    int page = -1;
    bool direct = false;
};
SheetPrintRequest& CurrentPrintRequest();
// Set when a print was refused or stopped before its last page; callers
// printing a series stop on it.
bool& PrintingStopped();

// The questions a printed form with reading marks asks before it prints:
// whether to replace its reading configuration, and the form check.
// Installed by the program as Service<FormPrintQuestions> (required when
// such a form prints).
class FormPrintQuestions
{
public:
    enum class Identity
    {
        Replace,
        Retain,
        Cancel,
    };
    virtual ~FormPrintQuestions() = default;
    // "Impression pour lecture automatique", asked when the form has an identity already.
    virtual Identity AskIdentity(Sheet& sheet) = 0;
    // The form analysis in its print-check mode; false when cancelled.
    virtual bool CheckForm(Sheet& sheet) = 0;
};

// The views of a report printed as one job (Service<SheetPrinter>): the print
// question is asked for the first view; every view after it (continuation)
// goes into the same job, so that the pages follow on through the whole
// report; ResetPageCounter ends the job.
void InstallReportSheetPrinter();

// Where direct prints go: a PDF file (UTF-8 path), or the print system when
// empty. A hook of headless runs and tests; a program leaves it empty.
void SetDirectPrintFile(const std::string& path);
const std::string& GetDirectPrintFile();

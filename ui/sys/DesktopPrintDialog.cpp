/*
 * Asks the print question through the platform's print dialog, copying the question in and, only
 * on OK, the answers back out.
 */
#include "ui/sys/DesktopPrintDialog.h"

#include <algorithm>

#include "platform/controls/dialogs/PrintDialog.h"

bool DesktopPrintDialog::Ask(PrintQuestion& question)
{
    platform::PRINTDLG print;
    print.hwndOwner = owner;
    // The rich text has no selection of its own to print.
    print.Flags = platform::PD_NOSELECTION | (question.pageRange ? platform::PD_PAGENUMS : 0);
    print.nMinPage = question.minPage;
    print.nMaxPage = question.maxPage;
    // std::clamp needs an upper bound not below the lower one. With a minimum of 1 and a maximum
    // of 0, the bound becomes 1 and both pages are 1.
    print.nFromPage = std::clamp(question.fromPage, question.minPage, std::max(question.minPage, question.maxPage));
    print.nToPage = std::clamp(question.toPage, question.minPage, std::max(question.minPage, question.maxPage));
    print.settings = question.settings;
    if (!platform::PrintDlg(&print))
        return false;
    question.pageRange = (print.Flags & platform::PD_PAGENUMS) != 0;
    question.fromPage = print.nFromPage;
    question.toPage = print.nToPage;
    question.settings = print.settings;
    return true;
}

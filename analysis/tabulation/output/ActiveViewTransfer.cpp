/*
 * Copies, converts to text, prints or sends to the report what the active view shows. Most
 * requests go through a map from view kind to a set of functions, which InstallTableViewTransfers
 * must fill first; a view without an entry is left alone. In the table windows a visible list of
 * answers takes the place of the table.
 */
#include "analysis/tabulation/output/ActiveViewTransfer.h"

#include "analysis/document/listing/TextTransfer.h"
#include "analysis/document/opening/SurveyState.h"
#include "analysis/shell/transfer/ReportOutput.h"
#include "analysis/shell/transfer/WordProcessorLink.h"
#include "analysis/tabulation/ResultTable.h"
#include "analysis/tabulation/generalised/GeneralisedWindow.h"
#include "analysis/tabulation/output/ResultTransfer.h"
#include "analysis/tabulation/windows/ResultsBrowser.h"
#include "platform/win/Windows.h"

namespace quorin
{

namespace
{

// ViewKind::Count stands for no open view and gives null, as does a view with no entry.
const ActiveViewTransfer* ActiveTransfer()
{
    const ViewKind kind = GetActiveView();
    if (kind == ViewKind::Count)
        return nullptr;
    const auto& table = ActiveViewTransfers();
    const auto found = table.find(kind);
    return found != table.end() ? &found->second : nullptr;
}

std::string AnswersHeader()
{
    const ResultTable* t = CurrentResult();
    return t != nullptr ? t->Title + "\r\n" : std::string();
}

void CopyTableWindow()
{
    if (const platform::HWND list = ShownAnswersList())
        (void)TransferListBox(list, AnswersHeader(), TransferClipboard);
    else
        CopyDisplayedResultPicture();
}

// The stored elements; a list of answers stands for the table.
void TransferTableWindow()
{
    const platform::HWND list = ShownAnswersList();
    if (list == nullptr)
    {
        TransferTableWindowToReport();
        return;
    }
    // The value is a set of bits, tested one by one. Each element is pasted before the next is
    // copied, which also fixes their order in the report.
    const int set = TransferElements();
    if (set & TransferTitle)
    {
        CopyResultTitleFirstLine();
        (void)PasteResultToReport(PasteHeading);
    }
    if (set & TransferSubtitle)
    {
        CopyResultSubtitle();
        (void)PasteResultToReport(PasteBold);
    }
    // The header is empty here because the title is an element of its own, sent above only if
    // chosen.
    if (set & TransferTable)
        (void)TransferListBox(list, std::string(), TransferReport);
}

} // namespace

platform::HWND ShownAnswersList()
{
    const platform::HWND browser = ResultsBrowser();
    if (browser == nullptr)
        return nullptr;
    // IsWindowVisible is also false when a parent window is hidden, so a list in a hidden browser
    // does not count.
    const platform::HWND list = platform::GetDlgItem(browser, BrowserAnswersList);
    return list != nullptr && platform::IsWindowVisible(list) ? list : nullptr;
}

int PrintTextQuestionAnswers()
{
    const platform::HWND browser = ResultsBrowser();
    const ResultTable* t = CurrentResult();
    // Returns -1 when the view, the browsed question or the result is not one whose answers can be
    // printed.
    if (GetActiveView() != ViewKind::AutomaticAnalysis || BrowsedTextQuestion() < 0 || t == nullptr || t->Kind != 1)
        return -1;
    return TransferListBox(platform::GetDlgItem(browser, BrowserAnswersList), AnswersHeader(), TransferPrint);
}

std::map<ViewKind, ActiveViewTransfer>& ActiveViewTransfers()
{
    // A local static is created at first use, so entries can be installed without regard to
    // start-up order.
    static std::map<ViewKind, ActiveViewTransfer> table;
    return table;
}

void InstallTableViewTransfers()
{
    const ActiveViewTransfer tableWindow{CopyTableWindow, ResultTableAsText, TransferTableWindow, true};
    ActiveViewTransfers()[ViewKind::Analysis] = tableWindow;
    ActiveViewTransfers()[ViewKind::AutomaticAnalysis] = tableWindow;
    ActiveViewTransfers()[ViewKind::GeneralisedTable] =
        ActiveViewTransfer{CopyGeneralisedTable, GeneralisedWindowText, TransferGeneralisedTableToReport, false};
}

void CopyActiveView()
{
    if (const ActiveViewTransfer* transfer = ActiveTransfer(); transfer != nullptr && transfer->copy)
        transfer->copy();
}

std::string GetActiveViewText()
{
    const ActiveViewTransfer* transfer = ActiveTransfer();
    return transfer != nullptr && transfer->text ? transfer->text() : std::string();
}

void CopyActiveViewElements()
{
    if (ActiveTransfer() != nullptr)
        CopyElementsWithChoice(GetActiveViewText());
    else if (GetActiveView() == ViewKind::Count && CurrentResult() != nullptr)
        // With no view open the current result is copied as text.
        CopyElementsWithChoice(ResultTableAsText());
}

void TransferActiveViewToReport()
{
    const ActiveViewTransfer* transfer = ActiveTransfer();
    // BeginReportOutput is tested last, so output starts only when there is something to send.
    // From here each way out must call EndReportOutput.
    if (transfer == nullptr || !transfer->toReport || !BeginReportOutput())
        return;
    // The choice dialog opens only for views that offer elements and when the stored choices are
    // not applied automatically. Cancelling it sends nothing.
    if (transfer->choosesElements && !UseTransferChoicesAutomatically() &&
        !ChooseTransferElements(TransferElements(), 0))
    {
        EndReportOutput();
        return;
    }
    transfer->toReport();
    EndReportOutput();
}

} // namespace quorin

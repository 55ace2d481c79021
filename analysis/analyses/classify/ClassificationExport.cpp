/*
 * Sends the classification shown to the clipboard or the report, and registers both for the
 * shell's copy and report commands. The functions share ClassificationClipboardText, whose empty
 * result means there is nothing to send.
 */
#include "analysis/analyses/classify/ClassificationExport.h"

#include "analysis/analyses/classify/ClassificationWindow.h"
#include "analysis/analyses/factor/FactorialView.h"
#include "analysis/shell/transfer/ClipboardTransfer.h"
#include "analysis/shell/transfer/ReportOutput.h"
#include "analysis/tabulation/counting/CountingPass.h"
#include "analysis/tabulation/output/ActiveViewTransfer.h"

namespace quorin
{

std::string ClassificationClipboardText(const SurveyDocument& doc)
{
    const std::string table = GetClassificationText(doc);
    return table.empty() ? table : table + "\r\n\r\n" + ClassificationCommentText(doc);
}

void CopyClassificationToClipboard()
{
    const std::string text = ClassificationClipboardText(EngineSurvey());
    if (!text.empty())
        CopyTextToClipboard(text);
}

void SendClassificationToReport()
{
    SurveyDocument& doc = EngineSurvey();
    const std::string text = ClassificationClipboardText(doc);
    // The text is tested first, so report output is not begun for nothing. Once begun, it must be
    // closed by EndReportOutput.
    if (text.empty() || !BeginReportOutput())
        return;
    // The title's lines and the text go as the factorial views send theirs, without a picture.
    for (const FactorialReportItem& item : FactorialReportItems(1 | 2 | 16, ClassificationTitleText(doc), false, text))
    {
        // The clipboard carries each item to the report, so copy and paste must alternate; the
        // user's clipboard content is replaced.
        CopyTextToClipboard(item.text);
        (void)PasteResultToReport(item.pasteCode);
    }
    EndReportOutput();
}

void InstallClassificationTransfers()
{
    ActiveViewTransfer transfer;
    transfer.copy = CopyClassificationToClipboard;
    // The survey is looked up at each call instead of being captured here.
    transfer.text = [] { return ClassificationClipboardText(EngineSurvey()); };
    transfer.toReport = SendClassificationToReport;
    ActiveViewTransfers()[ViewKind::Classification] = transfer;
}

} // namespace quorin

/*
 * Connects the lexical results window and the workshop's verbatim to the shell by storing
 * callbacks: one in the text panel's services, and one transfer entry for each of the two view
 * kinds.
 */
#include "analysis/text/results/ResultServices.h"

#include "analysis/document/textpanel/TextPanel.h"
#include "analysis/shell/app/ShellHandlers.h"
#include "analysis/tabulation/output/ActiveViewTransfer.h"
#include "analysis/text/results/LexicalResultWindow.h"
#include "analysis/text/verbatim/VerbatimWindow.h"

namespace quorin
{

void InstallLexicalResultServices()
{
    TextPanelServices().openTextResultsView = [](int mode)
    {
        // Must come before the opening: the window takes no argument and finds its kind in
        // TextResultsMode.
        TextResultsMode() = mode;
        (void)OpenLexicalResultWindow();
    };
    ActiveViewTransfer results;
    results.copy = CopyLexicalResultToClipboard;
    results.text = [] { return LexicalResultText(); };
    results.toReport = PutLexicalResultInReport;
    ActiveViewTransfers()[ViewKind::LexicalResults] = results;
    ActiveViewTransfer workshop;
    workshop.copy = CopyVerbatimToClipboard;
    workshop.text = WorkshopTransferText;
    workshop.toReport = PutVerbatimInReport;
    ActiveViewTransfers()[ViewKind::TextWorkshop] = workshop;
}

void InstallLexicalResultView() { InstallViewInFront(LexicalResultWindow, CloseLexicalResultWindow); }

} // namespace quorin

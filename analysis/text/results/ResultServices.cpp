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

void InstallLexicalResultView()
{
    SurveyOperations& survey = Handlers().survey;
    const auto previousView = survey.getActiveView;
    survey.getActiveView = [previousView]() -> platform::HWND
    {
        if (platform::HWND window = LexicalResultWindow())
            return window;
        return previousView ? previousView() : nullptr;
    };
    const auto previousClose = survey.closeActiveView;
    survey.closeActiveView = [previousClose](bool ask)
    {
        if (LexicalResultWindow() != nullptr)
        {
            CloseLexicalResultWindow();
            return 1;
        }
        return previousClose ? previousClose(ask) : 1;
    };
}

} // namespace quorin

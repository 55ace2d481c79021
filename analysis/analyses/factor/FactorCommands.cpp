/*
 * Plugs the factorial analyses into the shell. InstallFactorCommands registers the history
 * replayer, binds the two start commands and chains the active-view handlers: each new handler
 * keeps the one it found, tries the principal components window, then the multiple correspondence
 * window, and otherwise passes the call on. Views installed before this call are therefore asked
 * last, and a second call would wrap the handlers once more.
 */
#include "analysis/analyses/factor/FactorCommands.h"

#include "analysis/analyses/factor/AcpWindow.h"
#include "analysis/analyses/factor/FactorialView.h"
#include "analysis/analyses/factor/FactorMapWindow.h"
#include "analysis/analyses/mca/McaWindow.h"
#include "analysis/analyses/factor/AcpAnalysis.h"
#include "analysis/analyses/mca/McaData.h"
#include "analysis/shell/app/ShellHandlers.h"
#include "analysis/tabulation/history/SurveyAnalysisHistory.h"
#include "core/Service.h"

namespace quorin
{

namespace
{

// "Relancer" on a principal components or multiple correspondence analysis:
// its questions and non-response rule back, then its window.
class FactorHistoryAnalyses : public HistoryAnalyses
{
public:
    int Open(const AnalysisHistoryEntry& entry) override
    {
        std::vector<int> criteria;
        for (int i = 0; i < entry.FirstCount(); ++i)
            if (entry.First(i) != NoHistoryQuestion)
                criteria.push_back(entry.First(i));
        // Both analyses replay through this shared list, so it is filled before either window
        // opens; slots holding NoHistoryQuestion are dropped.
        AcpCriteria() = criteria;
        if (entry.Type() == PrincipalComponentsType)
        {
            Acp().nonResponseRule = entry.NonResponseRule();
            return OpenAcp() != nullptr ? 1 : 0;
        }
        if (entry.Type() != CorrespondencesType)
            return 0;
        Mca().nonResponseOption = entry.NonResponseRule();
        return OpenMcaWindow() != nullptr ? 1 : 0;
    }
};

} // namespace

void InstallFactorCommands()
{
    // Static because its address is handed over and must stay valid after this function returns.
    static FactorHistoryAnalyses history;
    Service<HistoryAnalyses>::Install(&history);
    ShellHandlers& handlers = Handlers();
    handlers.analysis.commands[AcpStartCommand] = [](int) { return StartAcp(); };
    handlers.analysis.commands[McaStartCommand] = [](int) { return StartMcaAnalysis(); };
    InstallFactorMapWindow();
    InstallFactorMapTransfers();
    // The principal components window comes before the views installed below it.
    SurveyOperations& survey = handlers.survey;
    // Taken before the slot is replaced; calling through the slot itself would recurse.
    auto active = survey.getActiveView;
    survey.getActiveView = [active]() -> platform::HWND {
        if (platform::HWND window = AcpWindow())
            return window;
        if (platform::HWND window = McaWindow())
            return window;
        return active ? active() : nullptr;
    };
    auto close = survey.closeActiveView;
    survey.closeActiveView = [close](bool ask) {
        // Closing one view ends the request with 1; ask is passed to the earlier handler alone.
        if (AcpWindow() != nullptr)
        {
            CloseAcpWindow();
            return 1;
        }
        if (McaWindow() != nullptr)
        {
            CloseMcaWindow();
            return 1;
        }
        return close ? close(ask) : 1;
    };
}

} // namespace quorin

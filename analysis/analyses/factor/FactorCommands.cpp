#include "analysis/analyses/factor/FactorCommands.h"

#include "analysis/analyses/factor/AcpWindow.h"
#include "analysis/analyses/factor/FactorialView.h"
#include "analysis/analyses/factor/FactorMapWindow.h"
#include "analysis/analyses/mca/McaWindow.h"
#include "analysis/shell/app/ShellHandlers.h"

namespace quorin
{

void InstallFactorCommands()
{
    ShellHandlers& handlers = Handlers();
    handlers.analysis.commands[AcpStartCommand] = [](int) { return StartAcp(); };
    handlers.analysis.commands[McaStartCommand] = [](int) { return StartMcaAnalysis(); };
    InstallFactorMapWindow();
    InstallFactorMapTransfers();
    // The principal components window comes before the views installed below it.
    SurveyOperations& survey = handlers.survey;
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

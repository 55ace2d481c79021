#include "analysis/analyses/output/OutputCommands.h"

#include "analysis/analyses/output/PrintOptions.h"
#include "analysis/analyses/output/PrintResult.h"
#include "analysis/shell/app/ShellHandlers.h"
#include "analysis/tabulation/automatic/AutomaticAnalysis.h"

namespace quorin
{

int PrintCommand()
{
    const SurveyOperations& survey = Handlers().survey;
    if (!survey.getActiveView || survey.getActiveView() == nullptr)
        return RunAutomaticAnalysis(1);
    return PrintCurrentResult() > 0 ? 1 : 0;
}

void InstallOutputCommands()
{
    Handlers().analysis.commands[PrintOptionsCommand] = [](int) { return OpenPrintOptions() > 0 ? 1 : 0; };
    Handlers().analysis.commands[PrintResultCommand] = [](int) { return PrintCommand(); };
}

} // namespace quorin

#include "analysis/analyses/output/OutputCommands.h"

#include "analysis/analyses/output/PrintOptions.h"
#include "analysis/analyses/output/PrintResult.h"
#include "analysis/shell/app/ShellHandlers.h"
#include "analysis/tabulation/AnalysisMenuState.h"
#include "analysis/tabulation/AnalysisStageCommands.h"

namespace quorin
{

void InstallOutputCommands()
{
    auto& commands = Handlers().analysis.commands;
    commands[PrintOptionsCommand] = [](int) { return OpenPrintOptions() > 0 ? 1 : 0; };
    // With a view open the current result is printed; without one the
    // stage's own row (installed before) runs.
    CommandHandler withoutView = commands.count(PrintCommand) != 0 ? commands[PrintCommand] : CommandHandler{};
    commands[PrintCommand] = [withoutView](int id) {
        if (IsActiveViewOpen())
            return PrintCurrentResult() > 0 ? 1 : 0;
        return withoutView ? withoutView(id) : 0;
    };
}

} // namespace quorin

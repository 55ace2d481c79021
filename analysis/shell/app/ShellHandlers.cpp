/*
 * Holds the process-wide tables through which the shell calls the subsystems, with helpers that
 * choose and call their entries. The accessors return references to function-local statics, so
 * whatever start-up code installs is what later calls find.
 */
#include "analysis/shell/app/ShellHandlers.h"

namespace quorin
{

int& WorkStage()
{
    static int stage = static_cast<int>(Stage::None);
    return stage;
}

ShellHandlers& Handlers()
{
    static ShellHandlers handlers;
    return handlers;
}

StageHandlers& HandlersOfStage(Stage stage)
{
    ShellHandlers& all = Handlers();
    switch (stage)
    {
    case Stage::Questionnaire:
        return all.questionnaire;
    case Stage::Entry:
        return all.entry;
    case Stage::Analysis:
        return all.analysis;
    case Stage::None:
        break;
    }
    return all.home;
}

int RunStageCommand(const StageHandlers& stage, int command)
{
    if (stage.admits && !stage.admits(command))
        return 1;
    // A command found here counts as taken whatever its handler returns. An empty function in the
    // table falls through to the stage's general handler.
    if (const auto found = stage.commands.find(command); found != stage.commands.end() && found->second)
    {
        (void)found->second(command);
        return 1;
    }
    return CallIfSet(stage.command, command);
}

int CloseSurveyIfAny()
{
    const auto& close = Handlers().survey.closeSurvey;
    return close ? close() : 1;
}

void InstallViewInFront(std::function<platform::HWND()> window, std::function<void()> close)
{
    SurveyOperations& survey = Handlers().survey;
    // The earlier handlers are copied into the new ones, so installations stack: after A and then
    // B, B is asked first, then A, then whatever was set before.
    const auto previousView = survey.getActiveView;
    survey.getActiveView = [window, previousView]() -> platform::HWND
    {
        if (platform::HWND open = window())
            return open;
        return previousView ? previousView() : nullptr;
    };
    const auto previousClose = survey.closeActiveView;
    survey.closeActiveView = [window, close, previousClose](bool ask)
    {
        // One call closes just the frontmost open window; the views behind it stay open.
        if (window() != nullptr)
        {
            close();
            return 1;
        }
        return previousClose ? previousClose(ask) : 1;
    };
}

} // namespace quorin

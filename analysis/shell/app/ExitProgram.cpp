/*
 * Ends the program in a fixed order: view, survey, companion steps, languages, clean-up, process
 * end. A static state stops a second exit from starting inside the first, and the replaceable
 * functions let other parts add their steps.
 */
#include "analysis/shell/app/ExitProgram.h"

#include "analysis/shell/app/MainWindow.h"
#include "analysis/shell/app/ShellHandlers.h"
#include "analysis/shell/draw/SharedFonts.h"
#include "analysis/shell/look/LookPainters.h"
#include "analysis/shell/settings/Settings.h"
#include "analysis/shell/texts/Languages.h"

#include <cstdlib>

namespace quorin
{

namespace
{

enum class ExitState
{
    NotAsked,
    Running,
};

ExitState& State()
{
    static ExitState state = ExitState::NotAsked;
    return state;
}

// Copies the placement held in the main window's state, so it must run before SaveSettings.
void KeepMainWindowPlacement()
{
    Settings& settings = CurrentSettings();
    const MainWindowState& main = MainState();
    settings.mainWindowShow = main.heldShow;
    const platform::Rect& r = main.savedRect;
    settings.mainWindowRectangle = {r.left, r.top, r.right, r.bottom};
}

} // namespace

std::function<void(int)>& ProcessEnd()
{
    static std::function<void(int)> end = [](int code) { std::exit(code); };
    return end;
}

std::function<void()>& CompanionExit()
{
    static std::function<void()> hook;
    return hook;
}

std::function<void()>& SaveWorkStateHook()
{
    static std::function<void()> hook;
    return hook;
}

void ResetExitState() { State() = ExitState::NotAsked; }

void ReleaseResources()
{
    if (SaveWorkStateHook())
        SaveWorkStateHook()();
    KeepMainWindowPlacement();
    SaveSettings();
    DeleteLookFonts();
    DeleteSharedGdi();
}

void ExitProgram()
{
    // Closing a view or the survey may lead back here; the nested call then returns at once.
    if (State() != ExitState::NotAsked)
        return;
    State() = ExitState::Running;
    SurveyOperations& survey = Handlers().survey;
    if (survey.closeActiveView)
        (void)survey.closeActiveView(false);
    if (survey.closeSurvey && survey.closeSurvey() == 0)
    {
        // Reset so that a later request can start again.
        State() = ExitState::NotAsked;
        return;
    }
    if (CompanionExit())
        CompanionExit()();
    PublishLanguages();
    ReleaseResources();
    // If the installed function returns, the state stays Running and further calls do nothing.
    ProcessEnd()(0);
}

} // namespace quorin

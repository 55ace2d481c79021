#pragma once

#include "platform/win/WinTypes.h"

#include <functional>
#include <map>
#include <string>

// The handler tables through which the shell reaches the subsystems above it
// (the survey document, the data entry, the analysis and the questionnaire
// designer). The program's start-up fills them; an empty entry answers 0 and
// greys the menu items of its commands.
namespace quorin
{

// The work stage that selects the command and menu handlers.
enum class Stage : int
{
    None = -1,
    Questionnaire = 0,
    Entry = 1,
    Analysis = 2,
};

int& WorkStage();

using CommandHandler = std::function<int(int command)>;
using MenuInitHandler = std::function<void(platform::HMENU menu)>;

// What a stage does with the commands that the common commands leave
// (the shell has already hidden the side panel and offered the command to
// OnCommonCommand), and how it prepares the menus.
struct StageHandlers
{
    CommandHandler command;
    MenuInitHandler menuInit;
    // Commands of the stage's features, by id; tried before `command`.
    std::map<int, CommandHandler> commands;
    // Whether a command may run now; one it refuses is taken and does
    // nothing (from the menu and from an accelerator alike). Empty: all may.
    std::function<bool(int command)> admits;
};

// The survey operations that the common commands, the open request and the
// exit call. Each answers 1 when done, 0 when refused or not done.
struct SurveyOperations
{
    std::function<int(bool ask)> closeActiveView;      // 1 when no view is left open
    std::function<platform::HWND()> getActiveView;     // null when none
    std::function<int()> closeSurvey;                  // may ask whether to save
    std::function<int(const std::string& path)> openSurvey; // empty path: the user chooses
    std::function<int()> saveSurvey;
    std::function<int()> findSurvey;
    std::function<int()> newSurveyWizard;
    std::function<int()> backupAndExport;
    std::function<int()> openDataFile;
    std::function<int()> protectSurvey;
    std::function<int(int index)> openRecentFile;
    std::function<bool()> isSurveyOpen;
    std::function<bool()> hasResultTable;
    std::function<void()> updateMainTitle;
    std::function<void()> showSidePanel;
    std::function<void()> hideSidePanel;
    std::function<int(int from, int to)> switchStage;
    std::function<void(int kind)> setSidePanelKind;
    // The start screen and the choice made there.
    std::function<void()> runStartScreen;
};

struct ShellHandlers
{
    StageHandlers home;
    StageHandlers questionnaire;
    StageHandlers entry;
    StageHandlers analysis;
    SurveyOperations survey;
    // Commands of the other dialogs and features (options, fonts, colours,
    // about box, update ...), by command id.
    std::map<int, CommandHandler> actions;
    // The window procedures of the view classes, by class name ("QUORIN TRI" ...).
    std::map<std::string, platform::WNDPROC> viewProcedures;
};

ShellHandlers& Handlers();

// The handlers of the stage given (None for the home handlers).
StageHandlers& HandlersOfStage(Stage stage);

// Calls the handler when it is there; 0 otherwise.
template <typename Function, typename... Arguments> int CallIfSet(const Function& function, Arguments&&... arguments)
{
    if (!function)
        return 0;
    return static_cast<int>(function(std::forward<Arguments>(arguments)...));
}

// A command given to a stage: refused (taken, nothing done) when the stage
// does not admit it now, else its feature table first, then its handler; 0
// when neither takes it.
int RunStageCommand(const StageHandlers& stage, int command);

// Closes the open survey through the table; with no survey document there is
// nothing to close, which counts as closed.
int CloseSurveyIfAny();

// A window as the open survey's view in front of the views installed before
// it: the active view while it is open (the menu commands act on it), and
// the one closed when the active view is.
void InstallViewInFront(std::function<platform::HWND()> window, std::function<void()> close);

} // namespace quorin

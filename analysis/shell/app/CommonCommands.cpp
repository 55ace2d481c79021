/*
 * Carries out the commands that do not depend on the work stage and passes the rest to the current
 * stage's handlers. DispatchStageCommand hides the side panel and tries OnCommonCommand, whose 0
 * lets the stage's table have the command. The operations come from the shared handler tables,
 * where an empty entry means that the feature is absent. Menu preparation reads the same tables to
 * grey what could not run, so a command added to the dispatch may also need a case in
 * IsCommandAvailable.
 */
#include "analysis/shell/app/CommonCommands.h"
#include "analysis/shell/app/CompanionBridge.h"

#include "analysis/shell/app/ShellHandlers.h"
#include "analysis/shell/app/Tools.h"
#include "analysis/shell/dialogs/DialogOwner.h"
#include "analysis/shell/help/Help.h"
#include "analysis/shell/settings/IniAccess.h"
#include "analysis/shell/settings/ShellPaths.h"
#include "analysis/shell/system/Companions.h"
#include "platform/win/Menus.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

namespace quorin
{

namespace
{

SurveyOperations& Survey() { return Handlers().survey; }

// Closes the active view, asking when ask is set: true when none is left.
bool ViewClosed(bool ask)
{
    // With no close operation installed nothing can refuse, so the view counts as closed.
    if (!Survey().closeActiveView)
        return true;
    return Survey().closeActiveView(ask) != 0;
}

// The view closed (asking), then the operation.
int AfterViewClosed(const std::function<int()>& operation)
{
    // The operation's own result is dropped, and 1 is returned even when the user keeps the view
    // open: the command was taken and must not go on to the stage handler.
    if (ViewClosed(true) && operation)
        (void)operation();
    return 1;
}

// Answers 0 when the page is not found, which lets the callers fall back on another help source.
int OpenProgramPage(const char* name)
{
    std::string path;
    if (FindProgramFile(name, "htm", &path, false) != 1)
        return 0;
    OpenInBrowser(path);
    return 1;
}

void ShowHelpPage()
{
    if (OpenProgramPage("Aide"))
        return;
    // Without its topic map the help opens its contents: the documentation,
    // else the site, else it says that neither is there.
    (void)ShowHelpTopic("ACCEL");
}

// The panel kind is set before the stage changes. WorkStage() is read at the call, so switchStage
// receives the stage being left along with the new one.
int SwitchToStage(int kind, int stage)
{
    SurveyOperations& survey = Survey();
    if (survey.setSidePanelKind)
        survey.setSidePanelKind(kind);
    if (survey.switchStage)
        (void)survey.switchStage(WorkStage(), stage);
    return 1;
}

// A missing or empty action gives 0, so the command is still offered to the stage handler; once an
// action has run, its result does not matter.
int RunAction(int command)
{
    const auto found = Handlers().actions.find(command);
    if (found == Handlers().actions.end() || !found->second)
        return 0;
    (void)found->second(command);
    return 1;
}

int QuitProgram()
{
    // The survey must be closed before the window goes; a refusal leaves the window in place.
    if (CloseSurveyIfAny() == 0)
        return 0;
    if (MainWindow() != nullptr)
        platform::DestroyWindow(MainWindow());
    return 1;
}

int TogglePanelFonts()
{
    // The flag changes first, then the panel is hidden and shown again, so that it reappears with
    // the new setting.
    PanelFontSwitch() = !PanelFontSwitch();
    if (Survey().hideSidePanel)
        Survey().hideSidePanel();
    if (Survey().showSidePanel)
        Survey().showSidePanel();
    return 1;
}

// The commands that other dialogs and features carry out through the action table.
bool IsActionCommand(int command)
{
    switch (command)
    {
    case 15: case 17: case 19: case 81: case 523: case 891: case 1789: case 1790:
    case 12000: case 12001: case 12002: case 12003: case 30000:
        return true;
    default:
        return false;
    }
}

} // namespace

// One flag for the whole program: InitApplication sets it from the screen language and command
// 1610 flips it.
bool& PanelFontSwitch()
{
    static bool on = false;
    return on;
}

// Action commands are tested first, then the two number ranges, then the fixed commands. A range
// returns 1 even when nothing could be opened or run.
int OnCommonCommand(int command)
{
    SurveyOperations& survey = Survey();
    if (IsActionCommand(command))
        return RunAction(command);
    if (command >= 10000 && command <= 10005)
    {
        // The recent file is given by its index from 0: command 10003 opens entry 3.
        if (ViewClosed(true) && survey.openRecentFile)
            (void)survey.openRecentFile(command - 10000);
        return 1;
    }
    if (command > FirstToolCommand && command <= FirstToolCommand + MaximumTools)
    {
        // Tool numbers start at 1, as FirstToolCommand itself is excluded: FirstToolCommand + 2
        // reads the key "OUTIL2".
        const std::string key = "OUTIL" + std::to_string(command - FirstToolCommand);
        (void)RunTool(ReadIniString("MENUS", key.c_str(), "", QuorinIni()));
        return 1;
    }
    switch (command)
    {
    case 1:
        return AfterViewClosed(survey.newSurveyWizard);
    case 2:
        // The empty path means that no file was chosen beforehand. The lambda runs before
        // AfterViewClosed returns, so capturing the local reference is enough.
        return AfterViewClosed([&survey] { return CallIfSet(survey.openSurvey, std::string()); });
    case 3:
        // In the analysis stage with a view open, this command closes the view without asking; in
        // the other cases it saves the survey, provided that a stage is active.
        if (WorkStage() == static_cast<int>(Stage::Analysis) && survey.getActiveView && survey.getActiveView() != nullptr)
            (void)ViewClosed(false);
        else if (WorkStage() != static_cast<int>(Stage::None))
            (void)CallIfSet(survey.saveSurvey);
        return 1;
    case 5:
        return AfterViewClosed(survey.backupAndExport);
    case 6:
        return AfterViewClosed(survey.openDataFile);
    case 9:
        return QuitProgram();
    case 21:
    case 22:
    case 23:
        // Commands 21, 22 and 23 lead to stages 0, 1 and 2, with side panel kind 0, once the view
        // has been closed.
        if (ViewClosed(true))
            (void)SwitchToStage(0, command - 21);
        return 1;
    case 24: case 25: case 26: case 27: case 28:
        // All five go to the analysis stage and differ in the side panel kind: 24 gives 1, 28
        // gives 5. The active view is not closed here.
        return SwitchToStage(command - 23, static_cast<int>(Stage::Analysis));
    case 82:
        if (!OpenProgramPage("AccelQuorin"))
            ShowHelpPage();
        return 1;
    case 89:
        ShowWebSite();
        return 1;
    case 101:
        (void)ViewClosed(false);
        return 1;
    case 103:
        return AfterViewClosed(survey.findSurvey);
    case 400:
        (void)CallIfSet(survey.protectSurvey);
        return 1;
    case 833:
        ShowHelpPage();
        return 1;
    case 890:
        if (ShowDocumentation() != 1)
            ShowWebSite();
        return 1;
    case 1610:
        return TogglePanelFonts();
    default:
        return 0;
    }
}

// The panel is hidden first, whether or not the command turns out to be handled. The stage is read
// after OnCommonCommand, which may have changed it.
int DispatchStageCommand(int command)
{
    if (Survey().hideSidePanel)
        Survey().hideSidePanel();
    if (OnCommonCommand(command) != 0)
        return 1;
    return RunStageCommand(HandlersOfStage(static_cast<Stage>(WorkStage())), command);
}

int OnHomeCommand(int command) { return OnCommonCommand(command); }

bool StageHasCommand(int command)
{
    const StageHandlers& stage = HandlersOfStage(static_cast<Stage>(WorkStage()));
    const auto found = stage.commands.find(command);
    // An entry that holds an empty function counts as absent.
    return found != stage.commands.end() && static_cast<bool>(found->second);
}

// Mirrors the choices of OnCommonCommand and of the stage tables. A command not listed here counts
// as available, so its menu item is never greyed by this check.
bool IsCommandAvailable(int command)
{
    const SurveyOperations& survey = Survey();
    if (IsActionCommand(command))
    {
        const auto found = Handlers().actions.find(command);
        return found != Handlers().actions.end() && static_cast<bool>(found->second);
    }
    if (command >= 10000 && command <= 10005)
        return static_cast<bool>(survey.openRecentFile);
    switch (command)
    {
    case 1:
        return static_cast<bool>(survey.newSurveyWizard);
    case 2:
        return static_cast<bool>(survey.openSurvey);
    case 3:
        return static_cast<bool>(survey.saveSurvey);
    case 5:
        return static_cast<bool>(survey.backupAndExport);
    case 6:
        return static_cast<bool>(survey.openDataFile);
    case 21: case 22: case 23: case 24: case 25: case 26: case 27: case 28:
        return static_cast<bool>(survey.switchStage);
    case 103:
        return static_cast<bool>(survey.findSurvey);
    case 400:
        return static_cast<bool>(survey.protectSurvey);
    case 18: // "Plein écran": the stage shows something full screen only when a view is open
        return StageHasCommand(command) && survey.getActiveView && survey.getActiveView() != nullptr;
    case 66: case 69: case 691: case 692: case 693: case 694:
        return StageHasCommand(command);
    // The items of the analysis stage's own menus lead somewhere only once a
    // feature of the stage carries them out.
    case 49: case 51: case 53: case 54: case 56: case 57: case 58: case 61: case 62: case 63: case 64: case 65: case 67:
    case 68: case 70: case 71: case 72: case 73: case 74: case 75: case 76: case 77: case 84: case 85: case 501:
    case 521: case 522: case 561:
        // Command 522 needs the companion library's stages entry as well as the stage's own
        // handler.
        if (command == 522 && IsCompanionEntryBound("Quorin2TalvekStages") == 0)
            return false;
        // Outside the analysis stage these items are left alone; inside it they need a handler.
        return WorkStage() != static_cast<int>(Stage::Analysis) || StageHasCommand(command);
    // The main program's stages open through the companion library: greyed
    // when the library loaded does not carry them, as the home panel's entry.
    case 399: case 599:
        return IsCompanionEntryBound("Quorin2TalvekStages") != 0;
    default:
        return true;
    }
}

void GrayUnavailableCommands(platform::HMENU menu)
{
    const int count = platform::GetMenuItemCount(menu);
    for (int position = 0; position < count; ++position)
    {
        // An item that opens a pop-up has no command number of its own, so its content is examined
        // instead.
        if (platform::HMENU popup = platform::GetSubMenu(menu, position))
        {
            GrayUnavailableCommands(popup);
            continue;
        }
        const platform::UINT id = platform::GetMenuItemID(menu, position);
        // 0 is the number of a separator and -1 means no number. Items are only greyed here, never
        // enabled again.
        if (id != 0 && id != static_cast<platform::UINT>(-1) && !IsCommandAvailable(static_cast<int>(id)))
            platform::EnableMenuItem(menu, id, platform::MF_BYCOMMAND | platform::MF_GRAYED);
    }
}

void DispatchMenuInit(platform::HMENU menu)
{
    // The stage's handler runs first so that the greying has the last word over what it enabled.
    const StageHandlers& stage = HandlersOfStage(static_cast<Stage>(WorkStage()));
    if (stage.menuInit)
        stage.menuInit(menu);
    if (menu != nullptr)
        GrayUnavailableCommands(menu);
}

} // namespace quorin

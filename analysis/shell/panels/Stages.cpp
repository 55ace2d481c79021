/*
 * Moves the main window between its work stages and replaces the side panel that goes with them.
 * SwitchStage first asks whether the old stage may be left, then sets WorkStage and brings title,
 * menus, question list, stratum and help into line with it. SetSidePanelKind destroys the old
 * panel, creates the new one and, for kinds other than home, goes on to stage 2. The survey's side
 * of the work is reached through the functions in StageServices().
 */
#include "analysis/shell/panels/Stages.h"

#include "analysis/shell/app/ShellHandlers.h"
#include "analysis/shell/dialogs/DialogLauncher.h"
#include "analysis/shell/dialogs/DialogOwner.h"
#include "analysis/shell/help/HelpContext.h"
#include "analysis/shell/menus/MenuBar.h"
#include "analysis/shell/settings/Settings.h"
#include "analysis/shell/util/FileNames.h"
#include "platform/win/Windows.h"

#include <algorithm>
#include <cctype>

namespace quorin
{

namespace
{

bool StageTest(const std::function<bool()>& test) { return test && test(); }

void StageCall(const std::function<void()>& call)
{
    if (call)
        call();
}

// Leaving the questionnaire needs a questionnaire file that is not the question library.
bool MayLeaveStage(int left)
{
    StageHooks& hooks = StageServices();
    if (left == 2)
        (void)CallIfSet(Handlers().survey.closeActiveView, false);
    if (left != 0)
        return true;
    StageCall(hooks.refreshSurveyState);
    return StageTest(hooks.hasQuestionnairePath) && !StageTest(hooks.isLibraryFile);
}

// The computation is skipped only when a stratum is current and its selection is up to date.
void RefreshStratumMembership()
{
    StageHooks& hooks = StageServices();
    const bool stratumCurrent = hooks.currentStratum && hooks.currentStratum() != 0;
    if (!(stratumCurrent && StageTest(hooks.selectionUpToDate)))
        StageCall(hooks.computeStratumMembership);
}

} // namespace

StageHooks& StageServices()
{
    static StageHooks hooks;
    return hooks;
}

SidePanelState& SidePanel()
{
    static SidePanelState state;
    return state;
}

int StageOfStageCode(int code)
{
    switch (code)
    {
    case 10:
    case 11: return 0;
    case 20: return 1;
    case 30: return 2;
    default: return -1;
    }
}

// Stage 1 gives 10 * (1 + 1) = 20. Code 11 does not survive a round trip: it maps to stage 0,
// which gives 10.
int StageCodeOfStage(int stage)
{
    return stage >= 0 && stage <= 2 ? 10 * (stage + 1) : -1;
}

bool IsLibraryFile(const std::string& path, int observationCount)
{
    if (observationCount > 0 || path.empty())
        return false;
    if (GetFileKind(path) == 1) // .bib
        return true;
    const std::string& library = CurrentSettings().libraryFile;
    // The form with both ends also compares lengths, so a path that merely begins like the
    // library's does not match.
    return std::equal(path.begin(), path.end(), library.begin(), library.end(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
}

void SwitchStage(int left, int entered)
{
    if (left == entered)
        return;
    if (!MayLeaveStage(left))
        return;
    // Set before the title and menu updates, so that whatever they read from WorkStage is already
    // the new stage.
    WorkStage() = entered;
    if (Handlers().survey.updateMainTitle)
        Handlers().survey.updateMainTitle();
    ShowStageMenus(entered);
    StageHooks& hooks = StageServices();
    StageCall(hooks.closeQuestionList);
    if (entered != -1)
        RefreshStratumMembership();
    // questionListShown limits this to one opening per survey; later returns to stage 0 leave the
    // list closed.
    if (entered == 0 && hooks.surveyStageCode && hooks.surveyStageCode() == 10 && !SidePanel().questionListShown)
    {
        StageCall(hooks.openQuestionList);
        SidePanel().questionListShown = true;
    }
    SetStageHelpContext(entered);
}

std::string SidePanelTemplate(int kind, bool customised)
{
    switch (kind)
    {
    case HomePanel: return customised ? "IDD_100_INFOSOEM1" : "IDD_100_INFOS51";
    case TextPanel: return "IDD_205_PANLEX51";
    case OutsidePanel: return SidePanel().outsideTemplate;
    default: return "";
    }
}

platform::INT_PTR OutsidePanelProc(platform::HWND, platform::UINT, platform::WPARAM, platform::LPARAM) { return 1; }

// The old handle is overwritten without destroying its window, so a caller replacing a panel must
// destroy it first, as SetSidePanelKind does. The handle stays null when the template, procedure
// or main window is missing.
void CreateSidePanel()
{
    SidePanelState& panel = SidePanel();
    panel.window = nullptr;
    const StageHooks& hooks = StageServices();
    const std::string name = SidePanelTemplate(panel.kind, StageTest(MenuHooks().customisedMode));
    platform::DLGPROC proc = panel.kind == HomePanel   ? hooks.homePanelProc
                             : panel.kind == TextPanel ? hooks.textPanelProc
                                                       : OutsidePanelProc;
    if (name.empty() || proc == nullptr || MainWindow() == nullptr)
        return;
    panel.window = CreateModelessDialog(name.c_str(), proc, 0, MainWindow());
}

void SetSidePanelKind(int kind)
{
    if (kind == OutsidePanel && OutsidePanelAllowed() == 0)
        kind = HomePanel;
    (void)CallIfSet(Handlers().survey.closeActiveView, false);
    SidePanelState& panel = SidePanel();
    if (panel.window != nullptr)
    {
        platform::DestroyWindow(panel.window);
        panel.window = nullptr;
    }
    panel.kind = kind;
    CreateSidePanel();
    StageCall(MenuHooks().updateStageMenuStates);
    if (kind == HomePanel)
        return;
    // SwitchStage does nothing when stage 2 is already current or the old stage may not be left,
    // so the question list is closed separately afterwards.
    SwitchStage(WorkStage(), 2);
    StageCall(StageServices().closeQuestionList);
    if (panel.window != nullptr)
        platform::ShowWindow(panel.window, platform::SW_SHOW);
}

} // namespace quorin

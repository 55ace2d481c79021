/*
 * Connects the panels and dialogs to the shell by filling its shared tables with functions. Menu
 * and stage code then reach them through MenuHooks, StageServices and the numbered actions,
 * without calling them directly. The clipboard service is wrapped last, so that a session already
 * installed stays reachable behind the tap.
 */
#include "analysis/shell/panels/PanelServices.h"

#include "analysis/shell/app/ShellHandlers.h"
#include "analysis/shell/dialogs/AboutBox.h"
#include "analysis/shell/dialogs/FontsAndColours.h"
#include "analysis/shell/dialogs/OptionsDialog.h"
#include "analysis/shell/dialogs/PublicationDialogs.h"
#include "analysis/shell/dialogs/UpdateCheck.h"
#include "analysis/shell/menus/MenuBar.h"
#include "analysis/shell/menus/TableKinds.h"
#include "analysis/shell/panels/CustomisedMode.h"
#include "analysis/shell/panels/HomePanel.h"
#include "analysis/shell/panels/Stages.h"
#include "analysis/shell/transfer/WordProcessorLink.h"
#include "core/Service.h"

namespace quorin
{

// The customisation mode is read by the start-up once the program's folders
// are known: read here, it would search the working folder instead.
void InstallPanelServices()
{
    // Stored as a function, so the mode is asked for at each use and not during installation.
    MenuHooks().customisedMode = [] { return CustomisedMode() != 0; };
    MenuHooks().tableKindShown = TableKindShown;
    StageServices().homePanelProc = HomePanelProc;
    std::map<int, CommandHandler>& actions = Handlers().actions;
    // The handlers ignore their argument and return 1 whatever the dialog's outcome.
    actions[15] = [](int) {
        RunOptionsDialog();
        return 1;
    };
    actions[17] = [](int) {
        RunFontsDialog();
        return 1;
    };
    actions[19] = [](int) {
        RunColoursDialog();
        return 1;
    };
    actions[81] = [](int) {
        ShowAboutBox();
        return 1;
    };
    actions[891] = [](int) {
        CheckForUpdate();
        return 1;
    };
    actions[12000] = [](int) {
        StepFontSize(+1);
        return 1;
    };
    actions[12001] = [](int) {
        StepFontSize(-1);
        return 1;
    };
    actions[12002] = [](int) {
        AdjustDecimals(+1);
        return 1;
    };
    actions[12003] = [](int) {
        AdjustDecimals(-1);
        return 1;
    };
    InstallWebStatisticsCommand();
    // The report link sees every element the transfers put on the clipboard.
    static ReportClipboardTap tap(nullptr);
    ClipboardSession* current = Service<ClipboardSession>::Find();
    // On a repeated call the installed session is already the tap; wrapping it again would make it
    // its own target. The tap is static because the service keeps its address after this function
    // returns.
    if (current != &tap)
    {
        tap = ReportClipboardTap(current);
        Service<ClipboardSession>::Install(&tap);
    }
}

} // namespace quorin

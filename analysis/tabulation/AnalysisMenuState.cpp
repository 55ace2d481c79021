/*
 * Decides which analysis commands may run and sets the state of their menu items.
 * InstallAnalysisStageCommands registers AnalysisCommandAdmitted as the gate before a command runs
 * and UpdateAnalysisMenu as the menu-opening handler. Both rest on SelectedObservationCount, so
 * greying and refusal follow the same count. Nothing is cached: the survey, the active view and
 * the history are asked again at each call.
 */
#include "analysis/tabulation/AnalysisMenuState.h"
#include "analysis/tabulation/AnalysisStageCommands.h"

#include "analysis/document/SurveyDocument.h"
#include "analysis/shell/app/ShellHandlers.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/tabulation/counting/CountingPass.h"
#include "core/Service.h"
#include "platform/win/Menus.h"
#include "platform/win/WinConstants.h"

#include <algorithm>
#include <string>

namespace quorin
{

namespace
{

constexpr int ReportCommandId = 102;

// The commands that do nothing while no observation is selected.
constexpr int MenuSelectionCommands[] = {61, 64, ResumeAnalysisCommand};

// The items' rules, by command.
constexpr int WithViewItems[] = {18, 13, 16, 161, 7};
// These ids are enabled whatever the survey holds, and the next list is greyed in the same way.
constexpr int AlwaysItems[] = {19, 17, 15, 8, ReportCommandId};
constexpr int NeverItems[] = {12, 14};
constexpr int WithObservationsItems[] = {62, 502};
constexpr int WithSelectionItems[] = {51, 501, 85, 49, 53, 54, 56, 58, 57, 561, 521, 76, 68, 61, 63,
                                      64, 70,  67, 66, 65, 69, 691, 692, 694, 75, 71, 72, 73, 74, 77};

void SetMenuItemState(platform::HMENU menu, int id, bool enabled)
{
    (void)platform::EnableMenuItem(menu, static_cast<platform::UINT>(id),
                                   platform::MF_BYCOMMAND | (enabled ? platform::MF_ENABLED : platform::MF_GRAYED));
}

// Taking the array by reference lets N be deduced, so a list can grow without a separate count to
// maintain.
template <std::size_t N> void SetMenuItemStates(platform::HMENU menu, const int (&ids)[N], bool enabled)
{
    for (int id : ids)
        SetMenuItemState(menu, id, enabled);
}

int MenuHistoryCount()
{
    AnalysisHistory* history = Service<AnalysisHistory>::Find();
    return history ? history->Count() : 0;
}

// At this stage command 102 adds the active view to the report.
void NameMenuReportItem(platform::HMENU menu)
{
    // GetMenuState gives 0xFFFFFFFF when the menu has no such item, and there is then nothing to
    // rename.
    const platform::UINT state = platform::GetMenuState(menu, ReportCommandId, platform::MF_BYCOMMAND);
    if (state == 0xFFFFFFFFu)
        return;
    // The tab puts the shortcut text in the menu's right-hand column. It is display text only and
    // does not create the accelerator.
    const std::string label = TranslateScreenText("&Inclure dans le rapport...") + "\tCtrl+W";
    (void)platform::ModifyMenu(menu, ReportCommandId, platform::MF_BYCOMMAND | platform::MF_STRING | platform::MF_ENABLED,
                               ReportCommandId, label.c_str());
}

} // namespace

bool IsActiveViewOpen()
{
    // The handler may not be installed yet, so it is tested before it is called.
    const auto& active = Handlers().survey.getActiveView;
    return active && active() != nullptr;
}

// With 200 observations and no valid count the result is 200, so commands stay available. A
// computed selection that holds nobody gives 0 and blocks them.
int SelectedObservationCount(const SurveyDocument& doc)
{
    return doc.selection.countsValid ? doc.selection.selectedCount : doc.observationCount;
}

bool AnalysisCommandAdmitted(int command)
{
    // A command outside the list is admitted before the survey is even consulted.
    if (std::find(std::begin(MenuSelectionCommands), std::end(MenuSelectionCommands), command) == std::end(MenuSelectionCommands))
        return true;
    return SelectedObservationCount(EngineSurvey()) != 0;
}

void UpdateAnalysisMenu(platform::HMENU menu)
{
    if (menu == nullptr)
        return;
    const SurveyDocument& doc = EngineSurvey();
    const bool selected = SelectedObservationCount(doc) != 0;
    NameMenuReportItem(menu);
    SetMenuItemStates(menu, WithViewItems, IsActiveViewOpen());
    SetMenuItemStates(menu, AlwaysItems, true);
    SetMenuItemStates(menu, NeverItems, false);
    SetMenuItemStates(menu, WithObservationsItems, doc.observationCount > 0);
    SetMenuItemStates(menu, WithSelectionItems, selected);
    // Set after the lists because this item has a second condition: something must be selected and
    // the history must hold at least one analysis.
    SetMenuItemState(menu, ResumeAnalysisCommand, selected && MenuHistoryCount() > 0);
}

} // namespace quorin

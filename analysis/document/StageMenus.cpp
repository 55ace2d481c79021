/*
 * Keeps the menu bar's stage items and the side panel in step with the survey's work stage and the
 * panel's kind. Both are read afresh on each call, so the functions must be called again after
 * either changes. Installing the hooks lets the shell reach these functions through its own tables
 * of callbacks. SidePanelShown records the outcome of the last show or hide request.
 */
#include "analysis/document/StageMenus.h"

#include "analysis/document/DocumentHooks.h"
#include "analysis/document/textpanel/TextPanel.h"
#include "analysis/shell/app/ShellHandlers.h"
#include "analysis/shell/dialogs/DialogOwner.h"
#include "analysis/shell/menus/MenuBar.h"
#include "analysis/shell/panels/HomePanel.h"
#include "analysis/shell/panels/Stages.h"
#include "platform/win/Input.h"
#include "platform/win/Menus.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

namespace quorin
{

namespace
{

constexpr platform::UINT StageSaveItem = 3;
constexpr platform::UINT StageItemsWithSurvey[] = {4, 5, 7, 8};
constexpr platform::UINT FirstStageItem = 21;
constexpr platform::UINT FirstPanelItem = 24;
constexpr int PanelItemCount = 5;
constexpr int DesignMenuPosition = 2;

void StageMenuEnable(platform::HMENU bar, platform::UINT item, bool enabled)
{
    (void)platform::EnableMenuItem(bar, item,
                                   platform::MF_BYCOMMAND | (enabled ? platform::MF_ENABLED : platform::MF_GRAYED));
}

void StageMenuCheck(platform::HMENU bar, platform::UINT item, bool checked)
{
    (void)platform::CheckMenuItem(bar, item,
                                  platform::MF_BYCOMMAND | (checked ? platform::MF_CHECKED : platform::MF_UNCHECKED));
}

void RefreshSidePanelContent(platform::HWND panel)
{
    // Only these two kinds are refreshed here; a panel of another kind is shown as it stands.
    if (SidePanel().kind == HomePanel)
        RefreshHomePanel(panel, 1);
    else if (SidePanel().kind == TextPanel)
        RefreshTextPanel(panel);
}

} // namespace

bool& SidePanelShown()
{
    static bool shown = false;
    return shown;
}

void UpdateStageMenus(platform::HMENU bar)
{
    if (bar == nullptr)
        return;
    const int stage = WorkStage();
    if (stage == static_cast<int>(Stage::None))
    {
        for (platform::UINT item : StageItemsWithSurvey)
            StageMenuEnable(bar, item, false);
        return;
    }
    StageMenuEnable(bar, 4, true);
    StageMenuEnable(bar, 5, true);
    const int panel = SidePanel().kind;
    // k serves both as stage number and as offset from the first item: with the home panel at
    // stage 1, item 22 is checked while 21 and 23 are cleared. Under another panel kind all three
    // are cleared.
    for (platform::UINT k = 0; k < 3; k++)
        StageMenuCheck(bar, FirstStageItem + k, panel == HomePanel && static_cast<int>(k) == stage);
    // Panel kinds count from 1 and their items from 24, so kind 2 checks item 25.
    for (int k = 0; k < PanelItemCount; k++)
        StageMenuCheck(bar, FirstPanelItem + static_cast<platform::UINT>(k), panel == k + 1);
    DocumentHooks* hooks = FindDocumentHooks();
    // With no hooks installed the file counts as an ordinary questionnaire, and the design menu
    // stays enabled.
    const bool library = hooks != nullptr && hooks->IsQuestionLibraryOpen();
    (void)platform::EnableMenuItem(bar, DesignMenuPosition,
                                   platform::MF_BYPOSITION | (library ? platform::MF_GRAYED : platform::MF_ENABLED));
    StageMenuEnable(bar, StageSaveItem, true);
}

void ShowSidePanel(bool show)
{
    platform::HWND panel = SidePanel().window;
    // A request to show without a stage turns into a hide, so a panel still visible goes away.
    if (show && WorkStage() == static_cast<int>(Stage::None))
        show = false;
    if (panel == nullptr)
    {
        SidePanelShown() = false;
        return;
    }
    if (!show)
    {
        platform::ShowWindow(panel, platform::SW_HIDE);
        SidePanelShown() = false;
        return;
    }
    RefreshSidePanelContent(panel);
    // Read before the window is shown, since afterwards it would be true in either case. Showing a
    // panel that is already visible thus refreshes it without taking the focus from where the user
    // is working.
    const bool wasVisible = platform::IsWindowVisible(panel);
    platform::ShowWindow(panel, platform::SW_SHOW);
    if (!wasVisible)
        (void)platform::SetFocus(panel);
    SidePanelShown() = true;
}

void InstallStageMenuHooks()
{
    // The main window is looked up when the hook runs, so installing the hooks does not require
    // the window to exist yet.
    MenuHooks().updateStageMenuStates = [] {
        if (MainWindow() != nullptr)
            UpdateStageMenus(platform::GetMenu(MainWindow()));
    };
    SurveyOperations& survey = Handlers().survey;
    survey.showSidePanel = [] { ShowSidePanel(true); };
    survey.hideSidePanel = [] { ShowSidePanel(false); };
}

} // namespace quorin

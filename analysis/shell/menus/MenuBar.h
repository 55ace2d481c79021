#pragma once

#include "analysis/shell/app/Tools.h"
#include "platform/win/WinTypes.h"

#include <array>
#include <functional>
#include <string>

// The menu bar of the analysis program: the menu resource "M_DORVA2" with its
// twelve pop-up menus held apart (the stage switch puts a stage's menus into
// the bar), translated, with the optional items and the user's tools added.
namespace quorin
{

inline constexpr const char* MainMenuResource = "M_DORVA2";
inline constexpr std::size_t StageMenuTitleCapacity = 30;

enum StageMenuIndex : int
{
    FileMenu = 0,
    EditMenu = 1,
    StageMenu = 2,
    WriteMenu = 3,
    OrganiseMenu = 4,
    EntryMenu = 5,
    ManageMenu = 6,
    TabulateMenu = 7,
    RecodeMenu = 8,
    AnalyseMenu = 9,
    DeepenMenu = 10,
    HelpMenu = 11,
};

struct StageMenuSet
{
    std::array<platform::HMENU, StageMenuCount> menus{};
    std::array<std::string, StageMenuCount> titles{}; // at most 30 characters each
};

StageMenuSet& StageMenus();

// What the menu set-up asks of its neighbours; empty entries ask nothing.
struct MenuBarHooks
{
    std::function<void()> updateStageMenuStates;    // File and Stade items for the stage
    std::function<bool(int command)> tableKindShown; // the table kind switches of the analysis
    std::function<bool()> customisedMode;
};

MenuBarHooks& MenuHooks();

// Builds the menu bar once the main window exists.
void SetUpMenus();
// Every top-level text and every non-empty item text of the bar, in the screen language.
void TranslateMenus(platform::HMENU bar);
// The optional table items of the Analyser menu, after their switches.
void AddTableMenuItems();
// The bar for a stage: the first two menus, then the stage's (see the stage switch).
void ShowStageMenus(int stage);
// The menus held apart go back into the bar, so that they are destroyed with it.
void ReturnStageMenusToBar();
// 1 when [PANNEAUX] PANNEAUEXTERNE of Quorin.ini begins with "1".
int OutsidePanelAllowed();

} // namespace quorin

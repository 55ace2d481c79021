/*
 * Builds the program's menu bar from its resource and swaps the pop-up menus shown for each stage.
 * SetUpMenus translates the loaded bar, records its pop-ups and titles in StageMenus(), takes out
 * all but the first two, then adds or removes items through the recorded handles. ShowStageMenus
 * later rebuilds the bar from that same set. A pop-up outside the bar belongs to no window, so
 * ReturnStageMenusToBar has to run before the main window goes, or those menus would not be
 * destroyed with it.
 */
#include "analysis/shell/menus/MenuBar.h"

#include "analysis/shell/dialogs/DialogOwner.h"
#include "analysis/shell/settings/IniAccess.h"
#include "analysis/shell/settings/ShellPaths.h"
#include "analysis/shell/texts/Languages.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "platform/win/Menus.h"
#include "platform/win/Resources.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <vector>

namespace quorin
{

namespace
{

constexpr int MenuBarFixedCount = 2; // "&Fichier" and "&Edition" always stay
constexpr unsigned WebStatisticsCommand = 741;

// Gives an empty string for an item without text, such as a separator, and cuts a text at 511
// characters.
std::string MenuItemText(platform::HMENU menu, int position)
{
    char text[512] = {};
    (void)platform::GetMenuString(menu, static_cast<platform::UINT>(position), text, static_cast<int>(sizeof text),
                                  platform::MF_BYPOSITION);
    return text;
}

// Rewrites the item's text, keeping its pop-up menu or its command.
void TranslateMenuItem(platform::HMENU menu, int position)
{
    const std::string text = MenuItemText(menu, position);
    if (text.empty())
        return;
    const platform::UINT state = platform::GetMenuState(menu, static_cast<platform::UINT>(position), platform::MF_BYPOSITION);
    if ((state & platform::MF_SEPARATOR) != 0)
        return;
    const platform::HMENU popup = platform::GetSubMenu(menu, position);
    // ModifyMenu replaces the whole item, so the grayed and checked states are carried over;
    // otherwise translating would reset them.
    const platform::UINT flags = platform::MF_BYPOSITION | (state & (platform::MF_GRAYED | platform::MF_CHECKED)) |
                                 (popup != nullptr ? platform::MF_POPUP : platform::MF_STRING);
    // With MF_POPUP the item value is the handle of the pop-up, otherwise the command identifier.
    // Passing the wrong one would detach the submenu or the command from its text.
    const platform::UINT_PTR item = popup != nullptr ? reinterpret_cast<platform::UINT_PTR>(popup)
                                                     : platform::GetMenuItemID(menu, position);
    (void)platform::ModifyMenu(menu, static_cast<platform::UINT>(position), flags, item,
                               TranslateScreenText(text).c_str());
}

// A command that is not in the menu makes DeleteMenu fail without effect, so the lists may name
// items that are absent.
void RemoveMenuCommands(platform::HMENU menu, std::initializer_list<unsigned> commands)
{
    for (const unsigned command : commands)
        (void)platform::DeleteMenu(menu, command, platform::MF_BYCOMMAND);
}

void AppendSeparatorAndItem(platform::HMENU menu, unsigned command, const char* frenchText)
{
    (void)platform::AppendMenu(menu, platform::MF_SEPARATOR, 0, nullptr);
    (void)platform::AppendMenu(menu, platform::MF_STRING, command, TranslateScreenText(FrenchText(frenchText)).c_str());
}

// RemoveMenu, unlike DeleteMenu, detaches a pop-up without destroying it, so a handle kept in
// StageMenus() stays valid. The remaining items move up, hence position 0 each time.
void EmptyMenuBar(platform::HMENU bar)
{
    while (platform::GetMenuItemCount(bar) > 0)
        (void)platform::RemoveMenu(bar, 0, platform::MF_BYPOSITION);
}

// Has to run after the translation and before any menu leaves the bar: the title belongs to the
// bar's item and is lost when that item is removed. Position i is stored as index i, so the
// top-level order of the resource must match StageMenuIndex.
void KeepStageMenus(platform::HMENU bar)
{
    StageMenuSet& set = StageMenus();
    for (int i = 0; i < StageMenuCount; ++i)
    {
        set.menus[static_cast<std::size_t>(i)] = platform::GetSubMenu(bar, i);
        std::string title = MenuItemText(bar, i);
        if (title.size() > StageMenuTitleCapacity)
            title.resize(StageMenuTitleCapacity);
        set.titles[static_cast<std::size_t>(i)] = title;
    }
}

bool IsMenuSeparatorAt(platform::HMENU menu, int position)
{
    return (platform::GetMenuState(menu, static_cast<platform::UINT>(position), platform::MF_BYPOSITION) &
            platform::MF_SEPARATOR) != 0;
}

// The removals leave two separators side by side; the second goes, wherever
// the File menu's own items put it.
void RemoveDoubledSeparator(platform::HMENU menu)
{
    // Starts at 1 because each item is compared with the one before it. With separators at 3 and
    // 4, the one at 4 is deleted and the search ends.
    for (int i = 1; i < platform::GetMenuItemCount(menu); ++i)
        if (IsMenuSeparatorAt(menu, i) && IsMenuSeparatorAt(menu, i - 1))
        {
            (void)platform::DeleteMenu(menu, static_cast<platform::UINT>(i), platform::MF_BYPOSITION);
            return;
        }
}

// Works on the recorded pop-ups rather than on the bar, so it also reaches menus that are not
// displayed at the time.
void RemoveCustomisedItems()
{
    const StageMenuSet& set = StageMenus();
    if (platform::HMENU file = set.menus[FileMenu])
    {
        RemoveMenuCommands(file, {1, 102, 7, 8});
        RemoveDoubledSeparator(file);
    }
    if (platform::HMENU organise = set.menus[OrganiseMenu])
        RemoveMenuCommands(organise, {37, 396, 399});
    if (platform::HMENU manage = set.menus[ManageMenu])
        RemoveMenuCommands(manage, {50});
}

void AddOptionalItems()
{
    const StageMenuSet& set = StageMenus();
    if (Languages().screenLanguage != 0 && set.menus[DeepenMenu] != nullptr)
        (void)platform::DeleteMenu(set.menus[DeepenMenu], WebStatisticsCommand, platform::MF_BYCOMMAND);
    // Positions count from 0, so the new item becomes the twelfth of the menu.
    if (set.menus[EditMenu] != nullptr)
        (void)platform::InsertMenu(set.menus[EditMenu], 11, platform::MF_BYPOSITION | platform::MF_STRING, 30000,
                                   TranslateScreenText(FrenchText("Langue...")).c_str());
    if (set.menus[WriteMenu] != nullptr)
        AppendSeparatorAndItem(set.menus[WriteMenu], 40, "Traductions...");
    if (set.menus[StageMenu] != nullptr)
    {
        AppendSeparatorAndItem(set.menus[StageMenu], 24, "Etude des textes");
        // The outside panel's own text is never supplied: the item shows an empty label.
        if (OutsidePanelAllowed() != 0)
            AppendSeparatorAndItem(set.menus[StageMenu], 25, "");
    }
}

// The pop-up menus of each stage after the first two, by StageMenuIndex.
std::vector<int> StageMenuOrder(int stage, bool customised)
{
    // An unknown stage gets just the help menu. The customised look changes stage 1 alone, which
    // loses EntryMenu.
    switch (stage)
    {
    case 0: return {StageMenu, WriteMenu, OrganiseMenu, HelpMenu};
    case 1:
        if (customised)
            return {StageMenu, ManageMenu, HelpMenu};
        return {StageMenu, EntryMenu, ManageMenu, HelpMenu};
    case 2: return {StageMenu, TabulateMenu, RecodeMenu, AnalyseMenu, DeepenMenu, HelpMenu};
    default: return {HelpMenu};
    }
}

// An unset hook counts as not customised; calling an empty std::function would throw.
bool IsCustomised() { return MenuHooks().customisedMode && MenuHooks().customisedMode(); }

} // namespace

StageMenuSet& StageMenus()
{
    static StageMenuSet set;
    return set;
}

MenuBarHooks& MenuHooks()
{
    static MenuBarHooks hooks;
    return hooks;
}

int OutsidePanelAllowed()
{
    const std::string value = ReadIniString("PANNEAUX", "PANNEAUEXTERNE", "", QuorinIni());
    // Only the first character counts, so "10" also gives 1; a missing key reads as empty and
    // gives 0.
    return !value.empty() && value[0] == '1' ? 1 : 0;
}

// Goes two levels deep: a submenu inside a pop-up has its title translated, but not its own items.
void TranslateMenus(platform::HMENU bar)
{
    const int count = platform::GetMenuItemCount(bar);
    for (int i = 0; i < count; ++i)
    {
        TranslateMenuItem(bar, i);
        if (const platform::HMENU popup = platform::GetSubMenu(bar, i))
            for (int j = 0, items = platform::GetMenuItemCount(popup); j < items; ++j)
                TranslateMenuItem(popup, j);
    }
}

void AddTableMenuItems()
{
    const platform::HMENU analyse = StageMenus().menus[AnalyseMenu];
    if (analyse == nullptr)
        return;
    // All six go before any is added back, so that a repeated call makes no duplicates and a table
    // kind switched off disappears.
    RemoveMenuCommands(analyse, {66, 69, 691, 692, 693, 694});
    struct TableItem
    {
        unsigned command;
        const char* text;
    };
    static const TableItem items[] = {
        {66, "Tableaux de ca&ractéristiques..."},
        {69, "Tableaux compo&sés..."},
        {691, "Tableaux généralisés..."},
        {692, "Tableaux de modalités spécifi&ques..."},
        {694, "Tableaux 'performance / importance'..."},
        {693, "Tableau d'effectifs &quelconques"},
    };
    // Without the tableKindShown hook none is added back. The items are appended in the order of
    // this list, where 694 comes before 693.
    for (const TableItem& item : items)
        if (MenuHooks().tableKindShown && MenuHooks().tableKindShown(static_cast<int>(item.command)))
            (void)platform::AppendMenu(analyse, platform::MF_STRING, item.command,
                                       TranslateScreenText(FrenchText(item.text)).c_str());
}

void SetUpMenus()
{
    const platform::HWND main = MainWindow();
    if (main == nullptr)
        return;
    if (const platform::HMENU old = platform::GetMenu(main))
        EmptyMenuBar(old);
    RegisterQuorinBundle();
    const platform::HMENU bar = platform::LoadMenu(nullptr, MainMenuResource);
    if (bar == nullptr)
        return;
    TranslateMenus(bar);
    KeepStageMenus(bar);
    // Safe for the pop-ups only because KeepStageMenus has already recorded them. Of twelve menus,
    // ten leave, each from position 2 as the next one moves into its place.
    while (platform::GetMenuItemCount(bar) > MenuBarFixedCount)
        (void)platform::RemoveMenu(bar, MenuBarFixedCount, platform::MF_BYPOSITION);
    (void)platform::SetMenu(main, bar);
    // Called once the handles are recorded and the bar is attached to the window.
    if (MenuHooks().updateStageMenuStates)
        MenuHooks().updateStageMenuStates();
    AddOptionalItems();
    AddTableMenuItems();
    AddToolsMenus(StageMenus().menus);
    if (IsCustomised())
        RemoveCustomisedItems();
}

// Takes the previous stage's menus out, then appends those of the new stage with their recorded
// titles. Stage 2 gives eight menus when all its pop-ups exist: the two fixed ones and six of its
// own. DrawMenuBar comes last because Windows does not redraw a changed bar by itself.
void ShowStageMenus(int stage)
{
    const platform::HWND main = MainWindow();
    const platform::HMENU bar = main != nullptr ? platform::GetMenu(main) : nullptr;
    if (bar == nullptr)
        return;
    while (platform::GetMenuItemCount(bar) > MenuBarFixedCount)
        (void)platform::RemoveMenu(bar, static_cast<platform::UINT>(platform::GetMenuItemCount(bar) - 1),
                                   platform::MF_BYPOSITION);
    const StageMenuSet& set = StageMenus();
    for (const int index : StageMenuOrder(stage, IsCustomised()))
        if (const platform::HMENU popup = set.menus[static_cast<std::size_t>(index)])
            (void)platform::AppendMenu(bar, platform::MF_POPUP, reinterpret_cast<platform::UINT_PTR>(popup),
                                       set.titles[static_cast<std::size_t>(index)].c_str());
    if (MenuHooks().updateStageMenuStates)
        MenuHooks().updateStageMenuStates();
    (void)platform::DrawMenuBar(main);
}

void ReturnStageMenusToBar()
{
    const platform::HWND main = MainWindow();
    const platform::HMENU bar = main != nullptr ? platform::GetMenu(main) : nullptr;
    if (bar == nullptr)
        return;
    StageMenuSet& set = StageMenus();
    for (int i = MenuBarFixedCount; i < StageMenuCount; ++i)
    {
        const platform::HMENU popup = set.menus[static_cast<std::size_t>(i)];
        bool inBar = false;
        // A pop-up still shown must not be appended again, since destroying the bar would then
        // meet the same handle twice.
        for (int p = 0, n = platform::GetMenuItemCount(bar); p < n && !inBar; ++p)
            inBar = platform::GetSubMenu(bar, p) == popup;
        if (popup != nullptr && !inBar)
            (void)platform::AppendMenu(bar, platform::MF_POPUP, reinterpret_cast<platform::UINT_PTR>(popup),
                                       set.titles[static_cast<std::size_t>(i)].c_str());
        // The bar owns the pop-up from here on, so the handle is forgotten; a later ShowStageMenus
        // would find nothing to append for it. The first two entries keep their handles.
        set.menus[static_cast<std::size_t>(i)] = nullptr;
    }
}

} // namespace quorin

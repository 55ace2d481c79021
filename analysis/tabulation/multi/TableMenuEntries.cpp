/*
 * Copies the menu switches of six table kinds between the preferences and the flags of the
 * multiple tables' state, pairing them by position.
 */
#include "analysis/tabulation/multi/TableMenuEntries.h"

#include "analysis/shell/menus/MenuBar.h"
#include "analysis/shell/settings/Preferences.h"
#include "analysis/shell/settings/Settings.h"
#include "analysis/tabulation/multi/MultipleTables.h"

#include <cstddef>

namespace quorin
{

namespace
{

// In the order of the state's flags: kinds 7, 15, 18, 19, 22, 23.
constexpr int Preferences::*MenuSwitches[] = {
    &Preferences::articletricaracteristique, &Preferences::articletriexterneeff, &Preferences::articlelisto,
    &Preferences::articletricompose,         &Preferences::articletrigeneralise, &Preferences::articletri2eval,
};
// A flag added without its switch stops the build; the order is not checked and must be kept by
// hand.
static_assert(std::size(MenuSwitches) == std::tuple_size_v<decltype(MultipleTablesState::menuFlags)>);

} // namespace

void LoadTableMenuFlags(MultipleTablesState& state)
{
    const Preferences& p = Prefs();
    for (std::size_t i = 0; i < std::size(MenuSwitches); i++)
        state.menuFlags[i] = p.*MenuSwitches[i] != 0;
}

void StoreTableMenuFlags(const MultipleTablesState& state)
{
    Preferences& p = Prefs();
    for (std::size_t i = 0; i < std::size(MenuSwitches); i++)
        p.*MenuSwitches[i] = state.menuFlags[i] ? 1 : 0;
    // The preferences are written above before the menu items are rebuilt, because the menu reads
    // them.
    SaveSettings();
    AddTableMenuItems();
}

} // namespace quorin

#pragma once

// "Rendre disponible dans un article de menu" of the multiple tables dialog:
// the kinds 7, 15, 18, 19, 22 and 23 each have a switch among the
// preferences ([PARAMETRES] articletri..., articlelisto), which the Analyser
// menu reads to offer the kind's own item.
namespace quorin
{

struct MultipleTablesState;

// The switches from the preferences into the state's flags.
void LoadTableMenuFlags(MultipleTablesState& state);
// The state's flags into the preferences, saved with the settings, and the
// Analyser menu's table items rebuilt.
void StoreTableMenuFlags(const MultipleTablesState& state);

} // namespace quorin

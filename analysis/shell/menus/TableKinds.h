#pragma once

// The table kinds offered in the Analyser menu: each optional table item has
// a switch among the preferences ([PARAMETRES] articletri...), which the menu
// set-up reads through its table-kind hook.
namespace quorin
{

// Whether the switch of the table item's command (66, 69, 691, 692, 693, 694)
// is on; false for any other command.
bool TableKindShown(int command);

} // namespace quorin

#pragma once

// The fast entry and the spreadsheet grid put into the entry stage's window
// hooks (the consultation buttons, the preferred entry mode, the direct
// window's switch to fast entry).
namespace quorin::tools
{

// The entry stage's "Saisie rapide".
inline constexpr int FastEntryCommand = 42;

// Where "Tableur..." of the fast entry leads.
enum class TableMode
{
    CompanionTables, // the survey closed, handed to the companion's tables, opened again
    Grid,            // the spreadsheet grid
    Structure,       // the survey structure viewer (no observation to show)
};
TableMode ChooseTableMode(bool controlHeld, bool companionLoaded, int observations);

void InstallEntryTools();

} // namespace quorin::tools

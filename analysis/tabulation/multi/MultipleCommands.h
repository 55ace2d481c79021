#pragma once

// The analysis stage's commands of the multiple tables: 65 the multiple
// tables dialog and, once confirmed, the table of the chosen kind; 69 the
// compound tables' editor and, once confirmed, the current compound table.
namespace quorin
{

struct CompoundTable;

inline constexpr int MultipleTablesCommand = 65;
inline constexpr int CompoundTablesCommand = 69;

// The set read for the open survey, with a first table ("Tableau composé
// n° 1", made without asking) when it has none; the current table.
CompoundTable* PrepareCompoundTables();
// The editor; once confirmed the set is saved beside the questionnaire, the
// table recorded in the survey's analyses and shown. 1 when shown.
int EditCompoundTables();
// The multiple tables dialog; 1 when confirmed.
int EditMultipleTables();
// The table of the kind the dialog chose, or the dialog that defines it.
int OnMultipleTableChosen();
// Command 65: the dialog, then the chosen table; 1 when one was shown.
int RunMultipleTablesCommand();

// Installs the compound tables' editor dialog.
void InstallMultipleTables();

} // namespace quorin

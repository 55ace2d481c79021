#pragma once

// The analysis stage's commands of the multiple tables: 65 the multiple
// tables dialog and, once confirmed, the table of the chosen kind; 69 the
// compound tables' editor and, once confirmed, the current compound table.
#include "analysis/shell/app/ShellHandlers.h"

namespace quorin
{

struct CompoundTable;

inline constexpr int MultipleTablesCommand = 65;
inline constexpr int CompoundTablesCommand = 69;
// "Tableaux de modalités spécifiques...": the listing companion on the
// questions chosen for the analysis.
inline constexpr int SpecificCategoriesCommand = 692;
// The analyses' command of the "performance / importance" tables, which
// kind 23 hands over to.
inline constexpr int TwoEvaluationsTableCommand = 694;

// The set read for the open survey, with a first table ("Tableau composé
// n° 1", made without asking) when it has none; the current table.
CompoundTable* PrepareCompoundTables();
// The editor; once confirmed the set is saved beside the questionnaire, the
// table recorded in the survey's analyses and shown. 1 when shown.
int EditCompoundTables();
// The multiple tables dialog (for a plan: only the kinds a plan runs); 1
// when confirmed. A changed "Rendre disponible dans un article de menu" is
// saved with the settings and the Analyser menu rebuilt.
int EditMultipleTables(bool forPlan = false);
// The plan dialog's "A&jouter..." of the multiple tables: the dialog for a
// plan, then the table recorded in the survey's analyses (and the survey
// saved); 1 when confirmed.
int AddPlannedMultipleTable();
// The analysis-stage handler of command 694 (its dialog, then its table),
// or null while the analyses have installed none.
CommandHandler* TwoEvaluationsHandler();
// Whether the listing companion, which makes the specific-categories tables
// (kind 18, command 692), is found without asking.
bool IsListingCompanionInstalled();
// The table of the kind the dialog chose, or the dialog that defines it.
int OnMultipleTableChosen();
// Command 65: the dialog, then the chosen table; 1 when one was shown.
int RunMultipleTablesCommand();

// Installs the compound tables' editor dialog.
void InstallMultipleTables();

} // namespace quorin

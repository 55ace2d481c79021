#pragma once

// The entry stage's commands of the exchange of answers ("Exporter les
// réponses...", "Importer des données...", "Vérifier l'orthographe...", "Gérer
// un panel...") and
// the program's spell-check dialog. The program's start-up calls it once,
// after the shell's handler tables exist.
namespace quorin
{

// Entry-stage command ids.
inline constexpr int ExportAnswersCommand = 4;
inline constexpr int ImportAnswersCommand = 50;
inline constexpr int SpellCheckAnswersCommand = 502;
inline constexpr int PanelHubCommand = 481;

// The whole file of the open survey's answers: every question, the exchange
// settings; 1 when written.
int ExportAnswersCommandRun();
// The chosen delimited file's lines as new observations; 1 when imported.
int ImportAnswersCommandRun();

void InstallExchangeServices();

} // namespace quorin

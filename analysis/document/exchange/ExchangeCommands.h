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
inline constexpr int MergeSurveyCommand = 482; // "Fusionner une autre enquête"


struct SurveyDocument;

// The options dialog, the file, then the chosen questions of every
// observation (or of the current stratum's, asked); 1 when written.
int ExportAnswers(SurveyDocument& doc);
// The options dialog, the file, then its lines as new observations or as
// the new answers of the existing ones; 1 when imported.
int ImportAnswers(SurveyDocument& doc);
// The two on the program's open survey.
int ExportAnswersCommandRun();
int ImportAnswersCommandRun();

void InstallExchangeServices();

} // namespace quorin

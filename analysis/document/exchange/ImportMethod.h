#pragma once

#include <string>

// "Importer des données..." of the data-entry stage: the choice of an import
// method, then the built-in text import, the companion import tool, the main
// window's data-file opening or the companion library's download.
namespace quorin
{

struct SurveyDocument;

inline constexpr const char* ImportMethodTemplate = "IDD_300_QUELIMPORT";
inline constexpr int ImportMethodText = 3;      // the answers of a text file
inline constexpr int ImportMethodDataFile = 10; // the main window's "Ouvrir un fichier de données..."
inline constexpr int ImportMethodServer = 12;   // a survey published on a survey server
inline constexpr int ImportMethodDevice = 14;   // answers typed on a handheld or a Linux server

// The study file beside the questionnaire: its extension replaced by ".hyp".
std::string StudyFileOfQuestionnaire(const std::string& questionnaire);
// The dialog's end: the chosen method's id, 2 when cancelled.
int RunImportMethodDialog(const SurveyDocument& doc);
// Carries out a method; withControl is whether Ctrl was held (the built-in
// import instead of the companion tool). 1 when something was started.
int RunImportMethod(SurveyDocument& doc, int method, bool withControl);
// The dialog, then the method chosen.
int ImportData(SurveyDocument& doc);

} // namespace quorin

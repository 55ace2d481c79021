#pragma once

#include <string>

// The settings the tabulation engine reads: the tabulation options of the
// "Options de dépouillement", the notes setting and level, and the share of the chi-square that framed cells
// must cover.
namespace quorin
{

// The analysis stage's "&Options de dépouillement..." command.
inline constexpr int TabulationOptionsCommand = 501;

struct TabulationOptions
{
    // "S&upprimer les lignes et les colonnes de non-réponses"
    bool removeNonResponses = false;
    // "&Supprimer les lignes et les colonnes sans effectifs"
    bool removeEmpty = false;
    // "&Ordonner les lignes des tableaux par effectif décroissant"
    bool sortByCount = false;
    // "Arrondir les effectifs redressés"
    bool roundWeighted = false;
};

struct TabulationSettings
{
    TabulationOptions options;
    // 0, 1 (short notes) or 2.
    int notesSetting = 0;
    // 2 in normal use, 3 while an analysis plan runs.
    int notesLevel = 2;
    // [PARAMETRES] caseencadre1: framing stops once this share is covered.
    double framingShare = 0.6;
    // Set while the automatic analysis builds its tables.
    bool buildingAutomaticAnalysis = false;
};

TabulationSettings& Tabulation();
// The significance thresholds of every scale back to their defaults.
void ResetTestSettings();
// Reads caseencadre1 ("%g") of section PARAMETRES from the settings file;
// an unreadable or non-positive value keeps 0.6.
void LoadFramingShare(const std::string& iniPath);

// The confidence level of intervals (kind 2's marking threshold) and the
// boxing threshold of flat tables (kind 8's).
double IntervalConfidenceLevel();
double FlatBoxingThreshold();

// A paper text of the program's table, or the French text given (UTF-8 in
// the sources) while the table has none of that number. Texts that have no
// number yet pass UnnumberedText.
inline constexpr int UnnumberedText = -1;
std::string PaperText(int n, const char* frenchUtf8);

} // namespace quorin

#pragma once

#include <string>
#include <vector>

// "Chercher des observations..." of the entry stage: the observations whose
// answer holds a text, found among those the selection keeps, shown in the
// brief listing of observations (from which they are browsed or corrected).
namespace quorin
{

struct SurveyDocument;

inline constexpr int SearchObservationsCommand = 493;
inline constexpr const char* ObservationSearchTemplate = "IDD_333_CHERCHEOBS";
enum ObservationSearchControl
{
    SearchQuestionCombo = 3,
    SearchText = 4,
    SearchEveryQuestion = 6,
};

struct ObservationSearch
{
    int question = -1; // -1 every question
    std::string text;  // as typed, in the program's code page
};

// The observations (from 0, in order) that the selection keeps and whose
// answer to the question (to any question with -1) holds the text, case and
// accents aside; an unanswered question holds nothing.
std::vector<int> FindObservations(SurveyDocument& doc, const ObservationSearch& search);
// The listing's title for a search.
std::string ObservationSearchTitle(const SurveyDocument& doc, const ObservationSearch& search);
// The dialog, then the brief listing of what it found. 0 on "Annuler",
// else the listing's result (1 when it closed without a choice).
int SearchObservations(SurveyDocument& doc);
// The last search of the run, offered again by the dialog.
ObservationSearch& LastObservationSearch();

// Puts the command into the entry stage's commands.
void InstallObservationSearch();

} // namespace quorin

#pragma once

#include <string>
#include <vector>

// The replacement of non-responses: by the mean (or the most frequent
// category), by the previous observation's value or by the nearest
// neighbour's over witness variables. The targets are the questions that
// carry the selection mark, the witnesses the run's selected questions.
namespace quorin
{

struct SurveyDocument;

namespace tools
{

inline constexpr int NeighbourValuesKind = 38;
inline constexpr int MostWitnesses = 255;
inline constexpr double NoNeighbourDistance = 1e12;
inline constexpr double RefusedDistance = 32767.0;

struct NonResponseSettings
{
    int method = 0; // 0 mean or mode, 1 previous value, 2 nearest neighbour
    int witnessKind = 0;
    bool maximumDistanceOn = false;
    double maximumDistance = 32767.0;
    bool standardise = true;
    bool createVariables = true; // "Créer les variables 'Voisin' et 'Distance'"
};
NonResponseSettings& NonResponses();

// The question types a witness kind admits, as a mask (bit n - 1 for type n).
unsigned WitnessTypeMask(int witnessKind);

// The neighbours found: per observation its neighbour (-1 none; the spare
// record's index, the observation count, for the mean), the distance, and
// how many observations took each observation as neighbour.
struct NeighbourSearch
{
    std::vector<int> neighbour;
    std::vector<double> distance;
    std::vector<int> uses;
    std::vector<char> searched;
};

// The distance of observations i and j over the witnesses by the witness
// kind, RefusedDistance as soon as it passes best.
double WitnessDistance(SurveyDocument& doc, const std::vector<int>& witnesses, int i, int j, double best);
// The neighbours by the method over the targets.
NeighbourSearch FindNeighbours(SurveyDocument& doc, const std::vector<int>& targets, const std::vector<int>& witnesses);
// "%5d \t %5d (%d) \t %5.2f": observation, neighbour, its uses, distance.
std::string NeighbourLine(const NeighbourSearch& search, int i);
// The answers file rewritten with each selected observation's missing
// targets copied from its neighbour (method 0: the means and modes); the
// missing texts of text targets then taken from the neighbour's texts in the
// open answers. The number of answers filled, or -1 when the files could not
// be rewritten.
int FillFromNeighbours(SurveyDocument& doc, const std::vector<int>& targets, const NeighbourSearch& search);
// Adds DISTANCE and VOISIN from the search (kind 38); the index of the first, or -1.
int AppendNeighbourVariables(SurveyDocument& doc, const NeighbourSearch& search);
void RegisterNeighbourKind();

// The non-response count of each question over the selected observations.
std::vector<int> NonResponseCounts(SurveyDocument& doc);
// The questions list 3 offers: those with non-responses, closed or numeric
// (any type with the previous-value method).
std::vector<int> NonResponseTargets(SurveyDocument& doc, const std::vector<int>& counts, int method);
// The witnesses list 14 offers for the kind: no non-response, or open text.
std::vector<int> WitnessCandidates(SurveyDocument& doc, const std::vector<int>& counts, int witnessKind);
// "# # (#%)", ten spaces, TAB and the question index.
std::string NonResponseLine(SurveyDocument& doc, int q, int count);
// The questions with the selection mark.
std::vector<int> MarkedQuestions(const SurveyDocument& doc);

// Search, results dialog (method 2), confirmation, replacement; -1 when
// "Autre..." asked for a new definition, else 0. The marks are cleared.
int ReplaceMissingValues(SurveyDocument& doc);
// IDD_130_QUALIFIERREMPLACER: 1 "Remplacer", 2 "Fermer".
int ShowNonResponseDialog(SurveyDocument& doc);
// The dialog, then the replacement, again while "Autre..." is pressed.
int ReplaceNonResponses(SurveyDocument& doc);

} // namespace tools

} // namespace quorin

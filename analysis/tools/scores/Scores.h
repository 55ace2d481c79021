#pragma once

#include <functional>
#include <string>
#include <vector>

// Scales (barèmes): points given to the categories of closed questions, the
// total score of an observation, its highest possible value and the score
// variables computed from them (kind 34).
struct QuestionRecord;

namespace quorin
{

struct SurveyDocument;

namespace tools
{

inline constexpr int ScoreVariableKind = 34;
inline constexpr double NoScore = 32767.0;

struct ScoreSettings
{
    int scope = 0;          // 0 every closed question, 1 scoreQuestion only, 2 selected only
    int scoreQuestion = 0;
    std::vector<int> selected;
    int partFilter = -1;    // the questionnaire part scored alone, -1 all
    bool partial = false;   // "Score partiel" with partialList
    std::string partialList;
    bool toTarget = false;  // "Calculer les scores sur " target
    double target = 100.0;
    bool perPart = false;
    bool anyScores = false;
    double lastMaximum = 0;
};
ScoreSettings& Scores();

// The questionnaire's parts, as the designer knows them. Until it installs
// them, the questionnaire is one part without number (-1) and has no parts.
struct ScoreParts
{
    std::function<int(const SurveyDocument& doc, int q)> findQuestionPart;
    std::function<int(const SurveyDocument& doc)> partCount;
};
ScoreParts& ScorePartServices();

// Entries count+1 .. 255 unset; when a category 1 .. count has a score the
// question's scores are on (1), else every entry is unset (0). Entry 0 is 0.
int NormaliseScores(QuestionRecord& q);
void NormaliseAllScores(SurveyDocument& doc);
bool HasScores(const QuestionRecord& q);
bool IsQuestionInScoreScope(const SurveyDocument& doc, int q);
// Whether q is scored by the totals: in scope, with scores, in the part
// filtered and, for a partial score, in the list.
bool IsScoredQuestion(const SurveyDocument& doc, int q, bool withScoresOnly);

// The total of the record (null: the observation's record is read); 32767
// when no scored category was chosen. detail, when given, gets one "%2g\t"
// per scored question ("-" for none), its final tab removed.
double TotalScore(SurveyDocument& doc, int observation, const unsigned char* record, std::string* detail);
// The highest total; rows, when given, are the scores typed in the scale
// dialog, one list per scored question in question order, in place of the
// questions' own.
double MaxScore(const SurveyDocument& doc, const std::vector<std::vector<double>>* rows);

// Kind 34's value: the total, brought to the target when asked.
double ScoreValue(SurveyDocument& doc, const unsigned char* record);
void RegisterScoreKind();
// The total score variable, and one per part when asked; the number created.
int CreateScoreVariables(SurveyDocument& doc);
// "Recalculer": every score variable (kind 34's "Résultat" variables) computed again.
int RecomputeScoreVariables(SurveyDocument& doc);

// The scale file: "Barème pour '<survey>'", an empty line, then a section
// per closed question (its name as listed), the category labels as keys
// ('=' written ':') and the scores "% 3g" as values. False when the file
// could not be written.
bool SaveScaleFile(SurveyDocument& doc, std::string path);
// "" when loaded, else the refusal (nothing changed).
std::string LoadScaleFile(SurveyDocument& doc, const std::string& path);

// The choose-a-scale combo: candidate lists for question q, and the
// scores read from a typed list ("x" for none), copied to the similar
// questions when asked. q -1 is the designer's working question (the
// question template), which leaves the survey unmodified unless similar
// questions took its scores.
QuestionRecord& ScaledQuestion(SurveyDocument& doc, int q);
const QuestionRecord& ScaledQuestion(const SurveyDocument& doc, int q);
std::vector<std::string> CandidateScales(const SurveyDocument& doc, int q);
void ApplyScaleText(SurveyDocument& doc, int q, const std::string& text, bool similar);
// A score as the scale list and file write it ("% 3g", number punctuation;
// empty for none).
std::string ScoreText(double score);

// The lines of the scale dialog's list: for every closed question in scope
// a header "[label]", then "   <category>=<score>" per category.
std::vector<std::string> ScaleListLines(const SurveyDocument& doc);
// The scores typed in those lines, one list per question (an empty score 0
// when withEmptyAsZero, else 32767).
std::vector<std::vector<double>> ScaleListScores(const std::vector<std::string>& lines, bool withEmptyAsZero);
// The lines' scores stored into the questions; true when one changed.
bool StoreScaleList(SurveyDocument& doc, const std::vector<std::string>& lines);

// The scores list of the scores dialog: one line per selected observation
// and the summary "Les scores sont compris entre # et #, la moyenne est de #".
struct ScoresListing
{
    std::vector<std::string> lines;
    std::string summary;
    double maximum = 0;
};
ScoresListing ListScores(SurveyDocument& doc, int illustrating, bool detail);

// The dialogs: "Score obtenu pour le barème", "Modifier le barème" (its
// result tells whether it was confirmed), "Choisir un barème" for question
// q (-1 the working question) and "Créer des nouvelles variables à partir du barème".
int ShowScoresDialog(SurveyDocument& doc);
bool ShowScaleDialog(SurveyDocument& doc);
bool ShowChooseScaleDialog(SurveyDocument& doc, int q);
bool ShowScoreVariablesDialog(SurveyDocument& doc);

} // namespace tools

} // namespace quorin

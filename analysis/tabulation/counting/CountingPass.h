#pragma once

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

struct QuestionRecord;

// The counting pass of the tabulation engine: one read of the selected
// observations that counts every question's answers into its counting record
// and every programmed pair of questions into its cross record.
namespace quorin
{

struct SurveyDocument;

inline constexpr double NotCounted = 32767.32767;
inline constexpr int MaximumCrossPairs = 500;

// The counting record of one question (columnQuestion -1), or of one
// programmed pair of questions. A question's entry k is category k (0 the
// non-response); an ordered question holds one block of NbModalites + 1
// entries per rank; a pair's entry k (nB + 1) + l counts (row k, column l).
// stats: [0] the flat chi-square, [1] smallest and [2] largest value, [3] sum
// and [4] sum of squares of the values, [5] non-responses, [6] answered weight.
struct QuestionAccumulator
{
    int rowQuestion = -1;
    int columnQuestion = -1;
    std::vector<std::uint32_t> counts;
    std::vector<double> weightedCounts;
    std::array<double, 10> stats{};
};

struct EngineCounts
{
    std::vector<QuestionAccumulator> questions;
    std::vector<QuestionAccumulator> pairs;
    // The pairs the pass counts (row, column), in order.
    std::vector<std::pair<int, int>> programmedPairs;
    double totalWeight = 0.0;
    int selectedObservations = 0;
    // Weighting as it was during the last pass.
    bool weighted = false;
    bool categoryError = false;
    // Codes the answers file got corrected after the pass (-1 when it could not be rewritten).
    int repairedCodes = 0;
    // The survey these counts were made from.
    const SurveyDocument* survey = nullptr;
    // Per question: 1 for a numeric question no pair reads, which a pass at
    // weight one over every observation leaves to be counted when first asked
    // for (QuestionCounts); other passes count it in their read.
    std::vector<std::uint8_t> uncounted;
    // The records the pass read, which a later count of a number reads too.
    int passRecords = 0;
    // The pass counted the rows held in memory (HeldAnswers), not the file.
    bool fromHeldRows = false;
};

EngineCounts& Counts();
// The survey the engine counts and tabulates (the program's open survey
// unless a caller attaches another).
SurveyDocument& EngineSurvey();
void AttachSurvey(SurveyDocument& doc);

// Weighting is on when switched on with a numeric weight question.
bool WeightingOn(const SurveyDocument& doc);
double ObservationWeight(int observation);
// The selected observations' total weight, as it is: percentages and tests
// divide by it, so that a total of weights such as 40.47 is not counted 40.
double WeightedObservationCount();
int SelectedObservationCount();

// The index of the pair's cross record (added when new, to the survey's list
// of cross tables too; -1 when the table of pairs is full or a question is
// not valid). Programming a new pair makes the counts stale.
int ProgramCrossPair(int rowQuestion, int columnQuestion);
// The pairs the pass counts become the survey's list of cross tables (its
// questionnaire's), less entries naming no question of the survey and
// repeated pairs; the cross records go when the pairs changed.
void SyncProgrammedPairs(const SurveyDocument& doc);
// The cross record of a programmed pair, after a pass; null otherwise.
QuestionAccumulator* FindCrossRecord(int rowQuestion, int columnQuestion);
// A question's counting record after a pass (a numeric one counted now if the
// pass left it for later); null otherwise.
QuestionAccumulator* QuestionCounts(int question);

// Recounts when the counts are stale; nothing when no observation exists.
void EnsureQuestionCounts();
// The pass itself: 1 when it ran to its end, 0 when the user stopped it.
int CountAnswers();
void ClearEngineCounts();

double AccumulatorCount(const QuestionAccumulator& record, int k);
double AccumulatorMean(const std::array<double, 10>& stats, bool withNonResponses);
double AccumulatorStdDev(const std::array<double, 10>& stats, bool withNonResponses);
// sqrt((Q - S^2 / n) / (n - 1)), the variance kept at 0 or above; 32767.0
// when n <= 1.
double StandardDeviation(double sum, double sumSquares, double n);

// The class of a numeric value: 0 for the missing value, 1 with one class,
// else the smallest k in 1..n-1 whose bound Classes[k] is above the value, n
// when none is.
int NumericClass(const QuestionRecord& question, double value);

} // namespace quorin

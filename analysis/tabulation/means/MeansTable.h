#pragma once

#include "analysis/tabulation/counting/CountingPass.h"
#include "analysis/tabulation/ResultTable.h"

#include <string>
#include <vector>

// The table of means (result kind 20): two closed questions crossed, and in
// every cell a statistic of a third, measured question over the observations
// that gave that pair of answers.
namespace quorin
{

inline constexpr int MaximumCriteria = 257;

// What the question chooser leaves for the tables that measure questions.
struct QuestionChoice
{
    int MeansRowQuestion = -1;
    int MeansColumnQuestion = -1;
    // The first entry is the measured question.
    std::vector<int> CriteriaList;
    int CriteriaCount = 0;
};

QuestionChoice& ChosenQuestions();

// The analysis of variance by effect number (1, 4, 7, 10, 13, 3 i and 3 j - 1).
inline constexpr int AnovaEffects = 774;
struct AnovaResults
{
    std::vector<double> Inter = std::vector<double>(AnovaEffects, 0.0);
    std::vector<double> Intra = std::vector<double>(AnovaEffects, 0.0);
    std::vector<double> F = std::vector<double>(AnovaEffects, 0.0);
    std::vector<double> Confidence = std::vector<double>(AnovaEffects, 0.0);
    // Whether the effect was computed; an effect left unset is never marked.
    std::vector<bool> Computed = std::vector<bool>(AnovaEffects, false);
    void Clear();
};

// What a table of means holds beside the result table: its questions, the
// pair record whose statistics block is the table's, and the work grids.
// One at a time; the current result table of kind 20 points at it.
struct MeansRecord
{
    int A = -1;
    int B = -1;
    int V = -1;
    // rowQuestion A, columnQuestion B; stats is the statistics block (element
    // 0 the chi-square of the pair counts, 5 the status of the analysis of
    // variance).
    QuestionAccumulator pairs;
    ResultGrid<double> SumsGrid;
    ResultGrid<double> SquaresGrid;
    // Row 0 and column 0 hold the missing-value counts.
    ResultGrid<double> ValueCountsGrid;
    AnovaResults Anova;
};

// The record of the current table of means; null when the current result is
// not one.
MeansRecord* CurrentMeans();

[[nodiscard]] int CreateMeansTable();
[[nodiscard]] int NewMeansTable();
void BuildMeansTable();
void ComputeMeansTable();
double MeansCellCount(int i, int j);
std::string MeansCellText(int i, int j);
// Selection sorts of the data rows (columns) by the shown values of one
// column (row); direction 0 increasing, else decreasing; ties keep order.
void SortRowsByColumn(int direction, int column);
void SortColumnsByRow(int direction, int row);
// Frees the statistics block and the current result table.
void ReleaseResultTable();
void CloseMeansTable();
int IsCriterionQuestion(int question);

// Exchanges two rows (columns) of the current table with everything that
// lives per row: labels, flags, order entries, cells and work grids.
void ExchangeMeansRows(ResultTable& table, int a, int b);
void ExchangeMeansColumns(ResultTable& table, int a, int b);
// The three work grids of the current table of means; none without one.
std::vector<ResultGrid<double>*> CurrentMeansWorkGrids();
// Deletes the marked data rows (columns) of the current table of means with
// their work grids, leaving at least minimumLeft, totals included.
void DeleteMarkedMeansRows(int minimumLeft);
void DeleteMarkedMeansColumns(int minimumLeft);

} // namespace quorin

#pragma once

#include "analysis/tabulation/counting/CountingPass.h"

#include <string>
#include <vector>

// The characteristics table (result kind 7): each category of a row question
// described by up to ten criteria, a closed criterion by its most frequent
// or most specific categories, a numeric one by its mean and a test of it.
namespace quorin
{

struct ResultTable;

inline constexpr int MaximumCharacteristicsCriteria = 10;
inline constexpr double CharacteristicsMissing = 32767.0;

// The working copy of the options, kept for the whole run.
struct CharacteristicsOptions
{
    // 2 leave out the least-cited listed category on category rows; 4 scale
    // questions as numbers; 8 numeric cells only above the sample's mean; 16
    // closed cells only past the indicator threshold; 32 numeric cells only
    // past the means test; 64 over-represented categories only; 128 counts
    // of at least MinCount only.
    int optionWord = 90;
    // 8 standard deviation, 64 sum, 128 share of the sum.
    int numericDisplay = 4;
    // 1 count, 2 percentage, 4 indicator.
    int closedDisplay = 1;
    // 1 citations, 2 observations.
    int percentageBase = 2;
    int MinCount = 5;
    int MaxListed = 3;
    bool keepNonResponses = false;
    // 0 most frequent, 1 most specific.
    int rankingMode = 0;
    // 0 ratio of frequencies, 1 contribution to the chi-square, 2 comparison
    // of frequencies.
    int indicatorKind = 0;
};

struct CharacteristicsSetup
{
    int RowQuestion = -1;
    std::vector<int> Criteria;
    CharacteristicsOptions options;
};

CharacteristicsSetup& Characteristics();

// One cell: per category of a closed criterion, or the sums of a numeric one.
struct CharacteristicsCell
{
    std::vector<int> Count;
    std::vector<double> Percent;
    std::vector<double> Indicator;
    std::vector<bool> Listed;
    std::vector<int> Order;
    // The row's base (first cell of a row): a total of weights when weighted.
    double Base = 0.0;
    double N = 0.0;
    double M = 0.0;
    double S = 0.0;
    double Q = 0.0;
    double NumericIndicator = 0.0;
};

// What the open table holds beside the result table, from the pass until
// the table is closed.
struct CharacteristicsData
{
    int X = -1;
    std::vector<int> criteria;
    CharacteristicsOptions options;
    // rowQuestion X: what the result table's questions and title read.
    QuestionAccumulator source;
    // Cell capacity: the largest criterion's categories + 1, at least 5.
    int capacity = 5;
    // Accumulators by (category of X, criterion): N M S Q, then counts.
    std::vector<double> sums;
    std::vector<int> counts;
    // Cells by table row (0..R) and column (0..k).
    std::vector<std::vector<CharacteristicsCell>> cells;
};

// The data of the current characteristics table; null when none.
CharacteristicsData* CurrentCharacteristics();

bool IsNumericCriterion(int question, int optionWord);

// Prepares the table, runs the pass and lays the table out: 1, or 0 when the
// row question or the criteria are not usable.
[[nodiscard]] int RunCharacteristicsPass();
void AccumulateCharacteristics(int observation, const unsigned char* record);
void LayoutCharacteristicsTable();
void TransferCharacteristicsCounts();
void ComputeCharacteristicsTable();
std::string FormatCharacteristicsCell(int row, int column);
void BuildCharacteristicsTitle();
void BuildCharacteristicsComment();
void FreeCharacteristicsBuffers();

double SafeDivide(double a, double b);
int PassesCharacteristicFilter(int row, int column, double v, double cumulated);
int IsCategoryListable(int count, int criterion, int rowBase, bool hasNonResponses);

} // namespace quorin

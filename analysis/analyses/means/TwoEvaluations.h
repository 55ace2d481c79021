#pragma once

#include <string>
#include <vector>

// The comparison of two evaluations of a battery of criteria (result kind
// 23): each criterion's mean beside a second evaluation, its correlation with
// a global question (mode 0), its mean place in a ranked question whose
// categories are the criteria (mode 1) or the mean of a second battery
// (mode 2).
namespace quorin
{

inline constexpr int TwoEvaluationsKind = 23;

enum TwoEvaluationsMode : int
{
    GlobalEvaluation = 0,
    RankInRankedQuestion = 1,
    SecondEvaluation = 2,
};

// The choices, kept for the run: the criteria are the ChosenQuestions list.
struct TwoEvaluationsChoice
{
    int mode = GlobalEvaluation;
    // Modes 0 and 1: the first entry is the global or ranked question.
    std::vector<int> seconds;
};
TwoEvaluationsChoice& TwoEvaluations();

// The dialog's checks: 0 accepted, 1 incomplete, 2 a variable in both
// evaluations, 3 a ranked question or second battery that does not cover
// the criteria.
int CheckTwoEvaluations(const std::vector<int>& criteria, const TwoEvaluationsChoice& choice);
// The screen text of a refusal code.
std::string TwoEvaluationsRefusal(int code);

// A new current table of kind 23 of the chosen criteria, computed once; 0
// when the choice is not valid.
[[nodiscard]] int CreateTwoEvaluationsTable();
void ComputeTwoEvaluations();
std::string FormatTwoEvaluationsCell(int row, int column);
void BuildTwoEvaluationsTitle();
void BuildTwoEvaluationsComment();

} // namespace quorin

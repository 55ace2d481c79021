#pragma once

// The multiple regression over the selected observations of the open
// survey: its pass (kind 10) that sums the values and their products, the
// correlations and the checks that refuse a model, the model computed again
// when the user changes it, and the value of the variable made from it.
namespace quorin
{

class AnswerValueReader;

// Computation kinds of the variable made from a regression.
inline constexpr int RegressionComputedKind = 14;
inline constexpr int RegressionResidualKind = 15;

// The whole computation for RegressionQuestionList(); 1 when a model was computed.
[[nodiscard]] int RunRegression();
// The model again on the correlations already summed (after "Mettre",
// "Oter" or "Pas à pas"): 1 computed, 0 nothing in the model (the previous
// results stay), -1 refused (too few observations: the previous model stays).
int ComputeRegressionModel();
// The current result table of kind 11 and the work block; 0 when memory is short.
[[nodiscard]] int AllocRegressionWork(int count);
void FreeRegressionWork();
// Pass kind 10: the values of the regression's questions read by the reader.
void AccumulateRegressionRecord(int observation, const unsigned char* record, const AnswerValueReader& reader);
// The value of the new variable (kind 14 the equation, 15 the residual) for
// one observation of the creation pass.
double ComputeRegressionValue(int kind, int observation, const unsigned char* record);

// The messages of the computations.
void ShowRegressionMemoryMessage();
void ShowRegressionCorrelationError(int status, int variable);
void ShowRegressionDependence(int first, int second);
void ShowRegressionTooFewObservations();

} // namespace quorin

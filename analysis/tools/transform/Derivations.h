#pragma once

#include <vector>

// The derivations of "Transformer une variable" that extract information
// from multiple and ordered answers into new variables, each observation's
// value read by the answer-record callbacks: one scale variable
// per category of an ordered question (its rank, kind 16), one dichotomous
// variable per category (kind 24), the number of answers (kind 30) and one
// single variable per answer position (kind 32).
namespace quorin
{

struct SurveyDocument;
struct RecordCallbackTool;

namespace tools
{

inline constexpr int RankScaleKind = 16;
inline constexpr int DichotomyKind = 24;
inline constexpr int AnswerNumberKind = 30;
inline constexpr int RankPositionKind = 32;

struct DichotomyOptions
{
    int naming = 0;       // 0 the category label; 1 or 2 "V%d_%s"
    int categoryForm = 0; // 0 "Oui ; Non ;", 1 the category itself
    bool ignoreUnanswered = true;
};

// The state the derivations share with their computations, kept for the run.
struct TransformState
{
    int source = 0;
    // The question count before the first derived variable was appended.
    int firstNew = 0;
    DichotomyOptions dichotomy;
};
TransformState& Transform();

// Each appends its variables for the source (Transform().source) and
// computes them; the index of the first one, or -1 when nothing was added.
int CreateRankScaleVariables(SurveyDocument& doc);
int CreateRankPositionVariables(SurveyDocument& doc);
// With confirm, "Créer # nouvelles variables fermées uniques ?" is asked first.
int CreateDichotomousVariables(SurveyDocument& doc, bool confirm);
// Through the name dialog unless the name is given.
int CreateAnswerCountVariable(SurveyDocument& doc);

// The dichotomy's question to the presence callback for derived variable d
// (from 0): the category d + 1, and the options' treatment of the answered
// and the unanswered.
void SetDichotomyTool(RecordCallbackTool& tool, int d, const DichotomyOptions& options);

void RegisterDerivationKinds();

} // namespace tools

} // namespace quorin

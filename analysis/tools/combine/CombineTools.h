#pragma once

#include <string>

// The creation tools of "Combiner des variables": each fills the survey's
// question template from the combination settings (the questions chosen in
// its dialog), sets its CombinationKind and adds the variable through the
// pipeline. Each returns the new variable's index, or -1 with nothing
// changed (nothing chosen, the name dialog cancelled, the rewrite failed).
namespace quorin
{

struct SurveyDocument;

namespace tools
{

int AppendGatheredTextVariable(SurveyDocument& doc); // VERBOSE
int AppendIdentifierVariable(SurveyDocument& doc);   // IDENTIFICATEUR
int AppendProfilesVariable(SurveyDocument& doc);     // PROFILS, the strata chosen
int AppendMeanVariable(SurveyDocument& doc);         // MOYENNE
int AppendQualityVariable(SurveyDocument& doc);      // QUALITE
// The merge prepared by PrepareMergeTemplate.
int AppendMergedVariable(SurveyDocument& doc);

// TRANSPOSEE: the message of the dialog's message line when the choice is
// refused (fewer than 2 or more than 100 questions, different category
// counts), else empty and the P variables added (first, the index of the
// first one or -1).
std::string CheckTransposition(const SurveyDocument& doc);
int AppendTransposedVariables(SurveyDocument& doc);

// Clears the per-question selection word of every question.
void ClearSelectionMarks(SurveyDocument& doc);

} // namespace tools

} // namespace quorin

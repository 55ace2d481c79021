#pragma once

#include <string>
#include <vector>

// The compound table crossed by several questions in turn, each as a chart
// in the report (Ctrl with the analysis window's column-step keys).
namespace quorin
{

struct SurveyDocument;

// The questions typed as numbers separated by ';' (1 for the first
// question), in order up to the first that names no closed question; at
// most as many as the survey has questions.
std::vector<int> ParseCompoundBatchQuestions(const SurveyDocument& doc, const std::string& text);

// Asks the column questions, then for each: a blank line, the current
// compound table crossed by it and drawn as a chart into the report, in one
// report output with the stored element choices (Escape stops between two
// questions). 1 when the report output ran.
int WriteCompoundTablesToReport();

} // namespace quorin

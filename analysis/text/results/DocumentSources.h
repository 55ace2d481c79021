#pragma once

#include "analysis/text/segments/RepeatedSegments.h"
#include "analysis/text/tables/LexicalTable.h"
#include "analysis/text/verbatim/VerbatimListing.h"

#include <vector>

// The open survey as the text results read it: the studied text question's
// answers over the selection, a closed question's codes and labels.
namespace quorin
{

struct SurveyDocument;

// The closed questions (types 1, 2, 3 and 5) in questionnaire order.
std::vector<int> ClosedQuestions(const SurveyDocument& doc);
// The criterion's slots of an observation (empty outside the survey).
std::vector<int> CategoryCodes(SurveyDocument& doc, int question, int observation);

LexicalTableSource DocumentTableSource(SurveyDocument& doc, int textQuestion, int criterion);
SegmentSource DocumentSegmentSource(SurveyDocument& doc, int textQuestion, int environmentLimit);
// Grouping by the settings' grouping question when it is a closed one.
VerbatimSource DocumentVerbatimSource(SurveyDocument& doc, int textQuestion, int groupingQuestion);

} // namespace quorin

#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The observations that pass the workshop's filter, for the brief listing
// and the coding panel; and the installation of what the lexical listings,
// navigation and variables offer the rest of the program: the brief
// listing (and F3's listing of the stratum), the browsers' text filter, the
// coding panel's characterised observations, the pipeline's computations
// and the side panel's main lexical variables and thematic analysis.
namespace quorin
{

struct SurveyDocument;

// One mark per observation: 1 when it is selected and passes the workshop's
// filter; the title "'question' : filter (marked words)", at most 255
// characters; empty (marks untouched) without a studied question.
std::string MatchingObservations(SurveyDocument& doc, std::vector<std::int32_t>& marks);
// "Caract." of the lexicon window: the brief listing of those observations.
int ListMatchingObservations(SurveyDocument& doc);

void InstallTextVariableServices();

} // namespace quorin

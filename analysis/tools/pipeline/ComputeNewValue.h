#pragma once

#include <string>

// The value of the variable being written for the current observation, by
// the current CombinationKind.
namespace quorin
{

struct SurveyDocument;

// Runs the current kind's computation on the observation's old record (none
// outside the current stratum when only it is asked for) and writes the
// slot that matches the current question's type into field, as many bytes
// as the question's field width. Kinds without a computation store no answer.
void ComputeNewValue(SurveyDocument& doc, const unsigned char* oldRecord, unsigned char* field);
// The text of a new open-text variable for the current observation (empty
// outside the current stratum, or for a kind without a text producer).
void ComputedTextValue(SurveyDocument& doc, std::string& text);

} // namespace quorin

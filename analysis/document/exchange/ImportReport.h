#pragma once

#include <map>

// What an import says of the values it could not carry as they were.
namespace quorin
{

struct SurveyDocument;

// Per question (index to count): real values that the stored form reads as
// no answer (32767, the marker), each question said with its count.
void ShowValuesReadAsMissing(const SurveyDocument& doc, const std::map<int, int>& counts);

} // namespace quorin

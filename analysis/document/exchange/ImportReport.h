#pragma once

#include <cstdint>
#include <map>
#include <set>

// What an import says of the values it could not carry as they were.
namespace quorin
{

struct SurveyDocument;

// Per question (index to count): real values that the stored form reads as
// no answer (32767, the marker), each question said with its count.
void ShowValuesReadAsMissing(const SurveyDocument& doc, const std::map<int, int>& counts);
// The characters of a UTF-8 file that the survey's code page cannot hold
// (written '?'), named by their code points; nothing when there is none.
void ShowCharactersNotHeld(const std::set<std::uint32_t>& points);

} // namespace quorin

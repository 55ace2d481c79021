#pragma once

#include "core/que/QuestionnaireRecords.h"
#include "core/text/String.h"

#include <string>

// Helpers shared by the questionnaire record and codec tests.
namespace quetest
{

// windows-1252 bytes of a UTF-8 source literal.
inline std::string L(const char* utf8)
{
    String s = Literal(utf8);
    return std::string(s.GetText(), static_cast<std::size_t>(s.GetLength()));
}

// A questionnaire that holds every question type and every kind of section,
// made by hand; its written form is tests/fixtures/every_type.que.
void BuildEveryTypeDescription(QuestionnaireDescription& d);

} // namespace quetest

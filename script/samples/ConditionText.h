#pragma once

#include "core/containers/Array.h"
#include "core/text/String.h"

class Question;
class Questions;
struct FilterRecord;

// The script text of a questionnaire filter: its own text when it has one,
// else its conditions written with the keywords of the interface language.
// Conditions that cannot be written are left out; none gives an empty text.
String ConditionToExpression(const Questions& questions, const FilterRecord& filter);
// WriteCodesCondition for a list of that one code.
String WriteSingleCodeCondition(const Question& question, int code, bool forceIn);

#pragma once

#include "core/text/String.h"

#include <functional>

class Question;
class Survey;

// The answer a page carries for a question: a closed question's codes joined
// by ";", the value text of the others.
String AnswerFieldValue(const Question& question, int observation);

// Each answered question of the survey (survey order, numbered from 1) that
// skip leaves out, with its carried value; nothing for an observation outside
// the survey.
void ForEachAnswerField(const Survey* survey, int observation, const std::function<bool(const Question&)>& skip,
                        const std::function<void(int number, const String& value)>& write);

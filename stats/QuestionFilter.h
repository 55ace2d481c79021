#pragma once

#include "stats/hooks/ScriptHooks.h"

#include <memory>

class Question;

// The questionnaire's filter conditions of a question: the previous question's
// last category when the previous one routes on it, else the question's own
// restriction. Null when there is none or it cannot be read as conditions.
std::unique_ptr<SimpleConditions> QuestionFilterConditions(const Question& question);

// Whether the skip instructions of the survey take the record to the question.
bool IsQuestionReached(const Question& question, int record);

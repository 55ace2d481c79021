#pragma once

#include <vector>

class Question;
class Survey;
struct grouperec;
struct titrerec;

// The rows of the questionnaire view, walked from the survey's questions in
// order: the parts that start at a question (the first as a part, the
// others as titles), the start and end of each group, and the questions.
struct QuestionnaireRow
{
    enum Kind
    {
        QuestionRow = 0,
        PartRow = 1,
        TitleRow = 2,
        GroupStartRow = 3,
        GroupEndRow = 4,
    };
    Kind kind = QuestionRow;
    const titrerec* part = nullptr;   // part and title rows
    const grouperec* group = nullptr; // group rows
    Question* question = nullptr;     // question rows
};

std::vector<QuestionnaireRow> BuildQuestionnaireRows(const Survey& survey);

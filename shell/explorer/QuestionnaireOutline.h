#pragma once

#include "core/text/String.h"

#include <vector>

class Question;
class Survey;
struct grouperec;
struct titrerec;

// One entry of the questionnaire's outline, in questionnaire order.
struct OutlineEntry
{
    enum Kind
    {
        QuestionEntry = 0,
        PartEntry = 1,       // the first part that holds the next questions
        TitleEntry = 2,      // a further part starting at the same place
        GroupStartEntry = 3, // text: the group's name
        GroupEndEntry = 4,
    };
    Kind kind = QuestionEntry;
    const titrerec* part = nullptr;   // part and title entries
    const grouperec* group = nullptr; // group entries
    Question* question = nullptr;     // question entries
    String text;

    bool operator==(const OutlineEntry& other) const
    {
        return kind == other.kind && part == other.part && group == other.group && question == other.question &&
               text == other.text;
    }
};

// The questionnaire's outline is walked by the forms layer, above the shell;
// talvek's start-up installs it as Service<QuestionnaireOutline>.
class QuestionnaireOutline
{
public:
    virtual ~QuestionnaireOutline() = default;
    virtual std::vector<OutlineEntry> Build(const Survey& survey) const = 0;
};

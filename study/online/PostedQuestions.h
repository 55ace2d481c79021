#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

class ParameterList;
class PostedQuestions;
class Question;
class String;
class Survey;

// The question a posted field names: its variable ("v3"), its name, or "date"
// and "addr" for the entry date and identity; null when none.
Question* FindPostedQuestion(const Survey& survey, const String& name);

// The code a posted token names for a closed question: its number, else the
// place of its category label; 0 when it names no category.
int PostedClosedCode(const Question& question, const String& token);

// The first closed question that the fields give more distinct codes than it
// has places for (more boxes ticked than its answers allow); null when none.
const Question* FindOverfilledQuestion(const Survey& survey, const ParameterList& fields);
// The same with the questions of the fields as a store of that post has
// already looked them up.
const Question* FindOverfilledQuestion(const ParameterList& fields, PostedQuestions& questions);

// FindPostedQuestion remembered by the field's place in its request: the lines
// of an answers file name the same fields in the same order, so an import
// searches the survey once per field, not once per field and line. Valid while
// the survey's questions stay as they are (storing answers changes only their
// values).
class PostedQuestions
{
public:
    explicit PostedQuestions(const Survey& survey) : survey(&survey) {}

    struct Found
    {
        Question* question = nullptr;
        // Of a kind the study records itself (dates, duration, identity).
        bool recordedSystemKind = false;
    };
    // The question of the field at that place with that name.
    const Found& Find(std::size_t place, std::string_view name);

private:
    struct Entry
    {
        std::string name;
        Found found;
        bool known = false;
    };
    const Survey* survey;
    std::vector<Entry> entries;
};

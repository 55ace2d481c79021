/*
 * Matches the fields of a posted form to the survey's questions, and their values to category
 * codes. Lookups are remembered by the field's place, so a field list repeated in the same order
 * is searched for once. The check for overfilled questions uses both: it finds each field's
 * question, turns its tokens into codes and counts the distinct ones.
 */
#include "study/online/PostedQuestions.h"

#include "core/text/String.h"
#include "core/text/Strings.h"
#include "html/ParameterList.h"
#include "survey/Survey.h"
#include "survey/SystemVariables.h"

#include <algorithm>
#include <cstdlib>
#include <unordered_map>
#include <vector>

namespace
{

// The kinds whose values the study sets itself when it stores a post: the
// entry, save and change dates, the duration and the identity.
bool IsRecordedSystemKind(int kind)
{
    return (kind >= SystemKindEntryDate && kind <= SystemKindEntryTime) || kind == SystemKindIdentity;
}

} // namespace

Question* FindPostedQuestion(const Survey& survey, const String& name)
{
    // The survey's own names come before the aliases, so a question really named "date" wins over
    // the entry date.
    if (Question* q = survey.FindQuestionByVariable(name))
        return q;
    if (Question* q = survey.FindQuestion(name))
        return q;
    if (name == "date")
        return survey.FindQuestionBySystemKind(SystemKindEntryDate);
    if (name == "addr")
        return survey.FindQuestionBySystemKind(SystemKindIdentity);
    return nullptr;
}

// The reference points into the entries and holds only until a call with a higher place grows
// them.
const PostedQuestions::Found& PostedQuestions::Find(std::size_t place, std::string_view name)
{
    if (place >= entries.size())
        entries.resize(place + 1);
    Entry& entry = entries[place];
    // A name that matched no question is remembered as null too; known tells it from an entry
    // never filled.
    if (entry.known && entry.name == name)
        return entry.found;
    entry.name.assign(name);
    entry.known = true;
    entry.found.question = FindPostedQuestion(*survey, String(entry.name.c_str()));
    entry.found.recordedSystemKind = entry.found.question && IsRecordedSystemKind(entry.found.question->GetSystemKind());
    return entry.found;
}

int PostedClosedCode(const Question& question, const String& token)
{
    int code = 0;
    if (!token.IsEmpty())
    {
        char* end = nullptr;
        const long number = std::strtol(token.GetText(), &end, 10);
        // Only a token that is a number to its last character is read as a code: "3" gives 3,
        // while "3 ans" is looked up as a label.
        code = end != nullptr && *end == 0 ? static_cast<int>(number) : question.GetModalities().IndexOf(token, false) + 1;
    }
    return code >= 1 && code <= question.GetModalityCount() ? code : 0;
}

const Question* FindOverfilledQuestion(const Survey& survey, const ParameterList& fields)
{
    PostedQuestions questions(survey);
    return FindOverfilledQuestion(fields, questions);
}

const Question* FindOverfilledQuestion(const ParameterList& fields, PostedQuestions& questions)
{
    std::unordered_map<const Question*, std::vector<int>> codes;
    const Question* first = nullptr;
    for (std::size_t i = 0; i < fields.Count(); i++)
    {
        // Up to a first zero byte, as a text of the survey reads it.
        const Question* q = questions.Find(i, std::string_view(fields.NameAt(i).c_str())).question;
        if (q == nullptr || !q->IsClosed())
            continue;
        // Codes add up over all fields of a question: with two places, "1;2;2" fits, and a further
        // field "3" makes three distinct codes.
        std::vector<int>& held = codes[q];
        Strings tokens;
        tokens.Split(String(fields.ValueAt(i).c_str()).FromUTF8().GetText(), ';');
        tokens.TrimAll();
        for (int t = 0; t < tokens.GetCount(); t++)
        {
            const int code = PostedClosedCode(*q, *tokens[t]);
            if (code != 0 && std::find(held.begin(), held.end(), code) == held.end())
                held.push_back(code);
        }
        if (first == nullptr && static_cast<int>(held.size()) > q->GetPositions())
            first = q;
    }
    return first;
}

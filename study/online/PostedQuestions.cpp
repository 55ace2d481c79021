#include "study/online/PostedQuestions.h"

#include "core/text/String.h"
#include "survey/Survey.h"
#include "survey/SystemVariables.h"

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

const PostedQuestions::Found& PostedQuestions::Find(std::size_t place, std::string_view name)
{
    if (place >= entries.size())
        entries.resize(place + 1);
    Entry& entry = entries[place];
    if (entry.known && entry.name == name)
        return entry.found;
    entry.name.assign(name);
    entry.known = true;
    entry.found.question = FindPostedQuestion(*survey, String(entry.name.c_str()));
    entry.found.recordedSystemKind = entry.found.question && IsRecordedSystemKind(entry.found.question->GetSystemKind());
    return entry.found;
}

// Lookups on the questionnaire shared by its readers, writers and dialogs.
#include "survey/Survey.h"

#include "ui/texts/StringID.h"

#include <cstdio>

namespace
{

// Names are searched this many times at most: beyond, the number itself is
// unique enough that the search cannot go on for ever on a huge survey.
constexpr int MaxNameAttempts = 1000000;

// Whether a text compared without case may be a numbered name ("12. Q"):
// its first byte folds as a digit does.
bool MayBeNumbered(const String& text)
{
    if (text.IsEmpty())
        return false;
    const unsigned char first = FoldChar(static_cast<unsigned char>(text[0]));
    for (unsigned char digit = '0'; digit <= '9'; ++digit)
        if (first == FoldChar(digit))
            return true;
    return false;
}

} // namespace

Question* Survey::FindQuestion(const String& name) const
{
    // The numbered name costs a count of the questions: it is made only
    // for a text that can be one.
    const bool numbered = MayBeNumbered(name);
    // Names whose first bytes fold apart cannot compare equal: most are left at once
    // (a post looks up each of its fields).
    const unsigned char first = FoldChar(static_cast<unsigned char>(name[0]));
    for (Question* q : *this)
    {
        const String& own = q->NameText();
        if ((FoldChar(static_cast<unsigned char>(own[0])) == first && own.Compare(name, false) == 0) ||
            (numbered && q->GetName(true).Compare(name, false) == 0))
            return q;
    }
    return nullptr;
}

String Survey::MakeUniqueQuestionName(const String& base, int start, const Question* ignore) const
{
    String name = base;
    name.ReplaceChar('.', '-');
    long long k = static_cast<long long>(start) + 1;
    for (int attempt = 0; attempt < MaxNameAttempts; attempt++)
    {
        Question* found = FindQuestion(name);
        if ((!found || found == ignore) && !name.IsEmpty())
            return name;
        int end = name.GetLength();
        while (end > 0 && name[end - 1] >= '0' && name[end - 1] <= '9')
            end--;
        name = name.Left(end);
        if (name.IsEmpty())
            name = String(StringID(IDS_VARIABLE)) + "_";
        char digits[24];
        std::snprintf(digits, sizeof digits, "%lld", k++);
        name += digits;
    }
    return name;
}

const grouperec* Survey::FindGroupOfQuestion(const Question* question, bool firstMemberOnly) const
{
    int index = IndexOf(question);
    if (index < 0)
        return nullptr;
    for (const grouperec& group : header->groups)
    {
        int members = group.NbCriteres < 0 ? 0 : group.NbCriteres > MaxGroupMembers ? MaxGroupMembers : group.NbCriteres;
        for (int i = 0; i < (firstMemberOnly ? (members > 0 ? 1 : 0) : members); i++)
            if (group.Criteres[static_cast<size_t>(i)] == index)
                return &group;
    }
    return nullptr;
}

std::vector<const titrerec*> Survey::GetSubParts(const titrerec* part) const
{
    std::vector<const titrerec*> list;
    for (const titrerec& t : header->parts)
    {
        if (!part)
        {
            if (t.Niveau == 0)
                list.push_back(&t);
            continue;
        }
        if (t.Niveau != part->Niveau + 1)
            continue;
        if (part->Derniere == 0)
        {
            if (t.Derniere == 0 && t.Premiere == part->Premiere)
                list.push_back(&t);
        }
        else if (t.Premiere >= part->Premiere && t.Premiere < part->Derniere)
            list.push_back(&t);
    }
    return list;
}

void Survey::GetJumpsFrom(const Question* question, std::vector<const JumpRecord*>& list) const
{
    int index = IndexOf(question);
    for (const JumpRecord& jump : header->jumps)
        if (jump.Depart == index)
            list.push_back(&jump);
}

void Survey::GetSingleConditionJumps(const Question* question, std::vector<const JumpRecord*>& jumps,
                                     std::vector<const FilterCondition*>& conditions) const
{
    std::vector<const JumpRecord*> all;
    GetJumpsFrom(question, all);
    jumps.clear();
    for (const JumpRecord* jump : all)
    {
        if (jump->condition.conditions.size() == 1 && jump->condition.conditions[0].Variable == jump->Depart)
        {
            jumps.push_back(jump);
            conditions.push_back(&jump->condition.conditions[0]);
        }
    }
}

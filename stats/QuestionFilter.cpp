/*
 * Decides which records a question concerns, in two separate ways. QuestionFilterConditions writes
 * a condition as script text and has the script hooks parse it. IsQuestionReached walks one record
 * through the survey's jumps from the first question on. Both find the question's place in its
 * survey first.
 */
#include "stats/QuestionFilter.h"

#include "core/Service.h"
#include "core/text/Strings.h"
#include "survey/Survey.h"

#include <vector>

namespace
{
constexpr int KeywordIn = 288;
// The question before routes on its last category (the other-precise flag).
constexpr int RoutesOnLastCategory = 2;

// Compares addresses, so a copy of a question is not found and gives -1.
int PlaceOf(const Survey& survey, const Question& question)
{
    for (int i = 0; i < survey.GetQuestionCount(); i++)
    {
        if (survey.GetQuestion(i) == &question)
            return i;
    }
    return -1;
}
} // namespace

std::unique_ptr<SimpleConditions> QuestionFilterConditions(const Question& question)
{
    const Survey* survey = question.GetOwner();
    if (!survey)
        return nullptr;
    int place = PlaceOf(*survey, question);
    if (place > 0)
    {
        const Question& previous = *survey->GetQuestion(place - 1);
        Strings labels = previous.GetModalities();
        if (previous.IsClosed() && (previous.GetRecord().Attributs & RoutesOnLastCategory) && !labels.IsEmpty())
        {
            const ScriptHooks& hooks = Service<ScriptHooks>::Get();
            // With the last label "Other" the text is the quoted question name, the keyword, then
            // "Other" in quotes. If it does not parse, the question's own restriction is tried
            // below.
            String text = hooks.QuoteScriptName(previous.GetName());
            text += " ";
            text += hooks.GetKeywordName(KeywordIn);
            text += " \"";
            text += *labels[labels.GetCount() - 1];
            text += "\"";
            if (auto conditions = hooks.ParseConditions(*survey, text))
                return conditions;
        }
    }
    const auto& restriction = question.GetRecord().Restriction;
    if (!restriction || restriction->conditions.empty())
        return nullptr;
    const ScriptHooks& hooks = Service<ScriptHooks>::Get();
    return hooks.ParseConditions(*survey, hooks.ConditionToExpression(*survey, *restriction));
}

bool IsQuestionReached(const Question& question, int record)
{
    const Survey* survey = question.GetOwner();
    if (!survey)
        return true;
    const auto& jumps = survey->GetHeader().jumps;
    if (jumps.empty())
        return true;
    int count = survey->GetQuestionCount();
    int target = PlaceOf(*survey, question);
    // The marks serve twice: they stop a walk that jumps back in a circle, and they hold the
    // answer at the end.
    std::vector<char> visited(static_cast<size_t>(count), 0);
    int current = 0;
    while (current >= 0 && current < count)
    {
        if (visited[static_cast<size_t>(current)])
            break;
        visited[static_cast<size_t>(current)] = 1;
        int next = current + 1;
        // There is no break, so the last jump that applies wins: with jumps from 2 to 5 and then 2
        // to 8, both fulfilled, the walk goes to 8.
        for (const JumpRecord& jump : jumps)
        {
            if (jump.Depart != current)
                continue;
            if (!(jump.Type & JumpWithoutCondition) && !survey->RecordMatchesSample(jump.condition, record))
                continue;
            // Setting next to count ends the walk unless a later jump overrides it; a target out
            // of range leaves next as it was.
            if (jump.Type & JumpWithoutTarget)
                next = count;
            else if (jump.Arrivee >= 0 && jump.Arrivee < count)
                next = jump.Arrivee;
        }
        current = next;
    }
    return target >= 0 && visited[static_cast<size_t>(target)];
}

/*
 * Decides which question comes next during entry, using the values in the entry slots.
 * NextQuestionToAsk first looks for a jump leaving the question, falls back on page order when
 * there is none, then steps over questions whose restriction fails. Jumps and restrictions share
 * CombineEntryConditions, which folds the results of EvaluateEntryCondition from left to right.
 * Reaching QuestionCount means the observation has no further question to ask.
 */
#include "analysis/document/entry/EntryRouting.h"

#include "analysis/document/selection/Selection.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/document/entry/EntrySettings.h"
#include "analysis/document/entry/EntryState.h"
#include "analysis/shell/messages/Messages.h"

namespace quorin
{

namespace
{

// A Compris of 2 reverses the test, so a condition that doesn't hold gives 1.
int RoutingTruth(int compris, bool holds) { return (compris == 2 ? !holds : holds) ? 1 : 0; }

bool MarkedCategory(const FilterCondition& c, int v)
{
    return v >= 0 && v < FilterModalityFlags && c.Modalites[static_cast<std::size_t>(v)] != 0;
}

double EntryNumberOf(const QuestionRecord& r, const EntrySlot& slot)
{
    switch (r.TypeNombre)
    {
    case 1: return slot.value;
    case 2: return slot.longValue;
    case 3: return slot.floatValue;
    default: return slot.doubleValue;
    }
}

int EvaluateEntryNumber(const FilterCondition& c, double v)
{
    if (c.Numerique == 2)
        return v == 32767.0 ? 1 : 0;
    if (c.Numerique == 1)
        return IsValueInList(v, c.Parmi.Get()) ? 1 : 0;
    if (v == 32767.0)
        return 0;
    // The lower bound is included and the upper one is not: 10 to 20 accepts 10 and refuses 20. A
    // bound of 32767 leaves that side open.
    bool low = c.BorneInf == 32767.0 || v >= c.BorneInf;
    bool high = c.BorneSup == 32767.0 || v < c.BorneSup;
    return low && high ? 1 : 0;
}

} // namespace

int EvaluateEntryCondition(SurveyDocument& doc, const EntryState& state, const FilterCondition& c)
{
    int q = c.Variable;
    // A condition on a question that doesn't exist counts as false instead of reading outside the
    // slots.
    if (q < 0 || q >= doc.QuestionCount())
        return 0;
    const QuestionRecord& r = doc.Question(q);
    int first = doc.Runtime(q).firstSlot;
    auto slot = [&](int k) -> const EntrySlot& { return state.entry.slots[static_cast<std::size_t>(first + k)]; };
    switch (r.Type)
    {
    case 1:
    case 5: return RoutingTruth(c.Compris, MarkedCategory(c, slot(0).value));
    case 2:
    case 3: {
        bool any = false;
        // A valid Rang tests that one rank alone. Otherwise one marked answer at any rank is
        // enough.
        if (r.Type == 3 && c.Rang >= 1 && c.Rang <= r.MaxReponses)
            any = MarkedCategory(c, slot(c.Rang - 1).value);
        else
            for (int k = 0; k < r.MaxReponses; k++)
            {
                int v = slot(k).value;
                // A zero after the first slot is an unused place and is passed over. The first
                // slot is tested even at zero, so flag 0 can match a question left without an
                // answer.
                if (k > 0 && v == 0)
                    continue;
                any = any || MarkedCategory(c, v);
            }
        return RoutingTruth(c.Compris, any);
    }
    case 4: return EvaluateEntryNumber(c, EntryNumberOf(r, slot(0)));
    case 6:
    case 7: {
        const std::string& text = r.Type == 6 ? slot(0).ownedText : slot(0).codeText;
        return RoutingTruth(c.Compris, MatchTextCondition(text.c_str(), c.Parmi.Get(), c.Rang) != 0);
    }
    case 8:
        return RoutingTruth(c.Compris,
                            MatchDateCondition(slot(0).dateValue, doc.Runtime(q).dateFormatKind, c) != 0);
    default: return 0;
    }
}

int CombineEntryConditions(SurveyDocument& doc, const EntryState& state, const FilterRecord& record)
{
    // A record with no usable condition keeps this 1, so it holds.
    int result = 1;
    bool first = true;
    for (const FilterCondition& original : record.conditions)
    {
        FilterCondition c = original;
        if (c.Variable < 0 || DescribeCondition(doc, c) == 0)
            continue;
        int v = EvaluateEntryCondition(doc, state, c);
        // There is no precedence between connectors. The results 1, "or" 0, "and" 0 give 0,
        // because the "or" is worked out first. A connector of -1 drops what came before and
        // starts again from this condition.
        if (first || c.Operateur == -1)
            result = v;
        else if (c.Operateur == 0)
            result = result && v;
        else if (c.Operateur == 1)
            result = result || v;
        else if (c.Operateur == 2)
            result = result && !v;
        first = false;
    }
    return result ? 1 : 0;
}

int IsQuestionAllowed(SurveyDocument& doc, const EntryState& state, int q)
{
    if (!TheEntrySettings().restrictionsOn || q < 0 || q >= doc.QuestionCount())
        return 1;
    const QuestionRecord& r = doc.Question(q);
    if (!(r.Attributs & 64) || !r.Restriction || r.Restriction->conditions.empty())
        return 1;
    return CombineEntryConditions(doc, state, *r.Restriction);
}

int NextQuestionToAsk(SurveyDocument& doc, const EntryState& state, int q, int entryMode)
{
    int end = doc.QuestionCount();
    int target = q;
    bool routed = false;
    // The loop runs through the whole list, so when several jumps from q hold, the last one
    // decides.
    for (const JumpRecord& jump : doc.questionnaire.jumps)
    {
        if (jump.Depart != q)
            continue;
        bool holds = !RoutingsOn(doc) || (jump.Type & JumpWithoutCondition) ||
                     CombineEntryConditions(doc, state, jump.condition);
        if (!holds)
            continue;
        target = (jump.Type & JumpWithoutTarget) || jump.Arrivee < 0 ? end : jump.Arrivee;
        routed = true;
    }
    // With routings off, the target found above is discarded and the plain page order applies.
    if (!RoutingsOn(doc))
        routed = false, target = q;
    if (routed && target >= end)
        return end;
    if (!routed)
    {
        bool specify = HasSpecifyText(doc, q);
        if (entryMode == 1)
        {
            target = q + 1;
            if (specify)
            {
                const QuestionRecord& r = doc.Question(q);
                int first = doc.Runtime(q).firstSlot;
                bool last = false;
                for (int k = 0; k < r.MaxReponses; k++)
                    last = last || state.entry.slots[static_cast<std::size_t>(first + k)].value == r.NbModalites;
                // The text question is asked only if the last category is among the answers. With
                // 5 categories, an answer of 5 leads to q + 1 and any other set skips to q + 2.
                target = last ? q + 1 : q + 2;
            }
        }
        else if (entryMode == 2)
        {
            target = specify ? q + 2 : q + 1;
            // A question outside any group has code -1, and -1 / 1000 is 0 in integer division, so
            // it matches no family.
            int family = QuestionGroupCode(doc, q) / 1000;
            if (GroupsOn(doc) && (family == 2 || family == 3 || family == 5))
                target = LastQuestionOfPage(doc, q) + 1;
        }
        else
            target = q + 1;
    }
    else if (entryMode == 2)
        target = FirstQuestionOfPage(doc, target);
    bool skipped = false;
    // Restrictions are tested on the target too, so a jump can't lead to a question its own
    // restriction excludes.
    while (target < end && !IsQuestionAllowed(doc, state, target))
    {
        target++;
        skipped = true;
    }
    if (target >= end && skipped)
    {
        PlayAlertSound(0);
        return end;
    }
    if (routed || skipped)
        PlayAlertSound(0);
    return target;
}

} // namespace quorin

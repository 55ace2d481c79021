// The test of one sample condition on an observation, and of a whole sample.
#include "survey/Survey.h"
#include "survey/answers/AnswerRecordLayout.h"

#include "core/text/NumberIntervals.h"
#include "core/text/TextPatterns.h"

namespace
{


// A code outside the flag table counts as not chosen, which also keeps the index within the array.
bool Flag(const FilterCondition& c, int code)
{
    return code >= 0 && code < FilterModalityFlags && c.Modalites[code] != 0;
}

bool ClosedTest(const Question& q, const FilterCondition& c, int o)
{
    int positions = q.GetPositions();
    // Rang is 1-based, so 2 reads position 1. An ordered question whose Rang is 0 or above its
    // positions is tested on all positions, like a multiple one.
    bool usableRank = q.GetType() == TypeOrdered && c.Rang >= 1 && c.Rang <= positions;
    if (q.GetType() == TypeMultiple || (q.GetType() == TypeOrdered && !usableRank))
    {
        bool any = false;
        for (int p = 0; p < positions; p++)
        {
            int code = q.GetClosedAnswer(o, p);
            if (code != 0)
            {
                any = true;
                if (Flag(c, code))
                    return true;
            }
        }
        // Flag 0 stands for no answer here and counts only when every position is 0. Answers 3 and
        // 5 match a condition that flags 5, but not one that flags 0 alone.
        return any ? false : Flag(c, 0);
    }
    if (usableRank)
        return Flag(c, q.GetClosedAnswer(o, c.Rang - 1));
    return Flag(c, q.GetClosedAnswer(o, -1));
}

bool TextTest(const Question& q, const FilterCondition& c, int o)
{
    String value = q.GetValueText(o, -1);
    String list = c.Parmi.ToString();
    // An empty list selects the observations whose text is empty.
    if (list.IsEmpty())
        return value.IsEmpty();
    if (c.Rang != 0)
        return MatchWithList(value, list, false, true);
    if (list.FindChar(';') >= 0)
        return MatchWithList(value, list, false, false);
    return MatchLikePattern(value, list, false);
}

} // namespace

bool Survey::ConditionMatches(const FilterCondition& c, int o) const
{
    // This false is returned before Compris is looked at, so a negated condition on an unknown
    // question or observation fails as well.
    if (c.Variable < 0 || c.Variable >= GetCount() || !IsValidRecord(o))
        return false;
    const Question& q = *(*this)[c.Variable];
    bool t = false;
    if (q.IsClosed())
        t = ClosedTest(q, c, o);
    else if (q.GetType() == TypeNumeric)
    {
        // Numeric conditions are never negated.
        double value = q.GetNumericValue(o, -1);
        switch (c.Numerique)
        {
        case 0:
            // The lower bound is included and the upper one excluded: 10 to 20 takes 10 and 19.5
            // but not 20. UnsetNumber leaves its side open, and a missing value fails even with
            // both sides open.
            return !q.IsMissing(o, false) && (c.BorneInf == UnsetNumber || c.BorneInf <= value) &&
                   (c.BorneSup == UnsetNumber || value < c.BorneSup);
        case 1: return !q.IsMissing(o, false) && MatchIntervalList(value, c.Parmi.ToString());
        case 2: return q.IsMissing(o, false);
        default: return false;
        }
    }
    else if (q.GetType() == TypeText || q.GetType() == TypeCode)
        t = TextTest(q, c, o);
    else if (q.GetType() == TypeDate)
    {
        if (c.Numerique == 0)
        {
            // Bounds count days from FirstDay1900, so the value is shifted to match. A bound of 0
            // leaves its side open, unlike the numeric case with its UnsetNumber.
            double d = q.GetNumericValue(o, -1) - answer_layout::FirstDay1900;
            t = (c.BorneInf == 0 || c.BorneInf <= d) && (c.BorneSup == 0 || d < c.BorneSup);
        }
        else if (c.Numerique == 2)
            t = q.IsMissing(o, false);
        else
            t = false;
    }
    else
        return false;
    return c.Compris == 2 ? !t : t;
}

bool Survey::RecordMatchesSample(const FilterRecord& sample, int o) const
{
    bool result = true;
    for (const FilterCondition& c : sample.conditions)
    {
        bool t = ConditionMatches(c, o);
        // Conditions combine strictly from left to right, without precedence: A, then B with 1,
        // then C with 0 gives (A or B) and C. An operator other than 0, 1 or 2 drops the result so
        // far and keeps t.
        switch (c.Operateur)
        {
        case 0: result = result && t; break;
        case 1: result = result || t; break;
        case 2: result = result && !t; break;
        default: result = t; break;
        }
    }
    return result;
}

#include "stats/hooks/Sample.h"

#include "survey/Survey.h"

Sample::Sample(const Survey* survey, const String& expression, int mode)
    : survey(survey), expression(expression), mode(mode)
{
}

Sample::~Sample() = default;

void Sample::Grow(int record)
{
    int n = record + 1;
    if (survey && survey->GetRecordCount() > n)
        n = survey->GetRecordCount();
    int old = evaluated.GetCount();
    if (n <= old || !evaluated.SetCount(n) || !accepted.SetCount(n))
    {
        evaluated.SetCount(old);
        accepted.SetCount(old);
        return;
    }
    for (int i = old; i < n; i++)
    {
        evaluated[i] = 0;
        accepted[i] = 0;
    }
}

bool Sample::Accepts(int record)
{
    if (record < 0 || (survey && record >= survey->GetRecordCount()))
        return false;
    if (record >= evaluated.GetCount())
        Grow(record);
    if (record >= evaluated.GetCount())
        return false;
    if (!evaluated[record])
    {
        accepted[record] = Evaluate(record) ? 1 : 0;
        evaluated[record] = 1;
    }
    return accepted[record] != 0;
}

void Sample::SetAccepted(int record, bool flag)
{
    if (record < 0)
        return;
    if (record >= evaluated.GetCount())
        Grow(record);
    if (record >= evaluated.GetCount())
        return;
    evaluated[record] = 1;
    accepted[record] = flag ? 1 : 0;
}

bool Sample::Evaluate(int)
{
    return false;
}

bool Samples::Accepts(int record) const
{
    for (Sample* s : *this)
    {
        if (!s->Accepts(record))
            return false;
    }
    return true;
}

int Samples::CountRecords(const Survey& survey) const
{
    int n = survey.GetRecordCount();
    if (IsEmpty())
        return n;
    int count = 0;
    for (int r = 0; r < n; r++)
    {
        if (Accepts(r))
            count++;
    }
    return count;
}

Sample* Samples::Find(const String& expression, int mode) const
{
    for (Sample* s : *this)
    {
        if (s->GetMode() == mode && s->GetExpression().Compare(expression, true) == 0)
            return s;
    }
    return nullptr;
}

bool Samples::SameAs(const Samples& other) const
{
    if (GetCount() != other.GetCount())
        return false;
    for (int i = 0; i < GetCount(); i++)
    {
        if ((*this)[i] != other[i])
            return false;
    }
    return true;
}

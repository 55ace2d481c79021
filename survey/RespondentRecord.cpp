#include "survey/RespondentRecord.h"

#include "survey/Survey.h"

namespace
{

// The innermost record of the calling thread; each keeps the one it hides.
thread_local RespondentRecord* innermost = nullptr;

} // namespace

RespondentRecord::RespondentRecord(const Survey& survey) : survey(survey), outer(innermost) { innermost = this; }

RespondentRecord::~RespondentRecord() { innermost = outer; }

RespondentRecord* RespondentRecord::Of(const Survey* of)
{
    for (RespondentRecord* record = innermost; record != nullptr; record = record->outer)
        if (&record->survey == of)
            return record;
    return nullptr;
}

RespondentRecord* RespondentRecord::Holding(const Survey* of, int o)
{
    RespondentRecord* record = Of(of);
    return record != nullptr && record->used && o == record->GetNumber() ? record : nullptr;
}

int RespondentRecord::GetNumber() const { return survey.GetRecordCount(); }

int RespondentRecord::Append()
{
    overflowed = overflowed || used;
    if (!used)
    {
        values.clear();
        header = SurveyRecordHeader();
    }
    used = true;
    return GetNumber();
}

void RespondentRecord::Remove()
{
    used = false;
    values.clear();
    header = SurveyRecordHeader();
}

ValueStore& RespondentRecord::ValuesOf(const Question& question, const ValueStore& column)
{
    auto found = values.find(&question);
    if (found == values.end())
        found = values.emplace(&question, column.EmptyLike(1)).first;
    return found->second;
}

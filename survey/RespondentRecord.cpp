#include "survey/RespondentRecord.h"

#include "survey/Survey.h"

#include <unordered_map>

namespace
{

// The innermost record of the calling thread; each keeps the one it hides.
thread_local RespondentRecord* innermost = nullptr;

// The stores of one observation the thread's records used, by question:
// kept for the next record, which empties one at its first touch (a use
// number tells). A question gone and another made at its place is told by
// its column's kind; the list is let go when it grows past KeptLimit.
struct KeptValues
{
    ValueStore store;
    std::uint64_t use = 0;
};
thread_local std::unordered_map<const Question*, KeptValues> kept;
thread_local std::uint64_t lastUse = 0;
constexpr std::size_t KeptLimit = 4096;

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
        if (kept.size() > KeptLimit)
            kept.clear();
        use = ++lastUse;
        header = SurveyRecordHeader();
    }
    used = true;
    return GetNumber();
}

void RespondentRecord::Remove()
{
    used = false;
    use = 0;
    header = SurveyRecordHeader();
}

ValueStore& RespondentRecord::ValuesOf(const Question& question, const ValueStore& column)
{
    KeptValues& values = kept[&question];
    if (values.use != use)
    {
        if (values.store.IsLike(column) && values.store.GetCount() == 1)
        {
            values.store.Resize(0);
            values.store.Resize(1);
        }
        else
            values.store = column.EmptyLike(1);
        values.use = use;
    }
    return values.store;
}

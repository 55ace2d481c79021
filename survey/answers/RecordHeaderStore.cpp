/*
 * Keeps a status and a flag per record in two parallel columns until GetWhole first asks for a
 * full header; MakeWhole then moves both into one vector of headers. Every change of size works on
 * whichever form `whole` names, and Clear goes back to the columns.
 */
#include "survey/answers/RecordHeaderStore.h"

void RecordHeaderStore::Clear()
{
    count = 0;
    whole = false;
    // Swapping with an empty temporary frees the memory, which clear() would keep.
    ValueVector<std::uint8_t>().swap(statuses);
    ValueVector<std::int16_t>().swap(flags);
    ValueVector<Header>().swap(headers);
}

void RecordHeaderStore::Resize(int n)
{
    count = n < 0 ? 0 : n;
    if (whole)
    {
        headers.resize(Index(count), Header());
        return;
    }
    statuses.resize(Index(count), 0);
    flags.resize(Index(count), 0);
}

void RecordHeaderStore::Insert(int o)
{
    count++;
    if (whole)
    {
        headers.insert(headers.begin() + o, Header());
        return;
    }
    statuses.insert(statuses.begin() + o, 0);
    flags.insert(flags.begin() + o, 0);
}

void RecordHeaderStore::Remove(int o)
{
    count--;
    if (whole)
    {
        headers.erase(headers.begin() + o);
        return;
    }
    statuses.erase(statuses.begin() + o);
    flags.erase(flags.begin() + o);
}

RecordHeaderStore::Header RecordHeaderStore::Get(int o) const
{
    if (whole)
        return headers[Index(o)];
    Header h;
    h.status = statuses[Index(o)];
    h.flag = flags[Index(o)];
    return h;
}

// The reference lasts only until the next Resize, Insert, Remove or Clear, which may move or free
// the headers.
RecordHeaderStore::Header& RecordHeaderStore::GetWhole(int o)
{
    if (!whole)
        MakeWhole();
    return headers[Index(o)];
}

void RecordHeaderStore::MakeWhole()
{
    // Fields the columns don't carry start at zero.
    headers.assign(Index(count), Header());
    for (int o = 0; o < count; o++)
    {
        headers[Index(o)].status = statuses[Index(o)];
        headers[Index(o)].flag = flags[Index(o)];
    }
    ValueVector<std::uint8_t>().swap(statuses);
    ValueVector<std::int16_t>().swap(flags);
    whole = true;
}

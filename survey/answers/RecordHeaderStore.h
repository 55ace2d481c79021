#pragma once

#include "survey/answers/ValueStore.h"

#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)
// Kept per observation, laid out as the indexed answers file stores it.
struct SurveyRecordHeader
{
    std::int32_t value = 0;
    std::int64_t words[3] = {0, 0, 0};
    std::uint8_t byte = 0;
    std::uint8_t status = 0;
    std::int16_t flag = 0;
};
#pragma pack(pop)
static_assert(sizeof(SurveyRecordHeader) == 32, "a record header takes 32 bytes in the files");

// The record headers of every observation. The answers file carries only the
// status and the flag, so they are held alone, 3 bytes an observation; the
// whole 32-byte headers exist from the first caller that asks for one as a
// whole (the indexed answers file, the journal, the server's pages) on.
class RecordHeaderStore
{
public:
    using Header = SurveyRecordHeader;

    int GetCount() const { return count; }
    void Clear();
    void Resize(int n);
    void Insert(int o);
    void Remove(int o);

    std::uint8_t GetStatus(int o) const { return whole ? headers[Index(o)].status : statuses[Index(o)]; }
    std::int16_t GetFlag(int o) const { return whole ? headers[Index(o)].flag : flags[Index(o)]; }
    void SetStatusAndFlag(int o, std::uint8_t status, std::int16_t flag)
    {
        if (whole)
        {
            headers[Index(o)].status = status;
            headers[Index(o)].flag = flag;
            return;
        }
        statuses[Index(o)] = status;
        flags[Index(o)] = flag;
    }
    // The whole header, as a copy (nothing made whole).
    Header Get(int o) const;
    // The whole header to read or change in place: the store keeps whole
    // headers from then on.
    Header& GetWhole(int o);
    // Whether whole headers are held (for the tests of the memory it takes).
    bool IsWhole() const { return whole; }

private:
    static std::size_t Index(int o) { return static_cast<std::size_t>(o); }
    void MakeWhole();

    int count = 0;
    bool whole = false;
    ValueVector<std::uint8_t> statuses;
    ValueVector<std::int16_t> flags;
    ValueVector<Header> headers;
};

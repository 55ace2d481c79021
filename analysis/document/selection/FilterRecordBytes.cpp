/*
 * Converts filter records to and from a fixed-size block, with each field at a set offset. The
 * record functions handle the name, count and Active, and hand each condition to the condition
 * functions at its own 1,328-byte slot. Writer and reader must use the same offsets, so a change
 * in one needs the same change in the other. Reading checks size and count before it touches the
 * caller's record.
 */
#include "analysis/document/selection/FilterRecordBytes.h"

#include "core/que/QuestionnaireRecords.h"
#include "survey/answers/AnswerRecordLayout.h"

#include <cstring>

namespace quorin
{

namespace
{

using namespace answer_layout;

constexpr int NameBytes = 512;
constexpr int ParmiOffset = 1068;
constexpr int ParmiBytes = 256;

// Gives the limit itself when the field has no zero byte, so a text that fills its field is read
// whole without running into the next one.
std::size_t BoundedLength(const unsigned char* bytes, std::size_t limit)
{
    const void* zero = std::memchr(bytes, 0, limit);
    return zero ? static_cast<std::size_t>(static_cast<const unsigned char*>(zero) - bytes) : limit;
}

} // namespace

void WriteFilterConditionBytes(const FilterCondition& c, unsigned char* b)
{
    // Clearing first gives unused bytes a fixed value and leaves zeros after a shorter text, which
    // is how BoundedLength finds its end.
    std::memset(b, 0, FilterConditionBytes);
    StoreInt32(b + 0, c.Operateur);
    StoreInt32(b + 4, c.Variable);
    StoreInt32(b + 8, c.Compris);
    // The flags start at 12 and Numerique follows at 1044, which leaves room for 258 four-byte
    // values.
    for (int i = 0; i < FilterModalityFlags; i++)
        StoreInt32(b + 12 + 4 * i, c.Modalites[static_cast<std::size_t>(i)]);
    StoreInt32(b + 1044, c.Numerique);
    StoreDouble(b + 1048, c.BorneInf);
    StoreDouble(b + 1056, c.BorneSup);
    StoreInt32(b + 1064, c.Rang);
    std::memcpy(b + ParmiOffset, c.Parmi.Get(), static_cast<std::size_t>(c.Parmi.GetLength()));
}

void ReadFilterConditionBytes(const unsigned char* b, FilterCondition& c)
{
    c.Operateur = LoadInt32(b + 0);
    c.Variable = LoadInt32(b + 4);
    c.Compris = LoadInt32(b + 8);
    for (int i = 0; i < FilterModalityFlags; i++)
        c.Modalites[static_cast<std::size_t>(i)] = LoadInt32(b + 12 + 4 * i);
    c.Numerique = LoadInt32(b + 1044);
    c.BorneInf = LoadDouble(b + 1048);
    c.BorneSup = LoadDouble(b + 1056);
    c.Rang = LoadInt32(b + 1064);
    const unsigned char* parmi = b + ParmiOffset;
    c.Parmi.Set(reinterpret_cast<const char*>(parmi), static_cast<int>(BoundedLength(parmi, ParmiBytes)));
}

std::string WriteFilterRecordBytes(const FilterRecord& record)
{
    std::string out(FilterRecordBytes, '\0');
    auto* b = reinterpret_cast<unsigned char*>(out.data());
    std::memcpy(b, record.Nom.Get(), static_cast<std::size_t>(record.Nom.GetLength()));
    int count = static_cast<int>(record.conditions.size());
    // Conditions past the maximum are dropped. The last slot ends at 520 + 100 * 1328 = 133320,
    // exactly where the script reference begins.
    if (count > MaxFilterConditions)
        count = MaxFilterConditions;
    StoreInt32(b + FilterCountOffset, count);
    for (int i = 0; i < count; i++)
        WriteFilterConditionBytes(record.conditions[static_cast<std::size_t>(i)],
                                  b + FilterConditionsOffset + i * FilterConditionBytes);
    StoreInt32(b + FilterBasicOffset, 0);
    StoreInt32(b + FilterActiveOffset, record.Active);
    return out;
}

bool ReadFilterRecordBytes(const unsigned char* b, std::size_t size, FilterRecord& record)
{
    if (size != static_cast<std::size_t>(FilterRecordBytes))
        return false;
    // The count decides how far the loop below reads, so it is checked before anything is sized
    // from it.
    int count = LoadInt32(b + FilterCountOffset);
    if (count < 0 || count > MaxFilterConditions)
        return false;
    // Filling a fresh record and moving it over the old one also replaces whatever the old record
    // held that the block does not store.
    FilterRecord read;
    read.Nom.Set(reinterpret_cast<const char*>(b), static_cast<int>(BoundedLength(b, NameBytes)));
    read.conditions.resize(static_cast<std::size_t>(count));
    for (int i = 0; i < count; i++)
        ReadFilterConditionBytes(b + FilterConditionsOffset + i * FilterConditionBytes,
                                 read.conditions[static_cast<std::size_t>(i)]);
    read.Active = LoadInt32(b + FilterActiveOffset);
    record = std::move(read);
    return true;
}

} // namespace quorin

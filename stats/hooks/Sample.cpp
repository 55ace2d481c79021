/*
 * Answers whether a record passes a filter and remembers the answer. Sample turns a record number
 * into a chunk and an offset, makes the chunk on first use and evaluates the record only while its
 * byte is NotEvaluated. Samples combines several filters, a record passing when none of them
 * rejects it. Reading takes no lock; the mutex guards only the making of chunks.
 */
#include "stats/hooks/Sample.h"

#include "survey/Survey.h"

#include <bit>
#include <new>

namespace
{

// The chunk of a record and its place in it.
void Locate(int record, int firstBits, int& chunk, int& offset)
{
    // With 12 first bits, record 5000 gives v = 2, so chunk 1, which starts at record 4096, and
    // offset 904.
    unsigned v = (static_cast<unsigned>(record) >> firstBits) + 1;
    chunk = std::bit_width(v) - 1;
    unsigned start = ((1u << chunk) - 1u) << firstBits;
    offset = static_cast<int>(static_cast<unsigned>(record) - start);
}

} // namespace

Sample::Sample(const Survey* survey, const String& expression, int mode)
    : survey(survey), expression(expression), mode(mode)
{
}

Sample::~Sample()
{
    for (auto& chunk : chunks)
        delete[] chunk.load(std::memory_order_relaxed);
}

std::atomic<std::uint8_t>* Sample::Grow(int chunk)
{
    std::lock_guard<std::mutex> lock(growth);
    // Looked up again under the lock, as another thread may have made the chunk since StateOf
    // found none.
    std::atomic<std::uint8_t>* made = chunks[chunk].load(std::memory_order_acquire);
    if (made)
        return made;
    std::size_t size = std::size_t(1) << (chunk + FirstChunkBits);
    made = new (std::nothrow) std::atomic<std::uint8_t>[size];
    if (!made)
        return nullptr;
    for (std::size_t i = 0; i < size; i++)
        made[i].store(NotEvaluated, std::memory_order_relaxed);
    // Published only after the bytes are filled, so a reader that sees the pointer also sees
    // initialised states.
    chunks[chunk].store(made, std::memory_order_release);
    return made;
}

std::atomic<std::uint8_t>* Sample::StateOf(int record)
{
    int chunk = 0;
    int offset = 0;
    Locate(record, FirstChunkBits, chunk, offset);
    std::atomic<std::uint8_t>* states = chunks[chunk].load(std::memory_order_acquire);
    if (!states)
        states = Grow(chunk);
    return states ? states + offset : nullptr;
}

bool Sample::Accepts(int record)
{
    if (record < 0 || (survey && record >= survey->GetRecordCount()))
        return false;
    std::atomic<std::uint8_t>* state = StateOf(record);
    // Without memory for the chunk the record counts as rejected, and nothing is remembered, so a
    // later call tries again.
    if (!state)
        return false;
    std::uint8_t known = state->load(std::memory_order_acquire);
    if (known == NotEvaluated)
    {
        known = Evaluate(record) ? Taken : Rejected;
        // A record evaluated twice at once gets the first answer stored.
        std::uint8_t expected = NotEvaluated;
        if (!state->compare_exchange_strong(expected, known, std::memory_order_acq_rel))
            known = expected;
    }
    return known == Taken;
}

void Sample::SetAccepted(int record, bool flag)
{
    if (record < 0)
        return;
    // Overwrites an answer already cached, unlike Accepts, which stores one only over
    // NotEvaluated.
    if (std::atomic<std::uint8_t>* state = StateOf(record))
        state->store(flag ? Taken : Rejected, std::memory_order_release);
}

int Sample::CountRecords()
{
    int n = survey ? survey->GetRecordCount() : 0;
    int count = 0;
    for (int r = 0; r < n; r++)
        if (Accepts(r))
            count++;
    return count;
}

String Sample::ToBitString()
{
    int n = survey ? survey->GetRecordCount() : 0;
    String bits;
    int last = -1;
    // The last rejected record fixes the length: accepted, rejected, accepted, accepted gives
    // "10".
    for (int r = 0; r < n; r++)
        if (!Accepts(r))
            last = r;
    for (int r = 0; r <= last; r++)
        bits.AppendChar(Accepts(r) ? '1' : '0');
    return bits;
}

void Sample::GetQuestions(Questions&) const
{
}

bool Sample::Evaluate(int)
{
    return false;
}

bool Samples::Accepts(int record) const
{
    for (Sample* s : *this)
    {
        // Stops at the first rejection, so the samples after it are not evaluated for this record.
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

String Samples::ToBitString(const Survey& survey) const
{
    int n = survey.GetRecordCount();
    int last = -1;
    for (int r = 0; r < n; r++)
        if (!Accepts(r))
            last = r;
    String bits;
    for (int r = 0; r <= last; r++)
        bits.AppendChar(Accepts(r) ? '1' : '0');
    return bits;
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
        // Compares addresses: two distinct samples with the same expression and mode still differ.
        if ((*this)[i] != other[i])
            return false;
    }
    return true;
}

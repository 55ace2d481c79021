/*
 * Checks the search for the smallest and largest value of one field over a run of fixed-size
 * records. A case repeats a pattern of values, writes it into guarded memory, works out the
 * expected range with a slow reference that goes value by value, then compares the plain form with
 * that reference and the vector form with the plain one. The helpers share one convention: kinds 1
 * and 2 are 16- and 32-bit integers, 3 is a float, 4 is a double, and 32767 is the missing value
 * in each of them.
 */
#include "analysis/tabulation/automatic/FieldRanges.h"

#include "analysis/tabulation/counting/CountingPass.h"

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

using namespace quorin;
using field_ranges::PieceRange;

namespace
{

// Records whose last byte is the last before a page that cannot be read: a
// read past the end of the piece stops the test.
class GuardedRecords
{
public:
    // Lays out an unreadable page, the readable pages and another unreadable page, with the
    // records pushed up against the second guard. With 4096-byte pages, 33 records of 112 bytes
    // take 3696 bytes: inside becomes 4096, size 12288, and start lies 400 bytes into the readable
    // part. Zero bytes give no readable page, so start is the guard itself.
    explicit GuardedRecords(std::size_t bytes)
    {
        const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
        const std::size_t inside = (bytes + page - 1) / page * page;
        size = inside + 2 * page;
        void* mapped = mmap(nullptr, size, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (mapped == MAP_FAILED)
            return;
        base = static_cast<unsigned char*>(mapped);
        if (mprotect(base + page, inside, PROT_READ | PROT_WRITE) != 0)
            return;
        start = base + page + (inside - bytes);
        // Set last, so a failed mmap or mprotect leaves it false and callers must test it before
        // using start. The destructor still unmaps whatever base received.
        ready = true;
    }
    ~GuardedRecords()
    {
        if (base != nullptr)
            munmap(base, size);
    }
    // The object owns its mapping; a copy would unmap the same pages a second time.
    GuardedRecords(const GuardedRecords&) = delete;
    GuardedRecords& operator=(const GuardedRecords&) = delete;

    unsigned char* start = nullptr;
    bool ready = false;

private:
    unsigned char* base = nullptr;
    std::size_t size = 0;
};

int FieldBytes(int kind)
{
    return kind == 1 ? 2 : kind == 4 ? 8 : 4;
}

// value as the kind stores it, bit for bit for the decimals; an integer
// kind stores what it cannot hold as the missing value.
void Store(unsigned char* field, int kind, double value)
{
    const double limit = kind == 1 ? 32767.0 : 2147483647.0;
    // The negated comparison also catches a NaN, which compares false with everything. For kind 1,
    // -32768 has magnitude 32768, above the limit, so it becomes 32767 just as 70000 does. This
    // must come before the casts, because converting an out-of-range double to an integer is
    // undefined.
    if (kind <= 2 && !(std::fabs(value) <= limit))
        value = 32767.0;
    if (kind == 1)
    {
        const auto v = static_cast<std::int16_t>(value);
        std::memcpy(field, &v, sizeof v);
    }
    else if (kind == 2)
    {
        const auto v = static_cast<std::int32_t>(value);
        std::memcpy(field, &v, sizeof v);
    }
    else if (kind == 3)
    {
        const auto v = static_cast<float>(value);
        std::memcpy(field, &v, sizeof v);
    }
    else
        std::memcpy(field, &value, sizeof value);
}

double Stored(int kind, double value)
{
    unsigned char bytes[8];
    Store(bytes, kind, value);
    if (kind == 1)
        return std::bit_cast<std::int16_t>(static_cast<std::uint16_t>(bytes[0] | bytes[1] << 8));
    if (kind == 2)
    {
        std::int32_t v;
        std::memcpy(&v, bytes, sizeof v);
        return v;
    }
    if (kind == 3)
    {
        float v;
        std::memcpy(&v, bytes, sizeof v);
        return v;
    }
    return value;
}

// The range widened value by value in order, as the pass did before it read
// many values at a time; unordered when a value's place depends on that order.
PieceRange InOrder(int kind, const std::vector<double>& values)
{
    // NotCounted also serves as the mark for "no value yet", so a stored value equal to it could
    // not be told from an empty range; the loop gives up as unordered when it meets one.
    double smallest = NotCounted, largest = NotCounted;
    for (double given : values)
    {
        const double v = Stored(kind, given);
        if (v != v || v == NotCounted)
            return {false};
        if (v == 32767.0)
            continue;
        // Strict comparisons keep the first of two equal zeros: after -5, -0.0, 0.0 the largest is
        // -0.0 and stays so.
        if (smallest == NotCounted || v < smallest)
            smallest = v;
        if (largest == NotCounted || v > largest)
            largest = v;
    }
    if (smallest == NotCounted)
        return {true, false};
    return {true, true, smallest, largest};
}

std::string Describe(const PieceRange& r)
{
    if (!r.ordered)
        return "unordered";
    if (!r.any)
        return "nothing answered";
    return std::to_string(r.smallest) + (std::signbit(r.smallest) ? "(-)" : "(+)") + " .. " +
           std::to_string(r.largest) + (std::signbit(r.largest) ? "(-)" : "(+)");
}

bool Same(const PieceRange& a, const PieceRange& b)
{
    if (a.ordered != b.ordered || (a.ordered && a.any != b.any))
        return false;
    // Compares the bits, because -0.0 == 0.0 would let a wrong sign of zero pass.
    return !a.ordered || !a.any ||
           (std::bit_cast<std::uint64_t>(a.smallest) == std::bit_cast<std::uint64_t>(b.smallest) &&
            std::bit_cast<std::uint64_t>(a.largest) == std::bit_cast<std::uint64_t>(b.largest));
}

// count values: the pattern's, then values drawn from it in turn.
std::vector<double> Values(const std::vector<double>& pattern, int count)
{
    std::vector<double> values;
    // The pattern must hold at least one value, since its size is the divisor.
    for (int i = 0; i < count; i++)
        values.push_back(pattern[static_cast<std::size_t>(i) % pattern.size()]);
    return values;
}

} // namespace

// The vector form against the plain one and against the widening in order,
// on the same pieces: every kind, fields at the start, middle and end of
// records of several sizes, counts around the vectors' widths, and the
// values whose place depends on the order.
TEST(FieldRangesTest, VectorsGiveTheRangeOfTheWideningInOrder)
{
    const double nan = std::nan("");
    const double inf = std::numeric_limits<double>::infinity();
    struct Case
    {
        const char* name;
        std::vector<double> pattern;
    };
    // A late value is met only by the longer counts: the NaN at index 10 is absent up to 9 values
    // and present from 15 on. Kinds 1 and 2 store it as missing, so there the same pattern keeps
    // an ordered range.
    const Case cases[] = {
        {"plain", {3, -7, 12, 5, 1, 9, -2, 4, 8, 1, 6, -30000, 30000, 11, 0, 2, 5}},
        {"all missing", {32767}},
        {"missing among", {32767, 4, 32767, 32767, -3, 32767}},
        {"a NaN", {3, -7, 12, 5, 1, 9, -2, 4, 8, 1, nan, 6, 2, 7, 3, 1, 5, 9}},
        {"the value of no range", {3, 4, 5, NotCounted, 6, 7, 8}},
        {"negative zero first", {-0.0, 0.0, 4, 5, 6, 7, 8, 9, 0.0}},
        {"zero first", {5, 0.0, -0.0, 4, 6, 7, 8, 9, -0.0}},
        {"zeros at the high end", {-5, -0.0, 0.0, -4, -6, -7, -8, -9, 0.0}},
        {"only zeros", {0.0, -0.0, 0.0, -0.0, -0.0}},
        {"infinities", {inf, 4, -inf, 6, 7, 32767, 9}},
        {"decimals", {0.25, -1e10, 3.5e-7, 1e30, -2.75, 12345.678}},
        {"wide integers", {-2000000000, 2000000000, 70000, -70000, 32766, -32768}},
    };
    struct Layout
    {
        int recordSize;
        int offset;
    };
    // Several fields end exactly with their record, such as 8 bytes at 104 of 112 or at 5 of 13,
    // so in the last record they touch the guard page. Odd offsets give unaligned fields.
    const Layout layouts[] = {{112, 56}, {112, 62}, {112, 104}, {112, 0}, {112, 1}, {7, 0}, {7, 3},
                              {9, 1},    {2, 0},    {3, 1},     {4, 0},   {8, 0},   {13, 5}};
    const int counts[] = {0, 1, 7, 8, 9, 15, 16, 17, 33, 292};
    const bool vectors = field_ranges::VectorsAvailable();
    for (const Case& c : cases)
        for (int kind = 1; kind <= 4; kind++)
            for (const Layout& layout : layouts)
            {
                if (layout.offset + FieldBytes(kind) > layout.recordSize)
                    continue;
                for (int n : counts)
                {
                    SCOPED_TRACE(std::string(c.name) + ", kind " + std::to_string(kind) + ", record " +
                                 std::to_string(layout.recordSize) + " at " + std::to_string(layout.offset) + ", " +
                                 std::to_string(n) + " values");
                    const std::vector<double> values = Values(c.pattern, n);
                    GuardedRecords records(static_cast<std::size_t>(n * layout.recordSize));
                    ASSERT_TRUE(records.ready);
                    // Fills the bytes around the fields with something other than zero, so that a
                    // read at a wrong offset can show up in the range.
                    std::memset(records.start, 0x5A, static_cast<std::size_t>(n * layout.recordSize));
                    for (int r = 0; r < n; r++)
                        Store(records.start + r * layout.recordSize + layout.offset, kind,
                              values[static_cast<std::size_t>(r)]);
                    const PieceRange expected = InOrder(kind, values);
                    const PieceRange plain =
                        field_ranges::FindPlain(records.start, layout.recordSize, layout.offset, n, kind);
                    EXPECT_TRUE(Same(plain, expected)) << Describe(plain) << " for " << Describe(expected);
                    if (!vectors)
                        continue;
                    const PieceRange vector =
                        field_ranges::FindVectors(records.start, layout.recordSize, layout.offset, n, kind);
                    EXPECT_TRUE(Same(vector, plain)) << Describe(vector) << " for " << Describe(plain);
                }
            }
}

/*
 * Keeps elements as raw bytes in one heap block and shifts, copies and compares them by byte
 * count. Insertion, resizing and assignment reach GrowBuffer through Reserve, and a failure to
 * grow comes back as null or false. Growth moves the elements to a new block, so element pointers
 * handed out earlier are then invalid.
 */
#include "core/containers/Array.h"

#include "core/containers/Growth.h"

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace
{
constexpr int MinimumCapacity = 32;

long ByteCount(int elements, int elementSize)
{
    return static_cast<long>(elements) * elementSize;
}
} // namespace

ArrayTemplate::ArrayTemplate(int elementSize) : elementSize(elementSize)
{
    assert(elementSize > 0 && "array element size must be positive");
}

ArrayTemplate::ArrayTemplate(int elementSize, int count) : ArrayTemplate(elementSize)
{
    (void)SetCount(count);
}

ArrayTemplate::ArrayTemplate(const ArrayTemplate& other) : ArrayTemplate(other.elementSize)
{
    (void)Assign(other);
}

ArrayTemplate::ArrayTemplate(ArrayTemplate&& other) noexcept
    : elementSize(other.elementSize), buffer(other.buffer), capacity(other.capacity), count(other.count)
{
    // The source keeps its element size but no buffer, so its destructor frees nothing and it can
    // be filled again.
    other.buffer = nullptr;
    other.capacity = 0;
    other.count = 0;
}

ArrayTemplate& ArrayTemplate::operator=(const ArrayTemplate& other)
{
    if (this != &other)
        (void)Assign(other);
    return *this;
}

ArrayTemplate& ArrayTemplate::operator=(ArrayTemplate&& other) noexcept
{
    // Moving onto itself would free the buffer and then lose the count.
    if (this != &other)
    {
        std::free(buffer);
        elementSize = other.elementSize;
        buffer = other.buffer;
        capacity = other.capacity;
        count = other.count;
        other.buffer = nullptr;
        other.capacity = 0;
        other.count = 0;
    }
    return *this;
}

ArrayTemplate::~ArrayTemplate()
{
    std::free(buffer);
}

bool ArrayTemplate::Reserve(int n)
{
    return n <= capacity || GrowBuffer(buffer, capacity, elementSize, n);
}

// From capacity 32, needing 33 gives 64 and needing 100 gives 100; from 0, needing 1 gives 32.
bool GrowBuffer(char*& buffer, int& capacity, int elementSize, long needed)
{
    long wanted = static_cast<long>(capacity) * 2;
    if (wanted < needed)
        wanted = needed;
    if (wanted < MinimumCapacity)
        wanted = MinimumCapacity;
    // Doubling can pass INT_MAX while the need still fits an int; the exact need is then taken.
    if (wanted > INT_MAX)
        wanted = needed;
    // Zeroed memory is what makes newly counted elements start as zero bytes.
    char* grown = static_cast<char*>(std::calloc(static_cast<size_t>(wanted), static_cast<size_t>(elementSize)));
    if (!grown)
        return false;
    // Copies the whole old capacity, since elements past the count must keep their bytes for a
    // later SetCount. The old block is freed only once the new one exists.
    if (buffer)
        std::memcpy(grown, buffer, static_cast<size_t>(ByteCount(capacity, elementSize)));
    std::free(buffer);
    buffer = grown;
    capacity = static_cast<int>(wanted);
    return true;
}

bool ArrayTemplate::SetCount(int n)
{
    // A negative n would pass Reserve, being below the capacity, so it is refused first.
    if (n < 0 || !Reserve(n))
        return false;
    count = n;
    return true;
}

void* ArrayTemplate::Add(const void* element)
{
    return Insert(count, element);
}

void* ArrayTemplate::Insert(int index, const void* element)
{
    assert(index >= 0 && index <= count && "array insertion index out of range");
    // One more would overflow the int count.
    if (count == INT_MAX)
        return nullptr;
    // The element may live in this very buffer, which growing or moving would
    // overwrite or free: take a copy of it first.
    char local[64];
    char* copy = nullptr;
    // Tests against the capacity, not the count, because bytes past the count also belong to this
    // block.
    if (buffer && element >= buffer && element < buffer + ByteCount(capacity, elementSize))
    {
        // Elements of up to 64 bytes use the stack copy and need no allocation.
        copy = elementSize <= static_cast<int>(sizeof local)
                   ? local
                   : static_cast<char*>(std::malloc(static_cast<size_t>(elementSize)));
        if (!copy)
            return nullptr;
        std::memcpy(copy, element, static_cast<size_t>(elementSize));
        element = copy;
    }
    char* at = nullptr;
    if (Reserve(count + 1))
    {
        // Computed after Reserve, which may have replaced the buffer.
        at = buffer + ByteCount(index, elementSize);
        // The ranges overlap, hence memmove: inserting at 2 of 5 elements shifts 3.
        std::memmove(at + elementSize, at, static_cast<size_t>(ByteCount(count - index, elementSize)));
        std::memcpy(at, element, static_cast<size_t>(elementSize));
        count++;
    }
    if (copy && copy != local)
        std::free(copy);
    return at;
}

void ArrayTemplate::RemoveAt(int index)
{
    assert(index >= 0 && index < count && "array removal index out of range");
    char* at = buffer + ByteCount(index, elementSize);
    std::memmove(at, at + elementSize, static_cast<size_t>(ByteCount(count - 1 - index, elementSize)));
    count--;
}

namespace
{
// Elements of one machine word (pointers, numbers) compared as words: a call
// of memcmp per element was most of the search in long arrays of pointers.
template <typename Word>
int IndexOfWord(const char* buffer, int count, const void* element)
{
    // Copying into a Word avoids any demand on the alignment or type of the bytes.
    Word wanted;
    std::memcpy(&wanted, element, sizeof wanted);
    for (int i = 0; i < count; i++)
    {
        Word held;
        std::memcpy(&held, buffer + static_cast<std::size_t>(i) * sizeof held, sizeof held);
        if (held == wanted)
            return i;
    }
    return -1;
}
} // namespace

int ArrayTemplate::IndexOf(const void* element) const
{
    // Words match by bit pattern, as memcmp would: a double 0.0 does not find -0.0.
    if (elementSize == 8)
        return IndexOfWord<std::uint64_t>(buffer, count, element);
    if (elementSize == 4)
        return IndexOfWord<std::uint32_t>(buffer, count, element);
    for (int i = 0; i < count; i++)
    {
        if (std::memcmp(buffer + ByteCount(i, elementSize), element, static_cast<size_t>(elementSize)) == 0)
            return i;
    }
    return -1;
}

bool ArrayTemplate::Assign(const ArrayTemplate& other)
{
    if (this == &other)
        return true;
    if (other.elementSize != elementSize)
    {
        // A different element size makes the old capacity meaningless.
        std::free(buffer);
        // Reset before SetCount, so that it allocates afresh; if that fails, the array stays empty
        // with the new element size.
        buffer = nullptr;
        capacity = 0;
        count = 0;
        elementSize = other.elementSize;
    }
    if (!SetCount(other.count))
        return false;
    // An empty source may have a null buffer, which memcpy must not be given.
    if (other.count > 0)
        std::memcpy(buffer, other.buffer, static_cast<size_t>(ByteCount(other.count, elementSize)));
    return true;
}

bool ArrayTemplate::Equals(const ArrayTemplate& other) const
{
    if (elementSize != other.elementSize || count != other.count)
        return false;
    // Padding bytes inside elements take part in the comparison; two empty arrays are equal
    // without their buffers being read.
    return count == 0 ||
           std::memcmp(buffer, other.buffer, static_cast<size_t>(ByteCount(count, elementSize))) == 0;
}

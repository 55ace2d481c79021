/*
 * Keeps one question's answers in the vectors of its kind, while those of the other kinds stay
 * empty. Reset chooses the kind and comes first; Resize, Insert and Remove then keep the vectors
 * in step with count. Codes start in narrowCodes and move to wideCodes at the first one that does
 * not fit a byte, and an empty wideCodes is the sign of the narrow form. Texts are slices of
 * arena, and the bytes they abandon are counted in unused until CompactTexts drops them.
 * Observation numbers are not checked, so callers must pass valid ones.
 */
#include "survey/ValueStore.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace
{

// Replaced texts leave their bytes behind; past this share of the arena they
// are squeezed out.
constexpr std::size_t CompactFloor = 1 << 16;

} // namespace

void ValueStore::Reset(Kind newKind, int newWidth, double newFill)
{
    *this = ValueStore();
    kind = newKind;
    // A width of at least 1 gives each observation a code of its own.
    width = newWidth > 0 ? newWidth : 1;
    fill = newFill;
}

void ValueStore::Resize(int n)
{
    if (n < 0)
        n = 0;
    std::size_t size = static_cast<std::size_t>(n);
    switch (kind)
    {
    case Kind::Codes:
        // A wide store that was emptied has no wideCodes left, so it grows again in the narrow
        // form.
        if (wideCodes.empty())
            narrowCodes.resize(size * static_cast<std::size_t>(width), 0);
        else
            wideCodes.resize(size * static_cast<std::size_t>(width), 0);
        break;
    case Kind::Numbers: numbers.resize(size, fill); break;
    case Kind::Texts:
        if (size < offsets.size())
        {
            // The lengths of the dropped texts must be added before the resize below discards
            // them.
            for (std::size_t i = size; i < lengths.size(); i++)
                unused += lengths[i];
        }
        offsets.resize(size, 0);
        lengths.resize(size, 0);
        // With no observation left the whole arena is waste, so it is emptied without compacting.
        if (size == 0)
        {
            arena.clear();
            unused = 0;
        }
        break;
    case Kind::None: break;
    }
    count = n;
}

void ValueStore::Insert(int o)
{
    std::size_t at = static_cast<std::size_t>(o);
    std::size_t w = static_cast<std::size_t>(width);
    switch (kind)
    {
    case Kind::Codes:
        // The new codes go in front of those of observation o: with width 3 and o 2, three zeros
        // enter at index 6. An o equal to count appends.
        if (wideCodes.empty())
            narrowCodes.insert(narrowCodes.begin() + static_cast<std::ptrdiff_t>(at * w), w, 0);
        else
            wideCodes.insert(wideCodes.begin() + static_cast<std::ptrdiff_t>(at * w), w, 0);
        break;
    case Kind::Numbers: numbers.insert(numbers.begin() + static_cast<std::ptrdiff_t>(at), fill); break;
    case Kind::Texts:
        // Offset 0 with length 0 is the empty text and takes no arena bytes.
        offsets.insert(offsets.begin() + static_cast<std::ptrdiff_t>(at), 0);
        lengths.insert(lengths.begin() + static_cast<std::ptrdiff_t>(at), 0);
        break;
    case Kind::None: break;
    }
    count++;
}

void ValueStore::Remove(int o)
{
    std::size_t at = static_cast<std::size_t>(o);
    std::size_t w = static_cast<std::size_t>(width);
    switch (kind)
    {
    case Kind::Codes:
        if (wideCodes.empty())
        {
            auto first = narrowCodes.begin() + static_cast<std::ptrdiff_t>(at * w);
            narrowCodes.erase(first, first + static_cast<std::ptrdiff_t>(w));
        }
        else
        {
            auto first = wideCodes.begin() + static_cast<std::ptrdiff_t>(at * w);
            wideCodes.erase(first, first + static_cast<std::ptrdiff_t>(w));
        }
        break;
    case Kind::Numbers: numbers.erase(numbers.begin() + static_cast<std::ptrdiff_t>(at)); break;
    case Kind::Texts:
        // Counted before the erase, after which the length is lost. The bytes themselves stay in
        // the arena.
        unused += lengths[at];
        offsets.erase(offsets.begin() + static_cast<std::ptrdiff_t>(at));
        lengths.erase(lengths.begin() + static_cast<std::ptrdiff_t>(at));
        break;
    case Kind::None: break;
    }
    count--;
}

void ValueStore::SetCode(int o, int p, int code)
{
    std::size_t i = static_cast<std::size_t>(o) * static_cast<std::size_t>(width) + static_cast<std::size_t>(p);
    // A code such as 300 or -1 converts the whole store first; later small codes are then kept in
    // two bytes too.
    if (wideCodes.empty() && (code < 0 || code > 255))
        Widen();
    if (wideCodes.empty())
        narrowCodes[i] = static_cast<std::uint8_t>(code);
    else
        wideCodes[i] = static_cast<std::int16_t>(code);
}

void ValueStore::Widen()
{
    wideCodes.assign(narrowCodes.begin(), narrowCodes.end());
    // The swap with a temporary gives the memory back, which clear would not do. Pointers from
    // GetNarrowCodes are invalid from here on.
    std::vector<std::uint8_t>().swap(narrowCodes);
}

void ValueStore::SetText(int o, const char* bytes, std::size_t length)
{
    std::size_t i = static_cast<std::size_t>(o);
    // Lengths are kept in 32 bits, so a longer text is cut.
    if (length > UINT32_MAX)
        length = UINT32_MAX;
    // The source may be part of this very slot, hence memmove. ClearText comes through here with a
    // null pointer and length 0, and nothing is copied then.
    if (length <= lengths[i])
    {
        // The slot's bytes are its own: shorter or equal texts stay in place.
        if (length > 0)
            std::memmove(arena.data() + offsets[i], bytes, length);
        // A text of 10 bytes replaced by one of 4 adds 6 unused bytes.
        unused += lengths[i] - length;
        lengths[i] = static_cast<std::uint32_t>(length);
        if (length == 0)
            offsets[i] = 0;
        return;
    }
    // A source inside the arena would move when the arena grows.
    std::string copy;
    if (!arena.empty() && bytes >= arena.data() && bytes < arena.data() + arena.size())
    {
        copy.assign(bytes, length);
        bytes = copy.data();
    }
    // A longer text goes to the end of the arena and gives up its old slot entirely.
    unused += lengths[i];
    offsets[i] = arena.size();
    lengths[i] = static_cast<std::uint32_t>(length);
    arena.insert(arena.end(), bytes, bytes + length);
    // Both limits must be passed: 70000 unused bytes are squeezed out of an arena of 100000, but
    // not out of one of 200000. Small stores are left alone, and a copy always drops more than
    // half of the arena.
    if (unused > CompactFloor && unused > arena.size() / 2)
        CompactTexts();
}

// Copies the live texts in observation order and gives them new offsets. Views obtained from
// GetText before this no longer hold.
void ValueStore::CompactTexts()
{
    std::vector<char> packed;
    packed.reserve(arena.size() - unused);
    for (std::size_t i = 0; i < offsets.size(); i++)
    {
        std::uint64_t at = packed.size();
        packed.insert(packed.end(), arena.data() + offsets[i], arena.data() + offsets[i] + lengths[i]);
        // An empty text goes back to offset 0, so it does not depend on where the arena ends.
        offsets[i] = lengths[i] ? at : 0;
    }
    arena.swap(packed);
    unused = 0;
}

void ValueStore::ReserveText(std::size_t bytes)
{
    arena.reserve(arena.size() + bytes);
}

std::size_t ValueStore::GetMemoryBytes() const
{
    return narrowCodes.capacity() + wideCodes.capacity() * sizeof(std::int16_t) +
           numbers.capacity() * sizeof(double) + arena.capacity() + offsets.capacity() * sizeof(std::uint64_t) +
           lengths.capacity() * sizeof(std::uint32_t);
}

/*
 * Holds the values of a run of records as one of three kinds: codes, `width` of them side by side
 * for each record; numbers, in the one vector that `form` names; or texts, each an offset and a
 * length into a shared byte arena. Reset chooses the kind and empties the store, so sizing comes
 * after it and setting values after that. Numbers move to a wider form when a value does not fit,
 * while replaced and removed texts leave dead bytes, counted in `unused`, until SetText has them
 * squeezed out.
 */
#include "survey/answers/ValueStore.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <type_traits>

namespace
{

// Replaced texts leave their bytes behind; past this share of the arena they
// are squeezed out.
constexpr std::size_t CompactFloor = 1 << 16;

// Bytes added at the end of the arena. Where it has room (a reader's
// reserved arena) they are copied straight in; growing leaves the new bytes
// unset for the copy, and a source inside the arena, which growing moves, is
// copied aside first.
void AppendText(ValueVector<char>& arena, const char* bytes, std::size_t length)
{
    const std::size_t at = arena.size();
    // With room enough nothing moves, so even a source inside the arena stays valid, and it cannot
    // overlap the new bytes past the old end.
    if (arena.capacity() - at >= length)
    {
        arena.resize(at + length);
        std::memcpy(arena.data() + at, bytes, length);
        return;
    }
    std::string copy;
    if (!arena.empty() && bytes >= arena.data() && bytes < arena.data() + at)
    {
        copy.assign(bytes, length);
        bytes = copy.data();
    }
    arena.resize(at + length);
    std::memcpy(arena.data() + at, bytes, length);
}

} // namespace

void ValueStore::Reset(Kind newKind, int newWidth, double newFill, NumberForm newForm)
{
    // The version is carried over the assignment, which would otherwise set it back to that of a
    // new store.
    const std::uint64_t version = textVersion + 1;
    *this = ValueStore();
    textVersion = version;
    kind = newKind;
    width = newWidth > 0 ? newWidth : 1;
    fill = newFill;
    form = newForm;
    // Resize and Insert cast the fill to the element type, so a form that cannot hold it exactly
    // is given up here: a NaN fill, for example, makes any narrower form Double.
    if (!Holds(form, fill))
        form = NumberForm::Double;
}

ValueStore ValueStore::EmptyLike(int n) const
{
    ValueStore store;
    store.Reset(kind, width, fill, form);
    store.Resize(n);
    return store;
}

// The one vector of the current form, whatever its element type.
template <typename Visit> void ValueStore::ForNumbers(Visit visit)
{
    // The visitor is compiled for all four vectors, so it has to be generic, though only one call
    // runs.
    switch (form)
    {
    case NumberForm::Int16: visit(shorts); break;
    case NumberForm::Int32: visit(ints); break;
    case NumberForm::Float: visit(floats); break;
    default: visit(numbers); break;
    }
}

bool ValueStore::Holds(NumberForm f, double x) const
{
    // -0 and NaN keep their bits only as doubles (floats keep -0 too).
    switch (f)
    {
    case NumberForm::Int16:
        // NaN fails the range comparisons, 0.5 fails the truncation test and 32768 the upper
        // bound.
        return x >= -32768.0 && x <= 32767.0 && x == std::trunc(x) && !(x == 0 && std::signbit(x));
    case NumberForm::Int32:
        return x >= -2147483648.0 && x <= 2147483647.0 && x == std::trunc(x) && !(x == 0 && std::signbit(x));
    case NumberForm::Float:
        // 0.5 survives the trip through float and back, 0.1 does not; infinities do, and NaN is
        // refused.
        return std::isfinite(x) ? static_cast<double>(static_cast<float>(x)) == x
                                : std::isinf(x);
    default: return true;
    }
}

void ValueStore::SetNumber(int o, double x)
{
    std::size_t i = static_cast<std::size_t>(o);
    // Int16 goes to Float where that is exact, so 0.5 or 40000 gives Float and 0.1 gives Double.
    // Int32 skips Float, since values already stored, such as 16777217, may have no exact float.
    if (form != NumberForm::Double && !Holds(form, x))
        WidenNumbers(Holds(NumberForm::Float, x) && form != NumberForm::Int32 ? NumberForm::Float
                                                                               : NumberForm::Double);
    switch (form)
    {
    case NumberForm::Int16: shorts[i] = static_cast<std::int16_t>(x); break;
    case NumberForm::Int32: ints[i] = static_cast<std::int32_t>(x); break;
    case NumberForm::Float: floats[i] = static_cast<float>(x); break;
    default: numbers[i] = x; break;
    }
}

void ValueStore::WidenNumbers(NumberForm to)
{
    // Every value of the narrower form is exactly a value of the wider one
    // (16-bit integers are floats exactly; 32-bit integers go to doubles).
    ValueVector<double> wide;
    ValueVector<float> single;
    auto copy = [&](auto& from) {
        if (to == NumberForm::Float)
            single.assign(from.begin(), from.end());
        else
            wide.assign(from.begin(), from.end());
        // Frees the narrow vector once its values are copied.
        std::remove_reference_t<decltype(from)>().swap(from);
    };
    ForNumbers(copy);
    // Changed only after the copy, because ForNumbers finds the source vector by the old form.
    form = to;
    if (to == NumberForm::Float)
        floats.swap(single);
    else
        numbers.swap(wide);
}

void ValueStore::Resize(int n)
{
    ++textVersion;
    if (n < 0)
        n = 0;
    std::size_t size = static_cast<std::size_t>(n);
    switch (kind)
    {
    case Kind::Codes:
        codes.Resize(size * static_cast<std::size_t>(width), 0);
        break;
    case Kind::Numbers:
        ForNumbers([&](auto& v) {
            using T = typename std::remove_reference_t<decltype(v)>::value_type;
            // The cast loses nothing: Reset made sure the form holds the fill, and widening keeps
            // it exact.
            v.resize(size, static_cast<T>(fill));
        });
        break;
    case Kind::Texts:
        // Bytes of the records cut off are counted while their lengths can still be read: dropping
        // two texts of 4 and 6 bytes adds 10. When growing, the loop does not run.
        for (std::size_t i = size; i < lengths.size(); i++)
            unused += lengths.Get(i);
        offsets.Resize(size, 0);
        lengths.Resize(size, 0);
        // With no records left nothing points into the arena, so it is emptied and no dead bytes
        // remain.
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

// New codes and numbers are left unset, so the caller must write each of them before it is read.
void ValueStore::ResizeForReading(int n)
{
    ++textVersion;
    if (n < 0)
        n = 0;
    const std::size_t size = static_cast<std::size_t>(n);
    if (kind == Kind::Codes)
        codes.ResizeUnset(size * static_cast<std::size_t>(width));
    else if (kind == Kind::Numbers)
        ForNumbers([&](auto& v) { v.resize(size); });
    else
    {
        // Texts need zeroed offsets and lengths, because SetText reads a slot's old length before
        // it writes.
        Resize(n);
        return;
    }
    count = n;
}

void ValueStore::Insert(int o)
{
    ++textVersion;
    std::size_t at = static_cast<std::size_t>(o);
    std::size_t w = static_cast<std::size_t>(width);
    switch (kind)
    {
    case Kind::Codes:
        // Positions count codes, not records: with width 3, a record inserted at 2 takes codes 6
        // to 8.
        codes.Insert(at * w, w, 0);
        break;
    case Kind::Numbers:
        ForNumbers([&](auto& v) {
            using T = typename std::remove_reference_t<decltype(v)>::value_type;
            v.insert(v.begin() + static_cast<std::ptrdiff_t>(at), static_cast<T>(fill));
        });
        break;
    case Kind::Texts:
        offsets.Insert(at, 1, 0);
        lengths.Insert(at, 1, 0);
        break;
    case Kind::None: break;
    }
    count++;
}

void ValueStore::Remove(int o)
{
    ++textVersion;
    std::size_t at = static_cast<std::size_t>(o);
    std::size_t w = static_cast<std::size_t>(width);
    switch (kind)
    {
    case Kind::Codes:
        codes.Erase(at * w, w);
        break;
    case Kind::Numbers: ForNumbers([&](auto& v) { v.erase(v.begin() + static_cast<std::ptrdiff_t>(at)); }); break;
    case Kind::Texts:
        // The text's bytes stay in the arena; its length is added before the entry that holds it
        // is erased.
        unused += lengths.Get(at);
        offsets.Erase(at, 1);
        lengths.Erase(at, 1);
        break;
    case Kind::None: break;
    }
    count--;
}

void ValueStore::SetCode(int o, int p, int code)
{
    // With width 3, code 1 of record 2 is at 2 * 3 + 1 = 7.
    std::size_t i = static_cast<std::size_t>(o) * static_cast<std::size_t>(width) + static_cast<std::size_t>(p);
    codes.Set(i, static_cast<std::int16_t>(code));
}

void ValueStore::SetText(int o, const char* bytes, std::size_t length)
{
    ++textVersion;
    std::size_t i = static_cast<std::size_t>(o);
    // Lengths are stored in 32 bits at most, so a longer text is cut to fit.
    if (length > UINT32_MAX)
        length = UINT32_MAX;
    const std::size_t before = lengths.Get(i);
    if (length <= before)
    {
        // The slot's bytes are its own: shorter or equal texts stay in place.
        if (length > 0)
            std::memmove(arena.data() + offsets.Get(i), bytes, length);
        // Going from 5 bytes to 3 leaves 2 dead bytes behind the text.
        unused += before - length;
        lengths.Set(i, static_cast<std::uint32_t>(length));
        if (length == 0)
            offsets.Set(i, 0);
        return;
    }
    // A longer text goes to the end of the arena and its whole old slot is dead: 3 bytes replaced
    // by 10 add 3 to `unused` and 10 to the arena.
    unused += before;
    const std::size_t at = arena.size();
    offsets.Set(i, at);
    lengths.Set(i, static_cast<std::uint32_t>(length));
    AppendText(arena, bytes, length);
    // Both limits must be passed: 70000 dead bytes of 120000 are squeezed out, 60000 of 100000 are
    // not. Small arenas are thus left alone, and large ones are copied only when over half is
    // dead.
    if (unused > CompactFloor && unused > arena.size() / 2)
        CompactTexts();
}

// Copies the live texts in record order into a new arena and points each offset at its new place.
// Lengths 3, 0 and 2 give offsets 0, 0 and 3. The reserve is exact as long as `unused` counts
// every byte that no slot covers. Pointers into the old arena end here.
void ValueStore::CompactTexts()
{
    ValueVector<char> packed;
    packed.reserve(arena.size() - unused);
    for (std::size_t i = 0; i < offsets.size(); i++)
    {
        const std::uint64_t at = packed.size();
        const char* from = arena.data() + offsets.Get(i);
        const std::size_t length = lengths.Get(i);
        packed.insert(packed.end(), from, from + length);
        offsets.Set(i, length ? at : 0);
    }
    arena.swap(packed);
    unused = 0;
}

void ValueStore::ReserveText(std::size_t bytes, std::size_t longest)
{
    if (arena.empty())
    {
        // No text yet, every length 0: the columns are made again, not copied.
        const std::size_t n = lengths.size();
        // Chosen from the announced totals, so that the columns need not change width while texts
        // come in: a longest text of 255 bytes keeps narrow lengths, 256 takes wide ones.
        const bool wideOffsets = bytes > UINT32_MAX;
        const bool wideLengths = longest > UINT8_MAX;
        if (wideOffsets != offsets.IsWide())
            offsets.ResetZeros(n, wideOffsets);
        if (wideLengths != lengths.IsWide())
            lengths.ResetZeros(n, wideLengths);
    }
    // The room is added to what the arena already holds, so appends within it take AppendText's
    // direct path.
    arena.reserve(arena.size() + bytes);
}

std::size_t ValueStore::GetMemoryBytes() const
{
    // Capacities are counted rather than sizes, so reserved but unfilled room is included; vectors
    // of the forms not in use are summed as well.
    return codes.MemoryBytes() + shorts.capacity() * sizeof(std::int16_t) + ints.capacity() * sizeof(std::int32_t) +
           floats.capacity() * sizeof(float) + numbers.capacity() * sizeof(double) + arena.capacity() +
           offsets.MemoryBytes() + lengths.MemoryBytes();
}

#include "survey/answers/ValueStore.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/mman.h>
#include <type_traits>

namespace
{

// Replaced texts leave their bytes behind; past this share of the arena they
// are squeezed out.
constexpr std::size_t CompactFloor = 1 << 16;

constexpr std::size_t LargePage = 2u << 20;
constexpr std::size_t SmallPage = 4096;
constexpr std::size_t PopulatedBlock = 64u << 10;
#ifdef MADV_POPULATE_WRITE
constexpr int PopulateWrite = MADV_POPULATE_WRITE;
#else
constexpr int PopulateWrite = 23; // older headers; older kernels refuse it, harmlessly
#endif

} // namespace

void* AllocateValueMemory(std::size_t bytes)
{
    if (bytes < PopulatedBlock)
        return std::malloc(bytes > 0 ? bytes : 1);
    if (bytes < LargePage)
    {
        // Too small for a large page: its pages are faulted in by one call
        // instead of one fault each (the caller fills the block right away).
        void* block = nullptr;
        std::size_t rounded = (bytes + SmallPage - 1) / SmallPage * SmallPage;
        if (posix_memalign(&block, SmallPage, rounded) != 0)
            return nullptr;
        madvise(block, rounded, PopulateWrite);
        return block;
    }
    void* block = nullptr;
    std::size_t rounded = (bytes + LargePage - 1) / LargePage * LargePage;
    if (posix_memalign(&block, LargePage, rounded) != 0)
        return nullptr;
    // Only a hint: without large pages the block works the same.
    madvise(block, rounded, MADV_HUGEPAGE);
    return block;
}

void FreeValueMemory(void* block, std::size_t)
{
    std::free(block);
}

void ValueStore::Reset(Kind newKind, int newWidth, double newFill, NumberForm newForm)
{
    const std::uint64_t version = textVersion + 1;
    *this = ValueStore();
    textVersion = version;
    kind = newKind;
    width = newWidth > 0 ? newWidth : 1;
    fill = newFill;
    form = newForm;
    if (!Holds(form, fill))
        form = NumberForm::Double;
}

// The one vector of the current form, whatever its element type.
template <typename Visit> void ValueStore::ForNumbers(Visit visit)
{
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
        return x >= -32768.0 && x <= 32767.0 && x == std::trunc(x) && !(x == 0 && std::signbit(x));
    case NumberForm::Int32:
        return x >= -2147483648.0 && x <= 2147483647.0 && x == std::trunc(x) && !(x == 0 && std::signbit(x));
    case NumberForm::Float:
        return std::isfinite(x) ? static_cast<double>(static_cast<float>(x)) == x
                                : std::isinf(x);
    default: return true;
    }
}

void ValueStore::SetNumber(int o, double x)
{
    std::size_t i = static_cast<std::size_t>(o);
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
        std::remove_reference_t<decltype(from)>().swap(from);
    };
    ForNumbers(copy);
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
        if (wideCodes.empty())
            narrowCodes.resize(size * static_cast<std::size_t>(width), 0);
        else
            wideCodes.resize(size * static_cast<std::size_t>(width), 0);
        break;
    case Kind::Numbers:
        ForNumbers([&](auto& v) {
            using T = typename std::remove_reference_t<decltype(v)>::value_type;
            v.resize(size, static_cast<T>(fill));
        });
        break;
    case Kind::Texts:
        if (size < offsets.size())
        {
            for (std::size_t i = size; i < lengths.size(); i++)
                unused += lengths[i];
        }
        offsets.resize(size, 0);
        lengths.resize(size, 0);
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

void ValueStore::ResizeForReading(int n)
{
    ++textVersion;
    if (n < 0)
        n = 0;
    const std::size_t size = static_cast<std::size_t>(n);
    if (kind == Kind::Codes && wideCodes.empty())
        narrowCodes.resize(size * static_cast<std::size_t>(width));
    else if (kind == Kind::Numbers)
        ForNumbers([&](auto& v) { v.resize(size); });
    else
    {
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
        if (wideCodes.empty())
            narrowCodes.insert(narrowCodes.begin() + static_cast<std::ptrdiff_t>(at * w), w, 0);
        else
            wideCodes.insert(wideCodes.begin() + static_cast<std::ptrdiff_t>(at * w), w, 0);
        break;
    case Kind::Numbers:
        ForNumbers([&](auto& v) {
            using T = typename std::remove_reference_t<decltype(v)>::value_type;
            v.insert(v.begin() + static_cast<std::ptrdiff_t>(at), static_cast<T>(fill));
        });
        break;
    case Kind::Texts:
        offsets.insert(offsets.begin() + static_cast<std::ptrdiff_t>(at), 0);
        lengths.insert(lengths.begin() + static_cast<std::ptrdiff_t>(at), 0);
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
    case Kind::Numbers: ForNumbers([&](auto& v) { v.erase(v.begin() + static_cast<std::ptrdiff_t>(at)); }); break;
    case Kind::Texts:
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
    ValueVector<std::uint8_t>().swap(narrowCodes);
}

void ValueStore::SetText(int o, const char* bytes, std::size_t length)
{
    ++textVersion;
    std::size_t i = static_cast<std::size_t>(o);
    if (length > UINT32_MAX)
        length = UINT32_MAX;
    if (length <= lengths[i])
    {
        // The slot's bytes are its own: shorter or equal texts stay in place.
        if (length > 0)
            std::memmove(arena.data() + offsets[i], bytes, length);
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
    unused += lengths[i];
    offsets[i] = arena.size();
    lengths[i] = static_cast<std::uint32_t>(length);
    arena.insert(arena.end(), bytes, bytes + length);
    if (unused > CompactFloor && unused > arena.size() / 2)
        CompactTexts();
}

void ValueStore::CompactTexts()
{
    ValueVector<char> packed;
    packed.reserve(arena.size() - unused);
    for (std::size_t i = 0; i < offsets.size(); i++)
    {
        std::uint64_t at = packed.size();
        packed.insert(packed.end(), arena.data() + offsets[i], arena.data() + offsets[i] + lengths[i]);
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
           shorts.capacity() * sizeof(std::int16_t) + ints.capacity() * sizeof(std::int32_t) +
           floats.capacity() * sizeof(float) + numbers.capacity() * sizeof(double) + arena.capacity() + offsets.capacity() * sizeof(std::uint64_t) +
           lengths.capacity() * sizeof(std::uint32_t);
}

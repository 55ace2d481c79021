#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <string_view>
#include <utility>
#include <vector>

// Memory for the large arrays of the values: blocks of megabytes are asked of
// the system in large pages where it offers them, since touching fresh memory
// page by page is most of the time of reading a big survey.
void* AllocateValueMemory(std::size_t bytes);
void FreeValueMemory(void* block, std::size_t bytes);

template <typename T> struct ValueAllocator
{
    using value_type = T;
    ValueAllocator() = default;
    template <typename U> ValueAllocator(const ValueAllocator<U>&) {}
    T* allocate(std::size_t n)
    {
        void* block = AllocateValueMemory(n * sizeof(T));
        if (!block)
            throw std::bad_alloc();
        return static_cast<T*>(block);
    }
    void deallocate(T* block, std::size_t n) { FreeValueMemory(block, n * sizeof(T)); }
    // Growth without a value leaves plain numbers unset, for a reader about to
    // set every one of them (ValueStore::ResizeForReading); growth with a
    // value still writes it.
    template <typename U> void construct(U* p) noexcept { ::new (static_cast<void*>(p)) U; }
    template <typename U, typename... Args> void construct(U* p, Args&&... args)
    {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
    template <typename U> bool operator==(const ValueAllocator<U>&) const { return true; }
};

template <typename T> using ValueVector = std::vector<T, ValueAllocator<T>>;

// The values of one question for every observation, each kind in its most
// compact form: closed codes one byte each (two bytes from the first code
// outside 0..255 on); numbers in the form their field of the answers file
// takes (16 or 32-bit integers, floats) as long as every value is exactly
// that, else as doubles; texts as bytes in one arena with an offset and a
// length per observation. A closed question keeps `width` codes per
// observation, side by side. A value always reads back exactly as it was set.
class ValueStore
{
public:
    enum class Kind
    {
        None,
        Codes,
        Numbers,
        Texts,
    };
    // How numbers are held, narrowest first.
    enum class NumberForm
    {
        Int16,
        Int32,
        Float,
        Double,
    };

    // Empties the store and gives it a kind; fill is the number of a new
    // observation (the missing value of its kind).
    void Reset(Kind kind, int width, double fill, NumberForm form = NumberForm::Double);
    Kind GetKind() const { return kind; }
    int GetCount() const { return count; }
    int GetWidth() const { return width; }
    // New observations get no answer.
    void Resize(int n);
    // Codes and numbers: n observations whose new values are left unset, for
    // a reader that sets every one of them next (other kinds: as Resize).
    // Fresh memory is written once instead of twice.
    void ResizeForReading(int n);
    void Insert(int o);
    void Remove(int o);

    // Codes: o * width + p indexes them.
    int GetCode(int o, int p) const
    {
        std::size_t i = static_cast<std::size_t>(o) * static_cast<std::size_t>(width) + static_cast<std::size_t>(p);
        return wideCodes.empty() ? narrowCodes[i] : wideCodes[i];
    }
    void SetCode(int o, int p, int code);
    // The one-byte codes, null once they are two bytes wide.
    const std::uint8_t* GetNarrowCodes() const { return wideCodes.empty() ? narrowCodes.data() : nullptr; }
    const std::int16_t* GetWideCodes() const { return wideCodes.empty() ? nullptr : wideCodes.data(); }
    // The one-byte codes to fill in place (readers of byte codes), widening
    // nothing: null once the codes are two bytes wide.
    std::uint8_t* GetNarrowCodesForWriting() { return wideCodes.empty() ? narrowCodes.data() : nullptr; }

    double GetNumber(int o) const
    {
        std::size_t i = static_cast<std::size_t>(o);
        switch (form)
        {
        case NumberForm::Int16: return shorts[i];
        case NumberForm::Int32: return ints[i];
        case NumberForm::Float: return floats[i];
        default: return numbers[i];
        }
    }
    // Widens the form first when x is not exactly a value of it.
    void SetNumber(int o, double x);
    NumberForm GetNumberForm() const { return form; }
    // The numbers of the form to fill in place (readers of file fields of
    // the same form); null for another form.
    std::int16_t* GetShortsForWriting() { return form == NumberForm::Int16 ? shorts.data() : nullptr; }
    std::int32_t* GetIntsForWriting() { return form == NumberForm::Int32 ? ints.data() : nullptr; }
    float* GetFloatsForWriting() { return form == NumberForm::Float ? floats.data() : nullptr; }
    double* GetDoublesForWriting() { return form == NumberForm::Double ? numbers.data() : nullptr; }

    std::string_view GetText(int o) const
    {
        std::size_t i = static_cast<std::size_t>(o);
        return std::string_view(arena.data() + offsets[i], lengths[i]);
    }
    void SetText(int o, const char* bytes, std::size_t length);
    void ClearText(int o) { SetText(o, nullptr, 0); }
    // Room for this many more text bytes, so that a reader fills the arena
    // without growing it again and again.
    void ReserveText(std::size_t bytes);
    // The heap bytes the store holds (capacity, not use).
    std::size_t GetMemoryBytes() const;
    // Changes with every change of the texts or of the observations (never
    // back to a former value): what an index over the texts was built for.
    std::uint64_t TextVersion() const { return textVersion; }

private:
    void Widen();
    void WidenNumbers(NumberForm to);
    bool Holds(NumberForm f, double x) const;
    void CompactTexts();
    template <typename Visit> void ForNumbers(Visit visit);

    Kind kind = Kind::None;
    int width = 1;
    int count = 0;
    double fill = 0;
    ValueVector<std::uint8_t> narrowCodes;
    ValueVector<std::int16_t> wideCodes;
    NumberForm form = NumberForm::Double;
    ValueVector<std::int16_t> shorts;
    ValueVector<std::int32_t> ints;
    ValueVector<float> floats;
    ValueVector<double> numbers;
    ValueVector<char> arena;
    ValueVector<std::uint64_t> offsets;
    ValueVector<std::uint32_t> lengths;
    // Arena bytes no observation points to any more (replaced texts).
    std::size_t unused = 0;
    std::uint64_t textVersion = 0;
};

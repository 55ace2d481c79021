#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

// The values of one question for every observation, each kind in its most
// compact form: closed codes one byte each (two bytes from the first code
// outside 0..255 on), numbers and dates as doubles, texts as bytes in one
// arena with an offset and a length per observation. A closed question keeps
// `width` codes per observation, side by side.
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

    // Empties the store and gives it a kind; fill is the number of a new
    // observation (the missing value of its kind).
    void Reset(Kind kind, int width, double fill);
    Kind GetKind() const { return kind; }
    int GetCount() const { return count; }
    int GetWidth() const { return width; }
    // New observations get no answer.
    void Resize(int n);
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

    double GetNumber(int o) const { return numbers[static_cast<std::size_t>(o)]; }
    void SetNumber(int o, double x) { numbers[static_cast<std::size_t>(o)] = x; }
    double* GetNumbers() { return numbers.data(); }
    const double* GetNumbers() const { return numbers.data(); }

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

private:
    void Widen();
    void CompactTexts();

    Kind kind = Kind::None;
    int width = 1;
    int count = 0;
    double fill = 0;
    std::vector<std::uint8_t> narrowCodes;
    std::vector<std::int16_t> wideCodes;
    std::vector<double> numbers;
    std::vector<char> arena;
    std::vector<std::uint64_t> offsets;
    std::vector<std::uint32_t> lengths;
    // Arena bytes no observation points to any more (replaced texts).
    std::size_t unused = 0;
};

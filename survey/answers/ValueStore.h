#pragma once

#include "survey/answers/ValueMemory.h"
#include "survey/answers/WideningColumn.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

// The values of one question for every observation, each kind in its most
// compact form: closed codes one byte each (two bytes from the first code
// outside 0..255 on); numbers in the form their field of the answers file
// takes (16 or 32-bit integers, floats) as long as every value is exactly
// that, else as doubles; texts as bytes in one arena with an offset (4 bytes
// while the arena is under 4 GB, else 8) and a length (1 byte while every
// text is under 256 bytes, else 4) per observation. A closed question keeps
// `width` codes per observation, side by side. A value always reads back
// exactly as it was set: a value that does not fit its column widens it.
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
    // A store of the same kind, width, fill and number form, of n new observations.
    ValueStore EmptyLike(int n) const;
    // Whether EmptyLike would give a store of this one's kind, width, fill and form.
    bool IsLike(const ValueStore& other) const
    {
        return kind == other.kind && width == other.width && fill == other.fill && form == other.form;
    }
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
        return codes.Get(i);
    }
    void SetCode(int o, int p, int code);
    // The one-byte codes, null once they are two bytes wide.
    const std::uint8_t* GetNarrowCodes() const { return codes.NarrowData(); }
    const std::int16_t* GetWideCodes() const { return codes.WideData(); }
    // The one-byte codes to fill in place (readers of byte codes), widening
    // nothing: null once the codes are two bytes wide.
    std::uint8_t* GetNarrowCodesForWriting() { return codes.NarrowData(); }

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
        return std::string_view(arena.data() + offsets.Get(i), lengths.Get(i));
    }
    void SetText(int o, const char* bytes, std::size_t length);
    void ClearText(int o) { SetText(o, nullptr, 0); }
    // Room for this many more text bytes, so that a reader fills the arena
    // without growing it again and again; longest is the longest text to
    // come. Before the first text, offsets and lengths take the width these
    // need at once rather than widening on the way.
    void ReserveText(std::size_t bytes, std::size_t longest);
    // The heap bytes the store holds (capacity, not use).
    std::size_t GetMemoryBytes() const;
    // Changes with every change of the texts or of the observations (never
    // back to a former value): what an index over the texts was built for.
    std::uint64_t TextVersion() const { return textVersion; }

private:
    void WidenNumbers(NumberForm to);
    bool Holds(NumberForm f, double x) const;
    void CompactTexts();
    template <typename Visit> void ForNumbers(Visit visit);

    Kind kind = Kind::None;
    int width = 1;
    int count = 0;
    double fill = 0;
    WideningColumn<std::uint8_t, std::int16_t> codes;
    NumberForm form = NumberForm::Double;
    ValueVector<std::int16_t> shorts;
    ValueVector<std::int32_t> ints;
    ValueVector<float> floats;
    ValueVector<double> numbers;
    ValueVector<char> arena;
    WideningColumn<std::uint32_t, std::uint64_t> offsets;
    WideningColumn<std::uint8_t, std::uint32_t> lengths;
    // Arena bytes no observation points to any more (replaced texts).
    std::size_t unused = 0;
    std::uint64_t textVersion = 0;
};

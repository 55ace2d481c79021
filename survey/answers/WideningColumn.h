#pragma once

#include "survey/answers/ValueMemory.h"

#include <cstddef>
#include <cstdint>

// A column of whole numbers held in the narrow type while every value fits
// it exactly, and in the wide type from the first value that does not on
// (the values set before are copied once). Values read back as they were set.
template <typename Narrow, typename Wide> class WideningColumn
{
public:
    static bool Fits(Wide v) { return static_cast<Wide>(static_cast<Narrow>(v)) == v; }

    std::size_t size() const { return wide ? wideValues.size() : narrowValues.size(); }
    bool IsWide() const { return wide; }
    Wide Get(std::size_t i) const { return wide ? wideValues[i] : static_cast<Wide>(narrowValues[i]); }
    void Set(std::size_t i, Wide v)
    {
        if (!wide && !Fits(v))
            Widen();
        if (wide)
            wideValues[i] = v;
        else
            narrowValues[i] = static_cast<Narrow>(v);
    }
    // n values of fill (a value that fits the narrow type).
    void Resize(std::size_t n, Wide fill)
    {
        if (wide)
            wideValues.resize(n, fill);
        else
            narrowValues.resize(n, static_cast<Narrow>(fill));
    }
    // n values, the new ones unset, for a reader about to set every one.
    void ResizeUnset(std::size_t n)
    {
        if (wide)
            wideValues.resize(n);
        else
            narrowValues.resize(n);
    }
    // Every value dropped: n zeros in the wide or the narrow type, the memory
    // of the other form given back first (nothing is copied).
    void ResetZeros(std::size_t n, bool wideForm)
    {
        ValueVector<Narrow>().swap(narrowValues);
        ValueVector<Wide>().swap(wideValues);
        wide = wideForm;
        Resize(n, 0);
    }
    void Insert(std::size_t at, std::size_t n, Wide v)
    {
        if (!wide && !Fits(v))
            Widen();
        if (wide)
            wideValues.insert(wideValues.begin() + static_cast<std::ptrdiff_t>(at), n, v);
        else
            narrowValues.insert(narrowValues.begin() + static_cast<std::ptrdiff_t>(at), n, static_cast<Narrow>(v));
    }
    void Erase(std::size_t at, std::size_t n)
    {
        if (wide)
            wideValues.erase(wideValues.begin() + static_cast<std::ptrdiff_t>(at),
                             wideValues.begin() + static_cast<std::ptrdiff_t>(at + n));
        else
            narrowValues.erase(narrowValues.begin() + static_cast<std::ptrdiff_t>(at),
                               narrowValues.begin() + static_cast<std::ptrdiff_t>(at + n));
    }
    // The values in place, null for the other form.
    const Narrow* NarrowData() const { return wide ? nullptr : narrowValues.data(); }
    Narrow* NarrowData() { return wide ? nullptr : narrowValues.data(); }
    const Wide* WideData() const { return wide ? wideValues.data() : nullptr; }
    std::size_t MemoryBytes() const
    {
        return narrowValues.capacity() * sizeof(Narrow) + wideValues.capacity() * sizeof(Wide);
    }

private:
    void Widen()
    {
        wideValues.assign(narrowValues.begin(), narrowValues.end());
        ValueVector<Narrow>().swap(narrowValues);
        wide = true;
    }

    bool wide = false;
    ValueVector<Narrow> narrowValues;
    ValueVector<Wide> wideValues;
};

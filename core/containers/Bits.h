#pragma once

#include "core/containers/Array.h"

// A flag set: bit i is bit (i mod 8) of byte i / 8, least significant bit first.
// Like the arrays it never shrinks; bytes that come back into use keep their bits.
class Bits : public Array<char>
{
public:
    Bits() = default;
    explicit Bits(int n) { (void)SetBitCount(n); }

    // n bits in (n - 1) / 8 + 1 bytes (none for n = 0); false for a negative n or
    // out of memory, nothing changed.
    bool SetBitCount(int n)
    {
        if (n < 0 || !SetCount(n == 0 ? 0 : (n - 1) / 8 + 1))
            return false;
        bitCount = n;
        return true;
    }
    int GetBitCount() const { return bitCount; }

    bool Get(int i) const
    {
        assert(i >= 0 && i < bitCount && "bit index out of range");
        return ((*this)[i / 8] >> (i % 8)) & 1;
    }
    void Set(int i, bool flag)
    {
        assert(i >= 0 && i < bitCount && "bit index out of range");
        char mask = static_cast<char>(1 << (i % 8));
        char& byte = (*this)[i / 8];
        byte = static_cast<char>(flag ? (byte | mask) : (byte & ~mask));
    }

private:
    int bitCount = 0;
};

#pragma once

#include <cstddef>

// The smallest and largest of one numeric field's values over a piece of
// records read whole (no row list): the part of the first pass that goes
// through every value, done many values at a time.
namespace quorin::field_ranges
{

struct PieceRange
{
    // False when a value's place in the range depends on the order the
    // values come in (a NaN, or a value equal to NotCounted): the piece is
    // then widened value by value, and the rest of this is unset.
    bool ordered = true;
    // Whether any value is answered (not the missing value 32767).
    bool any = false;
    // Over the answered values; a zero at an end is the first zero met, with
    // the sign the widening in order keeps.
    double smallest = 0.0;
    double largest = 0.0;
};

// The field at offset of n records of recordSize bytes, stored as kind 1 to
// 4 (16- and 32-bit integers, float, double), with 512-bit vectors where
// the processor has them.
PieceRange Find(const unsigned char* records, int recordSize, int offset, int n, int kind);

// The same, always with the plain form.
PieceRange FindPlain(const unsigned char* records, int recordSize, int offset, int n, int kind);
// Whether FindVectors can run here (this processor, this build).
bool VectorsAvailable();
// The same with 512-bit vectors; only where VectorsAvailable().
PieceRange FindVectors(const unsigned char* records, int recordSize, int offset, int n, int kind);

} // namespace quorin::field_ranges

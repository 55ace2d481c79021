#pragma once

#include "core/containers/Array.h"

// The array of doubles of the statistics engine: eigenvalues, margins,
// coordinates, counts and weights.
class Vector : public Array<double>
{
public:
    Vector() = default;
    // count elements of 0.
    explicit Vector(int count) : Array<double>(count) {}
};

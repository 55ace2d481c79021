#pragma once

#include <initializer_list>

// The number lists of both persistence syntaxes: each item of a line goes to
// (or comes from) one slot, an integer or a real, in the order listed. Typed
// slots stand in for the untyped variable argument lists of older code, so a
// destination of the wrong kind cannot be written through.
struct NumberDestination
{
    NumberDestination(int& value) : integer(&value) {} // NOLINT: a list of destinations reads naturally
    NumberDestination(double& value) : real(&value) {} // NOLINT

    int* integer = nullptr;
    double* real = nullptr;
};

struct NumberSource
{
    NumberSource(int value) : integer(value) {} // NOLINT: a list of sources reads naturally
    NumberSource(double value) : isReal(true), real(value) {} // NOLINT

    bool isReal = false;
    int integer = 0;
    double real = 0;
};

using NumberDestinations = std::initializer_list<NumberDestination>;
using NumberSources = std::initializer_list<NumberSource>;

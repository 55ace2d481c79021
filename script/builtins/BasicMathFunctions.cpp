/*
 * Computes the numeric built-ins: each converts its arguments, checks the domain where the
 * function has one, and stores a number in result. Functions defined for every real go through
 * ApplyReal, and those that yield whole numbers through ApplyWhole, each with a plain
 * double-to-double function. Exp, Log and Sqr test their argument first, so that an infinity or a
 * NaN is reported as an error code instead of stored. Rnd and RndRange draw from the one generator
 * that GetScriptRandom returns.
 */
#include "script/builtins/BasicMathFunctions.h"

#include "script/runtime/BasicArguments.h"
#include "script/language/BasicErrors.h"
#include "script/runtime/BasicVariant.h"
#include "script/runtime/ScriptRandom.h"

#include <cmath>
#include <cstdint>

namespace
{

// The largest x whose exponential is a finite double.
constexpr double ExpLimit = 709.782712893;

using RealFunction = double (*)(double);

// On a conversion error f is not called and result is left as it was.
int ApplyReal(BasicVariant* result, const BasicVariant& argument, RealFunction f)
{
    double x = 0;
    if (int code = ArgumentNumber(argument, x))
        return code;
    SetReal(*result, f(x));
    return BasicErrorNone;
}

// An integer result, or the real itself when it does not fit in 32 bits.
void SetWhole(BasicVariant& out, double whole)
{
    // The bounds are those of a 32-bit int, tested before the cast because converting a double
    // outside them is undefined behaviour. So 3000000000 stays a real.
    if (whole >= -2147483648.0 && whole <= 2147483647.0)
        out.SetInt(static_cast<int>(whole));
    else
        SetReal(out, whole);
}

int ApplyWhole(BasicVariant* result, const BasicVariant& argument, RealFunction f)
{
    double x = 0;
    if (int code = ArgumentNumber(argument, x))
        return code;
    SetWhole(*result, f(x));
    return BasicErrorNone;
}

double Absolute(double x)
{
    return std::fabs(x);
}

// The angle is in radians, between -pi/2 and pi/2; the sine, cosine and tangent below take radians
// too.
double ArcTangent(double x)
{
    return std::atan(x);
}

double Cosine(double x)
{
    return std::cos(x);
}

double Sine(double x)
{
    return std::sin(x);
}

double Tangent(double x)
{
    return std::tan(x);
}

// Drops the fraction towards zero, so -2.5 gives -2, where Floor gives -3.
double Truncate(double x)
{
    return std::trunc(x);
}

double Floor(double x)
{
    return std::floor(x);
}

} // namespace

namespace BasicMathFunctions
{

int Abs(Basic&, BasicVariant* result, BasicVariant* const* arguments, int)
{
    return ApplyReal(result, *arguments[0], Absolute);
}

int Atn(Basic&, BasicVariant* result, BasicVariant* const* arguments, int)
{
    return ApplyReal(result, *arguments[0], ArcTangent);
}

int Cos(Basic&, BasicVariant* result, BasicVariant* const* arguments, int)
{
    return ApplyReal(result, *arguments[0], Cosine);
}

int Exp(Basic&, BasicVariant* result, BasicVariant* const* arguments, int)
{
    double x = 0;
    if (int code = ArgumentNumber(*arguments[0], x))
        return code;
    // Tested beforehand, as a larger x would overflow to infinity. There is no lower limit: a very
    // negative x just tends to 0.
    if (x > ExpLimit)
        return BasicErrorNumberExpected;
    SetReal(*result, std::exp(x));
    return BasicErrorNone;
}

int Fix(Basic&, BasicVariant* result, BasicVariant* const* arguments, int)
{
    return ApplyWhole(result, *arguments[0], Truncate);
}

int Int(Basic&, BasicVariant* result, BasicVariant* const* arguments, int)
{
    return ApplyWhole(result, *arguments[0], Floor);
}

int Log(Basic&, BasicVariant* result, BasicVariant* const* arguments, int)
{
    double x = 0;
    if (int code = ArgumentNumber(*arguments[0], x, BasicErrorDecimalExpected))
        return code;
    // Zero is refused along with the negatives, since its logarithm is minus infinity.
    if (x <= 0)
        return BasicErrorLogarithm;
    SetReal(*result, std::log(x));
    return BasicErrorNone;
}

int Rnd(Basic&, BasicVariant* result, BasicVariant* const*, int)
{
    // The cast makes this a real division; between two integers the fraction would be lost.
    SetReal(*result, GetScriptRandom().Next() / static_cast<double>(ScriptRandom::Range));
    return BasicErrorNone;
}

int RndRange(Basic&, BasicVariant* result, BasicVariant* const* arguments, int)
{
    int low = 0, high = 0;
    if (int code = ArgumentInteger(*arguments[0], low))
        return code;
    if (int code = ArgumentInteger(*arguments[1], high))
        return code;
    // In 64 bits, so that wide ranges stay within low to high.
    std::int64_t span = static_cast<std::int64_t>(high) - low + 1;
    // The product comes before the division, which drops the remainder. For 1 to 6 the span is 6,
    // the + 1 counting high itself: a draw of 0 gives 1, and one of half the range gives 1 + 3 =
    // 4.
    std::int64_t value = low + GetScriptRandom().Next() * span / ScriptRandom::Range;
    result->SetInt(static_cast<int>(value));
    return BasicErrorNone;
}

int Sgn(Basic&, BasicVariant* result, BasicVariant* const* arguments, int)
{
    double x = 0;
    if (int code = ArgumentNumber(*arguments[0], x))
        return code;
    result->SetInt(x > 0 ? 1 : x < 0 ? -1 : 0);
    return BasicErrorNone;
}

int Sin(Basic&, BasicVariant* result, BasicVariant* const* arguments, int)
{
    return ApplyReal(result, *arguments[0], Sine);
}

int Sqr(Basic&, BasicVariant* result, BasicVariant* const* arguments, int)
{
    double x = 0;
    if (int code = ArgumentNumber(*arguments[0], x, BasicErrorDecimalExpected))
        return code;
    // Zero is accepted here, unlike in Log, and gives 0.
    if (x < 0)
        return BasicErrorSquareRoot;
    SetReal(*result, std::sqrt(x));
    return BasicErrorNone;
}

int Tan(Basic&, BasicVariant* result, BasicVariant* const* arguments, int)
{
    return ApplyReal(result, *arguments[0], Tangent);
}

} // namespace BasicMathFunctions

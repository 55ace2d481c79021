#pragma once

class Basic;
class BasicVariant;

// The numeric built-ins of the base language (Abs to Tan). Each is a
// BasicCallback: result first, then the arguments in source order.
namespace BasicMathFunctions
{
int Abs(Basic&, BasicVariant* result, BasicVariant* const* arguments, int count);
int Atn(Basic&, BasicVariant* result, BasicVariant* const* arguments, int count);
int Cos(Basic&, BasicVariant* result, BasicVariant* const* arguments, int count);
int Exp(Basic&, BasicVariant* result, BasicVariant* const* arguments, int count);
int Fix(Basic&, BasicVariant* result, BasicVariant* const* arguments, int count);
int Int(Basic&, BasicVariant* result, BasicVariant* const* arguments, int count);
int Log(Basic&, BasicVariant* result, BasicVariant* const* arguments, int count);
int Rnd(Basic&, BasicVariant* result, BasicVariant* const* arguments, int count);
int RndRange(Basic&, BasicVariant* result, BasicVariant* const* arguments, int count);
int Sgn(Basic&, BasicVariant* result, BasicVariant* const* arguments, int count);
int Sin(Basic&, BasicVariant* result, BasicVariant* const* arguments, int count);
int Sqr(Basic&, BasicVariant* result, BasicVariant* const* arguments, int count);
int Tan(Basic&, BasicVariant* result, BasicVariant* const* arguments, int count);
} // namespace BasicMathFunctions

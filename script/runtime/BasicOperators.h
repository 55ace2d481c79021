#pragma once

class BasicVariant;

// The computations of the script operators, by token code. Each writes its
// result into `out` (a truth value is the integer 0 or 1) and answers 0 or a
// script error code. Integer arithmetic wraps; nothing traps.
[[nodiscard]] int ApplyPrefixOperator(int code, const BasicVariant& operand, BasicVariant& out);
[[nodiscard]] int ApplyInfixOperator(int code, const BasicVariant& left, const BasicVariant& right,
                                     BasicVariant& out);

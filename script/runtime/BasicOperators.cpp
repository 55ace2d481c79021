/*
 * Computes the script's prefix and infix operators on variant values. The two public functions at
 * the end switch on the token code and hand the operands to one helper per operator family. Where
 * a helper accepts several kinds of operand it tests them in a fixed order, integer, number, date,
 * then text, and the first test that fits settles both the computation and the kind of result.
 * Failures come back as error codes, and out is written only when the operation succeeds.
 */
#include "script/runtime/BasicOperators.h"

#include "script/runtime/BasicArguments.h"
#include "script/builtins/BasicDates.h"
#include "script/language/BasicErrors.h"
#include "core/text/NumberIntervals.h"
#include "core/text/TextPatterns.h"
#include "script/language/BasicTokens.h"
#include "script/runtime/BasicVariant.h"

#include <climits>
#include <cmath>
#include <cstdint>

namespace
{

// Looks at the stored type alone, not at what the text says, so helpers that treat numbers or
// dates differently must test for those first.
bool IsText(const BasicVariant& v)
{
    return v.GetType() == Variant::TypeText;
}

// A date has no type of its own here: a value counts as one when its text form passes IsDateText.
bool IsDate(const BasicVariant& v)
{
    return !v.IsEmpty() && IsDateText(v.ToString());
}

// Callers compute in unsigned because signed overflow is undefined in C++, while unsigned
// arithmetic is modulo 2^32. INT_MAX + 1 becomes 2147483648 there and comes back as INT_MIN.
int Wrap(std::uint32_t value)
{
    return static_cast<int>(value);
}

// Needed before a cast to int, which is undefined for a value out of range. NaN fails both
// comparisons and so does not fit.
bool FitsInInt(double value)
{
    return value >= static_cast<double>(INT_MIN) && value <= static_cast<double>(INT_MAX);
}

int Power(const BasicVariant& a, const BasicVariant& b, BasicVariant& out)
{
    if (!a.IsNumeric() || !b.IsNumeric())
        return BasicErrorNumberExpected;
    if (a.IsInteger() && b.IsInteger())
    {
        // Two integers give an integer when the truncated power fits: 2 to the 10 is 1024, and 2
        // to the -1 is 0.5, cut to 0. 2 to the 31 is one past INT_MAX and is stored as a real
        // instead of wrapping.
        double r = std::trunc(std::pow(static_cast<double>(IntegerOf(a)), static_cast<double>(IntegerOf(b))));
        if (FitsInInt(r))
            out.SetInt(static_cast<int>(r));
        else
            SetReal(out, r);
        return BasicErrorNone;
    }
    SetReal(out, std::pow(a.ToDouble(), b.ToDouble()));
    return BasicErrorNone;
}

int Multiply(const BasicVariant& a, const BasicVariant& b, BasicVariant& out)
{
    if (a.IsInteger() && b.IsInteger())
    {
        // Unlike Power, an integer product never turns into a real: 65536 * 65536 wraps to 0.
        out.SetInt(Wrap(static_cast<std::uint32_t>(IntegerOf(a)) * static_cast<std::uint32_t>(IntegerOf(b))));
        return BasicErrorNone;
    }
    if (a.IsNumeric() && b.IsNumeric())
    {
        SetReal(out, a.ToDouble() * b.ToDouble());
        return BasicErrorNone;
    }
    return BasicErrorNumberExpected;
}

int Divide(const BasicVariant& a, const BasicVariant& b, BasicVariant& out)
{
    if (!a.IsNumeric() || !b.IsNumeric())
        return BasicErrorNumberExpected;
    double divisor = b.ToDouble();
    if (divisor == 0)
        return BasicErrorDivisionByZero;
    // The quotient is computed in double even for two integers, so 7 / 2 gives 3.5; IntegerDivide
    // is the one that drops the fraction.
    SetReal(out, a.ToDouble() / divisor);
    return BasicErrorNone;
}

// Serves both the integer quotient and the remainder. C++ rounds toward zero, so -7 by 2 gives -3
// with remainder -1: the remainder takes the sign of the left operand.
int IntegerDivide(const BasicVariant& a, const BasicVariant& b, BasicVariant& out, bool remainder)
{
    if (!a.IsInteger() || !b.IsInteger())
        return BasicErrorIntegerExpected;
    int x = IntegerOf(a);
    int y = IntegerOf(b);
    if (y == 0)
        return BasicErrorDivisionByZero;
    // Must come before the division, since INT_MIN / -1 and INT_MIN % -1 are undefined in C++ and
    // can stop the process.
    if (x == INT_MIN && y == -1)
        out.SetInt(remainder ? 0 : INT_MIN); // the one quotient that does not fit
    else
        out.SetInt(remainder ? x % y : x / y);
    return BasicErrorNone;
}

int Add(const BasicVariant& a, const BasicVariant& b, BasicVariant& out)
{
    if (a.IsInteger() && b.IsInteger())
    {
        out.SetInt(Wrap(static_cast<std::uint32_t>(IntegerOf(a)) + static_cast<std::uint32_t>(IntegerOf(b))));
        return BasicErrorNone;
    }
    if (a.IsNumeric() && b.IsNumeric())
    {
        SetReal(out, a.ToDouble() + b.ToDouble());
        return BasicErrorNone;
    }
    // Only the left operand is tried as a date; the right one is the number of days to add.
    if (IsDate(a) && b.IsNumeric())
    {
        out.SetString(AddDaysToDateText(a.ToString(), b.ToDouble()));
        return BasicErrorNone;
    }
    return BasicErrorNumberExpected;
}

int Subtract(const BasicVariant& a, const BasicVariant& b, BasicVariant& out)
{
    if (a.IsInteger() && b.IsInteger())
    {
        out.SetInt(Wrap(static_cast<std::uint32_t>(IntegerOf(a)) - static_cast<std::uint32_t>(IntegerOf(b))));
        return BasicErrorNone;
    }
    if (a.IsNumeric() && b.IsNumeric())
    {
        SetReal(out, a.ToDouble() - b.ToDouble());
        return BasicErrorNone;
    }
    // Taking days away is adding the negated count, through the same helper as Add.
    if (IsDate(a) && b.IsNumeric())
    {
        out.SetString(AddDaysToDateText(a.ToString(), -b.ToDouble()));
        return BasicErrorNone;
    }
    // Two dates give the number between them, not another date.
    if (IsDate(a) && IsDate(b))
    {
        SetReal(out, DateTextDifference(a.ToString(), b.ToString()));
        return BasicErrorNone;
    }
    return BasicErrorNumberExpected;
}

// Works on truth, not on bits: any non-zero integer is true, so 2 And 4 gives 1 where a bitwise
// And would give 0. With both sides reduced to bool, Xor is plain inequality.
int Logic(int code, const BasicVariant& a, const BasicVariant& b, BasicVariant& out)
{
    if (!a.IsInteger() || !b.IsInteger())
        return BasicErrorBooleanExpected;
    bool x = IntegerOf(a) != 0;
    bool y = IntegerOf(b) != 0;
    SetTruth(out, code == TokenAnd ? (x && y) : code == TokenOr ? (x || y) : (x != y));
    return BasicErrorNone;
}

// The order of two non-empty values: -1, 0 or 1; error 12 when they are not
// comparable. Texts compare as UTF-8 without case.
int Order(const BasicVariant& a, const BasicVariant& b, int& order)
{
    if (a.IsInteger() && b.IsInteger())
    {
        int x = IntegerOf(a), y = IntegerOf(b);
        order = x < y ? -1 : x > y ? 1 : 0;
        return BasicErrorNone;
    }
    if (a.IsNumeric() && b.IsNumeric())
    {
        double x = a.ToDouble(), y = b.ToDouble();
        order = x < y ? -1 : x > y ? 1 : 0;
        return BasicErrorNone;
    }
    // Dates are tried before texts because a comparison by characters need not follow the
    // calendar.
    if (IsDate(a) && IsDate(b))
    {
        order = CompareDateTexts(a.ToString(), b.ToString());
        return BasicErrorNone;
    }
    if (IsText(a) && IsText(b))
    {
        int c = a.GetTextValue().ToUTF8().Compare(b.GetTextValue().ToUTF8(), false);
        // Cut to the sign, which keeps the promise of -1, 0 or 1 whatever size Compare answers.
        order = c < 0 ? -1 : c > 0 ? 1 : 0;
        return BasicErrorNone;
    }
    return BasicErrorTypeMismatch;
}

int Equality(const BasicVariant& a, const BasicVariant& b, bool& equal)
{
    // An empty value equals only another empty one, and comparing it is no error. It has to be
    // settled here because Order expects non-empty values.
    if (a.IsEmpty() || b.IsEmpty())
    {
        equal = a.IsEmpty() && b.IsEmpty();
        return BasicErrorNone;
    }
    int order = 0;
    // Operands that cannot be compared give an error, not "unequal": the text "abc" against the
    // number 5 ends here with a type mismatch.
    int code = Order(a, b, order);
    if (code != BasicErrorNone)
        return code;
    equal = order == 0;
    // A survey answer also equals its code(s), held as the alternate form.
    if (!equal && IsText(a) && IsText(b) && !(a.IsNumeric() && b.IsNumeric()) && !(IsDate(a) && IsDate(b)))
    {
        // Each alternate is held against the other side's main text; two alternates are never
        // compared with each other. Pairs that both read as numbers or as dates were already
        // settled by value in Order.
        if (a.hasAlternate && a.alternate.Compare(b.GetTextValue(), false) == 0)
            equal = true;
        else if (b.hasAlternate && b.alternate.Compare(a.GetTextValue(), false) == 0)
            equal = true;
    }
    return BasicErrorNone;
}

int Compare(int code, const BasicVariant& a, const BasicVariant& b, BasicVariant& out)
{
    if (code == TokenEqual || code == TokenNotEqual)
    {
        bool equal = false;
        int error = Equality(a, b, equal);
        if (error == BasicErrorNone)
            SetTruth(out, code == TokenEqual ? equal : !equal);
        return error;
    }
    // With an empty operand every ordering test is false, without an error. So a < b and a >= b
    // can both be false, and one cannot replace the negation of the other.
    if (a.IsEmpty() || b.IsEmpty())
    {
        SetTruth(out, false);
        return BasicErrorNone;
    }
    int order = 0;
    int error = Order(a, b, order);
    if (error != BasicErrorNone)
        return error;
    switch (code)
    {
    case TokenLessOrEqual:
        SetTruth(out, order <= 0);
        break;
    case TokenGreaterOrEqual:
        SetTruth(out, order >= 0);
        break;
    case TokenLess:
        SetTruth(out, order < 0);
        break;
    // Stands for TokenGreater, the only code left among those ApplyInfixOperator sends here.
    default:
        SetTruth(out, order > 0);
        break;
    }
    return BasicErrorNone;
}

int Concatenate(const BasicVariant& a, const BasicVariant& b, BasicVariant& out)
{
    // An empty value is refused rather than joined as a text of no characters.
    if (a.IsEmpty() || b.IsEmpty())
        return BasicErrorTextExpected;
    String left = a.ToString();
    String right = b.ToString();
    // Added as long long so that two large lengths cannot overflow int, and checked before the
    // joined text is built. A result of exactly MaxScriptTextLength still passes.
    if (static_cast<long long>(left.GetLength()) + right.GetLength() > MaxScriptTextLength)
        return BasicErrorOutOfMemory;
    out.SetString(left + right);
    return BasicErrorNone;
}

int MatchText(int code, const BasicVariant& a, const BasicVariant& b, BasicVariant& out)
{
    if (!IsText(a) || !IsText(b))
        return BasicErrorTextExpected;
    const String& text = a.GetTextValue();
    const String& pattern = b.GetTextValue();
    switch (code)
    {
    case TokenContaining:
        // Answers the position itself as an integer, where the other matches in this function
        // answer a truth value.
        out.SetInt(FindPatternPosition(1, text, pattern, false));
        break;
    case TokenLike:
        SetTruth(out, MatchLikePattern(text, pattern, false));
        break;
    // Covers TokenWith and TokenWithWords, told apart only by the last argument.
    default:
        SetTruth(out, MatchWithList(text, pattern, false, code == TokenWithWords));
        break;
    }
    return BasicErrorNone;
}

int In(const BasicVariant& a, const BasicVariant& b, BasicVariant& out)
{
    if (!IsText(b))
        return BasicErrorTextExpected;
    const String& list = b.GetTextValue();
    // The kind of the left value decides how the list is read: as number intervals, date intervals
    // or texts. Numbers and dates must be tested before texts, or a text holding one would miss
    // its intervals.
    if (a.IsNumeric())
        SetTruth(out, MatchIntervalList(a.ToDouble(), list));
    else if (IsDate(a))
        SetTruth(out, MatchDateIntervalList(a.ToString(), list));
    else if (IsText(a))
        SetTruth(out, MatchTextList(a.GetTextValue(), list, false) ||
                          (a.hasAlternate && MatchTextList(a.alternate, list, true)));
    else if (a.IsEmpty())
        SetTruth(out, false);
    else
        return BasicErrorTextExpected;
    return BasicErrorNone;
}

} // namespace

int ApplyPrefixOperator(int code, const BasicVariant& operand, BasicVariant& out)
{
    switch (code)
    {
    case TokenPlus:
    case TokenMinus:
        if (operand.IsInteger())
        {
            int value = IntegerOf(operand);
            // Subtracting from 0u negates without signed overflow: 5 gives -5, and INT_MIN stays
            // INT_MIN.
            out.SetInt(code == TokenPlus ? value : Wrap(0u - static_cast<std::uint32_t>(value)));
        }
        else if (operand.IsNumeric())
            SetReal(out, code == TokenPlus ? operand.ToDouble() : -operand.ToDouble());
        else
            return BasicErrorNumberExpected;
        return BasicErrorNone;
    case TokenNot:
        // Accepts integers only, and any non-zero one counts as true: Not 5 is 0, and Not of that
        // is 1, not 5.
        if (!operand.IsInteger())
            return BasicErrorBooleanExpected;
        SetTruth(out, IntegerOf(operand) == 0);
        return BasicErrorNone;
    default:
        return BasicErrorSyntax;
    }
}

// Both operands arrive already computed, so And and Or cannot skip the right one: its kind is
// checked even when the left value would settle the answer.
int ApplyInfixOperator(int code, const BasicVariant& left, const BasicVariant& right, BasicVariant& out)
{
    switch (code)
    {
    case TokenPower:
        return Power(left, right, out);
    case TokenMultiply:
        return Multiply(left, right, out);
    case TokenDivide:
        return Divide(left, right, out);
    case TokenIntegerDivide:
        return IntegerDivide(left, right, out, false);
    case TokenMod:
        return IntegerDivide(left, right, out, true);
    case TokenPlus:
        return Add(left, right, out);
    case TokenMinus:
        return Subtract(left, right, out);
    case TokenAnd:
    case TokenOr:
    case TokenXor:
        return Logic(code, left, right, out);
    case TokenEqual:
    case TokenNotEqual:
    case TokenLessOrEqual:
    case TokenGreaterOrEqual:
    case TokenLess:
    case TokenGreater:
        return Compare(code, left, right, out);
    case TokenConcatenate:
        return Concatenate(left, right, out);
    case TokenContaining:
    case TokenLike:
    case TokenWith:
    case TokenWithWords:
        return MatchText(code, left, right, out);
    case TokenIn:
        return In(left, right, out);
    default:
        return BasicErrorSyntax;
    }
}

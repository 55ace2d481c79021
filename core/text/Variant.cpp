/*
 * Holds a value with a type tag and converts it on request. The constructors start empty and hand
 * over to the setters, which write the tag and the one member it names and leave the others with
 * whatever they held before. Every read therefore has to look at the tag first, as the conversions
 * do by switching on it. Texts become numbers through ParseNumber each time they are asked for;
 * nothing is cached.
 */
#include "core/text/Variant.h"

#include "core/MissingValue.h"
#include "core/text/NumberText.h"

#include <cmath>
#include <cstdio>
#include <cstring>

Variant::Variant() : type(TypeEmpty), integer(0), real(0) {}

Variant::Variant(unsigned char flag) : Variant() { SetBool(flag); }

Variant::Variant(int value) : Variant() { SetInt(value); }

Variant::Variant(double value) : Variant() { SetDouble(value); }

Variant::Variant(const char* text) : Variant() { SetText(text); }

Variant::Variant(const String& text) : Variant() { SetString(text); }

Variant::Variant(const Variant& other) : Variant() { Assign(other); }

Variant::~Variant() = default;

Variant& Variant::operator=(const Variant& other)
{
    Assign(other);
    return *this;
}

void Variant::SetBool(unsigned char flag)
{
    type = TypeInteger;
    // The flag is kept as given, not reduced to 0 or 1: 7 stays 7.
    integer = flag;
}

void Variant::SetInt(int value)
{
    type = TypeInteger;
    integer = value;
}

void Variant::SetDouble(double value)
{
    // The missing value is turned into the empty type here, the one place that sets a real from
    // outside, so Assign can copy reals unchecked.
    if (value == MissingValue)
    {
        type = TypeEmpty;
        return;
    }
    type = TypeReal;
    real = value;
}

void Variant::SetText(const char* value)
{
    type = TypeText;
    text.AssignText(value);
}

void Variant::SetString(const String& value)
{
    type = TypeText;
    text.Assign(value);
}

void Variant::Assign(const Variant& other)
{
    if (this == &other)
        return;
    type = other.type;
    // Only the member named by the type is copied; a text held before stays in its member, unread,
    // when the new type is a number.
    switch (type)
    {
    case TypeInteger: integer = other.integer; break;
    case TypeReal: real = other.real; break;
    case TypeText: text.Assign(other.text); break;
    case TypeEmpty: break;
    }
}

// No conversion takes place: integer 1, real 1.0 and text "1" all differ from one another. Two
// empty values reach the final return and give false.
bool Variant::Equals(const Variant& other) const
{
    if (type != other.type)
        return false;
    switch (type)
    {
    case TypeInteger: return integer == other.integer;
    case TypeReal: return real == other.real;
    case TypeText: return EqualStrings(text, other.text);
    case TypeEmpty: break;
    }
    return false;
}

String Variant::ToString() const
{
    switch (type)
    {
    case TypeInteger: return FormatInteger(integer, false);
    case TypeReal: return FormatNumber(real, -1, false, false);
    case TypeText: return text;
    case TypeEmpty: break;
    }
    return String();
}

String Variant::Format(const char* printfFormat) const
{
    if (type == TypeText)
        return text;
    if (type == TypeEmpty)
        return String();
    String out;
    double value = type == TypeInteger ? integer : real;
    // The number is passed both as an integer and as a double, to serve either kind of conversion.
    // A refused format falls back on ToString, which is virtual, so a derived class's text is
    // used.
    if (!FormatNumericConversion(printfFormat, ToInt(), value, out))
        return ToString();
    return out;
}

double Variant::ToDouble() const
{
    switch (type)
    {
    case TypeInteger: return integer;
    case TypeReal: return real;
    case TypeText:
    {
        double value = 0;
        // A text that is no number gives 0, just as "0" does; IsNumeric tells the two apart.
        return ParseNumber(text.GetText(), value) ? value : 0;
    }
    case TypeEmpty: break;
    }
    return 0;
}

bool Variant::IsNumeric() const
{
    if (type == TypeInteger || type == TypeReal)
        return true;
    double value = 0;
    return type == TypeText && ParseNumber(text.GetText(), value);
}

namespace {

// True when the value converts to int without loss: 3.0 passes, 3.5 and 2147483648.0 do not. NaN
// fails the comparisons. The range test is what makes the cast in ToInt defined.
bool IsIntegralReal(double x) { return x >= -2147483648.0 && x <= 2147483647.0 && std::floor(x) == x; }

} // namespace

bool Variant::IsInteger() const
{
    switch (type)
    {
    case TypeInteger: return true;
    case TypeReal: return IsIntegralReal(real);
    case TypeText:
    {
        double value = 0;
        return ParseNumber(text.GetText(), value) && IsIntegralReal(value);
    }
    case TypeEmpty: break;
    }
    return false;
}

// A real is rounded, but a text must hold a whole number in int range: a text read as 2.5 gives 0.
int Variant::ToInt() const
{
    switch (type)
    {
    case TypeInteger: return integer;
    case TypeReal: return RoundToInt(real);
    case TypeText:
    {
        double value = 0;
        if (ParseNumber(text.GetText(), value) && IsIntegralReal(value))
            return static_cast<int>(value);
        return 0;
    }
    case TypeEmpty: break;
    }
    return 0;
}

namespace {

// A scanf format of literal text and exactly one integer conversion with an
// optional width, rewritten with no length modifier; false for anything else,
// since a "%s" or a second conversion would write where nothing was given.
bool CheckScanFormat(const char* format, String& checked, bool& isSigned)
{
    if (!format)
        return false;
    int conversions = 0;
    for (const char* p = format; *p; p++)
    {
        if (*p != '%')
        {
            checked.AppendChar(*p);
            continue;
        }
        // "%%" is a literal percent sign and does not count as a conversion.
        if (p[1] == '%')
        {
            checked.AppendText("%%");
            p++;
            continue;
        }
        checked.AppendChar(*p++);
        int digits = 0;
        // The width may have up to three digits; reading a fourth ends the loop and refuses the
        // format.
        while (*p >= '0' && *p <= '9' && digits < 4)
        {
            checked.AppendChar(*p++);
            digits++;
        }
        if (digits >= 4)
            return false;
        // The l is dropped because ScanInt passes a 32-bit target: "%5ld" becomes "%5d". With the
        // l kept, sscanf would store a long. A second l, as in "%lld", is refused below.
        if (*p == 'l')
            p++;
        // The end of the format is tested first, since strchr would find the terminator in the
        // set. "%*d", which stores nothing, is refused here as well.
        if (!*p || !std::strchr("diuxXo", *p))
            return false;
        isSigned = *p == 'd' || *p == 'i';
        checked.AppendChar(*p);
        conversions++;
    }
    return conversions == 1;
}

} // namespace

int Variant::ScanInt(const char* scanFormat) const
{
    if (type != TypeText)
        return ToInt();
    String checked;
    bool isSigned = true;
    if (!CheckScanFormat(scanFormat, checked, isSigned))
        return 0;
    // The target's type has to agree with the conversion, hence the two calls. An unsigned result
    // keeps its bits: "FFFFFFFF" read with "%x" gives -1.
    if (isSigned)
    {
        int value = 0;
        return std::sscanf(text.GetText(), checked.GetText(), &value) == 1 ? value : 0;
    }
    unsigned value = 0;
    return std::sscanf(text.GetText(), checked.GetText(), &value) == 1 ? static_cast<int>(value) : 0;
}

#include "core/text/NumberText.h"

#include "core/MissingValue.h"

#include <atomic>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <locale.h>

namespace {

// Written by the settings code, read by every display text.
std::atomic<char> userDecimalChar{'*'};
std::atomic<char> languageDecimalChar{'.'};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// One checked numeric conversion of a printf format, with the literal text
// before and after it ("%%" already turned into '%').
struct Conversion
{
    String prefix;
    String pattern; // '%', flags, width, precision, the length modifier we pass, the kind
    String suffix;
    char kind = 0;
};

bool IsIntegerKind(char k) { return std::strchr("diuxXo", k) != nullptr; }
bool IsRealKind(char k) { return std::strchr("fFeEgG", k) != nullptr; }

// Appends the literal text from p up to the next lone '%' (or the end);
// returns where it stopped.
const char* ReadLiteral(const char* p, String& out)
{
    while (*p)
    {
        if (*p == '%' && p[1] == '%')
        {
            out.AppendChar('%');
            p += 2;
        }
        else if (*p == '%')
            break;
        else
            out.AppendChar(*p++);
    }
    return p;
}

// At most three digits: a width or precision of 999 is more than any display needs.
const char* ReadDigits(const char* p, String& pattern)
{
    int n = 0;
    while (IsDigit(*p) && n < 4)
    {
        pattern.AppendChar(*p++);
        n++;
    }
    return n < 4 ? p : nullptr;
}

bool SplitFormat(const char* format, Conversion& c)
{
    if (!format)
        return false;
    const char* p = ReadLiteral(format, c.prefix);
    if (*p != '%')
        return false;
    c.pattern.AppendChar(*p++);
    while (*p && std::strchr("-+ #0", *p))
        c.pattern.AppendChar(*p++);
    if (!(p = ReadDigits(p, c.pattern)))
        return false;
    if (*p == '.')
    {
        c.pattern.AppendChar(*p++);
        if (!(p = ReadDigits(p, c.pattern)))
            return false;
    }
    if (*p == 'l')
        p++;
    char k = *p;
    if (!k || (!IsIntegerKind(k) && !IsRealKind(k)))
        return false;
    p++;
    c.kind = k;
    if (IsIntegerKind(k))
        c.pattern.AppendText("ll");
    c.pattern.AppendChar(k);
    p = ReadLiteral(p, c.suffix);
    return *p == 0;
}

// printf into a String of exactly the needed size.
template <class T>
String PrintOne(const String& pattern, T value)
{
    String out;
    char small[64];
    int n = std::snprintf(small, sizeof small, pattern.GetText(), value);
    if (n <= 0)
        return out;
    if (n < static_cast<int>(sizeof small))
    {
        out.AppendBytes(small, n);
        return out;
    }
    char* buffer = out.GetBuffer(n);
    std::snprintf(buffer, static_cast<std::size_t>(n) + 1, pattern.GetText(), value);
    return out;
}

// The exponent of a printed real gets at least three digits, as the files of
// both programs have always held them ("1e+020").
String WidenExponent(const String& text)
{
    int e = text.FindAnyOf("eE");
    if (e < 0)
        return text;
    int digits = e + 1;
    if (text[digits] == '+' || text[digits] == '-')
        digits++;
    int count = 0;
    while (IsDigit(text[digits + count]))
        count++;
    if (count == 0 || count >= 3)
        return text;
    String out = text.Left(digits);
    out.AppendString(String('0', 3 - count));
    out.AppendString(text.MidToEnd(digits));
    return out;
}

String Assemble(const Conversion& c, const String& number)
{
    String out = c.prefix;
    out.AppendString(number);
    out.AppendString(c.suffix);
    return out;
}

String FormatChecked(const Conversion& c, int integer, double real)
{
    if (IsRealKind(c.kind))
        return Assemble(c, WidenExponent(PrintOne(c.pattern, real)));
    long long value = integer;
    if (c.kind != 'd' && c.kind != 'i')
        value = static_cast<long long>(static_cast<std::uint32_t>(integer));
    return Assemble(c, PrintOne(c.pattern, value));
}

String FormatGeneral(double value)
{
    Conversion c;
    c.pattern = "%.12g";
    c.kind = 'g';
    return FormatChecked(c, 0, value);
}

locale_t CLocale()
{
    static locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    return c;
}

} // namespace

bool FormatNumericConversion(const char* printfFormat, int integer, double real, String& out)
{
    Conversion c;
    if (!SplitFormat(printfFormat, c))
        return false;
    out = FormatChecked(c, integer, real);
    return true;
}

String FormatReal(const char* printfFormat, double value)
{
    Conversion c;
    if (!SplitFormat(printfFormat, c) || !IsRealKind(c.kind))
        return FormatGeneral(value);
    return FormatChecked(c, 0, value);
}

String FormatNumber(double value, int decimals, bool localDecimal, bool grouping)
{
    if (value == MissingValue)
        return String();
    String text;
    if (decimals < 0)
        text = FormatGeneral(value);
    else
    {
        double e = std::pow(10.0, -decimals);
        // NaN takes this road too: printed as what it is, never as "<0.01".
        if (value == 0 || !(std::fabs(value) < e))
        {
            // One step away from zero, so that halves stored slightly below
            // their decimal value (2.675) round up as the reader expects.
            double y = value == 0 ? value : std::nextafter(value, value > 0 ? HUGE_VAL : -HUGE_VAL);
            // The fixed notation of to_chars is that of "%.Nf", at a fraction
            // of its cost; printf keeps the numbers too long for the buffer
            // and what is not finite.
            char digits[64];
            const auto fixed = std::isfinite(y)
                                   ? std::to_chars(digits, digits + sizeof digits, y, std::chars_format::fixed, decimals)
                                   : std::to_chars_result{digits, std::errc::value_too_large};
            if (fixed.ec == std::errc())
                text = String::FromBytes(digits, static_cast<int>(fixed.ptr - digits));
            else
            {
                Conversion c;
                char pattern[32];
                std::snprintf(pattern, sizeof pattern, "%%.%df", decimals);
                c.pattern = pattern;
                c.kind = 'f';
                text = FormatChecked(c, 0, y);
            }
        }
        else
            text = String(value > 0 ? "<" : ">-") + FormatGeneral(e);
    }
    char decimal = GetDecimalChar();
    if (localDecimal && decimal != '.')
    {
        int point = text.FindChar('.');
        if (point >= 0)
            text.GetBuffer(text.GetLength())[point] = decimal;
    }
    if (grouping)
        text = GroupThousands(text);
    return text;
}

String FormatInteger(int value, bool grouping)
{
    // The digits of "%d" without the formatting machinery: texts of counts and
    // codes are written by the thousand on a page.
    char buffer[16];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer - 1, value).ptr;
    *end = 0;
    return grouping ? GroupThousands(buffer) : String::FromBytes(buffer, static_cast<int>(end - buffer));
}

int RoundToInt(double value)
{
    if (value >= 0 && value < 2147483647.0)
        return static_cast<int>(value + 0.5);
    if (value >= -2147483646.0 && value < 0)
        return static_cast<int>(value - 0.5);
    return 0;
}

String FormatRoundedNumber(double value, bool grouping)
{
    if (value == MissingValue)
        return String();
    return FormatInteger(RoundToInt(value), grouping);
}

String GroupThousands(const String& text)
{
    const char* s = text.GetText();
    int first = 0;
    while (s[first] && !IsDigit(s[first]))
        first++;
    if (!s[first])
        return text;
    int end = first;
    while (IsDigit(s[end]))
        end++;
    String out = text.Left(first);
    for (int i = first; i < end; i++)
    {
        if (i > first && (end - i) % 3 == 0)
            out.AppendChar(' ');
        out.AppendChar(s[i]);
    }
    out.AppendString(text.MidToEnd(end));
    return out;
}

bool ParseNumber(const char* text, double& value)
{
    value = 0;
    if (!text)
        return false;
    const char* p = text;
    while (IsWhiteSpace(*p))
        p++;
    if (!*p)
        return false;
    String copy;
    if (*p == '+' || *p == '-')
    {
        if (*p == '-')
            copy.AppendChar('-');
        p++;
        if (!*p)
            return false;
    }
    int integerDigits = 0, decimalDigits = 0, exponentDigits = 0;
    bool point = false, exponent = false;
    for (; *p; p++)
    {
        char c = *p;
        if (IsDigit(c))
        {
            (exponent ? exponentDigits : point ? decimalDigits : integerDigits)++;
            copy.AppendChar(c);
        }
        else if ((c == 'e' || c == 'E') && !exponent)
        {
            exponent = true;
            copy.AppendChar('e');
            if (p[1] == '+' || p[1] == '-')
                copy.AppendChar(*++p);
        }
        else if ((c == '.' || c == ',') && !point && !exponent)
        {
            point = true;
            copy.AppendChar('.');
        }
        else if ((c == '.' || c == ',') && !point && exponent)
        {
            // A point after the exponent mark leaves the decimal part empty.
            return false;
        }
        else if (IsWhiteSpace(c))
        {
            while (IsWhiteSpace(*p))
                p++;
            if (*p)
                return false;
            break;
        }
        else
            return false;
    }
    if (point && decimalDigits == 0)
        return false;
    if (exponent && exponentDigits == 0)
        return false;
    if (integerDigits == 0 && decimalDigits == 0)
        return false;
    double read = 0;
    if (locale_t c = CLocale())
        read = strtod_l(copy.GetText(), nullptr, c);
    else if (std::from_chars(copy.GetText(), copy.GetText() + copy.GetLength(), read).ec != std::errc())
        return false;
    // A number beyond the range of doubles is refused rather than read as infinity.
    if (std::isinf(read))
        return false;
    value = read;
    return true;
}

char GetDecimalChar()
{
    char user = userDecimalChar.load(std::memory_order_relaxed);
    return user == '*' ? languageDecimalChar.load(std::memory_order_relaxed) : user;
}

void SetDecimalChars(char userChar, char languageChar)
{
    userDecimalChar.store(userChar, std::memory_order_relaxed);
    languageDecimalChar.store(languageChar, std::memory_order_relaxed);
}

char GetUserDecimalChar() { return userDecimalChar.load(std::memory_order_relaxed); }

char GetLanguageDecimalChar() { return languageDecimalChar.load(std::memory_order_relaxed); }

/*
 * Writes a number in the layout a pattern describes. PatternReader turns the pattern into digit
 * limits, grouping and literal texts; DecimalDigits turns the value into decimal digits rounded to
 * those limits; then WritePlain or WriteExponent lays the digits out between the prefix and the
 * suffix. Rounding must come before writing, since a carry can add an integer digit or raise the
 * exponent. The writers do no rounding of their own and fill the places that have no digit left
 * with '0'.
 */
#include "core/text/NumberPattern.h"

#include "core/MissingValue.h"
#include "core/text/NumberText.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace
{

// What one reading of a pattern gives; the defaults are those of an empty pattern.
struct NumberPattern
{
    String positivePrefix;
    String positiveSuffix;
    int minimumIntegerDigits = 1;
    int maximumIntegerDigits = 40;
    int minimumFractionDigits = 0;
    int maximumFractionDigits = 3;
    bool groupingUsed = true;
    int groupingSize = 3;
    char decimalChar = ',';
    bool alwaysShowDecimal = false;
    bool exponentUsed = false;
    int minimumExponentDigits = 0;
};

// A non-negative number as value = 0.d1d2d3... x 10^point.
struct DecimalDigits
{
    static constexpr int Capacity = 32;
    // 1234.5 is held as digits 12345 with point 4, and 0.00123 as digits 123 with point -2. A
    // count of 0 stands for zero.
    int point = 0;
    int count = 0;
    char digits[Capacity] = {};

    bool IsZero() const
    {
        for (int i = 0; i < count; i++)
            if (digits[i] != '0')
                return false;
        return true;
    }

    void DropTrailingZeros()
    {
        while (count > 1 && digits[count - 1] == '0')
            count--;
    }

    // Whether cutting after n digits rounds up; n must be below count. Halves are judged on the
    // decimal text, not on the binary value: 2.675 is held as 2675, so a cut at n = 3 finds an
    // exact half after the odd 7 and gives 2.68, while 0.125 cut to two digits gives 0.12.
    bool RoundsUp(int n) const
    {
        if (digits[n] != '5')
            return digits[n] > '5';
        for (int i = n + 1; i < count; i++)
            if (digits[i] != '0')
                return true;
        // An exact half goes to the even digit; with no digit before it, down.
        return n > 0 && (digits[n - 1] - '0') % 2 == 1;
    }

    // Keeps n digits.
    void Round(int n)
    {
        if (n < 0 || n >= count)
            return;
        if (!RoundsUp(n))
        {
            count = n;
            // A cut can leave zeros at the end, which would show as
            // optional digits written as '0'.
            DropTrailingZeros();
            return;
        }
        // The carry moves left over the nines and count shrinks behind it, as those digits have
        // become zeros: 12996 cut to four digits becomes 13.
        for (int i = n - 1; i >= 0; i--)
        {
            if (digits[i] != '9')
            {
                digits[i]++;
                count = i + 1;
                return;
            }
        }
        // All the kept digits were nines: 999.96 with one fraction digit becomes the single digit
        // 1 with point 4, which is 1000.
        digits[0] = '1';
        count = 1;
        point++;
    }

    void ReadGeneralText(const char* text);
    void Set(double value, int budget, bool fixedPoint);
};

// Reads the "%.12lg" text of a non-negative real.
void DecimalDigits::ReadGeneralText(const char* text)
{
    point = 0;
    count = 0;
    bool decimalSeen = false;
    bool nonZeroSeen = false;
    int skippedFractionZeros = 0;
    int exponent = 0;
    for (int i = 0; text[i] != '\0'; i++)
    {
        char c = text[i];
        if (c == '.' || c == ',')
        {
            decimalSeen = true;
            point = count;
        }
        else if (c == 'e' || c == 'E')
        {
            exponent = std::atoi(text + i + 1);
            break;
        }
        else if (c >= '0' && c <= '9')
        {
            // Leading zeros are not stored. Those after the decimal character are counted instead,
            // because each one lowers point: "0.00123" skips two and ends with point -2.
            if (c == '0' && count == 0)
            {
                if (decimalSeen)
                    skippedFractionZeros++;
                continue;
            }
            nonZeroSeen = true;
            if (count < Capacity)
                digits[count++] = c;
        }
    }
    if (!decimalSeen)
        point = count;
    if (nonZeroSeen)
        point += exponent - skippedFractionZeros;
}

// budget: fraction digits when fixedPoint, else significant digits.
void DecimalDigits::Set(double value, int budget, bool fixedPoint)
{
    // The digits of FormatNumber's general form ("%.12lg"), read straight
    // from the C text: only the digits and the exponent's value matter here.
    char text[64];
    std::snprintf(text, sizeof text, "%.12g", value);
    ReadGeneralText(text);
    // The first digit lies beyond the place just after the last one written, so the value is under
    // half a unit and becomes zero: 0.0004 has point -3, past a budget of 2.
    if (fixedPoint && -point > budget)
    {
        count = 0;
        return;
    }
    // The first digit is the one just after the last place written, so the result is one unit or
    // nothing. With a budget of 2, 0.006 becomes the digit 1 with point -1, which is 0.01, while
    // 0.005 is an exact half and becomes zero.
    if (fixedPoint && -point == budget)
    {
        if (count > 0 && RoundsUp(0))
        {
            digits[0] = '1';
            count = 1;
            point++;
        }
        else
            count = 0;
        return;
    }
    // An integer text such as "100" still has its zeros here; left in place, they would be written
    // as optional fraction digits in the exponent form.
    DropTrailingZeros();
    // A fixed budget counts from the decimal character, so the digits before it are added: 1234.5
    // with a budget of 2 may keep 6 digits.
    Round(fixedPoint ? budget + point : budget);
}

struct Counts
{
    int leading = 0;  // optional digits before any required one
    int required = 0;
    int trailing = 0; // optional digits after a required one
    int decimal = -1; // digit characters before the decimal character
    int group = -1;   // digits after the group mark, before the decimal character
};

// Holds a reference to the pattern, which must outlive the reader. The positive form is read first
// because the second reading relies on the numberLength it leaves behind.
class PatternReader
{
public:
    explicit PatternReader(const String& pattern) : text(pattern) {}

    [[nodiscard]] bool Read(NumberPattern& out)
    {
        int next = 0;
        if (!ReadForm(0, false, out, next))
            return false;
        // Without a ';' the whole text is read a second time as the negative form. Its result goes
        // to a spare object, so only a failure has an effect.
        NumberPattern unused;
        return ReadForm(next < 0 ? 0 : next, true, unused, next);
    }

private:
    enum Phase { Prefix, Number, Suffix };

    // Gives '\0' past the end, so the callers can look ahead without checking the length.
    char At(int i) const { return i < text.GetLength() ? text[i] : '\0'; }

    static bool IsNumberChar(char c) { return c == '#' || c == '0' || c == ',' || c == '.'; }

    // One form from `start`; `next` gets the start of the negative form after
    // a ';', or -1 when there is none.
    [[nodiscard]] bool ReadForm(int start, bool negative, NumberPattern& out, int& next);
    [[nodiscard]] bool ReadNumberChar(int& i, Counts& counts, NumberPattern& out, Phase& phase);
    [[nodiscard]] bool ReadExponent(int& i, Counts& counts, NumberPattern& out, Phase& phase);
    [[nodiscard]] static bool Finish(Counts& counts, NumberPattern& out, bool negative);

    const String& text;
    int numberLength = 0; // characters of the positive number part
};

bool PatternReader::ReadForm(int start, bool negative, NumberPattern& out, int& next)
{
    next = -1;
    Counts counts;
    String prefix;
    String suffix;
    Phase phase = Prefix;
    bool quoted = false;
    int i = start;
    while (i < text.GetLength())
    {
        char c = text[i];
        if (phase == Number)
        {
            if (!ReadNumberChar(i, counts, out, phase))
                return false;
            continue;
        }
        String& literal = phase == Prefix ? prefix : suffix;
        if (c == '\'')
        {
            // A doubled quote is a literal quote, inside or outside a quoted stretch, and leaves
            // the quoted state unchanged.
            if (At(i + 1) == '\'')
            {
                literal.AppendChar('\'');
                i += 2;
                continue;
            }
            quoted = !quoted;
            i++;
            continue;
        }
        if (quoted)
        {
            literal.AppendChar(c);
            i++;
            continue;
        }
        if (IsNumberChar(c))
        {
            // A number character met in the suffix reopens the number part with its counts kept:
            // "0-0" has two required digits and the suffix "-".
            if (!negative)
            {
                phase = Number;
                continue;
            }
            if (phase == Suffix)
                break; // the rest of the negative form is not examined
            // The number part of the negative form is skipped by the length of the positive one,
            // not parsed. The step is at least one character, so that the loop moves on.
            i += numberLength > 0 ? numberLength : 1;
            phase = Suffix;
            continue;
        }
        if (c == ';')
        {
            // A ';' needs a number part before it, and a second one is refused: "0;0;0" is
            // malformed.
            if (phase == Prefix || negative)
                return false;
            next = i + 1;
            break;
        }
        literal.AppendChar(c);
        i++;
    }
    if (quoted)
        return false;
    out.positivePrefix = prefix;
    out.positiveSuffix = suffix;
    return Finish(counts, out, negative);
}

bool PatternReader::ReadNumberChar(int& i, Counts& counts, NumberPattern& out, Phase& phase)
{
    char c = text[i];
    // Group digits are counted from the blank up to the decimal character: "# ##0,00" gives a
    // group of 3.
    bool grouped = counts.group >= 0 && counts.decimal < 0;
    if (c == '#' || c == '0')
    {
        // The order must be optional, required, optional, so a '0' after a trailing '#', as in
        // "0#0", is refused.
        if (c == '#')
            (counts.required == 0 ? counts.leading : counts.trailing)++;
        else if (counts.trailing > 0)
            return false;
        else
            counts.required++;
        if (grouped)
            counts.group++;
    }
    else if (c == ' ' && counts.group < 0 && counts.decimal < 0 && (At(i + 1) == '#' || At(i + 1) == '0'))
        counts.group = 0;
    else if (c == '.' || c == ',')
    {
        if (counts.decimal >= 0)
            return false;
        counts.decimal = counts.leading + counts.required + counts.trailing;
        out.decimalChar = c;
    }
    else if (c == 'e' || c == 'E')
        return ReadExponent(i, counts, out, phase);
    else
    {
        phase = Suffix; // read again there
        return true;
    }
    i++;
    numberLength++;
    return true;
}

bool PatternReader::ReadExponent(int& i, Counts& counts, NumberPattern& out, Phase& phase)
{
    if (out.exponentUsed || counts.leading + counts.required == 0)
        return false;
    int zeros = 0;
    while (At(i + 1 + zeros) == '0')
        zeros++;
    // An 'E' directly after the digits has to start an exponent. "0EUR" is therefore malformed,
    // while "0 EUR" and "0'EUR'" are read as a suffix.
    if (zeros == 0)
        return false;
    out.exponentUsed = true;
    out.minimumExponentDigits = zeros;
    i += 1 + zeros;
    numberLength += 1 + zeros;
    phase = Suffix;
    return true;
}

bool PatternReader::Finish(Counts& counts, NumberPattern& out, bool negative)
{
    int& l = counts.leading;
    int& z = counts.required;
    int& r = counts.trailing;
    int d = counts.decimal;
    if (z == 0 && l > 0 && d >= 0)
    {
        // A pattern of '#' only keeps one required integer digit.
        int n = d == 0 ? 1 : d;
        // "#.##" has three leading marks and becomes l = 0, z = 1, r = 2. In ".##" the required
        // digit falls after the decimal character instead.
        r = l - n;
        l = n - 1;
        z = 1;
    }
    // Optional digits may stand only at the outer ends. "0#" and "##.#0" are refused, the latter
    // because its decimal character comes before the last leading '#'.
    if ((d < 0 && r > 0) || (d >= 0 && (d < l || d > l + z)) || counts.group == 0)
        return false;
    if (negative)
        return true;
    // "# ##0,00" arrives with l = 3, z = 3, r = 0 and d = 4: at least one integer digit and
    // exactly two fraction digits.
    int total = l + z + r;
    int integerEnd = d >= 0 ? d : total;
    out.minimumIntegerDigits = integerEnd - l;
    out.maximumIntegerDigits = out.exponentUsed ? integerEnd : 309;
    out.maximumFractionDigits = d >= 0 ? total - d : 0;
    out.minimumFractionDigits = d >= 0 ? l + z - d : 0;
    out.groupingUsed = counts.group > 0;
    out.groupingSize = counts.group > 0 ? counts.group : 0;
    out.alwaysShowDecimal = d == 0 || d == total;
    return true;
}

void Append(std::string& out, const String& text)
{
    out.append(text.GetText(), static_cast<std::size_t>(text.GetLength()));
}

void WritePlain(const NumberPattern& p, const DecimalDigits& digits, std::string& out)
{
    int integerDigits = p.minimumIntegerDigits > digits.point ? p.minimumIntegerDigits : digits.point;
    int next = 0;
    if (integerDigits > p.maximumIntegerDigits)
    {
        next = digits.point > p.maximumIntegerDigits ? digits.point - p.maximumIntegerDigits : 0;
        integerDigits = p.maximumIntegerDigits;
    }
    // i is the number of integer places still to the right, so groups are counted from the decimal
    // character. Under "# ##0,00", 1234.5 gets its blank after the 1, at i = 3, and gives "1
    // 234,50".
    for (int i = integerDigits - 1; i >= 0; i--)
    {
        out.push_back(i < digits.point && next < digits.count ? digits.digits[next++] : '0');
        if (p.groupingUsed && i > 0 && p.groupingSize != 0 && i % p.groupingSize == 0)
            out.push_back(' ');
    }
    bool fraction = p.minimumFractionDigits > 0 || next < digits.count;
    // A pattern such as "##" requires no digit; without this a zero would be written as nothing.
    if (!fraction && integerDigits <= 0)
        out.push_back('0');
    if (fraction || p.alwaysShowDecimal)
        out.push_back(p.decimalChar);
    for (int i = 0; i < p.maximumFractionDigits; i++)
    {
        if (i >= p.minimumFractionDigits && next >= digits.count)
            break;
        // Zeros between the decimal character and the first digit are not stored: 0.05 has point
        // -1, so one '0' is written before the 5.
        if (i < -digits.point)
            out.push_back('0');
        else
            out.push_back(next < digits.count ? digits.digits[next++] : '0');
    }
}

void WriteExponent(const NumberPattern& p, const DecimalDigits& digits, bool zero, std::string& out)
{
    int m = p.maximumIntegerDigits;
    int point = digits.point;
    int exponent = 0;
    // With several integer places allowed, the exponent is a multiple of m: 12345 under "##0.##E0"
    // has point 5 and m = 3, so the exponent is 3 and the text "12.345e3". Division truncates
    // towards zero, so m is subtracted first for a negative point: -3 gives -6, not -3.
    if (m > 1 && m != p.minimumIntegerDigits)
        exponent = (point >= 0 ? (point - 1) / m : (point - m) / m) * m;
    else
        exponent = point - p.minimumIntegerDigits;
    int integerDigits = zero ? p.minimumIntegerDigits : point - exponent;
    int total = digits.count;
    if (p.minimumIntegerDigits + p.minimumFractionDigits > total)
        total = p.minimumIntegerDigits + p.minimumFractionDigits;
    // The integer places must all be written even when the digits run out: 0.00012 under that
    // pattern is digits 12 with three integer places, "120e-6".
    if (integerDigits > total)
        total = integerDigits;
    for (int i = 0; i < total; i++)
    {
        if (i == integerDigits)
            out.push_back(p.decimalChar);
        out.push_back(i < digits.count ? digits.digits[i] : '0');
    }
    if (zero)
        exponent = 0;
    out.push_back('e');
    // The exponent is written as a signed number of its own, literals included.
    Append(out, p.positivePrefix);
    if (exponent < 0)
        out.push_back('-');
    // Padding applies to the magnitude alone, so the zeros come after the sign: -4 under "E00" is
    // written "-04".
    String magnitude = FormatInteger(exponent < 0 ? -exponent : exponent, false);
    for (int i = magnitude.GetLength(); i < p.minimumExponentDigits; i++)
        out.push_back('0');
    Append(out, magnitude);
    Append(out, p.positiveSuffix);
}

} // namespace

String FormatNumberByPattern(double value, const String& pattern)
{
    if (value == MissingValue)
        return String();
    NumberPattern p;
    if (!pattern.IsEmpty() && !PatternReader(pattern).Read(p))
        return String("###");
    bool negative = value < 0;
    DecimalDigits digits;
    // The exponent form is rounded to significant digits, the plain form to fraction digits:
    // "0.##E0" keeps 3 digits, so 12345 becomes "1.23e4".
    if (p.exponentUsed)
        digits.Set(negative ? -value : value, p.maximumIntegerDigits + p.maximumFractionDigits, false);
    else
        digits.Set(negative ? -value : value, p.maximumFractionDigits, true);
    bool zero = digits.IsZero();
    // A value rounded away to zero still has the point of its old magnitude.
    if (zero)
        digits.point = 0;
    // Built in a reserved buffer: one allocation for the usual lengths.
    std::string out;
    out.reserve(64);
    Append(out, p.positivePrefix);
    // The sign goes between the prefix and the digits, whatever negative form the pattern holds.
    if (negative)
        out.push_back('-');
    if (p.exponentUsed)
        WriteExponent(p, digits, zero, out);
    else
        WritePlain(p, digits, out);
    Append(out, p.positiveSuffix);
    return String::FromBytes(out.data(), static_cast<int>(out.size()));
}

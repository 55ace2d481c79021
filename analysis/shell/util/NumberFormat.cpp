/*
 * Turns numbers into display text and back. FormatDecimal rounds on decimal digits rather than in
 * binary, builds a plain text with '.', and then lets ApplyNumberPunctuation add group spaces and
 * the decimal comma from the shared display switches. ParseNumberText undoes that punctuation
 * before converting, and ClassifyNumberText checks the characters before it relies on the parser
 * for size. The value 32767 stands for a missing number in both directions.
 */
#include "analysis/shell/util/NumberFormat.h"

#include "analysis/shell/util/Regional.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace quorin
{

namespace
{

constexpr int MaximumDecimals = 100;

// Cuts the text to fit and always ends it with 0, except for a buffer of size 0, which is left
// alone; there size - 1 would wrap round to a huge number.
std::size_t CopyText(char* buffer, std::size_t size, const char* text, std::size_t n)
{
    if (size == 0)
        return 0;
    const std::size_t kept = n < size - 1 ? n : size - 1;
    std::memcpy(buffer, text, kept);
    buffer[kept] = 0;
    return kept;
}

// The magnitude rounded half away from zero at decimals, from the shortest
// decimal text that reads back as the value: "12.5" keeps its 5, so 2.675
// with two decimals is 2.68, not the 2.67 its binary value would give.
std::size_t RoundedDigits(double magnitude, int decimals, char* out, bool* isZero)
{
    char digits[512];
    const auto written = std::to_chars(digits, digits + sizeof digits, magnitude, std::chars_format::fixed);
    const std::size_t length = static_cast<std::size_t>(written.ptr - digits);
    const char* point = static_cast<const char*>(std::memchr(digits, '.', length));
    const std::size_t integerLength = point ? static_cast<std::size_t>(point - digits) : length;
    const char* fraction = point ? point + 1 : digits + length;
    const std::size_t fractionLength = point ? length - integerLength - 1 : 0;

    // out gets one spare leading digit for a carry: "0" + integer + decimals.
    std::size_t n = 0;
    out[n++] = '0';
    std::memcpy(out + n, digits, integerLength);
    n += integerLength;
    for (int i = 0; i < decimals; i++)
        out[n++] = static_cast<std::size_t>(i) < fractionLength ? fraction[i] : '0';
    if (static_cast<std::size_t>(decimals) < fractionLength && fraction[decimals] >= '5')
    {
        // The carry runs leftwards through the nines. For 9.96 with one decimal, out holds "099"
        // and the next digit is 6, so it becomes "100", which FormatDecimal prints as "10.0". The
        // spare leading 0 stops the carry at the latest.
        std::size_t i = n;
        while (i-- > 0)
        {
            if (out[i] == '9')
                out[i] = '0';
            else
            {
                out[i]++;
                break;
            }
        }
    }
    *isZero = true;
    for (std::size_t i = 0; i < n; i++)
        *isZero = *isZero && out[i] == '0';
    return n;
}

} // namespace

std::size_t FormatDecimal(bool groupingAllowed, int decimals, char* buffer, std::size_t size, double value)
{
    // Tested on the exact value before rounding, so 32767.4 without decimals still prints as a
    // number. Infinities and NaN take this way out too, and RoundedDigits thus gets finite values
    // only.
    if (value == 32767.0 || value == 32767.32767 || !std::isfinite(value))
    {
        const std::string& text = Display().nonResponseText;
        return CopyText(buffer, size, text.data(), text.size());
    }
    if (decimals < 0)
        decimals = 0;
    if (decimals > MaximumDecimals)
        decimals = MaximumDecimals;
    char rounded[512 + MaximumDecimals];
    bool isZero = false;
    const std::size_t n = RoundedDigits(std::fabs(value), decimals, rounded, &isZero);

    char text[NumberTextCapacity];
    std::size_t t = 0;
    // A value that rounds to zero loses its sign: -0.004 with two decimals gives "0.00".
    if (value < 0 && !isZero)
        text[t++] = '-';
    const std::size_t integerEnd = n - static_cast<std::size_t>(decimals);
    std::size_t first = 0;
    // Drops the spare digit and other leading zeros but keeps the last integer digit, so 0.5 does
    // not become ".5".
    while (first + 1 < integerEnd && rounded[first] == '0')
        first++;
    for (std::size_t i = first; i < integerEnd; i++)
        text[t++] = rounded[i];
    if (decimals > 0)
    {
        text[t++] = '.';
        for (std::size_t i = integerEnd; i < n; i++)
            text[t++] = rounded[i];
    }
    text[t] = 0;

    // ApplyNumberPunctuation reads grouping from the shared switches, so a caller's refusal is
    // passed by switching it off for that one call. The saved value must be put back before
    // returning, or later numbers would lose their spaces.
    DisplaySwitches& display = Display();
    const bool grouping = display.digitGrouping;
    if (!groupingAllowed)
        display.digitGrouping = false;
    ApplyNumberPunctuation(text, sizeof text);
    display.digitGrouping = grouping;
    return CopyText(buffer, size, text, std::strlen(text));
}

std::string FormatDecimalText(bool groupingAllowed, int decimals, double value)
{
    char buffer[NumberTextCapacity];
    const std::size_t n = FormatDecimal(groupingAllowed, decimals, buffer, sizeof buffer, value);
    return std::string(buffer, n);
}

int ApplyNumberPunctuation(char* text, std::size_t size)
{
    const DisplaySwitches& display = Display();
    if (display.digitGrouping && size > 0)
    {
        const std::size_t length = std::strlen(text);
        const char* point = std::strchr(text, '.');
        const std::size_t integerEnd = point ? static_cast<std::size_t>(point - text) : length;
        const std::size_t signs = text[0] == '-' || text[0] == '+' ? 1 : 0;
        const std::size_t digits = integerEnd > signs ? integerEnd - signs : 0;
        const std::size_t spaces = digits > 0 ? (digits - 1) / 3 : 0;
        // Without room for the spaces and the ending 0 the text stays ungrouped. For "-1234567.5"
        // there are 7 digits and 2 spaces: ".5" moves two places right, then the digits are copied
        // from the last to the first, giving "-1 234 567.5". Going backwards keeps unread digits
        // from being overwritten.
        if (spaces > 0 && length + spaces < size)
        {
            // Move from the end backwards: the decimals, then the digits with their spaces.
            std::memmove(text + integerEnd + spaces, text + integerEnd, length - integerEnd + 1);
            std::size_t to = integerEnd + spaces;
            for (std::size_t i = 0; i < digits; i++)
            {
                if (i > 0 && i % 3 == 0)
                    text[--to] = ' ';
                text[--to] = text[integerEnd - 1 - i];
            }
        }
    }
    // Comes after grouping, which looks for '.' to find the end of the integer part.
    if (display.decimalComma)
        for (char* c = text; *c != 0; c++)
            if (*c == '.')
                *c = ',';
    return 1;
}

double ParseNumberText(const char* text, double* out)
{
    double value = 32767.0;
    if (text != nullptr && *text != 0)
    {
        char copy[512];
        std::size_t n = 0;
        for (const char* c = text; *c != 0 && n + 1 < sizeof copy; c++)
        {
            // Removes the group spaces, so "1 234,5" is converted as "1234.5". Characters that no
            // longer fit in the copy are ignored.
            if (*c == ' ' || *c == 'F' || *c == '$')
                continue;
            copy[n++] = *c == ',' ? '.' : *c;
        }
        copy[n] = 0;
        const char* start = copy;
        // std::from_chars skips no leading white space and refuses a leading '+', so both are
        // handled here first.
        while (*start == '\t' || *start == '\n' || *start == '\r' || *start == '\v' || *start == '\f')
            start++;
        const bool negative = *start == '-';
        if (*start == '+' || *start == '-')
            start++;
        value = 0.0;
        double parsed = 0.0;
        const auto result = std::from_chars(start, copy + n, parsed, std::chars_format::general);
        // std::from_chars would accept a minus itself, so a second sign is refused here and "--5"
        // gives 0. Text after the number is ignored: "12abc" gives 12.
        if (result.ec == std::errc() && *start != '-' && *start != '+')
            value = negative ? -parsed : parsed;
        else if (result.ec == std::errc::result_out_of_range)
            value = negative ? -HUGE_VAL : HUGE_VAL;
    }
    if (out != nullptr)
        *out = value;
    return value;
}

int ClassifyNumberText(const char* text)
{
    bool separator = false;
    bool exponent = false;
    int signs = 0;
    char previous = 0;
    for (const unsigned char* c = reinterpret_cast<const unsigned char*>(text); *c != 0; previous = static_cast<char>(*c), c++)
    {
        const unsigned char ch = *c;
        // 101 is 'e', the highest code accepted; a capital 'E' passes this test but is refused
        // further down.
        if (ch < 32 || ch > 101)
            return 0;
        if (ch == '+' || ch == '-')
        {
            // A second sign must directly follow the exponent letter, as in "-5e-3".
            if (signs > 0 && previous != 'e')
                return 0;
            signs++;
        }
        else if (ch == ',' || ch == '.')
        {
            if (separator || exponent)
                return 0;
            separator = true;
        }
        else if (ch == 'e')
        {
            if (exponent)
                return 0;
            exponent = true;
        }
        else if (ch != ' ' && (ch < '0' || ch > '9'))
            return 0;
    }
    if (separator || exponent)
        return 3;
    // Whole numbers from 2147483647 upwards are classed as real, that value included.
    return ParseNumberText(text) >= 2147483647.0 ? 3 : 2;
}

// Zero and negative numbers give 1.
int DigitCount(long long n)
{
    int count = 1;
    for (; n >= 10; n /= 10)
        count++;
    return count;
}

} // namespace quorin

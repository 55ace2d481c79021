/*
 * Converts lengths and percentages to display text and back. The formatters add the unit to what
 * FormatNumber returns; the parsers cut the text at the unit and hand the rest to
 * ParseDisplayedNumber, which brings it to plain digits with a point before ParseNumber reads it.
 * ParseLength and ParsePercent report no failure: unreadable text gives 0.
 */
#include "shell/datafiles/LengthsAndPercents.h"

#include "core/text/NumberText.h"

#include <cmath>
#include <string>

namespace
{

// The cast matters where char is signed: byte 0xA0 would then be negative and never equal 0xA0.
bool IsBlankByte(char c) { return c == ' ' || c == '\t' || static_cast<unsigned char>(c) == 0xA0; }

// The text with blanks gone and a single decimal point: of "," and ".", the
// last one met is the decimal mark when both occur, and a mark that occurs
// more than once separates thousands.
std::string NormaliseNumber(const String& text)
{
    std::string digits;
    for (int i = 0; i < text.GetLength(); ++i)
        if (!IsBlankByte(text[i]))
            digits += text[i];
    const std::size_t lastComma = digits.rfind(',');
    const std::size_t lastPoint = digits.rfind('.');
    // "1.234,5" has its comma last and becomes "1234.5"; "1,234,567" repeats its only mark, so
    // decimal stays 0 and the result is "1234567"; a single mark is decimal, so "1,234" becomes
    // "1.234".
    char decimal = 0;
    if (lastComma != std::string::npos && lastPoint != std::string::npos)
        decimal = lastComma > lastPoint ? ',' : '.';
    else if (lastComma != std::string::npos)
        decimal = digits.find(',') == lastComma ? ',' : 0;
    else if (lastPoint != std::string::npos)
        decimal = digits.find('.') == lastPoint ? '.' : 0;
    std::string plain;
    for (char c : digits)
    {
        if (c == decimal)
            plain += '.';
        else if (c != ',' && c != '.')
            plain += c;
    }
    return plain;
}

} // namespace

bool ParseDisplayedNumber(const String& text, double& value)
{
    value = 0;
    const std::string plain = NormaliseNumber(text);
    if (!ParseNumber(plain.c_str(), value))
    {
        value = 0;
        return false;
    }
    return true;
}

String FormatLength(int length)
{
    const String number = FormatNumber(length / 100.0, -1, true, false);
    return number.IsEmpty() ? number : number + " cm";
}

int ParseLength(const String& text)
{
    struct Unit
    {
        const char* name;
        double factor;
    };
    // "m" has to come last, since it is also found inside "cm" and "mm". "25 mm" gives 25 * 10 =
    // 250.
    static const Unit units[] = {{"cm", 100}, {"mm", 10}, {"m", 10000}};
    String number = text;
    double factor = 100;
    for (const Unit& unit : units)
    {
        const int at = text.FindText(unit.name);
        if (at >= 0)
        {
            number = text.Left(at);
            factor = unit.factor;
            break;
        }
    }
    double value = 0;
    (void)ParseDisplayedNumber(number, value);
    const double scaled = std::fabs(std::round(value * factor));
    // The limit is tested before the cast because converting a double beyond the int range is
    // undefined; larger lengths become 2147483647.
    return scaled < 2147483647.0 ? static_cast<int>(scaled) : 2147483647;
}

String FormatPercent(double value, int decimals)
{
    const String number = FormatNumber(value, decimals, true, false);
    return number.IsEmpty() ? number : number + "%";
}

double ParsePercent(const String& text)
{
    const int at = text.FindChar('%');
    double value = 0;
    (void)ParseDisplayedNumber(at >= 0 ? text.Left(at) : text, value);
    return value;
}

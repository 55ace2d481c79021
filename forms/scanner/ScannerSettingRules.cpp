/*
 * Turns typed settings into numbers and clamps them; as the low threshold ends at 50 and the high
 * one starts there, the two cannot cross.
 */
#include "forms/scanner/ScannerSettingRules.h"

#include <cstdlib>

int ScannerResolutionFromText(const String& text)
{
    const int value = std::atoi(text.GetText());
    // Text that is not a number gives 0 and so also ends at 100.
    return value < 100 ? 100 : value;
}

int ScannerPercentFromText(const String& text)
{
    String number = text;
    const int percent = number.FindChar('%');
    if (percent >= 0)
        number = number.Left(percent);
    number.Trim();
    return static_cast<int>(std::strtol(number.GetText(), nullptr, 10));
}

int ScannerLowThreshold(int value)
{
    if (value < 0)
        return 0;
    return value >= 50 ? 50 : value;
}

int ScannerHighThreshold(int value)
{
    if (value < 50)
        return 50;
    return value >= 100 ? 100 : value;
}

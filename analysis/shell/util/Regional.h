#pragma once

#include <string>

// How the analysis program writes numbers and dates: process-wide switches set
// at start-up from the user's locale and the settings. Numbers are always
// printed in the C numeric locale; the program applies the decimal comma itself.
namespace quorin
{

struct DisplaySwitches
{
    // Groups of three digits separated by spaces (the options dialog's check box).
    bool digitGrouping = false;
    // ',' in place of '.' (the user's locale).
    bool decimalComma = true;
    // Dates day first (the user's locale's date format does not begin with the month).
    bool dayFirstDates = true;
    // What a missing number or date is written as ([EXPORTIMPORT] CHAINENONREPONSE).
    std::string nonResponseText = "-";
    // Decimals of numbers in results ([OPTIONS] NBDECNOMBRE).
    int numberDecimals = 2;
};

DisplaySwitches& Display();

// Sets decimalComma and dayFirstDates from a locale's decimal point and date
// format (a strftime pattern such as "%d/%m/%Y", or a Windows one "dd/MM/yyyy").
void DeriveRegionalSettingsFrom(const char* decimalPoint, const char* dateFormat);
// Whether a locale name names a region: the C and POSIX locales (and none) do
// not, and leave the defaults (decimal comma, day first) in force.
bool RegionNamedBy(const char* localeName);
// The same from the user's locale (LANG, LC_ALL ...), read without changing the
// process locale; called once at start-up.
void DeriveRegionalSettings();

} // namespace quorin

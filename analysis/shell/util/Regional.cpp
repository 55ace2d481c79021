#include "analysis/shell/util/Regional.h"

#include <clocale>
#include <langinfo.h>
#include <locale.h>

namespace quorin
{

DisplaySwitches& Display()
{
    static DisplaySwitches switches;
    return switches;
}

void DeriveRegionalSettingsFrom(const char* decimalPoint, const char* dateFormat)
{
    Display().decimalComma = decimalPoint != nullptr && decimalPoint[0] == ',';
    // Month first when the format starts with the month: "%m/%d/%Y", "MM/dd/yyyy".
    const char* f = dateFormat != nullptr ? dateFormat : "";
    if (f[0] == '%')
        f++;
    Display().dayFirstDates = !(f[0] == 'm' || f[0] == 'M');
}

void DeriveRegionalSettings()
{
    locale_t user = newlocale(LC_NUMERIC_MASK | LC_TIME_MASK, "", static_cast<locale_t>(0));
    if (user == static_cast<locale_t>(0))
        return; // an unknown locale keeps the defaults (decimal comma, day first)
    DeriveRegionalSettingsFrom(nl_langinfo_l(RADIXCHAR, user), nl_langinfo_l(D_FMT, user));
    freelocale(user);
}

} // namespace quorin

#include "analysis/shell/util/Regional.h"

#include <clocale>
#include <cstdlib>
#include <cstring>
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

bool RegionNamedBy(const char* localeName)
{
    return localeName != nullptr && localeName[0] != '\0' && std::strcmp(localeName, "POSIX") != 0 &&
           std::strcmp(localeName, "C") != 0 && std::strncmp(localeName, "C.", 2) != 0;
}

void DeriveRegionalSettings()
{
    // The first of these that is set names the locale of numbers; the C and
    // POSIX locales name no region, so the program's defaults stand.
    const char* name = nullptr;
    for (const char* variable : {"LC_ALL", "LC_NUMERIC", "LANG"})
        if (const char* value = std::getenv(variable); name == nullptr && value != nullptr && value[0] != '\0')
            name = value;
    if (!RegionNamedBy(name))
        return;
    locale_t user = newlocale(LC_NUMERIC_MASK | LC_TIME_MASK, "", static_cast<locale_t>(0));
    if (user == static_cast<locale_t>(0))
        return; // an unknown locale keeps the defaults (decimal comma, day first)
    DeriveRegionalSettingsFrom(nl_langinfo_l(RADIXCHAR, user), nl_langinfo_l(D_FMT, user));
    freelocale(user);
}

} // namespace quorin

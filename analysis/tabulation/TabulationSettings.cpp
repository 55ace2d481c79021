/*
 * Holds the tabulation settings in one shared object, and gets confidence levels and paper texts
 * from the significance and text modules.
 */
#include "analysis/tabulation/TabulationSettings.h"

#include "analysis/shell/settings/IniAccess.h"
#include "analysis/shell/settings/Settings.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/tabulation/significance/Significance.h"

#include <cmath>
#include <cstdlib>

namespace quorin
{

TabulationSettings& Tabulation()
{
    static TabulationSettings settings;
    return settings;
}

void ResetTestSettings() { InitSignificanceThresholds(); }

void LoadFramingShare(const std::string& iniPath)
{
    std::string text = ReadIniString("PARAMETRES", "caseencadre1", "0.6", iniPath);
    double value = std::strtod(text.c_str(), nullptr);
    // strtod gives 0 for unreadable text, so "abc", "-1" and "inf" all end at 0.6; there is no
    // upper limit, and 1.5 is kept.
    Tabulation().framingShare = value > 0.0 && std::isfinite(value) ? value : 0.6;
}

double IntervalConfidenceLevel() { return RetainedLevel(2); }

double FlatBoxingThreshold() { return RetainedLevel(8); }

std::string PaperText(int n, const char* frenchUtf8)
{
    std::string stored;
    // A negative number, such as UnnumberedText, skips the lookup and gives the French text.
    if (n >= 0 && FindQuorinText(PaperTextBase + n, &stored))
        return LoadPaperString(n);
    return FrenchText(frenchUtf8);
}

} // namespace quorin

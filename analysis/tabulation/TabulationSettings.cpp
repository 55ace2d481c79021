#include "analysis/tabulation/TabulationSettings.h"

#include "analysis/shell/settings/IniAccess.h"
#include "analysis/shell/settings/Settings.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/shell/util/NumberFormat.h"

#include <cmath>
#include <cstdlib>

namespace quorin
{

namespace
{

SignificanceSettings DefaultSignificance()
{
    SignificanceSettings s;
    for (int k = 0; k < TestKindCount; k++)
    {
        s.thresholds[static_cast<std::size_t>(k)] = {0.99, 0.95, 0.85};
        s.marking[static_cast<std::size_t>(k)] = 0.95;
    }
    return s;
}

bool ValidTestKind(int kind) { return kind >= 0 && kind < TestKindCount; }

} // namespace

TabulationSettings& Tabulation()
{
    static TabulationSettings settings = [] {
        TabulationSettings s;
        s.significance = DefaultSignificance();
        return s;
    }();
    return settings;
}

void ResetTestSettings() { Tabulation().significance = DefaultSignificance(); }

void LoadFramingShare(const std::string& iniPath)
{
    std::string text = ReadIniString("PARAMETRES", "caseencadre1", "0.6", iniPath);
    double value = std::strtod(text.c_str(), nullptr);
    Tabulation().framingShare = value > 0.0 && std::isfinite(value) ? value : 0.6;
}

double IntervalConfidenceLevel() { return Tabulation().significance.marking[2]; }

double FlatBoxingThreshold() { return Tabulation().significance.marking[8]; }

int PassesSignificanceThreshold(double value, int testKind)
{
    if (!ValidTestKind(testKind))
        return 0;
    const SignificanceSettings& s = Tabulation().significance;
    double marking = s.marking[static_cast<std::size_t>(testKind)];
    double magnitude = std::fabs(value);
    switch (testKind)
    {
    case 0:
    {
        double r = magnitude > 0.0 && magnitude < 1.0 ? 1.0 / magnitude : magnitude;
        return r > marking ? 1 : 0;
    }
    case 1: return magnitude < marking ? 1 : 0;
    case 2:
    case 4: return magnitude > marking ? 1 : 0;
    default: return 0;
    }
}

std::string SignificanceWording(double value, int testKind, int form)
{
    static const char* const words[4][4] = {
        {"TS", "S", "PS", "NS"},
        {"très significatif", "significatif", "peu significatif", "non significatif"},
        {"est très significatif", "est significatif", "est peu significatif", "n'est pas significatif"},
        {"est très significative", "est significative", "est peu significative", "n'est pas significative"},
    };
    int kind = ValidTestKind(testKind) ? testKind : 8;
    const std::array<double, 3>& t = Tabulation().significance.thresholds[static_cast<std::size_t>(kind)];
    int level = value > t[0] ? 0 : value > t[1] ? 1 : value > t[2] ? 2 : 3;
    int row = form < 0 ? 0 : form > 2 ? 3 : form + 1;
    return FrenchText(words[row][level]);
}

std::string FormatThreshold(double threshold, int testKind)
{
    bool percent = testKind == 2 || testKind == 4 || testKind == 7 || testKind == 8;
    double shown = percent ? threshold * 100.0 : threshold;
    double rounded = std::round(shown * 1e9) / 1e9;
    bool whole = rounded == std::floor(rounded);
    std::string text = FormatDecimalText(false, whole ? 0 : CurrentSettings().ratioDecimals, shown);
    return percent ? text + "%" : text;
}

std::string PaperText(int n, const char* frenchUtf8)
{
    std::string stored;
    if (n >= 0 && FindQuorinText(PaperTextBase + n, &stored))
        return LoadPaperString(n);
    return FrenchText(frenchUtf8);
}

} // namespace quorin

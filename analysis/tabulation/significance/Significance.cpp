/*
 * Grades a statistic against the thresholds of its scale and turns the grade into a wording, a
 * short code or a signed mark. Each scale has a row of three falling thresholds followed by a
 * retained level: SignificanceClass uses the first three, IsSignificant the last. The table and
 * the risk mode are shared by the whole program, so a change to either affects later results at
 * once. Risk mode changes how levels are entered and shown, while the stored values remain
 * confidences.
 */
#include "analysis/tabulation/significance/Significance.h"

#include "analysis/shell/settings/Settings.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/shell/util/NumberFormat.h"
#include "analysis/tabulation/Probability.h"
#include "analysis/tabulation/TabulationSettings.h"

#include <cmath>
#include <cstdio>

namespace quorin
{

namespace
{

// Marks a value that could not be computed; it is compared exactly, so it must be passed on
// unchanged.
constexpr double MissingValue = 32767.0;

bool ValidScale(int scale) { return scale >= 0 && scale < SignificanceScaleCount; }

// A ratio below 1 becomes its negative inverse, so that 0.5 weighs as -2.
double TurnedRatio(double value)
{
    const double magnitude = std::fabs(value);
    if (magnitude >= 1.0)
        return magnitude;
    // Zero has no inverse and is returned as it is, which avoids a division by zero.
    return magnitude == 0.0 ? 0.0 : -1.0 / magnitude;
}

// Risks only mean something for probabilities.
bool ShownAsRisk(int scale) { return RiskMode() && (IsProbabilityScale(scale) || scale == 6); }

std::string ShortCode(int grade)
{
    static const char* const codes[4] = {"TS", "S", "PS", "NS"};
    // Grade -1, below every threshold, takes the last code.
    return codes[grade < 0 ? 3 : grade];
}

SignificanceThresholdTable DefaultThresholds()
{
    // Starts at zero, so a scale that gets no set() call below has a row of zeros.
    SignificanceThresholdTable t{};
    auto set = [&](int scale, double a, double b, double c, double retained) {
        auto& row = t[static_cast<std::size_t>(scale)];
        row[0] = a;
        row[1] = b;
        row[2] = c;
        row[3] = retained;
    };
    set(0, 2.0, 1.5, 1.2, 1.2);
    set(1, 60.0, 50.0, 40.0, 50.0);
    for (int scale : {2, 4, 7, 8})
        set(scale, 0.99, 0.95, 0.85, 0.95);
    set(6, 0.85, 0.7, 0.5, 0.7);
    return t;
}

} // namespace

SignificanceThresholdTable& SignificanceThresholds()
{
    // Filled with the defaults on first use; callers then change it through the reference.
    static SignificanceThresholdTable table = DefaultThresholds();
    return table;
}

double RetainedLevel(int scale) { return ValidScale(scale) ? SignificanceThresholds()[static_cast<std::size_t>(scale)][3] : 0.0; }

void InitSignificanceThresholds() { SignificanceThresholds() = DefaultThresholds(); }

bool& RiskMode()
{
    static bool risk = false;
    return risk;
}

bool IsProbabilityScale(int scale) { return scale == 2 || scale == 4 || scale == 7 || scale == 8; }

bool IsPercentageScale(int scale) { return scale == 1 || IsProbabilityScale(scale); }

void SetSignificanceLevel(double percent)
{
    // Both modes store a confidence: 95 gives 0.95, and in risk mode 5 gives (100 - 5) / 100 =
    // 0.95. Only the retained level moves, so the grades keep their own thresholds.
    const double level = RiskMode() ? (100.0 - percent) / 100.0 : percent / 100.0;
    for (int scale : {2, 4, 7, 8})
        SignificanceThresholds()[static_cast<std::size_t>(scale)][3] = level;
}

std::string FormatThreshold(double value, int scale)
{
    double shown = ShownAsRisk(scale) ? 1.0 - value : value;
    // The contribution's thresholds are percentages already.
    if (IsProbabilityScale(scale))
        shown *= 100.0;
    const int decimals = CurrentSettings().ratioDecimals;
    // Whole is decided on the value as it will be written: 1 - 0.95 is not
    // exactly 0.05, yet it reads "5%".
    const double step = std::pow(10.0, decimals);
    // In risk mode with one decimal, 0.95 becomes about 5, rounds to 5.0 and is written "5%";
    // 0.985 outside risk mode becomes 98.5 and keeps its decimal. With no decimals every value
    // counts as whole.
    const double rounded = std::round(shown * step) / step;
    const bool whole = std::fabs(rounded - std::round(rounded)) < 0.5 / step;
    std::string text = FormatDecimalText(false, whole ? 0 : decimals, whole ? std::round(rounded) : shown);
    return IsPercentageScale(scale) ? text + "%" : text;
}

int SignificanceClass(double value, int scale)
{
    if (!ValidScale(scale))
        return -1;
    double q = value;
    if (scale == 0)
        q = TurnedRatio(value);
    else if (scale == 2)
        q = TwoSidedNormalConfidence(std::fabs(value));
    const auto& t = SignificanceThresholds()[static_cast<std::size_t>(scale)];
    // Tested from the strictest down with strict comparisons: a value equal to a threshold falls
    // to the next grade, so 0.7 on scale 6 gives 2 with the default thresholds.
    if (q > t[0])
        return 0;
    if (q > t[1])
        return 1;
    return q > t[2] ? 2 : -1;
}

std::string SignificanceWording(double value, int scale, int style)
{
    static const char* const words[3][4] = {
        {"très significatif", "significatif", "peu significatif", "non significatif"},
        {"est très significatif", "est significatif", "est peu significatif", "n'est pas significatif"},
        {"est très significative", "est significative", "est peu significative", "n'est pas significative"},
    };
    const int grade = SignificanceClass(value, scale);
    if (style < 0)
        return ShortCode(grade);
    // Style picks the row: bare words, then the masculine and the feminine verb forms. Styles
    // above 2 use the feminine row.
    return FrenchText(words[style > 2 ? 2 : style][grade < 0 ? 3 : grade]);
}

std::string SignificanceMark(double value, bool withNumbers, int scale)
{
    // A missing or zero value gets the star alone, with neither sign nor grade.
    if (value == MissingValue || value == 0.0)
        return "    (*)";
    std::string text;
    // A ratio is neutral at 1, not at 0, so its sign depends on which side of 1 it lies.
    if (scale == 0)
        text = value == 1.0 ? "  (" : std::fabs(value) < 1.0 ? " -  (" : "+  (";
    else
        text = value >= 0.0 ? "+  (" : " -  (";
    const std::string code = ShortCode(SignificanceClass(value, scale));
    if (scale == 0)
        // The prefix carries the sign: the turned ratio is written by its size.
        text += withNumbers ? FormatThreshold(std::fabs(TurnedRatio(value)), 0) : code;
    else if (scale == 1)
        text += FormatThreshold(std::fabs(value), 1);
    else if (scale == 2 && withNumbers)
    {
        const int decimals = CurrentSettings().ratioDecimals;
        double p = TwoSidedNormalConfidence(std::fabs(value));
        if (RiskMode())
            p = 1.0 - p;
        // Writes the deviate, then its probability: 1.96 is followed by about 95%, or about 5% in
        // risk mode.
        text += FormatDecimalText(false, decimals, std::fabs(value)) + "   " + FormatDecimalText(false, decimals, p * 100.0) + "%";
    }
    else
        text += code;
    return text + ")";
}

int IsSignificant(double value, int scale)
{
    const double level = RetainedLevel(scale);
    switch (scale)
    {
    // The size of the turned ratio treats both directions alike: 0.8 turns into -1.25, and 1.25
    // exceeds the default level of 1.2.
    case 0: return std::fabs(TurnedRatio(value)) > level ? 1 : 0;
    case 1: return std::fabs(value) < level ? 1 : 0;
    // Scale 4: the means test of the characteristics table.
    case 2:
    case 4: return std::fabs(value) > level ? 1 : 0;
    default: return 0;
    }
}

std::string StatisticLabel(int scale)
{
    switch (scale)
    {
    case 0: return PaperText(613, "Rapport des fréquences");
    case 1: return PaperText(612, "Contribution au chi²");
    case 2: return PaperText(614, "Comparaison des fréquences");
    // Scales without a label give an empty text.
    default: return std::string();
    }
}

} // namespace quorin

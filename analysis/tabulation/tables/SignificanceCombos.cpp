/*
 * Moves test kinds and significance thresholds between the dialogs' combo boxes and the shared
 * threshold table. Each kind's row holds three offered levels at 0 to 2 and the marking threshold
 * at 3, the only entry written back from what the user typed.
 */
#include "analysis/tabulation/tables/SignificanceCombos.h"

#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/shell/util/NumberFormat.h"
#include "analysis/tabulation/significance/Significance.h"

#include <cstdlib>
#include <string>

namespace quorin
{

namespace
{

constexpr int TestKindNames = 13134;
constexpr int ThresholdComboCapacity = 256;

// The kind is used directly as an index into the threshold table, so it is checked first.
bool ThresholdKindValid(int kind) { return kind >= 0 && kind < SignificanceScaleCount; }


} // namespace

void FillStatisticCombo(platform::HWND dialog, int control, int mask)
{
    // Mask 5 adds kinds 0 and 2 only, so an item's position does not always equal its kind.
    for (int kind = 0; kind < 3; kind++)
        if (mask & (1 << kind))
            AddComboString(dialog, control, LoadScreenString(TestKindNames + kind));
}

void FillThresholdCombo(platform::HWND dialog, int control, int testKind)
{
    if (!ThresholdKindValid(testKind))
        return;
    ClearCombo(dialog, control);
    const auto& row = SignificanceThresholds()[static_cast<std::size_t>(testKind)];
    for (int k = 0; k < 3; k++)
        AddComboString(dialog, control, FormatThreshold(row[static_cast<std::size_t>(k)], testKind));
    const std::string marking = FormatThreshold(row[3], testKind);
    // Compared as formatted text, so a marking level that displays like an offered one is not
    // listed twice.
    if (FindComboString(dialog, control, marking) < 0)
        AddComboString(dialog, control, marking);
    SetDlgItemString(dialog, control, marking);
}

void ReadThresholdCombo(platform::HWND dialog, int control, int testKind)
{
    if (!ThresholdKindValid(testKind))
        return;
    std::string text;
    if (GetDlgItemString(dialog, control, &text, ThresholdComboCapacity) <= 0)
        return;
    const double value = ParseNumberText(text.c_str());
    // Written as a negation so that NaN is refused too; 32767 is the missing number.
    if (!(value > 0.0) || value == 32767.0)
        return;
    // The combo shows "95%" for 0.95, or "5%" as a risk.
    double level = IsProbabilityScale(testKind) ? value / 100.0 : value;
    // In risk mode a typed 5 becomes 0.05 and is stored as 0.95. Kind 6 is complemented as well,
    // whatever its scale.
    if (RiskMode() && (IsProbabilityScale(testKind) || testKind == 6))
        level = 1.0 - level;
    SignificanceThresholds()[static_cast<std::size_t>(testKind)][3] = level;
}

} // namespace quorin

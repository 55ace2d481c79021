#include "analysis/tabulation/tables/SignificanceCombos.h"

#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/shell/util/NumberFormat.h"
#include "analysis/tabulation/TabulationSettings.h"

#include <cstdlib>
#include <string>

namespace quorin
{

namespace
{

constexpr int TestKindNames = 13134;
constexpr int ThresholdComboCapacity = 256;

bool ThresholdKindValid(int kind) { return kind >= 0 && kind < TestKindCount; }

bool ThresholdAsPercent(int kind) { return kind == 2 || kind == 4 || kind == 7 || kind == 8; }

} // namespace

void FillTestKindCombo(platform::HWND dialog, int control, int mask)
{
    for (int kind = 0; kind < 3; kind++)
        if (mask & (1 << kind))
            AddComboString(dialog, control, LoadScreenString(TestKindNames + kind));
}

void FillThresholdCombo(platform::HWND dialog, int control, int testKind)
{
    if (!ThresholdKindValid(testKind))
        return;
    ClearCombo(dialog, control);
    const SignificanceSettings& s = Tabulation().significance;
    for (double threshold : s.thresholds[static_cast<std::size_t>(testKind)])
        AddComboString(dialog, control, FormatThreshold(threshold, testKind));
    const std::string marking = FormatThreshold(s.marking[static_cast<std::size_t>(testKind)], testKind);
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
    if (!(value > 0.0) || value == 32767.0)
        return;
    // The combo shows "95%" for 0.95.
    Tabulation().significance.marking[static_cast<std::size_t>(testKind)] = ThresholdAsPercent(testKind) ? value / 100.0 : value;
}

} // namespace quorin

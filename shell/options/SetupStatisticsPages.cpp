/*
 * Shows and stores the statistics options through one record of values. On opening, a page fills
 * its controls from the values in force: the current statistics record when there is a study,
 * otherwise the stored defaults. On apply it takes that record afresh, replaces its own fields,
 * writes them to the settings, and puts the whole record back when there is a study. Item ids, key
 * tables and record slots are tied by position, so they must change together.
 */
#include "shell/options/SetupStatisticsPages.h"

#include "core/text/NumberText.h"
#include "platform/controls/ControlSupport.h"
#include "platform/controls/Static.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/WinTypes.h"
#include "shell/datafiles/LengthsAndPercents.h"
#include "shell/settings/Setup.h"
#include "stats/StatisticsSettings.h"

#include <cstdlib>

namespace
{

// The FF, FN and NN levels 1 to 3 in the settings record, from its fourth value on.
constexpr const char* SetupThresholdKeys[9] = {"FF1", "FF2", "FF3", "FN1", "FN2", "FN3", "NN1", "NN2", "NN3"};
// Offset from a page index to its slot: FF1 goes to slot 3, FN1 to 6 and NN1 to 9. Slots 0 to 2
// are not edited here.
constexpr std::size_t SetupFirstLevel = 3;
constexpr const char* SetupPrincipalKeys[4] = {"PrincipauxElémentSignificatifs", "PrincipauxElémentsEffectif",
                                                "PrincipauxElémentsEcart", "PrincipauxElémentsMax"};

// The values in force: the study's (the record it computes with), else the
// program-wide defaults of the settings.
StatisticsSettings SetupStatisticsInForce(const Setup& setup, const Study* study)
{
    // The pointer serves as a switch; the record is reached without naming the study.
    if (study)
        return GetStatisticsSettings();
    // Slots 0 to 2 of the thresholds are not filled on this path. That does not matter to the
    // pages, which neither show them nor, without a study, store the record.
    StatisticsSettings values;
    for (std::size_t i = 0; i < 9; ++i)
        values.thresholds[SetupFirstLevel + i] = setup.GetRealSetting("Seuils", SetupThresholdKeys[i]);
    values.strict = setup.GetIntSetting("Calculs", "Strict");
    values.strictMinimumTotal = setup.GetIntSetting("Calculs", "CalculsStrictsEffectifMin");
    values.strictMaximumPercentage = setup.GetRealSetting("Calculs", "CalculsStrictsPourcentageInf5");
    for (std::size_t i = 0; i < 4; ++i)
        values.principalElements[i] = setup.GetIntSetting("Calculs", SetupPrincipalKeys[i]);
    return values;
}

// Without a study this does nothing: the page has already written its values to the settings.
void SetupStoreStatistics(const Study* study, const StatisticsSettings& values)
{
    if (study)
        SetStatisticsSettings(values);
}

// Twelve significant digits drop binary rounding noise: 0.30000000000000004 is written as 0.3.
String SetupRealText(double value) { return FormatReal("%.12lg", value); }

// An empty text or one that starts with no number gives 0, and "12abc" gives 12; no range is
// checked.
int SetupPageInt(const Window& page, int id) { return std::atoi(page.GetItemText(id).GetText()); }

} // namespace

bool SetupStatisticsPage::OnInitDialog()
{
    PropPage::OnInitDialog();
    if (platform::HWND title = GetItem(3).GetHandle())
    {
        // WM_SETFONT does not hand the font over to the control, so the member keeps it alive
        // while the title uses it.
        titleFont = platform::CreateBoldFont(platform::controls::ControlFont(title));
        (void)platform::SendMessage(title, platform::WM_SETFONT, reinterpret_cast<platform::WPARAM>(titleFont.get()), 1);
    }
    return true;
}

platform::LRESULT SetupStatisticsPage::WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam)
{
    // The colour is in Windows order, blue byte first, so 0xFF0000 is blue. A null brush means the
    // message is not for the note, and it goes on to the base class.
    if (message == platform::WM_CTLCOLORSTATIC && noteId != 0)
        if (const platform::LRESULT brush = platform::ColourStaticsText(wParam, lParam, {noteId}, 0xFF0000))
            return brush;
    return PropPage::WindowProc(message, wParam, lParam);
}

// The nine edits take items 4 to 12, which leaves 13 for the note.
SetupThresholdsPage::SetupThresholdsPage(Setup& setup, Study* study)
    : SetupStatisticsPage(platform::MAKEINTRESOURCE(33154), 13), setup(setup), study(study)
{
}

bool SetupThresholdsPage::OnInitDialog()
{
    SetupStatisticsPage::OnInitDialog();
    const StatisticsSettings values = SetupStatisticsInForce(setup, study);
    for (std::size_t i = 0; i < 9; ++i)
    {
        const double value = values.thresholds[SetupFirstLevel + i];
        // Nominal relations as percentages, numeric ones as plain numbers.
        SetItemText(4 + static_cast<int>(i),
                    i < 6 ? FormatPercent(value, -1) : FormatNumber(value, -1, true, setup.GroupThousands()));
    }
    return true;
}

bool SetupThresholdsPage::OnApply()
{
    // Starting from the record in force keeps the fields of the other pages, including those
    // another page has stored during the same OK.
    StatisticsSettings values = SetupStatisticsInForce(setup, study);
    for (std::size_t i = 0; i < 9; ++i)
    {
        const String text = GetItemText(4 + static_cast<int>(i));
        double value = 0;
        if (i < 6)
            value = ParsePercent(text);
        else
            (void)ParseDisplayedNumber(text, value);
        values.thresholds[SetupFirstLevel + i] = value;
        // Written with or without a study, so a study's edit also becomes the program-wide
        // default.
        setup.SetSetting("Seuils", SetupThresholdKeys[i], SetupRealText(value));
    }
    SetupStoreStatistics(study, values);
    return PropPage::OnApply();
}

SetupStrictPage::SetupStrictPage(Setup& setup, Study* study)
    : SetupStatisticsPage(platform::MAKEINTRESOURCE(33152), 9), setup(setup), study(study)
{
    MapCommand(4, [this] { EnableRules(); });
}

bool SetupStrictPage::OnInitDialog()
{
    SetupStatisticsPage::OnInitDialog();
    const StatisticsSettings values = SetupStatisticsInForce(setup, study);
    CheckItem(4, values.strict != 0);
    SetItemText(6, IntegerText(values.strictMinimumTotal));
    SetItemText(8, FormatPercent(values.strictMaximumPercentage, -1));
    // Sets the initial state, since the command mapped to item 4 answers later clicks.
    EnableRules();
    return true;
}

void SetupStrictPage::EnableRules()
{
    const bool strict = IsItemChecked(4);
    for (int id = 5; id <= 8; ++id)
        EnableItem(id, strict);
}

bool SetupStrictPage::OnApply()
{
    StatisticsSettings values = SetupStatisticsInForce(setup, study);
    values.strict = IsItemChecked(4) ? 1 : 0;
    // Both limits are read even when the box is clear and their edits are disabled, so switching
    // strict rules off keeps them.
    values.strictMinimumTotal = SetupPageInt(*this, 6);
    values.strictMaximumPercentage = ParsePercent(GetItemText(8));
    setup.SetSetting("Calculs", "Strict", IntegerText(values.strict));
    setup.SetSetting("Calculs", "CalculsStrictsEffectifMin", IntegerText(values.strictMinimumTotal));
    setup.SetSetting("Calculs", "CalculsStrictsPourcentageInf5", SetupRealText(values.strictMaximumPercentage));
    SetupStoreStatistics(study, values);
    return PropPage::OnApply();
}

SetupMainItemsPage::SetupMainItemsPage(Setup& setup, Study* study)
    : SetupStatisticsPage(platform::MAKEINTRESOURCE(33150), 0), setup(setup), study(study)
{
}

bool SetupMainItemsPage::OnInitDialog()
{
    SetupStatisticsPage::OnInitDialog();
    const StatisticsSettings values = SetupStatisticsInForce(setup, study);
    CheckItem(4, values.principalElements[0] != 0);
    SetItemText(5, IntegerText(values.principalElements[1]));
    CheckItem(6, values.principalElements[2] != 0);
    SetItemText(7, IntegerText(values.principalElements[3]));
    return true;
}

bool SetupMainItemsPage::OnApply()
{
    StatisticsSettings values = SetupStatisticsInForce(setup, study);
    // Same order as SetupPrincipalKeys: slots 0 and 2 are flags, 1 and 3 are numbers. A checked
    // box, "10", a clear box and "3" give 1, 10, 0, 3.
    values.principalElements = {IsItemChecked(4) ? 1 : 0, SetupPageInt(*this, 5), IsItemChecked(6) ? 1 : 0,
                                SetupPageInt(*this, 7)};
    for (std::size_t i = 0; i < 4; ++i)
        setup.SetSetting("Calculs", SetupPrincipalKeys[i], IntegerText(values.principalElements[i]));
    SetupStoreStatistics(study, values);
    return PropPage::OnApply();
}

/*
 * Runs the modal dialogs that edit how the profile and dispersion charts of the current result are
 * drawn, and sends the two-criteria chart to dialogs of its own. A dialog procedure fills the
 * controls from the table on opening and writes them back on acceptance. Settings land in the
 * table itself, except the fixed limits and the bar width, which are kept outside it. The edit
 * functions then read the dialog's end code, open colours or fonts if asked, and record the
 * outcome in LastDialogOk.
 */
#include "analysis/analyses/means/MeansChartDialogs.h"

#include "analysis/analyses/means/CategoryMeans.h"
#include "analysis/analyses/means/MeansCharts.h"
#include "analysis/analyses/means/MeansTexts.h"
#include "analysis/analyses/means/MeansTwoCriteria.h"
#include "analysis/analyses/regression/RegressionChartDialogs.h"
#include "core/Service.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/dialogs/DialogLauncher.h"
#include "analysis/shell/dialogs/FontsAndColours.h"
#include "analysis/shell/util/NumberFormat.h"
#include "analysis/tabulation/ResultTable.h"
#include "platform/win/Dialogs.h"
#include "platform/win/WinConstants.h"

#include <string>

namespace quorin
{

namespace
{

using platform::HWND;

// These three are bits of Profile[20]; the Chart flags used further down belong to Profile[21].
constexpr int ShowCountsFlag = 0x80;
constexpr int ShowPercentagesFlag = 0x100;
constexpr int CurvesOnColumns = 0x2000;
constexpr int ChartLabelFontSlot = 2;
constexpr std::size_t SubtitleLength = 255;

// Changes one flag and keeps the others, which matters for Profile[21], where the profile and the
// dispersion settings share a word.
void SetBit(std::int32_t& word, int bit, bool on) { word = on ? (word | bit) : (word & ~bit); }

// Reads the controls and not the table, so it can run both after the first filling and on each
// click that changes what is allowed.
void ProfileEnable(HWND dialog)
{
    const bool values = IsDlgItemChecked(dialog, ProfileValuesCheck) != 0;
    (void)EnableDlgItemIf(dialog, ProfileCountsRadio, values);
    (void)EnableDlgItemIf(dialog, ProfilePercentagesRadio, values);
    const bool fixed = IsDlgItemChecked(dialog, ProfileFixedRadio) != 0;
    // The ids from 8 to 11 take in both limit edits, 9 and 11.
    for (int id = 8; id <= 11; id++)
        (void)EnableDlgItemIf(dialog, id, fixed);
}

// Both dialogs use the same control ids for title, frame and subtitle, so this function and
// TitleFrameStore serve the two of them.
void TitleFrameInit(HWND dialog, const ResultTable& t)
{
    (void)CheckDlgItem(dialog, ChartTitleCheck, t.Profile[1] != 0 ? 1 : 0);
    (void)CheckDlgItem(dialog, ChartFrameCheck, t.Profile[2] != 0 ? 1 : 0);
    SetDlgItemString(dialog, ChartSubtitleEdit, t.subtitle);
}

void TitleFrameStore(HWND dialog, ResultTable& t)
{
    t.Profile[1] = IsDlgItemChecked(dialog, ChartTitleCheck) ? 1 : 0;
    t.Profile[2] = IsDlgItemChecked(dialog, ChartFrameCheck) ? 1 : 0;
    // Up to 256 is asked for and the text is then cut, so the stored subtitle never exceeds 255
    // characters whatever the call returns.
    std::string subtitle;
    (void)GetDlgItemString(dialog, ChartSubtitleEdit, &subtitle, static_cast<int>(SubtitleLength) + 1);
    t.subtitle = subtitle.substr(0, SubtitleLength);
}

void ProfileInit(HWND dialog, const ResultTable& t)
{
    const int kind = t.Kind;
    if (kind == 1 || kind == 2 || kind == 4 || kind == 5 || kind == 6 || kind == 15)
        DisableDlgItem(dialog, ProfileTotalCheck);
    if (kind == 21)
    {
        DisableDlgItem(dialog, ProfileCountsRadio);
        DisableDlgItem(dialog, ProfilePercentagesRadio);
    }
    // The values check box has no bit of its own: it is on when either the counts or the
    // percentages bit is set.
    const int flags = t.Profile[20];
    (void)CheckDlgItem(dialog, ProfileValuesCheck, (flags & (ShowCountsFlag | ShowPercentagesFlag)) ? 1 : 0);
    (void)CheckDlgItem(dialog, ProfileCountsRadio, (flags & ShowCountsFlag) ? 1 : 0);
    (void)CheckDlgItem(dialog, ProfilePercentagesRadio, (flags & ShowPercentagesFlag) ? 1 : 0);
    TitleFrameInit(dialog, t);
    (void)CheckDlgItem(dialog, ProfileColumnsRadio, (flags & CurvesOnColumns) ? 1 : 0);
    (void)CheckDlgItem(dialog, ProfileRowsRadio, (flags & CurvesOnColumns) ? 0 : 1);
    // The two limit radios show one bit, fixed limits when it is set and extremes when it is
    // clear.
    const int flags2 = t.Profile[21];
    (void)CheckDlgItem(dialog, ProfileTotalCheck, (flags2 & ChartTotalCurve) ? 1 : 0);
    (void)CheckDlgItem(dialog, ProfileFixedRadio, (flags2 & ChartFixedLimits) ? 1 : 0);
    (void)CheckDlgItem(dialog, ProfileExtremesRadio, (flags2 & ChartFixedLimits) ? 0 : 1);
    SetDlgItemString(dialog, ProfileMinimumEdit, MeansNumberText(MeansFixedMinimum()));
    SetDlgItemString(dialog, ProfileMaximumEdit, MeansNumberText(MeansFixedMaximum()));
    // Comes last because it reads the check boxes set above.
    ProfileEnable(dialog);
}

// The value starts as the previous one, so a text from which ParseNumberText writes no number
// leaves the limit as it was.
double EditNumber(HWND dialog, int id, double previous)
{
    std::string text;
    (void)GetDlgItemString(dialog, id, &text, 64);
    double value = previous;
    (void)ParseNumberText(text.c_str(), &value);
    return value;
}

void ProfileStore(HWND dialog, ResultTable& t)
{
    // Rebuilt from zero with at most one of the two figure bits. Percentages with curves on
    // columns give 0x100 | 0x2000 = 0x2100; with the values box off only the columns bit can
    // remain.
    std::int32_t flags = 0;
    const bool values = IsDlgItemChecked(dialog, ProfileValuesCheck) != 0;
    if (values && IsDlgItemChecked(dialog, ProfileCountsRadio))
        flags |= ShowCountsFlag;
    else if (values && IsDlgItemChecked(dialog, ProfilePercentagesRadio))
        flags |= ShowPercentagesFlag;
    if (IsDlgItemChecked(dialog, ProfileColumnsRadio))
        flags |= CurvesOnColumns;
    t.Profile[20] = flags;
    TitleFrameStore(dialog, t);
    SetBit(t.Profile[21], ChartTotalCurve, IsDlgItemChecked(dialog, ProfileTotalCheck) != 0);
    SetBit(t.Profile[21], ChartFixedLimits, IsDlgItemChecked(dialog, ProfileFixedRadio) != 0);
    // The limits are stored even when the extremes are chosen, so they come back the next time the
    // dialog opens.
    MeansFixedMinimum() = EditNumber(dialog, ProfileMinimumEdit, MeansFixedMinimum());
    MeansFixedMaximum() = EditNumber(dialog, ProfileMaximumEdit, MeansFixedMaximum());
}

void DispersionInit(HWND dialog, const ResultTable& t)
{
    TitleFrameInit(dialog, t);
    const int flags2 = t.Profile[21];
    (void)CheckDlgItem(dialog, DispersionCountsCheck, (flags2 & ChartCountsColumn) ? 1 : 0);
    (void)CheckDlgItem(dialog, DispersionMeansCheck, (flags2 & ChartMeansColumn) ? 1 : 0);
    (void)CheckDlgItem(dialog, DispersionDeviationsCheck, (flags2 & ChartDeviationsColumn) ? 1 : 0);
    // The width is how many standard deviations the bar reaches on either side of the mean; 0
    // means no bar.
    const int width = MeansDispersionWidth();
    (void)CheckDlgItem(dialog, DispersionNoneRadio, width == 0 ? 1 : 0);
    (void)CheckDlgItem(dialog, DispersionOneRadio, width == 1 ? 1 : 0);
    (void)CheckDlgItem(dialog, DispersionTwoRadio, width == 2 ? 1 : 0);
}

void DispersionStore(HWND dialog, ResultTable& t)
{
    TitleFrameStore(dialog, t);
    SetBit(t.Profile[21], ChartCountsColumn, IsDlgItemChecked(dialog, DispersionCountsCheck) != 0);
    SetBit(t.Profile[21], ChartMeansColumn, IsDlgItemChecked(dialog, DispersionMeansCheck) != 0);
    SetBit(t.Profile[21], ChartDeviationsColumn, IsDlgItemChecked(dialog, DispersionDeviationsCheck) != 0);
    // With neither Two nor One checked the width becomes 0, which is also what the None button
    // stands for.
    MeansDispersionWidth() = IsDlgItemChecked(dialog, DispersionTwoRadio) ? 2 : IsDlgItemChecked(dialog, DispersionOneRadio) ? 1 : 0;
}

} // namespace


// Without a current result the commands go unanswered, Cancel included, so EditProfileOptions
// checks for one before opening the dialog.
platform::INT_PTR ProfileOptionsDialogProc(HWND dialog, platform::UINT message, platform::WPARAM wParam, platform::LPARAM)
{
    ResultTable* t = CurrentResult();
    if (message == platform::WM_INITDIALOG)
    {
        if (t)
            ProfileInit(dialog, *t);
        // Returning 1 leaves the first keyboard focus to Windows.
        return 1;
    }
    if (message != platform::WM_COMMAND || !t)
        return 0;
    const int id = platform::LOWORD(wParam);
    switch (id)
    {
    case ProfileValuesCheck:
    case ProfileExtremesRadio:
    case ProfileFixedRadio: ProfileEnable(dialog); return 1;
    case platform::IDOK:
        ProfileStore(dialog, *t);
        (void)platform::EndDialog(dialog, 1);
        return 1;
    case ProfileColoursButton:
    // Closes with the button's id and without ProfileStore, so what was changed in the dialog is
    // dropped before the next dialog opens.
    case ProfileFontsButton: (void)platform::EndDialog(dialog, id); return 1;
    case platform::IDCANCEL: (void)platform::EndDialog(dialog, 2); return 1;
    default: return 0;
    }
}

platform::INT_PTR DispersionOptionsDialogProc(HWND dialog, platform::UINT message, platform::WPARAM wParam, platform::LPARAM)
{
    ResultTable* t = CurrentResult();
    if (message == platform::WM_INITDIALOG)
    {
        if (t)
            DispersionInit(dialog, *t);
        return 1;
    }
    if (message != platform::WM_COMMAND || !t)
        return 0;
    const int id = platform::LOWORD(wParam);
    switch (id)
    {
    case platform::IDOK:
    case DispersionColoursButton:
    case DispersionFontsButton:
        // Here the colours and fonts buttons store the settings too, unlike in the profile dialog.
        // Their ids 3 and 4 differ from the 1 of OK and the 2 of Cancel, so the caller can tell
        // the four ends apart.
        DispersionStore(dialog, *t);
        (void)platform::EndDialog(dialog, id == platform::IDOK ? 1 : id);
        return 1;
    case platform::IDCANCEL: (void)platform::EndDialog(dialog, 2); return 1;
    default: return 0;
    }
}

int EditProfileOptions()
{
    if (!CurrentResult())
        return 0;
    const platform::INT_PTR end = RunModalDialog(ProfileOptionsTemplate, ProfileOptionsDialogProc);
    if (end == ProfileColoursButton)
        RunColoursDialog();
    else if (end == ProfileFontsButton)
        RunFontsDialog();
    // Only OK counts as accepted; leaving by colours or fonts gives 0, in keeping with nothing
    // having been stored.
    LastDialogOk() = end == 1;
    return end == 1 ? 1 : 0;
}

int EditDispersionOptions()
{
    if (!CurrentResult())
        return 0;
    const platform::INT_PTR end = RunModalDialog(DispersionOptionsTemplate, DispersionOptionsDialogProc);
    if (end == DispersionColoursButton)
    {
        RunColoursDialog();
        RunFontsDialog();
    }
    else if (end == DispersionFontsButton)
        // "Polices..." opens the font of the chart's labels.
        (void)ChooseFontForSlot(ChartLabelFontSlot);
    // Ends 1, 3 and 4 are accepted because the settings were stored on each of them. The second
    // test keeps out zero and negative results, which are no choice of the user.
    const bool accepted = end != 2 && end > 0;
    LastDialogOk() = accepted;
    return accepted ? 1 : 0;
}

// The chart type alone decides, so tables of other kinds are served as well. With nothing
// installed before, next is null and the answer is false.
bool TwoCriteriaChartDialogs::EditOptions(ResultTable& table)
{
    if (table.ChartType() == TwoCriteriaChart)
        return RunTwoCriteriaOptionsDialog(table.Kind) == 1;
    return next != nullptr && next->EditOptions(table);
}

bool TwoCriteriaChartDialogs::EditDimensions(ResultTable& table)
{
    if (table.ChartType() == TwoCriteriaChart)
        return RunTwoCriteriaDimensionsDialog(table.Kind) == 1;
    return next != nullptr && next->EditDimensions(table);
}

void TwoCriteriaChartDialogs::InstallInFront()
{
    // A second call must not make next point to this very object, or a chart of another type would
    // send EditOptions round without end.
    if (ChartOptionDialogs* installed = Service<ChartOptionDialogs>::Find(); installed != this)
    {
        next = installed;
        Service<ChartOptionDialogs>::Install(this);
    }
}

} // namespace quorin

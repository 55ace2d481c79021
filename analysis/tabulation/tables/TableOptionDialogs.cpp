/*
 * Runs the dialogs that choose which statistics a result table computes and what its cells show.
 * Flat and cross tables each have a tests dialog and a values dialog, and all follow one pattern:
 * init copies the table's fields into the controls, the command step keeps radios and enabled
 * states consistent, and store writes them back on OK. Arrays pair each radio with a content
 * value, and shared templates check, choose and read them. The tests and values dialogs of a cross
 * table write the same content mode, so each takes care to keep a choice made in the other.
 */
#include "analysis/tabulation/tables/TableOptionDialogs.h"

#include "analysis/document/questionnaire/QuestionLists.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/dialogs/DialogLauncher.h"
#include "analysis/shell/draw/ResourcePictures.h"
#include "analysis/shell/messages/Messages.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/tabulation/ResultTable.h"
#include "analysis/tabulation/counting/CountingPass.h"
#include "analysis/tabulation/tables/CrossTable.h"
#include "analysis/tabulation/tables/FlatTable.h"
#include "analysis/tabulation/tables/RowSharesDialog.h"
#include "analysis/tabulation/tables/SignificanceCombos.h"
#include "analysis/tabulation/tables/TableDialogRun.h"
#include "core/que/QuestionnaireRecords.h"
#include "platform/controls/ControlSupport.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Messages.h"
#include "platform/win/Paint.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <array>
#include <initializer_list>

namespace quorin
{

namespace
{

using platform::HWND;

constexpr int EmptyCategoryMessage = 1022;
// Screen string numbers for the label of the extra test box: kind 4 shows the first and kind 2 the
// second.
constexpr int CronbachLabel = 12124;
constexpr int OddsRatioLabel = 15100;
// The confidence levels of the flat table's intervals.
constexpr int IntervalLevels = 2;
constexpr int OrderedQuestionType = 3;

// A value radio and the content it stands for.
struct ContentRadio
{
    int control;
    // A cell content for the radio arrays, but a statistics bit for FlatTestBoxes.
    int content;
};

// In the order OK reads them: the last checked wins.
constexpr std::array<ContentRadio, 5> CrossTestRadios{{{CrossContributionsRadio, CrossContributions},
                                                       {CrossDeviationsRadio, CrossDeviations},
                                                       {CrossExpectedRadio, CrossExpected},
                                                       {CrossSharesRadio, CrossShares},
                                                       {CrossCountsRadio, CrossCounts}}};
constexpr std::array<ContentRadio, 6> FlatTestRadios{{{FlatIntervalsRadio, FlatIntervals},
                                                      {FlatContributionsRadio, FlatContributions},
                                                      {FlatDeviationsRadio, FlatDeviations},
                                                      {FlatExpectedRadio, FlatExpected},
                                                      {FlatSharesRadio, FlatShares},
                                                      {FlatFrequenciesRadio, FlatFrequencies}}};
// CrossCounts appears here and in CrossTestRadios, while the percentages and mean ranks appear
// only here; a content set in one cross dialog may thus have no radio in the other.
constexpr std::array<ContentRadio, 5> CrossValueRadios{{{CrossValueRankRadio, CrossMeanRanks},
                                                        {CrossValueCountsRadio, CrossCounts},
                                                        {CrossValueRowRadio, CrossRowPercent},
                                                        {CrossValueColumnRadio, CrossColumnPercent},
                                                        {CrossValueTotalRadio, CrossTotalPercent}}};
// The test boxes of the flat dialog and their bits.
constexpr std::array<ContentRadio, 6> FlatTestBoxes{{{FlatChiSquareCheck, TestChiSquare},
                                                     {FlatOtherRadio, TestOtherDistribution},
                                                     {FlatMinMaxCheck, TestMinMax},
                                                     {FlatMeanCheck, TestMean},
                                                     {FlatDeviationCheck, TestDeviation},
                                                     {FlatSumCheck, TestSum}}};

// The radio whose content is shown is checked; fallback when none is.
template <std::size_t N>
void CheckContentRadio(HWND dialog, const std::array<ContentRadio, N>& radios, int content, int fallback)
{
    // The first pass looks for a match among the radios other than the fallback; a match on the
    // fallback itself ends in the same check either way. CrossRowPercent in the cross tests dialog
    // matches none, so CrossCountsRadio is checked. A fallback of -1 names no control, so without
    // a match nothing gets checked.
    bool found = false;
    for (const ContentRadio& r : radios)
        if (r.content == content && r.control != fallback)
            found = true;
    for (const ContentRadio& r : radios)
        (void)CheckDlgItem(dialog, r.control, (found ? r.content == content : r.control == fallback) ? 1 : 0);
}

// The content of the last checked radio, or current when none is.
template <std::size_t N>
int CheckedContent(HWND dialog, const std::array<ContentRadio, N>& radios, int current)
{
    // Starting from current lets a dialog with no radio checked leave the content as it was.
    int content = current;
    for (const ContentRadio& r : radios)
        if (IsDlgItemChecked(dialog, r.control))
            content = r.content;
    return content;
}

// Choosing one value radio unchecks the others of its set.
template <std::size_t N>
bool ChooseContentRadio(HWND dialog, const std::array<ContentRadio, N>& radios, int id)
{
    // Membership is settled before anything is changed, since an id outside the set would
    // otherwise uncheck every radio.
    bool member = false;
    for (const ContentRadio& r : radios)
        member = member || r.control == id;
    if (!member)
        return false;
    for (const ContentRadio& r : radios)
        (void)CheckDlgItem(dialog, r.control, r.control == id ? 1 : 0);
    return true;
}

// Changes only the given bit and keeps the rest of the word: turning 4 off in 5 gives 1, turning 2
// on in 5 gives 7.
void SetBit(std::int32_t& word, int bit, bool on) { word = on ? (word | bit) : (word & ~bit); }

// Framing the significant cells needs the test: checking either checks both.
void CoupleTestAndFrame(HWND dialog, int id, int testBox, int frameBox)
{
    if ((id == testBox || id == frameBox) && IsDlgItemChecked(dialog, id))
    {
        (void)CheckDlgItem(dialog, testBox, 1);
        (void)CheckDlgItem(dialog, frameBox, 1);
    }
}

// The pointer refers to the record inside the survey document, and null means the index names no
// valid question, so callers test it.
const QuestionRecord* TableQuestion(int q)
{
    const SurveyDocument& doc = EngineSurvey();
    return IsValidQuestionIndex(doc, q) ? &doc.Question(q) : nullptr;
}

// ---- IDD_161_PARAMCROISES

void CrossTestsInit(HWND dialog, ResultTable& t)
{
    (void)CheckDlgItem(dialog, CrossFrameCheck, (t.DisplayFlags() & FrameSignificant) ? 1 : 0);
    (void)CheckDlgItem(dialog, CrossChiSquareCheck, (t.StatisticsFlags() & TestChiSquare) ? 1 : 0);
    // A percentage or mean rank has no radio here and shows as counts; CrossTestsStore takes this
    // into account.
    CheckContentRadio(dialog, CrossTestRadios, t.CellContentMode(), CrossCountsRadio);
    const int label = t.Kind == 4 ? CronbachLabel : t.Kind == 2 ? OddsRatioLabel : 0;
    for (int id : {static_cast<int>(CrossExtraCheck), static_cast<int>(CrossExtraFrame)})
        (void)ShowDlgItemIf(dialog, id, label != 0);
    // Without a label the box is also unchecked below, so OK cannot store TestExtra for kinds that
    // have no extra test.
    if (label != 0)
        SetDlgItemString(dialog, CrossExtraCheck, LoadScreenString(label));
    (void)CheckDlgItem(dialog, CrossExtraCheck, label != 0 && (t.StatisticsFlags() & TestExtra) ? 1 : 0);
}

bool CrossTestsCommand(HWND dialog, ResultTable&, int id)
{
    CoupleTestAndFrame(dialog, id, CrossChiSquareCheck, CrossFrameCheck);
    return ChooseContentRadio(dialog, CrossTestRadios, id);
}

bool CrossTestsStore(HWND dialog, ResultTable& t)
{
    // The word is rebuilt from nothing, so bits other than these two are dropped at OK.
    int tests = IsDlgItemChecked(dialog, CrossChiSquareCheck) ? TestChiSquare : 0;
    if (IsDlgItemChecked(dialog, CrossExtraCheck))
        tests |= TestExtra;
    t.StatisticsFlags() = tests;
    const int current = t.CellContentMode();
    const bool testContent = current == CrossContributions || current == CrossDeviations ||
                             current == CrossExpected || current == CrossShares;
    // A checked counts radio may only be the fallback from init. With CrossRowPercent it was
    // checked without the user choosing it, and the content stays; with CrossExpected it means the
    // user left the test contents, and the content becomes CrossCounts.
    if (IsDlgItemChecked(dialog, CrossCountsRadio))
    {
        // A percentage chosen in the values dialog stays.
        if (testContent)
            t.CellContentMode() = CrossCounts;
    }
    else
        t.CellContentMode() = CheckedContent(dialog, CrossTestRadios, current);
    SetBit(t.DisplayFlags(), FrameSignificant, IsDlgItemChecked(dialog, CrossFrameCheck) != 0);
    return true;
}

// ---- IDD_160_PARAMPLAT

bool FlatHasStatistics(const ResultTable& t)
{
    const SurveyDocument& doc = EngineSurvey();
    const int q = t.RowQuestion();
    // The plan's scratch table has no question: its defaults serve every one.
    if (!IsValidQuestionIndex(doc, q))
        return t.Source == nullptr;
    return IsNumericQuestion(doc, q) || IsScaleQuestion(doc, q);
}

void FlatApplyEnabling(HWND dialog)
{
    // Every state is derived afresh from the boxes, so this has to run after each change to them.
    // Defining the shares needs both the test and the other distribution; the level combo depends
    // only on the intervals radio.
    const bool test = IsDlgItemChecked(dialog, FlatChiSquareCheck) != 0;
    (void)EnableDlgItemIf(dialog, FlatEqualRadio, test);
    (void)EnableDlgItemIf(dialog, FlatOtherRadio, test);
    (void)EnableDlgItemIf(dialog, FlatDefineButton, test && IsDlgItemChecked(dialog, FlatOtherRadio));
    (void)EnableDlgItemIf(dialog, FlatLevelCombo, IsDlgItemChecked(dialog, FlatIntervalsRadio) != 0);
}

void FlatApplyVisibility(HWND dialog, const ResultTable& t)
{
    const bool statistics = FlatHasStatistics(t);
    for (int id : {FlatStatisticsFrame, FlatMinMaxCheck, FlatMeanCheck, FlatDeviationCheck, FlatSumCheck,
                   FlatNonResponseFrame, FlatIgnoreRadio, FlatZeroRadio})
    {
        (void)ShowDlgItemIf(dialog, id, statistics);
        // Clearing what is hidden keeps OK from storing test bits the user cannot see; the two
        // frames are only shown or hidden.
        if (!statistics && id != FlatStatisticsFrame && id != FlatNonResponseFrame)
            (void)CheckDlgItem(dialog, id, 0);
    }
    // The switch changes visibility alone: a hidden content radio keeps its check, so a content
    // chosen earlier survives OK with the options folded.
    const bool extended = FlatExtendedOptions();
    for (int id : {FlatContributionsRadio, FlatDeviationsRadio, FlatExpectedRadio, FlatSharesRadio, FlatEqualRadio,
                   FlatOtherRadio, FlatDefineButton})
        (void)ShowDlgItemIf(dialog, id, extended);
    (void)ShowDlgItemIf(dialog, FlatEqualLabel, !extended);
    FlatApplyEnabling(dialog);
}

void FlatTestsInit(HWND dialog, ResultTable& t)
{
    const int tests = t.StatisticsFlags();
    (void)CheckDlgItem(dialog, FlatChiSquareCheck, (tests & TestChiSquare) ? 1 : 0);
    (void)CheckDlgItem(dialog, FlatFrameCheck, (t.DisplayFlags() & FrameSignificant) ? 1 : 0);
    (void)CheckDlgItem(dialog, FlatIgnoreRadio, t.NonResponsesAsZero() == 0 ? 1 : 0);
    (void)CheckDlgItem(dialog, FlatZeroRadio, t.NonResponsesAsZero() == 1 ? 1 : 0);
    CheckContentRadio(dialog, FlatTestRadios, t.CellContentMode(), FlatFrequenciesRadio);
    // The chi-square box and the other-distribution radio are in the array for the store step but
    // are set apart here, the radio together with its equal-distribution partner.
    for (const ContentRadio& box : FlatTestBoxes)
        if (box.control != FlatChiSquareCheck && box.control != FlatOtherRadio)
            (void)CheckDlgItem(dialog, box.control, (tests & box.content) ? 1 : 0);
    (void)CheckDlgItem(dialog, FlatOtherRadio, (tests & TestOtherDistribution) ? 1 : 0);
    (void)CheckDlgItem(dialog, FlatEqualRadio, (tests & TestOtherDistribution) ? 0 : 1);
    FillThresholdCombo(dialog, FlatLevelCombo, IntervalLevels);
    // Runs after all checks are set: it clears hidden ones and derives the enabled states from the
    // rest.
    FlatApplyVisibility(dialog, t);
}

bool FlatTestsCommand(HWND dialog, ResultTable& t, int id)
{
    switch (id)
    {
    case FlatMoreButton:
        // The button's picture depends on this switch, so it is invalidated below to make
        // WM_DRAWITEM come again.
        FlatExtendedOptions() = !FlatExtendedOptions();
        FlatApplyVisibility(dialog, t);
        (void)platform::InvalidateRect(platform::GetDlgItem(dialog, FlatMoreButton), nullptr, true);
        return true;
    case FlatDefineButton: (void)EditRowShares(); return true;
    case FlatEqualRadio:
    case FlatOtherRadio:
        (void)CheckDlgItem(dialog, FlatEqualRadio, id == FlatEqualRadio ? 1 : 0);
        (void)CheckDlgItem(dialog, FlatOtherRadio, id == FlatOtherRadio ? 1 : 0);
        break;
    case FlatIgnoreRadio:
    case FlatZeroRadio:
        (void)CheckDlgItem(dialog, FlatIgnoreRadio, id == FlatIgnoreRadio ? 1 : 0);
        (void)CheckDlgItem(dialog, FlatZeroRadio, id == FlatZeroRadio ? 1 : 0);
        break;
    default:
        // Ticking the frame box can tick the test box as well, which is why the enabling below is
        // redone for these ids too.
        CoupleTestAndFrame(dialog, id, FlatChiSquareCheck, FlatFrameCheck);
        (void)ChooseContentRadio(dialog, FlatTestRadios, id);
        break;
    }
    FlatApplyEnabling(dialog);
    return true;
}

bool FlatTestsStore(HWND dialog, ResultTable& t)
{
    ReadThresholdCombo(dialog, FlatLevelCombo, IntervalLevels);
    int tests = 0;
    // Collects one bit per checked box; chi-square and mean, for instance, give TestChiSquare |
    // TestMean. The word is replaced as a whole, so the boxes hidden and cleared in
    // FlatApplyVisibility lose their bits.
    for (const ContentRadio& box : FlatTestBoxes)
        if (IsDlgItemChecked(dialog, box.control))
            tests |= box.content;
    t.StatisticsFlags() = tests;
    t.NonResponsesAsZero() = IsDlgItemChecked(dialog, FlatIgnoreRadio) ? 0 : 1;
    t.CellContentMode() = CheckedContent(dialog, FlatTestRadios, t.CellContentMode());
    SetBit(t.DisplayFlags(), FrameSignificant, IsDlgItemChecked(dialog, FlatFrameCheck) != 0);
    return true;
}

// ---- IDD_161_TOTCROISES

bool CrossValuesPercentChosen(HWND dialog)
{
    // The percentage of the total is left out, so cumulating is offered for row and column
    // percentages only.
    return IsDlgItemChecked(dialog, CrossValueRowRadio) || IsDlgItemChecked(dialog, CrossValueColumnRadio);
}

// Kinds 4, 5, 6, 15 and 19 have no mean rank and no percentage base; some
// have no row or column percentage either.
bool CrossValuesReducedKind(int kind) { return kind == 4 || kind == 5 || kind == 6 || kind == 15 || kind == 19; }

void CrossValuesApply(HWND dialog, const ResultTable& t)
{
    if (CrossValuesReducedKind(t.Kind))
        return;
    // Mean ranks need a column question of type 3; a table without a valid one gives null and
    // disables the radio.
    const QuestionRecord* column = TableQuestion(t.ColumnQuestion());
    (void)EnableDlgItemIf(dialog, CrossValueRankRadio, column && column->Type == OrderedQuestionType);
    (void)EnableDlgItemIf(dialog, CrossValueCumulateCheck, CrossValuesPercentChosen(dialog));
}

void CrossValuesInit(HWND dialog, ResultTable& t)
{
    // No fallback here: a content from the tests dialog, such as CrossExpected, leaves all five
    // radios unchecked.
    CheckContentRadio(dialog, CrossValueRadios, t.CellContentMode(), -1);
    (void)CheckDlgItem(dialog, CrossValueCitationsRadio, t.PercentageBase() == 1 ? 1 : 0);
    (void)CheckDlgItem(dialog, CrossValueObservationsRadio, t.PercentageBase() == 2 ? 1 : 0);
    (void)CheckDlgItem(dialog, CrossValueIntensityCheck, (t.DisplayFlags() & ShowIntensity) ? 1 : 0);
    (void)CheckDlgItem(dialog, CrossValueCumulateCheck, t.Cumulate() ? 1 : 0);
    (void)CheckDlgItem(dialog, CrossValueAlsoCountsCheck, (t.DisplayFlags() & AlsoShowCounts) ? 1 : 0);
    (void)CheckDlgItem(dialog, CrossValueNoPercentCheck, (t.DisplayFlags() & NoPercentSign) ? 1 : 0);
    if (CrossValuesReducedKind(t.Kind))
    {
        // Hidden base radios keep the checks set above, so OK writes the same base back. Kind 15
        // hides only this common set.
        for (int id : {CrossValueRankRadio, CrossValueBaseLabel, CrossValueCitationsRadio, CrossValueObservationsRadio})
            (void)HideDlgItem(dialog, id);
        if (t.Kind == 4 || t.Kind == 19)
            (void)HideDlgItem(dialog, CrossValueColumnRadio);
        if (t.Kind == 5 || t.Kind == 6)
            (void)HideDlgItem(dialog, CrossValueRowRadio);
    }
    CrossValuesApply(dialog, t);
}

bool CrossValuesCommand(HWND dialog, ResultTable& t, int id)
{
    if (id == CrossValueCitationsRadio || id == CrossValueObservationsRadio)
    {
        (void)CheckDlgItem(dialog, CrossValueCitationsRadio, id == CrossValueCitationsRadio ? 1 : 0);
        (void)CheckDlgItem(dialog, CrossValueObservationsRadio, id == CrossValueObservationsRadio ? 1 : 0);
        return true;
    }
    if (!ChooseContentRadio(dialog, CrossValueRadios, id))
        return false;
    // Moving from a row percentage to counts, say, has to disable the cumulate box.
    CrossValuesApply(dialog, t);
    return true;
}

bool CrossValuesStore(HWND dialog, ResultTable& t)
{
    t.Cumulate() = IsDlgItemChecked(dialog, CrossValueCumulateCheck) ? 1 : 0;
    // With neither radio checked the base keeps its value.
    if (IsDlgItemChecked(dialog, CrossValueCitationsRadio))
        t.PercentageBase() = 1;
    else if (IsDlgItemChecked(dialog, CrossValueObservationsRadio))
        t.PercentageBase() = 2;
    // With all radios unchecked the current content comes back, so CrossExpected set in the tests
    // dialog survives this OK.
    t.CellContentMode() = CheckedContent(dialog, CrossValueRadios, t.CellContentMode());
    SetBit(t.DisplayFlags(), ShowIntensity, IsDlgItemChecked(dialog, CrossValueIntensityCheck) != 0);
    SetBit(t.DisplayFlags(), AlsoShowCounts, IsDlgItemChecked(dialog, CrossValueAlsoCountsCheck) != 0);
    SetBit(t.DisplayFlags(), NoPercentSign, IsDlgItemChecked(dialog, CrossValueNoPercentCheck) != 0);
    return true;
}

// ---- IDD_160_TOTPLAT

void FlatValuesInit(HWND dialog, ResultTable& t)
{
    (void)CheckDlgItem(dialog, FlatValueCumulateCheck, t.Cumulate() ? 1 : 0);
    (void)CheckDlgItem(dialog, FlatValueObservationsRadio, t.PercentageBase() == 2 ? 1 : 0);
    (void)CheckDlgItem(dialog, FlatValueCitationsRadio, t.PercentageBase() == 1 ? 1 : 0);
    (void)CheckDlgItem(dialog, FlatValueIntensityCheck, (t.DisplayFlags() & ShowIntensity) ? 1 : 0);
    (void)HideDlgItem(dialog, FlatValueOptionsButton);
}

bool FlatValuesCommand(HWND dialog, ResultTable&, int id)
{
    if (id != FlatValueCitationsRadio && id != FlatValueObservationsRadio)
        return false;
    (void)CheckDlgItem(dialog, FlatValueCitationsRadio, id == FlatValueCitationsRadio ? 1 : 0);
    (void)CheckDlgItem(dialog, FlatValueObservationsRadio, id == FlatValueObservationsRadio ? 1 : 0);
    return true;
}

bool FlatValuesStore(HWND dialog, ResultTable& t)
{
    t.Cumulate() = IsDlgItemChecked(dialog, FlatValueCumulateCheck) ? 1 : 0;
    if (IsDlgItemChecked(dialog, FlatValueCitationsRadio))
        t.PercentageBase() = 1;
    else if (IsDlgItemChecked(dialog, FlatValueObservationsRadio))
        t.PercentageBase() = 2;
    SetBit(t.DisplayFlags(), ShowIntensity, IsDlgItemChecked(dialog, FlatValueIntensityCheck) != 0);
    return true;
}

bool IsFlatKind(int kind) { return kind == 1; }

// One null check for the four entry points below. LastDialogOk is cleared so that an earlier OK is
// not read as the outcome of this call.
int RunOnCurrent(int (*run)(ResultTable&))
{
    ResultTable* t = CurrentResult();
    if (t == nullptr)
    {
        LastDialogOk() = false;
        return 0;
    }
    return run(*t);
}

int RunFlatTests(ResultTable& t) { return RunTableDialog(FlatTestsTemplate, FlatTestsDialogProc, t); }
int RunFlatValues(ResultTable& t) { return RunTableDialog(FlatValuesTemplate, FlatValuesDialogProc, t); }
int RunCrossValues(ResultTable& t) { return RunTableDialog(CrossValuesTemplate, CrossValuesDialogProc, t); }

// A table whose count record marks an empty category cannot be tested.
int RunCrossTests(ResultTable& t)
{
    // The null test comes first, as a table without a count record has no stats to read and goes
    // straight to the dialog. The marker is compared exactly, so only -1.0 refuses.
    if (t.Source != nullptr && t.Source->stats[0] == -1.0)
    {
        (void)ShowMessage(EmptyCategoryMessage, 1);
        LastDialogOk() = false;
        return 0;
    }
    return RunTableDialog(CrossTestsTemplate, CrossTestsDialogProc, t);
}

} // namespace

bool& FlatExtendedOptions()
{
    // One value for the whole program, off at start; it keeps its state from one opening of the
    // dialog to the next.
    static bool extended = false;
    return extended;
}

bool HasTableOptionDialogs(int kind)
{
    return kind == 1 || kind == 2 || kind == 4 || kind == 5 || kind == 6 || kind == 15 || kind == 19;
}

bool HasDefaultOptionDialogs(int kind)
{
    // Kind 3 is added here alone: EditTestOptions and EditValueOptions accept it and, as it is not
    // flat, open the cross dialogs.
    return HasTableOptionDialogs(kind) || kind == 3;
}

platform::INT_PTR CrossTestsDialogProc(HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                       platform::LPARAM lParam)
{
    return RunTableDialogStep(dialog, message, wParam, lParam, CrossTestsInit, CrossTestsCommand, CrossTestsStore);
}

platform::INT_PTR FlatTestsDialogProc(HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                      platform::LPARAM lParam)
{
    // The "O+" button shows whether the extended options are on.
    if (message == platform::WM_DRAWITEM && lParam != 0)
    {
        // Owner-drawn items are answered here, before the common step: 0 leaves another control's
        // item unhandled, 1 says the button is drawn.
        const auto* item = reinterpret_cast<const platform::DRAWITEMSTRUCT*>(lParam);
        if (static_cast<int>(item->CtlID) != FlatMoreButton)
            return 0;
        DrawStateIcon(*item, FlatExtendedOptions());
        return 1;
    }
    return RunTableDialogStep(dialog, message, wParam, lParam, FlatTestsInit, FlatTestsCommand, FlatTestsStore);
}

platform::INT_PTR CrossValuesDialogProc(HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                        platform::LPARAM lParam)
{
    return RunTableDialogStep(dialog, message, wParam, lParam, CrossValuesInit, CrossValuesCommand,
                              CrossValuesStore);
}

platform::INT_PTR FlatValuesDialogProc(HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                       platform::LPARAM lParam)
{
    return RunTableDialogStep(dialog, message, wParam, lParam, FlatValuesInit, FlatValuesCommand, FlatValuesStore);
}

// These four work on the current table and check only that there is one, so the caller has to pick
// the dialog that fits its kind.
int EditCrossTestOptions() { return RunOnCurrent(RunCrossTests); }
int EditFlatTestOptions() { return RunOnCurrent(RunFlatTests); }
int EditCrossValueOptions() { return RunOnCurrent(RunCrossValues); }
int EditFlatValueOptions() { return RunOnCurrent(RunFlatValues); }

int EditTestOptions(ResultTable& table)
{
    // The table comes from the caller instead of the current result. A kind outside the list
    // returns 0 before anything opens and leaves LastDialogOk as it was.
    if (!HasDefaultOptionDialogs(table.Kind))
        return 0;
    return IsFlatKind(table.Kind) ? RunFlatTests(table) : RunCrossTests(table);
}

int EditValueOptions(ResultTable& table)
{
    if (!HasDefaultOptionDialogs(table.Kind))
        return 0;
    // Unlike the cross tests, the values dialogs open even when the count record marks an empty
    // category.
    return IsFlatKind(table.Kind) ? RunFlatValues(table) : RunCrossValues(table);
}

} // namespace quorin

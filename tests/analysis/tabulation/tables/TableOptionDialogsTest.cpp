/*
 * Runs the dialogs that choose the tests, cell contents and percentage base of cross and flat
 * tables, and checks which fields of the current result they write. A test prepares a result,
 * queues a step that inspects and clicks controls, then calls an Edit function, which returns 1
 * after OK and 0 after Cancel or a refusal. The step comes first because the call lasts until the
 * dialog closes; its lambda fills locals that are read afterwards. The dialogs store options
 * without computing cells, so ComputeResultTable has to follow where displayed values are checked.
 */
#include "tests/analysis/tabulation/TabulationTestSupport.h"
#include "tests/analysis/tabulation/DialogSteps.h"
#include "tests/analysis/tabulation/TableHelpers.h"

#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/dialogs/DialogLauncher.h"
#include "analysis/tabulation/tables/CrossTable.h"
#include "analysis/tabulation/tables/FlatTable.h"
#include "analysis/tabulation/tables/TableOptionDialogs.h"
#include "platform/controls/StandardControls.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Display.h"
#include "platform/win/Input.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <functional>

using namespace quorin;
using platform::HWND;

class TableOptionDialogsTest : public TabulationFixture
{
protected:
    void SetUp() override
    {
        TabulationFixture::SetUp();
        // The headless display must be in place before the controls are registered and a dialog
        // opens; Headless() relies on it for its cast.
        platform::SetDisplay(std::make_unique<platform::HeadlessDisplay>());
        ASSERT_TRUE(platform::RegisterStandardControls());
        // One question for each situation the dialogs tell apart: closed, ordered with two ranks,
        // and numeric. They decide which controls are shown or enabled.
        closed = AddQuestion({.type = 1, .name = "A", .categories = "a1;a2", .categoryCount = 2});
        ordered = AddQuestion({.type = 3, .name = "O", .categories = "o1;o2", .categoryCount = 2, .maxAnswers = 2});
        numeric = AddQuestion({.type = 4, .name = "N", .categoryCount = 1, .numberKind = 4});
        Open();
        // Both records of a1 cite o1 and o2, in opposite ranks, and a2 cites o2 alone. The last
        // test takes its percentage from these answers.
        Append({{1}, {1, 2}, Number(3)});
        Append({{2}, {2, 0}, Number(5)});
        Append({{1}, {2, 1}, Number(4)});
    }
    void TearDown() override
    {
        // The extended view is remembered after the dialog closes, so it is switched off here.
        // Otherwise the next flat dialog would open with the extra controls already shown.
        FlatExtendedOptions() = false;
        TabulationFixture::TearDown();
    }
    platform::HeadlessDisplay& Headless() { return static_cast<platform::HeadlessDisplay&>(platform::GetDisplay()); }
    void Step(std::function<void(HWND)> act, int command) { QueueDialogStep(std::move(act), command); }
    // A click: the box takes the state, then the dialog hears of it.
    static void Click(HWND dialog, int id, int state = 1)
    {
        (void)CheckDlgItem(dialog, id, state);
        (void)platform::SendMessage(dialog, platform::WM_COMMAND, static_cast<platform::WPARAM>(id), 0);
    }
    static bool Visible(HWND dialog, int id) { return platform::IsWindowVisible(platform::GetDlgItem(dialog, id)); }

    // A result of the kind made current, with the given options.
    ResultTable& Current(int kind, int content, int tests = 0, int display = 0)
    {
        ResultTable& t = NewResultTable(kind);
        t.CellContentMode() = content;
        t.StatisticsFlags() = tests;
        t.DisplayFlags() = display;
        return t;
    }

    int closed = 0, ordered = 0, numeric = 0;
};

TEST_F(TableOptionDialogsTest, CrossTestsKeepAPercentageAndResetATestContent)
{
    struct Case
    {
        int kind;
        int content;
        int radio; // checked before OK (0: as opened)
        int expected;
    };
    const Case cases[] = {
        // "Citations / pourcentages" keeps a percentage chosen in the values dialog.
        {2, CrossRowPercent, 0, CrossRowPercent},
        {2, CrossRowPercent, CrossCountsRadio, CrossRowPercent},
        // A test content is shown by its radio; going back to counts gives 1.
        {2, CrossShares, 0, CrossShares},
        {2, CrossShares, CrossCountsRadio, CrossCounts},
        {4, CrossCounts, CrossDeviationsRadio, CrossDeviations},
        {2, CrossColumnPercent, CrossExpectedRadio, CrossExpected},
    };
    for (const Case& c : cases)
    {
        ResultTable& t = Current(c.kind, c.content);
        // Copied into a local so that the lambda can take the value itself instead of depending on
        // the loop variable.
        const int radio = c.radio;
        bool sharesShown = false;
        Step(
            [&sharesShown, radio](HWND d) {
                // Read before the click, since choosing another radio would uncheck this one. It
                // tells whether the dialog opened on the content already in the result.
                sharesShown = IsDlgItemChecked(d, CrossSharesRadio) != 0;
                if (radio != 0)
                    Click(d, radio);
            },
            platform::IDOK);
        ASSERT_EQ(EditCrossTestOptions(), 1);
        EXPECT_TRUE(LastDialogOk());
        // The counts radio leaves CrossRowPercent alone because that is not a test content, but
        // turns CrossShares into CrossCounts. The deviations and expected radios replace whatever
        // was there.
        EXPECT_EQ(t.CellContentMode(), c.expected) << "kind " << c.kind << " content " << c.content;
        EXPECT_EQ(sharesShown, c.content == CrossShares);
    }
}

TEST_F(TableOptionDialogsTest, CrossTestsExtraBoxFollowsTheKind)
{
    struct Case
    {
        int kind;
        bool shown;
        std::string label;
    };
    const Case cases[] = {{2, true, "Tests (Odd-Ratio, Cramer)"},
                          {4, true, "Coefficient Alpha de Cronbach"},
                          {3, false, ""},
                          {5, false, ""}};
    for (const Case& c : cases)
    {
        // Both flags are set at the start, so the kinds without the extra box show that OK drops
        // TestExtra and keeps TestChiSquare.
        ResultTable& t = Current(c.kind, CrossCounts, TestExtra | TestChiSquare);
        bool shown = false, frameShown = false, checked = false;
        std::string label;
        Step(
            [&](HWND d) {
                shown = Visible(d, CrossExtraCheck);
                frameShown = Visible(d, CrossExtraFrame);
                checked = IsDlgItemChecked(d, CrossExtraCheck) != 0;
                (void)GetDlgItemString(d, CrossExtraCheck, &label, 128);
            },
            platform::IDOK);
        ASSERT_EQ(EditCrossTestOptions(), 1);
        EXPECT_EQ(shown, c.shown) << "kind " << c.kind;
        EXPECT_EQ(frameShown, c.shown) << "kind " << c.kind;
        // A hidden box is also unchecked, although its flag is set in the result. That is why OK
        // stores the flag as cleared.
        EXPECT_EQ(checked, c.shown);
        // The label is compared for kinds 2 and 4, where the same control serves two different
        // measures; a hidden box has no label worth checking.
        if (c.shown)
        {
            EXPECT_EQ(Utf8(label), c.label);
        }
        // OK rebuilds the tests: the hidden box clears 2048.
        EXPECT_EQ(t.StatisticsFlags(), c.shown ? (TestExtra | TestChiSquare) : TestChiSquare) << "kind " << c.kind;
    }
}

TEST_F(TableOptionDialogsTest, CrossTestsFramingNeedsTheChiSquare)
{
    // Starts without any test but with another display bit, so the test can tell bits the dialog
    // adds from those it must leave alone.
    ResultTable& t = Current(2, CrossCounts, 0, ShowIntensity);
    bool testChecked = false;
    Step(
        [&testChecked](HWND d) {
            // Only the framing box is clicked. The dialog checks the chi-square itself, since
            // cells are framed according to that test.
            Click(d, CrossFrameCheck);
            testChecked = IsDlgItemChecked(d, CrossChiSquareCheck) != 0;
        },
        platform::IDOK);
    ASSERT_EQ(EditCrossTestOptions(), 1);
    EXPECT_TRUE(testChecked);
    EXPECT_EQ(t.StatisticsFlags(), TestChiSquare);
    EXPECT_EQ(t.DisplayFlags(), ShowIntensity | FrameSignificant) << "the other display bits stay";
    // Unchecking the chi-square leaves the framing as the user set it.
    Step([](HWND d) { Click(d, CrossFrameCheck, 0); }, platform::IDOK);
    // The second dialog starts from what the first one stored. Clearing the framing box removes
    // FrameSignificant and leaves the chi-square it had switched on.
    ASSERT_EQ(EditCrossTestOptions(), 1);
    EXPECT_EQ(t.StatisticsFlags(), TestChiSquare);
    EXPECT_EQ(t.DisplayFlags(), ShowIntensity);
    // Cancel changes nothing.
    Step([](HWND d) { Click(d, CrossContributionsRadio); Click(d, CrossChiSquareCheck, 0); }, platform::IDCANCEL);
    // Two controls were changed before Cancel, yet both the flags and the content keep the values
    // of the previous OK.
    EXPECT_EQ(EditCrossTestOptions(), 0);
    EXPECT_FALSE(LastDialogOk());
    EXPECT_EQ(t.StatisticsFlags(), TestChiSquare);
    EXPECT_EQ(t.CellContentMode(), CrossCounts);
}

TEST_F(TableOptionDialogsTest, CrossTestsRefuseATableWithAnEmptyCategory)
{
    ResultTable& t = OpenCross(closed, ordered);
    // A first statistic of -1 stands for a table that cannot be tested, here because of an empty
    // category. The dialog must then not open.
    t.Source->stats[0] = -1.0;
    t.StatisticsFlags() = TestChiSquare;
    // Set to true beforehand so that the check below proves the refusal clears it.
    LastDialogOk() = true;
    // Empties the log, so that the count of one box refers to this refusal and not to earlier
    // messages.
    platform::ClearMessageBoxLog();
    bool opened = false;
    // Would end the dialog if one opened.
    Step([&opened](HWND) { opened = true; }, platform::IDCANCEL);
    // This 0 comes from the refusal. The one further down comes from Cancel in a dialog that did
    // open, and the opened variable tells the two apart.
    EXPECT_EQ(EditCrossTestOptions(), 0);
    EXPECT_FALSE(LastDialogOk());
    EXPECT_FALSE(opened);
    const auto boxes = platform::GetMessageBoxLog();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(Utf8(boxes[0].text),
              "Une modalité au moins n'a aucun effectif et doit être supprimée avant d'analyser le tableau.");
    EXPECT_EQ(t.StatisticsFlags(), TestChiSquare);
    // The queued step is spent by a dialog that does open.
    t.Source->stats[0] = 0.0;
    EXPECT_EQ(EditCrossTestOptions(), 0);
    EXPECT_TRUE(opened);
}

TEST_F(TableOptionDialogsTest, FlatTestsOfAClosedQuestionHideTheStatistics)
{
    ResultTable& t = OpenFlat(closed);
    // Sets the four statistics that a closed question does not offer, so that their clearing on OK
    // can be seen.
    t.StatisticsFlags() = TestMinMax | TestMean | TestDeviation | TestSum;
    t.NonResponsesAsZero() = 0;
    // Both start as true, so a step that did not run would fail the checks below.
    bool statisticsShown = true, nonResponsesShown = true;
    Step(
        [&](HWND d) {
            statisticsShown = Visible(d, FlatMeanCheck) || Visible(d, FlatStatisticsFrame);
            nonResponsesShown = Visible(d, FlatIgnoreRadio) || Visible(d, FlatNonResponseFrame);
            // The one click made here: the chi-square flag and the framing bit checked at the end
            // both come from it.
            Click(d, FlatChiSquareCheck);
        },
        platform::IDOK);
    ASSERT_EQ(EditFlatTestOptions(), 1);
    EXPECT_FALSE(statisticsShown);
    EXPECT_FALSE(nonResponsesShown);
    EXPECT_EQ(t.StatisticsFlags(), TestChiSquare) << "the hidden boxes store 0";
    // OK stores 1 unless the "Ignorer" radio is checked. As it is hidden here, the 0 set before
    // the dialog turns into 1.
    EXPECT_EQ(t.NonResponsesAsZero(), 1) << "\"Ignorer\" hidden and unchecked";
    EXPECT_EQ(t.DisplayFlags() & FrameSignificant, FrameSignificant) << "the test checks the framing";
}

TEST_F(TableOptionDialogsTest, FlatTestsOfANumericQuestionWriteEveryBox)
{
    ResultTable& t = OpenFlat(numeric);
    t.StatisticsFlags() = TestMean;
    t.NonResponsesAsZero() = 1;
    bool meanChecked = false, zeroChecked = false, levelEnabled = true;
    Step(
        [&](HWND d) {
            meanChecked = IsDlgItemChecked(d, FlatMeanCheck) != 0;
            zeroChecked = IsDlgItemChecked(d, FlatZeroRadio) != 0;
            // Read before the intervals radio is clicked, while the content is still another one.
            levelEnabled = IsDlgItemEnabled(d, FlatLevelCombo) != 0;
            Click(d, FlatSumCheck);
            Click(d, FlatMinMaxCheck);
            // Moves the choice away from the zero radio found checked at opening, so
            // NonResponsesAsZero goes from 1 to 0.
            Click(d, FlatIgnoreRadio);
            Click(d, FlatIntervalsRadio);
        },
        platform::IDOK);
    ASSERT_EQ(EditFlatTestOptions(), 1);
    EXPECT_TRUE(meanChecked);
    EXPECT_TRUE(zeroChecked);
    EXPECT_FALSE(levelEnabled) << "the level goes with the intervals";
    // TestMean was not clicked: its box was already checked from the flags and is written back
    // with the two new ones.
    EXPECT_EQ(t.StatisticsFlags(), TestMean | TestSum | TestMinMax);
    EXPECT_EQ(t.NonResponsesAsZero(), 0);
    EXPECT_EQ(t.CellContentMode(), FlatIntervals);
}

TEST_F(TableOptionDialogsTest, FlatTestsExtendedSwitchShowsTheOtherContentsAndDistribution)
{
    ResultTable& t = OpenFlat(closed);
    t.CellContentMode() = FlatFrequencies;
    // A snapshot of four controls, taken at opening, after the extended switch and after the
    // choices. Comparing them shows which action changed what.
    struct Seen
    {
        bool contributions, otherDistribution, label, defineEnabled;
    };
    Seen off{}, on{}, chosen{};
    auto look = [](HWND d) {
        return Seen{Visible(d, FlatContributionsRadio), Visible(d, FlatOtherRadio), Visible(d, FlatEqualLabel),
                    IsDlgItemEnabled(d, FlatDefineButton) != 0};
    };
    Step(
        [&](HWND d) {
            // The extended view is off at this point, which the expectations on the first snapshot
            // depend on.
            off = look(d);
            (void)platform::SendMessage(d, platform::WM_COMMAND, FlatMoreButton, 0);
            on = look(d);
            // The button that defines a distribution needs a test and a distribution other than
            // the equal one. Both are clicked before the last snapshot, while the second one was
            // taken with neither.
            Click(d, FlatChiSquareCheck);
            Click(d, FlatOtherRadio);
            Click(d, FlatSharesRadio);
            chosen = look(d);
        },
        platform::IDOK);
    ASSERT_EQ(EditFlatTestOptions(), 1);
    EXPECT_FALSE(off.contributions);
    EXPECT_FALSE(off.otherDistribution);
    EXPECT_TRUE(off.label);
    EXPECT_TRUE(on.contributions);
    EXPECT_TRUE(on.otherDistribution);
    EXPECT_FALSE(on.label);
    EXPECT_FALSE(on.defineEnabled) << "no test yet";
    EXPECT_TRUE(chosen.defineEnabled);
    EXPECT_TRUE(FlatExtendedOptions()) << "kept after the dialog";
    EXPECT_EQ(t.StatisticsFlags(), TestChiSquare | TestOtherDistribution);
    EXPECT_EQ(t.CellContentMode(), FlatShares);
    // The next opening shows the extended options at once.
    Step([&](HWND d) { on = look(d); }, platform::IDCANCEL);
    // Returns 0 because of Cancel, but the step has refilled the snapshot, which now describes the
    // second opening.
    EXPECT_EQ(EditFlatTestOptions(), 0);
    EXPECT_TRUE(on.contributions);
}

TEST_F(TableOptionDialogsTest, CrossValuesHideWhatTheKindLacks)
{
    struct Case
    {
        int kind;
        bool rank, row, column, base;
    };
    // Kind 2 offers everything. Kinds 4 and 19 have row percentages alone, 5 and 6 column
    // percentages alone, and 15 has both but no choice of base.
    const Case cases[] = {{2, true, true, true, true},    {4, false, true, false, false},
                          {19, false, true, false, false}, {15, false, true, true, false},
                          {5, false, false, true, false},  {6, false, false, true, false}};
    for (const Case& c : cases)
    {
        (void)Current(c.kind, CrossCounts);
        // Reuses the case type to collect what is visible; its kind is left at 0 and not compared.
        Case seen{};
        Step(
            [&seen](HWND d) {
                seen.rank = Visible(d, CrossValueRankRadio);
                seen.row = Visible(d, CrossValueRowRadio);
                seen.column = Visible(d, CrossValueColumnRadio);
                // The base counts as shown when both its radio and its label are visible, so
                // hiding just one of them would fail the kind 2 case.
                seen.base = Visible(d, CrossValueCitationsRadio) && Visible(d, CrossValueBaseLabel);
            },
            platform::IDCANCEL);
        EXPECT_EQ(EditCrossValueOptions(), 0);
        EXPECT_EQ(seen.rank, c.rank) << "kind " << c.kind;
        EXPECT_EQ(seen.row, c.row) << "kind " << c.kind;
        EXPECT_EQ(seen.column, c.column) << "kind " << c.kind;
        EXPECT_EQ(seen.base, c.base) << "kind " << c.kind;
    }
}

TEST_F(TableOptionDialogsTest, CrossValuesWriteContentBaseAndDisplay)
{
    // The mean rank needs an ordered question in column.
    for (const auto& [row, column, rankEnabled] :
         {std::tuple{closed, ordered, true}, std::tuple{ordered, closed, false}})
    {
        ResultTable& t = OpenCross(row, column);
        // Opens on counts, so that the cumulate box starts disabled and the click on a percentage
        // is seen to enable it.
        t.CellContentMode() = CrossCounts;
        t.PercentageBase() = 1;
        t.DisplayFlags() = FrameSignificant;
        bool rank = false, cumulateBefore = true, cumulateAfter = false;
        Step(
            [&](HWND d) {
                rank = IsDlgItemEnabled(d, CrossValueRankRadio) != 0;
                cumulateBefore = IsDlgItemEnabled(d, CrossValueCumulateCheck) != 0;
                // Comes before the click on the cumulate box, which is disabled until a percentage
                // is chosen.
                Click(d, CrossValueColumnRadio);
                cumulateAfter = IsDlgItemEnabled(d, CrossValueCumulateCheck) != 0;
                Click(d, CrossValueCumulateCheck);
                Click(d, CrossValueObservationsRadio);
                Click(d, CrossValueNoPercentCheck);
                Click(d, CrossValueIntensityCheck);
            },
            platform::IDOK);
        ASSERT_EQ(EditCrossValueOptions(), 1);
        EXPECT_EQ(rank, rankEnabled);
        EXPECT_FALSE(cumulateBefore) << "counts shown: nothing to cumulate";
        EXPECT_TRUE(cumulateAfter);
        EXPECT_EQ(t.CellContentMode(), CrossColumnPercent);
        // The observations radio stores 2 over the 1 set above; 1 is the citation base.
        EXPECT_EQ(t.PercentageBase(), 2);
        EXPECT_EQ(t.Cumulate(), 1);
        // FrameSignificant has no control in this step and was set beforehand, so finding it here
        // shows that the dialog replaces its own bits and keeps the rest.
        EXPECT_EQ(t.DisplayFlags(), FrameSignificant | NoPercentSign | ShowIntensity);
    }
}

TEST_F(TableOptionDialogsTest, FlatValuesWriteTheirThreeFields)
{
    ResultTable& t = OpenFlat(closed);
    // Base 2 must open the dialog with the observations radio checked; choosing citations then
    // stores 1.
    t.PercentageBase() = 2;
    t.Cumulate() = 0;
    t.DisplayFlags() = ShowIntensity | FrameSignificant;
    bool observations = false, optionsShown = true;
    Step(
        [&](HWND d) {
            observations = IsDlgItemChecked(d, FlatValueObservationsRadio) != 0;
            optionsShown = Visible(d, FlatValueOptionsButton);
            Click(d, FlatValueCitationsRadio);
            Click(d, FlatValueCumulateCheck);
            // Unchecks a box that the result had set. Its bit goes, while the framing bit beside
            // it stays.
            Click(d, FlatValueIntensityCheck, 0);
        },
        platform::IDOK);
    ASSERT_EQ(EditFlatValueOptions(), 1);
    EXPECT_TRUE(observations);
    // The options button stays hidden for this closed question.
    EXPECT_FALSE(optionsShown);
    EXPECT_EQ(t.PercentageBase(), 1);
    EXPECT_EQ(t.Cumulate(), 1);
    EXPECT_EQ(t.DisplayFlags(), FrameSignificant);
}

TEST_F(TableOptionDialogsTest, ChosenOptionsChangeTheComputedTable)
{
    ResultTable& t = OpenCross(closed, ordered);
    t.CellContentMode() = CrossCounts;
    // The base is the observations. Row a1 has 2 of them but 4 citations, so a cell count of 2
    // gives 100 % here and would give 50 % on citations.
    t.PercentageBase() = 2;
    ComputeResultTable();
    EXPECT_EQ(ResultCellText(t, 1, 1), "2");
    Step([](HWND d) { Click(d, CrossValueRowRadio); }, platform::IDOK);
    // EditValueOptions picks the dialog from the kind of the table, here the cross values dialog
    // whose row radio the step clicks.
    ASSERT_EQ(EditValueOptions(t), 1);
    ComputeResultTable();
    // Both observations of a1 cite o1.
    EXPECT_EQ(ResultCellText(t, 1, 1), "100%");
    // A kind without these dialogs opens none.
    ResultTable other;
    other.Kind = 7;
    // No step is queued for these calls, so a dialog that opened would find nothing to close it.
    // Both return 0 at once for kind 7.
    EXPECT_EQ(EditTestOptions(other), 0);
    EXPECT_EQ(EditValueOptions(other), 0);
}

/*
 * Tests the chi-square comparison of selected rows or columns, the command and dialog around it,
 * the dialog of reference shares, and Cronbach's alpha. Expected statistics are worked out again
 * in the test by a plain formula, so that the two calculations check each other. A helper fills a
 * result table and marks a selection in it; the functions without a table argument then work on
 * that current table. Dialogs are driven by steps queued on the headless display before the call
 * that opens them: a step reads the controls, then sends the closing command. Message boxes are
 * read back from a log, which has to be cleared between checks.
 */
#include "tests/analysis/tabulation/TabulationTestSupport.h"
#include "tests/support/StaticColour.h"

#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/tabulation/windows/AnalysisWindow.h"
#include "analysis/tabulation/tables/CompareDialog.h"
#include "analysis/document/answers/AnswerValues.h"
#include "analysis/tabulation/counting/CountingPass.h"
#include "analysis/tabulation/counting/SelectedRecordBlocks.h"
#include "analysis/tabulation/tables/DistributionComparison.h"
#include "analysis/tabulation/ResultTable.h"
#include "analysis/tabulation/tables/RowShares.h"
#include "analysis/tabulation/tables/RowSharesDialog.h"
#include "analysis/tabulation/windows/TableView.h"
#include "analysis/shell/draw/Colors.h"
#include "platform/controls/StandardControls.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/gdi/Geometry.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Display.h"
#include "platform/win/Input.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <cmath>
#include <functional>

using namespace quorin;
using platform::HWND;

namespace
{

// Pearson's chi-square of a table of counts, the textbook way.
double PearsonChiSquare(const std::vector<std::vector<double>>& counts)
{
    // The width is taken from the first row, so the table needs at least one row and no row may be
    // longer than the first.
    std::vector<double> rows(counts.size(), 0.0), columns(counts[0].size(), 0.0);
    double total = 0.0;
    for (std::size_t i = 0; i < counts.size(); i++)
        for (std::size_t j = 0; j < counts[i].size(); j++)
        {
            rows[i] += counts[i][j];
            columns[j] += counts[i][j];
            total += counts[i][j];
        }
    double x2 = 0.0;
    for (std::size_t i = 0; i < counts.size(); i++)
        for (std::size_t j = 0; j < counts[i].size(); j++)
        {
            // A row or column that adds up to zero would give an expected count of 0 and a
            // division of 0 by 0 below, so callers pass only tables whose margins are all
            // positive.
            double expected = rows[i] * columns[j] / total;
            x2 += (counts[i][j] - expected) * (counts[i][j] - expected) / expected;
        }
    return x2;
}

// A kind-2 table of the data counts with its margins; labels L1.. and K1...
ResultTable& CrossTableOf(const std::vector<std::vector<double>>& counts)
{
    // The table belongs to the result list, not to the caller, and becomes the one that
    // CompareSelectedDistributions and CompareSelection work on.
    ResultTable& t = NewResultTable(2);
    const int r = static_cast<int>(counts.size());
    const int c = static_cast<int>(counts[0].size());
    t.RowCount = r + 1;
    t.ColumnCount = c + 1;
    for (int i = 1; i <= r; i++)
        for (int j = 1; j <= c; j++)
        {
            // Cells, labels and headers count from 1 while the vectors count from 0, hence the
            // shift by one.
            const double v = counts[static_cast<std::size_t>(i - 1)][static_cast<std::size_t>(j - 1)];
            t.Cells[i][j] = v;
            // The margins are summed in place, which relies on the cells of a new table starting
            // at zero. For {{10, 20}, {30, 40}} row 1 ends with 30, column 1 with 40 and the
            // corner with 100.
            t.Cells[i][c + 1] += v;
            t.Cells[r + 1][j] += v;
            t.Cells[r + 1][c + 1] += v;
        }
    for (int i = 1; i <= r; i++)
        t.RowLabels[static_cast<std::size_t>(i)] = "L" + std::to_string(i);
    for (int j = 1; j <= c; j++)
        t.ColumnHeaders[static_cast<std::size_t>(j)] = "K" + std::to_string(j);
    t.RowLabels[static_cast<std::size_t>(r + 1)] = "TOTAL";
    t.ColumnHeaders[static_cast<std::size_t>(c + 1)] = "TOTAL";
    return t;
}

// Leaves exactly the given rows or columns marked. The marks are one array for both axes, so the
// same index means a row or a column depending on the axis.
void Select(ResultTable& t, int axis, std::vector<int> elements)
{
    // Clearing comes first: marks left by an earlier selection would otherwise be compared along
    // with the new ones.
    ResetTableSelection(t);
    t.SelectionAxis = axis;
    for (int e : elements)
        t.SelectionMarks[static_cast<std::size_t>(e)] = 1;
}

} // namespace

// Adds a display without a screen and a silent, logged message box to the tabulation fixture, so
// that dialogs can run to their end inside a test.
class DistributionComparisonTest : public TabulationFixture
{
protected:
    void SetUp() override
    {
        TabulationFixture::SetUp();
        // Every dialog step of these tests is queued on this display, and Display() relies on its
        // being of this exact type.
        platform::SetDisplay(std::make_unique<platform::HeadlessDisplay>());
        ASSERT_TRUE(platform::RegisterStandardControls());
        platform::SetMessageBoxEcho(false);
        // The log outlives a test, so it is emptied here for the box counts to start from zero.
        platform::ClearMessageBoxLog();
    }
    void TearDown() override
    {
        // The echo is a setting of the platform layer, not of the fixture, and is put back for the
        // tests that follow.
        platform::SetMessageBoxEcho(true);
        TabulationFixture::TearDown();
    }
    // The cast is unchecked; it holds because SetUp installs a HeadlessDisplay and no test here
    // replaces it.
    platform::HeadlessDisplay& Display() { return static_cast<platform::HeadlessDisplay&>(platform::GetDisplay()); }
    // Texts of the boxes logged since the last clearing, oldest first, converted to UTF-8 to match
    // the accented literals of this source.
    std::vector<std::string> Boxes()
    {
        std::vector<std::string> texts;
        for (const platform::MessageBoxRecord& r : platform::GetMessageBoxLog())
            texts.push_back(Utf8(r.text));
        return texts;
    }
    // Answers the comparison dialog with the command, remembering its text.
    void AnswerCompareDialog(int command)
    {
        // Must be called before the function that opens the dialog, since that function returns
        // only once the dialog has closed. The texts are copied to the fixture before the command
        // is sent, because the controls are gone afterwards.
        Display().QueueStep([this, command] {
            HWND dialog = platform::GetActiveWindow();
            (void)GetDlgItemString(dialog, CompareTextEdit, &dialogText, 2000);
            (void)GetDlgItemString(dialog, CompareTitleLabel, &dialogTitle, 200);
            (void)platform::SendMessage(dialog, platform::WM_COMMAND, static_cast<platform::WPARAM>(command), 0);
        });
    }
    // Kept from the last answered dialog until overwritten; a test that checks whether a dialog
    // opened has to clear dialogText first.
    std::string dialogText, dialogTitle;
};

// Each comparison is reduced to a table of two distributions over three categories, so the degrees
// are (2 - 1) x (3 - 1) = 2 in all the cases.
TEST_F(DistributionComparisonTest, TwoRowsOrColumnsOrOneAgainstTheSampleGiveTheirChiSquare)
{
    const std::vector<std::vector<double>> counts = {{10, 20, 5}, {30, 40, 15}, {12, 3, 9}};
    struct Case
    {
        int axis;
        std::vector<int> selected;
        std::vector<std::vector<double>> compared; // the 2 x n table the comparison amounts to
        const char* sentenceStart;
    };
    // A single row is compared with the margin row, which still includes it: for L2 the second
    // distribution starts with 10 + 30 + 12 = 52, not with 10 + 12 = 22.
    const Case cases[] = {
        {SelectionRows, {1, 3}, {{10, 20, 5}, {12, 3, 9}}, "La différence des répartitions entre 'L1' et 'L3' "},
        {SelectionRows, {2}, {{30, 40, 15}, {52, 63, 29}}, "La différence des répartitions entre 'L2' et l'ensemble "},
        {SelectionColumns, {1, 2}, {{10, 30, 12}, {20, 40, 3}}, "La différence des répartitions entre 'K1' et 'K2' "},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.sentenceStart);
        ResultTable& t = CrossTableOf(counts);
        Select(t, c.axis, c.selected);
        const DistributionComparison result = CompareDistributions(t);
        ASSERT_TRUE(result.compared);
        EXPECT_NEAR(result.chiSquare, PearsonChiSquare(c.compared), 1e-9);
        EXPECT_EQ(result.degrees, 2);
        // Searching backwards from position 0 can only match at the start, so this is a prefix
        // test.
        EXPECT_EQ(Utf8(result.sentence).rfind(c.sentenceStart, 0), 0u) << Utf8(result.sentence);
        EXPECT_NE(result.sentence.find("\r\n(chi2= "), std::string::npos);
        // The sentence closes with an empty line, so that whatever is appended to the notes after
        // it starts apart.
        EXPECT_EQ(result.sentence.substr(result.sentence.size() - 4), "\r\n\r\n");
    }
    // The 2 x 2 table of the cross-table checks: the two rows give the table's own chi-square.
    ResultTable& square = CrossTableOf({{10, 20}, {30, 40}});
    // Expected counts are 12, 18, 28 and 42, each 2 away from the real one: 4/12 + 4/18 + 4/28 +
    // 4/42 = 0.79365.
    Select(square, SelectionRows, {1, 2});
    EXPECT_NEAR(CompareDistributions(square).chiSquare, 0.79365079365, 1e-9);
}

// A category that neither element has would get an expected count of 0 and a division by zero, so
// the whole comparison is given up rather than that category skipped.
TEST_F(DistributionComparisonTest, AnEmptyCategoryInBothElementsIsRefusedWithItsMessage)
{
    // K2 is empty in L1 and L2 but holds 4 in L3. The column total is therefore not zero, and only
    // a check on the two selected rows can find the problem.
    ResultTable& t = CrossTableOf({{10, 0, 5}, {30, 0, 15}, {12, 4, 9}});
    Select(t, SelectionRows, {1, 2});
    EXPECT_FALSE(CompareDistributions(t).compared);
    // A copy, so that the check below can show that a refused comparison leaves the notes as they
    // were.
    const std::string notes = t.Notes;
    EXPECT_EQ(CompareSelectedDistributions(), 0);
    EXPECT_EQ(t.Notes, notes);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].rfind("Il est impossible de comparer les fréquences", 0), 0u);
    // Nothing selected: nothing compared, no message (the window asks for a selection).
    platform::ClearMessageBoxLog();
    ResetTableSelection(t);
    EXPECT_EQ(CompareSelectedDistributions(), 0);
    EXPECT_TRUE(Boxes().empty());
}

// The return value tells whether the notes changed: 0 after a cancel, 1 after OK.
TEST_F(DistributionComparisonTest, TheDialogDecidesWhetherTheSentenceJoinsTheNotes)
{
    ResultTable& t = CrossTableOf({{10, 20}, {30, 40}});
    t.Notes = "Notes.";
    Select(t, SelectionRows, {1});
    // CompareDistributions only computes; it adds nothing to the notes, as the check after the
    // cancel confirms.
    const std::string sentence = CompareDistributions(t).sentence;
    AnswerCompareDialog(platform::IDCANCEL);
    EXPECT_EQ(CompareSelectedDistributions(), 0);
    EXPECT_EQ(t.Notes, "Notes.");
    EXPECT_EQ(dialogText, sentence);
    EXPECT_EQ(dialogTitle, "Comparer");
    AnswerCompareDialog(platform::IDOK);
    EXPECT_EQ(CompareSelectedDistributions(), 1);
    // The sentence is appended directly, with no separator of its own.
    EXPECT_EQ(t.Notes, "Notes." + sentence);
}

// The kind of table decides which axis may be compared and how many elements are needed; a wrong
// selection gives one message box and no dialog.
TEST_F(DistributionComparisonTest, CompareCommandChecksTheSelectionByKind)
{
    struct Case
    {
        int kind;
        int axis;
        std::vector<int> selected;
        const char* message; // empty: the comparison dialog opens
    };
    // Kind 1 asks for two rows and kind 2 for at least one element. Kind 5 accepts two rows but no
    // columns, and kind 20 refuses even the two rows that kind 5 accepts.
    const Case cases[] = {
        {1, SelectionRows, {1}, "Sélectionner deux modalités pour comparer leurs fréquences."},
        {2, SelectionRows, {}, "Sélectionner une modalité pour comparer sa répartition à l'ensemble"},
        {2, SelectionColumns, {1}, ""},
        {5, SelectionColumns, {1, 2}, "L'opération n'est pas permise ici."},
        {5, SelectionRows, {1, 2}, ""},
        {20, SelectionRows, {1, 2}, "L'opération n'est pas permise ici."},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.kind);
        ResultTable& t = CrossTableOf({{10, 20}, {30, 40}});
        // The cells stay those of a cross table whatever the kind, so the differing outcomes come
        // from the kind and the selection alone.
        t.Kind = c.kind;
        Select(t, c.axis, c.selected);
        platform::ClearMessageBoxLog();
        dialogText.clear();
        // A step is queued only where a dialog is expected, so that none is left waiting for the
        // dialog of a later case.
        if (!*c.message)
            AnswerCompareDialog(platform::IDOK);
        const int compared = CompareSelection();
        if (*c.message)
        {
            EXPECT_EQ(compared, 0);
            ASSERT_EQ(Boxes().size(), 1u);
            EXPECT_EQ(Boxes()[0].rfind(c.message, 0), 0u) << Boxes()[0];
        }
        else
        {
            EXPECT_EQ(compared, 1);
            EXPECT_FALSE(dialogText.empty());
            EXPECT_TRUE(Boxes().empty());
        }
    }
}

// OK is refused when the percentages do not add up to 100: the dialog then shows the error and
// waits for new input instead of closing.
TEST_F(DistributionComparisonTest, SharesDialogMakesOnePairPerRowAndStaysOpenOnARefusal)
{
    ResultTable& t = NewResultTable(1);
    // Three categories and the total row, which gets no pair of its own.
    t.RowCount = 4;
    t.RowLabels[1] = "A";
    t.RowLabels[2] = "B";
    t.RowLabels[3] = "C";
    ResetRowShares();
    // State of the dialog as a step finds it, before that step types anything.
    struct Seen
    {
        std::string label, edit, error;
        bool errorShown = false;
        platform::Rect lastEdit, ok;
    };
    std::vector<Seen> seen;
    auto step = [&](std::vector<std::string> typed, int command) {
        // The typed values and the command are copied because the step runs after this lambda has
        // returned; the rest is captured by reference and lives until the end of the test.
        Display().QueueStep([&, typed, command] {
            HWND dialog = platform::GetActiveWindow();
            Seen s;
            (void)GetDlgItemString(dialog, RowShareLabelId(1), &s.label, 100);
            (void)GetDlgItemString(dialog, RowShareEditId(3), &s.edit, 100);
            (void)GetDlgItemString(dialog, RowSharesErrorText, &s.error, 200);
            s.error = Utf8(s.error);
            s.errorShown = platform::IsWindowVisible(platform::GetDlgItem(dialog, RowSharesErrorText));
            (void)platform::GetWindowRect(platform::GetDlgItem(dialog, RowShareEditId(3)), &s.lastEdit);
            (void)platform::GetWindowRect(platform::GetDlgItem(dialog, platform::IDOK), &s.ok);
            // Recorded before typing, so the second entry shows what the first OK left behind.
            seen.push_back(s);
            for (std::size_t k = 0; k < typed.size(); k++)
                SetDlgItemString(dialog, RowShareEditId(static_cast<int>(k) + 1), typed[k]);
            (void)platform::SendMessage(dialog, platform::WM_COMMAND, static_cast<platform::WPARAM>(command), 0);
        });
    };
    // 50 + 30 + 25 = 105, the total quoted in the error text.
    step({"50", "30", "25"}, platform::IDOK);
    // What follows the comma is dropped: the third share is kept as 20, the total is 100 and OK is
    // accepted.
    step({"50", "30", "20,5"}, platform::IDOK);
    step({}, platform::IDCANCEL); // not reached: the second OK ends the dialog
    EXPECT_EQ(EditRowShares(), 1);
    // Two entries show that the dialog outlived the refused OK and closed on the accepted one. It
    // is an assertion because seen[1] is read below.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].label, "A : ");
    EXPECT_EQ(seen[0].edit, "33.3");
    EXPECT_FALSE(seen[0].errorShown);
    EXPECT_TRUE(seen[1].errorShown);
    EXPECT_EQ(seen[1].error, "Cette répartition est impossible ; le total des pourcentages est de 105%");
    EXPECT_GE(seen[0].ok.top, seen[0].lastEdit.bottom + 20) << "the buttons sit under the last pair";
    // Shares are stored in tenths of a percent, so 50 becomes 500; the equal shares set by the
    // reset show as 33.3 for three rows.
    EXPECT_EQ(RowShares()[1], 500);
    EXPECT_EQ(RowShares()[3], 200);

    // Cancel reads nothing.
    step({"10", "10", "10"}, platform::IDCANCEL);
    EXPECT_EQ(EditRowShares(), 2);
    EXPECT_EQ(RowShares()[1], 500);
}

TEST_F(DistributionComparisonTest, SharesDialogColoursItsExplanationAndItsError)
{
    ResultTable& t = NewResultTable(1);
    t.RowCount = 3;
    t.RowLabels[1] = "A";
    t.RowLabels[2] = "B";
    ResetRowShares();
    std::vector<platform::ColorRef> colours;
    Display().QueueStep([&] {
        HWND dialog = platform::GetActiveWindow();
        // The order of these ids is the order of the expected colours below; the row label stands
        // for a control that the dialog leaves alone.
        for (int id : {5, RowSharesErrorText, RowShareLabelId(1)})
            colours.push_back(StaticTextColour(dialog, platform::GetDlgItem(dialog, id)));
        (void)platform::SendMessage(dialog, platform::WM_COMMAND, static_cast<platform::WPARAM>(platform::IDCANCEL), 0);
    });
    EXPECT_EQ(EditRowShares(), 2);
    // With two equal palette entries the next check would pass even if the colours were swapped.
    ASSERT_NE(GetPaletteColor(-1), GetPaletteColor(-2));
    EXPECT_EQ(colours, (std::vector<platform::ColorRef>{GetPaletteColor(-1), GetPaletteColor(-2), StaticColourUntouched}));
}

// Missing answers count differently in the two parts of the formula: an item keeps all the answers
// given to it, while the totals need an answer to every item.
TEST_F(DistributionComparisonTest, CronbachAlphaOfScaleQuestions)
{
    const int a = AddQuestion({.type = 5, .name = "A", .categories = "1;2;3;4;5", .categoryCount = 5});
    const int b = AddQuestion({.type = 5, .name = "B", .categories = "1;2;3;4;5", .categoryCount = 5});
    const int c = AddQuestion({.type = 5, .name = "C", .categories = "1;2;3;4;5", .categoryCount = 5});
    Open();
    // Each value is a category number and 0 is no answer. Only B has one, in the fifth
    // observation.
    const std::vector<std::array<int, 3>> answers = {{1, 2, 1}, {2, 2, 3}, {4, 5, 4}, {5, 4, 5}, {3, 0, 2}, {3, 3, 3}};
    for (const auto& r : answers)
        Append({{static_cast<unsigned char>(r[0])}, {static_cast<unsigned char>(r[1])}, {static_cast<unsigned char>(r[2])}});
    // By hand: each item's sample variance over its answers; the totals' over the complete observations.
    auto variance = [](const std::vector<double>& v) {
        double m = 0.0, q = 0.0;
        for (double x : v)
            m += x / static_cast<double>(v.size());
        for (double x : v)
            q += (x - m) * (x - m);
        // Dividing by n - 1 needs at least two values.
        return q / static_cast<double>(v.size() - 1);
    };
    // The item variances are 2 for A (six answers), 1.7 for B (five) and 2 for C (six), 5.7 in
    // all; the five complete totals 4, 7, 13, 14 and 9 have a variance of 17.3.
    double items = 0.0;
    std::vector<double> totals;
    for (int k = 0; k < 3; k++)
    {
        std::vector<double> v;
        for (const auto& r : answers)
            if (r[static_cast<std::size_t>(k)] != 0)
                v.push_back(r[static_cast<std::size_t>(k)]);
        items += variance(v);
    }
    // Testing B is enough to find the complete observations, since A and C are always answered
    // here.
    for (const auto& r : answers)
        if (r[1] != 0)
            totals.push_back(r[0] + r[1] + r[2]);
    // The factor is k / (k - 1), 3 / 2 for three items. It has no value for k = 1, which is why a
    // single question gives 0 below.
    const double expected = 1.5 * (1.0 - items / variance(totals));
    EXPECT_NEAR(CronbachAlpha({a, b, c}, false), expected, 1e-12);
    EXPECT_GT(expected, 0.8);
    EXPECT_EQ(CronbachAlpha({a}, false), 0.0) << "one question has no alpha";
}

// The sums a caller's own pass gathers give the alpha the counts give, to
// the bit, for scale questions whose category values do not add up exactly
// in any order (the counts sum them by category).
TEST_F(DistributionComparisonTest, AlphaGatheredInAPassEqualsTheCountsAlpha)
{
    std::vector<int> questions;
    for (const char* name : {"A", "B", "C"})
        questions.push_back(AddQuestion({.type = 5, .name = name, .categories = "1;2;3;4;5", .categoryCount = 5}));
    // With this switch on, an answer is worth the value attached to its category instead of its
    // number.
    doc.categoryValuesOn = true;
    // These decimals have no exact binary form, so adding them in another order can change the
    // last bits of a sum.
    const double values[] = {0.1, 0.7, 1.3, 2.9, 3.3};
    for (int q : questions)
        for (int k = 1; k <= 5; k++)
            doc.Question(q).Ponderations[static_cast<std::size_t>(k)] = values[k - 1];
    Open();
    // The fifth observation lacks B and the seventh lacks C, so each item has its own number of
    // answers and eight observations are complete.
    const std::vector<std::array<int, 3>> answers = {{1, 2, 1}, {2, 2, 3}, {4, 5, 4}, {5, 4, 5}, {3, 0, 2},
                                                     {3, 3, 3}, {2, 1, 0}, {5, 5, 4}, {1, 2, 2}, {4, 3, 5}};
    for (const auto& r : answers)
        Append({{static_cast<unsigned char>(r[0])}, {static_cast<unsigned char>(r[1])}, {static_cast<unsigned char>(r[2])}});
    for (bool withNonResponses : {false, true})
    {
        // One gatherer serves one pass: Start, then Add for each record, then Finish. A new one
        // per round keeps the sums of the first round out of the second.
        CronbachAlphaGatherer gatherer;
        gatherer.Start(doc, questions);
        ASSERT_TRUE(gatherer.Covers());
        (void)ForEachSelectedRecord(doc, nullptr, [&](const unsigned char* record, int) {
            // The values follow the order of the questions given to Start.
            double v[3];
            for (std::size_t i = 0; i < 3; i++)
                v[i] = GetAnswerValue(doc, questions[i], record);
            gatherer.Add(record, v);
        });
        const double alpha = CronbachAlphaOf(gatherer.Finish(), withNonResponses);
        // Rules out two results that agree only because both are 0.
        EXPECT_GT(alpha, 0.5);
        // Exact equality on purpose; a tolerance would hide a difference in the order of
        // summation.
        EXPECT_EQ(CronbachAlpha(questions, withNonResponses), alpha) << withNonResponses;
    }
}

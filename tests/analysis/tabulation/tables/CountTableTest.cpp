/*
 * Checks how a table of counts given as text becomes a result table with labels, totals and
 * statistics. OpenText hands the text over through shared pending state and runs the analysis,
 * after which the tests read the current result. In that text a carriage return ends a row, and
 * tabs, or blanks when there are no tabs, separate the cells. Other tests cover the limit on rows,
 * the heading of an imported table and the closing of the view that was open before.
 */
#include "tests/analysis/tabulation/TabulationTestSupport.h"
#include "tests/analysis/tabulation/TableHelpers.h"

#include "analysis/document/ViewRegistry.h"
#include "analysis/tabulation/counting/AnswerCallbacks.h"
#include "analysis/tabulation/tables/CountTable.h"
#include "analysis/tabulation/TabulationSettings.h"

using namespace quorin;

class CountTableTest : public TabulationFixture
{
protected:
    // The text must be stored before the analysis is opened, since the analysis takes no argument.
    // The reference returned is to the current result, so it must not be used after
    // FreeResultTable or another opening.
    ResultTable& OpenText(const std::string& text)
    {
        PendingCountTableText() = text;
        OpenCountTableAnalysis();
        return *CurrentResult();
    }
    // Header 0 is the corner cell, so the column names start at 1; the total column counts as one
    // of them.
    static std::vector<std::string> Columns(const ResultTable& t)
    {
        return std::vector<std::string>(t.ColumnHeaders.begin() + 1, t.ColumnHeaders.begin() + 1 + t.ColumnCount);
    }
};

TEST_F(CountTableTest, LabelledTableGetsItsTotalsAndChiSquare)
{
    ResultTable& t = OpenText("Sexe\tOui\tNon\rHomme\t10\t20\rFemme\t30\t40");
    EXPECT_EQ(t.ColumnHeaders[0], "Sexe");
    EXPECT_EQ(RowLabels(t), (std::vector<std::string>{"Homme", "Femme", "TOTAL"}));
    EXPECT_EQ(Columns(t), (std::vector<std::string>{"Oui", "Non", "TOTAL"}));
    EXPECT_EQ(ColumnTexts(t, 3), (std::vector<std::string>{"30", "70", "100"}));
    EXPECT_EQ(t.Cells[3][1], 40.0);
    EXPECT_EQ(t.Cells[3][2], 60.0);
    // Each term is a squared count over the product of its row and column totals, for example 10 *
    // 10 / (30 * 40). The chi-square is the grand total times the sum less one: 100 * (1.0079365 -
    // 1) = 0.79365.
    double S = 100.0 / 1200 + 400.0 / 1800 + 900.0 / 2800 + 1600.0 / 4200;
    EXPECT_NEAR(t.Statistics()[0], 100.0 * (S - 1.0), 1e-12);
    EXPECT_NEAR(t.Statistics()[0], 0.79365, 1e-5);
    std::string heading;
    ASSERT_TRUE(BuildResultHeading(heading));
    EXPECT_EQ(heading, "TABLEAU D'EFFECTIFS (Sexe)");
    EXPECT_EQ(Utf8(t.Title), "Tableau d'effectifs");
}

// Totals typed by the user are recognised and not added a second time, and a single data row gets
// no total row. A header one cell short gives its first word to the corner: "Oui Non" over three
// cells leaves "Non" for column 1 and a made-up name for column 2. Counts are rounded and may use
// a point or a comma.
TEST_F(CountTableTest, ShapesOfTypedTables)
{
    struct Case
    {
        const char* what;
        std::string text;
        std::vector<std::string> rows;
        std::vector<std::string> columns;
        std::vector<double> firstColumn; // rows 1 .. RowCount
    };
    const Case cases[] = {
        {"typed with totals", "Sexe\tOui\tNon\tTotal\rHomme\t10\t20\t30\rFemme\t30\t40\t70\rEnsemble\t40\t60\t100",
         {"Homme", "Femme", "TOTAL"}, {"Oui", "Non", "TOTAL"}, {10, 30, 40}},
        {"header without corner", "Oui Non\rHomme 10 20\rFemme 30 40", {"Homme", "Femme", "TOTAL"},
         {"Non", "COLONNE_2", "TOTAL"}, {10, 30, 40}},
        {"numbers only", "1 2\r3 4", {"LIGNE_1", "LIGNE_2", "TOTAL"}, {"COLONNE_1", "COLONNE_2", "TOTAL"}, {1, 3, 4}},
        {"one data row", "x Oui Non\rA 10 20", {"A"}, {"Oui", "Non", "TOTAL"}, {10}},
        {"rounded counts", "12.6 1\r12,4 1", {"LIGNE_1", "LIGNE_2", "TOTAL"}, {"COLONNE_1", "COLONNE_2", "TOTAL"}, {13, 12, 25}},
        {"tabs keep spaces", "\tTout à fait d'accord\tPas du tout\rH\t1\t2\rF\t3\t4", {"H", "F", "TOTAL"},
         {Fr("Tout à fait d'accord"), "Pas du tout", "TOTAL"}, {1, 3, 4}},
        {"spaces separate", "x Tout fait\rH 1 2\rF 3 4", {"H", "F", "TOTAL"}, {"Tout", "fait", "TOTAL"}, {1, 3, 4}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The result of the previous case is released first, so each case starts without a table.
        FreeResultTable();
        ResultTable& t = OpenText(Fr(c.text.c_str()));
        EXPECT_EQ(RowLabels(t), c.rows);
        EXPECT_EQ(Columns(t), c.columns);
        std::vector<double> first;
        for (int i = 1; i <= t.RowCount; i++)
            first.push_back(t.Cells[i][1]);
        EXPECT_EQ(first, c.firstColumn);
    }
}

// The reader tells cells apart by the callbacks' character classes, whose
// blanks it sets by the text (tabs or not) for its reading only.
TEST_F(CountTableTest, TheReaderSetsTheBlanksOfTheCharacterClassesForItsReadingOnly)
{
    for (bool before : {true, false})
    {
        SCOPED_TRACE(before);
        BlanksAreSeparators() = before;
        FreeResultTable();
        EXPECT_EQ(Columns(OpenText("x Tout fait\rH 1 2\rF 3 4")), (std::vector<std::string>{"Tout", "fait", "TOTAL"}));
        EXPECT_EQ(BlanksAreSeparators(), before);
        FreeResultTable();
        EXPECT_EQ(Columns(OpenText("x\tTout fait\tRien\rH\t1\t2\rF\t3\t4")),
                  (std::vector<std::string>{"Tout fait", "Rien", "TOTAL"}));
        EXPECT_EQ(BlanksAreSeparators(), before);
    }
    // The setting is shared, and the loop's last pass leaves it false.
    BlanksAreSeparators() = true;
}

TEST_F(CountTableTest, OneColumnGetsAFrequencyColumnDroppedAfterTheComputation)
{
    // The added column takes part in the computation and then stops being counted, but its header
    // stays readable at index 2, just past the single column that remains.
    ResultTable& t = OpenText("x n\rA 10\rB 30");
    EXPECT_EQ(t.ColumnCount, 1);
    EXPECT_EQ(t.ColumnHeaders[2], Fr("Fréq."));
    EXPECT_EQ(ResultTableDataColumns(t), 1);
    EXPECT_EQ(t.Cells[3][1], 40.0);
}

TEST_F(CountTableTest, OverLongTablesAreCutAfterAWarning)
{
    // The closing return of the last row does not count as a further row: the warning says 300. Of
    // these, 256 are kept and the total row makes 257.
    std::string text;
    for (int i = 0; i < 300; i++)
        text += std::to_string(i + 1) + " 1\r";
    ResultTable& t = OpenText(text);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(Utf8(messages.shown[0]), "Le tableau a 300 lignes : seules les 256 premières sont prises en compte.");
    EXPECT_EQ(t.RowCount, 257);
    EXPECT_EQ(t.RowLabels[257], "TOTAL");
    FreeResultTable();
    // With warnings suppressed the same text is opened again, and the number of messages stays at
    // the one from the first opening.
    CountTableWarningsSuppressed() = true;
    OpenText(text);
    EXPECT_EQ(messages.shown.size(), 1u);
}

TEST_F(CountTableTest, ImportedFileNamesTheCorner)
{
    // The path must be set before the text is opened. The heading uses its last part alone, in the
    // place where a typed table shows its corner cell.
    CountTableImportPath() = "/tmp/x/resultats.txt";
    ResultTable& t = OpenText("1 2\r3 4");
    std::string heading;
    ASSERT_TRUE(BuildResultHeading(heading));
    EXPECT_EQ(heading, "TABLEAU D'EFFECTIFS (resultats.txt)");
    EXPECT_TRUE(t.CountTableText.size() > 0);
}

namespace
{

// One view open (the listing), closed when asked.
class OneOpenListing : public SurveyViews
{
public:
    bool IsViewOpen(ViewKind kind) override { return open && kind == ViewKind::Listing; }
    void SendToView(ViewKind, unsigned) override {}
    void CloseView(ViewKind kind) override
    {
        closed.push_back(static_cast<int>(kind));
        open = false;
    }
    void RecomputeAnalysisResult() override {}
    void RecomputeAutomaticAnalysis() override {}
    void SetMainTitle(const std::string&) override {}
    std::string GetMenuItemText(int) override { return ""; }
    bool open = true;
    std::vector<int> closed;
};

} // namespace

// A table typed or handed over by a tool replaces what the active view showed.
TEST_F(CountTableTest, AHandedTableClosesTheActiveViewFirst)
{
    OneOpenListing views;
    // Installed for this scope and declared after the views it points to, so it is removed before
    // they are destroyed.
    ScopedService<SurveyViews> installed(&views);
    const ResultTable& t = OpenText("Sexe\tOui\tNon\rHomme\t10\t20\rFemme\t30\t40");
    EXPECT_EQ(views.closed, (std::vector<int>{static_cast<int>(ViewKind::Listing)}));
    EXPECT_EQ(t.Kind, 15);
}

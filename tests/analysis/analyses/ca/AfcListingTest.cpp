/*
 * Checks the correspondence analysis listing twice over: its numbers against R's reference values,
 * and its text as printed. Plain cells go through WithTotals into ComputeAfcNumbers, while
 * FillCrossTable builds the result table that AfcListingText prints. An axis may come out
 * reversed, so coordinates are compared after AxisSign has found each axis's direction. The number
 * format is a shared setting, which the test of the exact lines sets and puts back.
 */
#include "analysis/analyses/ca/AfcListing.h"
#include "tests/analysis/analyses/ca/CaTestTables.h"

#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/shell/util/Regional.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace quorin;
using namespace catest;

namespace
{

// The axis's sign that brings the computed coordinates onto R's.
double AxisSign(const std::vector<double>& actual, const std::vector<double>& expected, int lines, int axes, int k)
{
    // The sum of products over the lines is negative when the two axes point opposite ways. For
    // the 2 x 2 table's columns, computed -0.2 and 0.12 against 0.2 and -0.12 give -0.0544, so the
    // sign is -1. A sum of 0 counts as the same direction.
    double dot = 0.0;
    for (int l = 0; l < lines; l++)
        dot += actual[static_cast<std::size_t>(l * axes + k)] * expected[static_cast<std::size_t>(l * axes + k)];
    return dot < 0.0 ? -1.0 : 1.0;
}

// Values are stored line by line, axis after axis; signs is read only when signed_ is true.
void ExpectValues(const char* what, const std::vector<double>& actual, const std::vector<double>& expected, int lines,
                  int axes, bool signed_, const std::vector<double>& signs)
{
    // Guards the indexing below. A failure here leaves this helper only, and the calling test goes
    // on with its next section.
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (int l = 0; l < lines; l++)
        for (int k = 0; k < axes; k++)
        {
            const std::size_t at = static_cast<std::size_t>(l * axes + k);
            const double value = signed_ ? actual[at] * signs[static_cast<std::size_t>(k)] : actual[at];
            // Close has a floor of 1e-6 on the scale, so an expected 0 still allows a difference
            // of 1e-15.
            EXPECT_TRUE(Close(value, expected[at], 1e-9))
                << what << " line " << l << " axis " << k << ": " << value << " against " << expected[at];
        }
}

} // namespace

// The Jacobi decomposition is exact to rounding: every number meets R's within 1e-9.
TEST(AfcListingTest, NumbersMatchRsDecomposition)
{
    for (const CaCase& c : CaCases())
    {
        SCOPED_TRACE(c.name);
        const AfcNumbers n = ComputeAfcNumbers(WithTotals(c.cells, c.rows, c.columns), c.rows, c.columns);
        // The listing's axis count follows the columns alone, whereas R's values stop at the
        // smaller side less one.
        ASSERT_EQ(n.axes, c.columns - 1);
        EXPECT_TRUE(Close(n.totalInertia, c.totalInertia, 1e-9));
        const int axes = std::min(c.rows, c.columns) - 1;
        ASSERT_EQ(static_cast<int>(c.eigenvalues.size()), axes);
        for (int k = 0; k < axes; k++)
            EXPECT_TRUE(
                Close(n.eigenvalues[static_cast<std::size_t>(k)], c.eigenvalues[static_cast<std::size_t>(k)], 1e-9));
        // With different axis counts the two sides have different strides, so the same index would
        // mean different cells.
        if (axes != n.axes)
            continue;
        // The signs come from the columns and serve the rows too: a reversed axis must reverse
        // both, so rows turned on their own would fail.
        std::vector<double> signs;
        for (int k = 0; k < axes; k++)
            signs.push_back(AxisSign(n.columnCoordinates, c.columnCoordinates, c.columns, axes, k));
        ExpectValues("column coordinates", n.columnCoordinates, c.columnCoordinates, c.columns, axes, true, signs);
        ExpectValues("row coordinates", n.rowCoordinates, c.rowCoordinates, c.rows, axes, true, signs);
        // Contributions and cosines are built from squared coordinates, so the direction of an
        // axis cannot change them.
        ExpectValues("column contributions", n.columnContributions, c.columnContributions, c.columns, axes, false,
                     signs);
        ExpectValues("row contributions", n.rowContributions, c.rowContributions, c.rows, axes, false, signs);
        ExpectValues("column cosines", n.columnCosines, c.columnCosines, c.columns, axes, false, signs);
        ExpectValues("row cosines", n.rowCosines, c.rowCosines, c.rows, axes, false, signs);
    }
}

// With fewer rows than columns the last axes have eigenvalue 0: their
// contributions are undefined and listed as "-", nothing fails.
TEST(AfcListingTest, AxesBeyondTheRankHaveNoContribution)
{
    // The transpose of the 4 x 3 table: R gives the same two eigenvalues.
    const CaCase& c = CaCases()[2];
    // Cell (i, j) moves to (j, i): row 1, column 2 goes from index 1 * 3 + 2 = 5 to 2 * 4 + 1 = 9.
    std::vector<double> turned(c.cells.size());
    for (int i = 0; i < c.rows; i++)
        for (int j = 0; j < c.columns; j++)
            turned[static_cast<std::size_t>(j * c.rows + i)] = c.cells[static_cast<std::size_t>(i * c.columns + j)];
    const AfcNumbers n = ComputeAfcNumbers(WithTotals(turned, 3, 4), 3, 4);
    ASSERT_EQ(n.axes, 3);
    EXPECT_TRUE(Close(n.eigenvalues[0], c.eigenvalues[0], 1e-9));
    EXPECT_TRUE(Close(n.eigenvalues[1], c.eigenvalues[1], 1e-9));
    // Three rows leave at most two real axes. The bound is absolute because the expected value is
    // 0.
    EXPECT_NEAR(n.eigenvalues[2], 0.0, 1e-12);
    ResultTable t;
    FillCrossTable(t, turned, 3, 4);
    const std::string text = AfcListingText(t, "A", "B");
    EXPECT_NE(text.find("A / B\r\n"), std::string::npos);
    // A division by the zero eigenvalue would show up in the text as one of these words.
    EXPECT_EQ(text.find("nan"), std::string::npos);
    EXPECT_EQ(text.find("inf"), std::string::npos);
}

// The 2 x 2 table: one axis, phi-squared, 100 %, squared cosines 1.
TEST(AfcListingTest, TwoByTwoListingLines)
{
    const bool comma = Display().decimalComma;
    Display().decimalComma = false;
    ResultTable t;
    FillCrossTable(t, CaCases()[0].cells, 2, 2);
    const std::string text = AfcListingText(t, "Q1", "Q2");
    ASSERT_FALSE(text.empty());
    // Searching backwards from position 0 can match only at the start, so this checks the opening
    // lines.
    EXPECT_EQ(text.rfind("\r\nAnalyse des correspondances\r\nQ1 / Q2\r\n", 0), 0u) << text;
    EXPECT_NE(text.find(FrenchText("\r\nVariance expliquée par les facteurs\r\n\t   f1\t\r\n")), std::string::npos)
        << text;
    // Chi-squared over the total, 1.92 / 80 = 0.024; being the sole axis, it explains all of the
    // inertia.
    EXPECT_NE(text.find(FrenchText("Valeur propre\t 0.024\t\r\n")), std::string::npos) << text;
    EXPECT_NE(text.find(FrenchText("% expliqué\t100.000%\t\r\n")), std::string::npos) << text;
    EXPECT_NE(text.find(FrenchText("% cumulé\t100.000%\t\r\n")), std::string::npos) << text;
    const std::string rowTitle = FrenchText("Cosinus carrés des modalités en ligne\r\n");
    const std::size_t rowCosines = text.find(rowTitle);
    ASSERT_NE(rowCosines, std::string::npos);
    // Compared up to the end of the text: the row cosines must be the last section, with nothing
    // after them.
    EXPECT_EQ(text.substr(rowCosines), rowTitle + "\t   f1\t\r\nr1\t 1.000\t\r\nr2\t 1.000\t\r\n");
    const std::size_t columnCosines = text.find(FrenchText("Cosinus carrés des modalités en colonne\r\n"));
    ASSERT_NE(columnCosines, std::string::npos);
    // Starts at the column title, so that a match in an earlier section does not count.
    EXPECT_NE(text.find("c1\t 1.000\t\r\nc2\t 1.000\t\r\n", columnCosines), std::string::npos);
    // The program's punctuation is applied after the C-locale formatting.
    Display().decimalComma = true;
    EXPECT_NE(AfcListingText(t, "Q1", "Q2").find(FrenchText("Valeur propre\t 0,024\t\r\n")), std::string::npos);
    Display().decimalComma = comma;
}

// Swapping two rows swaps their lines and leaves the column sections as they were.
TEST(AfcListingTest, SwappedRowsSwapTheirLinesOnly)
{
    const CaCase& c = CaCases()[2];
    std::vector<double> swapped = c.cells;
    // Exchanges the first two rows, cell by cell.
    for (int j = 0; j < c.columns; j++)
        std::swap(swapped[static_cast<std::size_t>(j)], swapped[static_cast<std::size_t>(c.columns + j)]);
    const AfcNumbers a = ComputeAfcNumbers(WithTotals(c.cells, c.rows, c.columns), c.rows, c.columns);
    const AfcNumbers b = ComputeAfcNumbers(WithTotals(swapped, c.rows, c.columns), c.rows, c.columns);
    for (int k = 0; k < a.axes; k++)
    {
        // Taken from the columns, which the swap leaves alone; the rows below must then agree
        // under the same sign.
        const double sign = AxisSign(b.columnCoordinates, a.columnCoordinates, c.columns, a.axes, k);
        for (int j = 0; j < c.columns; j++)
        {
            EXPECT_NEAR(b.columnCoordinates[a.At(j, k)] * sign, a.columnCoordinates[a.At(j, k)], 1e-12);
            EXPECT_NEAR(b.columnContributions[a.At(j, k)], a.columnContributions[a.At(j, k)], 1e-9);
        }
        // Row 0 of the swapped table is row 1 of the original, and the other way round.
        EXPECT_NEAR(b.rowCoordinates[a.At(0, k)] * sign, a.rowCoordinates[a.At(1, k)], 1e-12);
        EXPECT_NEAR(b.rowCoordinates[a.At(1, k)] * sign, a.rowCoordinates[a.At(0, k)], 1e-12);
        EXPECT_NEAR(b.rowCosines[a.At(0, k)], a.rowCosines[a.At(1, k)], 1e-12);
    }
}

// Two proportional columns: no inertia at all; an empty row is listed with
// dashes; neither fails.
TEST(AfcListingTest, DegenerateTablesListWithoutFailing)
{
    struct Degenerate
    {
        const char* name;
        int rows;
        int columns;
        std::vector<double> cells;
        // The expected total inertia. Proportional columns match the products of their margins
        // exactly, which gives 0.
        double inertia;
    };
    const Degenerate cases[] = {
        {"ProportionalColumns", 3, 2, {1, 2, 3, 6, 5, 10}, 0.0},
        // R: the inertia of the table without its empty row, 0.024.
        {"EmptyRow", 3, 2, {12, 28, 0, 0, 18, 22}, 0.024},
    };
    for (const Degenerate& d : cases)
    {
        SCOPED_TRACE(d.name);
        const AfcNumbers n = ComputeAfcNumbers(WithTotals(d.cells, d.rows, d.columns), d.rows, d.columns);
        EXPECT_NEAR(n.totalInertia, d.inertia, 1e-12);
        ResultTable t;
        FillCrossTable(t, d.cells, d.rows, d.columns);
        const std::string text = AfcListingText(t, "A", "B");
        // Zero inertia or a zero row total must not reach the text as 0 / 0.
        EXPECT_EQ(text.find("nan"), std::string::npos) << text;
    }
    ResultTable t;
    FillCrossTable(t, cases[1].cells, 3, 2);
    const std::string text = AfcListingText(t, "A", "B");
    // With two columns there is one axis, hence a single dash for the empty row. ComputeCaFactors,
    // used for the map, refuses such a table with CaEmptyLine, while the listing carries on.
    EXPECT_NE(text.find("\r\nr2\t-\t\r\n"), std::string::npos) << text;
}

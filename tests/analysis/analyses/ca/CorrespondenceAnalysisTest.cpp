#include "analysis/analyses/ca/CorrespondenceAnalysis.h"
#include "analysis/analyses/factor/MapBlock.h"
#include "tests/analysis/analyses/ca/CaTestTables.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace quorin;
using namespace catest;

// Eigenvalues within 1e-6 of R's and coordinates within 2e-3 (up to the
// sign of each axis): the bounds the map's integer storage needs.
// Lines that are shifted copies of each other (the sample survey's region by
// note) make a start vector orthogonal to the second factor: every factor
// still comes in its place, as R gives them:
//   m <- matrix(c(1,1,0,1,0, 1,0,1,1,0, 1,0,1,0,1, 0,1,1,0,1), 4, byrow=TRUE)
//   P <- m/sum(m); r <- rowSums(P); cc <- colSums(P)
//   svd(diag(1/sqrt(r)) %*% (P - r %o% cc) %*% diag(1/sqrt(cc)))$d^2
TEST(CorrespondenceAnalysisTest, ShiftedLinesKeepEveryFactorInItsPlace)
{
    CaFactors f;
    ASSERT_EQ(ComputeCaFactors({1, 1, 0, 1, 0, 1, 0, 1, 1, 0, 1, 0, 1, 0, 1, 0, 1, 1, 0, 1}, 4, 5, 4, f), CaNoError);
    EXPECT_TRUE(f.converged);
    EXPECT_NEAR(f.totalInertia, 2.0 / 3.0, 1e-12);
    const double r[] = {0.3979043145, 0.2222222222, 0.04654012999, 0.0};
    for (int k = 0; k < 4; k++)
        EXPECT_NEAR(f.eigenvalues[static_cast<std::size_t>(k)], r[k], 1e-9) << k;
}

TEST(CorrespondenceAnalysisTest, FactorsMatchR)
{
    for (const CaCase& c : CaCases())
    {
        SCOPED_TRACE(c.name);
        const int axes = static_cast<int>(c.eigenvalues.size());
        CaFactors f;
        ASSERT_EQ(ComputeCaFactors(c.cells, c.rows, c.columns, 3, f), CaNoError);
        EXPECT_TRUE(f.converged);
        EXPECT_NEAR(f.totalInertia, c.totalInertia, 1e-12);
        for (int k = 0; k < axes; k++)
        {
            EXPECT_NEAR(f.eigenvalues[static_cast<std::size_t>(k)], c.eigenvalues[static_cast<std::size_t>(k)], 1e-6);
            double dot = 0.0;
            for (int j = 0; j < c.columns; j++)
                dot += f.Column(k, j) * c.columnCoordinates[static_cast<std::size_t>(j * axes + k)];
            const double sign = dot < 0.0 ? -1.0 : 1.0;
            for (int j = 0; j < c.columns; j++)
                EXPECT_NEAR(sign * f.Column(k, j), c.columnCoordinates[static_cast<std::size_t>(j * axes + k)], 2e-3);
            for (int i = 0; i < c.rows; i++)
                EXPECT_NEAR(sign * f.Row(k, i), c.rowCoordinates[static_cast<std::size_t>(i * axes + k)], 2e-3);
        }
        // The factors beyond the table's rank carry nothing.
        for (int k = axes; k < 3; k++)
            EXPECT_NEAR(f.eigenvalues[static_cast<std::size_t>(k)], 0.0, 1e-6);
    }
}

TEST(CorrespondenceAnalysisTest, TransposedTableExchangesRowsAndColumns)
{
    const CaCase& c = CaCases()[2];
    std::vector<double> turned(c.cells.size());
    for (int i = 0; i < c.rows; i++)
        for (int j = 0; j < c.columns; j++)
            turned[static_cast<std::size_t>(j * c.rows + i)] = c.cells[static_cast<std::size_t>(i * c.columns + j)];
    CaFactors a;
    CaFactors b;
    ASSERT_EQ(ComputeCaFactors(c.cells, c.rows, c.columns, 2, a), CaNoError);
    ASSERT_EQ(ComputeCaFactors(turned, c.columns, c.rows, 2, b), CaNoError);
    for (int k = 0; k < 2; k++)
    {
        EXPECT_DOUBLE_EQ(a.eigenvalues[static_cast<std::size_t>(k)], b.eigenvalues[static_cast<std::size_t>(k)]);
        for (int i = 0; i < c.rows; i++)
            EXPECT_DOUBLE_EQ(a.Row(k, i), b.Column(k, i));
        for (int j = 0; j < c.columns; j++)
            EXPECT_DOUBLE_EQ(a.Column(k, j), b.Row(k, j));
    }
}

TEST(CorrespondenceAnalysisTest, DegenerateTables)
{
    CaFactors f;
    // Proportional columns: no inertia, every factor 0, nothing divides by zero.
    ASSERT_EQ(ComputeCaFactors({1, 2, 3, 6, 5, 10}, 3, 2, 2, f), CaNoError);
    ResultTable t;
    FillCrossTable(t, {1, 2, 3, 6, 5, 10}, 3, 2);
    MapBlock block;
    ASSERT_EQ(ComputeCorrespondenceAnalysis(t, block), CaNoError);
    for (int i = 1; i <= 3; i++)
        EXPECT_EQ(block.Factor(0, FactorRowEntry + i), 0);
    EXPECT_EQ(block.Factor(0, FactorShareEntry), 0);
    EXPECT_NEAR(f.totalInertia, 0.0, 1e-15);
    for (double v : f.rowCoordinates)
        EXPECT_FALSE(std::isnan(v));
    EXPECT_EQ(ComputeCaFactors({12, 28, 0, 0, 18, 22}, 3, 2, 2, f), CaEmptyLine);
    EXPECT_EQ(ComputeCaFactors({12, 0, 18, 0}, 2, 2, 1, f), CaEmptyLine);
    EXPECT_EQ(ComputeCaFactors({}, 0, 0, 1, f), CaNoData);
}

// The table into the map block: shares, scaled coordinates, labels back in
// place, the table marked computed.
TEST(CorrespondenceAnalysisTest, ResultTableIntoMapBlock)
{
    const CaCase& c = CaCases()[1];
    ResultTable t;
    FillCrossTable(t, c.cells, 3, 3);
    MapBlock block;
    block.factorCount = 2;
    block.rowLabels[1].dx = 7;
    block.columnLabels[256].dy = -3;
    ASSERT_EQ(ComputeCorrespondenceAnalysis(t, block), CaNoError);
    EXPECT_TRUE(t.StateWord & CaComputedBit);
    EXPECT_EQ(block.rowLabels[1].dx, 0);
    EXPECT_EQ(block.columnLabels[256].dy, 0);
    // 80 % and 20 % of the inertia, in hundredths of a percent (cut toward zero).
    const int first = block.Factor(0, FactorShareEntry);
    const int second = block.Factor(1, FactorShareEntry);
    EXPECT_NEAR(first, 8000, 1);
    EXPECT_NEAR(second, 2000, 1);
    EXPECT_LE(first + second, 10000);
    // Row 1 on axis 1: |-0.537242717595436| x 100 / 0.229591836734694 = 233.99.
    EXPECT_NEAR(std::abs(block.Factor(0, FactorRowEntry + 1)), 234, 1);
    EXPECT_NEAR(std::abs(block.Factor(0, FactorLoadingEntry + 3)), 234, 1);
    EXPECT_EQ(block.Factor(0, FactorRowEntry + 2), 0);

    // An empty row leaves the block and the mark as they were.
    ResultTable empty;
    FillCrossTable(empty, {12, 28, 0, 0, 18, 22}, 3, 2);
    MapBlock untouched;
    untouched.rowLabels[2].dx = 5;
    EXPECT_EQ(ComputeCorrespondenceAnalysis(empty, untouched), CaEmptyLine);
    EXPECT_EQ(untouched.rowLabels[2].dx, 5);
    EXPECT_FALSE(empty.StateWord & CaComputedBit);
}

TEST(CorrespondenceAnalysisTest, MemoryCheckAndDotProduct)
{
    EXPECT_EQ(IsMemoryShort(10000001.0), 1);
    EXPECT_EQ(IsMemoryShort(1000.0), 0);
    const double a[] = {1, 2, 3};
    const double b[] = {4, -5, 6};
    EXPECT_EQ(DotProduct(3, a, b), 12.0);
    EXPECT_EQ(DotProduct(0, a, b), 0.0);
}

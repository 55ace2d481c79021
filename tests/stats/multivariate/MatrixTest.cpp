/*
 * Checks Matrix against small cases worked by hand: construction, transpose, products, row
 * appending and the eigen decomposition. MakeMatrix fills a matrix from a row-major list and
 * ExpectMatrix reads one back in the same order. Eigen works in place: the matrix becomes its own
 * eigenvectors, one per column, and a Vector receives the eigenvalues. Tests that still need the
 * input therefore run Eigen on a copy and pass input, vectors and values to ExpectEigenPairs.
 */
#include "stats/multivariate/Matrix.h"

#include "stats/multivariate/Vector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{

Matrix MakeMatrix(int rows, int columns, std::initializer_list<double> cells)
{
    Matrix m(rows, columns);
    int i = 0;
    for (double cell : cells)
    {
        m(i / columns, i % columns) = cell;
        i++;
    }
    return m;
}

// A failed ASSERT leaves only this helper, not the calling test, and keeps the loop from reading
// cells of a wrong shape. Cells beyond the end of the list are not compared.
void ExpectMatrix(const Matrix& m, int rows, int columns, std::initializer_list<double> cells)
{
    ASSERT_EQ(m.GetRowCount(), rows);
    ASSERT_EQ(m.GetColumnCount(), columns);
    int i = 0;
    for (double cell : cells)
    {
        SCOPED_TRACE(i);
        EXPECT_DOUBLE_EQ(m(i / columns, i % columns), cell);
        i++;
    }
}

TEST(Matrix, ConstructorsAndTranspose)
{
    Matrix identity(3);
    ExpectMatrix(identity, 3, 3, {1, 0, 0, 0, 1, 0, 0, 0, 1});
    EXPECT_EQ(identity(0, 0) + identity(1, 1) + identity(2, 2), 3.0);

    ExpectMatrix(Matrix(2, 2), 2, 2, {0, 0, 0, 0});

    Matrix a = MakeMatrix(2, 3, {1, 2, 3, 4, 5, 6});
    ExpectMatrix(Matrix(a, -0.5), 2, 3, {-0.5, -1, -1.5, -2, -2.5, -3});
    ExpectMatrix(a.Transpose(), 3, 2, {1, 4, 2, 5, 3, 6});

    Matrix b = MakeMatrix(3, 2, {7, 8, 9, 10, 11, 12});
    // First cell: 1 x 7 + 2 x 9 + 3 x 11 = 58. The swapped factors give a 3 x 3 result, which pins
    // the operand order.
    ExpectMatrix(Matrix(a, b), 2, 2, {58, 64, 139, 154});
    ExpectMatrix(Matrix(b, a), 3, 3, {39, 54, 69, 49, 68, 87, 59, 82, 105});
}

TEST(Matrix, ProductOfMismatchedShapesIsEmpty)
{
    Matrix a(2, 3);
    Matrix b(2, 2);
    Matrix product(a, b);
    EXPECT_EQ(product.GetRowCount(), 0);
    EXPECT_EQ(product.GetColumnCount(), 0);
}

TEST(Matrix, AppendRows)
{
    Matrix empty;
    Matrix m = MakeMatrix(2, 2, {1, 2, 3, 4});
    // A matrix without rows takes the width of the first block appended. The result is the number
    // of rows added.
    EXPECT_EQ(empty.AppendRows(m), 2);
    ExpectMatrix(empty, 2, 2, {1, 2, 3, 4});

    EXPECT_EQ(empty.AppendRows(MakeMatrix(1, 2, {5, 6})), 1);
    ExpectMatrix(empty, 3, 2, {1, 2, 3, 4, 5, 6});

    // Another width is refused and changes nothing.
    EXPECT_EQ(empty.AppendRows(MakeMatrix(1, 3, {7, 8, 9})), 0);
    ExpectMatrix(empty, 3, 2, {1, 2, 3, 4, 5, 6});

    // Source and target are one object, so the rows must be copied correctly while the matrix
    // itself grows.
    EXPECT_EQ(m.AppendRows(m), 2);
    ExpectMatrix(m, 4, 2, {1, 2, 3, 4, 1, 2, 3, 4});
}

// A V = V diag(lambda), V orthonormal, eigenvalues decreasing.
void ExpectEigenPairs(const Matrix& input, const Matrix& vectors, const Vector& values)
{
    int n = input.GetRowCount();
    ASSERT_EQ(values.GetCount(), n);
    // An eigenvector is fixed only up to its sign, so relations are tested instead of fixed cells.
    Matrix av(input, vectors);
    Matrix vtv(vectors.Transpose(), vectors);
    for (int i = 0; i < n; i++)
    {
        if (i > 0)
        {
            EXPECT_GE(values[i - 1], values[i]);
        }
        for (int j = 0; j < n; j++)
        {
            SCOPED_TRACE(testing::Message() << "cell " << i << ", " << j);
            EXPECT_NEAR(av(i, j), vectors(i, j) * values[j], 1e-12);
            EXPECT_NEAR(vtv(i, j), i == j ? 1.0 : 0.0, 1e-12);
        }
    }
}

TEST(Matrix, EigenOfSmallMatrices)
{
    struct Case
    {
        const char* name;
        Matrix input;
        // Empty for the 4 x 4 matrix: the loop over expected values then does nothing, and
        // ExpectEigenPairs alone judges the result.
        std::initializer_list<double> values;
    };
    const double r2 = std::sqrt(2.0);
    const Case cases[] = {
        {"diagonal", MakeMatrix(3, 3, {1, 0, 0, 0, 3, 0, 0, 0, 2}), {3, 2, 1}},
        {"2 x 2", MakeMatrix(2, 2, {2, 1, 1, 2}), {3, 1}},
        {"tridiagonal", MakeMatrix(3, 3, {2, -1, 0, -1, 2, -1, 0, -1, 2}), {2 + r2, 2, 2 - r2}},
        {"negative eigenvalue", MakeMatrix(2, 2, {0, 2, 2, 0}), {2, -2}},
        {"4 x 4", MakeMatrix(4, 4, {4, 1, -2, 2, 1, 2, 0, 1, -2, 0, 3, -2, 2, 1, -2, -1}), {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Matrix vectors = c.input;
        Vector values;
        ASSERT_TRUE(vectors.Eigen(values));
        ExpectEigenPairs(c.input, vectors, values);
        int i = 0;
        for (double expected : c.values)
            EXPECT_NEAR(values[i++], expected, 1e-12);
    }
}

TEST(Matrix, EigenVectorsOfKnownMatrices)
{
    Matrix diagonal = MakeMatrix(3, 3, {1, 0, 0, 0, 3, 0, 0, 0, 2});
    Vector values;
    ASSERT_TRUE(diagonal.Eigen(values));
    // The eigenvalues 3, 2, 1 come from diagonal places 1, 2, 0 and the columns follow them, so
    // column 0 has its 1 in row 1.
    ExpectMatrix(diagonal, 3, 3, {0, 0, 1, 1, 0, 0, 0, 1, 0});

    Matrix m = MakeMatrix(2, 2, {2, 1, 1, 2});
    ASSERT_TRUE(m.Eigen(values));
    const double h = std::sqrt(0.5);
    // For eigenvalue 3 both components are equal, for 1 they are opposite, whichever sign the
    // column takes.
    EXPECT_NEAR(std::fabs(m(0, 0)), h, 1e-12);
    EXPECT_NEAR(m(1, 0), m(0, 0), 1e-12);
    EXPECT_NEAR(std::fabs(m(0, 1)), h, 1e-12);
    EXPECT_NEAR(m(1, 1), -m(0, 1), 1e-12);
}

TEST(Matrix, EigenOfEqualEigenvaluesKeepsTheirOrder)
{
    Matrix m = MakeMatrix(2, 2, {5, 0, 0, 5});
    Vector values;
    ASSERT_TRUE(m.Eigen(values));
    // Swapping the equal eigenvalues would give 0, 1, 1, 0.
    ExpectMatrix(m, 2, 2, {1, 0, 0, 1});
}

TEST(Matrix, EigenOfEmptyMatrix)
{
    Matrix m;
    Vector values;
    // A value put in beforehand shows that Eigen empties the vector.
    values.Add(7.0);
    ASSERT_TRUE(m.Eigen(values));
    EXPECT_EQ(values.GetCount(), 0);
    EXPECT_EQ(m.GetRowCount(), 0);
}

TEST(Matrix, EigenFailureLeavesOutputsUnchanged)
{
    struct Case
    {
        const char* name;
        Matrix input;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {"not square", MakeMatrix(2, 3, {1, 2, 3, 4, 5, 6})},
        {"never converges", MakeMatrix(2, 2, {1, nan, nan, 1})},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Matrix m = c.input;
        Vector values;
        values.Add(7.0);
        EXPECT_FALSE(m.Eigen(values));
        ASSERT_EQ(values.GetCount(), 1);
        EXPECT_EQ(values[0], 7.0);
        ASSERT_EQ(m.GetRowCount(), c.input.GetRowCount());
        // Cell (0, 0) is 1 in both inputs; a NaN cell could not be compared, as it never equals
        // itself.
        EXPECT_EQ(m(0, 0), 1.0);
    }
}

} // namespace

#include "analysis/tabulation/tables/CalculatedSelection.h"

#include "analysis/tabulation/ResultTable.h"

#include <gtest/gtest.h>

#include <vector>

using namespace quorin;

namespace
{

// A cross table (kind 2) of the given data cells with its total row and column.
ResultTable Cross(const std::vector<std::vector<double>>& data, int kind = 2)
{
    ResultTable t;
    t.Kind = kind;
    const int rows = static_cast<int>(data.size()), columns = static_cast<int>(data[0].size());
    t.RowCount = rows + 1;
    t.ColumnCount = columns + 1;
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < columns; ++j)
        {
            const double v = data[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)];
            t.Cells[i + 1][j + 1] = v;
            t.Cells[i + 1][t.ColumnCount] += v;
            t.Cells[t.RowCount][j + 1] += v;
            t.Cells[t.RowCount][t.ColumnCount] += v;
        }
    return t;
}

} // namespace

// References from R: q <- m / (outer(rowSums(m), colSums(m)) / sum(m));
// q <- ifelse(q < 1 & q != 0, 1 / q, q); apply(q, 1, max) and apply(q, 2, max).
TEST(CalculatedSelectionTest, SpecificitiesAreTheLargestDepartureFromTheExpectedShare)
{
    struct Case
    {
        std::vector<std::vector<double>> data;
        std::vector<double> rows, columns;
    };
    const Case cases[] = {
        {{{10, 30}, {30, 30}}, {1.6, 1.25}, {1.6, 1.25}},
        // A row of total 0 skips every column: specificity 0.
        {{{5, 0, 7}, {2, 0, 0}, {9, 1, 4}, {0, 0, 0}}, {1.484848485, 1.75, 2.0, 0.0}, {}},
    };
    for (const Case& c : cases)
    {
        const ResultTable t = Cross(c.data);
        for (std::size_t i = 0; i < c.rows.size(); ++i)
            EXPECT_NEAR(RowSpecificity(t, static_cast<int>(i) + 1), c.rows[i], 1e-9) << "row " << i + 1;
        for (std::size_t j = 0; j < c.columns.size(); ++j)
            EXPECT_NEAR(ColumnSpecificity(t, static_cast<int>(j) + 1), c.columns[j], 1e-9) << "column " << j + 1;
    }
}

TEST(CalculatedSelectionTest, KindsWithoutSpecificityOrCountAnswerTheMarker)
{
    ResultTable flat = Cross({{10, 30}, {30, 30}}, 1);
    EXPECT_EQ(RowSpecificity(flat, 1), NoSpecificity);
    EXPECT_EQ(ColumnSpecificity(flat, 1), NoSpecificity);
    EXPECT_EQ(ColumnElementCount(flat, 1), NoElementCount);
    // Kind 1 counts a row in the column before the last.
    flat.Cells[1][flat.ColumnCount - 1] = 6.5;
    EXPECT_EQ(ElementCount(flat, 1), 7);
    const ResultTable other = Cross({{1, 2}}, 7);
    EXPECT_EQ(ElementCount(other, 1), NoElementCount);
    // Never below a threshold the marker does not pass.
    EXPECT_TRUE(SelectElementsByCalculation(other, {1, true, 50, true, 2.0}).empty());
    EXPECT_EQ(SelectElementsByCalculation(other, {1, true, 40000, false, 2.0}), std::vector<int>{1});
}

TEST(CalculatedSelectionTest, SelectMarksTheElementsBelowEitherThreshold)
{
    const ResultTable t = Cross({{10, 30}, {30, 30}});
    struct Case
    {
        CalculatedCriteria criteria;
        std::vector<int> chosen;
    };
    const Case cases[] = {
        {{1, false, 1, true, 1.5}, {2}},   // 1.25 < 1.5; 1.6 is not below
        {{1, true, 50, false, 1.5}, {1}},  // count 40 < 50, 60 is not
        {{1, true, 50, true, 1.5}, {1, 2}},
        {{2, true, 50, false, 2.0}, {1}},  // column totals 40 and 60
        {{1, true, -5, false, 2.0}, {}},   // a negative count threshold reads as 0
        {{2, false, 1, true, 1.6}, {2}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SelectElementsByCalculation(t, c.criteria), c.chosen)
            << c.criteria.axis << " " << c.criteria.countThreshold << " " << c.criteria.specificityThreshold;
}

TEST(CalculatedSelectionTest, OkAddsTheMarksOnTheChosenAxis)
{
    ResultTable t = Cross({{10, 30}, {30, 30}, {5, 5}});
    t.SelectionMarks[3] = 1;
    EXPECT_EQ(MarkSelectedElements(t, 1, {1}), 1);
    EXPECT_EQ(t.SelectionAxis, 1);
    EXPECT_EQ(t.SelectionMarks[1], 1);
    EXPECT_EQ(t.SelectionMarks[2], 0);
    EXPECT_EQ(t.SelectionMarks[3], 1); // marks already there stay
    EXPECT_EQ(MarkSelectedElements(t, 2, {}), 0);
    EXPECT_EQ(t.SelectionAxis, 1);
}

/*
 * Checks that rows and columns without any count are removed from flat and cross tables, while the
 * totals and at least two rows stay. Each test fills the same small survey, opens a table on it,
 * removes the empty elements and looks at the labels and cells left. The labels are checked before
 * the removal too, so that a category missing from the start cannot pass for a removed one.
 */
#include "tests/analysis/tabulation/TabulationTestSupport.h"
#include "tests/analysis/tabulation/TableHelpers.h"

#include "analysis/tabulation/tables/EmptyElements.h"

#include <string>
#include <vector>

using namespace quorin;

namespace
{

// The total is included, and the label of row or column k lands at index k - 1.
std::vector<std::string> Labels(const ResultTable& t, bool rows)
{
    std::vector<std::string> out;
    for (int k = 1; k <= (rows ? t.RowCount : t.ColumnCount); k++)
        out.push_back(rows ? t.RowLabels[static_cast<std::size_t>(k)] : t.ColumnHeaders[static_cast<std::size_t>(k)]);
    return out;
}

bool Holds(const std::vector<std::string>& labels, const char* label)
{
    for (const std::string& l : labels)
        if (l == label)
            return true;
    return false;
}

class EmptyElementsTest : public TabulationFixture
{
protected:
    // A (4 categories) and B (3): a2, a4 and b2 never answered.
    void Survey()
    {
        a = AddQuestion({.type = 1, .name = "A", .categories = "a1;a2;a3;a4", .categoryCount = 4});
        b = AddQuestion({.type = 1, .name = "B", .categories = "b1;b2;b3", .categoryCount = 3});
        single = AddQuestion({.type = 1, .name = "C", .categories = "c1;c2;c3", .categoryCount = 3});
        Open();
        // As pairs of A and B: (a1, b1), (a1, b3), (a3, b1). C is c2 every time.
        Append({{1}, {1}, {2}});
        Append({{1}, {3}, {2}});
        Append({{3}, {1}, {2}});
    }
    int a = -1, b = -1, single = -1;
};

} // namespace

TEST_F(EmptyElementsTest, AFlatTableLosesItsRowsOfNoCountButKeepsTwo)
{
    Survey();
    ResultTable& t = OpenFlat(a);
    ASSERT_TRUE(Holds(Labels(t, true), "a2"));
    const int rows = t.RowCount;
    RemoveEmptyElements(t);
    const std::vector<std::string> labels = Labels(t, true);
    EXPECT_TRUE(Holds(labels, "a1") && Holds(labels, "a3")) << labels.size();
    EXPECT_FALSE(Holds(labels, "a2") || Holds(labels, "a4"));
    // At least a2 and a4 are gone.
    EXPECT_LE(t.RowCount, rows - 2);
    // Stops before the last row, which is the total.
    for (int i = 1; i < t.RowCount; i++)
        EXPECT_NE(t.Cells[i][1], 0.0) << labels[static_cast<std::size_t>(i - 1)];
    EXPECT_EQ(t.Cells[t.RowCount][1], 3.0) << "the total stays";
    // One category answered: a second row stays beside it.
    ResultTable& c = OpenFlat(single);
    RemoveEmptyElements(c);
    EXPECT_TRUE(Holds(Labels(c, true), "c2"));
    EXPECT_GE(c.RowCount, 2);
}

TEST_F(EmptyElementsTest, ACrossTableLosesItsRowsThenItsColumnsOfNoTotal)
{
    Survey();
    ResultTable& t = OpenCross(a, b);
    ASSERT_TRUE(Holds(Labels(t, false), "b2"));
    RemoveEmptyElements(t);
    // The rows keep their order and close up, so a3 moves from row 3 to row 2 and b3 from column 3
    // to column 2.
    EXPECT_EQ(Labels(t, true), (std::vector<std::string>{"a1", "a3", "TOTAL"}));
    EXPECT_EQ(Labels(t, false), (std::vector<std::string>{"b1", "b3", "TOTAL"}));
    EXPECT_EQ(t.Cells[1][1], 1.0);
    EXPECT_EQ(t.Cells[2][1], 1.0);
    EXPECT_EQ(t.Cells[1][2], 1.0);
    // Nobody chose a3 with b3, but both have a total of 1.
    EXPECT_EQ(t.Cells[2][2], 0.0) << "a cell of no count in kept elements stays";
    EXPECT_EQ(t.Cells[t.RowCount][t.ColumnCount], 3.0);
    EXPECT_EQ(t.SelectionAxis, 0) << "no mark left";
}

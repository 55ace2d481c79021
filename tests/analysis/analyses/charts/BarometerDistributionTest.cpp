#include "tests/analysis/analyses/means/MeansFixture.h"

#include "analysis/analyses/charts/BarometerChart.h"
#include "analysis/analyses/charts/BarometerOptions.h"
#include "analysis/tabulation/ResultTable.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/image/Bitmap.h"

using namespace quorin;

namespace
{

// A barometer of juxtaposed flat tables: one line per question, split by the
// categories of a distribution question.
class BarometerDistributionTest : public MeansFixture
{
protected:
    void SetUp() override
    {
        MeansFixture::SetUp();
        saved = Barometer();
        LoadBarometerOptions(folder + "/none.ini");
        Barometer() = BarometerOptions{};
        FreeBarometerDistribution();
        a = AddQuestion({.type = 1, .name = "A", .categories = "a1;a2;a3", .categoryCount = 3});
        b = AddQuestion({.type = 1, .name = "B", .categories = "b1;b2;b3;b4;b5", .categoryCount = 5});
        sex = AddQuestion({.type = 1, .name = "S", .categories = "h;f", .categoryCount = 2});
        Open();
        // (A, B, S)
        const int rows[][3] = {{1, 5, 1}, {1, 5, 2}, {3, 4, 1}, {2, 1, 2}, {1, 3, 1}, {0, 5, 0}};
        for (const auto& r : rows)
            Append({{static_cast<unsigned char>(r[0])}, {static_cast<unsigned char>(r[1])}, {static_cast<unsigned char>(r[2])}});
        table.Kind = 4;
        table.RowCount = 3;
        table.ColumnCount = 1;
        table.Cells[1][0] = a;
        table.Cells[2][0] = b;
    }
    void TearDown() override
    {
        FreeBarometerDistribution();
        Barometer() = saved;
        MeansFixture::TearDown();
    }

    BarometerOptions saved;
    int a = 0, b = 0, sex = 0;
    ResultTable table;
};

} // namespace

// The second line's question has more categories than the first's: its
// category 5 is counted all the same, in its own place.
TEST_F(BarometerDistributionTest, EveryLinesCategoriesAreCountedByTheDistribution)
{
    Barometer().distributionVariable = sex;
    CountBarometerDistribution(table);
    const BarometerDistribution* d = CurrentBarometerDistribution();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->K, 5);
    EXPECT_EQ(d->D, 4);
    EXPECT_EQ(BarometerCount(2, 5, -1), 3);
    EXPECT_EQ(BarometerCount(2, 5, 1), 1);
    EXPECT_EQ(BarometerCount(2, 5, 2), 1);
    EXPECT_EQ(BarometerCount(2, 5, 0), 1);
    EXPECT_EQ(BarometerCount(1, 1, -1), 3);
    EXPECT_EQ(BarometerCount(1, 0, -1), 1);
    EXPECT_EQ(BarometerCount(1, 4, -1), 0); // A has no category 4
    EXPECT_EQ(BarometerCount(3, 1, -1), 0); // no such line
}

// Left "1", right "3;4", separate "0": the men's line of B has 1 on the left
// (b1: none), b3 and b4 on the right; with "Omettre la ligne pour
// l'ensemble" and the non-responses ignored, two sub-lines a question.
TEST_F(BarometerDistributionTest, TheSubLinesShowEachCategoryOfTheDistribution)
{
    Barometer().distributionVariable = sex;
    auto bitmap = platform::Bitmap::Create(1200, 600);
    auto dc = platform::DeviceContext::CreateForBitmap(bitmap);
    const BarometerLayout layout = DrawBarometer(*dc, table, {30, 30});
    ASSERT_EQ(layout.rows.size(), 4u);
    EXPECT_EQ(layout.rows[2].row, 2);
    EXPECT_EQ(layout.rows[2].category, 1);
    // Men (1) answered B: 5, 4, 3.
    EXPECT_DOUBLE_EQ(layout.rows[2].sums.total, 3.0);
    EXPECT_DOUBLE_EQ(layout.rows[2].sums.left, 0.0);
    EXPECT_DOUBLE_EQ(layout.rows[2].sums.right, 2.0);
    EXPECT_EQ(layout.rows[3].title, "2. f");
    // Without the split: the whole sample of each question only.
    Barometer().distribution = 0;
    FreeBarometerDistribution();
    const BarometerLayout whole = DrawBarometer(*dc, table, {30, 30});
    ASSERT_EQ(whole.rows.size(), 2u);
    EXPECT_DOUBLE_EQ(whole.rows[1].sums.total, 6.0);
    EXPECT_DOUBLE_EQ(whole.rows[1].sums.left, 1.0);
    EXPECT_DOUBLE_EQ(whole.rows[0].sums.separate, 1.0); // A's non-response
}

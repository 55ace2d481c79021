/*
 * Checks when the comment of a juxtaposed table reports Cronbach's alpha, and its value. SetUp
 * records six answers to three scale questions and one single question; CommentOf then fills in a
 * bare result by hand and calls BuildCrossTableComment, so that no table has to be computed. The
 * outcome depends on the table kind, the questions named in column 0, the statistics flags and the
 * scaleAsSingle switch.
 */
#include "tests/analysis/tabulation/TabulationTestSupport.h"

#include "analysis/document/questionnaire/QuestionLists.h"
#include "analysis/tabulation/tables/CrossTable.h"
#include "analysis/tabulation/ResultTable.h"

using namespace quorin;

// Juxtaposed tables (kind 4): column 0 of each data row holds its question.
class JuxtaposedCommentTest : public TabulationFixture
{
protected:
    void SetUp() override
    {
        TabulationFixture::SetUp();
        for (const char* name : {"A", "B", "C"})
            questions.push_back(AddQuestion({.type = 5, .name = name, .categories = "1;2;3;4;5", .categoryCount = 5}));
        single = AddQuestion({.type = 1, .name = "S", .categories = "1;2;3;4;5", .categoryCount = 5});
        Open();
        // Each record gives the answers to A, B, C and S in that order. The expected alpha is
        // worked out from the first three columns, so changing one of these numbers changes it.
        const std::vector<std::array<int, 4>> answers = {{1, 2, 1, 1}, {2, 2, 3, 2}, {4, 5, 4, 4},
                                                         {5, 4, 5, 5}, {3, 3, 2, 3}, {3, 1, 3, 3}};
        for (const auto& r : answers)
            Append({{static_cast<unsigned char>(r[0])}, {static_cast<unsigned char>(r[1])},
                    {static_cast<unsigned char>(r[2])}, {static_cast<unsigned char>(r[3])}});
    }
    void TearDown() override
    {
        // The switch is not part of the result or of this class, so it is put back here to keep a
        // value set by one test from reaching the next.
        ListSwitches().scaleAsSingle = false;
        TabulationFixture::TearDown();
    }

    std::string CommentOf(int kind, const std::vector<int>& rows, int statisticsFlags = 2048)
    {
        ResultTable& t = NewResultTable(kind);
        // One row more than the questions, for the total row. The question indexes go into column
        // 0 of rows 1 and up, where the comment looks for them.
        t.RowCount = static_cast<int>(rows.size()) + 1;
        t.ColumnCount = 6;
        for (std::size_t i = 0; i < rows.size(); i++)
            t.Cells[static_cast<int>(i) + 1][0] = rows[i];
        t.Statistics()[0] = 1.0;
        t.StatisticsFlags() = statisticsFlags;
        t.CellContentMode() = 1;
        // Starts from empty notes, so the returned text is what BuildCrossTableComment wrote and
        // can be compared whole.
        t.Notes.clear();
        BuildCrossTableComment();
        return Utf8(t.Notes);
    }

    std::vector<int> questions;
    int single = -1;
};

// The factor 1.5 is n / (n - 1) for three items, and the sample variances divide by 5 for six
// records. The result 0.88196 is shown with two decimals and a comma.
TEST_F(JuxtaposedCommentTest, ScaleRowsGiveCronbachsAlpha)
{
    // By hand: the sample variances 2, 2.1667 and 2 of the items, 14.9667 of
    // the totals: 1.5 (1 - 6.1667 / 14.9667) = 0.882.
    EXPECT_EQ(CommentOf(4, questions), "Alpha de Cronbach : 0,88\r\n");
}

TEST_F(JuxtaposedCommentTest, AlphaNeedsEveryRowAScaleAndTheAssociationFlag)
{
    struct Case
    {
        const char* what;
        int kind;
        bool withSingle;
        bool singleAsScale;
        int flags;
        bool alpha;
    };
    const Case cases[] = {
        {"a single question among the rows", 4, true, false, 2048, false},
        {"single questions counted as scales", 4, true, true, 2048, true},
        {"association measures not asked", 4, false, false, 16, false},
        {"a juxtaposed cross table", 5, false, false, 2048, false},
    };
    for (const Case& c : cases)
    {
        // The switch has to be set before CommentOf, since it decides whether S, added as the last
        // row, passes for a scale.
        ListSwitches().scaleAsSingle = c.singleAsScale;
        std::vector<int> rows = questions;
        if (c.withSingle)
            rows.push_back(single);
        const std::string notes = CommentOf(c.kind, rows, c.flags);
        // The label alone is looked for, because a fourth item gives another alpha than the three
        // scales do.
        EXPECT_EQ(notes.find("Alpha de Cronbach") != std::string::npos, c.alpha) << c.what << ": " << notes;
    }
}

/*
 * Tests regrouping the categories of a closed question: rows are opened on a source question,
 * merged, moved, deleted or added, then turned into a category list and applied to a new variable
 * or to the source itself. The shared Regrouping() state carries the rows from OpenRegroup through
 * FinishRegroupList to ApplyRegroupTarget, so the calls come in that order. The last test starts
 * from a code map instead. Results are mostly checked as raw bytes of the stored records.
 */
#include "analysis/document/answers/AnswerFiles.h"
#include "analysis/document/questionnaire/QuestionTable.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/tools/categories/CategoryRegroup.h"
#include "analysis/tools/pipeline/VariablePipeline.h"
#include "tests/analysis/tools/ToolsTestSupport.h"
#include "tests/analysis/tools/combine/CombineTestSupport.h"

using namespace quorin;
using namespace quorin::tools;

namespace
{

// S: single A, B, C, D; M: multiple of the same categories, 3 answers; T a
// closed question after them, whose bytes must stay where they belong.
class CategoryRegroupTest : public ToolsFixture
{
protected:
    void SetUp() override
    {
        ToolsFixture::SetUp();
        AddQuestion({.type = 1, .name = "S", .categories = "A ; B ; C ; D ;", .categoryCount = 4});
        AddQuestion({.type = 2, .name = "M", .maxAnswers = 3, .categories = "A ; B ; C ; D ;", .categoryCount = 4});
        AddQuestion({.type = 1, .name = "T", .categories = "x ; y ; z ;", .categoryCount = 3});
        Open();
        // Each row holds S's code, then M's three slots, with 0 for no answer: {1, 2, 4, 0} is A
        // for S, B and D for M. The last two rows leave M empty, the last one S as well.
        const std::vector<std::vector<unsigned char>> answers = {{1, 2, 4, 0}, {2, 4, 0, 0}, {3, 1, 2, 3},
                                                                 {4, 0, 0, 0}, {0, 0, 0, 0}};
        for (std::size_t i = 0; i < answers.size(); i++)
        {
            const auto& a = answers[i];
            AppendObservation(RecordBuilder(doc)
                                  .Codes(0, {a[0]})
                                  .Codes(1, {a[1], a[2], a[3]})
                                  .Codes(2, {static_cast<unsigned char>(i % 3 + 1)})
                                  .Fields());
        }
        PrepareObservations(doc);
        Pipeline().nameGiven = true;
    }
    // B and D merged as "BD", moved to the top.
    void MergeBAndDOnTop(int source)
    {
        OpenRegroup(doc, source);
        // Row indexes start at 0, so 3 and 1 are D and B. The merged row lands at index 1, giving
        // A, BD, C, and the move up returns its new index 0.
        ASSERT_TRUE(MergeRows({3, 1}, "BD"));
        ASSERT_EQ(MoveRow(1, -1), 0);
    }
    std::vector<unsigned char> Field(int i, int q)
    {
        // Offset and width come from the question as it stands now, so the helper follows fields
        // that have moved or shrunk. The local record keeps both iterators valid until the result
        // is built.
        const std::vector<unsigned char> record = Record(i);
        const auto at = record.begin() + doc.Question(q).fieldOffset;
        return {at, at + doc.Question(q).fieldWidth};
    }
};

// The suffix of the new variable's name is a paper text.
TEST_F(CategoryRegroupTest, TheNewVariablesNameEndsWithThePaperSuffix)
{
    const EnglishPaperTable english(folder, {{"_T", "_R"}});
    MergeBAndDOnTop(0);
    FinishRegroupList(true, 0);
    // The name comes out as S_R even after being emptied here, so ApplyRegroupTarget builds it
    // from the source's name and the translated suffix.
    doc.questionTemplate.Variable.Set("");
    const int q = ApplyRegroupTarget(doc, false);
    ASSERT_GE(q, 0);
    EXPECT_EQ(std::string(doc.Question(q).Variable.Get()), "S_R");
}

TEST_F(CategoryRegroupTest, MergingAndMovingGivesTheNewCategoriesAndRecodesIntoANewVariable)
{
    MergeBAndDOnTop(0);
    EXPECT_EQ(RowLine(Regrouping().rows[0]), "2    BD") << "B and D were each chosen once";
    FinishRegroupList(true, 0);
    EXPECT_EQ(Regrouping().categoriesText, "BD ; A ; C ;");
    const int q = ApplyRegroupTarget(doc, false);
    ASSERT_EQ(q, 3);
    EXPECT_EQ(std::string(doc.Question(q).Variable.Get()), "S_T");
    EXPECT_EQ(std::string(doc.Question(q).Libelle.Get()),
              FrenchText("Recodage des modalités de la question fermée 'S'"));
    EXPECT_EQ(doc.Question(q).NbModalites, 3);
    const unsigned char expected[] = {2, 1, 3, 1, 0}; // stored 1, 2, 3, 4, none
    for (int i = 0; i < 5; i++)
    {
        EXPECT_EQ(Field(i, q), std::vector<unsigned char>{expected[i]}) << i;
        EXPECT_EQ(Field(i, 2), std::vector<unsigned char>{static_cast<unsigned char>(i % 3 + 1)});
    }
}

TEST_F(CategoryRegroupTest, AMultipleAnswerWhoseCategoriesWereMergedKeepsOneCode)
{
    MergeBAndDOnTop(1);
    struct Case
    {
        bool single;
        int typed;
        int type;
        int answers;
        std::vector<std::vector<unsigned char>> fields;
    };
    const Case cases[] = {
        // 2, 4 merged into BD: the code 1 once; A, B, C: 2, 1, 3.
        {false, 3, 2, 3, {{1, 0, 0}, {1, 0, 0}, {2, 1, 3}, {0, 0, 0}, {0, 0, 0}}},
        {true, 0, 1, 1, {{1}, {1}, {2}, {0}, {0}}}, // the first regrouped code
        {false, 1, 2, 2, {{1, 0}, {1, 0}, {2, 1}, {0, 0}, {0, 0}}},   // at least 2 answers
        {false, 40, 2, 3, {{1, 0, 0}, {1, 0, 0}, {2, 1, 3}, {0, 0, 0}, {0, 0, 0}}}, // at most the categories
    };
    for (const Case& c : cases)
    {
        // The cases share one document and the same merged rows, and each appends a variable. The
        // template is therefore reset first, and the source is put back to M at the end of the
        // pass.
        CopyQuestion(*InitQuestion(), doc.questionTemplate);
        FinishRegroupList(c.single, c.typed);
        const int q = ApplyRegroupTarget(doc, false);
        ASSERT_GE(q, 0);
        EXPECT_EQ(doc.Question(q).Type, c.type);
        EXPECT_EQ(doc.Question(q).MaxReponses, c.answers) << c.typed;
        for (int i = 0; i < 5; i++)
            EXPECT_EQ(Field(i, q), c.fields[static_cast<std::size_t>(i)]) << c.typed << " observation " << i;
        Regrouping().source = 1;
    }
}

TEST_F(CategoryRegroupTest, RecodingInPlaceRewritesTheSourceAndTheFieldsAfterIt)
{
    MergeBAndDOnTop(1);
    FinishRegroupList(true, 0); // M becomes single: its field shrinks from 3 bytes to 1
    ASSERT_EQ(ApplyRegroupTarget(doc, true), 1);
    EXPECT_EQ(doc.QuestionCount(), 3);
    EXPECT_EQ(doc.Question(1).Type, 1);
    EXPECT_EQ(doc.Question(1).MaxReponses, 1);
    EXPECT_EQ(std::string(doc.Question(1).Modalites.Get()), "BD ; A ; C ;");
    // 2 with 4 gives BD once, as does 4 alone; of 1, 2, 3 only the first is kept, A, whose new
    // code is 2.
    const unsigned char expected[] = {1, 1, 2, 0, 0};
    // T's field comes after M's, so it starts two bytes earlier once M has shrunk. Reading it
    // through its new offset shows that its codes moved along.
    for (int i = 0; i < 5; i++)
    {
        EXPECT_EQ(Field(i, 1), std::vector<unsigned char>{expected[i]}) << i;
        EXPECT_EQ(Field(i, 2), std::vector<unsigned char>{static_cast<unsigned char>(i % 3 + 1)}) << i;
    }
}

TEST_F(CategoryRegroupTest, DeletingTurnsAnswersIntoNonResponsesAndKeepsTwoCategories)
{
    OpenRegroup(doc, 0);
    EXPECT_EQ(Regrouping().counts[0], 1);
    // Removing three of the four rows would leave one, so the whole request is refused rather than
    // carried out in part.
    EXPECT_EQ(DeleteRows({0, 1, 3}),
              FrenchText("La variable doit avoir au moins deux modalités, il est impossible de supprimer toutes les "
                         "modalités sélectionnées."));
    EXPECT_EQ(Regrouping().rows.size(), 4u) << "nothing removed";
    EXPECT_EQ(DeleteRows({2}), "");
    EXPECT_EQ(Regrouping().counts[0], 2) << "C's observation joins the non-responses";
    FinishRegroupList(true, 0);
    const int q = ApplyRegroupTarget(doc, false);
    ASSERT_GE(q, 0);
    // A and B keep 1 and 2, C's answer becomes 0, and D closes the gap, going from 4 to 3.
    const unsigned char expected[] = {1, 2, 0, 3, 0};
    for (int i = 0; i < 5; i++)
        EXPECT_EQ(Field(i, q), std::vector<unsigned char>{expected[i]}) << i;
}

TEST_F(CategoryRegroupTest, TheStaticsTellTheCountsAndTheMostAnswersUsed)
{
    OpenRegroup(doc, 1);
    EXPECT_EQ(RegroupMaximumText(doc), FrenchText("Le nombre maximum de modalités cochées est de 3"));
    EXPECT_EQ(RegroupCountsText(doc), "   5  observations\r   2  non-r\xE9ponses");
    OpenRegroup(doc, 0);
    EXPECT_EQ(RegroupMaximumText(doc), "");
    // An added row holds a category no stored answer uses.
    ASSERT_TRUE(AddRow("E"));
    // members is indexed by stored code, and 5 is the first code after S's four.
    EXPECT_EQ(Regrouping().rows.back().members[5], 1);
    EXPECT_EQ(RowLine(Regrouping().rows.back()), "0    E");
    EXPECT_EQ(MoveRow(4, 1), -1);
}

TEST_F(CategoryRegroupTest, AFlatTableRegroupFollowsTheRowMap)
{
    // Indexed by stored code and giving the new one; an entry left at 0 drops the category. The
    // third observation's 1, 2, 3 becomes 2, 1, and the first's 2, 4 a single 1.
    std::array<int, 256> map = {};
    map[1] = 2;
    map[2] = 1;
    map[4] = 1; // 3 dropped
    PrepareTableRegroup(doc, 1, {"BD", "A"}, map);
    EXPECT_EQ(std::string(doc.questionTemplate.Modalites.Get()), "BD ; A ;");
    EXPECT_EQ(doc.questionTemplate.NbModalites, 2);
    const int q = CreateTableRegroup(doc);
    ASSERT_GE(q, 0);
    const std::vector<std::vector<unsigned char>> expected = {{1, 0, 0}, {1, 0, 0}, {2, 1, 0}, {0, 0, 0}, {0, 0, 0}};
    for (int i = 0; i < 5; i++)
    {
        std::vector<unsigned char> field = Field(i, q);
        // The new field's width isn't asserted, so its bytes are brought to three, padded with
        // zeros, before the comparison.
        field.resize(3, 0);
        EXPECT_EQ(field, expected[static_cast<std::size_t>(i)]) << i;
    }
}

} // namespace

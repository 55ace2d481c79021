/*
 * Checks the four ways of merging closed questions into one variable: simple, composed, crossed
 * and multiple. PrepareMergeTemplate validates a choice and, when it returns an empty message, has
 * filled doc.questionTemplate; AppendMergedVariable then adds the variable and computes it for the
 * stored observations. The category arithmetic is also tested directly, through MergedCategories
 * and MultipleMergeCategories, on records built in memory. A second merge needs its own call to
 * PrepareMergeTemplate, because the template is shared by successive merges.
 */
#include "analysis/document/answers/AnswerFiles.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/tools/combine/CombineSettings.h"
#include "analysis/tools/combine/CombineTools.h"
#include "analysis/tools/combine/MergeValues.h"
#include "analysis/tools/pipeline/KindTable.h"
#include "analysis/tools/pipeline/VariablePipeline.h"
#include "tests/analysis/tools/ToolsTestSupport.h"
#include "tests/analysis/tools/combine/CombineTestSupport.h"

using namespace quorin;
using namespace quorin::tools;

namespace
{

// A: 3 categories, B: 4 categories (two answers), C and D: 16 categories,
// E: 11 categories.
class MergeTest : public ToolsFixture
{
protected:
    void SetUp() override
    {
        ToolsFixture::SetUp();
        AddQuestion({.type = 1, .name = "A", .categories = "a1 ; a2 ; a3 ;", .categoryCount = 3});
        AddQuestion({.type = 2, .name = "B", .maxAnswers = 2, .categories = "b1 ; b2 ; b3 ; b4 ;", .categoryCount = 4});
        const std::string sixteen = Labels("c", 16);
        AddQuestion({.type = 1, .name = "C", .categories = sixteen.c_str(), .categoryCount = 16});
        AddQuestion({.type = 1, .name = "D", .categories = sixteen.c_str(), .categoryCount = 16});
        const std::string eleven = Labels("Oui", 11);
        AddQuestion({.type = 1, .name = "E", .categories = eleven.c_str(), .categoryCount = 11});
        Open();
    }
    // Numbers the labels from 1 and ends each with a separator: the stem c with n of 2 gives "c1 ;
    // c2 ; ".
    static std::string Labels(const std::string& stem, int n)
    {
        std::string text;
        for (int k = 1; k <= n; k++)
            text += stem + std::to_string(k) + " ; ";
        return text;
    }
    // The number of possible answers is passed as text. It decides the type of the merged
    // variable: "3" gives a multiple question and "1" a single one.
    MergeChoice Choice(int type, std::vector<int> questions, const char* answers = "2")
    {
        MergeChoice c;
        c.type = type;
        c.questions = std::move(questions);
        c.possibleAnswers = answers;
        return c;
    }
};

TEST_F(MergeTest, ASimpleFusionPutsTheCategoriesSideBySide)
{
    ASSERT_EQ(PrepareMergeTemplate(doc, Choice(SimpleFusion, {0, 1}, "3")), "");
    const QuestionRecord& t = doc.questionTemplate;
    EXPECT_EQ(std::string(t.Variable.Get()), "A,B");
    EXPECT_EQ(std::string(t.Libelle.Get()), "Fusion simple des variables 'A, B.'");
    // The categories add up, 3 of A and 4 of B, so those of B start at number 4 in the merged
    // variable.
    EXPECT_EQ(t.NbModalites, 7);
    EXPECT_EQ(t.MaxReponses, 3);
    EXPECT_EQ(t.Type, 2);
    EXPECT_EQ(std::string(t.Modalites.Get()).rfind("a1 ; a2 ; a3 ; b1 ;", 0), 0u);
    // Preparing a merge also records its kind in the shared pipeline state, outside the template.
    EXPECT_EQ(Pipeline().combinationKind, MergeKind);
}

TEST_F(MergeTest, EachFusionComputesItsCategories)
{
    struct Case
    {
        int type;
        std::vector<int> questions;
        unsigned char a;
        std::vector<unsigned char> b;
        int categoryCount;
        std::vector<int> expected;
    };
    // A simple fusion shifts B by the 3 categories of A: B = 1 becomes 4, and B = {4, 2} becomes
    // {7, 5} in answer order. A composed fusion keeps the numbers, merges equal ones and drops
    // those above the category count. A crossed fusion numbers the pairs as (a - 1) * 4 + b, so A
    // = 2 with B = 1 gives 5, while A = 1 with B = {3, 2} gives 2 and 3 in rising order. An
    // unanswered A leaves no pair.
    const Case cases[] = {
        {SimpleFusion, {0, 1}, 2, {1, 0}, 7, {2, 4}},
        {SimpleFusion, {0, 1}, 0, {4, 2}, 7, {7, 5}},
        {ComposedFusion, {0, 1}, 2, {2, 0}, 4, {2}}, // shared by number, once
        {ComposedFusion, {0, 1}, 3, {4, 1}, 3, {3, 1}}, // 4 is beyond the new count
        {CrossedFusion, {0, 1}, 2, {1, 0}, 12, {5}},
        {CrossedFusion, {0, 1}, 1, {3, 2}, 12, {2, 3}}, // in the order of the combinations
        {CrossedFusion, {0, 1}, 0, {3, 0}, 12, {}},     // every variable must be answered
    };
    for (const Case& c : cases)
    {
        RecordBuilder record(doc);
        record.Codes(0, {c.a}).Codes(1, c.b);
        EXPECT_EQ(MergedCategories(doc, c.type, c.questions, record.data(), c.categoryCount, 10), c.expected);
    }
}

TEST_F(MergeTest, TheCrossedCategoriesJoinTheLabelsWithTheLastChangingFastest)
{
    ASSERT_EQ(PrepareMergeTemplate(doc, Choice(CrossedFusion, {0, 1}, "1")), "");
    const QuestionRecord& t = doc.questionTemplate;
    EXPECT_EQ(std::string(t.Variable.Get()), "A/B");
    // Three labels crossed with four give 12. The pair a2/b1 comes fifth, right after the four
    // pairs of a1, which agrees with the number 5 computed by MergedCategories.
    EXPECT_EQ(t.NbModalites, 12);
    EXPECT_EQ(t.Type, 1);
    EXPECT_EQ(std::string(t.Modalites.Get()).rfind("a1/b1 ; a1/b2 ; a1/b3 ; a1/b4 ; a2/b1 ;", 0), 0u);
}

TEST_F(MergeTest, FusionsThatCannotBeBuiltAreRefused)
{
    // Crossing two questions of 16 categories would need 16 * 16 = 256 categories, which is over
    // the maximum, whereas placing them side by side needs only 32.
    EXPECT_EQ(PrepareMergeTemplate(doc, Choice(CrossedFusion, {2, 3})),
              FrenchText("Le nombre de modalités d'une telle fusion est supérieur au maximum"));
    EXPECT_EQ(PrepareMergeTemplate(doc, Choice(SimpleFusion, {0})), FrenchText("La définition est incomplète"));
    EXPECT_EQ(PrepareMergeTemplate(doc, Choice(SimpleFusion, {2, 3}, "2")), "") << "16 + 16 fits";
    EXPECT_EQ(doc.questionTemplate.NbModalites, 32);
}

TEST_F(MergeTest, TheMultipleFusionMarksWholeValuesOnly)
{
    struct Case
    {
        std::string values;
        unsigned char a;
        unsigned char e;
        std::vector<int> expected;
    };
    // The results are positions among the chosen questions: 1 for A, 2 for E. A listed value
    // matches an answer by its category number or by its label, and one match is enough to mark
    // the question. In "a2 ; 3" the answer 3 of A matches by number, while the answer 2 of E,
    // labelled Oui2, matches neither value.
    const Case cases[] = {
        {"11 ;", 1, 11, {2}},       // category 11 of E, never category 1 of A
        {"11 ;", 1, 1, {}},         // "1" is not "11"
        {"1 ;", 1, 1, {1, 2}},      // by number
        {"oui1 ;", 1, 1, {2}},      // by label, case folded
        {"a2 ; 3", 3, 2, {1}},      // several values
        {"  11  ; a1", 1, 11, {1, 2}},
    };
    for (const Case& c : cases)
    {
        RecordBuilder record(doc);
        record.Codes(0, {c.a}).Codes(4, {c.e});
        EXPECT_EQ(MultipleMergeCategories(doc, {0, 4}, c.values, record.data()), c.expected) << c.values;
    }
}

TEST_F(MergeTest, MergedVariablesAreComputedThroughThePipeline)
{
    AppendObservation(RecordBuilder(doc).Codes(0, {2}).Codes(1, {1, 0}).Fields());
    AppendObservation(RecordBuilder(doc).Codes(0, {1}).Codes(1, {4, 3}).Fields());
    PrepareObservations(doc);
    ASSERT_EQ(PrepareMergeTemplate(doc, Choice(SimpleFusion, {0, 1}, "3")), "");
    Pipeline().nameGiven = true;
    const int q = AppendMergedVariable(doc);
    ASSERT_EQ(q, 5);
    // The second observation has A = 1 and B = {4, 3}; shifted by 3 these give 1, 7 and 6. In the
    // first one B has a single answer, so the third slot stays zero.
    const std::vector<std::vector<unsigned char>> expected = {{2, 4, 0}, {1, 7, 6}};
    for (int i = 0; i < 2; i++)
    {
        const std::vector<unsigned char> record = Record(i);
        ASSERT_EQ(record.size(), static_cast<std::size_t>(doc.recordSize));
        const auto at = record.begin() + doc.Question(q).fieldOffset;
        EXPECT_EQ(std::vector<unsigned char>(at, at + 3), expected[static_cast<std::size_t>(i)]);
    }

    MergeChoice multiple = Choice(MultipleFusion, {0, 4});
    // A category stands for a question here, so the merged labels are the question names A and E,
    // and the values listed decide which of them is marked.
    multiple.valuesToMark = "2 ; 11";
    ASSERT_EQ(PrepareMergeTemplate(doc, multiple), "");
    EXPECT_EQ(std::string(doc.questionTemplate.Modalites.Get()), "A ; E ;");
    const int m = AppendMergedVariable(doc);
    ASSERT_EQ(m, 6);
    // The record is fetched again because the second append made it longer; the earlier copies
    // lack this field.
    const std::vector<unsigned char> first = Record(0);
    ASSERT_EQ(first.size(), static_cast<std::size_t>(doc.recordSize));
    EXPECT_EQ(first[static_cast<std::size_t>(doc.Question(m).fieldOffset)], 1) << "A answered 2";
}

} // namespace

/*
 * Checks the derivations that turn one ordered or multiple question into new variables: a rank
 * scale per category, a single variable per answer position, an answer count and a yes/no variable
 * per category. A fixture builds a small survey, the shared Transform() settings name the source
 * question by its zero-based index, and the tested call appends its variables after the existing
 * questions. The tests then look at the new question records and at the codes stored for the
 * observations. Settings must be in place before the call, because the derivations take the
 * document but not the source question as an argument.
 */
#include "analysis/document/answers/AnswerFiles.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/tabulation/counting/AnswerCallbacks.h"
#include "analysis/tools/pipeline/VariablePipeline.h"
#include "analysis/tools/transform/Derivations.h"
#include "core/que/QuestionnaireRecords.h"
#include "tests/analysis/tools/RByScript.h"
#include "tests/analysis/tools/ToolsTestSupport.h"
#include "tests/analysis/tools/combine/CombineTestSupport.h"

#include <string>

using namespace quorin;
using namespace quorin::tools;

namespace
{

// O: ordered, 5 categories and 3 answers; M: multiple, 4 answer positions of
// 6 categories.
class DerivationsTest : public ToolsFixture
{
protected:
    void SetUp() override
    {
        // The order matters: the questions are declared before Open, and the records are appended
        // after it because RecordBuilder lays the codes out from the document's questions.
        // PrepareObservations comes last, when the four observations exist.
        ToolsFixture::SetUp();
        AddQuestion({.type = 3, .name = "O", .maxAnswers = 3, .categories = "a ; b ; c ; d ; e ;", .categoryCount = 5});
        AddQuestion({.type = 2, .name = "M", .maxAnswers = 4, .categories = "u ; v ; w ; x ; y ; z ;",
                     .categoryCount = 6});
        Open();
        for (const auto& [o, m] : observations)
            AppendObservation(RecordBuilder(doc).Codes(0, o).Codes(1, m).Fields());
        PrepareObservations(doc);
        Pipeline().nameGiven = true;
    }
    // Reads the first byte of question q's field, which is enough for the one-code variables
    // tested here. An empty record gives -1, a value no stored code can have, so a missing
    // observation cannot pass for "no answer" (0).
    int Code(int i, int q)
    {
        const std::vector<unsigned char> record = Record(i);
        return record.empty() ? -1 : record[static_cast<std::size_t>(doc.Question(q).fieldOffset)];
    }
    // Each pair holds the codes of O, then those of M. Codes count categories from 1 and 0 is an
    // unfilled position: {3, 4, 1} ranks c first, d second and a third. The third observation
    // answers nothing, which covers the unanswered case in the tests that loop over the four.
    const std::vector<std::pair<std::vector<unsigned char>, std::vector<unsigned char>>> observations = {
        {{3, 4, 1}, {2, 5, 0, 0}}, {{5, 0, 0}, {1, 2, 3, 4}}, {{0, 0, 0}, {0, 0, 0, 0}}, {{2, 1, 0}, {6, 0, 0, 0}}};
};

TEST_F(DerivationsTest, AnOrderedQuestionGivesOneScaleVariablePerCategory)
{
    Transform().source = 0;
    // The result is the index of the first new variable: O and M occupy 0 and 1, so the five
    // scales take 2 to 6 and the count becomes 7.
    ASSERT_EQ(CreateRankScaleVariables(doc), 2);
    ASSERT_EQ(doc.QuestionCount(), 7);
    const char* names[] = {"a_O", "b_O", "c_O", "d_O", "e_O"};
    for (int k = 0; k < 5; k++)
    {
        const QuestionRecord& q = doc.Question(2 + k);
        EXPECT_EQ(std::string(q.Variable.Get()), names[k]);
        EXPECT_EQ(q.Type, 5);
        EXPECT_EQ(std::string(q.Modalites.Get()), FrenchText("Rang 1 ; Rang 2 ; Rang 3 ; Non cité ;"));
        // Weights are read from index 1, in step with the category codes. With three ranks, rank 1
        // weighs 3, rank 3 weighs 1 and "Non cité" weighs 0.
        EXPECT_EQ((std::vector<double>{q.Ponderations[1], q.Ponderations[2], q.Ponderations[3], q.Ponderations[4]}),
                  (std::vector<double>{3, 2, 1, 0}));
    }
    EXPECT_EQ(std::string(doc.Question(3).Libelle.Get()),
              FrenchText("Importance de la modalité 'b' dans la question fermée ordonnée 'O'"));
    // The ranks as R's match() finds them, "Non cité" (4) where it finds none.
    std::string rows;
    for (const auto& [o, m] : observations)
        rows += (rows.empty() ? "" : ", ") + std::string("c(") + std::to_string(o[0]) + "," + std::to_string(o[1]) +
                "," + std::to_string(o[2]) + ")";
    // For c(3,4,1), match(1:5, a) gives 3, NA, 1, 2, NA, which becomes 3, 4, 1, 2, 4 once the
    // missing ranks are replaced. The unanswered observation gives five times 4, so it counts as
    // not cited rather than as no answer.
    const std::vector<double> byR = NumbersByR(
        "unlist(lapply(list(" + rows + "), function(a) { r <- match(1:5, a); r[is.na(r)] <- 4; r }))",
        Path("ranks.txt"));
    ASSERT_EQ(byR.size(), 20u);
    // R's list is flattened by observation, then by category: category c of the second observation
    // is at 1 * 5 + 2 = 7.
    for (int i = 0; i < 4; i++)
        for (int k = 0; k < 5; k++)
            EXPECT_EQ(Code(i, 2 + k), byR[static_cast<std::size_t>(i * 5 + k)]) << "observation " << i << " category " << k;
    // The first observation again with literal ranks, which do not depend on how the R script was
    // assembled: a is third, c first, d second, and b is not cited.
    EXPECT_EQ(Code(0, 2), 3);
    EXPECT_EQ(Code(0, 4), 1);
    EXPECT_EQ(Code(0, 5), 2);
    EXPECT_EQ(Code(0, 3), 4);
}

// The categories the derivations write are paper texts.
TEST_F(DerivationsTest, TheDerivedCategoriesAreWrittenInThePaperLanguage)
{
    // The table maps French paper texts to English ones. The "#" entry is a pattern that is filled
    // with the rank number, so one entry serves the three ranks.
    const EnglishPaperTable english(folder, {{"Rang # ;", "Rank # ;"},
                                             {FrenchText("Non cité ;"), "Not cited ;"},
                                             {"Oui ; Non ;", "Yes ; No ;"}});
    Transform().source = 0;
    ASSERT_GE(CreateRankScaleVariables(doc), 0);
    ASSERT_EQ(doc.QuestionCount(), 7);
    EXPECT_EQ(std::string(doc.Question(2).Modalites.Get()), "Rank 1 ; Rank 2 ; Rank 3 ; Not cited ;");
    EXPECT_EQ(doc.Question(2).NbModalites, 4);
    // The second derivation runs on the same document, which now has seven questions, so its first
    // variable is found at index 7. Category form 0 is the one that writes the "Oui ; Non ;" pair.
    Transform().source = 1;
    Transform().dichotomy.categoryForm = 0;
    ASSERT_GE(CreateDichotomousVariables(doc, false), 0);
    EXPECT_EQ(std::string(doc.Question(7).Modalites.Get()), "Yes ; No ;");
}

TEST_F(DerivationsTest, AnOrderedQuestionGivesOneSingleVariablePerAnswerPosition)
{
    Transform().source = 0;
    // O accepts three answers, so three variables follow the two existing questions, at 2 to 4.
    ASSERT_EQ(CreateRankPositionVariables(doc), 2);
    ASSERT_EQ(doc.QuestionCount(), 5);
    for (int k = 0; k < 3; k++)
    {
        const QuestionRecord& q = doc.Question(2 + k);
        EXPECT_EQ(std::string(q.Variable.Get()), "O_C" + std::to_string(k + 1));
        EXPECT_EQ(std::string(q.Libelle.Get()),
                  FrenchText("Citation n° ") + std::to_string(k + 1) + FrenchText(" à la question fermée ordonnée 'O'"));
        EXPECT_EQ(q.NbModalites, 5);
        EXPECT_EQ(q.Type, 1);
        // The code at position k is carried over unchanged, so the first observation gives 3, 4
        // and 1. An unfilled position stays 0, which means no answer in the new variable too.
        for (int i = 0; i < 4; i++)
            EXPECT_EQ(Code(i, 2 + k), observations[static_cast<std::size_t>(i)].first[static_cast<std::size_t>(k)]);
    }
}

TEST_F(DerivationsTest, TheAnswerCountCountsTheFilledPositions)
{
    Transform().source = 1;
    const int q = CreateAnswerCountVariable(doc);
    ASSERT_EQ(q, 2);
    EXPECT_EQ(std::string(doc.Question(q).Variable.Get()), "M_NB");
    EXPECT_EQ(std::string(doc.Question(q).Modalites.Get()), "1 ; 2 ; 3 ; 4 ;");
    EXPECT_EQ(std::string(doc.Question(q).Libelle.Get()), FrenchText("Nombre de réponses pour la variable 'M'"));
    // The counts of non-zero codes in M: {2, 5, 0, 0} gives 2. An observation without answers gets
    // 0, which has no category of its own since the list starts at "1".
    const int expected[] = {2, 4, 0, 1};
    for (int i = 0; i < 4; i++)
        EXPECT_EQ(Code(i, q), expected[i]) << i;
}

TEST_F(DerivationsTest, DichotomousValuesFollowTheCategoryFormAndTheUnansweredOption)
{
    struct Case
    {
        std::vector<unsigned char> answers;
        int form;
        bool ignoreUnanswered;
        int expected;
    };
    // Form 0 codes chosen as 1 and not chosen as 2; form 1 has a single category, so not chosen is
    // 0. ignoreUnanswered matters for an empty answer in form 0: it gives 0 when set and 2 when
    // clear. In form 1 an empty answer gives 0 even with the option clear.
    const Case cases[] = {
        {{2, 5, 0}, 0, true, 1},  {{2, 5, 0}, 1, true, 1},  // chosen
        {{3, 0, 0}, 0, true, 2},  {{3, 0, 0}, 1, true, 0},  // answered, not chosen
        {{0, 0, 0}, 0, true, 0},  {{0, 0, 0}, 0, false, 2}, // no answer at all
        {{0, 0, 0}, 1, false, 0},
    };
    // The value the presence callback leaves for the second category of M.
    for (const Case& c : cases)
    {
        RecordCallbackTool tool;
        tool.question = 1;
        // The category is given from zero while the answers hold codes from 1: index 1 looks for
        // code 2, present in {2, 5, 0} and absent from {3, 0, 0}.
        SetDichotomyTool(tool, 1, {0, c.form, c.ignoreUnanswered});
        const RecordBuilder record = RecordBuilder(doc).Codes(1, c.answers);
        EXPECT_EQ(PresenceOfCategory(doc, tool, record.data()), c.expected)
            << c.form << c.ignoreUnanswered << static_cast<int>(c.answers[0]);
        // The callback both returns the value and leaves it in the tool, and the two must agree.
        EXPECT_EQ(tool.output, c.expected);
    }
}

// Question number 12 is M, a multiple question of 3 categories.
class DichotomiseTest : public ToolsFixture
{
protected:
    // The eleven single questions take one byte each, so M's two positions are bytes 11 and 12 of
    // the 13-byte record. The first observation chooses category 3 (w) and the second chooses
    // none.
    void SetUp() override
    {
        ToolsFixture::SetUp();
        for (int k = 0; k < 11; k++)
            AddQuestion({.type = 1, .name = "F", .categories = "p ; q ;", .categoryCount = 2});
        AddQuestion({.type = 2, .name = "M", .maxAnswers = 2, .categories = "u ; v ; w ;", .categoryCount = 3});
        Open();
        std::vector<unsigned char> fields(13, 0);
        fields[11] = 3;
        AppendObservation(fields);
        fields[11] = 0;
        AppendObservation(fields);
        PrepareObservations(doc);
        Pipeline().nameGiven = true;
    }
    int Code(int i, int q)
    {
        const std::vector<unsigned char> record = Record(i);
        return record.empty() ? -1 : record[static_cast<std::size_t>(doc.Question(q).fieldOffset)];
    }
};

TEST_F(DichotomiseTest, DichotomisingQuestionTwelveNamesTheVariablesByItsNumber)
{
    // Indexes count from zero, so 11 is the question numbered 12, the number expected in the
    // "V12_" names.
    Transform().source = 11;
    Transform().dichotomy = {2, 1, true};
    // The refusal is tried first, on an untouched document, so the count of 12 shows that nothing
    // was appended before the question was put.
    prompts.answers = {false};
    EXPECT_EQ(CreateDichotomousVariables(doc, true), -1);
    EXPECT_EQ(doc.QuestionCount(), 12) << "No creates nothing";
    EXPECT_EQ(prompts.asked.back(), FrenchText("Créer 3 nouvelles variables fermées uniques ?"));

    // With false as second argument the creation goes ahead without a confirmation, and the three
    // variables start at index 12.
    ASSERT_EQ(CreateDichotomousVariables(doc, false), 12);
    const char* names[] = {"V12_u", "V12_v", "V12_w"};
    for (int k = 0; k < 3; k++)
    {
        EXPECT_EQ(std::string(doc.Question(12 + k).Variable.Get()), names[k]);
        EXPECT_EQ(doc.Question(12 + k).NbModalites, 1);
    }
    // In this category form the variable's one category is the source category itself. The first
    // observation chose w, so V12_w holds 1 and V12_u holds 0.
    EXPECT_EQ(std::string(doc.Question(14).Modalites.Get()), "w ;");
    EXPECT_EQ(Code(0, 14), 1);
    EXPECT_EQ(Code(0, 12), 0) << "an unchosen category has no answer";
    EXPECT_EQ(Code(1, 12), 0);
}

} // namespace

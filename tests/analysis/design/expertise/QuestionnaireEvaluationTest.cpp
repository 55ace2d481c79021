/*
 * Checks the review of a questionnaire's design: the filling time, the judged count lines, the
 * remarks on content and the wording of the labels. The larger cases append questions to the
 * fixture's document, load an options file for the texts, run one evaluation and compare the
 * tab-separated or line-by-line text it builds. Options, wording counts, run state and the
 * lemmatiser hook are shared by the whole program, so the fixture clears them around each case.
 * Questions are indexed from 0 in the code but numbered from 1 in the remarks.
 */
#include "analysis/design/expertise/ExpertiseOptions.h"
#include "analysis/design/expertise/QuestionnaireEvaluation.h"
#include "analysis/design/model/DesignerState.h"
#include "analysis/design/model/Groups.h"
#include "analysis/document/questionnaire/QuestionTable.h"
#include "analysis/shell/util/Folding.h"
#include "tests/analysis/design/expertise/ExpertiseTestSupport.h"
#include "tests/analysis/document/DocumentTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>

using namespace quorin;

namespace
{

class QuestionnaireEvaluationTest : public DocumentFixture
{
protected:
    // Lists and texts compare folded, as at the program's start: a translation
    // table loaded by an earlier case leaves the shared folding case-sensitive.
    void SetUp() override
    {
        DocumentFixture::SetUp();
        BuildFoldingTables(false, false);
    }
    void TearDown() override
    {
        // The hook is shared and a case's function may capture that case's locals by reference, so
        // it must not outlive the case.
        TextServices().lemmatise = nullptr;
        DocumentFixture::TearDown();
    }
    // Returns an index rather than a reference, so the result still names the same question after
    // further questions are appended.
    int Add(int type, const char* categories = "", int count = 0, int lines = 2)
    {
        AddQuestion({.type = type, .lines = lines, .name = "Q", .categories = categories, .categoryCount = count});
        return doc.QuestionCount() - 1;
    }
    std::string Remarks()
    {
        std::string text;
        ReviewQuestionnaireDesign(doc, text);
        return text;
    }
    // As a member it is built before SetUp and destroyed after TearDown, so the settings are
    // cleared and the decimal sign restored even when a case stops early on a fatal failure.
    ExpertiseSetupGuard guard;
};

// Up to 30 the time is one number, and 30.5 still reads "30"; 31 opens the band "30 - 40". A
// multiple of ten above that, such as 40, stands alone.
TEST_F(QuestionnaireEvaluationTest, TheFillingTimeIsOneNumberOrATenMinuteBand)
{
    struct Case
    {
        double sum;
        const char* text;
    };
    for (const Case& c : std::vector<Case>{
             {25.4, "25"}, {40, "40"}, {47.3, "40 - 50"}, {30, "30"}, {30.5, "30"}, {31, "30 - 40"}, {0, "0"}})
    {
        SCOPED_TRACE(c.sum);
        EXPECT_EQ(FillingTimeText(c.sum), c.text);
    }
}

TEST_F(QuestionnaireEvaluationTest, EachTypeAddsItsCoefficientAndAnOtherSpecifyTextItsOwn)
{
    ExpertiseCriterion c;
    // Powers of ten let each digit of the sum count the uses of one coefficient: the expected
    // 111112 ends in 2 because types 1 and 5 both take c[1].
    c.coeffs = {0, 1, 10, 100, 1000, 10000, 100000};
    const int first = Add(6, "", 0, 1);         // a first text question on one line: c[5]
    const int closed = Add(1, "a;b", 2);        // c[1]
    const int other = Add(6, "", 0, 4);         // follows the "Autre, précisez" bit: c[4] whatever its lines
    Add(6, "", 0, 3);                           // c[6]
    Add(2, "a;b", 2);                           // c[2]
    Add(4);                                     // c[3]
    Add(5, "a;b;c", 3);                         // c[1]
    // The bit sits on the closed question but changes the cost of the one after it: that text
    // question takes c[4], 1000, in spite of its four lines.
    doc.Question(closed).Attributs = OtherSpecifyBit;
    (void)first;
    (void)other;
    EXPECT_EQ(FillingTimeSum(doc, c), 10000 + 1 + 1000 + 100000 + 10 + 100 + 1);
}

TEST_F(QuestionnaireEvaluationTest, ATemplateTakesItsOneConversionAndNoOther)
{
    struct Case
    {
        const char* format;
        double value;
        const char* text;
    };
    // The value is a double, so "%d" needs a conversion of its own and "%s" or "%n" must stay
    // plain text: handed to printf they would read or write through a bad pointer. A second
    // conversion is left as written, and 2.5 under "%.0f" gives 3, where printf's usual rounding
    // to even gives 2.
    for (const Case& c : std::vector<Case>{
             {"%d questions%", 12, "12 questions%"},
             {"%s%n", 12, "%s%n"},
             {"%.1f renvois", 3, "3.0 renvois"},
             {"%f", 0.5, "0.500000"},
             {"%d et %d", 7, "7 et %d"},
             {"100% %.0f", 2.5, "100% 3"},
             {"", 3, ""},
             {"fin %", 3, "fin %"},
         })
    {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(FormatValueTemplate(c.format, c.value), c.text);
    }
}

TEST_F(QuestionnaireEvaluationTest, CountLinesAreJudgedAndAnEmptyQuestionnaireShowsDashes)
{
    ExpertiseSetupGuard::UseShippedOptions();
    std::string text;
    EvaluateQuestionnaireCounts(doc, text);
    // With no questions, an average or a share has nothing to divide by, so the line shows a dash
    // and leaves range and judgement blank.
    EXPECT_NE(text.find(FrenchText("Longueur moyenne des libellés\t-\t\t\r\n")), std::string::npos) << text;
    EXPECT_NE(text.find(FrenchText("Part des questions ouvertes\t-\t\t\r\n")), std::string::npos) << text;
    for (int i = 0; i < 12; i++)
        Add(1, "a;b", 2);
    CountQuestionTypes(doc);
    text.clear();
    ExpertiseSetup().context.items[1].value = 1; // the objective's factor 0.8: 24 questions ideal
    EvaluateQuestionnaireCounts(doc, text);
    // The range is ten either side of the ideal 24, and 12 falls below 14, hence the judgement
    // "plutôt court".
    EXPECT_EQ(text.substr(0, text.find("\r\n") + 2),
              FrenchText("Nombre de questions\t12 questions\t[14  34]\tQuestionnaire plutôt court\r\n"));
    // Twelve questions of two categories each: 24 / 12 = 2.0.
    EXPECT_NE(text.find("\t2.0 mod.\t"), std::string::npos) << text;
    EXPECT_NE(text.find("\t0 renvois\t"), std::string::npos) << text;
}

// One open question, three scales and a closed one: a fifth of the questions
// are open, three fifths are scales.
TEST_F(QuestionnaireEvaluationTest, TheSharesOfOpenAndScaleQuestionsCountEachTheirOwnQuestions)
{
    ExpertiseSetupGuard::UseShippedOptions();
    Add(1, "a;b", 2);
    Add(6, "", 0, 3);
    for (int i = 0; i < 3; i++)
        Add(5, "a;b;c", 3);
    // Counted after the last Add, so the shares are taken over five questions: 1 / 5 is 20.0% and
    // 3 / 5 is 60.0%.
    CountQuestionTypes(doc);
    std::string text;
    EvaluateQuestionnaireCounts(doc, text);
    EXPECT_NE(text.find(FrenchText("Part des questions ouvertes\t20.0%\t")), std::string::npos) << text;
    EXPECT_NE(text.find(FrenchText("Part des questions échelles\t60.0%\t")), std::string::npos) << text;
}

TEST_F(QuestionnaireEvaluationTest, RemarksComeOnceForTheFirstPlaceThatMatches)
{
    for (int i = 0; i < 10; i++)
        Add(4);
    // Questions 4 and 5 share a list, and so do 9 and 10.
    for (int q : {3, 4, 8, 9})
    {
        doc.Question(q).Type = 1;
        doc.Question(q).Modalites.Set("oui;non");
        doc.Question(q).NbModalites = 2;
    }
    ExpertiseSetup().optionsPath = Path("check.txt");
    // "#" in a remark's text is where the numbers of the questions found are put.
    ExpertiseSetupGuard::UseOptions(Path("check.txt"), "[CK_CONTENU]\nR1=R1\nR2=R2 #\nR4=R4 #\nR5=R5 #\nR6=R6 #\n");
    doc.questionnaire.parts.emplace_back();
    // The pair 9 and 10 matches too, but a remark names the first place. R1 is absent because the
    // questionnaire has a part.
    EXPECT_EQ(Remarks(), "R2 4, 5, ...\r\nR6 4, 5\r\n");
    doc.questionnaire.parts.clear();
    // The changed spelling takes the pair 4 and 5 out of R2, which moves on to 9 and 10, while the
    // yes/no test behind R6 still accepts it.
    doc.Question(4).Modalites.Set("Oui;Non ");
    doc.Question(8).Type = 5;
    doc.Question(9).Type = 5;
    // Two neighbouring scales now differ in their number of categories, 2 against 3, which brings
    // R5; R2 still sees the same list text.
    doc.Question(9).NbModalites = 3;
    EXPECT_EQ(Remarks(), "R1\r\nR2 9, 10, ...\r\nR5 9, 10\r\nR6 4, 5\r\n");
}

TEST_F(QuestionnaireEvaluationTest, PairsStopAtTheLastQuestionAndOrderedQuestionsOfFiveRanksAreNamed)
{
    ExpertiseSetupGuard::UseOptions(Path("check.txt"), "[CK_CONTENU]\nR4=R4 #\nR6=R6 #\n");
    Add(1, "oui;non", 2);
    Add(1, "oui;non", 2);
    Add(3, "a;b;c;d;e", 5);
    doc.Question(2).MaxReponses = 5;
    // A yes/no question in last place: the search for pairs must not look past it, and "non;oui"
    // counts as yes/no like "oui;non".
    Add(1, "non;oui", 2);
    doc.questionnaire.parts.emplace_back();
    doc.questionnaire.groups.emplace_back();
    // Questions 1 and 2 also share a list, but the options file gives R2 no text, so no such line
    // comes out.
    EXPECT_EQ(Remarks(), "R4 3\r\nR6 1, 2\r\n");
    EXPECT_EQ(IsYesNoQuestion(doc, 3), 1);
    EXPECT_EQ(IsYesNoQuestion(doc, 4), 0) << "beyond the list";
    EXPECT_EQ(IsQuestionOfRole(doc, 0, "AGE"), 0);
    EXPECT_EQ(IsQuestionOfRole(), 0);
}

TEST_F(QuestionnaireEvaluationTest, WordingTagsAreCountedExactly)
{
    // The "GroupesQuorin" line divides the group-leading labels from the rest. Verbs count before
    // it only, so voir_V is left out; conjunctions and negations count on both sides. The four
    // conjunctions are et, ou, car and mais, the last found inside "mais_Gx".
    const WordingCounts counts = CountWordingTags(
        "aller_V et_G une_D ne_G\r\nGroupesQuorin\r\nvoir_V ou_G x ne_G car_G mais_Gx une_G");
    EXPECT_EQ(counts.verbs, 1) << "verbs of the group-leading labels only";
    EXPECT_EQ(counts.conjunctions, 4);
    EXPECT_EQ(counts.negations, 2) << "\"une_G\" and a negation at the start hold no \" ne_G\"";
}

TEST_F(QuestionnaireEvaluationTest, TheLemmatiserWorksOnPrivateFilesThatAreRemovedAfterwards)
{
    ExpertiseSetupGuard::UseShippedOptions();
    Add(1, "a;b", 2);
    Add(1, "a;b", 2);
    doc.Question(0).Libelle.Set("Aimez-vous");
    doc.Question(0).Attributs = GroupBreakBit;
    doc.Question(1).Libelle.Set("Pourquoi");
    doc.Question(1).Attributs = 0;
    std::string input, output, given;
    int options = 0;
    // Stands in for the lemmatiser: it keeps what it was given and writes a tagged result where
    // the evaluation will read it.
    TextServices().lemmatise = [&](const std::string& in, const std::string& out, int set) {
        input = in;
        output = out;
        options = set;
        std::ifstream file(in, std::ios::binary);
        given.assign(std::istreambuf_iterator<char>(file), {});
        EXPECT_EQ(std::filesystem::status(in).permissions() & std::filesystem::perms::group_all,
                  std::filesystem::perms::none);
        // The unnamed stream closes at the end of this statement, so the result is on disk before
        // the function returns.
        std::ofstream(out, std::ios::binary) << "aimer_V ne_G vous\r\nGroupesQuorin\r\npourquoi_V et_G";
        return true;
    };
    std::string text;
    EvaluateLabelWording(doc, text);
    // The label of the question with the group break comes first, then the dividing line, then the
    // other label.
    EXPECT_EQ(given, "Aimez-vous\r\nGroupesQuorin\r\nPourquoi\r\n");
    EXPECT_EQ(options, 5);
    EXPECT_EQ(input.substr(input.size() - 4), ".dat");
    EXPECT_EQ(output.substr(output.size() - 4), ".res");
    EXPECT_FALSE(std::filesystem::exists(input));
    EXPECT_FALSE(std::filesystem::exists(output));
    // aimer_V is the one verb before the dividing line, and 1 / 2 questions gives 0.5; pourquoi_V
    // comes after it and is not counted.
    EXPECT_NE(text.find(FrenchText("Verbes par question\t0.5 verbes\t")), std::string::npos) << text;
    EXPECT_NE(text.find("\t0.5 conj.\t"), std::string::npos) << text;
    // Counted once per run: a second call asks nothing.
    TextServices().lemmatise = [](const std::string&, const std::string&, int) {
        ADD_FAILURE() << "asked twice";
        return false;
    };
    text.clear();
    EvaluateLabelWording(doc, text);
    EXPECT_NE(text.find("\t0.5 verbes\t"), std::string::npos);
    // Without a lemmatiser the line reads "non évalué", even though counts from the earlier call
    // exist.
    TextServices().lemmatise = nullptr;
    text.clear();
    EvaluateLabelWording(doc, text);
    EXPECT_NE(text.find(FrenchText("Verbes par question\tnon évalué\t\t\r\n")), std::string::npos) << text;
}

} // namespace

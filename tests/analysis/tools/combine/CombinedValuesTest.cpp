/*
 * Checks the values that the combining tools derive from an observation: mean and deviation,
 * identifier, count of answers, gathered text, strata held and transposed categories. Some tests
 * build a record in memory and call the computing function directly. Others append observations,
 * call PrepareObservations, fill Combine().selected, run an Append function and read the stored
 * records back. A successful append returns the index of the first new question, and
 * doc.recordSize then includes the new field, so records are fetched after the append, not before.
 */
#include "analysis/document/answers/AnswerFiles.h"
#include "analysis/document/SurveyStructure.h"
#include "analysis/document/answers/AnswerValues.h"
#include "analysis/document/questionnaire/QuestionLists.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/tools/combine/CombineSettings.h"
#include "analysis/tools/combine/CombineTools.h"
#include "analysis/tools/combine/CombinedValues.h"
#include "analysis/tools/pipeline/VariablePipeline.h"
#include "tests/analysis/tools/ToolsTestSupport.h"
#include "tests/analysis/tools/combine/CombineTestSupport.h"

#include <cmath>
#include <memory>

using namespace quorin;
using namespace quorin::tools;
namespace layout = answer_layout;

namespace
{

// Stands for an unanswered number in a record, and is also the result expected when a mean or
// deviation cannot be computed.
constexpr double Missing = 32767.0;

// Eight double questions D1..D8.
class MeanTest : public ToolsFixture
{
protected:
    void SetUp() override
    {
        ToolsFixture::SetUp();
        for (const char* name : {"D1", "D2", "D3", "D4", "D5", "D6", "D7", "D8"})
            AddQuestion({.type = 4, .name = name, .numberKind = 4});
        Open();
    }
    std::vector<int> All() const { return {0, 1, 2, 3, 4, 5, 6, 7}; }
    // Fills the questions in order from D1. Those past the end of the list keep the no-answer
    // value set by the builder, so {10, Missing, 20} leaves D2 and D4 to D8 unanswered and an
    // empty list gives a wholly unanswered record.
    RecordBuilder Values(const std::vector<double>& values)
    {
        RecordBuilder r(doc);
        for (std::size_t q = 0; q < values.size(); q++)
            r.Number(static_cast<int>(q), values[q]);
        return r;
    }
};

// The references come from R: mean() and sd() of r-base on the answered values.
struct MeanCase
{
    std::vector<double> values; // 32767 = no answer
    double mean;
    double sd;
};

TEST_F(MeanTest, MeanAndSampleDeviationOfTheAnsweredValuesMatchR)
{
    // The deviation divides by n - 1, where n counts answered values only. For 10 and 20 the
    // squares sum to 50, and the root of 50 / 1 is 7.071; for the eight values they sum to 32, and
    // the root of 32 / 7 is 2.138.
    const MeanCase cases[] = {
        // mean(c(10, 20)) = 15, sd(c(10, 20)) = 7.07106781187
        {{10, Missing, 20}, 15, 7.07106781187},
        // mean(c(2,4,4,4,5,5,7,9)) = 5, sd(...) = 2.1380899353
        {{2, 4, 4, 4, 5, 5, 7, 9}, 5, 2.1380899353},
        // mean(c(1.5, 2.25, -3)) = 0.25, sd(...) = 2.8394541729
        {{1.5, Missing, 2.25, Missing, -3}, 0.25, 2.8394541729},
        // a single value: its mean; the deviation would divide by zero
        {{Missing, 42}, 42, Missing},
        // nothing answered
        {{}, Missing, Missing},
    };
    for (const MeanCase& c : cases)
    {
        const RecordBuilder record = Values(c.values);
        // The last argument picks the result: false gives the mean, true the deviation.
        EXPECT_NEAR(MeanOfAnswers(doc, All(), record.data(), false), c.mean, 1e-7);
        EXPECT_NEAR(MeanOfAnswers(doc, All(), record.data(), true), c.sd, 1e-7);
    }
}

TEST_F(MeanTest, TheMeanVariableIsADoubleComputedForEveryObservation)
{
    AppendObservation(Values({10, Missing, 20}).Fields());
    AppendObservation(Values({}).Fields());
    AppendObservation(Values({2, 4, 4, 4, 5, 5, 7, 9}).Fields());
    PrepareObservations(doc);
    Combine().selected = {0, 1, 2, 3, 4, 5, 6, 7};
    Combine().standardDeviation = true;
    Pipeline().nameGiven = true;
    const int q = AppendMeanVariable(doc);
    // The eight questions hold indexes 0 to 7, so the new one gets 8, while its default name
    // counts from 1 and ends in 9.
    ASSERT_EQ(q, 8);
    EXPECT_EQ(doc.Question(q).Type, 4);
    EXPECT_EQ(doc.Question(q).TypeNombre, 4);
    EXPECT_EQ(std::string(doc.Question(q).Variable.Get()), "VARIABLE_9");
    EXPECT_EQ(std::string(doc.Question(q).Libelle.Get()),
              FrenchText("Moyenne des réponses aux questions  D1, D2, D3, D4, D5, D6, D7, D8."));
    // The survey's structure report lists the new variable with its type.
    const std::string structure = BuildSurveyStructure(doc);
    EXPECT_NE(structure.find(GetQuestionListLabel(doc, q) + " : " + FrenchText("O(numérique)")), std::string::npos)
        << structure;
    EXPECT_NE(structure.find("VARIABLE_9"), std::string::npos);
    // The second observation has no answers, so its field must hold the no-answer value rather
    // than 0, which would read as a real deviation.
    const double expected[] = {7.07106781187, Missing, 2.1380899353}; // sd() of R, as above
    for (int i = 0; i < 3; i++)
    {
        const std::vector<unsigned char> record = Record(i);
        // The stored record must have grown to the new record size before the field is read; a
        // shorter one would be read past its end.
        ASSERT_EQ(record.size(), static_cast<std::size_t>(doc.recordSize));
        EXPECT_NEAR(layout::LoadDouble(record.data() + doc.Question(q).fieldOffset), expected[i], 1e-7);
    }
}

// A closed A ("Oui ; Non ;"), a whole number B, a 12-category closed C and a
// code D of 6 characters, a text T.
class CombinedTest : public ToolsFixture
{
protected:
    void SetUp() override
    {
        ToolsFixture::SetUp();
        AddQuestion({.type = 1, .name = "A", .categories = "Oui ; Non ;", .categoryCount = 2});
        AddQuestion({.type = 4, .name = "B", .numberKind = 1});
        AddQuestion({.type = 1,
                     .name = "C",
                     .categories = "c1 ; c2 ; Trois ; c4 ; c5 ; c6 ; c7 ; c8 ; c9 ; c10 ; c11 ; c12 ;",
                     .categoryCount = 12});
        AddQuestion({.type = 7, .name = "D", .codeLength = 6});
        AddQuestion({.type = 2, .name = "M", .maxAnswers = 2, .categories = "x ; y ;", .categoryCount = 2});
        Open();
    }
};

TEST_F(CombinedTest, TheIdentifierJoinsPrefixNumberAndAnswers)
{
    RecordBuilder record(doc);
    // The record answers C with category 3 (Trois), A with category 1 (Oui) and D with ZK; B keeps
    // the no-answer value.
    record.Codes(2, {3}).Codes(0, {1}).Code(3, "ZK");
    struct Case
    {
        IdentifierOptions options;
        std::vector<int> questions;
        int observation;
        int count;
        std::string code;
    };
    // The number is the observation index plus one, padded to the digits of the count: index 6 of
    // 1250 gives 0007. A category is padded to the digits of its question's category count, so 3
    // of 12 gives 03 and the whole code is AB000703. With 9 observations and two categories both
    // parts take one digit: AB71. Initials use the first letters of the label instead, Ou and Tr.
    // In the last case the 253-character prefix comes back alone: the answer ZK is left out whole,
    // not cut.
    const Case cases[] = {
        {{.prefixOn = true, .prefix = "AB", .numberOn = true}, {2}, 6, 1250, "AB000703"},
        {{.prefixOn = true, .prefix = "AB", .numberOn = true}, {0}, 6, 9, "AB71"},
        {{.prefixOn = false, .prefix = {}, .numberOn = false, .initials = true, .initialsLength = 2}, {0, 2, 3}, 0, 3, "OuTrZK"},
        {{.prefixOn = true, .prefix = "K"}, {1}, 4, 10, "K"}, // a numeric adds nothing
        {{.prefixOn = true, .prefix = std::string(253, 'p')}, {3}, 0, 1, std::string(253, 'p')},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IdentifierCode(doc, c.questions, c.observation, c.count, record.data(), c.options), c.code);
}

TEST_F(CombinedTest, TheIdentifierVariableIsACodeOfEveryObservation)
{
    // The third observation leaves A unanswered, which shows in its identifier as the digit 0: Q,
    // then number 3, then 0 gives Q30.
    for (unsigned char a : {1, 2, 0})
        AppendObservation(RecordBuilder(doc).Codes(0, {a}).Fields());
    PrepareObservations(doc);
    Combine().selected = {0};
    Combine().identifier = {.prefixOn = true, .prefix = "Q", .numberOn = true};
    Pipeline().nameGiven = true;
    const int q = AppendIdentifierVariable(doc);
    ASSERT_EQ(q, 5);
    EXPECT_EQ(doc.Question(q).Type, 7);
    const char* expected[] = {"Q11", "Q22", "Q30"};
    for (int i = 0; i < 3; i++)
    {
        const std::vector<unsigned char> record = Record(i);
        ASSERT_EQ(record.size(), static_cast<std::size_t>(doc.recordSize));
        const char* code = reinterpret_cast<const char*>(record.data() + doc.Question(q).fieldOffset);
        // The length is bounded by the field width, since a code that fills its field need not end
        // with a zero byte.
        EXPECT_EQ(std::string(code, strnlen(code, static_cast<std::size_t>(doc.Question(q).fieldWidth))), expected[i]);
    }
}

TEST_F(CombinedTest, TheQualityCountsTheEffectiveAnswersOfTheChosenQuestions)
{
    RecordBuilder record(doc);
    // C and M stay at zero and D holds blanks only, so A and B are the two answers counted.
    record.Codes(0, {1}).Number(1, 12).Code(3, "   ");
    EXPECT_EQ(AnsweredCount(doc, {0, 1, 2, 3, 4}, 0, record.data()), 2) << "A and B; blanks are no answer";
    // Writing x replaces the first blank of D and leaves the other two, which is enough to make it
    // an answer. With M answered too, only C is missing and the count becomes 4.
    record.Codes(4, {2}).Code(3, "x");
    EXPECT_EQ(AnsweredCount(doc, {0, 1, 2, 3, 4}, 0, record.data()), 4);
    EXPECT_EQ(AnsweredCount(doc, {2, 3}, 0, record.data()), 1) << "only the chosen questions";
}

TEST_F(CombinedTest, TheQualityVariableClearsEverySelectionMark)
{
    // A, B and M are answered, and the two categories given to M count as one answered question,
    // so the expected quality is 3.
    AppendObservation(RecordBuilder(doc).Codes(0, {1}).Number(1, 3).Codes(4, {1, 2}).Fields());
    PrepareObservations(doc);
    // The marks are all set first; otherwise the final loop would pass even if the append cleared
    // nothing.
    for (int q = 0; q < doc.QuestionCount(); q++)
        doc.Runtime(q).selected = 1;
    Combine().selected = {0, 1, 2, 3, 4};
    Pipeline().nameGiven = true;
    const int q = AppendQualityVariable(doc);
    ASSERT_EQ(q, 5);
    EXPECT_EQ(std::string(doc.Question(q).Variable.Get()), "QUALITE");
    EXPECT_EQ(doc.Question(q).TypeNombre, 2);
    const std::vector<unsigned char> record = Record(0);
    ASSERT_EQ(record.size(), static_cast<std::size_t>(doc.recordSize));
    // The variable has number kind 2, which is stored as a 32-bit integer, hence LoadInt32 rather
    // than LoadDouble.
    EXPECT_EQ(layout::LoadInt32(record.data() + doc.Question(q).fieldOffset), 3);
    // QuestionCount() has grown by one here, so the new variable's own mark is checked as well.
    for (int k = 0; k < doc.QuestionCount(); k++)
        EXPECT_EQ(doc.Runtime(k).selected, 0);
}

TEST_F(CombinedTest, TheGatheredTextNamesTheAnswers)
{
    struct Case
    {
        unsigned char a;
        double b;
        bool ignore;
        std::vector<int> questions;
        std::string text;
    };
    // With ignore set, an unanswered question leaves no trace in the text; without it, the
    // no-answer text takes its place. The text ends with a line break, except when nothing was
    // gathered: then the result is empty, not a lone line break.
    const Case cases[] = {
        {1, 12, true, {0, 1}, "Oui; 12; \r\n"},
        {0, 12, false, {0, 1}, FrenchText("Non réponse") + "; 12; \r\n"},
        {0, 12, true, {0, 1}, "12; \r\n"},
        {2, 12, true, {0}, "Non\r\n"}, // one single question: no separator
        {0, 32767, true, {0}, ""},     // only a line break: emptied
    };
    for (const Case& c : cases)
    {
        RecordBuilder record(doc);
        record.Codes(0, {c.a}).Number(1, c.b);
        EXPECT_EQ(GatheredText(doc, c.questions, 0, record.data(), c.ignore), c.text);
    }
    RecordBuilder multiple(doc);
    // The categories are given as 2 then 1, and the text must follow that order of the slots, y
    // before x, not the order of the category list.
    multiple.Codes(4, {2, 1});
    EXPECT_EQ(GatheredText(doc, {4}, 0, multiple.data(), true), "y; x; \r\n") << "several slots are separated";
}

TEST_F(CombinedTest, TheGatheredTextVariableCreatesTheOpenAnswersFile)
{
    AppendObservation(RecordBuilder(doc).Codes(0, {1}).Number(1, 12).Fields());
    AppendObservation(RecordBuilder(doc).Fields());
    PrepareObservations(doc);
    // No open answers file may exist yet, or the later checks would not show that the append
    // created it.
    ASSERT_TRUE(doc.openAnswersFileName.empty() || !std::ifstream(doc.openAnswersFileName).good());
    Combine().selected = {0, 1};
    Pipeline().nameGiven = true;
    const int q = AppendGatheredTextVariable(doc);
    ASSERT_EQ(q, 5);
    EXPECT_EQ(doc.Question(q).Type, 6);
    ASSERT_FALSE(doc.openAnswersFileName.empty());
    EXPECT_NE(ReadFile(doc.openAnswersFileName).find("Oui; 12; "), std::string::npos);
    (void)GetOpenAnswerText(doc, q, 0);
    // GetOpenAnswerText leaves its text in doc.openAnswers.current, so this check must come before
    // the next call replaces it. Searching backwards from position 0 matches only at the start of
    // the text.
    EXPECT_EQ(doc.openAnswers.current.rfind("Oui; 12;", 0), 0u);
    (void)GetOpenAnswerText(doc, q, 1);
    EXPECT_EQ(doc.openAnswers.current.rfind(NonResponseText() + ";", 0), 0u)
        << "an unanswered number is written as the no-answer text";
}

// Three strata on a single question S of 3 categories: {1, 2}, {2}, {1, 3}.
class ProfilesTest : public ToolsFixture
{
protected:
    void SetUp() override
    {
        ToolsFixture::SetUp();
        AddQuestion({.type = 1, .name = "S", .categories = "s1 ; s2 ; s3 ;", .categoryCount = 3});
        Open();
        AddStratum("Un ou deux", {1, 2});
        AddStratum("Deux", {2});
        AddStratum("Un ou trois", {1, 3});
    }
    // Appends a stratum with one condition, on question 0, that accepts the listed categories.
    // Modalites is indexed by the category number itself, so {1, 3} sets entries 1 and 3. The
    // tests refer to the strata by numbers from 1, in the order they are added here.
    void AddStratum(const char* name, std::vector<int> categories)
    {
        auto stratum = std::make_unique<FilterRecord>();
        stratum->Nom.Set(name);
        FilterCondition c;
        c.Operateur = -1;
        c.Variable = 0;
        c.Compris = 1;
        for (int k : categories)
            c.Modalites[static_cast<std::size_t>(k)] = 1;
        stratum->conditions.push_back(c);
        doc.selection.strata.push_back(std::move(stratum));
    }
};

TEST_F(ProfilesTest, AnObservationGetsThePositionsOfTheStrataItBelongsTo)
{
    struct Case
    {
        unsigned char s;
        std::vector<int> strata;
        std::vector<int> held;
    };
    // Category 1 lies in strata 1 and 3, category 2 in strata 1 and 2, category 3 in stratum 3
    // alone, and no answer lies in none. In the last case strata 3 and 2 are chosen: category 1 is
    // held by stratum 3, which comes first in the choice, so the result is position 1 and not the
    // number 3.
    const Case cases[] = {
        {1, {1, 2, 3}, {1, 3}},
        {2, {1, 2, 3}, {1, 2}},
        {3, {1, 2, 3}, {3}},
        {0, {1, 2, 3}, {}},
        {1, {3, 2}, {1}}, // positions among the chosen strata
    };
    for (const Case& c : cases)
    {
        RecordBuilder record(doc);
        record.Codes(0, {c.s});
        EXPECT_EQ(StrataHeld(doc, c.strata, record.data(), 0, 3), c.held);
    }
}

TEST_F(ProfilesTest, TheProfilesVariableIsMultipleWhenSeveralStrataAreChosen)
{
    for (unsigned char s : {1, 3})
        AppendObservation(RecordBuilder(doc).Codes(0, {s}).Fields());
    PrepareObservations(doc);
    // For this tool the selection holds stratum numbers counted from 1, not question indexes.
    Combine().selected = {1, 2, 3};
    Pipeline().nameGiven = true;
    const int q = AppendProfilesVariable(doc);
    ASSERT_EQ(q, 1);
    EXPECT_EQ(doc.Question(q).Type, 2);
    // The stratum names become the category labels, in the order chosen, so a stored code is a
    // position in that choice.
    EXPECT_EQ(std::string(doc.Question(q).Modalites.Get()), "Un ou deux ; Deux ; Un ou trois ;");
    const std::vector<unsigned char> first = Record(0);
    ASSERT_EQ(first.size(), static_cast<std::size_t>(doc.recordSize));
    // A multiple answer takes one byte per slot from the field's offset on. The first observation
    // answered category 1 and so holds strata 1 and 3, stored side by side.
    const int at = doc.Question(q).fieldOffset;
    EXPECT_EQ(first[static_cast<std::size_t>(at)], 1);
    EXPECT_EQ(first[static_cast<std::size_t>(at) + 1], 3);
}

TEST_F(ProfilesTest, OneChosenStratumMakesASingleClosedVariable)
{
    AppendObservation(RecordBuilder(doc).Codes(0, {2}).Fields());
    PrepareObservations(doc);
    Combine().selected = {2};
    Pipeline().nameGiven = true;
    const int q = AppendProfilesVariable(doc);
    ASSERT_EQ(q, 1);
    EXPECT_EQ(doc.Question(q).Type, 1);
    EXPECT_EQ(doc.Question(q).NbModalites, 1);
    const std::vector<unsigned char> record = Record(0);
    ASSERT_EQ(record.size(), static_cast<std::size_t>(doc.recordSize));
    // Stratum 2 is the only one chosen, so its position, and the stored code, is 1.
    EXPECT_EQ(record[static_cast<std::size_t>(doc.Question(q).fieldOffset)], 1);
}

// Three closed questions of 4 categories and one of 2.
class TransposeTest : public ToolsFixture
{
protected:
    void SetUp() override
    {
        ToolsFixture::SetUp();
        for (const char* name : {"Q1", "Q2", "Q3"})
            AddQuestion({.type = 1, .name = name, .categories = "Oui ; Non ; Peut-etre ; NSP ;", .categoryCount = 4});
        AddQuestion({.type = 1, .name = "R", .categories = "a ; b ;", .categoryCount = 2});
        Open();
    }
};

TEST_F(TransposeTest, EachCategoryBecomesAVariableOfTheQuestions)
{
    AppendObservation(RecordBuilder(doc).Codes(0, {1}).Codes(1, {2}).Codes(2, {1}).Fields());
    PrepareObservations(doc);
    Combine().selected = {0, 1, 2};
    const int first = AppendTransposedVariables(doc);
    // The four categories give four variables, at indexes 4 to 7, and the result is the index of
    // the first. Their own categories are the three chosen questions, hence NbModalites of 3.
    ASSERT_EQ(first, 4);
    ASSERT_EQ(doc.QuestionCount(), 8);
    EXPECT_EQ(std::string(doc.Question(4).Variable.Get()), "Oui");
    EXPECT_EQ(std::string(doc.Question(5).Variable.Get()), "Non");
    const std::vector<unsigned char> record = Record(0);
    ASSERT_EQ(record.size(), static_cast<std::size_t>(doc.recordSize));
    for (int q = 4; q < 8; q++)
    {
        EXPECT_EQ(doc.Question(q).Type, 2);
        EXPECT_EQ(doc.Question(q).NbModalites, 3);
    }
    // Reads the three slots of a transposed variable, one for each chosen question. The record was
    // fetched after the append, so it contains these fields.
    const auto slots = [&](int q) {
        const auto at = record.begin() + doc.Question(q).fieldOffset;
        return std::vector<unsigned char>(at, at + 3);
    };
    // Q1 and Q3 were answered Oui and Q2 Non. The slots hold question positions packed to the
    // left, with zeros after them, and a category nobody gave stays all zero.
    EXPECT_EQ(slots(4), (std::vector<unsigned char>{1, 3, 0})) << "Oui to Q1 and Q3";
    EXPECT_EQ(slots(5), (std::vector<unsigned char>{2, 0, 0}));
    EXPECT_EQ(slots(6), (std::vector<unsigned char>{0, 0, 0}));
}

TEST_F(TransposeTest, ChoicesThatCannotBeTransposedAreRefused)
{
    Combine().selected = {0, 3};
    EXPECT_EQ(CheckTransposition(doc), FrenchText("Les criteres doivent avoir le même nombre de modalités."));
    Combine().selected = {0};
    EXPECT_EQ(CheckTransposition(doc), FrenchText("Sélectionner les critères (entre 2 et 100)."));
    // The limit is on the number of entries: the same question repeated 101 times is refused,
    // while 100 repeats pass. This tests the bound without building a hundred questions.
    Combine().selected.assign(101, 0);
    EXPECT_EQ(CheckTransposition(doc), FrenchText("Sélectionner les critères (entre 2 et 100)."));
    Combine().selected.assign(100, 0);
    EXPECT_EQ(CheckTransposition(doc), "");
    // The two questions have 4 and 2 categories. A refused append returns -1 and must leave the
    // questionnaire as it was, with its four questions.
    Combine().selected = {0, 3};
    EXPECT_EQ(AppendTransposedVariables(doc), -1);
    EXPECT_EQ(doc.QuestionCount(), 4);
}

} // namespace

/*
 * Checks a survey held in memory: its observations, its questions, the conditions that select
 * observations, its layout fingerprint, its password, and the reading and writing of its
 * description. Each test builds its own Survey, so none depends on another. A question's record is
 * also listed in the header's table, so several tests change one side and look at the other. A
 * description read from bytes first fills only the header; TakeQuestionsFromHeader then makes the
 * questions, and StoreQuestionsInHeader carries them back before writing.
 */
#include "survey/Survey.h"

#include "SurveyTestSupport.h"
#include "core/que/QueCodec.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace
{

using surveytest::AddQuestion;

// Gives a condition whose rank and bounds are unset, so that a test fills in only the fields it is
// about. variable counts questions from 0, and compris is 1 for a plain condition and 2 for a
// negated one, where the question's type takes negation into account.
FilterCondition Condition(int variable, int compris = 1)
{
    FilterCondition c;
    c.Operateur = -1;
    c.Variable = variable;
    c.Compris = compris;
    c.Rang = UnsetRank;
    c.BorneInf = c.BorneSup = UnsetNumber;
    return c;
}

TEST(Survey, InsertingAnObservationMovesValuesAndHeaders)
{
    Survey survey;
    Question* q = AddQuestion(survey, TypeNumeric, "N");
    survey.SetRecordCount(5);
    for (int o = 0; o < 5; o++)
    {
        q->SetNumericValue(o, o, -1);
        survey.GetRecordHeader(o).status = static_cast<std::uint8_t>(o + 1);
    }
    EXPECT_EQ(survey.InsertRecord(2), 2);
    EXPECT_EQ(survey.GetRecordCount(), 6);
    EXPECT_EQ(survey.GetHeader().observationCount, 6);
    // Observation 2 comes out missing with a status of 0, while the former 2, 3 and 4 move to 3, 4
    // and 5 with both their values and their headers.
    const double expected[] = {0, 1, MissingNumber, 2, 3, 4};
    const int status[] = {1, 2, 0, 3, 4, 5};
    for (int o = 0; o < 6; o++)
    {
        SCOPED_TRACE(o);
        EXPECT_EQ(q->GetNumericValue(o, -1), expected[o]);
        EXPECT_EQ(survey.GetRecordHeader(o).status, status[o]);
    }
    // Rank -1 appends, so this one lands at 6 and makes seven. Deleting the first brings the count
    // back to six and puts the header with status 2 in front.
    EXPECT_EQ(survey.InsertRecord(-1), 6);
    survey.DeleteRecord(0);
    EXPECT_EQ(survey.GetRecordCount(), 6);
    EXPECT_EQ(survey.GetRecordHeader(0).status, 2);
}

TEST(Survey, QuestionsByVariableNumber)
{
    Survey survey;
    AddQuestion(survey, TypeClosed, "A");
    AddQuestion(survey, TypeClosed, "B");
    Question* third = AddQuestion(survey, TypeClosed, "C");
    // Numbers count from 1, so V3 is the question at index 2. V0 and V4 fall outside, a trailing
    // letter spoils the number, and V99999999999, too big for a 32-bit integer, must not wrap
    // round to a real question.
    struct Case
    {
        const char* text;
        Question* expected;
    } cases[] = {{"v3", third}, {"V3", third}, {"V0", nullptr}, {"V4", nullptr}, {"X1", nullptr},
                 {"V", nullptr}, {"V1x", nullptr}, {"V99999999999", nullptr}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(survey.FindQuestionByVariable(c.text), c.expected);
    }
}

TEST(Survey, InsertAndDeleteQuestionsKeepTheTableInStep)
{
    Survey survey;
    survey.SetRecordCount(2);
    Question* a = AddQuestion(survey, TypeText, "A");
    auto* b = new Question(&survey);
    b->SetNameText("B");
    survey.InsertQuestion(b, 0);
    QuestionnaireDescription& h = survey.GetHeader();
    ASSERT_EQ(h.questions.size(), 2u);
    // The table points at the record inside the question itself, not at a copy, and index is
    // renumbered by position: A moves to 1. Ids follow the order of insertion instead, so A keeps
    // 0 although B now stands before it.
    EXPECT_EQ(h.questions[0], &b->GetRecord());
    EXPECT_EQ(h.questions[1]->index, 1);
    EXPECT_EQ(a->GetRecord().Id, 0);
    EXPECT_EQ(b->GetRecord().Id, 1);
    EXPECT_EQ(h.IdSuivant, 2);
    // The survey already had two observations when B came, and inserting it has to size its
    // answers to match.
    EXPECT_EQ(b->GetRecordCount(), 2);
    EXPECT_EQ(b->GetName(true), "1. B");
    survey.DeleteQuestion(0);
    ASSERT_EQ(h.questions.size(), 1u);
    EXPECT_EQ(h.questions[0], &a->GetRecord());
    EXPECT_TRUE(survey.HasDistinctNames());
    AddQuestion(survey, TypeText, "A");
    EXPECT_FALSE(survey.HasDistinctNames());

    Questions texts;
    survey.CollectQuestions(TypeText, texts);
    EXPECT_EQ(texts.GetCount(), 2);
    EXPECT_EQ(survey.FindFirstQuestion(TypeDate), nullptr);
    EXPECT_EQ(survey.FindFirstQuestion(0), a);
}

TEST(Survey, RecordTextRoundTrip)
{
    Survey survey;
    survey.SetRecordCount(1);
    AddQuestion(survey, TypeClosed, "Q", "Oui;Non");
    AddQuestion(survey, TypeText, "T");
    AddQuestion(survey, TypeNumeric, "N");
    // Each answer is followed by byte 1. The literal is split before 12 because a hexadecimal
    // escape takes in every hex digit that follows it, so the digits would otherwise join the
    // escape.
    survey.SetRecordFromText(0, "Non\x01texte\x01" "12\x01");
    EXPECT_EQ(survey.GetRecordText(0), "Non\x01texte\x01" "12\x01");
    survey.SetRecordFromText(0, "Oui");
    EXPECT_EQ(survey.GetRecordText(0), "Oui\x01\x01\x01") << "questions without a part are emptied";
}

TEST(Survey, ConditionsByQuestionType)
{
    Survey survey;
    survey.SetRecordCount(3);
    Question* number = AddQuestion(survey, TypeNumeric, "N");
    Question* multiple = AddQuestion(survey, TypeMultiple, "M", "a;b;c");
    multiple->SetMaxAnswers(2);
    Question* ordered = AddQuestion(survey, TypeOrdered, "O", "a;b;c");
    ordered->SetMaxAnswers(2);
    Question* text = AddQuestion(survey, TypeText, "T");
    Question* date = AddQuestion(survey, TypeDate, "D");
    // Observation 0 answers all five questions, observation 1 only the number and observation 2
    // nothing, so the last two show how each condition treats a missing answer.
    number->SetNumericValue(0, 15, -1);
    number->SetNumericValue(1, 25, -1);
    multiple->SetClosedAnswer(0, 2, 1);
    ordered->SetClosedAnswer(0, 1, 0);
    ordered->SetClosedAnswer(0, 3, 1);
    text->SetValueText(0, "le chat noir", -1);
    date->SetNumericValue(0, 693595 + 100, -1);

    // Compris 2 asks for negation, which a numeric range ignores: 15 lies in 10 to 20 and matches,
    // whereas 25 would match if the result were turned round.
    FilterCondition between = Condition(0, 2);
    between.Numerique = 0;
    between.BorneInf = 10;
    between.BorneSup = 20;
    FilterCondition missingNumber = Condition(0);
    missingNumber.Numerique = 2;
    FilterCondition inList = Condition(0);
    inList.Numerique = 1;
    inList.Parmi.Set("1;25");
    // Entry 0 of Modalites stands for no answer and the later entries for the categories, which
    // therefore count from 1.
    FilterCondition noAnswer = Condition(1);
    noAnswer.Modalites[0] = 1;
    FilterCondition hasB = Condition(1);
    hasB.Modalites[2] = 1;
    FilterCondition rankTwoIsC = Condition(2);
    rankTwoIsC.Rang = 2;
    rankTwoIsC.Modalites[3] = 1;
    // Negation turns round the whole result, so observations 1 and 2, which have no ranking at
    // all, match as well.
    FilterCondition notRankTwoIsC = rankTwoIsC;
    notRankTwoIsC.Compris = 2;
    FilterCondition word = Condition(3);
    word.Rang = 1;
    word.Parmi.Set("chat");
    FilterCondition emptyText = Condition(3);
    FilterCondition dateRange = Condition(4);
    dateRange.Numerique = 0;
    dateRange.BorneInf = 50;
    // A zero upper bound leaves the range open: the date in observation 0 is above it and still
    // matches.
    dateRange.BorneSup = 0;
    FilterCondition noQuestion = Condition(-1);
    FilterCondition pastTheEnd = Condition(99);

    struct Case
    {
        const char* what;
        const FilterCondition* c;
        bool expected[3];
    } cases[] = {
        {"numeric with Compris 2 is not negated", &between, {true, false, false}},
        {"numeric missing", &missingNumber, {false, false, true}},
        {"numeric list", &inList, {false, true, false}},
        {"multiple, flag 0 only", &noAnswer, {false, true, true}},
        {"multiple, category b", &hasB, {true, false, false}},
        {"ordered rank 2", &rankTwoIsC, {true, false, false}},
        {"ordered rank 2 negated", &notRankTwoIsC, {false, true, true}},
        {"text whole word", &word, {true, false, false}},
        {"text empty list means no answer", &emptyText, {false, true, true}},
        {"date from day 50", &dateRange, {true, false, false}},
        {"no question", &noQuestion, {false, false, false}},
        {"question out of range", &pastTheEnd, {false, false, false}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        for (int o = 0; o < 3; o++)
            EXPECT_EQ(survey.ConditionMatches(*c.c, o), c.expected[o]) << o;
    }
    EXPECT_FALSE(survey.ConditionMatches(between, 3)) << "an observation out of range matches nothing";

    FilterRecord sample;
    EXPECT_TRUE(survey.RecordMatchesSample(sample, 1)) << "no condition accepts every observation";
    // Operateur 0 joins with and, 1 with or; the first condition keeps -1, as nothing precedes it.
    // Observation 0 fails the first two but is let in by the range, observation 1 has a number
    // outside the range and fails, and observation 2 passes the first two.
    sample.conditions.push_back(noAnswer);
    sample.conditions.push_back(missingNumber);
    sample.conditions.back().Operateur = 0;
    sample.conditions.push_back(between);
    sample.conditions.back().Operateur = 1;
    const bool joined[] = {true, false, true};
    for (int o = 0; o < 3; o++)
        EXPECT_EQ(survey.RecordMatchesSample(sample, o), joined[o]) << o;

}

// Names are found without case or accents, their first letter too; a
// number and a dot before the name find it as well.
TEST(Survey, FindQuestionIgnoresCaseAndAccents)
{
    Survey survey;
    Question* age = AddQuestion(survey, TypeNumeric, "\xC2ge");
    Question* q1 = AddQuestion(survey, TypeText, "Q1");
    Question* q10 = AddQuestion(survey, TypeText, "q10");
    // A number before the name must be the question's own position counted from 1: "2. q1" is
    // found, "3. Q1" is not. Part of a name finds nothing, so "Q" does not stop at Q1.
    const struct
    {
        const char* name;
        Question* found;
    } cases[] = {
        {"age", age}, {"AGE", age}, {"\xE2GE", age}, {"ag", nullptr}, {"ages", nullptr}, {"q1", q1},
        {"Q10", q10}, {"Q", nullptr},  {"", nullptr},  {"1. age", age}, {"2. q1", q1}, {"3. Q1", nullptr},
    };
    for (const auto& c : cases)
        EXPECT_EQ(survey.FindQuestion(c.name), c.found) << c.name;
}

TEST(Survey, FingerprintDescribesTheLayout)
{
    Survey survey;
    AddQuestion(survey, TypeClosed, "A", "x;y");
    Question* m = AddQuestion(survey, TypeMultiple, "B", "x;y;z");
    m->SetMaxAnswers(3);
    AddQuestion(survey, TypeDate, "C");
    // The short form gives F for A, F3 for B with its three possible answers and D for the date.
    // The longer form below adds the category counts, so A becomes F2 and B becomes F3.3.
    EXPECT_EQ(survey.GetRecordFingerprint(false, false), "FF3D");
    EXPECT_EQ(survey.GetRecordFingerprint(true, false), "F2F3.3D");
    String number = survey.GetRecordFingerprint(true, true);
    EXPECT_EQ(number, survey.GetRecordFingerprint(true, true));
    AddQuestion(survey, TypeText, "D");
    EXPECT_NE(survey.GetRecordFingerprint(true, true), number);
}

TEST(Survey, ClearLeavesAnEmptySurvey)
{
    Survey survey;
    survey.SetRecordCount(3);
    AddQuestion(survey, TypeText, "A");
    survey.GetHeader().parts.emplace_back();
    survey.lockPath = "x.lck";
    survey.Clear();
    EXPECT_EQ(survey.GetQuestionCount(), 0);
    EXPECT_EQ(survey.GetRecordCount(), 0);
    EXPECT_TRUE(survey.GetHeader().questions.empty());
    EXPECT_TRUE(survey.GetHeader().parts.empty());
    EXPECT_TRUE(survey.lockPath.IsEmpty());
    AddQuestion(survey, TypeText, "B");
    EXPECT_EQ(survey.GetQuestionCount(), 1);

    // Records a reader filled but no question took yet are freed too.
    QuestionnaireDescription& h = survey.GetHeader();
    h.AddOwnedQuestion();
    EXPECT_EQ(h.questions.size(), 1u);
    survey.Clear();
    EXPECT_TRUE(h.questions.empty());
    EXPECT_EQ(survey.GetQuestionCount(), 0);
}

TEST(Survey, PasswordIsStoredAsAHash)
{
    Survey survey;
    ASSERT_TRUE(survey.SetPassword("secret"));
    String stored = survey.GetHeader().Pwd.ToString();
    EXPECT_EQ(stored.Find("secret", true), -1);
    EXPECT_EQ(stored.Left(15), "$pbkdf2-sha256$");
    EXPECT_TRUE(survey.CheckPassword("secret"));
    EXPECT_FALSE(survey.CheckPassword("Secret"));

    // A clear value of an older file is accepted once, then replaced by its hash.
    survey.GetHeader().Pwd.Set("ancien");
    // A wrong try must leave the clear value as it is; only the right one replaces it, and the
    // next check then works against the hash.
    EXPECT_FALSE(survey.CheckPassword("autre"));
    EXPECT_EQ(survey.GetHeader().Pwd.ToString(), "ancien");
    EXPECT_TRUE(survey.CheckPassword("ancien"));
    EXPECT_EQ(survey.GetHeader().Pwd.ToString().Left(15), "$pbkdf2-sha256$");
    EXPECT_TRUE(survey.CheckPassword("ancien"));

    std::string image = WriteQuestionnaireDescriptionBytes(survey.GetHeader());
    EXPECT_EQ(image.find("ancien"), std::string::npos);
    ASSERT_TRUE(survey.SetPassword(""));
    EXPECT_FALSE(survey.HasPassword());
}

TEST(Survey, OpensTheFixtureAndSavesItStably)
{
    std::ifstream in(std::string(SUITE_FIXTURES_DIR) + "/every_type.que", std::ios::binary);
    std::string image((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(image.empty());
    Survey survey;
    ASSERT_EQ(ReadQuestionnaireDescriptionBytes(image.data(), image.size(), survey.GetHeader(), QueReadAll),
              QueReadDone);
    survey.TakeQuestionsFromHeader();
    ASSERT_EQ(survey.GetQuestionCount(), 8);
    const unsigned types[] = {TypeClosed, TypeMultiple, TypeOrdered, TypeNumeric,
                              TypeScale,  TypeText,     TypeCode,    TypeDate};
    for (int i = 0; i < 8; i++)
        EXPECT_EQ(survey.GetQuestion(i)->GetType(), types[i]) << i;
    EXPECT_EQ(survey.GetQuestion(1)->GetPositions(), 3);
    EXPECT_EQ(survey.GetQuestion(0)->GetModalityCount(), 2);
    EXPECT_EQ(survey.GetQuestion(0)->GetName(), "SEXE");
    survey.SetRecordCount(2);
    survey.GetQuestion(0)->SetValueText(1, "femme", -1);
    EXPECT_EQ(survey.GetQuestion(0)->GetNumericValue(1, -1), 2) << "the weight of category 2";

    survey.StoreQuestionsInHeader();
    std::string first = WriteQuestionnaireDescriptionBytes(survey.GetHeader());
    Survey again;
    ASSERT_EQ(ReadQuestionnaireDescriptionBytes(first.data(), first.size(), again.GetHeader(), QueReadAll),
              QueReadDone);
    again.TakeQuestionsFromHeader();
    again.StoreQuestionsInHeader();
    // The second writing is compared with the first, not with the fixture, so what is asked is
    // that reading and writing again changes nothing, whatever form the fixture itself had.
    EXPECT_EQ(WriteQuestionnaireDescriptionBytes(again.GetHeader()), first);
    EXPECT_NE(first.find("Attributs=64"), std::string::npos)
        << "the second member of a group with a restriction: bit 0x40 without 0x20";
}

} // namespace

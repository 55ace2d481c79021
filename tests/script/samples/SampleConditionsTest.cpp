/*
 * Covers how conditions on survey questions are parsed, applied to records and written back, and
 * how samples cache the outcome. SampleConditions handles the simple forms itself and refuses the
 * rest, which ScriptSample then leaves to the script engine. Most tests share the five records of
 * StudySurvey, whose answers the comments beside the cases give, so an expected string such as 125
 * names the accepted records. The later tests add records, threads and a respondent's own record
 * to see that cached results stay right.
 */
#include "core/que/QuestionnaireRecords.h"
#include "core/text/StdString.h"
#include "script/samples/SampleConditions.h"
#include "script/samples/ScriptSample.h"
#include "script/study/StudyScriptHooks.h"
#include "survey/RespondentRecord.h"
#include "tests/script/StudyTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace studytest;

namespace
{

// The records (1-based) the simple conditions accept, or "not simple".
std::string Accepted(const Survey& survey, const char* text)
{
    // A refused text is told apart from a simple one that accepts nobody, which gives an empty
    // string. Record numbers are joined without a separator, which stays readable because the
    // survey has five records.
    SampleConditions conditions;
    if (!conditions.Parse(survey, Literal(text)))
        return "not simple";
    std::string out;
    for (int r = 0; r < survey.GetRecordCount(); r++)
        if (conditions.Accepts(r))
            out += std::to_string(r + 1);
    return out;
}

} // namespace

// Joins have no precedence. In Q3 = 2 Ou Q1 = 1 Et Q2 = 3 the first two accept records 1, 2, 4 and
// 5, and the last keeps record 2; binding Et more tightly would accept 2, 4 and 5.
TEST(SampleConditions, SimpleConditionsAndTheirRecords)
{
    StudySurvey s;
    // Dates and texts are filled for the first two records only, which is why D = NonRéponse
    // accepts 345.
    s.date->SetValueText(0, "15/03/2020", -1);
    s.date->SetValueText(1, "20/06/2020", -1);
    s.text->SetValueText(0, Literal("Très bien"), -1);
    s.text->SetValueText(1, Literal("bien sûr"), -1);
    struct Case
    {
        const char* text;
        const char* records;
    };
    // On the multiple question Q5, = compares the whole ordered list, so "1;2" accepts {1,2} but
    // not {2,1}, while Parmi needs one shared code. A missing number fails ordered comparisons:
    // [Age] > -1 leaves out record 3. Text equality folds case but not accents, hence no record
    // for TRES BIEN.
    const Case cases[] = {
        // Q1 = 1 1 2 3 0, Q2 = 1 3 2 1 1, Q3 = 3 3 3 2 2; left to right whatever the joins.
        {"Q1 = 1 Et Q2 Parmi \"1;3\" Ou Q3 = 2", "1245"},
        {"Q3 = 2 Ou Q1 = 1 Et Q2 = 3", "2"},
        {"Q1 = \"b\"", "3"},
        {"Q1 = \"B\"", "3"},
        {"Q1 = NonRéponse", "not simple"},
        {"Q1 = \"\"", "5"},
        {"Q1 Parmi \"1;NonRéponse\"", "125"},
        {"Non Q1 = 1", "345"},
        {"(Q1 = 1) Et Non (Q2 = 3)", "1"},
        {"Q1 = \"z\"", "not simple"},
        {"Q1 = \"1;2\"", "not simple"},
        {"Q1 <> 1", "not simple"},
        {"Q1 Contient \"a\"", "not simple"},
        {"Q1 = 1 Et", "not simple"},
        {"Q1 =", "not simple"},
        {"Q1 = 1 Q2 = 1", "not simple"},
        {"Inconnue = 1", "not simple"},
        {"Q1 = 9", "not simple"},
        // Q5 = {1,2} {2,1} {3} {} {1,3}
        {"Q5 = \"1;2\"", "1"},
        {"Q5 Parmi \"1;2\"", "125"},
        {"Q5(2) = 1", "2"},
        {"Q5 = NonRéponse", "not simple"},
        {"Q5 Parmi \"\"", "4"},
        // Age = 20 35 - 50 17
        {"[Age] <= 35", "125"},
        {"[Age] = NonRéponse", "3"},
        {"[Age] > -1", "1245"},
        {"[Age] Parmi \"[18-40]\"", "12"},
        {"[Age] Parmi \"x\"", "not simple"},
        {"[Age] = \"20\"", "not simple"},
        {"D >= \"01/05/2020\"", "2"},
        {"D < #01/05/2020#", "1"},
        {"D = NonRéponse", "345"},
        {"D Parmi \"01/01/2020-01/04/2020\"", "1"},
        {"T = \"très BIEN\"", "1"},
        {"T = \"TRES BIEN\"", ""},
        {"T Comme \"bien.*\"", "2"},
        {"T Avec \"sûr;rien\"", "2"},
        {"T AvecMots \"bien\"", "12"},
        {"T > \"a\"", "not simple"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Accepted(s.survey, c.text), c.records);
    }
}

// Keywords come back in their standard case, while a question name stays as typed, such as q2. The
// readable form replaces codes by labels, so 1 becomes a. Leaving out the parentheses around
// joined conditions is harmless because they are applied left to right either way.
TEST(SampleConditions, WrittenBackAsScriptAndAsReadableText)
{
    StudySurvey s;
    struct Case
    {
        const char* text;
        bool noParentheses;
        const char* expression;
        const char* labels;
    };
    const Case cases[] = {
        {"Q1 = 1", false, "Q1 = 1", "\"Q1\" = \"a\""},
        {"Q1=1 et q2 parmi \"1;3\"", false, "(Q1 = 1) Et (q2 Parmi \"1;3\")", "\"Q1\" = \"a\" Et \"Q2\" Parmi \"a ; c\""},
        {"Q1=1 ou q2 parmi \"1;3\"", true, "Q1 = 1 Ou q2 Parmi \"1;3\"", "\"Q1\" = \"a\" Ou \"Q2\" Parmi \"a ; c\""},
        {"Non Q5(2) = \"1\"", false, "Non (Q5(2) = \"1\")", "Non (\"Q5\"(2) = \"a\")"},
        {"[Age] >= -3", false, "[Age] >= -3", "\"Age\" >= -3"},
        {"Q1 Parmi \"NonRéponse;2\"", false, "Q1 Parmi \"NonRéponse;2\"", "\"Q1\" Parmi \"NonRéponse ; b\""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        SampleConditions conditions;
        ASSERT_TRUE(conditions.Parse(s.survey, Literal(c.text)));
        String expression;
        conditions.ToExpression(expression, c.noParentheses);
        EXPECT_EQ(ToStdString(expression), ToStdString(Literal(c.expression)));
        String labels;
        conditions.Describe(labels, true);
        EXPECT_EQ(ToStdString(labels), ToStdString(Literal(c.labels)));
        // What is written reads back as the same conditions.
        SampleConditions again;
        EXPECT_TRUE(again.Parse(s.survey, expression));
        EXPECT_EQ(again.GetCount(), conditions.GetCount());
    }
}

// A negation on the first condition is stored as mode 2, but after Et it moves into the connector:
// Et Non is connector 2 with mode 1.
TEST(SampleConditions, FilterRecordFields)
{
    StudySurvey s;
    struct Case
    {
        const char* text;
        int index;
        int connector;
        int question;
        int mode;
        int rank;
        int special;
        double lower;
        double upper;
        const char* list;
    };
    // The bounds mean from lower up to but not including upper, so Parmi "18-65" fits them as 18
    // and 65. "[18-65]" includes its end and is therefore kept as a list, with special set to 1
    // and both bounds at 32767. A date bound is stored as a day number, and its open upper side as
    // 0.
    const Case cases[] = {
        {"Q1 = 1 Et Non Q2 = 3", 0, -1, 0, 1, 32767, 0, 0, 0, ""},
        {"Q1 = 1 Et Non Q2 = 3", 1, 2, 1, 1, 32767, 0, 0, 0, ""},
        {"Non Q1 = 1 Ou Q5(2) = 3", 0, -1, 0, 2, 32767, 0, 0, 0, ""},
        {"Non Q1 = 1 Ou Q5(2) = 3", 1, 1, 3, 1, 2, 0, 0, 0, ""},
        {"[Age] >= 18", 0, -1, 4, -1, 32767, 0, 18, 32767, ""},
        {"[Age] < 65", 0, -1, 4, -1, 32767, 0, 32767, 65, ""},
        {"[Age] Parmi \"18-65\"", 0, -1, 4, -1, 32767, 0, 18, 65, ""},
        {"[Age] Parmi \"[18-65]\"", 0, -1, 4, -1, 32767, 1, 32767, 32767, "[18-65]"},
        {"[Age] = NonRéponse", 0, -1, 4, -1, 32767, 2, 32767, 32767, ""},
        {"D >= \"20/06/2020\"", 0, -1, 5, 1, 32767, 0, 44000, 0, ""},
        {"T AvecMots \"oui;non\"", 0, -1, 6, 1, 1, 0, 0, 0, "oui;non"},
        {"T Comme \"o.*\"", 0, -1, 6, 1, 0, 0, 0, 0, "o.*"},
        {"T = \"\"", 0, -1, 6, 1, 0, 0, 0, 0, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        SampleConditions conditions;
        ASSERT_TRUE(conditions.Parse(s.survey, Literal(c.text)));
        FilterRecord record;
        ASSERT_TRUE(conditions.ToSampleRecord(s.survey, record));
        ASSERT_EQ(record.conditions.size(), static_cast<size_t>(conditions.GetCount()));
        // A text with two conditions has two rows, and index says which of them the row describes.
        const FilterCondition& f = record.conditions[static_cast<size_t>(c.index)];
        EXPECT_EQ(f.Operateur, c.connector);
        EXPECT_EQ(f.Variable, c.question);
        EXPECT_EQ(f.Compris, c.mode);
        EXPECT_EQ(f.Rang, c.rank);
        EXPECT_EQ(f.Numerique, c.special);
        EXPECT_EQ(f.BorneInf, c.lower);
        EXPECT_EQ(f.BorneSup, c.upper);
        EXPECT_EQ(std::string(f.Parmi.Get()), c.list);
    }
    SampleConditions closed;
    ASSERT_TRUE(closed.Parse(s.survey, "Q2 Parmi \"1;3\""));
    FilterRecord record;
    ASSERT_TRUE(closed.ToSampleRecord(s.survey, record));
    EXPECT_EQ(record.conditions[0].Modalites[1], 1);
    EXPECT_EQ(record.conditions[0].Modalites[2], 0);
    EXPECT_EQ(record.conditions[0].Modalites[3], 1);
    // What the record cannot hold leaves it as it was.
    const char* refused[] = {"[Age] = 3", "[Age] <= 3", "[Age] > 3", "T = \"x\""};
    // With an included lower bound and an excluded upper one, the record has no place for =, <= or
    // > on a number.
    for (const char* text : refused)
    {
        SCOPED_TRACE(text);
        SampleConditions conditions;
        ASSERT_TRUE(conditions.Parse(s.survey, text));
        FilterRecord kept;
        kept.conditions.resize(1);
        // 77 is a marker: it must survive the refused conversion, which shows that the record is
        // not cleared or half filled on failure.
        kept.conditions[0].Variable = 77;
        EXPECT_FALSE(conditions.ToSampleRecord(s.survey, kept));
        EXPECT_EQ(kept.conditions[0].Variable, 77);
    }
}

// A question can be given by its 1-based place, with or without v, or by name, so v4 is Q5.
// Unknown entries are skipped and repeats are kept. A range that runs backwards or has three parts
// yields nothing, while x-Q2, whose start is unknown, still yields Q2.
TEST(SampleConditions, QuestionLists)
{
    StudySurvey s;
    struct Case
    {
        const char* text;
        const char* names;
    };
    const Case cases[] = {
        {"1-3;[Age]", "Q1 Q2 Q3 Age"}, {"Q3-Q1", ""},          {"x-Q2", "Q2"},
        {"Q1;Q1", "Q1 Q1"},            {"v4 ; 99 ; T", "Q5 T"}, {"Q1-Q2-Q3", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        Questions list;
        ParseQuestionList(c.text, s.survey, list);
        std::string names;
        for (Question* q : list)
            names += (names.empty() ? "" : " ") + ToStdString(q->GetName());
        EXPECT_EQ(names, c.names);
    }
}

// One code is written with = unless the last argument asks for Parmi; two codes, or a question
// with several answers, get Parmi anyway. In an interval the two flags include the lower and the
// upper bound, and an excluded bound is shown by a bracket turned outwards, as in [18-65.5[.
TEST(SampleConditions, WrittenFromCodesAndBounds)
{
    StudySurvey s;
    Array<int> one;
    one.Add(2);
    Array<int> two;
    two.Add(1);
    two.Add(3);
    EXPECT_EQ(ToStdString(WriteCodesCondition(*s.q1, one, 0, false)), "Q1 = \"2\"");
    EXPECT_EQ(ToStdString(WriteCodesCondition(*s.q1, one, 0, true)), "Q1 Parmi \"2\"");
    EXPECT_EQ(ToStdString(WriteCodesCondition(*s.q1, two, 0, false)), "Q1 Parmi \"1 ; 3\"");
    EXPECT_EQ(ToStdString(WriteCodesCondition(*s.q5, one, 2, false)), "Q5(2) Parmi \"2\"");
    EXPECT_EQ(ToStdString(WriteIntervalCondition(*s.age, 18, 65.5, true, false)), "[Age] Parmi \"[18-65.5[\"");
}

TEST(Samples, BitStringsAndCounts)
{
    StudySurvey s;
    struct Case
    {
        const char* expression;
        const char* bits;
        int count;
    };
    // The bit string drops the accepted records at its end: 10011 is shown as 100, and a sample
    // that accepts everyone gives an empty string. The count is therefore checked separately,
    // since it cannot be read from the bits.
    const Case cases[] = {
        {"Q2 = 1", "100", 3}, // records 1, 4 and 5: shown up to the last refused one
        {"Q1 Parmi \"1;2\" Ou Q2 = 1", "", 5},
        {"", "", 5},
        {"Q3 > 0", "00000", 0},  // the engine: a text and a number do not compare
        {"Q3 <> \"2\"", "11100", 3},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.expression);
        ScriptSample sample(s.survey, &s.statistics, c.expression, -1);
        EXPECT_EQ(ToStdString(sample.ToBitString()), c.bits);
        EXPECT_EQ(sample.CountRecords(), c.count);
    }
    // Records 1, 2 and 5 accepted: the text ends with the last refused record.
    ScriptSample fifth(s.survey, &s.statistics, "Q3 = 3 Et Q1 = 1 Ou Q1 = 0", -1);
    EXPECT_EQ(ToStdString(fifth.ToBitString()), "1100");
    // A list of samples accepts a record only if both members do: records 1, 2 and 4 against 1, 4
    // and 5 leave 1 and 4, hence 10010.
    Samples list;
    ScriptSample a(s.survey, &s.statistics, "Q1 Parmi \"1;3\"", -1);
    ScriptSample b(s.survey, &s.statistics, "Q2 = 1", -1);
    list.Add(&a);
    list.Add(&b);
    EXPECT_EQ(ToStdString(list.ToBitString(s.survey)), "10010");
    EXPECT_EQ(list.CountRecords(s.survey), 2);
}

// The questions come from the expression and not from what one record happened to need, in order
// of appearance, whether the conditions are simple or go through the script engine.
TEST(Samples, QuestionsOfTheExpression)
{
    StudySurvey s;
    ScriptSample simple(s.survey, &s.statistics, "Q1 = 1 Ou Q3 = 2", -1);
    Questions simpleQuestions;
    simple.GetQuestions(simpleQuestions);
    ASSERT_EQ(simpleQuestions.GetCount(), 2);
    EXPECT_EQ(simpleQuestions[1], s.q3);
    ScriptSample scripted(s.survey, &s.statistics, "Q2 <> \"1\" Et T <> \"x\"", -1);
    // Record 1 has Q2 = 1, so the left side already refuses it; T must be listed below all the
    // same.
    EXPECT_FALSE(scripted.Accepts(0));
    Questions scriptedQuestions;
    scripted.GetQuestions(scriptedQuestions);
    ASSERT_EQ(scriptedQuestions.GetCount(), 2);
    EXPECT_EQ(scriptedQuestions[0], s.q2);
    EXPECT_EQ(scriptedQuestions[1], s.text);
}

TEST(Samples, RecordsAddedLaterAreEvaluatedNeverReadPastTheEnd)
{
    StudySurvey s;
    ScriptSample sample(s.survey, &s.statistics, "Q1 = 2", -1);
    // Index 4 is the last record and 5 does not exist yet. The refusal of 5 must not be
    // remembered, or the record added next would stay refused.
    EXPECT_FALSE(sample.Accepts(4));
    EXPECT_FALSE(sample.Accepts(5));
    int place = s.survey.InsertRecord(-1);
    ASSERT_EQ(place, 5);
    s.q1->SetClosedAnswer(5, 2, 0);
    // The answer was set after the insertion and before this first valid look, so the sample
    // evaluates it now.
    EXPECT_TRUE(sample.Accepts(5));
    EXPECT_FALSE(sample.Accepts(6));
    EXPECT_FALSE(sample.Accepts(-1));
    // Records 3 and 6 are accepted, giving 001001, and the accepted one at the end is not shown.
    EXPECT_EQ(ToStdString(sample.ToBitString()), "00100");
}

// Script names ignore accents, but a cache key must not: the two expressions differ only in é and
// accept different records. The last argument is part of the key too, so 3 in place of -1 gives
// another sample.
TEST(Samples, CacheKeyIsTheExactExpression)
{
    StudySurvey s;
    s.text->SetValueText(0, "e", -1);
    Statistics cache;
    Sample* plain = cache.GetSample(s.survey, "T = \"e\"", -1);
    Sample* accented = cache.GetSample(s.survey, Literal("T = \"é\""), -1);
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(accented, nullptr);
    EXPECT_NE(plain, accented);
    EXPECT_TRUE(plain->Accepts(0));
    EXPECT_FALSE(accented->Accepts(0));
    EXPECT_EQ(cache.GetSample(s.survey, "T = \"e\"", -1), plain);
    EXPECT_NE(cache.GetSample(s.survey, "T = \"e\"", 3), plain);
}

namespace
{

// A sample without a survey whose answer depends on the record number alone, so a reader can check
// it without shared data. The counter is atomic because Accepts is called from two threads.
class CountingSample : public Sample
{
public:
    CountingSample() : Sample(nullptr, "growing", -1) {}
    std::atomic<int> evaluations{0};

protected:
    bool Evaluate(int record) override
    {
        evaluations++;
        return record % 3 == 0;
    }
};

} // namespace

// One thread makes the sample grow while another reads the part already evaluated. A reader that
// met storage being moved would see wrong answers, and an evaluation count above 300000 would mean
// that a cached result was not used.
TEST(Samples, GrowingSampleReadFromAnotherThread)
{
    CountingSample sample;
    constexpr int Records = 300000;
    std::atomic<int> reached{0};
    std::atomic<int> wrong{0};
    std::thread reader([&] {
        for (int pass = 0; pass < 4; pass++)
            for (int r = 0; r < Records; r += 7)
            {
                // Waits until the record has been evaluated by the other thread, so the reader
                // asks for results that are already there and evaluates nothing itself.
                while (reached.load() <= r)
                    std::this_thread::yield();
                if (sample.Accepts(r) != (r % 3 == 0))
                    wrong++;
            }
    });
    for (int r = 0; r < Records; r++)
    {
        if (sample.Accepts(r) != (r % 3 == 0))
            wrong++;
        // Published after Accepts has returned; storing it earlier would let the reader ask for a
        // record still being evaluated.
        reached.store(r + 1);
    }
    // The reader must be finished before the counters are compared, or its last mismatches could
    // be missed.
    reader.join();
    EXPECT_EQ(wrong.load(), 0);
    EXPECT_EQ(sample.evaluations.load(), Records);
}

TEST(Samples, BareAndBracketedQuestionNamesInConditions)
{
    StudySurvey s;
    Question* weight = AddQuestion(s.survey, TypeNumeric, "Poids");
    // 32767 stands for a missing number, so record 3 is refused by the comparisons on Poids.
    SetNumbers(*weight, {60, 82, 32767, 45, 90});
    s.text->SetValueText(0, "Age", -1);
    s.text->SetValueText(1, "x", -1);
    struct Case
    {
        const char* expression;
        const char* accepted; // records, 1-based
    };
    // Age = 20 35 missing 50 17; Poids = 60 82 missing 45 90; Q1 = 1 1 2 3 0.
    const Case cases[] = {
        {"Poids > 70", "25"},
        {"poids > 70", "25"},
        {"[Poids] > 70", "25"},
        {"Poids + 0 > 70", "25"},
        {"Q1 = 1", "12"},
        {"[Q1] = 1", "12"},
        {"Q1 <> \"a\"", "345"},
        {"V5 > 40", "4"},
        {"[Age] > 40", "4"},
        {"[Age] + 0 > 40", "4"},
        // A word that names a built-in is the built-in, called here without
        // its date: the run fails and every record is refused. A question of
        // that name is reached between brackets only.
        {"Age > 40", ""},
        {"age > 40", ""},
        {"Age >= 20 Et Age < 40", ""},
        {"Inconnue > 40", ""},
        {"\"Age\" = \"Age\"", "12345"},
        {"T = \"Age\"", "1"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.expression);
        ScriptSample sample(s.survey, &s.statistics, c.expression, -1);
        std::string out;
        for (int r = 0; r < s.survey.GetRecordCount(); r++)
            if (sample.Accepts(r))
                out += std::to_string(r + 1);
        EXPECT_EQ(out, c.accepted);
    }
    // Conditions the program writes bracket such a name, so they read the question.
    EXPECT_EQ(ToStdString(WriteIntervalCondition(*s.age, 40, 99, false, true)), "[Age] Parmi \"]40-99]\"");
    // Poids is not the name of a built-in, so it is written without brackets.
    EXPECT_EQ(ToStdString(WriteIntervalCondition(*weight, 70, 99, false, true)), "Poids Parmi \"]70-99]\"");
}

// The respondent's own record of a page built beside others lies past the
// survey's count: conditions read it as any other record, simple ones and
// those the script evaluates alike.
TEST(SampleConditions, TheRespondentsOwnRecordIsARecord)
{
    StudySurvey s;
    // Declared before the insertion, because it makes InsertRecord hand out the respondent's own
    // place instead of lengthening the survey.
    RespondentRecord respondent(s.survey);
    const int own = s.survey.InsertRecord(s.survey.GetRecordCount());
    // The place equals the count even after the insertion, so a loop over the survey's records
    // does not meet it, and a check against the count alone would refuse it.
    ASSERT_EQ(own, s.survey.GetRecordCount());
    s.q1->SetClosedAnswer(own, 2, 0);
    s.age->SetValueText(own, "40", -1);
    const struct
    {
        const char* expression;
        bool simple;
        bool accepted;
    } cases[] = {
        {"Q1 = 2", true, true},
        {"Q1 = 1", true, false},
        {"[Age] + 1 = 41", false, true},
        {"[Age] + 1 = 42", false, false},
    };
    // The simple column confirms which route a text takes: [Age] + 1 is a calculation, so Parse
    // refuses it and the script engine computes 40 + 1 = 41. Each route has an accepted and a
    // refused case, so a constant answer would fail.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.expression);
        SampleConditions conditions;
        EXPECT_EQ(conditions.Parse(s.survey, Literal(c.expression)), c.simple);
        EXPECT_EQ(EvaluateProfileCondition(s.survey, &s.statistics, nullptr, own, Literal(c.expression)), c.accepted);
    }
}

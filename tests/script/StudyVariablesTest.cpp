/*
 * Checks how a script reaches survey answers through a QuorinBasicVariables table: looking up
 * names, reading answers, collecting writes and switching to another survey. A test builds its own
 * StudySurvey, wraps it in a table whose fourth argument is the mode for missing answers, then
 * calls Reset to choose the tracked question and the record before a script or expression runs.
 * Writes stay pending in the table until WriteBack. Values are compared as "type:text", where 0 is
 * no value, 1 an integer, 2 a real and 3 a text.
 */
#include "script/language/BasicErrors.h"
#include "core/text/StdString.h"
#include "script/study/QuorinBasicVariable.h"
#include "script/study/QuorinBasicVariables.h"
#include "tests/script/StudyTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

using namespace studytest;

// Lookup ignores case. A question answers to its name, to "v" plus its number and to "number.
// name", so "Q1", "v1" and "1. Q1" all give the first question, while a bare "V" gives the
// question passed to Reset.
TEST(StudyVariables, NamesReachQuestionsTheTrackedQuestionAndTheSurvey)
{
    StudySurvey s;
    QuorinBasicVariables table(&s.survey, &s.statistics, nullptr, 1, true);
    table.Reset(s.q2, 0);
    struct Case
    {
        const char* name;
        const char* kind; // "survey", "question" or "none"
        const Question* question;
    };
    const Case cases[] = {
        {"survey", "survey", nullptr}, {"SURVEY", "survey", nullptr}, {"enquete", "survey", nullptr},
        {"V", "question", s.q2},       {"v", "question", s.q2},       {"_V", "none", nullptr},
        {"Q1", "question", s.q1},      {"v1", "question", s.q1},      {"1. Q1", "question", s.q1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        BasicVariable* found = table.FindVariable(c.name);
        if (std::string(c.kind) == "none")
        {
            // A null result is expected here, so the loop moves on before the checks below, which
            // dereference the pointer.
            EXPECT_EQ(found, nullptr);
            continue;
        }
        ASSERT_NE(found, nullptr);
        EXPECT_FALSE(found->IsPlain());
        if (std::string(c.kind) == "survey")
            EXPECT_NE(dynamic_cast<QuorinBasicSurvey*>(found), nullptr);
        else
            EXPECT_EQ(static_cast<QuorinBasicVariable*>(found)->GetQuestion(), c.question);
    }
}

TEST(StudyVariables, AnEarlierVariableOfTheSameNameWins)
{
    StudySurvey s;
    QuorinBasicVariables table(&s.survey, &s.statistics, nullptr, 1, true);
    table.Reset(nullptr, 0);
    // The plain variable goes in ahead of the questions under the same name. Getting back this
    // very pointer shows that the question Q1 is hidden, also when the case differs.
    BasicVariable* plain = new BasicVariable("Q1");
    table.InsertFirst(plain);
    EXPECT_EQ(table.FindVariable("q1"), plain);
}

// Without a tracked question, reading V is an error, but assigning to it succeeds and has no
// effect, so a script that only writes V still runs.
TEST(StudyVariables, VWithoutTrackedQuestionCannotBeReadButMayBeAssigned)
{
    StudySurvey s;
    QuorinBasicVariables table(&s.survey, &s.statistics, nullptr, 1, true);
    table.Reset(nullptr, 0);
    EXPECT_EQ(RunStudy(table, "x = V"), BasicErrorAccessDenied);
    EXPECT_EQ(RunStudy(table, "V = 3"), BasicErrorNone);
    // WriteBack also moves to the following record and returns true while there is one, here
    // record 1 after record 0. The loop then shows that the assignment to V did not land in Q1.
    EXPECT_TRUE(table.WriteBack(true));
    for (int r = 0; r < 5; r++)
        EXPECT_EQ(s.q1->GetClosedAnswer(r, 0), std::vector<int>({1, 1, 2, 3, 0})[r]);
}

// Labels are the main form of a closed or multiple answer and codes the alternate one: {1,2} reads
// as "a ; b" with "1 ; 2" behind it.
TEST(StudyVariables, AnswersReadInTheirNaturalForm)
{
    StudySurvey s;
    // The line break, the tab and the trailing space are there to be normalised: the text must
    // read back as "ligne un ligne deux".
    s.text->SetValueText(0, "ligne un\nligne\tdeux ", -1);
    QuorinBasicVariables table(&s.survey, &s.statistics, nullptr, 1, false);
    table.Reset(nullptr, 0);
    BasicVariant value;
    ASSERT_EQ(table.FindVariable("Q5")->GetValue(value), 0);
    EXPECT_EQ(ToStdString(value.ToString()), "a ; b");
    EXPECT_TRUE(value.hasAlternate);
    EXPECT_EQ(ToStdString(value.GetAlternate()), "1 ; 2");
    struct Case
    {
        const char* expression;
        int record;
        const char* expected;
    };
    // Ranks count from 1: record 1 of Q5 holds {2,1}, so Q5(2) is code 1, label "a". Observation()
    // also counts from 1 and gives 4 at record index 3. With no current record (-1) a closed
    // question reads as "...".
    const Case cases[] = {
        {"Q1", 0, "3:a"},
        {"Q5(2)", 1, "3:a"},
        {"[Age]", 1, "2:35"},
        {"[Age]", 2, "1:0"}, // mode 1: a missing number reads as 0
        {"T", 0, "3:ligne un ligne deux"},
        {"Q1", -1, "3:..."},
        {"Q5.Nombre", 0, "2:3"},
        {"Q1.EstNonRéponse", 4, "1:1"},
        {"Observation()", 3, "1:4"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.expression);
        table.Reset(nullptr, c.record);
        EXPECT_EQ(Evaluate(table, ToStdString(Literal(c.expression)).c_str()), c.expected);
    }
}

// The kind is checked as well as the rank: rank 1 on the closed Q1 fails as not multiple, while
// rank 5 on Q5 is beyond its 4 answers.
TEST(StudyVariables, ElementReadsCheckKindAndRange)
{
    StudySurvey s;
    QuorinBasicVariables table(&s.survey, &s.statistics, nullptr, 1, false);
    table.Reset(nullptr, 0);
    BasicVariant value;
    EXPECT_EQ(table.FindVariable("Q1")->GetElement(1, value), BasicErrorNotMultiple);
    EXPECT_EQ(table.FindVariable("Q5")->GetElement(5, value), BasicErrorRankOutOfRange);
    ASSERT_EQ(table.FindVariable("Q5")->GetElement(2, value), 0);
    EXPECT_EQ(ToStdString(value.ToString()), "b");
    EXPECT_EQ(ToStdString(value.GetAlternate()), "2");
}

TEST(StudyVariables, WritesBecomePendingValues)
{
    StudySurvey s;
    QuorinBasicVariables table(&s.survey, &s.statistics, nullptr, 1, true);
    // Lifts the default rule that only the tracked question can be written; no question is tracked
    // here.
    table.anyQuestionWritable = true;
    table.Reset(nullptr, 3);
    struct Case
    {
        const char* script;
        const Question* question;
        const char* pending;
    };
    // Codes become labels in the pending text. Record 3 of Q5 is empty, so writing rank 4 pads
    // three blank ranks before "b". A text that is no code, such as x, is kept beside translated
    // ones, but the out-of-range 7 leaves the whole of "1;7" as typed.
    const Case cases[] = {
        {"Q5(4) = 2", s.q5, " ;  ;  ; b"},
        {"Q5(1) = 3", s.q5, "c"},
        {"Q5 = \"1;3;x\"", s.q5, "a ; c ; x"},
        {"Q5 = \"1;7\"", s.q5, "1;7"},
        {"Q1 = 2", s.q1, "b"},
        {"Q1 = 0", s.q1, ""},
        {"Q1 = 9", s.q1, "9"},
        {"T = 2.5", s.text, "2.5"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.script);
        table.Reset(nullptr, 3);
        // Set after Reset, so the flag holds for this case whatever Reset does to it.
        table.anyQuestionWritable = true;
        ASSERT_EQ(RunStudy(table, c.script), 0);
        const String* pending = table.FindPending(c.question);
        // An emptied answer is still a write: "Q1 = 0" must leave a pending empty text, not a null
        // pointer.
        ASSERT_NE(pending, nullptr);
        EXPECT_EQ(ToStdString(*pending), c.pending);
    }
}

// Q2 can be written through V because it is the tracked question, while Q1 is refused. The survey
// object has no value of its own, so both assigning and reading it fail, each with its own error.
TEST(StudyVariables, OnlyTheTrackedQuestionIsWritableByDefault)
{
    StudySurvey s;
    QuorinBasicVariables table(&s.survey, &s.statistics, nullptr, 1, true);
    table.Reset(s.q2, 0);
    EXPECT_EQ(RunStudy(table, "Q1 = 2"), BasicErrorReadOnly);
    EXPECT_EQ(RunStudy(table, "V = 2"), 0);
    EXPECT_EQ(RunStudy(table, "survey = 2"), BasicErrorReadOnly);
    EXPECT_EQ(RunStudy(table, "x = survey"), BasicErrorNoSuchMember);
}

TEST(StudyVariables, MissingAnswerInModeZeroDropsEveryWriteOfItsRecord)
{
    StudySurvey s;
    QuorinBasicVariables table(&s.survey, &s.statistics, nullptr, 0, true);
    // Starts before the first record, since the loop calls WriteBack first: that call moves to
    // record 0, and each later one settles the writes of the record just run before advancing.
    table.Reset(s.q2, -1);
    // V is assigned before Q1 is read, so in record 4 the missing answer has to cancel a write
    // that is already pending. The script itself still ends without error.
    while (table.WriteBack(true))
        ASSERT_EQ(RunStudy(table, "V = 3 : x = Q1"), 0);
    // Q1 is missing in record 4 only: Q2 keeps its answer there.
    for (int r = 0; r < 5; r++)
        EXPECT_EQ(s.q2->GetClosedAnswer(r, 0), r == 4 ? 1 : 3) << r;
}

// Mode 1 substitutes 0. Mode 2 gives the mean for a number, (20 + 35 + 50 + 17) / 4 = 30.5, and
// for Q1 the label "a", its most frequent answer. Mode 3 gives the text NonRéponse for a closed
// question and no value for a numeric one.
TEST(StudyVariables, MissingSubstituteByMode)
{
    StudySurvey s;
    struct Case
    {
        int mode;
        const char* expression;
        const char* expected;
    };
    const Case cases[] = {
        {1, "[Age] + 0", "1:0"},          {3, "Q1", "3:NonRéponse"},
        {3, "[Age]", "0:"},             {2, "[Age]", "2:30.5"},
        {2, "Q1.Chaîne", "3:a"},        {1, "Q1.Nombre", "1:0"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.expression);
        QuorinBasicVariables table(&s.survey, &s.statistics, nullptr, c.mode, true);
        // Picks a record where the answer is missing: 4 for expressions that start with Q1, 2 for
        // those on Age. rfind with position 0 is a starts-with test.
        table.Reset(nullptr, std::string(c.expression).rfind("Q1", 0) == 0 ? 4 : 2);
        EXPECT_EQ(Evaluate(table, ToStdString(Literal(c.expression)).c_str()), ToStdString(Literal(c.expected)));
    }
}

TEST(StudyVariables, OpenSurveyReadsEachFileOnceAndCloseNeedsAnOpening)
{
    std::filesystem::path folder = std::filesystem::temp_directory_path() / "study_open_survey";
    std::filesystem::create_directories(folder);
    std::string path = (folder / "other.que").string();
    {
        // Lives in its own block, so this object is gone before the table opens the file and only
        // the saved copy can supply Z9.
        Survey other;
        other.SetRecordCount(0);
        AddQuestion(other, TypeClosed, "Z9", "x;y");
        ASSERT_TRUE(other.WriteQuestionnaireFile(File(path.c_str()), false));
    }
    StudySurvey s;
    QuorinBasicVariables table(&s.survey, &s.statistics, nullptr, 1, true);
    table.Reset(nullptr, 0);
    EXPECT_EQ(table.CloseSurvey(), BasicErrorEndSurveyWithoutSurvey);
    ASSERT_EQ(table.OpenSurvey(path.c_str()), 0);
    // Kept to compare with the second opening: the same pointer means the same loaded survey was
    // reused.
    Survey* first = table.survey;
    EXPECT_NE(first, &s.survey);
    ASSERT_NE(table.FindVariable("Z9"), nullptr);
    ASSERT_EQ(table.CloseSurvey(), 0);
    EXPECT_EQ(table.survey, &s.survey);
    EXPECT_EQ(table.FindVariable("Z9"), nullptr);
    std::filesystem::remove(path);
    // The second opening is served from the table's cache: the file is gone.
    ASSERT_EQ(table.OpenSurvey(path.c_str()), 0);
    EXPECT_EQ(table.survey, first);
    ASSERT_EQ(table.CloseSurvey(), 0);
    // A failed opening must leave the current survey in place and count as no opening, which is
    // why the CloseSurvey that follows reports an error again.
    EXPECT_EQ(table.OpenSurvey((folder / "missing.que").string().c_str()), BasicErrorSurveyOpen);
    EXPECT_EQ(table.survey, &s.survey);
    EXPECT_EQ(table.CloseSurvey(), BasicErrorEndSurveyWithoutSurvey);
    std::filesystem::remove_all(folder);
}

// A closed or multiple question reads as its labels, with its codes as the
// alternate form: arithmetic on it needs a number and fails, while "=" with a
// text, "Parmi" and the member Nombre reach the codes. A numeric question computes.
TEST(StudyVariables, ArithmeticOverClosedMultipleAndNumericQuestions)
{
    StudySurvey s;
    QuorinBasicVariables table(&s.survey, &s.statistics, nullptr, 1, true);
    struct Case
    {
        const char* expression;
        int record;
        int error;
        const char* expected; // checked only when error is 0
    };
    // Record 2 has code 2 in Q1, so Nombre * 2 is 4. A whole result comes back as an integer even
    // from a real: Age reads as "2:35", yet doubled it is "1:70", while 35 / 2 stays real at 17.5.
    const Case cases[] = {
        {"[Q1] * 2", 2, BasicErrorNumberExpected, ""},
        {"[Q1] + 1", 2, BasicErrorNumberExpected, ""},
        {"[Q1].Nombre * 2", 2, BasicErrorNone, "1:4"},
        {"[Q1] = \"2\"", 2, BasicErrorNone, "1:1"},
        {"[Q1] = \"1\"", 2, BasicErrorNone, "1:0"},
        {"[Q1] = \"b\"", 2, BasicErrorNone, "1:1"},
        // A text answer and a number are not comparable.
        {"[Q1] = 2", 2, BasicErrorTypeMismatch, ""},
        {"[Q1] Parmi \"2;3\"", 2, BasicErrorNone, "1:1"},
        {"[Q5] * 2", 0, BasicErrorNumberExpected, ""},
        {"[Q5].Nombre * 2", 0, BasicErrorNone, "1:6"},
        {"[Age] * 2", 1, BasicErrorNone, "1:70"},
        {"[Age] / 2", 1, BasicErrorNone, "2:17.5"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.expression);
        table.Reset(nullptr, c.record);
        // Starts at a value that is no expected code, so a case passes only if Evaluate really
        // sets the error.
        int error = -1;
        const std::string value = Evaluate(table, ToStdString(Literal(c.expression)).c_str(), &error);
        EXPECT_EQ(error, c.error);
        if (c.error == BasicErrorNone)
        {
            EXPECT_EQ(value, c.expected);
        }
    }
}

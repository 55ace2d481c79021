/*
 * Checks the functions that compute over the questions of a survey: statistics across a list of
 * questions, observation counts and quiz scores. The fixture fills a survey of three records, and
 * At evaluates one expression at one record through a new table. The last two tests show that the
 * functions need both the study language and a study table.
 */
#include "script/language/BasicErrors.h"
#include "script/runtime/BasicVariable.h"
#include "tests/script/StudyTestSupport.h"

#include <gtest/gtest.h>

using namespace studytest;

namespace
{

// Three numeric questions (the second missing in record 0), a multiple
// question with no code in record 0, and quiz questions.
class StudyFunctions : public ::testing::Test
{
protected:
    // 32767 stands for a missing number. M gets neither codes nor scores, so it is empty in all
    // three records.
    StudyFunctions()
    {
        survey.SetRecordCount(3);
        n1 = AddQuestion(survey, TypeNumeric, "N1");
        n2 = AddQuestion(survey, TypeNumeric, "N2");
        n3 = AddQuestion(survey, TypeNumeric, "N3");
        m = AddQuestion(survey, TypeMultiple, "M", "a;b;c", 3);
        quiz = AddQuestion(survey, TypeMultiple, "QZ", "a;b;c", 3);
        single = AddQuestion(survey, TypeClosed, "S1", "a;b;c");
        pair = AddQuestion(survey, TypeMultiple, "S2", "a;b;c", 2);
        SetNumbers(*n1, {2, 1, 4});
        SetNumbers(*n2, {32767, 1, 32767});
        SetNumbers(*n3, {6, 1, 32767});
        SetCodeLists(*quiz, {{1, 3}, {1}, {1, 2, 3}});
        SetScores(*quiz, {2, 0, 1});
        SetScores(*single, {0, 1, 5});
        SetScores(*pair, {0, 1, 5});
        SetCodes(*single, {3, 0, 2});
    }

    // Builds a table per call, so nothing pending or cached passes between cases. It has no
    // statistics and uses mode 1; record -1 means no current record.
    std::string At(int record, const char* expression, int* error = nullptr)
    {
        QuorinBasicVariables table(&survey, nullptr, nullptr, 1, true);
        table.Reset(nullptr, record);
        return Evaluate(table, expression, error);
    }

    Survey survey;
    Question* n1;
    Question* n2;
    Question* n3;
    Question* m;
    Question* quiz;
    Question* single;
    Question* pair;
};

} // namespace

TEST_F(StudyFunctions, ListComputations)
{
    struct Case
    {
        int record;
        const char* expression;
        const char* expected;
    };
    // Missing numbers are left out: Moyenne in record 0 is (2 + 6) / 2 = 4. The empty M counts as
    // 0 in a mean, (0 + 4) / 2 = 2 in record 2, but not in NbValeurs. A single value has no
    // standard deviation, while three equal ones give 0. Unknown names give no value and no error.
    const Case cases[] = {
        {0, "Moyenne(\"N1-N3\")", "2:4"},
        {0, "Somme(\"N1;N2;N3\")", "2:8"},
        {0, "Score(\"N1;N3\")", "2:8"},
        {0, "Minimum(\"N1-N3\")", "2:2"},
        {0, "Maximum(\"N1-N3\")", "2:6"},
        {0, "NbValeurs(\"N1-N3;M\")", "1:2"},
        {2, "EcartType(\"N1-N3\")", "0:"},
        {1, "EcartType(\"N1-N3\")", "2:0"},
        {2, "Moyenne(\"M;N1\")", "2:2"},
        {1, "Somme(\"N2\")", "2:1"},
        {2, "Somme(\"N2\")", "0:"},
        {0, "Moyenne(\"inconnue\")", "0:"},
        {-1, "Moyenne(\"N1\")", "1:0"},
        {-1, "Observation()", "1:0"},
        {1, "NombreObservations()", "1:3"},
        {1, "NombreObservations(\"N1 >= 2\")", "1:2"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.expression);
        int error = -1;
        EXPECT_EQ(At(c.record, c.expression, &error), c.expected);
        EXPECT_EQ(error, 0);
    }
}

TEST_F(StudyFunctions, Quiz)
{
    struct Case
    {
        int record;
        const char* expression;
        const char* expected;
    };
    // A multiple question scores all or nothing. QZ has scores 2, 0, 1: {1,3} earns 2 + 1 = 3, but
    // {1} lacks a scoring code and {1,2,3} includes one worth 0, so both earn 0. QuizMax takes the
    // best score of a closed question, 5, and the sum for a multiple one, 0 + 1 + 5 = 6.
    const Case cases[] = {
        {0, "Quiz(\"QZ\")", "2:3"},     {1, "Quiz(\"QZ\")", "2:0"},     {2, "Quiz(\"QZ\")", "2:0"},
        {0, "Quiz(\"S1\")", "2:5"},     {1, "Quiz(\"S1\")", "2:0"},     {0, "Quiz(\"QZ;S1\")", "2:8"},
        {-1, "QuizMax(\"S1\")", "2:5"}, {-1, "QuizMax(\"S2\")", "2:6"}, {-1, "QuizMax(\"M\")", "2:9"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.expression);
        EXPECT_EQ(At(c.record, c.expression), c.expected);
    }
}

TEST_F(StudyFunctions, ArgumentsMustBeTexts)
{
    const char* calls[] = {"Somme(3)", "Moyenne(3)", "QuizMax(1)", "NombreObservations(2)", "Quiz(1)"};
    for (const char* call : calls)
    {
        SCOPED_TRACE(call);
        // Starts as success, so the check passes only if the call reports the error.
        int error = 0;
        At(0, call, &error);
        EXPECT_EQ(error, BasicErrorTextExpected);
    }
}

TEST_F(StudyFunctions, NeedAStudyTable)
{
    // QuorinBasic knows Somme, so the condition loads. The refusal comes at run time, because a
    // plain table has no survey to read.
    QuorinBasic program;
    Basic::LoadCondition(program, "Somme(\"N1\")");
    BasicVariables plain;
    EXPECT_EQ(Basic::Execute(program, plain, -1), BasicErrorAccessDenied);
}

TEST_F(StudyFunctions, ThePlainLanguageDoesNotKnowThem)
{
    Basic program;
    program.Compile("x = Moyenne(\"N1\")");
    BasicVariables plain;
    // Accepts any error, and the result of Compile is not checked: what matters is that the base
    // language cannot run the script.
    EXPECT_NE(program.Run(plain, -1), 0);
}

/*
 * Runs whole scripts and checks the error code, the variables left in the table, the code where
 * the run stopped and the calls made to test built-ins. Most tests are tables of RunCase rows that
 * CheckCases runs one by one, each with a new program and an empty variable table. Others call
 * RunScript or Run directly, to look at the stop position or to run one compiled program on
 * several tables. Statements execute as the run reaches them, so an error leaves the effects of
 * the earlier ones in place, and several rows depend on this.
 */
#include "script/runtime/Basic.h"

#include "tests/script/ScriptTestSupport.h"
#include "script/language/BasicErrors.h"
#include "script/language/BasicParser.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

// One script with the error it must give and, if a variable is named, the value it must have after
// the run, whether or not the run failed.
struct RunCase
{
    const char* script;
    int error;
    const char* variable; // checked when not null
    const char* value;    // "type:text" as ValueOf gives it
};

// Unlike the test for built-in calls, this registers no test built-ins itself; a test whose
// scripts need them has to do so first.
void CheckCases(const RunCase* cases, size_t count)
{
    for (size_t i = 0; i < count; i++)
    {
        const RunCase& c = cases[i];
        SCOPED_TRACE(c.script);
        // Program and table are made anew for each row: a value left from an earlier row could
        // hide an assignment that did not happen.
        TestBasic program;
        BasicVariables table;
        RunResult result = RunScript(program, c.script, table);
        EXPECT_EQ(result.error, c.error);
        if (c.variable)
        {
            EXPECT_EQ(ValueOf(table, c.variable), c.value);
        }
    }
}

TEST(BasicExecutor, Precedence)
{
    const RunCase cases[] = {
        {"r = 2 ^ 3 * 2", 0, "r", "1:64"},
        {"r = 3 * 5 \\ 2", 0, "r", "1:6"},
        {"r = -2 ^ 2", 0, "r", "1:4"},
        {"p = 1\nb = 0\nc = 0\nr = p Ou b Et c", 0, "r", "1:0"},
        {"r = 1 Ou 1 Et 0", 0, "r", "1:0"},
        {"r = 10 - 4 + 3", 0, "r", "1:9"},
        {"r = 10 + 4 - 3", 0, "r", "1:11"},
        {"r = 2 = 2 <> 0", 0, "r", "1:0"},
        {"r = 1 & 2 + 3", 0, "r", "1:15"},
        {"r = Non 1 = 2", 0, "r", "1:1"},
        {"r = Non 0 Et 0", 0, "r", "1:0"},
        {"r = (2 + 3) * 4", 0, "r", "1:20"},
        {"r = 2 * 3 + 4", 0, "r", "1:10"},
        {"r = - - 3", 0, "r", "1:3"},
        {"r = 2 ^ -1", 0, "r", "1:0"},
        {"r = 7 / 2", 0, "r", "2:3.5"},
    };
    CheckCases(cases, std::size(cases));
}

TEST(BasicExecutor, StatementsAndLines)
{
    // An assignment takes place only once its statement has been read to the end, so "x = 1 y"
    // leaves x empty. A ":" may end a line but not begin one. Reading an unknown variable gives an
    // empty value, whereas reading an array element that was never set is an error. Si used as a
    // function computes all three arguments, so 1 / 0 in the branch not chosen still ends the run,
    // unlike in a Si block.
    const RunCase cases[] = {
        {"x = 3", 0, "x", "2:3"},
        {"x = 1 : y = 2", 0, "y", "2:2"},
        {"x = 1 :\ny = 2", 0, "y", "2:2"},
        {": x = 1", BasicErrorSyntax, "x", "0:"},
        {"\n\n   \n", 0, nullptr, nullptr},
        {"", 0, nullptr, nullptr},
        {"x = \"abc\"", 0, "x", "3:abc"},
        {"x = #01/02/2010#", 0, "x", "3:01/02/2010"},
        {"x = Vrai\ny = Faux", 0, "x", "1:1"},
        {"x = Pi", 0, "x", "2:3.14159265359"},
        {"x = e", 0, "x", "2:2.71828182846"},
        {"x = 5\nx = NonRéponse", 0, "x", "0:"},
        {"x = y", 0, "y", "0:"},
        {"x = 1 y", BasicErrorSyntax, "x", "0:"},
        {"x = 1\ny = 1 / 0\nz = 1", BasicErrorDivisionByZero, "x", "2:1"},
        {"x = 1\ny = 1 / 0\nz = 1", BasicErrorDivisionByZero, "z", "0:"},
        {"T(3) = 5\nx = T(3)", 0, "x", "2:5"},
        {"T(1.5) = 5", BasicErrorIntegerExpected, nullptr, nullptr},
        {"x = T(4)", BasicErrorRankOutOfRange, nullptr, nullptr},
        {"x = Si(1, 2, 3)", 0, "x", "2:2"},
        {"x = Si(0, 2, 3)", 0, "x", "2:3"},
        {"x = Si(1, 2, 1 / 0)", BasicErrorDivisionByZero, nullptr, nullptr},
        {"x = Si(0.5, 2, 3)", BasicErrorBooleanExpected, nullptr, nullptr},
        {"x = v.Titre", BasicErrorNoSuchMember, "v", "0:"},
        {"v = 1\nx = v.Titre(2)", BasicErrorNoSuchMember, nullptr, nullptr},
        {"v = 1\nx = v.Titre(1.5)", BasicErrorIntegerExpected, nullptr, nullptr},
        {"v = 1\nx = v.Titre(\"a\", 2)", BasicErrorIntegerExpected, nullptr, nullptr},
    };
    CheckCases(cases, std::size(cases));
}

TEST(BasicExecutor, BuiltinCalls)
{
    // Needed before any row is compiled, so that TestSum, TestFail and TestTrace are read as
    // built-ins and not as plain names.
    RegisterTestBuiltins();
    TraceLog().clear();
    // TestFail runs with or without parentheses and its own error becomes that of the run.
    // Functions may stand only in expressions and commands only as statements; the wrong place is
    // a syntax error. The nested call is computed first: TestSum(2, 3) is 5, then 1 + 5 = 6. In a
    // skipped block nothing is called.
    const RunCase cases[] = {
        {"x = TestSum(1, 2)", 0, "x", "2:3"},
        {"x = testsomme(1, TestSum(2, 3))", 0, "x", "2:6"},
        {"x = TestSum(1)", BasicErrorArgumentCount, nullptr, nullptr},
        {"x = TestSum(1, \"a\")", BasicErrorNumberExpected, nullptr, nullptr},
        {"x = TestFail()", BasicErrorDateExpected, nullptr, nullptr},
        {"x = TestFail", BasicErrorDateExpected, nullptr, nullptr},
        // A name that is no built-in followed by parentheses is an array element.
        {"x = Unknown(1)", BasicErrorRankOutOfRange, nullptr, nullptr},
        // A function as a statement, and a command inside an expression.
        {"TestSum(1, 2)", BasicErrorSyntax, nullptr, nullptr},
        {"x = TestTrace(1)", BasicErrorSyntax, nullptr, nullptr},
        {"TestTrace(1, 2)", BasicErrorArgumentCount, nullptr, nullptr},
        {"Si 0 Alors\nx = TestFail()\nx = 1 / 0\nFinSi", 0, "x", "0:"},
    };
    CheckCases(cases, std::size(cases));

    // The log is shared by all programs, so it is emptied again to hold only the calls of the
    // script below.
    TraceLog().clear();
    TestBasic program;
    BasicVariables table;
    // The first three statements run before the fourth fails, so the log holds three entries: an
    // argument needs parentheses, and "TestTrace 7" is a syntax error that adds none.
    EXPECT_EQ(RunScript(program, "TestTrace(\"a\")\nTestTrace\nTestTrace()\nTestTrace 7", table).error,
              BasicErrorSyntax);
    EXPECT_EQ(TraceLog(), (std::vector<std::string>{"a", "()", "()"}));
}

TEST(BasicExecutor, StopCodes)
{
    struct StopCase
    {
        const char* script;
        int error;
        // Index in the code list of the code where the run stopped, or -1 when it ended without an
        // error.
        int stopIndex;
    };
    // An error in a value stops the run after the line end of its statement, which is code 10 in
    // the first row. In the third row the codes are x = 1 EOL (0-3) and y = 2 3 EOL (4-8), so the
    // syntax error gives 8, the line end itself. A block left open gives the last code of the
    // program, here 7.
    const StopCase cases[] = {
        // Codes: x = 1 EOL (0-3), y = 1 / 0 EOL (4-9), z = 2 (10-12).
        {"x = 1\ny = 1 / 0\nz = 2", BasicErrorDivisionByZero, 10},
        // The syntax error on the last line of a program without a final line
        // end gives the last code.
        {"x = 1\ny = 1 +", BasicErrorSyntax, 7},
        {"x = 1\ny = 2 3\n", BasicErrorSyntax, 8},
        {"x = 1", 0, -1},
        {"Si 1 Alors\nx = 1\n", BasicErrorIfWithoutEndIf, 7},
    };
    for (const StopCase& c : cases)
    {
        SCOPED_TRACE(c.script);
        TestBasic program;
        BasicVariables table;
        RunResult result = RunScript(program, c.script, table);
        EXPECT_EQ(result.error, c.error);
        EXPECT_EQ(result.stopIndex, c.stopIndex);
    }
}

TEST(BasicExecutor, ParserStackLimit)
{
    // Each parenthesis holds one parser entry; far more than the limit must
    // stop the run with error 30, nesting within it must work.
    std::string deep = "x = " + std::string(BasicParserStackLimit + 10, '(') + "1" +
                       std::string(BasicParserStackLimit + 10, ')');
    // 3000 levels must stay below the limit, so lowering BasicParserStackLimit too far makes this
    // row fail.
    std::string fine = "x = " + std::string(3000, '(') + "1" + std::string(3000, ')');
    // Leading signs nest as parentheses do: each minus waits for its operand, so a long row of
    // them has to hit the same limit.
    std::string prefix = "x = " + std::string(2 * BasicParserStackLimit, '-') + "1";
    // The rows keep only pointers into the three strings above, which must therefore live until
    // CheckCases returns.
    const RunCase cases[] = {
        {deep.c_str(), BasicErrorOutOfMemory, "x", "0:"},
        {fine.c_str(), 0, "x", "2:1"},
        {prefix.c_str(), BasicErrorOutOfMemory, nullptr, nullptr},
    };
    CheckCases(cases, std::size(cases));
}

TEST(BasicExecutor, ProgramsRunAgainAndSideBySide)
{
    // Two programs with the same text and two tables, run in turn: a counter kept in a program, or
    // shared between programs, would show up in the totals.
    TestBasic first, second;
    first.Compile("n = n + 1");
    second.Compile("n = n + 1");
    BasicVariables a, b;
    BasicVariant zero;
    zero.SetInt(0);
    // n gets a value first because the script reads it before assigning it.
    ASSERT_EQ(a.WriteValue("n", zero), 0);
    ASSERT_EQ(b.WriteValue("n", zero), 0);
    for (int i = 0; i < 3; i++)
    {
        // Run starts from the first statement each time, with no new Compile, and n grows by one
        // per call.
        EXPECT_EQ(first.Run(a, -1), 0);
        EXPECT_EQ(second.Run(b, -1), 0);
    }
    // A program is not tied to the table it ran with before: b has three runs of second and one of
    // first, which makes 4, while a stays at 3.
    EXPECT_EQ(first.Run(b, -1), 0);
    EXPECT_EQ(ValueOf(a, "n"), "1:3");
    EXPECT_EQ(ValueOf(b, "n"), "1:4");
}

} // namespace

// Every opening and closing statement out of place, and the loops run to
// their ends.
TEST(BasicExecutor, ControlBlocksAndTheirErrors)
{
    // A closing statement with no block open gives the error of its own kind, and one that meets
    // another kind of open block gives the error of the block left open: "Selon Cas 1" then
    // "FinSi" is BasicErrorSelectWithoutEnd. Cas is different: inside an open Si it still reports
    // the missing Selon. Sortir Faire skips the rest of the pass, so with n = 3 the "x = 1" after
    // it is not run. An array index given as the text "2" is taken as 2, but 1.5 is refused. A
    // number too large to hold leaves x empty without an error.
    const RunCase cases[] = {
        {"Si 1 Alors : x = 1 : FinSi", 0, "x", "2:1"},
        {"x = 1\nSi \"0\" Alors\nx = 2\nFinSi", 0, "x", "2:1"},
        {"Si 0.5 Alors\nFinSi", BasicErrorBooleanExpected, nullptr, nullptr},
        {"Si 1 Alors\nx = 1\nSinonSi 1 / 0 Alors\nx = 2\nSinon\nx = 3\nFinSi", 0, "x", "2:1"},
        {"Selon Cas 3\nx = 9\nCas 1 à 5\ny = 1\nCas 3\ny = 2\nFinSelon", 0, "x", "0:"},
        {"Selon Cas 3\nCas 1 à 5\ny = 1\nCas 3\ny = 2\nFinSelon", 0, "y", "2:1"},
        {"Selon Cas 3\nCas \"abc\"\nFinSelon", BasicErrorCaseMismatch, nullptr, nullptr},
        {"n = 0\nFaire\nn = n + 1\nBoucle", BasicErrorTooManyIterations, "n", "1:10001"},
        {"n = 0\nPour i = 1 à 3\nn = n + 1\nSuivant", 0, "n", "1:3"},
        {"n = 0\nPour i = 1 à 3\nn = n + 1\nSuivant\nk = i", 0, "k", "0:"},
        {"i = 7\nPour i = 1 à 3\nSuivant\nk = i", 0, "k", "2:7"},
        {"n = 0\nPour i = 3 à 1\nn = n + 1\nSuivant", 0, "n", "2:0"},
        {"Pour i = 1 à 10 ParPasDe 0\nSuivant", BasicErrorTooManyIterations, nullptr, nullptr},
        {"Pour i = 1.5 à 3\nSuivant", BasicErrorIntegerExpected, nullptr, nullptr},
        {"s = \"\"\nPour i = 5 à 1 ParPasDe -2\ns = s & i\nSuivant", 0, "s", "3:531"},
        {"Pour i = 1 à 2\nSuivant j", BasicErrorWrongNextVariable, nullptr, nullptr},
        {"n = 0\nPour i = 1 à 2\nPour j = 1 à 2\nn = n + 1\nSuivant\nSuivant i", 0, "n", "1:4"},
        {"n = 0\nFaire\nn = n + 1\nSi n = 3 Alors\nSortir Faire\nx = 1\nFinSi\nBoucle", 0, "n", "1:3"},
        {"n = 0\nFaire\nn = n + 1\nSi n = 3 Alors\nSortir Faire\nx = 1\nFinSi\nBoucle", 0, "x", "0:"},
        {"Si 0 Alors\nSortir Pour\nFinSi", BasicErrorExitForWithoutFor, nullptr, nullptr},
        {"i = 7\nSi 0 Alors\nPour i = 1 à 3\nSuivant\nFinSi\nk = i", 0, "k", "2:7"},
        {"n = 0\nx = 0\nFaire TantQue x < 3\nn = n + 1\nx = x + 1\nBoucle", 0, "n", "1:3"},
        {"n = 0\nx = 0\nFaire\nn = n + 1\nx = x + 1\nBoucle Jusque x = 3", 0, "n", "1:3"},
        {"n = 0\nFaire : n = n + 1 : Si n > 2 Alors : Sortir Faire : FinSi : Boucle : m = 1", 0, "n", "1:3"},
        {"Si 1 Alors x = 1\nFinSi", BasicErrorSyntax, nullptr, nullptr},
        {"Faire\nFinSi", BasicErrorDoWithoutLoop, nullptr, nullptr},
        {"Si 1 Alors\nSuivant", BasicErrorIfWithoutEndIf, nullptr, nullptr},
        {"Si 1 Alors\nBoucle", BasicErrorIfWithoutEndIf, nullptr, nullptr},
        {"Boucle", BasicErrorLoopWithoutDo, nullptr, nullptr},
        {"Suivant", BasicErrorNextWithoutFor, nullptr, nullptr},
        {"FinSelon", BasicErrorSelectMissing, nullptr, nullptr},
        {"FinSi", BasicErrorEndIfWithoutIf, nullptr, nullptr},
        {"Sinon", BasicErrorEndIfWithoutIf, nullptr, nullptr},
        {"SinonSi 1 Alors", BasicErrorEndIfWithoutIf, nullptr, nullptr},
        {"Cas 1", BasicErrorSelectMissing, nullptr, nullptr},
        {"Si 1 Alors\nCas 1", BasicErrorSelectMissing, nullptr, nullptr},
        {"Cas Sinon", BasicErrorSelectMissing, nullptr, nullptr},
        {"FinAvecEnquête", BasicErrorEndSurveyWithoutSurvey, nullptr, nullptr},
        {"Fin AvecEnquête", BasicErrorEndSurveyWithoutSurvey, nullptr, nullptr},
        {"Fin Si", BasicErrorEndIfWithoutIf, nullptr, nullptr},
        {"Sortir Faire", BasicErrorExitDoWithoutDo, nullptr, nullptr},
        {"Sortir Pour", BasicErrorExitForWithoutFor, nullptr, nullptr},
        {"Selon Cas 1\nFinSi", BasicErrorSelectWithoutEnd, nullptr, nullptr},
        {"Pour i = 1 à 2\nFinSi", BasicErrorForWithoutNext, nullptr, nullptr},
        {"Selon Cas 1\n", BasicErrorSelectWithoutEnd, nullptr, nullptr},
        {"Pour i = 1 à 2\n", BasicErrorForWithoutNext, nullptr, nullptr},
        {"Faire\n", BasicErrorDoWithoutLoop, nullptr, nullptr},
        {"x = Si(1, 2, 1 / 0)", BasicErrorDivisionByZero, nullptr, nullptr},
        {"x = Si(1.5, 2, 3)", BasicErrorBooleanExpected, nullptr, nullptr},
        {"x = Si(\"a\", 2, 3)", BasicErrorBooleanExpected, nullptr, nullptr},
        {"x = Si(0, 2, 3)", 0, "x", "2:3"},
        {"t(1.5) = 2", BasicErrorIntegerExpected, nullptr, nullptr},
        {"t(\"2\") = 2\nx = t(2)", 0, "x", "2:2"},
        {"x = t(1.5)", BasicErrorIntegerExpected, nullptr, nullptr},
        {"t(3) = 5\nx = t(3)", 0, "x", "2:5"},
        {"t(3) = 5\nx = t(4)", BasicErrorRankOutOfRange, nullptr, nullptr},
        {"t(3) = 5\nx = t", 0, "x", "0:"},
        {"x = 3.402823466e38", 0, "x", "0:"},
        {"x = y.z", BasicErrorNoSuchMember, nullptr, nullptr},
        {"y = 1\nx = y.z", BasicErrorNoSuchMember, nullptr, nullptr},
        {"x = Gauche(1)", BasicErrorArgumentCount, nullptr, nullptr},
        {"Si 0 Alors\nSi 1 Alors\nx = 1 / 0\nSinon\nx = 2\nFinSi\nFinSi", 0, "x", "0:"},
        {"Si 0 Alors\nSuivant\nFinSi", BasicErrorIfWithoutEndIf, nullptr, nullptr},
        {"Selon Cas 2\nCas 1\nx = 1\nCas 2\nx = 2\nCas 2\nx = 3\nFinSelon", 0, "x", "2:2"},
        {"Selon Cas 5\nCas 1 à 6\nx = 1\nCas Sinon\nx = 3\nFinSelon", 0, "x", "2:1"},
        {"Selon Cas 9\nCas 1 à 6\nx = 1\nCas Sinon\nx = 3\nFinSelon", 0, "x", "2:3"},
        {"Selon Cas 9\nCas \"a\"\nFinSelon", BasicErrorCaseMismatch, nullptr, nullptr},
        {"Si 0 Alors\nx = 1\nSinonSi 1 Alors\nx = 2\nSinonSi 1 Alors\nx = 3\nSinon\nx = 4\nFinSi", 0, "x", "2:2"},
    };
    // RunCase and CheckCases stand in an unnamed namespace that is already closed here, but their
    // names stay visible until the end of the same source file.
    CheckCases(cases, std::size(cases));
}

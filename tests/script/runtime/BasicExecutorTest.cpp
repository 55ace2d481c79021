#include "script/runtime/Basic.h"

#include "tests/script/ScriptTestSupport.h"
#include "script/language/BasicErrors.h"
#include "script/language/BasicParser.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

struct RunCase
{
    const char* script;
    int error;
    const char* variable; // checked when not null
    const char* value;    // "type:text" as ValueOf gives it
};

void CheckCases(const RunCase* cases, size_t count)
{
    for (size_t i = 0; i < count; i++)
    {
        const RunCase& c = cases[i];
        SCOPED_TRACE(c.script);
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
    RegisterTestBuiltins();
    TraceLog().clear();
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

    TraceLog().clear();
    TestBasic program;
    BasicVariables table;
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
        int stopIndex;
    };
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
    std::string fine = "x = " + std::string(3000, '(') + "1" + std::string(3000, ')');
    std::string prefix = "x = " + std::string(2 * BasicParserStackLimit, '-') + "1";
    const RunCase cases[] = {
        {deep.c_str(), BasicErrorOutOfMemory, "x", "0:"},
        {fine.c_str(), 0, "x", "2:1"},
        {prefix.c_str(), BasicErrorOutOfMemory, nullptr, nullptr},
    };
    CheckCases(cases, std::size(cases));
}

TEST(BasicExecutor, ProgramsRunAgainAndSideBySide)
{
    TestBasic first, second;
    first.Compile("n = n + 1");
    second.Compile("n = n + 1");
    BasicVariables a, b;
    BasicVariant zero;
    zero.SetInt(0);
    ASSERT_EQ(a.WriteValue("n", zero), 0);
    ASSERT_EQ(b.WriteValue("n", zero), 0);
    for (int i = 0; i < 3; i++)
    {
        EXPECT_EQ(first.Run(a, -1), 0);
        EXPECT_EQ(second.Run(b, -1), 0);
    }
    EXPECT_EQ(first.Run(b, -1), 0);
    EXPECT_EQ(ValueOf(a, "n"), "1:3");
    EXPECT_EQ(ValueOf(b, "n"), "1:4");
}

} // namespace

/*
 * Runs short scripts built around block statements (conditions, selections, loops and survey
 * blocks) and compares the error code of the run, and often one variable, with the expected
 * result. The tables of BlockCase rows go through CheckCases, which gives each row its own program
 * and variable table, so no row sees what another left behind. Values are compared as "type:text":
 * in these rows 0 is an empty variable, 1 a whole number from arithmetic or a loop counter, 2 a
 * number written in the script and 3 a text. The survey test has its own row type because it also
 * checks the calls made on the variable table.
 */
#include "script/language/BasicBlocks.h"

#include "tests/script/ScriptTestSupport.h"
#include "script/language/BasicErrors.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

// One script and its expected outcome. The variable is compared even when an error is expected, so
// a row can also show which statements ran before the run stopped.
struct BlockCase
{
    const char* script;
    // 0 when the run must end without an error, otherwise one of the BasicError codes.
    int error;
    const char* variable; // checked when not null
    // In the "type:text" form of ValueOf; "0:" is what a variable that was never assigned gives.
    const char* value;
};

void CheckCases(const BlockCase* cases, size_t count)
{
    for (size_t i = 0; i < count; i++)
    {
        // Must come before the script is compiled: the lexer gives built-ins a code type of their
        // own, and one row of Conditions calls TestFail.
        RegisterTestBuiltins();
        const BlockCase& c = cases[i];
        SCOPED_TRACE(c.script);
        TestBasic program;
        BasicVariables table;
        // EXPECT rather than ASSERT, so a failing row does not keep the following rows from
        // running; the trace above names the script that failed.
        EXPECT_EQ(RunScript(program, c.script, table).error, c.error);
        if (c.variable)
        {
            EXPECT_EQ(ValueOf(table, c.variable), c.value);
        }
    }
}

TEST(BasicBlocks, Conditions)
{
    // Only the first true branch runs. A condition must be a plain true or false: the text "0"
    // counts as false, while 0.5 is refused. After Alors a ":" or a line end is needed, so "Si 1
    // Alors x = 1" is a syntax error and x stays empty. A missing FinSi is noticed only at the end
    // of the program, after the body has run (x is "2:1"). When a FinSi or Suivant meets another
    // kind of open block, the error names the open block: "Faire" then "FinSi" gives
    // BasicErrorDoWithoutLoop.
    const BlockCase cases[] = {
        {"Si 1 Alors\nx = 1\nFinSi", 0, "x", "2:1"},
        {"Si 0 Alors\nx = 1\nSinon\nx = 2\nFinSi", 0, "x", "2:2"},
        {"Si 0 Alors\nx = 1\nSinonSi 1 Alors\nx = 2\nSinonSi 1 Alors\nx = 3\nSinon\nx = 4\nFin Si", 0, "x", "2:2"},
        // A true Si: the later SinonSi condition is not computed, so its error is not raised.
        {"Si 1 Alors\nx = 1\nSinonSi 1 / 0 Alors\nx = 2\nSinon\nx = 3\nFinSi", 0, "x", "2:1"},
        {"Si \"0\" Alors\nx = 1\nSinon\nx = 2\nFinSi", 0, "x", "2:2"},
        {"Si 0.5 Alors\nFinSi", BasicErrorBooleanExpected, nullptr, nullptr},
        {"Si 1 Alors : x = 1 : FinSi", 0, "x", "2:1"},
        {"Si 1 Alors x = 1", BasicErrorSyntax, "x", "0:"},
        {"Si 1 Alors\nx = 1\n", BasicErrorIfWithoutEndIf, "x", "2:1"},
        {"x = 1\nFinSi", BasicErrorEndIfWithoutIf, "x", "2:1"},
        {"Sinon", BasicErrorEndIfWithoutIf, nullptr, nullptr},
        {"SinonSi 1 Alors", BasicErrorEndIfWithoutIf, nullptr, nullptr},
        {"Faire\nFinSi", BasicErrorDoWithoutLoop, nullptr, nullptr},
        // In a part that is not executed, errors in values are not raised but
        // misplaced block ends are.
        {"Si 0 Alors\nx = 1 / 0\ny = TestFail()\nz = T(0)\nFinSi", 0, "x", "0:"},
        // A syntax error is found in such a part too.
        {"Si 0 Alors\ny = Inconnu(1, 2)\nFinSi", BasicErrorSyntax, nullptr, nullptr},
        {"Si 0 Alors\nSuivant\nFinSi", BasicErrorIfWithoutEndIf, nullptr, nullptr},
        {"Si 0 Alors\nSi 1 Alors\nx = 1\nFinSi\nFinSi", 0, "x", "0:"},
        {"Si 1 Alors\nSi 0 Alors\nx = 1\nSinon\nx = 2\nFinSi\nFinSi", 0, "x", "2:2"},
    };
    CheckCases(cases, std::size(cases));
}

TEST(BasicBlocks, Selections)
{
    // The first matching Cas wins: 3 lies in "1 à 5", so the later "Cas 3" is passed over and x is
    // 1. Ranges also take fractions (2.5 lies in 2 to 3) and texts, but comparing a number with a
    // text ends the run with BasicErrorCaseMismatch. Statements between Selon and the first Cas
    // are not executed, which is why "x = 9" leaves x empty.
    const BlockCase cases[] = {
        {"Selon Cas 3\nCas 1 à 5\nx = 1\nCas 3\nx = 2\nCas Sinon\nx = 3\nFinSelon", 0, "x", "2:1"},
        {"Selon Cas 7\nCas 1 à 5\nx = 1\nCas 7\nx = 2\nFinSelon", 0, "x", "2:2"},
        {"Selon Cas 9\nCas 1\nx = 1\nCas Sinon\nx = 3\nFin Selon", 0, "x", "2:3"},
        {"Selon Cas 3\nx = 9\nCas 3\nFinSelon", 0, "x", "0:"},
        {"Selon Cas 3\nCas \"abc\"\nFinSelon", BasicErrorCaseMismatch, nullptr, nullptr},
        {"Selon Cas \"m\"\nCas \"a\" à \"z\"\nx = 1\nFinSelon", 0, "x", "2:1"},
        {"Selon Cas \"M\"\nCas \"n\" à \"z\"\nx = 1\nCas Sinon\nx = 2\nFinSelon", 0, "x", "2:2"},
        {"Selon Cas 2.5\nCas 2 à 3\nx = 1\nFinSelon", 0, "x", "2:1"},
        {"Cas 1", BasicErrorSelectMissing, nullptr, nullptr},
        {"Cas Sinon", BasicErrorSelectMissing, nullptr, nullptr},
        {"FinSelon", BasicErrorSelectMissing, nullptr, nullptr},
        {"Selon Cas 1\nCas 1\n", BasicErrorSelectWithoutEnd, nullptr, nullptr},
        {"Si 0 Alors\nSelon Cas 1\nCas 1\nx = 1\nFinSelon\nFinSi", 0, "x", "0:"},
    };
    CheckCases(cases, std::size(cases));
}

TEST(BasicBlocks, DoLoops)
{
    // The condition may stand after Faire, tested before each pass, or after Boucle, tested after
    // it. A loop without an end is stopped by an iteration limit: the body has run 10001 times
    // when the error is raised, hence n = 10001. Changing the limit or the place where passes are
    // counted changes that row.
    const BlockCase cases[] = {
        {"x = 0\nn = 0\nFaire TantQue x < 3\nn = n + 1\nx = x + 1\nBoucle", 0, "n", "1:3"},
        {"x = 0\nFaire Jusque x >= 3\nx = x + 1\nBoucle", 0, "x", "1:3"},
        {"x = 0\nFaire\nx = x + 1\nBoucle TantQue x < 5", 0, "x", "1:5"},
        {"x = 0\nFaire\nx = x + 1\nBoucle Jusque x = 4", 0, "x", "1:4"},
        {"x = 0\nFaire\nx = x + 1\nSi x = 7 Alors\nSortir Faire\nFinSi\nBoucle", 0, "x", "1:7"},
        // The loop body after ":" runs on every pass; the rest of a line after a
        // Boucle that jumps back does not.
        {"x = 0\nFaire TantQue x < 3 : x = x + 1\nBoucle : y = 1", 0, "x", "1:3"},
        {"x = 0\ny = 0\nFaire TantQue x < 3\nx = x + 1\nBoucle : y = y + 1", 0, "y", "1:1"},
        {"Faire\nBoucle", BasicErrorTooManyIterations, nullptr, nullptr},
        {"n = 0\nFaire\nn = n + 1\nBoucle", BasicErrorTooManyIterations, "n", "1:10001"},
        {"Faire TantQue 0.5\nBoucle", BasicErrorBooleanExpected, nullptr, nullptr},
        {"Boucle", BasicErrorLoopWithoutDo, nullptr, nullptr},
        {"Sortir Faire", BasicErrorExitDoWithoutDo, nullptr, nullptr},
        {"Faire\nx = 1\n", BasicErrorDoWithoutLoop, "x", "2:1"},
        {"Si 0 Alors\nFaire\nx = 1\nBoucle\nFinSi", 0, "x", "0:"},
    };
    CheckCases(cases, std::size(cases));
}

TEST(BasicBlocks, ForLoops)
{
    // The bounds are inclusive and the counter exists only during the loop, so reading i
    // afterwards gives "0:". With a step of 3 from 1 to 10 the counter takes 1, 4, 7 and 10,
    // joined as "14710"; with -2 from 5 to 1 it takes 5, 3 and 1. A start already past the end
    // runs no pass, and a step of 0 runs into the iteration limit. Sortir Pour is checked for an
    // enclosing Pour even in a part that is not executed.
    const BlockCase cases[] = {
        {"n = 0\nPour i = 1 à 3\nn = n + 1\nSuivant", 0, "n", "1:3"},
        {"n = 0\nPour i = 1 à 3\nn = n + 1\nSuivant i", 0, "i", "0:"},
        {"Pour i = 3 à 1\nn = 1\nSuivant", 0, "n", "0:"},
        {"s = \"\"\nPour i = 5 à 1 ParPasDe -2\ns = s & i & \",\"\nSuivant", 0, "s", "3:5,3,1,"},
        {"s = \"\"\nPour i = 1 à 10 ParPasDe 3\ns = s & i\nSuivant", 0, "s", "3:14710"},
        {"Pour i = 1 à 10 ParPasDe 0\nSuivant", BasicErrorTooManyIterations, nullptr, nullptr},
        {"Pour i = 1.5 à 3\nSuivant", BasicErrorIntegerExpected, nullptr, nullptr},
        {"Pour i = 1 à 3\nSuivant j", BasicErrorWrongNextVariable, nullptr, nullptr},
        {"n = 0\nPour i = 1 à 2\nPour j = 1 à 3\nn = n + 1\nSuivant\nSuivant", 0, "n", "1:6"},
        {"Pour i = 1 à 9\nSi i = 4 Alors\nSortir Pour\nFinSi\nn = i\nSuivant", 0, "n", "1:3"},
        {"Suivant", BasicErrorNextWithoutFor, nullptr, nullptr},
        {"Sortir Pour", BasicErrorExitForWithoutFor, nullptr, nullptr},
        {"Si 0 Alors\nSortir Pour\nFinSi", BasicErrorExitForWithoutFor, nullptr, nullptr},
        {"Faire\nSortir Pour\nBoucle", BasicErrorExitForWithoutFor, nullptr, nullptr},
        {"Pour i = 1 à 2\n", BasicErrorForWithoutNext, nullptr, nullptr},
        // Sortir in a part that is not executed changes nothing.
        {"n = 0\nPour i = 1 à 2\nSi 0 Alors\nSortir Pour\nFinSi\nn = n + 1\nSuivant", 0, "n", "1:2"},
        // Sortir Pour leaves the inner loops too and removes their counters.
        {"Pour i = 1 à 2\nPour j = 1 à 2\nSortir Pour\nSuivant j\nSuivant i\nk = j", 0, "k", "0:"},
        {"Faire\nPour j = 1 à 9\nSortir Faire\nSuivant\nBoucle\nk = j", 0, "k", "0:"},
        // Bounds that use the Si function still loop from the Pour.
        {"n = 0\nPour i = 1 à Si(1, 3, 0)\nn = n + 1\nSuivant", 0, "n", "1:3"},
    };
    CheckCases(cases, std::size(cases));
}

TEST(BasicBlocks, ForCounterHidesAndIsRemoved)
{
    TestBasic program;
    BasicVariables table;
    // The counter hides the outer i during the loop: n becomes 0 + 1 + 2 = 3, and the assignment
    // to j after Suivant reads 7 again.
    ASSERT_EQ(RunScript(program, "i = 7\nn = 0\nPour i = 1 à 2\nn = n + i\nSuivant\nj = i", table).error, 0);
    EXPECT_EQ(ValueOf(table, "n"), "1:3");
    // Type 2 shows that the original value came back, since a counter would have type 1.
    EXPECT_EQ(ValueOf(table, "i"), "2:7");
    EXPECT_EQ(ValueOf(table, "j"), "2:7");

    BasicVariables fresh;
    ASSERT_EQ(RunScript(program, "Pour i = 5 à 1 ParPasDe -2\nSuivant", fresh).error, 0);
    // Null, and not just an empty value: the counter's entry itself is gone when the loop ends.
    EXPECT_EQ(fresh.FindVariable("i"), nullptr);

    // A loop in a part that is not executed creates no counter and removes none.
    BasicVariables other;
    ASSERT_EQ(RunScript(program, "i = 4\nSi 0 Alors\nPour i = 1 à 3\nSuivant\nFinSi", other).error, 0);
    EXPECT_EQ(ValueOf(other, "i"), "2:4");
    // Only i is in the table; a counter left by the skipped Pour would make it 2.
    EXPECT_EQ(other.GetCount(), 1);
}

TEST(BasicBlocks, SurveyBlocksStayPaired)
{
    // A row sets what the variable table answers when a survey is opened or closed, and lists the
    // calls it must have received.
    struct SurveyCase
    {
        const char* script;
        // 0 lets the opening succeed; another value becomes the error of the run.
        int openAnswer;
        int closeAnswer;
        int error;
        // Every recorded call followed by "|", in the order made; empty when the table must not be
        // called.
        const char* calls;
    };
    // The name is checked before the table is called, so "AvecEnquête 3" records nothing. After a
    // failed opening there is no closing call, and a skipped block makes neither call. An error
    // from closing ends the run just as one from opening does.
    const SurveyCase cases[] = {
        {"AvecEnquête \"a.que\"\nx = 1\nFinAvecEnquête", 0, 0, 0, "open a.que|close|"},
        {"AvecEnquête \"a.que\"\nFin AvecEnquête", 0, 0, 0, "open a.que|close|"},
        {"AvecEnquête 3\nFinAvecEnquête", 0, 0, BasicErrorTextExpected, ""},
        {"AvecEnquête \"a\"\nFinAvecEnquête", BasicErrorSurveyOpen, 0, BasicErrorSurveyOpen, "open a|"},
        {"AvecEnquête \"a\"\nFinAvecEnquête", 0, BasicErrorEndSurveyWithoutSurvey,
         BasicErrorEndSurveyWithoutSurvey, "open a|close|"},
        {"Si 0 Alors\nAvecEnquête \"a\"\nFinAvecEnquête\nFinSi", 0, 0, 0, ""},
        {"FinAvecEnquête", 0, 0, BasicErrorEndSurveyWithoutSurvey, ""},
        {"AvecEnquête \"a\"\n", 0, 0, BasicErrorSurveyWithoutEnd, "open a|"},
    };
    for (const SurveyCase& c : cases)
    {
        SCOPED_TRACE(c.script);
        TestBasic program;
        RecordingVariables table;
        // The answers must be set before the run, because the table gives them back while the
        // script executes.
        table.openAnswer = c.openAnswer;
        table.closeAnswer = c.closeAnswer;
        EXPECT_EQ(RunScript(program, c.script, table).error, c.error);
        std::string calls;
        for (const std::string& call : table.calls)
            calls += call + "|";
        EXPECT_EQ(calls, c.calls);
    }
}

} // namespace

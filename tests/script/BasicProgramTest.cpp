/*
 * Exercises script programs at the level of their shared tables and of whole runs: keyword, error
 * text and function lookups, then decimals, empty programs and two threads running at once.
 * Several settings, such as the decimals, the decimal characters and the text language, are
 * process-wide and outlive a run. Tests that change the decimals or the language therefore put
 * them back before they end. Values read from a table appear as a type digit, a colon and the
 * text, so "3:0.33" is a text value.
 */
#include "script/runtime/Basic.h"

#include "ScriptTestSupport.h"
#include "core/Service.h"
#include "core/text/NumberText.h"
#include "script/language/BasicErrors.h"
#include "script/language/BasicTokens.h"
#include "script/ScriptSettings.h"
#include "script/language/ScriptTexts.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{

// Turns thousands grouping on for as long as it is installed as the settings service.
class GroupingSettings : public ScriptSettings
{
public:
    bool GroupThousands() const override { return true; }
};

TEST(BasicProgram, DecimalsOfRealsInTexts)
{
    SetDecimalChars('*', '.');
    TestBasic program;
    BasicVariables table;
    // The last argument is the number of decimals for this run; with 2, one third joined to an
    // empty string becomes "0.33".
    ASSERT_EQ(RunScript(program, "x = 1 / 3\ns = x & \"\"", table, 2).error, 0);
    EXPECT_EQ(ValueOf(table, "s"), "3:0.33");
    // The number of decimals stays in force after the run.
    BasicVariant third;
    third.SetDouble(1.0 / 3.0);
    EXPECT_EQ(Str(third.ToString()), "0.33");
    // Uses x as the first run left it in the same table, so only the decimals differ between the
    // two results.
    ASSERT_EQ(RunScript(program, "s = x & \"\"", table, -1).error, 0);
    EXPECT_EQ(ValueOf(table, "s"), "3:0.333333333333");

    {
        GroupingSettings grouping;
        ScopedService<ScriptSettings> installed(&grouping);
        ASSERT_EQ(RunScript(program, "s = 1234567.5 & \"\"", table, 1).error, 0);
    }
    EXPECT_EQ(ValueOf(table, "s"), "3:" + Str(FormatNumber(1234567.5, 1, true, true)));
    // The decimals of the last run would otherwise carry over into whichever test runs next.
    SetScriptDecimals(-1);
}

TEST(BasicProgram, KeywordTable)
{
    Basic::InitializeTables();
    for (int code = TokenFirstKeyword; code <= TokenLastKeyword; code++)
    {
        SCOPED_TRACE(code);
        // Looking the name up again must return the very same entry, so two keywords sharing one
        // text2 would fail here.
        const BasicKeyword* keyword = Basic::GetKeyword(code);
        ASSERT_NE(keyword, nullptr);
        EXPECT_EQ(keyword->type, code);
        EXPECT_EQ(Basic::FindKeyword(keyword->text2), keyword);
    }
    // The loop above allows no gap between the first and last keyword, so 314 has to lie outside
    // that range.
    EXPECT_EQ(Basic::GetKeyword(314), nullptr);
    EXPECT_EQ(Str(Basic::GetKeywordName(TokenTo)), Str(Literal("à")));
    EXPECT_EQ(Str(Basic::GetKeywordName(TokenEndOnSurvey)), Str(Literal("FinAvecEnquête")));
    const BasicKeyword* loop = Basic::GetKeyword(TokenFor);
    EXPECT_EQ(Str(loop->syntax), Str(Literal("Pour <compteur> = <premier> à <dernier> ParPasDe <pas>\r\n    "
                                             "<instructions>\r\nSuivant <compteur>\r\n")));
    EXPECT_EQ(Str(loop->help), "R\xE9p\xE8te un certain nombre de fois un groupe d'instructions.");
    EXPECT_EQ(Basic::GetKeyword(TokenPlus)->spacing, 3);
    EXPECT_EQ(Basic::GetKeyword(TokenThen)->spacing, 1);
    EXPECT_EQ(Basic::GetKeyword(TokenIf)->spacing, 2);
    EXPECT_EQ(Basic::GetKeyword(TokenEndIf)->spacing, 0);
    EXPECT_EQ(Str(Basic::GetKeyword(TokenIntegerDivide)->text), "\\");
}

TEST(BasicProgram, ErrorTexts)
{
    Basic::InitializeTables();
    EXPECT_EQ(Str(Basic::GetErrorText(0)), "");
    EXPECT_EQ(Str(Basic::GetErrorText(BasicErrorSyntax)), "Erreur de syntaxe");
    EXPECT_EQ(Str(Basic::GetErrorText(BasicErrorDivisionByZero)), "Division par z\xE9ro");
    EXPECT_EQ(Str(Basic::GetErrorText(BasicErrorSurveyWithoutEnd)), "AvecEnquete sans FinAvecEnquete");
    // The literal is split because a hex escape takes every hex digit that follows it, and the c
    // of "cution" is one. The 19 characters compared are "Exécution du script", with é held as one
    // byte.
    EXPECT_EQ(Str(Basic::GetErrorText(BasicErrorStopped)).substr(0, 19), "Ex\xE9" "cution du script");
    EXPECT_EQ(Str(Basic::GetErrorText(36)), "");
    // Code 36 has no text, so this loop also requires BasicErrorCount to stay below 36.
    for (int code = 1; code <= BasicErrorCount; code++)
    {
        SCOPED_TRACE(code);
        EXPECT_FALSE(Basic::GetErrorText(code).IsEmpty());
    }
}

TEST(BasicProgram, TextsInBothLanguages)
{
    // The language is process-wide, so it is saved here and restored on the last line.
    ScriptTextLanguage before = GetScriptTextLanguage();
    SetScriptTextLanguage(ScriptTextLanguage::English);
    EXPECT_EQ(Str(LoadScriptText(33904)), "Syntax error");
    // One text id lists the spellings of both languages, and the current language only decides
    // which comes first.
    EXPECT_EQ(Str(LoadScriptText(34562)).substr(0, 6), "If;Si;");
    SetScriptTextLanguage(ScriptTextLanguage::French);
    EXPECT_EQ(Str(LoadScriptText(34562)).substr(0, 6), "Si;If;");
    EXPECT_EQ(Str(LoadScriptText(1)), "");
    // Error 33 maps to 33904, the "Syntax error" text loaded above. Ids do not run on with the
    // codes, as 35 maps to 34736, and a code without a text gives 0.
    EXPECT_EQ(ErrorTextId(33), 33904);
    EXPECT_EQ(ErrorTextId(0), 0);
    EXPECT_EQ(ErrorTextId(35), 34736);
    EXPECT_EQ(ErrorTextId(36), 0);
    SetScriptTextLanguage(before);
}

TEST(BasicProgram, FunctionLookup)
{
    RegisterTestBuiltins();
    TestBasic program;
    // Either name of a function finds the same entry whatever the case; an argument count of -1
    // accepts any count, while one the function does not take finds nothing.
    const BasicFunction* sum = program.FindFunction("TESTSOMME", 2);
    ASSERT_NE(sum, nullptr);
    EXPECT_EQ(program.FindFunction("testsum", 2), sum);
    EXPECT_EQ(program.FindFunction("TestSum", -1), sum);
    EXPECT_EQ(program.FindFunction("TestSum", 5), nullptr);
    EXPECT_EQ(program.GetFunction(9001), sum);
    // Two entries share this name, and the argument count chooses between them.
    EXPECT_EQ(program.FindFunction("TestTrace", 0)->type, 9004);
    EXPECT_EQ(program.FindFunction("TestTrace", 1)->type, 9003);
    EXPECT_TRUE(program.FindFunction("TestTrace", 1)->isCommand);
    // A base program sees only the first 59 entries of the table.
    Basic base;
    EXPECT_EQ(base.NumberOfFunctions(), 59);
    if (Basic::FunctionTableSize() > 59)
    {
        EXPECT_EQ(base.FindFunction("TestSum", 2), nullptr);
    }
}

TEST(BasicProgram, TablesAreBuiltOnce)
{
    Basic::InitializeTables();
    const BasicKeyword* before = Basic::GetKeyword(TokenIf);
    int functions = Basic::FunctionTableSize();
    Basic a, b;
    Basic::InitializeTables();
    // Comparing addresses shows that neither new programs nor a second call rebuild the table, so
    // keyword pointers already handed out stay valid.
    EXPECT_EQ(Basic::GetKeyword(TokenIf), before);
    EXPECT_EQ(Basic::FunctionTableSize(), functions);
}

TEST(BasicProgram, EmptyProgramsAssignNothing)
{
    Basic program;
    BasicVariables table;
    // Were the program to hold any code, stop would start out non-null and the run would have to
    // clear it.
    const BasicCode* stop = program.GetCount() ? program.GetAt(0) : nullptr;
    EXPECT_EQ(program.Run(table, -1, &stop), 0);
    EXPECT_EQ(stop, nullptr);
    EXPECT_EQ(table.GetCount(), 0);
}

} // namespace

namespace
{

TEST(BasicProgram, RunsFromTwoThreadsDoNotMix)
{
    // Each thread runs its own program with its own decimals; the run lock
    // keeps the process-wide decimals of one run from leaking into the other.
    auto work = [](int decimals, const char* expected, bool* ok) {
        TestBasic program;
        program.Compile("s = (2 / 3) & \"\"");
        // The loop ends at the first wrong result, so a failure is never overwritten by a later
        // success.
        for (int i = 0; i < 300 && *ok; i++)
        {
            BasicVariables table;
            *ok = program.Run(table, decimals) == 0 && ValueOf(table, "s") == expected;
        }
    };
    SetDecimalChars('*', '.');
    // Each thread writes only its own flag, and both are read after the joins, so they need no
    // lock.
    bool ok1 = true, ok2 = true;
    // Two thirds reads 0.7 with one decimal and 0.667 with three, so decimals leaking between the
    // runs would show up in the text.
    std::thread a(work, 1, "3:0.7", &ok1);
    std::thread b(work, 3, "3:0.667", &ok2);
    a.join();
    b.join();
    EXPECT_TRUE(ok1);
    EXPECT_TRUE(ok2);
    SetScriptDecimals(-1);
}

} // namespace

// The script's words follow the interface language: the tables are rebuilt in
// the new language once no program reads them.
#include "script/runtime/Basic.h"
#include "script/language/BasicErrors.h"
#include "script/runtime/BasicVariable.h"
#include "script/study/QuorinBasic.h"
#include "script/study/ScriptBasic.h"

#include "ScriptTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace
{

const char* const Source = "si x=1 alors\r\ny=2\r\nfinsi\r\n";
const char* const French = "Si x = 1 Alors\r\n    y = 2\r\nFinSi\r\n";
const char* const English = "If x = 1 Then\r\n    y = 2\r\nEndIf\r\n";

std::string Format(const char* source)
{
    Basic program;
    program.Compile(Literal(source));
    return Str(program.ToText());
}

// Each test leaves the tables French, as the other tests expect them.
class ScriptLanguageTest : public ::testing::Test
{
protected:
    void SetUp() override { ResetScriptTables(ScriptTextLanguage::French); }
    void TearDown() override
    {
        ResetScriptTables(ScriptTextLanguage::French);
        Basic rebuilt;
    }
};

TEST_F(ScriptLanguageTest, TheNextProgramTakesTheLanguageOfTheSwitch)
{
    struct Case
    {
        ScriptTextLanguage language;
        const char* formatted;
        const char* syntaxError;
        const char* ifKeyword;
    } cases[] = {
        {ScriptTextLanguage::French, French, "Erreur de syntaxe", "Si"},
        {ScriptTextLanguage::English, English, "Syntax error", "If"},
        {ScriptTextLanguage::English, English, "Syntax error", "If"},
        {ScriptTextLanguage::French, French, "Erreur de syntaxe", "Si"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.formatted);
        ResetScriptTables(c.language);
        EXPECT_EQ(Format(Source), c.formatted);
        Basic program;
        EXPECT_EQ(Str(Basic::GetErrorText(BasicErrorSyntax)), c.syntaxError);
        EXPECT_EQ(Str(Basic::GetKeywordName(294)), c.ifKeyword);
        // Both names of a keyword compile to the same codes in either language.
        Basic french;
        french.Compile(Literal("Si x=1 Alors\r\ny=2\r\nFinSi\r\n"));
        Basic english;
        english.Compile(Literal("If x=1 Then\r\ny=2\r\nEndIf\r\n"));
        EXPECT_EQ(DescribeCodes(french), DescribeCodes(english));
    }
}

TEST_F(ScriptLanguageTest, StudyBuiltinsAndCommandsFollowTheSwitchAndStayWhereTheyAre)
{
    ResetScriptTables(ScriptTextLanguage::English);
    {
        ScriptBasic script;
        // The help record of a study built-in starts with its name in the language.
        const BasicFunction* sum = script.FindFunction(Literal("Somme"), 1);
        ASSERT_NE(sum, nullptr);
        EXPECT_EQ(Str(sum->text), "Sum");
        EXPECT_EQ(sum->type, 69);
        const BasicFunction* open = script.FindFunction(Literal("OpenStudy"), 1);
        ASSERT_NE(open, nullptr);
        EXPECT_EQ(open->type, 71);
        EXPECT_TRUE(open->isCommand);
        EXPECT_EQ(script.GetFunction(72)->argumentCount, 1);
        QuorinBasic study;
        EXPECT_EQ(study.FindFunction(Literal("OpenStudy"), 1), nullptr);
    }
    ResetScriptTables(ScriptTextLanguage::French);
    QuorinBasic study;
    const BasicFunction* sum = study.FindFunction(Literal("Sum"), 1);
    ASSERT_NE(sum, nullptr);
    EXPECT_EQ(Str(sum->text), "Somme");
}

TEST_F(ScriptLanguageTest, ABuiltinRegisteredByAProgramSurvivesTheRebuild)
{
    RegisterTestBuiltins();
    ResetScriptTables(ScriptTextLanguage::English);
    TraceLog().clear();
    TestBasic program;
    program.Compile(Literal("TestTrace(\"a\")\n"));
    BasicVariables table;
    EXPECT_EQ(program.Run(table, -1), BasicErrorNone);
    EXPECT_EQ(TraceLog(), std::vector<std::string>{"a"});
}

TEST_F(ScriptLanguageTest, SwitchingToTheLanguageInForceRebuildsNothing)
{
    const BasicKeyword* keyword = nullptr;
    const BasicFunction* function = nullptr;
    {
        // No program is alive after this one: a rebuild could happen.
        Basic first;
        keyword = Basic::GetKeyword(294);
        function = first.GetFunction(0);
    }
    ASSERT_NE(keyword, nullptr);
    ASSERT_NE(function, nullptr);
    ResetScriptTables(ScriptTextLanguage::French);
    ResetScriptTables(ScriptTextLanguage::French);
    // English and back while a program is alive: nothing to rebuild either.
    {
        Basic alive;
        ResetScriptTables(ScriptTextLanguage::English);
        ResetScriptTables(ScriptTextLanguage::French);
    }
    Basic second;
    EXPECT_EQ(Basic::GetKeyword(294), keyword);
    EXPECT_EQ(second.GetFunction(0), function);
}

TEST_F(ScriptLanguageTest, AProgramAliveKeepsItsLanguageUntilItIsDestroyed)
{
    auto alive = std::make_unique<Basic>();
    alive->Compile(Literal(Source));
    ResetScriptTables(ScriptTextLanguage::English);
    EXPECT_EQ(Str(alive->ToText()), French);
    // Built while the first still reads the tables: still French.
    EXPECT_EQ(Format(Source), French);
    EXPECT_EQ(Str(alive->ToText()), French);
    alive.reset();
    EXPECT_EQ(Format(Source), English);
}

// Programs built, run and destroyed on four threads while the language goes
// back and forth: each sees one language whole, never a mix or freed entries.
TEST_F(ScriptLanguageTest, SwitchesWhileWorkersRunProgramsLeaveEachTextInOneLanguage)
{
    std::atomic<bool> done{false};
    std::atomic<int> mixed{0};
    std::atomic<int> failed{0};
    std::atomic<int> runs{0};
    auto work = [&] {
        while (!done.load() || runs.load() < 8)
        {
            Basic program;
            program.Compile(Literal(Source));
            const std::string text = Str(program.ToText());
            if (text != French && text != English)
                mixed++;
            BasicVariables table;
            if (program.Run(table, -1) != BasicErrorNone)
                failed++;
            runs++;
        }
    };
    std::vector<std::thread> workers;
    for (int i = 0; i < 4; i++)
        workers.emplace_back(work);
    for (int i = 0; i < 200; i++)
    {
        ResetScriptTables(i % 2 == 0 ? ScriptTextLanguage::English : ScriptTextLanguage::French);
        std::this_thread::yield();
    }
    ResetScriptTables(ScriptTextLanguage::English);
    done = true;
    for (std::thread& worker : workers)
        worker.join();
    EXPECT_EQ(mixed.load(), 0);
    EXPECT_EQ(failed.load(), 0);
    // Once the workers are gone the last switch holds.
    EXPECT_EQ(Format(Source), English);
}

} // namespace

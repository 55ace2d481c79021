/*
 * Runs script files through ScriptBasic and checks which documents they open, with which new-study
 * request, and which error is shown when a script fails. RecordingOpener takes the place of the
 * document opener and copies the request at the moment of each opening, because it is back to its
 * defaults once the run ends. The fixture writes each script to disk and records the prompts. The
 * last tests look at error codes and at the function table shared by the two kinds of program.
 */
#include "script/study/ScriptBasic.h"

#include "core/Service.h"
#include "script/study/NewStudyRequest.h"
#include "script/study/ScriptDocuments.h"
#include "tests/script/ScriptTestSupport.h"
#include "tests/survey/SurveyFilesSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace
{

// Built-ins are found by their place in the table, so the commands must be
// registered before the test built-ins that other tests of this binary add.
const bool scriptTablesFirst = (ScriptBasic::InitializeTables(), true);

// Records each opened path with the new-study request in force at that moment.
class RecordingOpener : public ScriptDocumentOpener
{
public:
    RecordingOpener() : installed(this) {}
    bool OpenDocumentFile(const String& path) override
    {
        const NewStudyRequest& request = GetNewStudyRequest();
        // One line per opening, as path|kind|style|variables: "d.que|2|Style|Q1;Q2" has
        // everything, "a.hyp|-1||" nothing but the path.
        opened.push_back(Str(path) + "|" + std::to_string(request.sheetKind) + "|" + Str(request.styleName) + "|" +
                         Str(request.variables));
        return true;
    }
    std::vector<std::string> opened;

private:
    ScopedService<ScriptDocumentOpener> installed;
};

class ScriptBasicTest : public ::testing::Test
{
protected:
    // The folder is common to the tests, which may run in parallel, so each test that writes a
    // script uses a file name of its own.
    std::string WriteScript(const char* name, const std::string& text)
    {
        const std::filesystem::path folder = std::filesystem::path(SUITE_OUTPUT_DIR) / "script_files";
        std::filesystem::create_directories(folder);
        const std::string file = (folder / name).string();
        // The stream is a temporary, closed at the end of this statement, so the text is fully
        // written before the path is returned. Binary mode keeps line breaks as given, including a
        // missing last one.
        std::ofstream(file, std::ios::binary) << text;
        return file;
    }

    RecordingOpener opener;
    surveyfiles::RecordingPrompts prompts;
};

} // namespace

TEST_F(ScriptBasicTest, CommandsOpenFilesWithTheRequestOfTheirForm)
{
    struct Case
    {
        const char* script;
        // A kind that is left out stays -1, whereas a written -1 is out of range and arrives as 0.
        std::vector<std::string> opened;
    };
    const Case cases[] = {
        {"OuvrirEtude(\"a.hyp\")\n", {"a.hyp|-1||"}},
        {"OpenStudy(\"b.hyp\")\n", {"b.hyp|-1||"}},
        {"NouvelleEtude(\"d.que\")\n", {"d.que|-1||"}},
        // A kind outside 0 to 5 becomes 0.
        {"NouvelleEtude(\"d.que\", 9, \"S\")\n", {"d.que|0|S|"}},
        {"NewStudy(\"d.que\", 2, \"Style\", \"Q1;Q2\")\n", {"d.que|2|Style|Q1;Q2"}},
        {"NouvelleEtude(\"d.que\", -1)\n", {"d.que|0||"}},
        // The second command sees nothing of the first one's style or list.
        {"NouvelleEtude(\"a.que\", 3, \"S\", \"Q1\")\nNouvelleEtude(\"b.que\", 1)\nNouvelleEtude(\"c.que\")\n",
         {"a.que|3|S|Q1", "b.que|1||", "c.que|-1||"}},
        // No final line break: the last line still runs.
        {"OuvrirEtude(\"a.hyp\")\nOuvrirEtude(\"last.hyp\")", {"a.hyp|-1||", "last.hyp|-1||"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.script);
        // The opener lives for the whole test, so its list is emptied for each case.
        opener.opened.clear();
        const std::string file = WriteScript("commands.txt", c.script);
        ScriptBasic program;
        EXPECT_TRUE(program.RunFile(file.c_str()));
        EXPECT_EQ(opener.opened, c.opened);
        EXPECT_TRUE(prompts.Errors().empty());
        // The request is shared state that outlives the program object. If it were not reset, a
        // later opening would inherit this script's kind, style or variables.
        EXPECT_EQ(GetNewStudyRequest().sheetKind, -1);
        EXPECT_TRUE(GetNewStudyRequest().styleName.IsEmpty());
        EXPECT_TRUE(GetNewStudyRequest().variables.IsEmpty());
    }
}

TEST_F(ScriptBasicTest, ARunErrorStopsTheScriptWithTheMessageOfItsCode)
{
    struct Case
    {
        const char* script;
        // Commands before the failing line keep their effect: a.hyp is opened, the line with 3
        // fails, and b.hyp is never reached.
        std::vector<std::string> opened;
        const char* error;
    };
    const Case cases[] = {
        {"OuvrirEtude(\"a.hyp\")\nOuvrirEtude(3)\nOuvrirEtude(\"b.hyp\")\n", {"a.hyp|-1||"},
         "Expression chaîne attendue"},
        {"NouvelleEtude(\"d.que\", \"x\")\n", {}, "Expression entière attendue"},
        {"NouvelleEtude(\"d.que\", 1, 2)\n", {}, "Expression chaîne attendue"},
        {"NouvelleEtude(3, 1, \"S\", \"Q1\")\n", {}, "Expression chaîne attendue"},
        // Arguments are examined from the last: the fourth decides first.
        {"NouvelleEtude(\"d.que\", \"x\", \"S\", 4)\n", {}, "Expression chaîne attendue"},
        // Study built-ins have no study table in a script file.
        {"x = Moyenne(\"Q1\")\n", {}, "Accès à la variable non autorisée"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.script);
        opener.opened.clear();
        // Needed because the check below expects exactly one error per case.
        prompts.Clear();
        const std::string file = WriteScript("errors.txt", c.script);
        ScriptBasic program;
        // True although the script fails: the result tells that the file could be read, and the
        // run error goes to the prompts.
        EXPECT_TRUE(program.RunFile(file.c_str()));
        EXPECT_EQ(opener.opened, c.opened);
        ASSERT_EQ(prompts.Errors().size(), 1u);
        EXPECT_EQ(prompts.Errors()[0], "Script \"" + file + "\".\r\n" + c.error + ".");
        // The reset must happen on failure too. In NouvelleEtude(3, 1, "S", "Q1") the list, style
        // and kind have passed before the 3 is refused, and none of them may remain.
        EXPECT_EQ(GetNewStudyRequest().sheetKind, -1);
        EXPECT_TRUE(GetNewStudyRequest().styleName.IsEmpty());
    }
}

TEST_F(ScriptBasicTest, ErrorCodesOfTheCommandsAndOfStudyBuiltIns)
{
    ScriptBasic program;
    BasicVariables table;
    // The codes behind the messages of the previous test: 31 for a string expected, 13 for an
    // integer expected, 34 for an access not allowed.
    EXPECT_EQ(RunScript(program, "OuvrirEtude(3)\n", table).error, 31);
    EXPECT_EQ(RunScript(program, "NouvelleEtude(\"d.que\", \"x\")\n", table).error, 13);
    EXPECT_EQ(RunScript(program, "x = Moyenne(\"Q1\")\n", table).error, 34);
    EXPECT_EQ(program.NumberOfFunctions(), 76);
}

TEST_F(ScriptBasicTest, AFileThatDoesNotOpenAnswersFalseAndShowsNothing)
{
    ScriptBasic program;
    // False is kept for a file that cannot be opened, which leaves it to the caller to tell the
    // user.
    EXPECT_FALSE(program.RunFile((std::string(SUITE_OUTPUT_DIR) + "/no such script.txt").c_str()));
    EXPECT_TRUE(prompts.Errors().empty());
    EXPECT_TRUE(opener.opened.empty());
}

TEST_F(ScriptBasicTest, StudyProgramsDoNotSeeTheCommands)
{
    // Called twice to show that repeated registration does no harm to the lookups below.
    ScriptBasic::InitializeTables();
    ScriptBasic::InitializeTables();
    QuorinBasic study;
    // The table is shared, yet a study program gets null for a command, so the lookup depends on
    // the kind of program that asks.
    EXPECT_EQ(study.FindFunction(Literal("OuvrirEtude"), 1), nullptr);
    ScriptBasic script;
    const BasicFunction* open = script.FindFunction(Literal("OpenStudy"), 1);
    ASSERT_NE(open, nullptr);
    EXPECT_TRUE(open->isCommand);
    // A lookup matches name and argument count together: one path and up to three optional
    // arguments give 1 to 4, and 5 finds nothing.
    for (int arguments = 1; arguments <= 4; arguments++)
        EXPECT_NE(script.FindFunction(Literal("NewStudy"), arguments), nullptr) << arguments;
    EXPECT_EQ(script.FindFunction(Literal("NewStudy"), 5), nullptr);
    // A lower bound, since other tests of this binary may have added built-ins of their own to the
    // shared table.
    EXPECT_GE(Basic::FunctionTableSize(), 76);
    // Registering again adds nothing.
    const int size = Basic::FunctionTableSize();
    ScriptBasic::InitializeTables();
    EXPECT_EQ(Basic::FunctionTableSize(), size);
}

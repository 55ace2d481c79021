// The interface language chosen in the settings gives the script its words:
// French for French, English for every other language.
#include "shell/settings/Setup.h"

#include "core/text/StdString.h"
#include "script/runtime/Basic.h"
#include "script/language/BasicErrors.h"
#include "tests/shell/ShellTestSupport.h"
#include "ui/sys/SettingsFiles.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

std::string Formatted()
{
    Basic program;
    program.Compile(Literal("si x=1 alors\r\ny=2\r\nfinsi\r\n"));
    return ToStdString(program.ToText());
}

class SetupScriptLanguageTest : public ::testing::Test
{
protected:
    SetupScriptLanguageTest() { setup.languages = ReadLanguageList(String()); }
    ~SetupScriptLanguageTest() override
    {
        setup.SetLanguages("FR", "FR");
        Basic rebuilt;
    }
    ::Setup setup;
};

const char* const French = "Si x = 1 Alors\r\n    y = 2\r\nFinSi\r\n";
const char* const English = "If x = 1 Then\r\n    y = 2\r\nEndIf\r\n";

TEST_F(SetupScriptLanguageTest, TheInterfaceLanguageGivesTheScriptItsWords)
{
    struct Case
    {
        const char* interface;
        const char* formatted;
        const char* syntaxError;
    } cases[] = {
        {"FR", French, "Erreur de syntaxe"},
        {"EN", English, "Syntax error"},
        {"DE", English, "Syntax error"},
        {"FR", French, "Erreur de syntaxe"},
        {"", French, "Erreur de syntaxe"}, // no interface language: the program's own French
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.interface);
        setup.SetLanguages(c.interface, c.interface);
        EXPECT_EQ(Formatted(), c.formatted);
        Basic program;
        EXPECT_EQ(ToStdString(Basic::GetErrorText(BasicErrorSyntax)), c.syntaxError);
        // Either language's words compile to the same codes.
        Basic french;
        french.Compile(Literal("Si x=1 Alors\r\ny=2\r\nFinSi\r\n"));
        Basic english;
        english.Compile(Literal("If x=1 Then\r\ny=2\r\nEndIf\r\n"));
        EXPECT_EQ(ToStdString(french.ToText()), ToStdString(english.ToText()));
    }
}

TEST_F(SetupScriptLanguageTest, TheSameLanguageAgainRebuildsNothing)
{
    setup.SetLanguages("EN", "EN");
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
    setup.SetLanguages("EN", "FR"); // the data language alone changes nothing for the script
    setup.SetLanguages("EN", "EN");
    Basic second;
    EXPECT_EQ(Basic::GetKeyword(294), keyword);
    EXPECT_EQ(second.GetFunction(0), function);
    EXPECT_EQ(ToStdString(keyword->text), "If");
}

// The program's settings file names the interface language: the formula of a
// computed question reads in that language's words once the settings are read.
TEST(SetupScriptLanguageStartTest, TheSettingsFileGivesTheFormulasTheirWords)
{
    struct Case
    {
        const char* resources;
        const char* formatted;
    } cases[] = {
        {"EN", "If Q1 = 1 Then\r\n    resultat = 2\r\nEndIf\r\n"},
        {"FR", "Si Q1 = 1 Alors\r\n    resultat = 2\r\nFinSi\r\n"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.resources);
        ScratchFolder folder;
        folder.Write("Talvek.ini", std::string("[Langue]\r\nRessources=") + c.resources + "\r\n");
        PushSettingsFile(folder.CorePath("Talvek.ini"));
        ::Setup setup;
        setup.Load();
        Basic program;
        program.Compile(Literal("si [Q1]=1 alors\r\nresultat=2\r\nfinsi\r\n"));
        EXPECT_EQ(ToStdString(program.ToText()), c.formatted);
        while (GetSettingsFileCount() > 0)
            PopSettingsFile();
    }
    ::Setup french;
    french.languages = ReadLanguageList(String());
    french.SetLanguages("FR", "FR");
}

} // namespace

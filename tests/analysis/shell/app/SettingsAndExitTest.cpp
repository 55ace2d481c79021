/*
 * Checks the settings written for the main program, the way out of the program and parts of its
 * start-up. The settings tests store a value in the Talvek ini file, run WriteMainProgramSettings
 * and read the key again. The exit tests replace the survey handlers with lambdas that count or
 * record calls, and look at the exit codes the fixture collects. The initialisation tests go
 * through locale formats and screen languages and read the resulting global state.
 */
#include "tests/analysis/shell/app/AppTestSupport.h"

#include "analysis/shell/app/AppInit.h"
#include "analysis/shell/app/CommonCommands.h"
#include "analysis/shell/app/ExitProgram.h"
#include "analysis/shell/app/MainProgramSettings.h"
#include "analysis/shell/settings/IniAccess.h"
#include "analysis/shell/settings/Settings.h"
#include "analysis/shell/settings/ShellPaths.h"
#include "analysis/shell/texts/Languages.h"
#include "analysis/shell/util/Regional.h"

#include <sys/stat.h>

namespace
{

class MainProgramSettingsTest : public AppFixture
{
protected:
    std::string Talvek(const char* section, const char* key)
    {
        return quorin::ReadProfileString(section, key, "<none>", quorin::Paths().talvekIniPath, 32000);
    }
    void Store(const char* section, const char* key, const char* value)
    {
        (void)quorin::WriteProfileString(section, key, value, quorin::Paths().talvekIniPath);
    }
    // Fills in known accounts and addresses before writing, so that the tests can spell out the
    // expected values. Values to be found already in the file must be stored before this call.
    void Run(int screenLanguage)
    {
        quorin::Languages().screenLanguage = screenLanguage;
        deployment.accountLogin = "compte";
        deployment.accountPassword = "secret";
        deployment.testLogin = "essai";
        deployment.testPassword = "motdepasse";
        deployment.onlineService = "https://enquetes.example";
        deployment.informationSite = "https://info.example";
        quorin::WriteMainProgramSettings(deployment, version);
    }
    quorin::DeploymentSettings deployment;
    // Handed to WriteMainProgramSettings, which changes it: "6.0" comes back as "6.0 - XML".
    std::string version = "6.0";
};

TEST_F(MainProgramSettingsTest, ReadThenWrittenKeys)
{
    struct Case
    {
        const char* section;
        const char* key;
        const char* stored; // nullptr: absent
        const char* expected;
    };
    // An account value that is empty or just one or two semicolons is replaced by the deployment's
    // account, but ";;;" and "1;;" stay. Of the explorer sizes, 600 and 100 fall back to 250,
    // while 300 and an empty value are kept. A styles path ending in styles.hys becomes the
    // language's own file; another style sheet is left alone.
    const Case cases[] = {
        {"Publication", "QOL", ";;", "1;compte;secret"},
        {"Publication", "QOL", "x;y;z", "x;y;z"},
        {"Publication", "QOL", ";", "1;compte;secret"},
        {"Publication", "QOL", "", "1;compte;secret"},
        {"Publication", "QOL", ";;;", ";;;"},
        {"Publication", "QOL", "1;;", "1;;"},
        {"Fichiers", "Styles", "C:\\Talvek\\styles.hys", "FR\\Styles.hys"},
        {"Fichiers", "Styles", "C:\\Talvek\\autre.css", "C:\\Talvek\\autre.css"},
        {"BarresOutils", "Tailleexplorateur", "600", "250"},
        {"BarresOutils", "Tailleexplorateur", "100", "250"},
        {"BarresOutils", "Tailleexplorateur", "300", "300"},
        {"BarresOutils", "Tailleexplorateur", "", ""},
    };
    // The cases share one ini file, and each Store overwrites what the case before left under its
    // key.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.key) + " = " + c.stored);
        Store(c.section, c.key, c.stored);
        Run(0);
        EXPECT_EQ(Talvek(c.section, c.key), c.expected);
    }
}

TEST_F(MainProgramSettingsTest, AlwaysWrittenKeysAndTheFileMode)
{
    // Values are put there first to show that these keys are overwritten whatever they held,
    // unlike the ones in the case table.
    Store("Fichiers", "Couleurs", "000000");
    Store("Configuration", "LongeurVariables", "12");
    Store("MiseAuPoint", "FormatXML", "1");
    Run(0);
    EXPECT_EQ(Talvek("Fichiers", "Couleurs"), quorin::MainProgramColours);
    const std::string colours = quorin::MainProgramColours;
    EXPECT_EQ(std::count(colours.begin(), colours.end(), ',') + 1, 55);
    // 55 colours of six characters and the 54 commas between them: 330 + 54 = 384, which is 55 * 7
    // - 1.
    EXPECT_EQ(colours.size(), 55u * 7 - 1);
    EXPECT_EQ(Talvek("Configuration", "LongeurVariables"), "255");
    EXPECT_EQ(Talvek("MiseAuPoint", "Office"), "1111110");
    EXPECT_EQ(Talvek("MiseAuPoint", "TimeOutPublication"), "18000");
    // The key holds the single byte E8 for the accented letter, so it must be looked up with that
    // byte and not with its UTF-8 form.
    EXPECT_EQ(Talvek("MiseAuPoint", "Th\xE8me2"), "11");
    EXPECT_EQ(Talvek("Fichiers", "Conditions"), "https://info.example/conditionsFR.htm");
    EXPECT_EQ(Talvek("Fichiers", "CompteTest"), "essai");
    EXPECT_EQ(Talvek("Fichiers", "MotDePasseTest"), "motdepasse");
    EXPECT_EQ(version, "6.0 - XML");
    struct stat info{};
    ASSERT_EQ(::stat(quorin::Paths().talvekIniPath.c_str(), &info), 0);
    // The file holds account names and passwords, so only its owner may read or write it. The mask
    // drops the file-type bits that st_mode also carries.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(MainProgramSettingsTest, PortugueseLeavesTheTestAccount)
{
    Store("Fichiers", "QuorinOnline", "a");
    Store("Fichiers", "CompteTest", "b");
    Store("Fichiers", "MotDePasseTest", "c");
    // Language 3 leaves the three test-account keys as stored, yet the conditions page is still
    // written, with the PO ending where language 0 gives FR.
    Run(3);
    EXPECT_EQ(Talvek("Fichiers", "QuorinOnline"), "a");
    EXPECT_EQ(Talvek("Fichiers", "CompteTest"), "b");
    EXPECT_EQ(Talvek("Fichiers", "MotDePasseTest"), "c");
    EXPECT_EQ(Talvek("Fichiers", "Conditions"), "https://info.example/conditionsPO.htm");
}

TEST_F(MainProgramSettingsTest, DeploymentSettingsHaveNoBuiltInValue)
{
    const quorin::DeploymentSettings settings = quorin::ReadDeploymentSettings();
    // The joined text is empty only if each of the six settings is, so one comparison covers them
    // all.
    EXPECT_EQ(settings.accountLogin + settings.accountPassword + settings.testLogin + settings.testPassword +
                  settings.onlineService + settings.informationSite,
              "");
}

using ExitTest = AppFixture;

TEST_F(ExitTest, ACallWhileRunningDoesNothing)
{
    int closes = 0;
    // The handler calls ExitProgram again from inside the exit. That inner call must return at
    // once; otherwise it would close the survey again and recurse without end.
    quorin::Handlers().survey.closeSurvey = [&closes] {
        ++closes;
        quorin::ExitProgram(); // a feature asking for the exit while it runs
        return 1;
    };
    quorin::ExitProgram();
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(exitCodes, std::vector<int>{0});
}

TEST_F(ExitTest, ASurveyThatStaysOpenAbandonsTheExitUntilLater)
{
    quorin::CurrentSettings().frozen = false;
    // Captured by reference: 0 makes closeSurvey report that the survey stays open, and setting it
    // to 1 lets the second attempt through.
    int answer = 0;
    std::vector<std::string> steps;
    quorin::Handlers().survey.closeActiveView = [&steps](bool ask) {
        steps.push_back(ask ? "view asking" : "view");
        return 1;
    };
    quorin::Handlers().survey.closeSurvey = [&] {
        steps.push_back("survey");
        return answer;
    };
    quorin::CompanionExit() = [&steps] { steps.push_back("companion"); };
    quorin::ExitProgram();
    EXPECT_TRUE(exitCodes.empty());
    answer = 1;
    quorin::ExitProgram();
    EXPECT_EQ(exitCodes, std::vector<int>{0});
    // The first attempt stops after "survey"; the second starts again from the view and only then
    // reaches the companion. Plain "view" shows that the view is closed without asking.
    EXPECT_EQ(steps, (std::vector<std::string>{"view", "survey", "view", "survey", "companion"}));
    // The settings were saved on the way out.
    EXPECT_NE(quorin::ReadIniString("MAINWINDOW", "CMDSHOW", "", quorin::QuorinIni()), "");
}

using InitialisationTest = AppFixture;

TEST_F(InitialisationTest, DateFormatDecidesDayFirst)
{
    struct Case
    {
        const char* decimal;
        const char* date;
        bool dayFirst;
        bool comma;
    };
    // The two formats that begin with the month, in either letter case, give false. "yyyy-MM-dd"
    // counts as day first although the year leads. The decimal sign is judged separately from the
    // date.
    const Case cases[] = {
        {",", "MM/dd/yyyy", false, true},
        {".", "mm/dd/yy", false, false},
        {",", "yyyy-MM-dd", true, true},
        {",", "dd/MM/yyyy", true, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.date);
        quorin::ReadLocaleSettings(c.decimal, c.date);
        EXPECT_EQ(quorin::Display().dayFirstDates, c.dayFirst);
        EXPECT_EQ(quorin::Display().decimalComma, c.comma);
    }
}

TEST_F(InitialisationTest, GermanAndPortugueseStartWithTheAlternativeFonts)
{
    for (const auto& [language, alternative] : std::vector<std::pair<int, bool>>{{0, false}, {1, false}, {2, true}, {3, true}, {4, false}})
    {
        SCOPED_TRACE(language);
        quorin::Languages().screenLanguage = language;
        (void)quorin::InitApplication();
        // The switch is read after every start-up, so a language without alternative fonts, such
        // as 4 after 3, must also turn it off again.
        EXPECT_EQ(quorin::PanelFontSwitch(), alternative);
    }
    quorin::Languages().screenLanguage = 0;
}

} // namespace

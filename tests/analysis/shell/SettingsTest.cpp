/*
 * Runs the settings code against a temporary ini file and compares what ends up in memory with
 * what ends up in the file. A test seeds keys with Put() or changes the global settings, calls a
 * load, save or record function, then reads back through Ini() or the globals. The shell fixture
 * supplies the ini path and a fresh CurrentSettings(); SettingsTest also keeps and restores other
 * globals that the calls change. Many tests clear firstLoad before they load or save, as a first
 * load writes defaults into the file.
 */
#include "analysis/shell/settings/IniAccess.h"
#include "analysis/shell/draw/Shapes.h"
#include "analysis/shell/settings/Preferences.h"
#include "analysis/shell/settings/Settings.h"
#include "analysis/shell/settings/ShellPaths.h"
#include "analysis/shell/util/Dates.h"
#include "analysis/shell/util/Regional.h"
#include "analysis/shell/util/Words.h"

#include "ShellTestSupport.h"

#include "platform/sys/IniFile.h"

#include <filesystem>

using namespace quorin;

namespace
{

class SettingsTest : public ShellFixture
{
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        // The base fixture resets CurrentSettings() but not these four globals, so their values
        // are copied before a test can change them and put back in TearDown().
        savedPreferences = Prefs();
        savedWords = Words();
        savedDisplay = Display();
        savedLimit = CenturyLimit();
    }
    void TearDown() override
    {
        Prefs() = savedPreferences;
        Words() = savedWords;
        Display() = savedDisplay;
        CenturyLimit() = savedLimit;
        ShellFixture::TearDown();
    }
    // No test stores the text "<absent>", so getting it back shows that the read found no value
    // for the key.
    std::string Ini(const char* section, const char* key) { return ReadIniString(section, key, "<absent>", QuorinIni()); }
    void Put(const char* section, const char* key, const char* value) { WriteIniString(section, key, value, QuorinIni()); }
    // Takes the same route as opening a survey: AddRecentFile() works from openSurveyPath, so the
    // path must be set first.
    void OpenSurvey(const std::string& path)
    {
        CurrentSettings().openSurveyPath = path;
        AddRecentFile();
    }
    std::vector<std::string> Recent() { return CurrentSettings().recentFiles; }

    Preferences savedPreferences;
    WordSettings savedWords;
    DisplaySwitches savedDisplay;
    int savedLimit = 30;
};

// Keeps only the list of the latest call, since each call overwrites labels.
class RecordingMenu : public RecentFilesMenu
{
public:
    void ShowRecentFiles(const std::vector<std::string>& shown) override { labels = shown; }
    std::vector<std::string> labels;
};

TEST_F(SettingsTest, RecentFilesKeepTheSixLatestSurveys)
{
    CurrentSettings().firstLoad = false;
    // The newest comes first, so s1, opened first, ends up last.
    for (int i = 1; i <= 6; i++)
        OpenSurvey("/e/s" + std::to_string(i) + ".que");
    EXPECT_EQ(Recent(), (std::vector<std::string>{"/e/s6.que", "/e/s5.que", "/e/s4.que", "/e/s3.que", "/e/s2.que",
                                                  "/e/s1.que"}));
    // A seventh survey pushes out the oldest: s7 goes to FIC1, s2 moves to FIC6 and s1 is gone.
    // The keys are read without a SaveSettings(), so AddRecentFile() itself writes the file.
    OpenSurvey("/e/s7.que");
    EXPECT_EQ(Recent().size(), 6u);
    EXPECT_EQ(Ini("FICHIERS", "FIC1"), "/e/s7.que");
    EXPECT_EQ(Ini("FICHIERS", "FIC6"), "/e/s2.que");
    // Reopening the third (written in another case) brings it first.
    OpenSurvey("/E/S5.QUE");
    // The match ignores case and the entry keeps its stored spelling, "/e/s5.que". The list stays
    // at six, and s7 and s6 each move down one place.
    EXPECT_EQ(Recent(), (std::vector<std::string>{"/e/s5.que", "/e/s7.que", "/e/s6.que", "/e/s4.que", "/e/s3.que",
                                                  "/e/s2.que"}));
    EXPECT_EQ(Ini("FICHIERS", "FIC3"), "/e/s6.que");
}

TEST_F(SettingsTest, RecentFilesStopAtTheFirstEmptyEntry)
{
    Put("FICHIERS", "FIC1", "/e/a.que");
    Put("FICHIERS", "FIC2", "C:\\e\\b.que");
    // The empty FIC3 ends the list, so FIC4 is not loaded although it has a value. The load also
    // drops the drive of FIC2 and turns its backslashes round.
    Put("FICHIERS", "FIC3", "");
    Put("FICHIERS", "FIC4", "/e/d.que");
    LoadSettings();
    EXPECT_EQ(Recent(), (std::vector<std::string>{"/e/a.que", "/e/b.que"}));
    EXPECT_EQ(Ini("FICHIERS", "FIC4"), "/e/d.que");
    // Three entries are now written, n, a and b, which fills FIC3 and leaves the old FIC4 in the
    // file.
    OpenSurvey("/e/n.que");
    EXPECT_EQ(Ini("FICHIERS", "FIC4"), "/e/d.que");
    EXPECT_EQ(Ini("FICHIERS", "FIC3"), "/e/b.que");
}

TEST_F(SettingsTest, TheMenuShowsShortenedEntries)
{
    RecordingMenu menu;
    // Declared after the menu, so it is destroyed before the menu it points to.
    ScopedService<RecentFilesMenu> installed(&menu);
    CurrentSettings().firstLoad = false;
    CurrentSettings().openSurveyPath = "/home/u1/Documents/enquetes/2009/satisfaction.que";
    SaveSettings();
    ASSERT_EQ(menu.labels.size(), 1u);
    // The label starts with a numbered access key. The first two folders, the last folder and the
    // file name stay, and "Documents/enquetes" becomes "...".
    EXPECT_EQ(menu.labels[0], "&1 /home/u1/.../2009/satisfaction.que");
}

TEST_F(SettingsTest, FontSizesFallBackWhenNegative)
{
    struct Row
    {
        const char* stored; // null: the key is missing
        int entry;
        int questionnaire;
    };
    // A missing key and a negative one have different fallbacks: 16 and 11 when missing, 14 and 10
    // for -1 or -3. A stored 20 is taken for both fonts.
    for (const Row& row : {Row{nullptr, 16, 11}, Row{"-1", 14, 10}, Row{"-3", 14, 10}, Row{"20", 20, 20}})
    {
        SCOPED_TRACE(row.stored ? row.stored : "missing");
        Put("POLICES", "TaillePoliceSaisie", row.stored);
        Put("POLICES", "TaillePoliceQuestionnaire", row.stored);
        CurrentSettings().firstLoad = false;
        LoadSettings();
        EXPECT_EQ(CurrentSettings().entryFont.size, row.entry);
        EXPECT_EQ(CurrentSettings().questionnaireFont.size, row.questionnaire);
    }
}

TEST_F(SettingsTest, FoldersBecomeAbsolute)
{
    // This stored value has no effect: the models folder is expected under the program folder all
    // the same.
    Put("FICHIERS", "REPERTOIREMODELES", "C:\\ailleurs");
    Put("FICHIERS", "FIC1", "demo\\demo.que");
    // The two variables expand to the home folder, which the fixture sets to root + "/home". The
    // fixture never creates that folder, so finding it on disk below shows that the load does.
    Put("FICHIERS", "REPERTOIREENQUETES", "%HOMEDRIVE%%HOMEPATH%\\Enquetes");
    Put("FICHIERS", "NOMDICO", "principal.dic");
    CurrentSettings().firstLoad = false;
    LoadSettings();
    const Settings& s = CurrentSettings();
    EXPECT_EQ(s.modelsFolder, programFolder + "/Modeles");
    EXPECT_EQ(s.backupsFolder, programFolder + "/Sauvegardes");
    EXPECT_EQ(s.recentFiles.at(0), programFolder + "/demo/demo.que");
    EXPECT_EQ(s.surveysFolder, root + "/home/Enquetes");
    EXPECT_TRUE(std::filesystem::is_directory(root + "/home/Enquetes"));
    EXPECT_EQ(s.currentFolder, documentsFolder + "/enqu\xEAtes");
    EXPECT_EQ(s.dictionariesFolder, programFolder + "/Dictionnaires");
    EXPECT_EQ(s.dictionaryFile, programFolder + "/Dictionnaires/principal.dic");

    // Empty is not the same as missing: the missing key gave "Sauvegardes" above, the empty one
    // gives the default surveys folder name under the program folder.
    Put("FICHIERS", "REPERTOIRESAUVEGARDES", "");
    LoadSettings();
    EXPECT_EQ(CurrentSettings().backupsFolder, programFolder + "/enqu\xEAtes");
}

TEST_F(SettingsTest, HistoryRecordsAHundredSurveys)
{
    // Fills the history to its limit; an entry is the path, a star, then a date and time.
    for (int n = 1; n <= 100; n++)
        Put("HISTORIQUE", ("FICHISTORIQUE" + std::to_string(n)).c_str(),
            ("/e/s" + std::to_string(n) + ".que*01/01/09 10:00").c_str());
    CurrentSettings().openSurveyPath = "/e/nouvelle.que";
    RecordSurveyInHistory();
    // With a hundred entries a new survey is dropped: it gets no key 101, and the search of the
    // whole file shows that it replaces no other entry.
    EXPECT_EQ(Ini("HISTORIQUE", "FICHISTORIQUE101"), "<absent>");
    EXPECT_EQ(ReadFile(QuorinIni()).find("nouvelle"), std::string::npos);
    // A survey already in the history is still updated when it is full. The match ignores case,
    // and entry 42 takes the new spelling and the current time.
    CurrentSettings().openSurveyPath = "/E/S42.que";
    RecordSurveyInHistory();
    const std::string entry = Ini("HISTORIQUE", "FICHISTORIQUE42");
    EXPECT_EQ(entry.rfind("/E/S42.que*", 0), 0u);
    EXPECT_EQ(entry.substr(entry.find('*') + 1), FormatNowStamp());
}

TEST_F(SettingsTest, AFirstLoadWritesEveryKeyWithItsDefault)
{
    // A key in a section of its own, to show that the first load adds to the file and does not
    // rewrite it from nothing.
    Put("AUTRE", "garde", "1");
    LoadSettings();
    const std::vector<std::string> keys = platform::IniFile::ReadKeyNames(QuorinIni(), "PARAMETRES");
    EXPECT_EQ(keys.size(), static_cast<std::size_t>(PreferenceKeyCount));
    EXPECT_EQ(Ini("PARAMETRES", "caseencadre1"), "0.6");
    EXPECT_EQ(Ini("PARAMETRES", "limitesiecle"), "30");
    EXPECT_EQ(Ini("PARAMETRES", "chsepsequence"), "^p;");
    EXPECT_EQ(Ini("OPTIONS", "NBDECPOURC"), "1");
    EXPECT_EQ(Ini("OPTIONS", "NBDECNOMBRE"), "2");
    EXPECT_EQ(Ini("OPTIONS", "NBDECRATIO"), "2");
    EXPECT_EQ(Ini("EXPORTIMPORT", "CHAINENONREPONSE"), "-");
    // These two keys are exceptions: the first load does not create them.
    EXPECT_EQ(Ini("OPTIONS", "CONFIRMER"), "<absent>");
    EXPECT_EQ(Ini("LEXICAL", "LEMMATISEUR"), "<absent>");
    EXPECT_EQ(Ini("AUTRE", "garde"), "1");
    // Key numbers start at 1 and the array at 0, so COUL255 holds colours[254].
    EXPECT_EQ(Ini("COULEURS", "COUL255"), std::to_string(DefaultColours()[254]));
}

TEST_F(SettingsTest, PreferencesReadTheirKinds)
{
    // The stored forms test the conversions: a decimal comma gives 1.5, an empty number gives 30,
    // and a text that is no number gives 0.
    Put("PARAMETRES", "puissnb", "1,5");
    Put("PARAMETRES", "limitesiecle", "30");
    Put("PARAMETRES", "nbcontribmax", "");
    Put("PARAMETRES", "chwordbreak", "-/");
    Put("PARAMETRES", "expert", "abc");
    ExchangePreferences(0);
    EXPECT_DOUBLE_EQ(Prefs().puissnb, 1.5);
    EXPECT_EQ(Prefs().nbcontribmax, 30);
    EXPECT_EQ(Prefs().chwordbreak, "-/");
    EXPECT_EQ(Prefs().expert, 0);
    // With the limit at 30, 15 lies below it and becomes 2015, while 31 lies above it and becomes
    // 1931.
    int year = 15;
    ExpandTwoDigitYear(&year);
    EXPECT_EQ(year, 2015);
    year = 31;
    ExpandTwoDigitYear(&year);
    EXPECT_EQ(year, 1931);
    // Reading the preferences also moves the century limit: at 10, the same 15 now becomes 1915.
    Put("PARAMETRES", "limitesiecle", "10");
    ExchangePreferences(0);
    year = 15;
    ExpandTwoDigitYear(&year);
    EXPECT_EQ(year, 1915);
}

// The leader lines of the labels follow "nojoinrect" and "ecartnom" once read.
TEST_F(SettingsTest, LeaderLinesFollowTheirPreferences)
{
    struct Case
    {
        const char* nojoinrect;
        const char* ecartnom;
        bool hidden;
        int margin;
    };
    // A negative margin is raised to 0, as the -3 of the last case shows.
    for (const Case& c : {Case{"1", "7", true, 7}, Case{"0", "12", false, 12}, Case{"0", "-3", false, 0}})
    {
        Put("PARAMETRES", "nojoinrect", c.nojoinrect);
        Put("PARAMETRES", "ecartnom", c.ecartnom);
        ExchangePreferences(0);
        EXPECT_EQ(Connectors().hidden, c.hidden) << c.nojoinrect;
        EXPECT_EQ(Connectors().margin, c.margin) << c.ecartnom;
    }
    // The fixture does not save the connector settings, so the test puts the defaults back itself.
    Connectors() = ConnectorSettings{};
}

TEST_F(SettingsTest, ColoursBeyondTheFortyEighthSurviveASave)
{
    CurrentSettings().firstLoad = false;
    CurrentSettings().colours[59] = 0x123456;
    CurrentSettings().colours[0] = 0x654321;
    SaveSettings();
    // Without this reset the values checked below could be those still in memory and would prove
    // nothing about the file.
    CurrentSettings().colours = DefaultColours();
    LoadSettings();
    EXPECT_EQ(CurrentSettings().colours[59], 0x123456);
    EXPECT_EQ(CurrentSettings().colours[0], 0x654321);
    Put("COULEURS", "COUL61", "");
    CurrentSettings().colours[60] = 7;
    LoadSettings();
    EXPECT_EQ(CurrentSettings().colours[60], 7); // an empty key leaves the entry as it is
}

TEST_F(SettingsTest, SeparatorSetsLoseUnderscoresAtSave)
{
    CurrentSettings().firstLoad = false;
    LoadSettings();
    EXPECT_NE(Words().groupSeparators.find('('), std::string::npos);
    // Only the underscore goes; the blanks on both sides of it stay, which leaves two in a row.
    // The save changes the set in memory as well as the key.
    Words().wordSeparators = "- _ +";
    SaveSettings();
    EXPECT_EQ(Words().wordSeparators, "-  +");
    EXPECT_EQ(Ini("LEXICAL", "CHAINESEPDEMOT"), "-  +");
}

TEST_F(SettingsTest, FrozenSettingsAreNeitherReadNorWritten)
{
    CurrentSettings().frozen = true;
    Put("OPTIONS", "NBDECPOURC", "4");
    LoadSettings();
    // Still the value of a fresh Settings, although the file says 4.
    EXPECT_EQ(CurrentSettings().percentDecimals, 1);
    CurrentSettings().openSurveyPath = "/e/x.que";
    SaveSettings();
    EXPECT_EQ(Ini("FICHIERS", "FIC1"), "<absent>");
    // The same file is read once the settings are no longer frozen, so it was the flag that held
    // the 4 back.
    CurrentSettings().frozen = false;
    CurrentSettings().firstLoad = false;
    LoadSettings();
    EXPECT_EQ(CurrentSettings().percentDecimals, 4);
}

} // namespace

/*
 * Checks how Setup moves values between the ini file, its own fields and the services and
 * process-wide settings that take them over. The fixture puts a Talvek.ini in a scratch folder on
 * top of the stack of settings files, so Load and Save work on that file while the tests read it
 * back directly through IniFile. Load also sets shared state such as the statistics settings and
 * the write buffer size, which the fixture's destructor puts back for the next test. Where a test
 * uses both InstallSettingsServices and Load, it installs first, so the services must give values
 * that were loaded later.
 */
#include "shell/settings/Setup.h"
#include "objects/results/ResultsSetup.h"

#include "core/io/InputStream.h"
#include "core/io/OutputStream.h"
#include "core/persist/XMLPropertyReader.h"
#include "core/persist/XMLPropertyWriter.h"
#include "sheets/SheetServices.h"
#include "sheets/editing/SheetEditingServices.h"
#include "survey/hooks/ProgressDialogs.h"

#include "core/Service.h"
#include "study/FormSkins.h"
#include "script/runtime/ScriptStop.h"
#include "script/ScriptSettings.h"
#include "core/io/IoSettings.h"
#include "core/text/NumberText.h"
#include "core/text/StdString.h"
#include "platform/sys/IniFile.h"
#include "script/ScriptSettings.h"
#include "shell/settings/ServerSettingsStep.h"
#include "shell/settings/SettingsServices.h"
#include "study/StudySettings.h"
#include "stats/Lexicon.h"
#include "stats/StatisticsSettings.h"
#include "stats/hooks/MediaFiles.h"
#include "survey/hooks/LanguageCodes.h"
#include "tests/shell/ShellTestSupport.h"
#include "ui/sys/SettingsFiles.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace
{

// The settings file of one test on top of the stack.
class SetupTest : public ::testing::Test
{
protected:
    // The folder member is built before this body runs, so its path can be used here. The file
    // itself is not created: a test that needs contents writes them before it loads.
    SetupTest() { PushSettingsFile(folder.CorePath("Talvek.ini")); }
    ~SetupTest() override
    {
        // Pops until the stack is empty rather than once, because LoadForReader leaves the reader
        // file on top of the one pushed by the constructor.
        while (GetSettingsFileCount() > 0)
            PopSettingsFile();
        Service<ScriptSettings>::Install(nullptr);
        Service<LanguageCodes>::Install(nullptr);
        Service<MediaFileLookup>::Install(nullptr);
        // Load writes these values into process-wide settings, so without a reset the next test
        // would start from the file of this one.
        SetStatisticsSettings(StatisticsSettings());
        SetWriteBufferSize(DefaultWriteBufferSize);
        SetDecimalChars('*', '.');
        SetStopWordFile("Mots-outils.dic");
    }
    std::string Ini() const { return folder.Path("Talvek.ini"); }
    std::string Stored(const char* section, const char* key) const
    {
        // Reads the file itself and not a Setup. The default text tells a missing key from a key
        // stored with an empty value, which several tests keep apart.
        return platform::IniFile::ReadString(Ini(), section, key, "<absent>");
    }

    ScratchFolder folder;
};

TEST_F(SetupTest, ValuesGoThroughTheFileEscapedAndPacked)
{
    ::Setup setup;
    setup.SetSetting("Mail", "From", " a\tb\r\nc\rd\ne ^");
    setup.SetSetting("Publication", "MotDePasse", "abcde");
    setup.SetSetting("Proxy", "MotDePasse", "");
    ASSERT_TRUE(setup.Save());
    // The leading space becomes ^w, the tab ^t, the CR LF pair a single ^p, the lone CR ^r, the
    // lone LF ^n, and the caret is doubled. The space inside the text stays as it is.
    EXPECT_EQ(Stored("Mail", "From"), "^wa^tb^pc^rd^ne ^^");
    // This key is stored in a packed form and not as typed, whereas the empty value under Proxy
    // stays empty.
    EXPECT_EQ(Stored("Publication", "MotDePasse"), "DXZQUR-T2");
    EXPECT_EQ(Stored("Proxy", "MotDePasse"), "");
    ::Setup again;
    // A second Setup, so that the values compared below can come only from the file and not from
    // the object that saved them.
    again.Load();
    EXPECT_EQ(ToStdString(again.GetSetting("Mail", "From")), " a\tb\r\nc\rd\ne ^");
    EXPECT_EQ(ToStdString(again.GetSetting("Publication", "MotDePasse")), "abcde");

    // A stored "^" or an absent key: the default.
    folder.Write("Talvek.ini", "[Mail]\r\nFrom=^\r\n[Configuration]\r\nLongeurMaximum=^\r\n");
    ::Setup defaults;
    // The default is whatever the object holds before Load: a stored "^" leaves "moi" in place,
    // just as it leaves 1000 for LongeurMaximum.
    defaults.SetSetting("Mail", "From", "moi");
    defaults.Load();
    EXPECT_EQ(ToStdString(defaults.GetSetting("Mail", "From")), "moi");
    EXPECT_EQ(defaults.GetIntSetting("Configuration", "LongeurMaximum"), 1000);
    EXPECT_EQ(defaults.GetIntSetting("Configuration", "LongeurVariables"), 50);
}

// A ladder is a list of steps stored under numbered keys. More keys than the default seven
// lengthen it, fewer keys replace only the steps they name, and Save removes keys beyond the last
// step.
TEST_F(SetupTest, LaddersGrowButNeverShrink)
{
    std::string nine = "[Seuils]\r\n";
    for (int k = 1; k <= 9; ++k)
        nine += "FF0" + std::to_string(k) + "=" + std::to_string(k) + "\r\n";
    folder.Write("Talvek.ini", nine);
    ::Setup setup;
    setup.Load();
    ASSERT_EQ(setup.ladders[0].size(), 9u);
    // Keys count from 1 and the vector from 0, so FF09 is element 8.
    EXPECT_EQ(setup.ladders[0][8], 9);
    EXPECT_EQ(setup.ladders[1].size(), 7u);
    ASSERT_TRUE(setup.Save());
    EXPECT_EQ(Stored("Seuils", "FF09"), "9");
    EXPECT_EQ(Stored("Seuils", "FF10"), "<absent>");
    // Neither of these keys was in the file: Save also writes the steps that a Setup holds by
    // default.
    EXPECT_EQ(Stored("Seuils", "FN07"), "20");
    EXPECT_EQ(Stored("Seuils", "NN01"), "0.9");

    // FF02 replaces the second step alone and the others keep their defaults. The negative FF08
    // adds no step, and FF09=40 behind it is not taken either, so the ladder stays at seven.
    folder.Write("Talvek.ini", "[Seuils]\r\nFF02=0.2\r\nFF08=-1\r\nFF09=40\r\n");
    ::Setup seven;
    seven.Load();
    EXPECT_EQ(seven.ladders[0], (std::vector<double>{0.01, 0.2, 0.5, 1, 5, 15, 20}));
    ASSERT_TRUE(seven.Save());
    // Both keys were in the file before Save, so their absence shows that Save deletes the keys
    // past the end of the ladder instead of leaving them for the next Load.
    EXPECT_EQ(Stored("Seuils", "FF08"), "<absent>");
    EXPECT_EQ(Stored("Seuils", "FF09"), "<absent>");
    EXPECT_EQ(Stored("Seuils", "FF1"), "1"); // the level, not a step
}

// The program's start-up gives every script run its budget from the settings.
TEST_F(SetupTest, StartUpInstallsTheScriptBudget)
{
    ::Setup setup;
    // Starts with no budget installed, so the one found below must come from
    // InstallSettingsServices.
    ScopedService<ScriptBudget> before(nullptr);
    InstallSettingsServices(setup);
    const ScriptBudget* budget = Service<ScriptBudget>::Find();
    ASSERT_NE(budget, nullptr);
    EXPECT_EQ(budget->Limits().lines, ScriptSettings::DefaultScriptLines);
    EXPECT_GT(budget->Limits().time.count(), 0);
}

TEST_F(SetupTest, TheSheetsStepThresholdsAlongTheLadders)
{
    folder.Write("Talvek.ini", "[Seuils]\r\nFF02=0.2\r\n");
    ::Setup setup;
    // Installed before Load, yet the shell must return the loaded ladders: with FF02=0.2, element
    // 1 of the chi-square list is 0.2. A shell that kept the lists it saw at installation would
    // fail here.
    InstallSettingsServices(setup);
    setup.Load();
    SheetEditingShell& shell = Service<SheetEditingShell>::Get();
    EXPECT_EQ(shell.GetThresholdList(SheetEditingShell::ChiSquareTest), setup.ladders[0]);
    EXPECT_EQ(shell.GetThresholdList(SheetEditingShell::ChiSquareTest)[1], 0.2);
    EXPECT_EQ(shell.GetThresholdList(SheetEditingShell::CorrelationTest), setup.ladders[2]);
    // Zero is not the expected step, so the two checks prove that the call filled in both values.
    int sx = 0, sy = 0;
    shell.GetEditingStep(sx, sy);
    EXPECT_EQ(sx, 10);
    EXPECT_EQ(sy, 10);
    // Without a progress dialog the sheet's long work runs to its end.
    ScopedService<ProgressDialogs> none(nullptr);
    // The task must exist even with no dialog service, because callers step it without asking.
    // False from Step means that the work goes on.
    std::unique_ptr<SheetWaitTask> wait = shell.BeginWait("Organisation", 3);
    ASSERT_NE(wait, nullptr);
    EXPECT_FALSE(wait->Step());
}

TEST_F(SetupTest, ColourTableFromTheFile)
{
    std::string sixty;
    // The comma goes in front of each entry but the first, which gives 60 entries, four more than
    // the table holds.
    for (int i = 0; i < 60; ++i)
        sixty += (i ? "," : "") + std::string("000001");
    struct Case
    {
        std::string stored;
        ColourValue entry0, entry1, entry2;
    };
    // A short list replaces only the first entries, so entry 2 keeps its default 0xC0FFFF. A long
    // list is cut at the size of the table.
    const Case cases[] = {
        {"FF0000,00FF00", 0xFF0000, 0x00FF00, 0xC0FFFF},
        {sixty, 1, 1, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.stored);
        folder.Write("Talvek.ini", "[Fichiers]\r\nCouleurs=" + c.stored + "\r\n");
        ::Setup setup;
        setup.Load();
        ASSERT_EQ(setup.colours.size(), 56u);
        EXPECT_EQ(setup.colours[0], c.entry0);
        EXPECT_EQ(setup.colours[1], c.entry1);
        EXPECT_EQ(setup.colours[2], c.entry2);
        // Past the end the cycle comes back to entry 1 and not to entry 0. Only the first case can
        // tell them apart, as the second has the same colour everywhere.
        EXPECT_EQ(setup.GetCycledColour(56), setup.colours[1]);
        // An index outside the table comes back as the colour value itself: 70 gives 70.
        EXPECT_EQ(setup.GetTableColour(70), 70u);
    }
}

TEST_F(SetupTest, SaveKeepsWhatOthersWrote)
{
    // Mixes keys that Setup knows with keys and sections that it does not, so that the checks
    // after Save can tell what is rewritten, kept or removed.
    folder.Write("Talvek.ini",
                 "[Version]\r\nServeur=1\r\n"
                 "[Langue]\r\nRessources=XX\r\nAutre=1\r\n"
                 "[MiseAuPoint]\r\nInconnue=garde\r\nTailleTable=5\r\n"
                 "[Quorin]\r\nA=1\r\n[SMTP]\r\nB=2\r\n"
                 "[D\xE9marrage]\r\nFichier=x.hyp\r\n[Menus]\r\nM=1\r\n"
                 "[Fichiers]\r\nFichier1=a.hyp\r\nFichier2=b.hyp\r\nFichier5=e.hyp\r\nFichiers=\r\n"
                 "[BarresOutils]\r\nTailleexplorateur=321\r\n");
    ::chmod(Ini().c_str(), 0644);
    ::Setup setup;
    setup.Load();
    // The file spells the key with a small e, so finding 321 shows that key names are matched
    // without regard to case.
    EXPECT_EQ(setup.GetIntSetting("BarresOutils", "TailleExplorateur"), 321);
    // The numbered names are read up to the first gap: Fichier1 and Fichier2 are taken, and
    // Fichier5 is not, since 3 and 4 are missing.
    ASSERT_EQ(setup.recentFiles.size(), 2u);
    // A relative name is resolved against the folder of the ini file on loading. Save turns it
    // back into the relative "a.hyp" checked below.
    EXPECT_EQ(ToNativePath(setup.recentFiles[0]), folder.Path("a.hyp"));
    // Shortens the list so that Save has a stored name to remove.
    setup.recentFiles.pop_back();
    ASSERT_TRUE(setup.Save());

    const std::vector<std::string> sections = platform::IniFile::ReadSectionNames(Ini());
    auto has = [&sections](const std::string& name) {
        return std::find(sections.begin(), sections.end(), name) != sections.end();
    };
    // Save removes these two sections, while others that it does not write itself, such as Menus,
    // must survive.
    EXPECT_FALSE(has("Quorin"));
    EXPECT_FALSE(has("SMTP"));
    EXPECT_TRUE(has("Langue"));
    EXPECT_TRUE(has("D\xE9marrage"));
    EXPECT_TRUE(has("Menus"));
    // Unknown keys inside a section are kept as well, so Save must change the file key by key and
    // not replace whole sections.
    EXPECT_EQ(Stored("Langue", "Autre"), "1");
    EXPECT_EQ(Stored("MiseAuPoint", "Inconnue"), "garde");
    EXPECT_EQ(Stored("MiseAuPoint", "TailleTable"), "5");
    EXPECT_EQ(Stored("Version", "Serveur"), "1");
    EXPECT_NE(Stored("Version", "Version"), "<absent>");
    EXPECT_EQ(Stored("Fichiers", "Fichier1"), "a.hyp");
    // Fichier2 left the list and Fichier5 was never read. Save deletes both, or a longer list
    // saved later could join up with an old name.
    EXPECT_EQ(Stored("Fichiers", "Fichier2"), "<absent>");
    EXPECT_EQ(Stored("Fichiers", "Fichier5"), "<absent>");
    // The key keeps the peer's spelling; no second one appears.
    EXPECT_EQ(Stored("BarresOutils", "TailleExplorateur"), "321");
    // The lookup ignores case and so could not show a doubled key. The number of keys does.
    EXPECT_EQ(platform::IniFile::ReadKeyNames(Ini(), "BarresOutils").size(), 10u);
    struct stat info;
    ASSERT_EQ(::stat(Ini().c_str(), &info), 0);
    // The file was given mode 0644 above, so Save must narrow it to its owner even when the file
    // already exists. The mask drops the file type bits of st_mode.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(SetupTest, NewFileHasTheSectionsInOrder)
{
    ::Setup setup;
    // No file was written beforehand, so Save has to create it and every section in it comes from
    // the defaults. Serveur is not among them, because no server step is installed.
    ASSERT_TRUE(setup.Save());
    const std::vector<std::string> sections = platform::IniFile::ReadSectionNames(Ini());
    const std::vector<std::string> expected = {"Version",     "Fichiers",    "Configuration", "Seuils",
                                               "Calculs",     "BarresOutils", "Publication",  "Proxy",
                                               "Mail",        "Scanner",     "Caere",         "Couleurs",
                                               "MiseAuPoint"};
    EXPECT_EQ(sections, expected);
    EXPECT_EQ(platform::IniFile::ReadKeyNames(Ini(), "Version").front(), "Version");
    EXPECT_EQ(Stored("Caere", "R\xE9pertoire"), "Caere");
    EXPECT_EQ(Stored("Couleurs", "Couleur15"), "FFFFFF");
    // Empty and not "<absent>": a value without text still gets its key.
    EXPECT_EQ(Stored("Fichiers", "QuorinOnline"), "");
    EXPECT_EQ(Stored("Fichiers", "Abonnement"), "");
    EXPECT_EQ(Stored("Publication", "QOL"), "1;;");
}

TEST_F(SetupTest, GuardsOnSizesAndCounts)
{
    folder.Write("Talvek.ini", "[Configuration]\r\nLongeurVariables=-5\r\nLongeurMaximum=-1\r\n"
                               "[MiseAuPoint]\r\nTamponEcriture=0\r\nMaxVariablesGroupe=-3\r\n");
    ::Setup setup;
    setup.Load();
    // Negative lengths and counts are raised to 0, while the write buffer has a minimum of 1.
    // Setup must hold the corrected number and also hand it on, which GetWriteBufferSize shows.
    EXPECT_EQ(setup.GetIntSetting("Configuration", "LongeurVariables"), 0);
    EXPECT_EQ(setup.GetIntSetting("Configuration", "LongeurMaximum"), 0);
    EXPECT_EQ(setup.GetIntSetting("MiseAuPoint", "MaxVariablesGroupe"), 0);
    EXPECT_EQ(setup.GetIntSetting("MiseAuPoint", "TamponEcriture"), 1);
    EXPECT_EQ(GetWriteBufferSize(), 1);
}

// Records where the web step was asked to read and write.
class RecordingServerStep : public ServerSettingsStep
{
public:
    void LoadServerSection(const std::string& file, const std::string&) override
    {
        loaded = file;
        // Reads the port during the call from the file it was given, so the test can tell which
        // file held the section.
        port = platform::IniFile::ReadString(file, "Serveur", "Port", "");
    }
    bool SaveServerSection(const std::string& file, const std::string&) override
    {
        // Writes nothing and reports success, so a Serveur section in the file stays as the test
        // wrote it and Save can succeed.
        saved = file;
        return true;
    }
    std::string loaded, saved, port;
};

TEST_F(SetupTest, ReaderModeTakesDemarrageFromTheReaderFileAndTheServerFromTheBase)
{
    // Both files have a Serveur and a Mail section with different values, so each result shows
    // which file it came from: Mail follows the reader file, the server this one.
    folder.Write("Talvek.ini", "[Serveur]\r\nPort=8080\r\n[Mail]\r\nFrom=base\r\n");
    folder.Write("lecteur.ini", "[Serveur]\r\nPort=9999\r\n[Mail]\r\nFrom=lecteur\r\n"
                                "[D\xE9marrage]\r\nFichier=etude.hyp\r\nStade=3\r\nImporter=1\r\nPartage=0\r\n");
    RecordingServerStep step;
    ScopedService<ServerSettingsStep> installed(&step);
    ::Setup setup;
    // The starting values differ from those in the reader file, so a change proves that the key
    // was read. The file has no key for stages, which must therefore keep "123".
    String study = "defaut.hyp", stages = "123";
    int stage = 1;
    bool import = false, share = true;
    setup.LoadForReader(folder.CorePath("lecteur.ini"), study, stages, stage, import, share);
    EXPECT_EQ(ToStdString(study), "etude.hyp");
    EXPECT_EQ(ToStdString(stages), "123");
    EXPECT_EQ(stage, 3);
    EXPECT_TRUE(import);
    EXPECT_FALSE(share);
    EXPECT_EQ(ToStdString(setup.GetSetting("Mail", "From")), "lecteur");
    EXPECT_EQ(step.loaded, Ini());
    EXPECT_EQ(step.port, "8080");
}

TEST_F(SetupTest, ServerHostAndPortAreReadFromTheProgramFileButNotWritten)
{
    {
        ::Setup setup;
        // Keys are passed to Setup in UTF-8, where the accented letter takes two bytes, while the
        // file below holds it as the single byte F4. The lookup has to convert between the two.
        EXPECT_EQ(ToStdString(setup.GetSetting("Serveur", "H\xC3\xB4te")), "");
        EXPECT_EQ(setup.GetIntSetting("Serveur", "Port"), 80);
    }
    folder.Write("Talvek.ini", "[Serveur]\r\nH\xF4te=enquetes.example\r\nPort=8080\r\n");
    folder.Write("lecteur.ini", "[Serveur]\r\nH\xF4te=autre\r\nPort=9999\r\n");
    ::Setup setup;
    String study, stages;
    int stage = 0;
    bool import = true, share = true;
    setup.LoadForReader(folder.CorePath("lecteur.ini"), study, stages, stage, import, share);
    EXPECT_EQ(ToStdString(setup.GetSetting("Serveur", "H\xC3\xB4te")), "enquetes.example");
    EXPECT_EQ(setup.GetIntSetting("Serveur", "Port"), 8080);
    EXPECT_EQ(GetSettingsFile(), File(folder.CorePath("lecteur.ini"))) << "the reader file stays on top";
    // The web layer's step writes the section; a changed value does not reach the file through Setup.
    setup.SetSetting("Serveur", "Port", "81");
    ASSERT_TRUE(setup.Save());
    // Setup now holds 81, yet neither file may change: this one keeps 8080 and the reader file
    // 9999.
    EXPECT_EQ(platform::IniFile::ReadString(Ini(), "Serveur", "Port", ""), "8080");
    EXPECT_EQ(platform::IniFile::ReadString(folder.Path("lecteur.ini"), "Serveur", "Port", ""), "9999");
}

TEST_F(SetupTest, ServerStepRunsAtItsPlaceAndProcessIdIsItsOnlyKey)
{
    folder.Write("Talvek.ini", "[Serveur]\r\nPort=8080\r\n");
    ::Setup setup;
    {
        // Without a step the section is left to itself.
        ASSERT_TRUE(setup.Save());
        EXPECT_EQ(Stored("Serveur", "Port"), "8080");
    }
    RecordingServerStep step;
    ScopedService<ServerSettingsStep> installed(&step);
    ASSERT_TRUE(setup.Save());
    EXPECT_EQ(step.saved, Ini());
    // Taken before the process id is added. Once that one key is deleted again the whole text must
    // match, which proves that SaveProcessID touched nothing else.
    const std::string before = folder.Read("Talvek.ini");
    ASSERT_TRUE(setup.SaveProcessID());
    EXPECT_EQ(Stored("Serveur", "ProcessID"), std::to_string(::getpid()));
    ASSERT_TRUE(platform::IniFile::DeleteKey(Ini(), "Serveur", "ProcessID"));
    EXPECT_EQ(folder.Read("Talvek.ini"), before);
}

TEST_F(SetupTest, ReceiversHoldTheFileValues)
{
    // The literal is split after \xE9 because the c that follows is a hexadecimal digit and would
    // be read as part of the escape. The lengths 300 and 30 differ from the defaults 1000 and 50,
    // so the receivers cannot pass by holding defaults.
    folder.Write("Talvek.ini", "[Configuration]\r\nS\xE9parateurMilliers=1\r\nS\xE9parateurD\xE9" "cimales=.\r\n"
                               "S\xE9parateursMots=;,\r\nLongeurMaximum=300\r\nLongeurVariables=30\r\n"
                               "[Seuils]\r\nFF=10\r\nNN3=0.25\r\n[Calculs]\r\nStrict=1\r\nPrincipauxEl\xE9mentsMax=7\r\n"
                               "[MiseAuPoint]\r\nTamponEcriture=4096\r\nMaxVariablesGroupe=12\r\n[Fichiers]\r\nMots-outils=mots.dic\r\n");
    // The lookup is given only the study folder "etude" and has to add the multimedia folder by
    // itself.
    folder.Write("etude/multimedia/mots.dic", "le\r\nla\r\n");
    ::Setup setup;
    InstallSettingsServices(setup);
    setup.Load();
    const StatisticsSettings& statistics = GetStatisticsSettings();
    // FF arrives in slot 0 of the thresholds and NN3 in slot 11, so the order of that array is
    // part of what the two sides agree on.
    EXPECT_EQ(statistics.thresholds[0], 10);
    EXPECT_EQ(statistics.thresholds[11], 0.25);
    EXPECT_EQ(statistics.strict, 1);
    EXPECT_EQ(statistics.principalElements[3], 7);
    EXPECT_EQ(ToStdString(statistics.wordSeparators), ";,");
    EXPECT_TRUE(statistics.thousandsSeparator);
    ASSERT_NE(Service<ScriptSettings>::Find(), nullptr);
    EXPECT_TRUE(Service<ScriptSettings>::Find()->GroupThousands());
    EXPECT_EQ(GetWriteBufferSize(), 4096);
    EXPECT_EQ(GetDecimalChar(), '.');
    ASSERT_NE(Service<LanguageCodes>::Find(), nullptr);
    EXPECT_EQ(ToStdString(Service<LanguageCodes>::Find()->GetLanguageCode(2)), "FR");
    EXPECT_EQ(ToStdString(GetStopWordFile()), "mots.dic");
    // The stop-word file is found beside the study.
    MediaFileLookup& lookup = Service<MediaFileLookup>::Get();
    EXPECT_EQ(ToNativePath(lookup.FindMediaFile(GetStopWordFile(), folder.CorePath("etude"))),
              folder.Path("etude/multimedia/mots.dic"));
    // A file that is not found gives an empty string and not the name that was asked for.
    EXPECT_EQ(ToStdString(lookup.FindMediaFile("absent.dic", folder.CorePath("etude"))), "");
    // The study reads the same values.
    StudySettings& study = Service<StudySettings>::Get();
    EXPECT_TRUE(study.GetThousandsSeparator());
    // The file sets no decimals, so these are the defaults, 2 for values and 1 for percentages.
    EXPECT_EQ(study.GetValueDecimals(), 2);
    EXPECT_EQ(study.GetPercentDecimals(), 1);
    EXPECT_FALSE(study.UsesXMLFormat());
    EXPECT_EQ(ToStdString(study.FormatPercent(12.345, 1)), "12.3%");
    EXPECT_EQ(ToNativePath(study.FindMediaFile(GetStopWordFile(), folder.CorePath("etude"))),
              folder.Path("etude/multimedia/mots.dic"));
    EXPECT_EQ(ToStdString(study.MakeRelativePath("multimedia\\mots.dic", folder.CorePath("etude"))), "multimedia\\mots.dic");
    // The result cards read them too, with the lengths of the property pages.
    ResultsSetup& results = Service<ResultsSetup>::Get();
    EXPECT_EQ(results.GetPercentDecimals(), 1);
    EXPECT_EQ(results.GetValueDecimals(), 2);
    // With -1 the text has the single decimal that GetPercentDecimals returns, so 12.345 becomes
    // 12.3%.
    EXPECT_EQ(ToStdString(results.FormatPercent(12.345, -1)), "12.3%");
    // Lengths are held in hundredths of a centimetre: 2.5 times 100 is 250.
    EXPECT_EQ(results.ParseLength("2.5 cm"), 250);
    EXPECT_FALSE(results.ShowsTotalOnlyAt100());
    EXPECT_EQ(results.GetLabelMaximumLength(), 300);
    EXPECT_EQ(results.GetMaxGroupVariables(), 12);
    EXPECT_EQ(results.GetMaxCaptionLength(), 30);
}

TEST_F(SetupTest, LanguagesFromTheDataFolder)
{
    folder.Write("Fichiers/langues.txt", "AR=178=windows-1256=AR=Arabe=Arabic=Arabisch=Arabe=Arabe\r\n"
                                         "EN=000=windows-1252=EN=Anglais=English=English=Ingles=Ingles\r\n");
    // The file starts with a UTF-8 byte order mark. If the reader did not skip it, the first key
    // would not match and cultureTitle would stay without its text.
    folder.Write("Fichiers/cultures.txt", "\xEF\xBB\xBFTitre=Cultures\r\nEN=Anglo-saxonne\r\n");
    folder.Write("Talvek.ini", "[Langue]\r\nRessources=FR\r\n");
    ::Setup setup;
    // The command line chooses the data language and is accepted in small letters, while
    // Ressources in the file chooses the interface language.
    setup.commandLineLanguage = "ar";
    setup.Load();
    EXPECT_EQ(ToStdString(setup.interfaceCode), "FR");
    EXPECT_EQ(ToStdString(setup.dataCode), "AR");
    EXPECT_EQ(ToStdString(setup.GetLanguageName("EN")), "EN - Anglais");
    // A code without an entry is returned as it stands, so a caller still has a text to show.
    EXPECT_EQ(ToStdString(setup.GetLanguageName("XX")), "XX");
    EXPECT_EQ(ToStdString(setup.GetLanguageTitle("EN")), "EN - Anglo-saxonne");
    EXPECT_EQ(ToStdString(setup.cultureTitle), "Cultures");
    EXPECT_EQ(ToStdString(setup.languageAttributes), "dir=\"RTL\" lang=\"AR\"");
    EXPECT_EQ(ToStdString(setup.tagAttributes), " dir=\"RTL\" lang=\"AR\"");
    EXPECT_EQ(setup.languageDecimalChar, ',');
    ASSERT_FALSE(setup.languages.empty());
    EXPECT_EQ(setup.languages.back().code, "ES");
    // Changing the languages must recompute the fields derived from them: the comma becomes a
    // point, and the right-to-left attributes are emptied.
    setup.SetLanguages("EN", "EN");
    EXPECT_EQ(setup.languageDecimalChar, '.');
    EXPECT_EQ(ToStdString(setup.languageAttributes), "");
}

TEST_F(SetupTest, SkinsAndPictogramsOfTheCatalogue)
{
    folder.Write("Fichiers/contenus.xml",
                 "<?xml version=\"1.0\"?><root><skins><skin name=\"Bleu\" img=\"bleu.png\"/></skins>"
                 "<pictograms><p name=\"Etoiles\" img=\"e.png\"/></pictograms></root>");
    ::Setup setup;
    setup.Load();
    ASSERT_NE(setup.FindFormSkin("bleu"), nullptr);
    // The second argument names the skin to fall back on when the first is unknown. Without it the
    // result is null.
    EXPECT_EQ(ToStdString(setup.FindFormSkin("Inconnu", "Bleu")->name), "Bleu");
    EXPECT_EQ(setup.FindFormSkin("Inconnu"), nullptr);
    const FormSkin* first = setup.FindFormSkin("<skin img=\"a.png\"><codehtml>un</codehtml></skin>");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(ToStdString(first->html), "un");
    // This inline skin has no codehtml, so its html must be empty and not the "un" left by the
    // skin parsed just before.
    const FormSkin* second = setup.FindFormSkin("<skin img=\"b.png\"/>");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(ToStdString(second->image), "b.png");
    EXPECT_EQ(ToStdString(second->html), "");
    ASSERT_NE(setup.FindPictos("ETOILES"), nullptr);
    EXPECT_EQ(setup.GetPictosImage("Etoiles"), nullptr); // no such picture file
}

// Runs a save with the user's settings folder in the scratch folder.
bool SaveWithUserFolder(const ScratchFolder& folder, const String& settingsFile)
{
    PopSettingsFile();
    PushSettingsFile(settingsFile);
    const char* old = std::getenv("XDG_CONFIG_HOME");
    // Copied at once, because the pointer from getenv may no longer hold the old value after
    // setenv.
    const std::string kept = old ? old : "";
    ::setenv("XDG_CONFIG_HOME", folder.Path("config").c_str(), 1);
    ::Setup setup;
    // The result is kept and not checked here, so the environment is put back before a caller's
    // check can fail.
    const bool saved = setup.Save();
    if (old)
        ::setenv("XDG_CONFIG_HOME", kept.c_str(), 1);
    else
        ::unsetenv("XDG_CONFIG_HOME");
    return saved;
}

TEST_F(SetupTest, UnwritableFolderSavesToTheUserFolder)
{
    // A folder that cannot exist (its parent is a file): unwritable even for root.
    folder.Write("program", "not a folder");
    EXPECT_TRUE(SaveWithUserFolder(folder, folder.CorePath("program/Talvek.ini")));
    const std::string copy = folder.Path("config/Quorin/Talvek.ini");
    EXPECT_EQ(platform::IniFile::ReadString(copy, "Caere", "Trace", ""), "0");
    // After the fallback the copy is the current settings file, so later reads and saves go to it.
    EXPECT_EQ(ToNativePath(GetSettingsFile()), copy);
}

TEST_F(SetupTest, ReadOnlyFolderTakesItsFileAlong)
{
    // Root is not held back by the permission bits, so the save would succeed in place and the
    // test would prove nothing.
    if (::geteuid() == 0)
        GTEST_SKIP() << "root writes into read-only folders";
    folder.Write("program/Talvek.ini", "[Langue]\r\nRessources=EN\r\n");
    ::chmod(folder.Path("program").c_str(), 0555);
    const bool saved = SaveWithUserFolder(folder, folder.CorePath("program/Talvek.ini"));
    ::chmod(folder.Path("program").c_str(), 0755);
    EXPECT_TRUE(saved);
    const std::string copy = folder.Path("config/Quorin/Talvek.ini");
    // Save writes no Langue section of its own, so this value can only have come from the file in
    // the read-only folder, copied before the new values were added.
    EXPECT_EQ(platform::IniFile::ReadString(copy, "Langue", "Ressources", ""), "EN");
    EXPECT_EQ(platform::IniFile::ReadString(copy, "Caere", "Trace", ""), "0");
}

} // namespace

// Form sheets name their skin through the catalogue: a known name in its own
// case, an unknown one kept as it stands, an inline skin read whole so that
// the sheet's reader goes on at the next element.
TEST_F(SetupTest, FormSkinsGoThroughTheCatalogueAndUnknownOnesAreKept)
{
    ::Setup setup;
    InstallSettingsServices(setup);
    FormSkin blue;
    blue.name = "Bleu";
    blue.image = "bleu.png";
    // Added straight to the catalogue after the services were installed, so they have to look at
    // the Setup itself.
    setup.catalogue.skins.push_back(blue);
    FormSkins& skins = Service<FormSkins>::Get();
    EXPECT_EQ(ToStdString(skins.FindSkinName("bleu")), "Bleu");
    EXPECT_EQ(ToStdString(skins.FindSkinName("Ailleurs")), "");

    String written;
    {
        // The inner block destroys the writer and its stream before the text is read, so nothing
        // can still be held back in them.
        BufferOutputStream output(written);
        XMLPropertyWriter writer(output, false);
        writer.BeginElement("form");
        skins.WriteSkinXML(writer, "bleu");
        skins.WriteSkinXML(writer, "Ailleurs");
        writer.EndElement();
    }
    const std::string text = ToStdString(written);
    EXPECT_NE(text.find("name=\"Bleu\""), std::string::npos) << text;
    EXPECT_NE(text.find("name=\"Ailleurs\""), std::string::npos) << text;

    const String page("<form><skin img=\"x.png\"><codehtml><![CDATA[<b>hi</b>]]></codehtml></skin><next/></form>");
    BufferInputStream input(page);
    XMLPropertyReader reader(input);
    ASSERT_TRUE(reader.ReadNode());
    ASSERT_TRUE(reader.EnterElement("form"));
    std::vector<std::string> seen;
    String inline_;
    // The end of the form is asked for on both sides of ReadNode, since it may be pending already
    // or come with the node just read.
    while (!reader.PopClosedElement() && reader.ReadNode() && !reader.PopClosedElement())
    {
        if (reader.GetStartName().IsEmpty())
            continue;
        seen.push_back(ToStdString(reader.GetStartName()));
        // For an element that is no skin, ReadSkinXML returns false and has to leave the reader
        // where it can go on.
        if (!skins.ReadSkinXML(reader, inline_))
            seen.back() += " (not a skin)";
        reader.SkipElement();
    }
    // "next" appears only if reading the inline skin stopped at its own end tag and did not
    // swallow the element after it.
    EXPECT_EQ(seen, (std::vector<std::string>{"skin", "next (not a skin)"}));
    EXPECT_NE(ToStdString(inline_).find("x.png"), std::string::npos) << ToStdString(inline_);
    EXPECT_NE(ToStdString(inline_).find("<b>hi</b>"), std::string::npos) << ToStdString(inline_);
}

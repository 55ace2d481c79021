/*
 * Runs Study's exports for views, forms, sheet lists and reports, and checks what they ask to be
 * written instead of real documents. The exports appear as text records in Sheets(study).exports,
 * the returned list is compared line by line, and a stub report module logs the office copy that
 * follows. Much of the state is process-wide: environment variables, program folder, message box
 * log, server mode, character set and translations. The fixture or the test that changes such a
 * value therefore puts it back. Records pile up during a test, so those with several exports clear
 * them in between.
 */
#include "study/Study.h"

#include "core/ServerMode.h"
#include "core/io/FileSystem.h"
#include "core/text/StdString.h"
#include "platform/sys/KnownFolders.h"
#include "platform/win/MessageBox.h"
#include "stats/hooks/Sample.h"
#include "study/exports/StudyExportSettings.h"
#include "survey/files/DBase.h"
#include "tests/study/files/StudyFileTestSupport.h"
#include "tests/study/StudyTestSupport.h"
#include "html/HtmlCharset.h"
#include "ui/texts/Translation.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

using namespace studytest;

namespace
{

// Registers itself as the export settings for as long as it lives. Both answers are read from the
// fields at the time of the call, so a test can change utf8 or cache between two exports.
class FakeExportSettings : public StudyExportSettings
{
public:
    FakeExportSettings() : installed(this) {}
    bool UsesOfficeUTF8() const override { return utf8; }
    String GetServerCacheFolder(const Study&) const override { return String(cache.c_str()); }
    bool utf8 = false;
    std::string cache;

private:
    // Declared last, so it is built after utf8 and cache and destroyed before them; the
    // registration does not outlive the values it gives access to.
    ScopedService<StudyExportSettings> installed;
};

// A program folder whose Modules folder holds the test report module as
// "QvnRpt.so" (or none), with the log of its calls.
class ReportModuleFolder
{
public:
    explicit ReportModuleFolder(bool withModule)
    {
        // One folder per test: the tests of a binary run in parallel processes.
        folder = std::filesystem::path(SUITE_OUTPUT_DIR) /
                 (std::string("office_program_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A module or log left by an earlier run has to go first: copy_file throws when its target
        // exists, and old lines in calls.txt would be taken for calls of this test.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder / "Modules");
        if (withModule)
            std::filesystem::copy_file(TEST_OFFICE_STUB, folder / "Modules" / "QvnRpt.so");
        log = (folder / "calls.txt").string();
        // The stub finds its log through the environment, so the variable must be set before the
        // first export that reaches the module.
        setenv("OFFICE_STUB_LOG", log.c_str(), 1);
        platform::SetProgramFolder(folder.string());
    }
    // Resets the globals to empty, not to their former values. When two of these objects live in
    // one test, the end of the inner one also ends the setup of the outer one.
    ~ReportModuleFolder()
    {
        platform::SetProgramFolder("");
        unsetenv("OFFICE_STUB_LOG");
        unsetenv("OFFICE_STUB_ANSWER");
    }
    std::string Calls() const { return ReadFileBytes(log); }

    std::filesystem::path folder;
    std::string log;
};

// Accepts the records marked; the base sample rejects the others.
class MarkedSample : public Sample
{
public:
    // Takes record indexes counted from 0, so {3} accepts the observation shown to the user as
    // number 4.
    MarkedSample(const Survey* survey, std::initializer_list<int> records) : Sample(survey, "", 0)
    {
        for (int record : records)
            SetAccepted(record, true);
    }
};

// Gives each test a study named etude with two views and one form. The sheets are declared before
// the study and so outlive it, which matters because the study's sheet list holds plain pointers
// to them.
class ObservationExportsTest : public ::testing::Test
{
protected:
    ObservationExportsTest()
    {
        platform::ClearMessageBoxLog();
        platform::SetMessageBoxEcho(false);
        // One digit per export, by position: kind 6, kind 5, kind 1 with switches 100, 101, 010
        // and 011, then kind 7. This value thus turns on the first four.
        shell.values.office = "1111000";
        const std::string folder =
            TestFolder((std::string("observation_exports_") + ::testing::UnitTest::GetInstance()->current_test_info()->name()).c_str());
        // The file name without its extension becomes the base name of the exports, hence the
        // "etude" in the expected records.
        study.path = File((folder + "/etude.hyp").c_str());
        study.SetDatabase(MakeDatabase((folder + "/etude.que").c_str()));
        Sheets(study).sheets = {&page, &form, &tables};
    }
    // Runs even when an ASSERT leaves the test early, so server mode does not stay on for a later
    // test in the same process.
    ~ObservationExportsTest() override
    {
        SetServerMode(false);
        platform::SetMessageBoxEcho(true);
    }
    std::vector<std::string> Messages() const
    {
        std::vector<std::string> texts;
        for (const platform::MessageBoxRecord& record : platform::GetMessageBoxLog())
            texts.push_back(record.text);
        return texts;
    }
    std::vector<std::string>& Exports() { return Sheets(study).exports; }

    StudyEnvironment environment;
    ShellValuesScope shell;
    DialogsScope dialogs;
    FakeExportSettings settings;
    ReportModuleFolder modules{true};
    Sheet page{"Page", false};
    Sheet form{"Saisie", true};
    Sheet tables{"Tableaux", false};
    Study study;
    const bool none[3] = {false, false, false};
};

} // namespace

TEST_F(ObservationExportsTest, KindsFollowTheOfficeSettingOrTheRequest)
{
    struct Case
    {
        // With -1 the office digits choose the exports; another value asks for that kind alone and
        // the digits are ignored.
        int kind;
        bool switches[3];
        const char* office;
        std::vector<std::string> written;
    };
    // A record reads sheet:kind|switches|base name|prefix|title|record|page, with -1 where no
    // record or page was chosen. The second switch adds "yes" to the base name and the third adds
    // "img", so 011 gives etudeyesimg. The last case shows that kind 1 with no switch set writes
    // nothing, even with all the digits on.
    const Case cases[] = {
        {-1, {false, false, false}, "1111000",
         {"Page:5|000|etude|||-1|-1", "Page:1|100|etude|||-1|-1", "Page:1|101|etudeimg|||-1|-1",
          "Page:6|000|etude|||-1|-1"}},
        {-1, {false, false, false}, "0000111",
         {"Page:1|011|etudeyesimg|||-1|-1", "Page:1|010|etudeyes|||-1|-1", "Page:7|000|etude|||-1|-1"}},
        {-1, {false, false, false}, "", {}},
        {1, {false, true, true}, "1111000", {"Page:1|011|etudeyesimg|||-1|-1"}},
        {7, {false, false, false}, "0", {"Page:7|000|etude|||-1|-1"}},
        {1, {false, false, false}, "1111111", {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.office);
        Exports().clear();
        shell.values.office = c.office;
        String list;
        study.ExportObservation(page, -1, c.kind, c.switches, list);
        std::vector<std::string> expected = c.written;
        std::vector<std::string> got = Exports();
        // Both sides are sorted because this test is about which exports are made; the order is
        // checked through the list in the next test.
        std::sort(expected.begin(), expected.end());
        std::sort(got.begin(), got.end());
        EXPECT_EQ(got, expected);
    }
}

TEST_F(ObservationExportsTest, TheListHasOneLabelledLinePerEntry)
{
    String list;
    study.ExportObservation(page, -1, -1, none, list);
    const std::string base = ToStdString(GetRunTempFolder()) + "/etude";
    // Each line is label=record;path without extension, closed by CR LF. Kind 6 has no label, and
    // its line then starts at the record, without an equals sign.
    EXPECT_EQ(ToStdString(list), "textes=Page:5|000|etude|||-1|-1;" + base + "\r\n" +
                             "html=Page:1|100|etude|||-1|-1;" + base + "\r\n" +
                             "htmlimg=Page:1|101|etudeimg|||-1|-1;" + base + "img\r\n" +
                             "Page:6|000|etude|||-1|-1;" + base + "\r\n");
    // The list went to the office copy beside the exports, mode 0 for a view.
    EXPECT_EQ(ReadFileBytes(base + ".txt"), ToStdString(list));
    // The stub logs one line per call: list file, study file, mode.
    EXPECT_EQ(modules.Calls(), base + ".txt|" + ToStdString(study.GetFilePath().ToUTF8()) + "|0\n");
    EXPECT_TRUE(Messages().empty());
}

TEST_F(ObservationExportsTest, ObservationRangesKeepWhatTheSamplesAccept)
{
    MarkedSample onlyFourth(study.GetSurvey(), {3});
    // The study keeps a plain pointer to this local sample, so it is set back to null before the
    // sample goes out of scope at the end of the test.
    study.globalSample = &onlyFourth;
    const bool html[3] = {true, false, false};
    String list;
    // Ranges count from 1 and include both ends: 3 to 5 means records 2, 3 and 4. The sample
    // accepts only record 3, which leaves observation 4, with prefix "4_" and record 3 in the
    // export.
    study.ExportObservations(form, true, {{3, 5}}, {}, 1, html, list);
    const std::string title = ToStdString(Literal("Observation n° 4 | "));
    EXPECT_EQ(Exports(), std::vector<std::string>{"Saisie:1|100|etude|4_|" + title + "|3|-1"});
    // Forms go to the office copy in mode 1.
    EXPECT_NE(modules.Calls().find("|1\n"), std::string::npos);

    // Without the samples flag every observation of the ranges, and pages by range.
    Exports().clear();
    // The sample is still set here, yet observation 5 is written, since the flag is false. Two
    // observations times pages 2 and 3 give four exports, with pages recorded from 0 as 1 and 2.
    // The range 9 to 12 is expected to add nothing.
    study.ExportObservations(form, false, {{4, 5}, {9, 12}}, {{2, 3}}, 1, html, list);
    EXPECT_EQ(Exports(), (std::vector<std::string>{
                             "Saisie:1|100|etude|4_|" + title + "|3|1",
                             "Saisie:1|100|etude|4_|" + title + "|3|2",
                             "Saisie:1|100|etude|5_|" + ToStdString(Literal("Observation n° 5 | ")) + "|4|1",
                             "Saisie:1|100|etude|5_|" + ToStdString(Literal("Observation n° 5 | ")) + "|4|2"}));
    study.globalSample = nullptr;
}

TEST_F(ObservationExportsTest, ObservationTitlesAreInTheSecondaryLanguage)
{
    const String table = GetRunTempFolder() + "/secondary.txt";
    // The temporary stream is closed at the end of this statement, so the table is complete on
    // disk before it is loaded. A line holds the source text, a tab and its translation, in UTF-8.
    std::ofstream(table.GetText(), std::ios::binary) << "Observation n\xC2\xB0\tRecord no.\n";
    LoadSecondaryTranslation("EN", table);
    const bool html[3] = {true, false, false};
    String list;
    study.ExportObservations(form, false, {{2, 2}}, {}, 1, html, list);
    // Translations are global, so they are reset before the check; the title was already built
    // during the export.
    ResetTranslations();
    EXPECT_EQ(Exports(), std::vector<std::string>{"Saisie:1|100|etude|2_|Record no. 2 | |1|-1"});
}

TEST_F(ObservationExportsTest, OneSheetOfAListIsWrittenByItsOwnWriters)
{
    String alone;
    study.ExportObservation(tables, -1, -1, none, alone);
    // Copied by value, because Exports() returns a reference to the vector that the next line
    // empties.
    const std::vector<std::string> own = Exports();
    Exports().clear();
    String listed;
    study.ExportSheetList({&tables}, -1, none, listed);
    EXPECT_EQ(Exports(), own);
    EXPECT_EQ(ToStdString(listed), ToStdString(alone));
    Exports().clear();
    // With two sheets the export becomes a single record that names both, instead of one record
    // per sheet.
    study.ExportSheetList({&page, &tables}, 6, none, listed);
    EXPECT_EQ(Exports(), std::vector<std::string>{"list,Page,Tableaux:6|000|etude|||-1|-1"});
}

TEST_F(ObservationExportsTest, TheCharacterSetIsUtf8OnlyDuringTheExport)
{
    SetHtmlCharset("windows-1252");
    settings.utf8 = true;
    String list;
    // The temporary array lives until the end of the full expression, so the pointer stays valid
    // throughout the call.
    study.ExportObservation(page, -1, 1, std::array<bool, 3>{true, false, false}.data(), list);
    // The set in force is noted while the sheet is being written; the next check shows the former
    // one is back after the call.
    EXPECT_EQ(Sheets(study).charsets, std::vector<std::string>{"UTF-8"});
    EXPECT_EQ(ToStdString(GetHtmlCharset()), "windows-1252");
    settings.utf8 = false;
    study.ExportObservation(page, -1, 1, std::array<bool, 3>{true, false, false}.data(), list);
    ASSERT_FALSE(Sheets(study).charsets.empty());
    EXPECT_EQ(Sheets(study).charsets.back(), "windows-1252");
}

TEST_F(ObservationExportsTest, InServerModeTheListIsOnlyReturned)
{
    const std::string cache = TestFolder("observation_exports_cache");
    settings.cache = cache;
    SetServerMode(true);
    String list;
    study.ExportObservation(page, -1, 6, none, list);
    ASSERT_EQ(Exports().size(), 1u);
    const std::string prefix = "Page:6|000|_";
    EXPECT_EQ(Exports()[0].rfind(prefix, 0), 0u) << Exports()[0];
    // Kind 6 has no label, so the list begins with the record itself and the semicolon stands
    // exactly at the record's length. The path after it lies in the cache folder, under a name
    // starting with an underscore.
    EXPECT_EQ(ToStdString(list).find(";" + cache + "/_"), Exports()[0].size());
    EXPECT_TRUE(std::filesystem::is_empty(cache));
    EXPECT_EQ(modules.Calls(), "");
    EXPECT_TRUE(Messages().empty());
}

TEST_F(ObservationExportsTest, TheOfficeCopyReportsWhatTheModuleAnswers)
{
    struct Case
    {
        const char* answer; // null: no module
        const char* message; // null: none
    };
    const std::string file = TestFolder("office_copy") + "/liste.txt";
    // Each failure says what failed.
    const std::string rtf = "Aucun programme n'ouvre les documents RTF : le document est à côté de " + file + ".";
    const std::string written = "Le document n'a pas pu être écrit à côté de " + file + ".";
    const std::string missing = "Le module de rapports QvnRpt est introuvable dans le dossier des modules.";
    const Case cases[] = {
        {nullptr, missing.c_str()},
        {"2", "Gestionnaire OLE non disponible."},
        {"3", rtf.c_str()},
        {"1", written.c_str()},
        {"5", "Le module de rapports a répondu 5."},
        {"0", nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.answer ? c.answer : "none");
        platform::ClearMessageBoxLog();
        // Uses the same folder as the fixture's module, as both are named after the test, and
        // wipes it on each pass. Its destructor also unsets the answer, so every case has to set
        // its own after this line.
        ReportModuleFolder folder(c.answer != nullptr);
        if (c.answer)
            setenv("OFFICE_STUB_ANSWER", c.answer, 1);
        EXPECT_EQ(study.SaveToOffice(file.c_str(), "html=a;b\r\n", 1), c.message == nullptr);
        // The list file is written before the module is called, so it is there even when the copy
        // fails.
        EXPECT_EQ(ReadFileBytes(file), "html=a;b\r\n");
        const std::string first = c.answer != nullptr && std::string(c.answer) == "2" ? ""
                                  : c.answer != nullptr && std::string(c.answer) == "3"
                                      ? "Application Office non disponible. "
                                      : "Echec de la copie vers Office. ";
        EXPECT_EQ(Messages(), c.message ? std::vector<std::string>{ToStdString(Literal((first + c.message).c_str()))}
                                        : std::vector<std::string>{});
        EXPECT_EQ(folder.Calls(), c.answer ? file + "|" + ToStdString(study.GetFilePath().ToUTF8()) + "|1\n" : "");
    }
    // A list file that cannot be written: the first message, no module call.
    platform::ClearMessageBoxLog();
    ReportModuleFolder folder(true);
    EXPECT_FALSE(study.SaveToOffice((TestFolder("office_copy") + "/none/liste.txt").c_str(), "x", 0));
    const std::string unwritten = TestFolder("office_copy") + "/none/liste.txt";
    EXPECT_EQ(Messages(), std::vector<std::string>{ToStdString(Literal(
                              ("Echec de la copie vers Office. La liste " + unwritten + " n'a pas pu être écrite.").c_str()))});
    EXPECT_EQ(folder.Calls(), "");
}

TEST_F(ObservationExportsTest, AReportIsWrittenOncePerProfileAsAList)
{
    for (const char* name : {"Hommes", "Femmes"})
    {
        auto* profile = new Profile();
        profile->SetName(name);
        profile->expression = "Q1 = 1";
        study.profiles.Add(profile);
    }
    // The second profile is made current so that the check below can tell a restored selection
    // from one left on the last profile exported.
    Profile* former = study.profiles[1];
    study.SetCurrentProfile(former);
    Report* report = study.AddReport();
    ASSERT_EQ(report->samplesMode, 1);
    String list;
    study.ExportReport(*report, 6, none, list);
    // Two profiles give three lists, numbered 1_ to 3_, so one pass is made beyond the profiles
    // themselves. The profile count below shows that this pass leaves nothing behind in the study.
    ASSERT_EQ(Exports().size(), 3u);
    for (int i = 0; i < 3; i++)
    {
        SCOPED_TRACE(i);
        const std::string& written = Exports()[static_cast<size_t>(i)];
        EXPECT_EQ(written.rfind("list,Page,Tableaux:6|000|etude|" + std::to_string(i + 1) + "_|", 0), 0u) << written;
        EXPECT_NE(written.find(" | |-1|-1"), std::string::npos) << written;
    }
    EXPECT_EQ(study.currentProfile, former);
    EXPECT_EQ(study.profiles.GetCount(), 2);

    // Without profiles, the report's sheets go as a sheet list.
    Exports().clear();
    report->samplesMode = 0;
    study.ExportReport(*report, 6, none, list);
    EXPECT_EQ(Exports(), std::vector<std::string>{"list,Page,Tableaux:6|000|etude|||-1|-1"});
}

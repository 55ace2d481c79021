/*
 * Checks which files saving a study leaves in a folder, what they contain and when the save is
 * refused. A fixture supplies a study with one sheet, and Prepare gives it a path and a database
 * in a test folder. The tests then choose the form through the path's extension and the xmlFormat
 * setting, call Save, and compare folder listings, raw bytes or a study loaded back. Failures are
 * provoked through the file system itself: a directory in the file's place, a size limit, an open
 * handle. Settings that belong to the whole process, such as the current folder, are put back
 * afterwards.
 */
#include "core/ProgramVersion.h"
#include "core/ServerMode.h"
#include "core/io/File.h"
#include "core/io/FileHandle.h"
#include "core/text/StdString.h"
#include "platform/win/MessageBox.h"
#include "study/Study.h"
#include "survey/files/DBase.h"
#include "tests/study/files/StudyFileTestSupport.h"
#include "tests/study/StudyTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <signal.h>
#include <sys/resource.h>

using namespace studytest;

namespace
{

// Lists one level only, directories included, as bare names. Comparing the result with an exact
// set therefore also catches stray files, such as a temporary one left behind.
std::set<std::string> ListNames(const std::string& folder)
{
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}


class StudySaveTest : public ::testing::Test
{
protected:
    StudySaveTest() { Sheets(study).sheets = {&page}; }

    // The study at folder/etude.<extension>; its database files exist when asked.
    void Prepare(const char* name, const char* extension, bool databaseFiles)
    {
        // Tests that compare the whole listing rely on this folder holding nothing else, so each
        // call needs a name of its own.
        folder = TestFolder(name);
        study.path = File((folder + "/etude." + extension).c_str());
        study.SetDatabase(MakeDatabase((folder + "/etude.que").c_str()));
        if (databaseFiles)
        {
            // A failed ASSERT returns from Prepare only; the calling test goes on with its next
            // line.
            ASSERT_TRUE(study.database->WriteQuestionnaireFile(study.database->GetFile(), true));
        }
    }

    StudyEnvironment environment;
    ShellValuesScope shell;
    // Declared before study and so destroyed after it: the study's sheet list holds a plain
    // pointer to this object.
    Sheet page{"Page", false};
    Study study;
    std::string folder;
};

} // namespace

TEST_F(StudySaveTest, KeyedStudyWithoutXMLSetting)
{
    Prepare("save_keyed", "hyp", false);
    ASSERT_TRUE(study.Save());
    // The xmlFormat setting is left untouched here, and the exact comparison shows that no .qvnx
    // or .qvnd appears.
    EXPECT_EQ(ListNames(folder), (std::set<std::string>{"etude.hyp", "etude.que", "etude.rep"}))
        << "the survey's files and the keyed form only";
}

// The .qvnx extension is enough to select the XML form, without the setting. The answers go to
// .qvnd, and no .hyp, .que or .rep is written beside it.
TEST_F(StudySaveTest, XMLStudyWithoutKeyedFileBeside)
{
    Prepare("save_xml", "qvnx", false);
    ASSERT_TRUE(study.Save());
    EXPECT_EQ(ListNames(folder), (std::set<std::string>{"etude.qvnx", "etude.qvnd"}));
}

TEST_F(StudySaveTest, XMLSettingWithDatabaseFilesWritesEveryForm)
{
    Prepare("save_both", "hyp", true);
    environment.settings.xmlFormat = true;
    ASSERT_TRUE(study.Save());
    const std::set<std::string> names = ListNames(folder);
    // Checks presence only, so further files in the folder do not fail the test.
    for (const char* name : {"etude.hyp", "etude.que", "etude.qvnx", "etude.qvnd"})
        EXPECT_TRUE(names.count(name)) << name;
}

TEST_F(StudySaveTest, StudyWithoutIdGetsOneInBothForms)
{
    Prepare("save_id", "hyp", true);
    environment.settings.xmlFormat = true;
    ASSERT_TRUE(study.id.IsEmpty());
    ASSERT_TRUE(study.Save());
    ASSERT_FALSE(study.id.IsEmpty());
    const std::string id = ToStdString(study.id);
    // The line breaks on both sides make the match cover a whole line, so a longer id or another
    // key ending in "ID" cannot pass.
    EXPECT_NE(ReadFileBytes(folder + "/etude.hyp").find("\r\nID=" + id + "\r\n"), std::string::npos);
    EXPECT_NE(ReadFileBytes(folder + "/etude.qvnx").find("<id>" + id + "</id>"), std::string::npos);
    // Both forms carry the program's version, which the study takes.
    const std::string version = ToStdString(GetFileVersion());
    // rfind with position 0 can match only at the start, so a result of 0 means the file begins
    // with the version line.
    EXPECT_EQ(ReadFileBytes(folder + "/etude.hyp").rfind("Version=" + version + "\r\n", 0), 0u);
    EXPECT_NE(ReadFileBytes(folder + "/etude.qvnx").find("<talvek version=\"" + version + "\">"), std::string::npos);
    EXPECT_EQ(ToStdString(study.version), version);
}

TEST_F(StudySaveTest, KeyedFileThatCannotBeCreatedStopsTheSave)
{
    Prepare("save_refused", "hyp", true);
    environment.settings.xmlFormat = true;
    // A directory under the file's name makes creating the keyed file fail. The missing .qvnx then
    // shows that the save stopped before the XML form.
    std::filesystem::create_directory(folder + "/etude.hyp");
    EXPECT_FALSE(study.Save());
    EXPECT_FALSE(std::filesystem::exists(folder + "/etude.qvnx"));
    EXPECT_TRUE(std::filesystem::is_directory(folder + "/etude.hyp"));
}

TEST_F(StudySaveTest, FailureWhileWritingLeavesTheFormerFile)
{
    folder = TestFolder("save_midway");
    study.path = File((folder + "/etude.hyp").c_str());
    const std::string former = "Version=5.0.0.1\r\nDonnées=\r\n";
    {
        std::ofstream out(folder + "/etude.hyp", std::ios::binary);
        out << former;
    }
    // These 4096 characters make the content exceed the 512-byte limit, so the failure comes
    // during writing rather than at opening.
    study.computeScript = String(std::string(4096, 'x').c_str());
    // The system refuses files above 512 bytes while the limit holds.
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // By default SIGXFSZ ends the process; when it is ignored, the oversized write returns an
    // error that Save can report.
    auto* previous = signal(SIGXFSZ, SIG_IGN);
    // Copying the old limits keeps the hard limit unchanged, which lets the soft limit be raised
    // again afterwards.
    rlimit small = saved;
    small.rlim_cur = 512;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    // The result is kept and checked later, so that the limit and the signal handler are restored
    // before any expectation runs or reads files.
    const bool saved_ok = study.Save();
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, previous);
    EXPECT_FALSE(saved_ok);
    EXPECT_EQ(ReadFileBytes(folder + "/etude.hyp"), former);
    EXPECT_EQ(ListNames(folder), (std::set<std::string>{"etude.hyp"}));
}

TEST_F(StudySaveTest, ProfilesGoToTheQuestionnaireFilters)
{
    Prepare("save_profiles", "hyp", false);
    auto* profile = new Profile();
    profile->SetName("Jeunes");
    profile->expression = "Age < 30";
    study.profiles.Add(profile);
    ASSERT_TRUE(study.Save());
    // The one profile arrives as one sample in the database header, while its name stays out of
    // the study file.
    ASSERT_EQ(study.database->GetHeader().samples.size(), 1u);
    EXPECT_EQ(ReadFileBytes(folder + "/etude.hyp").find("Jeunes"), std::string::npos);
}

TEST_F(StudySaveTest, SavedStudyLoadsBackInEitherForm)
{
    struct Case
    {
        const char* name;
        const char* extension;
    };
    for (const Case& c : {Case{"load_keyed", "hyp"}, Case{"load_xml", "qvnx"}})
    {
        SCOPED_TRACE(c.name);
        Study saved;
        Sheet view("Vue", false);
        Sheets(saved).sheets = {&view};
        const std::string where = TestFolder(c.name);
        saved.path = File((where + "/etude." + c.extension).c_str());
        saved.SetDatabase(MakeDatabase((where + "/etude.que").c_str()));
        saved.onlineName = "enligne";
        ASSERT_TRUE(saved.Save());
        // The saved study is still alive while the other opens the same files, so it gives up its
        // lock first.
        saved.database->Unlock();

        Study loaded;
        ASSERT_TRUE(loaded.Load(saved.path));
        EXPECT_EQ(ToStdString(loaded.id), ToStdString(saved.id));
        EXPECT_EQ(ToStdString(loaded.onlineName), "enligne");
        ASSERT_TRUE(loaded.database);
        EXPECT_EQ(loaded.database->GetQuestionCount(), 3);
        EXPECT_EQ(loaded.database->GetRecordCount(), 5);
        EXPECT_EQ(Sheets(loaded).GetCount(), 1);
    }
}

TEST_F(StudySaveTest, LoadRefusesWhatIsNoStudy)
{
    const std::string where = TestFolder("load_refused");
    // The temporary stream closes at the end of this statement, so the text is on disk before Load
    // reads it.
    std::ofstream(where + "/vide.hyp", std::ios::binary) << "rien";
    for (const std::string& name : {where + "/absent.hyp", where + "/vide.hyp"})
    {
        SCOPED_TRACE(name);
        Study loaded;
        EXPECT_FALSE(loaded.Load(File(name.c_str())));
    }
}

TEST_F(StudySaveTest, ProfilesBeyondTheFiltersAreSaidOnceOutsideServerMode)
{
    platform::SetMessageBoxEcho(false);
    for (bool server : {false, true})
    {
        SCOPED_TRACE(server);
        Prepare(server ? "save_many_server" : "save_many", "hyp", false);
        // Both passes share the fixture's study; without this the second would hold 514 profiles
        // instead of 257.
        study.profiles.RemoveAll();
        for (int i = 0; i < 257; i++)
        {
            auto* profile = new Profile();
            profile->expression = "Q1 = 1";
            study.profiles.Add(profile);
        }
        platform::ClearMessageBoxLog();
        SetServerMode(server);
        const bool ok = study.Save();
        // Reset before the assertions, because a failing ASSERT leaves the test and would keep
        // server mode on for later ones.
        SetServerMode(false);
        EXPECT_TRUE(ok);
        const std::vector<platform::MessageBoxRecord> log = platform::GetMessageBoxLog();
        ASSERT_EQ(log.size(), server ? 0u : 1u);
        if (!server)
        {
            // With 257 profiles and 2 reported as left over, 255 fit. One message gives the count
            // for them all.
            EXPECT_NE(log[0].text.find("2 strate(s)"), std::string::npos) << log[0].text;
        }
    }
    platform::SetMessageBoxEcho(true);
}

namespace
{

// Runs the test in a folder of its own, so that a file written to the
// current folder by mistake shows.
class CurrentFolderScope
{
public:
    explicit CurrentFolderScope(const std::string& folder) : former(std::filesystem::current_path())
    {
        std::filesystem::current_path(folder);
    }
    // Runs on early returns too, so a failed ASSERT does not leave later tests in this folder.
    ~CurrentFolderScope() { std::filesystem::current_path(former); }

private:
    std::filesystem::path former;
};

} // namespace

TEST_F(StudySaveTest, SurveyWithoutFilesGoesBesideTheStudy)
{
    const std::string current = TestFolder("save_current");
    CurrentFolderScope scope(current);
    for (bool xml : {false, true})
    {
        SCOPED_TRACE(xml);
        Prepare(xml ? "save_unnamed_xml" : "save_unnamed", "hyp", false);
        // Replaces the database from Prepare, which already had its file at etude.que; the path
        // checked after the save must thus come from Save itself.
        study.SetDatabase(MakeDatabase(""));
        environment.settings.xmlFormat = xml;
        ASSERT_TRUE(study.Save());
        EXPECT_EQ(ToStdString(study.database->GetFile()), folder + "/etude.que");
        // The XML form holds the answers in its own file; the keyed form
        // writes the survey's files.
        const std::set<std::string> expected =
            xml ? std::set<std::string>{"etude.hyp", "etude.qvnx", "etude.qvnd"}
                : std::set<std::string>{"etude.hyp", "etude.que", "etude.rep"};
        EXPECT_EQ(ListNames(folder), expected);
        if (xml)
            continue;
        // The study file names the survey as its own: the survey is read back.
        EXPECT_NE(ReadFileBytes(folder + "/etude.hyp").find(ToStdString(Literal("\r\nEnquête=\r\n"))),
                  std::string::npos);
        Study loaded;
        ASSERT_TRUE(loaded.Load(study.path));
        ASSERT_TRUE(loaded.database);
        EXPECT_EQ(loaded.database->GetQuestionCount(), 3);
    }
    EXPECT_TRUE(ListNames(current).empty());
}

TEST_F(StudySaveTest, StudyWithoutNameWritesNothing)
{
    const std::string current = TestFolder("save_nowhere");
    CurrentFolderScope scope(current);
    // The last two targets consist of an extension alone, which does not count as a name.
    for (const char* target : {"", ".hyp", ".qvnx"})
    {
        SCOPED_TRACE(target);
        study.path = File(target);
        study.SetDatabase(MakeDatabase(""));
        EXPECT_FALSE(study.Save());
        // A refused save must not give the database a file either.
        EXPECT_TRUE(study.database->GetFile().IsEmpty());
    }
    EXPECT_TRUE(ListNames(current).empty());
}

// The study file is replaced whole, yet a study that another program holds
// open is still refused, and stays as it was.
TEST_F(StudySaveTest, StudyHeldByAnotherProgramIsRefused)
{
    Prepare("save_held", "hyp", false);
    const std::string former = "Version=5.0.0.1\r\nDonnées=\r\n";
    std::ofstream(folder + "/etude.hyp", std::ios::binary) << former;
    FileHandle holder;
    // Opening for reading is enough to make Save refuse.
    ASSERT_TRUE(holder.OpenRead(String((folder + "/etude.hyp").c_str())));
    EXPECT_FALSE(study.Save());
    EXPECT_EQ(ReadFileBytes(folder + "/etude.hyp"), former);
    holder.Close();
    // The same study saves once the handle is closed, which shows that the handle caused the
    // refusal and that a refused save can be retried.
    EXPECT_TRUE(study.Save());
    EXPECT_NE(ReadFileBytes(folder + "/etude.hyp"), former);
}

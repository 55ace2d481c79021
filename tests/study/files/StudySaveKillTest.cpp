// A study save killed between any two of its renames: the survey it saved
// opens as one whole version, the former or the new, with its observations.
// The renames of this test program go through the wrapper below, which a
// child process arms to end itself at the rename it is told.
#include "core/io/File.h"
#include "core/io/FileHandle.h"
#include "survey/answers/LockFileRoutines.h"
#include "survey/answers/AnswerSet.h"
#include "core/io/DurableFile.h"
#include "study/Study.h"
#include "study/document/Document.h"
#include "survey/files/DBase.h"
#include "tests/study/document/DocumentCommandsSupport.h"
#include "tests/study/files/StudyFileTestSupport.h"
#include "tests/study/StudyTestSupport.h"
#include "tests/support/SurveyAnswers.h"
#include "tests/survey/SurveyFilesSupport.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdarg>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <random>
#include <fcntl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
int renamesBeforeKill = -1;
// Called before each rename, when set.
void (*beforeRename)() = nullptr;
} // namespace

namespace
{
// The form and the lock file watched at each open, when set: whether the lock
// file's content was held at that moment.
const char* openProbedForm = nullptr;
const char* openProbedLock = nullptr;
bool formOpened = false;
int opensAfterForm = 0;
int opensAfterFormUnderLock = 0;
bool LockContentHeld(const std::string& path);

void ProbeOpen(const char* path)
{
    if (openProbedForm == nullptr || path == nullptr)
        return;
    formOpened = formOpened || std::strcmp(path, openProbedForm) == 0;
    if (!formOpened || (std::strcmp(path, openProbedForm) != 0 && std::strcmp(path, openProbedLock) != 0))
        return;
    const char* probing = openProbedForm;
    openProbedForm = nullptr; // the probe's own open is not watched
    opensAfterForm++;
    opensAfterFormUnderLock += LockContentHeld(openProbedLock) ? 1 : 0;
    openProbedForm = probing;
}
} // namespace

extern "C" int open(const char* path, int flags, ...)
{
    mode_t mode = 0;
    if ((flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE)
    {
        va_list arguments;
        va_start(arguments, flags);
        mode = va_arg(arguments, mode_t);
        va_end(arguments);
    }
    ProbeOpen(path);
    return static_cast<int>(syscall(SYS_openat, AT_FDCWD, path, flags, mode));
}

extern "C" int rename(const char* from, const char* to)
{
    if (beforeRename != nullptr)
        beforeRename();
    if (renamesBeforeKill == 0)
        raise(SIGKILL);
    if (renamesBeforeKill > 0)
        renamesBeforeKill--;
    return static_cast<int>(syscall(SYS_renameat2, AT_FDCWD, from, AT_FDCWD, to, 0));
}

namespace
{

using namespace studytest;

struct SavedAnswers
{
    std::vector<double> numbers;
    std::vector<std::string> texts;
    bool operator==(const SavedAnswers&) const = default;
};

// With a wider layout, a closed question after the first two.
std::unique_ptr<DBase> Database(const std::string& que, const SavedAnswers& answers, bool wider = false)
{
    auto database = std::make_unique<DBase>(File(que.c_str()), "etude");
    database->SetDatabaseFile(File(que.c_str()));
    Question* n = AddQuestion(*database, TypeNumeric, "N");
    n->GetRecord().TypeNombre = 4;
    AddQuestion(*database, TypeText, "T");
    if (wider)
        AddQuestion(*database, TypeNumeric, "M")->GetRecord().TypeNombre = 8;
    database->SetRecordCount(static_cast<int>(answers.numbers.size()));
    for (int o = 0; o < static_cast<int>(answers.numbers.size()); o++)
    {
        database->GetQuestion(0)->SetNumericValue(o, answers.numbers[static_cast<std::size_t>(o)], -1);
        database->GetQuestion(1)->SetValueText(o, answers.texts[static_cast<std::size_t>(o)].c_str(), -1);
    }
    return database;
}

// What killed writers left beside the files: their temporaries (".<name>.XXXXXX").
std::vector<std::string> Temporaries(const std::string& folder)
{
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename().string()[0] == '.')
            left.push_back(entry.path().filename().string());
    return left;
}

SavedAnswers Opened(const std::string& que, int questions = 2)
{
    DBase db(File(que.c_str()), "etude");
    SavedAnswers v;
    if (!db.Open(0, false, nullptr) || db.GetQuestionCount() != questions)
        return v;
    for (int o = 0; o < db.GetRecordCount(); o++)
    {
        v.numbers.push_back(db.GetQuestion(0)->GetNumericValue(o, -1));
        v.texts.push_back(db.GetQuestion(1)->GetValueText(o, -1).GetText());
    }
    return v;
}

TEST(StudySaveKill, ASaveKilledAtEachRenameOpensOneWholeVersion)
{
    StudyEnvironment environment;
    ShellValuesScope shell;
    surveyfiles::RecordingPrompts prompts;
    const SavedAnswers older{{1, 2, 3}, {"un", "deux", "trois"}};
    const SavedAnswers newer{{10, 20, 30, 40}, {"dix", "vingt", "trente", "quarante"}};
    int kill = 0;
    for (bool killed = true; killed; kill++)
    {
        SCOPED_TRACE(kill);
        const std::string folder = TestFolder("save_kill");
        const std::string que = folder + "/etude.que";
        {
            Study study;
            study.path = File((folder + "/etude.hyp").c_str());
            study.SetDatabase(Database(que, older));
            ASSERT_TRUE(study.Save());
        }
        pid_t child = fork();
        if (child == 0)
        {
            Study study;
            study.path = File((folder + "/etude.hyp").c_str());
            study.SetDatabase(Database(que, newer));
            renamesBeforeKill = kill;
            _exit(study.Save() ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        killed = WIFSIGNALED(status);
        const SavedAnswers opened = Opened(que);
        EXPECT_TRUE(opened == older || opened == newer) << opened.numbers.size() << " observations";
        if (!killed)
        {
            EXPECT_EQ(opened, newer);
        }
        ASSERT_LT(kill, 10) << "a save of a few files";
    }
    EXPECT_GE(kill, 3) << "the questionnaire, the open answers and the answers were each renamed";
}

// The same when the save changes the questionnaire's layout (a question
// added): the questionnaire opens with the answers it was written with, the
// former pair or the new one, never the new questionnaire over the former
// answers (which it cannot read, and would open with no observation).
TEST(StudySaveKill, ASaveThatChangesTheLayoutOpensOneWholeVersionAtEachRename)
{
    StudyEnvironment environment;
    ShellValuesScope shell;
    const SavedAnswers older{{1, 2, 3}, {"un", "deux", "trois"}};
    const SavedAnswers newer{{10, 20, 30, 40}, {"dix", "vingt", "trente", "quarante"}};
    int kill = 0;
    for (bool killed = true; killed; kill++)
    {
        SCOPED_TRACE(kill);
        const std::string folder = TestFolder("save_kill_layout");
        const std::string que = folder + "/etude.que";
        {
            Study study;
            study.path = File((folder + "/etude.hyp").c_str());
            study.SetDatabase(Database(que, older));
            ASSERT_TRUE(study.Save());
        }
        pid_t child = fork();
        if (child == 0)
        {
            Study study;
            study.path = File((folder + "/etude.hyp").c_str());
            study.SetDatabase(Database(que, newer, true));
            renamesBeforeKill = kill;
            _exit(study.Save() ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        killed = WIFSIGNALED(status);
        surveyfiles::RecordingPrompts prompts;
        const SavedAnswers former = Opened(que, 2);
        const SavedAnswers opened = former.numbers.empty() ? Opened(que, 3) : former;
        EXPECT_TRUE(opened == older || opened == newer) << opened.numbers.size() << " observations";
        if (!killed)
        {
            EXPECT_EQ(opened, newer);
        }
        EXPECT_FALSE(File((que + ".old").c_str()).Exists()) << "nothing kept once a whole set is read";
        EXPECT_FALSE(File((folder + "/etude.ouv.old").c_str()).Exists());
        ASSERT_LT(kill, 10) << "a save of a few files";
    }
    EXPECT_GE(kill, 3);
}

// A study's save killed at each rename, opened from its study file: the
// study file read is the one of the save its answers come from (its online
// name tells them apart), never the other save's.
TEST(StudySaveKill, TheStudyFileOpensWithTheAnswersOfItsOwnSave)
{
    StudyEnvironment environment;
    ShellValuesScope shell;
    const SavedAnswers older{{1, 2, 3}, {"un", "deux", "trois"}};
    const SavedAnswers newer{{10, 20, 30, 40}, {"dix", "vingt", "trente", "quarante"}};
    Sheet view("Vue", false);
    int kill = 0;
    for (bool killed = true; killed; kill++)
    {
        SCOPED_TRACE(kill);
        const std::string folder = TestFolder("save_kill_study");
        const std::string hyp = folder + "/etude.hyp";
        {
            Study study;
            study.path = File(hyp.c_str());
            study.onlineName = "avant";
            Sheets(study).sheets = {&view};
            study.SetDatabase(Database(folder + "/etude.que", older));
            ASSERT_TRUE(study.Save());
            study.database->Unlock();
        }
        pid_t child = fork();
        if (child == 0)
        {
            Study study;
            study.path = File(hyp.c_str());
            study.onlineName = "apres";
            Sheets(study).sheets = {&view};
            study.SetDatabase(Database(folder + "/etude.que", newer));
            renamesBeforeKill = kill;
            _exit(study.Save() ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        killed = WIFSIGNALED(status);
        surveyfiles::RecordingPrompts prompts;
        Study loaded;
        ASSERT_TRUE(loaded.Load(File(hyp.c_str())));
        ASSERT_TRUE(loaded.database);
        SavedAnswers opened;
        for (int o = 0; o < loaded.database->GetRecordCount(); o++)
        {
            opened.numbers.push_back(loaded.database->GetQuestion(0)->GetNumericValue(o, -1));
            opened.texts.push_back(loaded.database->GetQuestion(1)->GetValueText(o, -1).GetText());
        }
        const std::string name = ToStdString(loaded.onlineName);
        EXPECT_TRUE((opened == older && name == "avant") || (opened == newer && name == "apres"))
            << opened.numbers.size() << " observations with the study file of \"" << name << "\"";
        if (!killed)
        {
            EXPECT_EQ(name, "apres");
        }
        loaded.database->Unlock();
        EXPECT_FALSE(File((hyp + ".old").c_str()).Exists()) << "nothing kept once a whole set is read";
        EXPECT_FALSE(File((folder + "/etude.que.old").c_str()).Exists());
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            EXPECT_NE(entry.path().filename().string().rfind(".etude.", 0), 0u)
                << entry.path() << ": a killed writer's file left after the opening";
        ASSERT_LT(kill, 12) << "a save of a few files";
    }
    EXPECT_GE(kill, 4) << "the questionnaire, the study file, the open answers and the answers were each renamed";
}

// What an XML study opens with: its form read back with its indexed answers
// (nothing when the form holds no questionnaire of that many questions).
SavedAnswers OpenedXML(const std::string& form, int questions)
{
    Study study;
    SavedAnswers v;
    if (!study.Load(File(form.c_str())) || !study.database || study.database->GetQuestionCount() != questions)
        return v;
    for (int o = 0; o < study.database->GetRecordCount(); o++)
    {
        v.numbers.push_back(study.database->GetQuestion(0)->GetNumericValue(o, -1));
        v.texts.push_back(study.database->GetQuestion(1)->GetValueText(o, -1).GetText());
    }
    return v;
}

// The XML form and its indexed answers, saved together, killed at each of
// their renames, with the layout kept and changed: the study opens with the
// form it was saved with and that form's answers, never the new form over the
// former answers; the form before kept beside goes once a whole set is read.
TEST(StudySaveKill, AnXMLStudysSaveKilledAtEachRenameOpensOneWholeVersion)
{
    StudyEnvironment environment;
    ShellValuesScope shell;
    const SavedAnswers older{{1, 2, 3}, {"un", "deux", "trois"}};
    const SavedAnswers newer{{10, 20, 30, 40}, {"dix", "vingt", "trente", "quarante"}};
    for (bool wider : {false, true})
    {
        int kill = 0;
        for (bool killed = true; killed; kill++)
        {
            SCOPED_TRACE(testing::Message() << "wider " << wider << ", kill " << kill);
            const std::string folder = TestFolder("xml_save_kill");
            const std::string form = folder + "/etude.qvnx";
            {
                Study study;
                study.path = File(form.c_str());
                study.SetDatabase(Database(folder + "/etude.que", older));
                ASSERT_TRUE(study.Save());
            }
            ASSERT_EQ(OpenedXML(form, 2), older);
            pid_t child = fork();
            if (child == 0)
            {
                Study study;
                study.path = File(form.c_str());
                study.SetDatabase(Database(folder + "/etude.que", newer, wider));
                renamesBeforeKill = kill;
                _exit(study.Save() ? 0 : 1);
            }
            int status = 0;
            ASSERT_EQ(waitpid(child, &status, 0), child);
            killed = WIFSIGNALED(status);
            surveyfiles::RecordingPrompts prompts;
            // The form before opens with the answers before only; the wider
            // form, with the new answers only.
            const SavedAnswers former = OpenedXML(form, 2);
            const SavedAnswers opened = wider && former.numbers.empty() ? OpenedXML(form, 3) : former;
            if (wider)
            {
                EXPECT_EQ(opened, former.numbers.empty() ? newer : older) << opened.numbers.size() << " observations";
            }
            EXPECT_TRUE(opened == older || opened == newer) << opened.numbers.size() << " observations";
            if (!killed)
            {
                EXPECT_EQ(WEXITSTATUS(status), 0);
                EXPECT_EQ(opened, newer);
            }
            EXPECT_FALSE(File((form + ".old").c_str()).Exists()) << "nothing kept once a whole set is read";
            EXPECT_FALSE(File((folder + "/etude.qvnd.old").c_str()).Exists());
            EXPECT_EQ(Temporaries(folder), std::vector<std::string>{}) << "a killed save's temporaries go at the opening";
            ASSERT_LT(kill, 10) << "a save of a few files";
        }
        EXPECT_GE(kill, 2) << "the form and the answers were each renamed";
    }
}

// Another live program stands in the middle of the XML study's save (the
// form before kept beside the new one, the answers not yet replaced): a load
// reads the files as they stand and settles nothing of that save; once that
// program is gone, a load settles what it left.
TEST(StudySaveKill, ALiveProgramsSaveUnderWayIsNotSettledByALoad)
{
    StudyEnvironment environment;
    ShellValuesScope shell;
    surveyfiles::RecordingPrompts prompts;
    const SavedAnswers older{{1, 2, 3}, {"un", "deux", "trois"}};
    const SavedAnswers newer{{10, 20, 30, 40}, {"dix", "vingt", "trente", "quarante"}};
    const std::string folder = TestFolder("xml_live_save");
    const std::string form = folder + "/etude.qvnx";
    const auto save = [&](const SavedAnswers& answers) {
        Study study;
        study.path = File(form.c_str());
        study.SetDatabase(Database(folder + "/etude.que", answers));
        EXPECT_TRUE(study.Save());
        study.database->Unlock();
    };
    save(newer);
    const std::string newForm = ReadFileBytes(form);
    save(older);
    answer_set::KeepQuestionnaireAside(File(form.c_str()), File((folder + "/etude.qvnd").c_str()));
    ASSERT_TRUE(WriteFileDurably(String(form.c_str()), newForm.data(), newForm.size()));
    const std::string lock = folder + "/etude.lck";
    {
        std::ofstream(lock, std::ios::binary) << std::string("\x02\x01", 2);
        lock_file::Holder other;
        ASSERT_TRUE(other.Take(File(lock.c_str())));
        (void)OpenedXML(form, 2);
        EXPECT_TRUE(File((form + ".old").c_str()).Exists()) << "the live program's kept form stays";
    }
    EXPECT_EQ(OpenedXML(form, 2), older) << "the program gone, the form before is taken back with its answers";
    EXPECT_FALSE(File((form + ".old").c_str()).Exists());
}

// Whether the two bytes of content of the lock file at path are locked by
// some open file description (this probe's own is a fresh one).
bool LockContentHeld(const std::string& path)
{
    const int fd = open(path.c_str(), O_RDWR);
    if (fd < 0)
        return false;
    struct flock probe{};
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET;
    probe.l_start = 0;
    probe.l_len = 2;
    const bool held = fcntl(fd, F_OFD_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
    close(fd);
    return held;
}

std::string lockProbed;
int renamesProbed = 0;
int renamesUnderLock = 0;

void ProbeLockAtRename()
{
    renamesProbed++;
    renamesUnderLock += LockContentHeld(lockProbed) ? 1 : 0;
}

// A load settles what a killed XML save left (the form before kept beside the
// new one) with the survey's lock file held, so that no program takes the
// survey for a save of its own meanwhile; where that lock cannot be had (a
// program in the middle of taking it), the files are left as they stand. The
// lock file made for the settle does not stay.
TEST(StudySaveKill, ALoadSettlesAKilledSaveUnderTheSurveysLock)
{
    StudyEnvironment environment;
    ShellValuesScope shell;
    surveyfiles::RecordingPrompts prompts;
    const SavedAnswers older{{1, 2, 3}, {"un", "deux", "trois"}};
    const SavedAnswers newer{{10, 20, 30, 40}, {"dix", "vingt", "trente", "quarante"}};
    for (bool lockBusy : {false, true})
    {
        SCOPED_TRACE(lockBusy ? "lock busy" : "lock free");
        const std::string folder = TestFolder(lockBusy ? "xml_settle_busy" : "xml_settle_lock");
        const std::string form = folder + "/etude.qvnx";
        const auto save = [&](const SavedAnswers& answers) {
            Study study;
            study.path = File(form.c_str());
            study.SetDatabase(Database(folder + "/etude.que", answers));
            EXPECT_TRUE(study.Save());
            study.database->Unlock();
        };
        save(newer);
        const std::string newForm = ReadFileBytes(form);
        save(older);
        answer_set::KeepQuestionnaireAside(File(form.c_str()), File((folder + "/etude.qvnd").c_str()));
        ASSERT_TRUE(WriteFileDurably(String(form.c_str()), newForm.data(), newForm.size()));
        lockProbed = folder + "/etude.lck";
        ASSERT_FALSE(File(lockProbed.c_str()).Exists());
        if (lockBusy)
        {
            FileHandle other;
            unsigned char bytes[2];
            int got = 0;
            ASSERT_TRUE(lock_file::OpenAndRead(other, File(lockProbed.c_str()), bytes, got));
            (void)OpenedXML(form, 2);
            EXPECT_TRUE(File((form + ".old").c_str()).Exists()) << "nothing settled while the lock is taken";
            other.Close();
            (void)File(lockProbed.c_str()).Delete();
            continue;
        }
        renamesProbed = renamesUnderLock = 0;
        beforeRename = &ProbeLockAtRename;
        const SavedAnswers opened = OpenedXML(form, 2);
        beforeRename = nullptr;
        EXPECT_EQ(opened, older) << "the form before is taken back with its answers";
        EXPECT_FALSE(File((form + ".old").c_str()).Exists());
        EXPECT_GT(renamesProbed, 0) << "the kept form was put back";
        EXPECT_EQ(renamesUnderLock, renamesProbed) << "every rename of the settle ran under the lock";
        EXPECT_FALSE(File(lockProbed.c_str()).Exists()) << "the settle's lock file is gone";
    }
}

// A load that settled a killed XML save reads the form, and the survey counts
// itself in, under the lock it settled with: from the form's read to the
// survey's own mark, every open of the form and of the lock file finds the
// lock file's content held, so no program's save comes between them.
TEST(StudySaveKill, ALoadReadsTheFormAndLocksTheSurveyUnderTheLockItSettledWith)
{
    StudyEnvironment environment;
    ShellValuesScope shell;
    surveyfiles::RecordingPrompts prompts;
    const SavedAnswers older{{1, 2, 3}, {"un", "deux", "trois"}};
    const SavedAnswers newer{{10, 20, 30, 40}, {"dix", "vingt", "trente", "quarante"}};
    shell.values.openMode = 1;
    for (bool killedSave : {true, false})
    {
        SCOPED_TRACE(killedSave ? "a killed save to settle" : "nothing to settle");
        const std::string folder = TestFolder(killedSave ? "xml_read_locked" : "xml_read_plain");
        const std::string form = folder + "/etude.qvnx";
        const std::string lock = folder + "/etude.lck";
        const auto save = [&](const SavedAnswers& answers) {
            Study study;
            study.path = File(form.c_str());
            study.SetDatabase(Database(folder + "/etude.que", answers));
            EXPECT_TRUE(study.Save());
            study.database->Unlock();
        };
        save(newer);
        const std::string newForm = ReadFileBytes(form);
        save(older);
        if (killedSave)
        {
            answer_set::KeepQuestionnaireAside(File(form.c_str()), File((folder + "/etude.qvnd").c_str()));
            ASSERT_TRUE(WriteFileDurably(String(form.c_str()), newForm.data(), newForm.size()));
        }
        {
            Study study;
            formOpened = false;
            opensAfterForm = opensAfterFormUnderLock = 0;
            openProbedLock = lock.c_str();
            openProbedForm = form.c_str();
            const bool loaded = study.Load(File(form.c_str()));
            openProbedForm = nullptr;
            ASSERT_TRUE(loaded);
            ASSERT_TRUE(study.database);
            EXPECT_EQ(study.database->GetRecordCount(), 3) << "the form before, with its answers";
            const std::string counted = ReadFileBytes(lock);
            EXPECT_EQ(counted, std::string("\x01\x01", 2)) << "the survey counted itself in, shared";
            EXPECT_GE(opensAfterForm, 2) << "the form read, then the survey's mark taken";
            EXPECT_EQ(opensAfterFormUnderLock, opensAfterForm) << "a window without the lock";
        }
        EXPECT_FALSE(File(lock.c_str()).Exists()) << "the survey closed, its lock file goes";
        EXPECT_FALSE(File((form + ".old").c_str()).Exists());
    }
}

// A save killed while it kept its set aside, the answers and the study file
// kept but not yet the questionnaire (or killed while it dropped them, the
// questionnaire's gone first): the survey opens as it stands, and the kept
// files, which alone mean nothing, go with that opening.
TEST(StudySaveKill, FilesKeptWithoutTheirQuestionnaireGoAtTheOpening)
{
    StudyEnvironment environment;
    ShellValuesScope shell;
    surveyfiles::RecordingPrompts prompts;
    const SavedAnswers older{{1, 2, 3}, {"un", "deux", "trois"}};
    const std::string folder = TestFolder("kept_alone");
    const std::string que = folder + "/etude.que";
    {
        Study study;
        study.path = File((folder + "/etude.hyp").c_str());
        study.SetDatabase(Database(que, older));
        ASSERT_TRUE(study.Save());
    }
    for (const char* name : {"/etude.rep", "/etude.hyp"})
        ASSERT_EQ(link((folder + name).c_str(), (folder + name + ".old").c_str()), 0);
    EXPECT_EQ(Opened(que), older);
    for (const char* kept : {"/etude.rep.old", "/etude.hyp.old"})
        EXPECT_FALSE(File((folder + kept).c_str()).Exists()) << kept;
    EXPECT_TRUE(File((folder + "/etude.hyp").c_str()).Exists());
}

// Kills at random moments of a study save that changes the layout: every
// opening is the former survey or the new one, whole, and leaves nothing kept
// nor any killed writer's file. Long: run by name.
TEST(StudySaveKill, DISABLED_RandomKillsOfASaveOpenWhole)
{
    StudyEnvironment environment;
    ShellValuesScope shell;
    const SavedAnswers older{{1, 2, 3}, {"un", "deux", "trois"}};
    const SavedAnswers newer{{10, 20, 30, 40}, {"dix", "vingt", "trente", "quarante"}};
    std::mt19937 random(147);
    int former = 0;
    for (int round = 0; round < 200; round++)
    {
        SCOPED_TRACE(round);
        const std::string folder = TestFolder("save_random_kill");
        const std::string que = folder + "/etude.que";
        {
            Study study;
            study.path = File((folder + "/etude.hyp").c_str());
            study.SetDatabase(Database(que, older));
            ASSERT_TRUE(study.Save());
        }
        pid_t child = fork();
        if (child == 0)
        {
            Study study;
            study.path = File((folder + "/etude.hyp").c_str());
            study.SetDatabase(Database(que, newer, true));
            _exit(study.Save() ? 0 : 1);
        }
        const struct timespec pause{0, static_cast<long>(random() % 15000) * 1000L};
        nanosleep(&pause, nullptr);
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        surveyfiles::RecordingPrompts prompts;
        const SavedAnswers two = Opened(que, 2);
        const SavedAnswers opened = two.numbers.empty() ? Opened(que, 3) : two;
        EXPECT_TRUE(opened == older || opened == newer) << opened.numbers.size() << " observations";
        former += opened == older ? 1 : 0;
        for (const char* kept : {"/etude.que.old", "/etude.rep.old", "/etude.ouv.old", "/etude.hyp.old"})
            EXPECT_FALSE(File((folder + kept).c_str()).Exists()) << kept;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            EXPECT_NE(entry.path().filename().string().rfind(".etude.", 0), 0u)
                << entry.path() << ": a killed writer's file left after the opening";
    }
    RecordProperty("openedAsBefore", former);
}

// The program's own opening of an XML study (its document) settles what a
// killed save left, under the survey's lock, as the server's loading does:
// the form before is taken back over the answers it was saved with, and the
// survey counts itself in through that same hold.
TEST(StudySaveKill, TheDocumentOpensAKilledXMLSaveAsTheVersionBefore)
{
    StudyEnvironment environment;
    ShellValuesScope shell;
    DialogsScope dialogs;
    FakeDocumentShell documentShell;
    surveyfiles::RecordingPrompts prompts;
    shell.values.openMode = 1;
    const SavedAnswers older{{1, 2, 3}, {"un", "deux", "trois"}};
    const SavedAnswers newer{{10, 20, 30, 40}, {"dix", "vingt", "trente", "quarante"}};
    const std::string folder = TestFolder("document_settle");
    const std::string form = folder + "/etude.qvnx";
    const std::string lock = folder + "/etude.lck";
    const auto save = [&](const SavedAnswers& answers) {
        Study saved;
        saved.path = File(form.c_str());
        saved.SetDatabase(Database(folder + "/etude.que", answers));
        EXPECT_TRUE(saved.Save());
        saved.database->Unlock();
    };
    save(newer);
    const std::string newForm = ReadFileBytes(form);
    save(older);
    // Killed once the form was placed, before its answers.
    answer_set::KeepQuestionnaireAside(File(form.c_str()), File((folder + "/etude.qvnd").c_str()));
    ASSERT_TRUE(WriteFileDurably(String(form.c_str()), newForm.data(), newForm.size()));
    {
        Document document;
        formOpened = false;
        opensAfterForm = opensAfterFormUnderLock = 0;
        openProbedLock = lock.c_str();
        openProbedForm = form.c_str();
        const bool opened = document.OnOpenDocument(form);
        openProbedForm = nullptr;
        ASSERT_TRUE(opened);
        ASSERT_TRUE(document.database);
        EXPECT_EQ(document.database->GetRecordCount(), 3) << "the form before, with its answers";
        EXPECT_FALSE(File((form + ".old").c_str()).Exists());
        EXPECT_EQ(ReadFileBytes(lock), std::string("\x01\x01", 2)) << "the survey counted itself in, shared";
        EXPECT_GE(opensAfterForm, 2) << "the form read, then the survey's mark taken";
        EXPECT_EQ(opensAfterFormUnderLock, opensAfterForm) << "a window without the lock";
    }
    EXPECT_FALSE(File(lock.c_str()).Exists()) << "the document closed, its lock file goes";
}

// The study server's save of one observation (not deferred to the journal:
// a page's fields posted in the study's own view, a linked study's record),
// killed at each of its renames: the observation opens as before it, whole,
// or saved, never its new texts over its old record nor no observation at all.
TEST(StudySaveKill, AnObservationSavedOnItsOwnKilledAtEachRenameOpensOneWholeVersion)
{
    StudyEnvironment environment;
    ShellValuesScope shell;
    const SavedAnswers older{{1, 2, 3}, {"un", "deux", "trois"}};
    const SavedAnswers edited{{1, 22, 3}, {"un", "vingt-deux", "trois"}};
    int kill = 0;
    for (bool killed = true; killed; kill++)
    {
        SCOPED_TRACE(kill);
        const std::string folder = TestFolder("record_kill");
        const std::string que = folder + "/etude.que";
        {
            Study study;
            study.path = File((folder + "/etude.hyp").c_str());
            study.SetDatabase(Database(que, older));
            ASSERT_TRUE(study.Save());
        }
        pid_t child = fork();
        if (child == 0)
        {
            Study study;
            study.path = File((folder + "/etude.hyp").c_str());
            study.SetDatabase(Database(que, edited));
            renamesBeforeKill = kill;
            _exit(study.SaveRecord(1, 255, true, false, false, 0, nullptr) ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        killed = WIFSIGNALED(status);
        surveyfiles::RecordingPrompts prompts;
        const SavedAnswers opened = Opened(que);
        EXPECT_EQ(opened, killed ? older : edited) << opened.numbers.size() << " observations";
        if (!killed)
        {
            EXPECT_EQ(WEXITSTATUS(status), 0);
        }
        EXPECT_FALSE(File((folder + "/etude.rep.undo").c_str()).Exists());
        ASSERT_LT(kill, 10) << "a save of a few files";
    }
    EXPECT_GE(kill, 3) << "the kept record and the open answers were each renamed";
}

} // namespace

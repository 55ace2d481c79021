/*
 * Checks the lock file that keeps users of a survey apart. It holds two bytes, the mode (1 shared,
 * 2 exclusive) and the number of users. The count alone does not decide: users that have ended
 * without releasing are left out before a request is judged. Since this depends on live processes,
 * several tests fork children that take the lock, and then compare the file's exact bytes after
 * each grant, refusal and release.
 */
#include "survey/answers/AnswersFile.h"

#include "survey/Survey.h"
#include "tests/survey/SurveyFilesSupport.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <sys/wait.h>
#include <unistd.h>

using surveyfiles::ReadBytes;
using surveyfiles::TempFolder;
using surveyfiles::WriteBytes;

namespace
{

// The braces make a two-character string of mode and count. With parentheses the same arguments
// would mean one character repeated.
std::string Bytes(int mode, int count)
{
    return std::string{static_cast<char>(mode), static_cast<char>(count)};
}

// Takes the lock in a child process and reports whether it was granted.
bool LockInChild(const File& file, int mode, bool takeOver, bool release)
{
    // A separate process is needed so that the lock can be lost by the process ending, not just by
    // Unlock.
    pid_t child = fork();
    if (child == 0)
    {
        Survey s;
        bool granted = s.LockFile(file, mode, takeOver);
        if (release)
            s.Unlock();
        // _exit runs no destructor, so without release the child ends with its count still in the
        // file; destroying the Survey would have released the lock.
        _exit(granted ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Follows the count through joins and leaves. The third child finds 2 in the file but one live
// user, so it joins as the second and its release brings the count back to 1.
TEST(LockFile, SharedThenExclusiveBetweenProcesses)
{
    TempFolder dir;
    File file(dir.File("s.que").c_str());
    std::string lock = dir.File("s.lck");
    Survey a;
    ASSERT_TRUE(a.LockFile(file, 1, false));
    EXPECT_EQ(ReadBytes(lock), Bytes(1, 1));
    EXPECT_TRUE(LockInChild(file, 1, false, false)); // joins and ends without leaving
    EXPECT_EQ(ReadBytes(lock), Bytes(1, 2));
    EXPECT_FALSE(LockInChild(file, 2, false, false));
    // Taking over does not override a shared lock that a live user holds.
    EXPECT_FALSE(LockInChild(file, 2, true, false));
    EXPECT_EQ(ReadBytes(lock), Bytes(1, 2)) << "a refusal writes nothing";
    EXPECT_TRUE(LockInChild(file, 1, false, true)); // joins and leaves again
    EXPECT_EQ(ReadBytes(lock), Bytes(1, 1)) << "the ended child no longer counts";
    a.Unlock();
    EXPECT_TRUE(a.lockPath.IsEmpty());
    EXPECT_FALSE(File(lock.c_str()).Exists()) << "the last live user takes the file away";
    EXPECT_TRUE(LockInChild(file, 2, false, false));
    EXPECT_EQ(ReadBytes(lock), Bytes(2, 1));
}

// A holder that stays open until it is told to end, in a process of its own.
class HolderProcess
{
public:
    // Returns once the child has tried to take the lock and reported the outcome through the pipe,
    // so the test can look at the file without a race.
    HolderProcess(const File& file, int mode)
    {
        int ready[2];
        if (pipe(ready) != 0)
            std::abort();
        child = fork();
        if (child == 0)
        {
            close(ready[0]);
            Survey s;
            const char granted = s.LockFile(file, mode, false) ? 'y' : 'n';
            (void)!write(ready[1], &granted, 1);
            // The child keeps the lock until a signal arrives. Neither SIGTERM nor SIGKILL leads
            // to an Unlock here, so its bytes stay in the file.
            pause();
            _exit(0);
        }
        // The parent must close its copy of the write end: if the child died before reporting,
        // read would otherwise wait forever instead of seeing the end of the pipe.
        close(ready[1]);
        char granted = 0;
        held = read(ready[0], &granted, 1) == 1 && granted == 'y';
        close(ready[0]);
    }
    ~HolderProcess() { End(SIGTERM); }
    // Ends the child and waits until it is gone, so that it no longer counts as live when the call
    // returns. Setting child to -1 makes the destructor's second call harmless.
    void End(int signal)
    {
        // A pid of -1 must not reach kill, which would signal every process it is permitted to.
        if (child <= 0)
            return;
        kill(child, signal);
        waitpid(child, nullptr, 0);
        child = -1;
    }
    bool held = false;

private:
    pid_t child = -1;
};

// A program killed while it held the survey leaves its bytes behind, but not
// its mark: the next user takes the stale lock over; a live holder still keeps
// others out.
TEST(LockFile, AKilledHoldersLockIsTakenOverALiveOnesIsNot)
{
    TempFolder dir;
    File file(dir.File("k.que").c_str());
    std::string lock = dir.File("k.lck");
    for (int mode : {2, 1})
    {
        SCOPED_TRACE(mode);
        // Swaps the modes: 2 gives 1 and 1 gives 2.
        const int other = 3 - mode;
        HolderProcess holder(file, mode);
        ASSERT_TRUE(holder.held);
        EXPECT_EQ(ReadBytes(lock), Bytes(mode, 1));
        {
            Survey s;
            EXPECT_FALSE(s.LockFile(file, other, false)) << "the holder lives";
            EXPECT_FALSE(s.LockFile(file, 2, false)) << "the holder lives";
        }
        holder.End(SIGKILL);
        EXPECT_EQ(ReadBytes(lock), Bytes(mode, 1)) << "the killed program's bytes stay";
        Survey next;
        // Granted without asking to take over, since no live user stands behind the bytes.
        ASSERT_TRUE(next.LockFile(file, 2, false));
        EXPECT_EQ(ReadBytes(lock), Bytes(2, 1));
        next.Unlock();
        EXPECT_FALSE(File(lock.c_str()).Exists());
    }
}

// The lock file a killed study server left: the next open takes it over.
TEST(LockFile, TheFileOfAKilledServerDoesNotKeepTheNextOpenOut)
{
    TempFolder dir;
    File file(dir.File("e.que").c_str());
    WriteBytes(dir.File("e.lck"), ReadBytes(std::string(SUITE_FIXTURES_DIR) + "/hostile/study-stale-lock-after-kill.lck"));
    ASSERT_EQ(ReadBytes(dir.File("e.lck")), Bytes(2, 1));
    Survey s;
    ASSERT_TRUE(s.LockFile(file, 2, false));
    EXPECT_EQ(ReadBytes(dir.File("e.lck")), Bytes(2, 1));
}

// Counts above the live holders are cut to them before the rule applies.
TEST(LockFile, CountsOfUsersGoneAreDropped)
{
    // The file claims the count in before, while live users really hold it. For example 9 claimed
    // with 2 live is cut to 2, and a shared request makes it 3. The refused exclusive request
    // leaves the 9 as it is, because a refusal writes nothing.
    struct Case
    {
        std::string before;
        int live;
        int mode;
        bool granted;
        std::string after;
    } cases[] = {
        {Bytes(2, 1), 0, 2, true, Bytes(2, 1)},
        {Bytes(2, 1), 0, 1, true, Bytes(1, 1)},
        {Bytes(1, 9), 0, 2, true, Bytes(2, 1)},
        {Bytes(1, 9), 2, 1, true, Bytes(1, 3)},
        {Bytes(1, 9), 2, 2, false, Bytes(1, 9)},
        {Bytes(1, 255), 3, 1, true, Bytes(1, 4)},
    };
    TempFolder dir;
    File file(dir.File("g.que").c_str());
    int n = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(n++);
        auto live = surveyfiles::LiveLockUsers(dir.File("g.lck"), Bytes(c.before[0], c.live));
        // Written after the live users are set up, so the file shows the inflated count when the
        // request comes.
        WriteBytes(dir.File("g.lck"), c.before);
        Survey s;
        EXPECT_EQ(s.LockFile(file, c.mode, false), c.granted);
        EXPECT_EQ(ReadBytes(dir.File("g.lck")), c.after);
    }
}

TEST(LockFile, RequestsAgainstExistingBytes)
{
    // Here the users counted in the file are live. Taking over works for an exclusive request on
    // an exclusive lock and resets the count, so 3 becomes 1. A file of one byte is refused even
    // then, a count of 0 is free whatever the mode byte, and 255 refuses another user because the
    // count has to fit in one byte.
    struct Case
    {
        std::string before;
        int mode;
        bool takeOver;
        bool granted;
        std::string after;
    } cases[] = {
        {"", 2, false, true, Bytes(2, 1)},
        {std::string(1, '\1'), 1, false, false, std::string(1, '\1')},
        {std::string(1, '\2'), 2, true, false, std::string(1, '\2')},
        {Bytes(2, 1), 2, false, false, Bytes(2, 1)},
        {Bytes(2, 1), 2, true, true, Bytes(2, 1)},
        {Bytes(2, 3), 2, true, true, Bytes(2, 1)},
        {Bytes(2, 1), 1, true, false, Bytes(2, 1)},
        {Bytes(7, 0), 1, false, true, Bytes(1, 1)},
        {Bytes(1, 254), 1, false, true, Bytes(1, 255)},
        {Bytes(1, 255), 1, false, false, Bytes(1, 255)},
    };
    TempFolder dir;
    File file(dir.File("b.que").c_str());
    int n = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(n++);
        auto others = surveyfiles::LiveLockUsers(dir.File("b.lck"), c.before);
        Survey s;
        EXPECT_EQ(s.LockFile(file, c.mode, c.takeOver), c.granted);
        EXPECT_EQ(ReadBytes(dir.File("b.lck")), c.after);
        // lockPath is set by a grant and stays empty after a refusal, so a refused survey has
        // nothing to release.
        EXPECT_EQ(s.lockPath.IsEmpty(), !c.granted);
    }
}

TEST(LockFile, AClearedSurveyReleasesItsLock)
{
    TempFolder dir;
    File file(dir.File("c.que").c_str());
    {
        Survey s;
        ASSERT_TRUE(s.LockFile(file, 1, false));
        s.Clear();
        EXPECT_TRUE(s.lockPath.IsEmpty());
        // The last user gone, the file goes too.
        EXPECT_FALSE(File(dir.File("c.lck").c_str()).Exists());
        // Locked again so that leaving the scope shows the destructor releasing it as Clear did.
        ASSERT_TRUE(s.LockFile(file, 1, false));
        EXPECT_EQ(ReadBytes(dir.File("c.lck")), Bytes(1, 1));
    }
    EXPECT_FALSE(File(dir.File("c.lck").c_str()).Exists());
}

// Mode 0 asks for no lock: it is granted and no lock file appears.
TEST(LockFile, ModeZeroTouchesNothing)
{
    TempFolder dir;
    Survey s;
    EXPECT_TRUE(s.LockFile(File(dir.File("z.que").c_str()), 0, false));
    EXPECT_FALSE(File(dir.File("z.lck").c_str()).Exists());
}

TEST(LockFile, ReleaseNeverGoesBelowZeroNorTouchesARecreatedFile)
{
    TempFolder dir;
    File file(dir.File("r.que").c_str());
    std::string lock = dir.File("r.lck");
    Survey a;
    Survey b;
    ASSERT_TRUE(a.LockFile(file, 2, false));
    // The takeover leaves the count at 1 although a and b both believe they hold the lock, so the
    // release by a already removes the file.
    ASSERT_TRUE(b.LockFile(file, 2, true));
    a.Unlock();
    EXPECT_FALSE(File(lock.c_str()).Exists());
    b.Unlock(); // its file is gone: the release creates none
    EXPECT_FALSE(File(lock.c_str()).Exists());

    Survey c;
    ASSERT_TRUE(c.LockFile(file, 1, false));
    // Another user deletes the lock file and opens afresh.
    ASSERT_EQ(unlink(lock.c_str()), 0);
    Survey d;
    ASSERT_TRUE(d.LockFile(file, 1, false));
    // The path is the same but the file is now the one d created. Lowering its count for c would
    // bring it to 0 and take the lock away from d.
    c.Unlock();
    EXPECT_EQ(ReadBytes(lock), Bytes(1, 1));
    d.Unlock();
    EXPECT_FALSE(File(lock.c_str()).Exists());
}

} // namespace

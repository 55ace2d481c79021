#include "core/io/DurableFile.h"

#include "core/io/FileHandle.h"
#include "core/text/String.h"
#include "tests/core/io/ScratchFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/syscall.h>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
// When set, every lock of a whole file in this program first runs a sweep of
// the leftovers of sweptPath: a sweep at the moment a writer takes the lock of
// its temporary file, the last moment before it is held.
const char* sweptPath = nullptr;
int sweptAtLock = 0;
} // namespace

int flock(int fd, int operation) noexcept
{
    if (sweptPath != nullptr)
    {
        const char* path = sweptPath;
        sweptPath = nullptr; // the sweep's own locks run no sweep
        sweptAtLock += RemoveDeadTemporaries(String(path));
        sweptPath = path;
    }
    return static_cast<int>(syscall(SYS_flock, fd, operation));
}

namespace
{

std::string Read(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

int EntryCount(const std::string& folder)
{
    int n = 0;
    DIR* dir = opendir(folder.c_str());
    while (dirent* e = readdir(dir))
        n += e->d_name[0] != '.' || (e->d_name[1] != 0 && e->d_name[1] != '.') ? 1 : 0;
    closedir(dir);
    return n;
}

TEST(DurableFile, ReplacesTheWholeFileAndLeavesNoTemporary)
{
    ScratchFolder dir;
    std::string path = (dir / "a.rep");
    ASSERT_TRUE(WriteFileDurably(String(path.c_str()), "old", 3));
    chmod(path.c_str(), 0640);
    DurableFileWriter writer;
    ASSERT_TRUE(writer.Open(String(path.c_str())));
    ASSERT_TRUE(writer.Write("new ", 4));
    ASSERT_TRUE(writer.Write("content", 7));
    // Until the commit the old file stands as it was.
    EXPECT_EQ(Read(path), "old");
    ASSERT_TRUE(writer.WriteAt(0, "N", 1));
    EXPECT_EQ(writer.GetSize(), 11);
    ASSERT_TRUE(writer.Commit());
    EXPECT_EQ(Read(path), "New content");
    struct stat info;
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
    EXPECT_EQ(EntryCount(dir / "."), 1);
}

TEST(DurableFile, FailuresLeaveTheOldFile)
{
    struct Case
    {
        const char* what;
        bool commit;
        bool badWrite;
    } cases[] = {{"discarded", false, false}, {"write past the end", true, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ScratchFolder dir;
        std::string path = (dir / "b.que");
        ASSERT_TRUE(WriteFileDurably(String(path.c_str()), "keep", 4));
        {
            DurableFileWriter writer;
            ASSERT_TRUE(writer.Open(String(path.c_str())));
            ASSERT_TRUE(writer.Write("lost", 4));
            if (c.badWrite)
            {
                EXPECT_FALSE(writer.WriteAt(100, "x", 1));
            }
            if (c.commit)
            {
                EXPECT_FALSE(writer.Commit());
            }
        }
        EXPECT_EQ(Read(path), "keep");
        EXPECT_EQ(EntryCount(dir / "."), 1);
    }
    // A folder that does not exist: nothing is made anywhere.
    ScratchFolder dir;
    EXPECT_FALSE(WriteFileDurably(String((dir / "none/c.rep").c_str()), "x", 1));
}

TEST(DurableFile, AppendsGoAfterTheOldContentAndMakeAMissingFile)
{
    struct Case
    {
        const char* what;
        const char* name;
        const char* before; // null: no file yet
        const char* added;
        bool appended;
        const char* after; // null: no file afterwards
    } cases[] = {
        {"after the old content", "a.txt", "old\n", "new\n", true, "old\nnew\n"},
        {"a missing file is made", "b.txt", nullptr, "first\n", true, "first\n"},
        {"nothing added to an empty file", "c.txt", "", "", true, ""},
        {"a folder that does not exist", "none/d.txt", nullptr, "x", false, nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ScratchFolder dir;
        const std::string path = dir / c.name;
        if (c.before != nullptr)
        {
            ASSERT_TRUE(WriteFileDurably(String(path.c_str()), c.before, std::strlen(c.before)));
        }
        EXPECT_EQ(AppendFileDurably(String(path.c_str()), c.added, std::strlen(c.added)), c.appended);
        struct stat info;
        EXPECT_EQ(stat(path.c_str(), &info) == 0, c.after != nullptr);
        if (c.after != nullptr)
        {
            EXPECT_EQ(Read(path), c.after);
        }
        EXPECT_EQ(EntryCount(dir / "."), c.after != nullptr ? 1 : 0);
    }
    // A system path goes as it is: its UTF-8 name is not read as the program's.
    ScratchFolder dir;
    const std::string native = dir / "caf\xC3\xA9.dic";
    ASSERT_TRUE(AppendNativeFileDurably(native, "mot\n", 4));
    ASSERT_TRUE(AppendNativeFileDurably(native, "autre\n", 6));
    EXPECT_EQ(Read(native), "mot\nautre\n");
    EXPECT_EQ(EntryCount(dir / "."), 1);
}

TEST(DurableFile, AHolderOfTheFileRefusesTheWriter)
{
    ScratchFolder dir;
    std::string path = (dir / "held.rep");
    ASSERT_TRUE(WriteFileDurably(String(path.c_str()), "held", 4));
    FileHandle holder;
    ASSERT_TRUE(holder.OpenRead(String(path.c_str())));
    DurableFileWriter writer;
    EXPECT_FALSE(writer.Open(String(path.c_str()), 0));
    EXPECT_EQ(writer.GetLastError(), EBUSY);
    holder.Close();
    EXPECT_TRUE(WriteFileDurably(String(path.c_str()), "free", 4, 0));
    EXPECT_EQ(Read(path), "free");
}

TEST(DurableFile, TheProgramRewritesAFileItHoldsItself)
{
    ScratchFolder dir;
    std::string path = (dir / "own.rep");
    ASSERT_TRUE(WriteFileDurably(String(path.c_str()), "old", 3));
    FileHandle holder;
    ASSERT_TRUE(holder.OpenRead(String(path.c_str())));
    DurableFileWriter writer;
    ASSERT_TRUE(writer.OpenUnlocked(String(path.c_str())));
    ASSERT_TRUE(writer.Write("new content", 11));
    EXPECT_EQ(Read(path), "old");
    ASSERT_TRUE(writer.Commit());
    EXPECT_EQ(Read(path), "new content");
    EXPECT_EQ(EntryCount(dir / "."), 1);
}

TEST(DurableFile, ALinkKeepsPointingAtTheReplacedFile)
{
    ScratchFolder dir;
    std::string real = (dir / "real.que");
    std::string link = (dir / "link.que");
    ASSERT_TRUE(WriteFileDurably(String(real.c_str()), "1", 1));
    ASSERT_EQ(symlink(real.c_str(), link.c_str()), 0);
    ASSERT_TRUE(WriteFileDurably(String(link.c_str()), "2", 1));
    struct stat info;
    ASSERT_EQ(lstat(link.c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    EXPECT_EQ(Read(real), "2");
}

// A sweep just before a writer locks its temporary file finds nothing of the
// writer's: the file has no name until it is held, and the commit puts the
// new content in place.
TEST(DurableFile, ASweepWhileAWriterStartsLeavesItsTemporaryFile)
{
    ScratchFolder dir;
    const int probe = open((dir / ".").c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (probe < 0)
        GTEST_SKIP() << "this file system makes no file without a name";
    close(probe);
    const std::string path = dir / "a.rep";
    ASSERT_TRUE(WriteFileDurably(String(path.c_str()), "old", 3));
    DurableFileWriter writer;
    sweptAtLock = 0;
    sweptPath = path.c_str();
    const bool opened = writer.Open(String(path.c_str()));
    sweptPath = nullptr;
    ASSERT_TRUE(opened);
    EXPECT_EQ(sweptAtLock, 0) << "the sweep took the live writer's file";
    EXPECT_EQ(EntryCount(dir / "."), 2) << "the file and the writer's";
    EXPECT_EQ(RemoveDeadTemporaries(String(path.c_str())), 0) << "held once named";
    ASSERT_TRUE(writer.Write("new", 3));
    ASSERT_TRUE(writer.Commit());
    EXPECT_EQ(Read(path), "new");
    EXPECT_EQ(EntryCount(dir / "."), 1);
}

} // namespace

TEST(DurableFile, ASystemPathIsTakenAsItIs)
{
    // A UTF-8 name that the program's own character set cannot hold.
    ScratchFolder dir;
    std::string path = dir / "\xD0\xB6urnal.txt";
    ASSERT_TRUE(WriteNativeFileDurably(path, "abc", 3));
    EXPECT_EQ(Read(path), "abc");
    EXPECT_EQ(EntryCount(dir / "."), 1);
}

namespace
{

// Writers of a.rep killed before their commit in children; one live writer
// in this process: a sweep takes the killed ones' files, not the live one's
// nor a file of another name.
TEST(DurableFile, ASweepRemovesWhatKilledWritersLeftAndNothingALiveWriterHolds)
{
    ScratchFolder dir;
    const std::string path = dir / "a.rep";
    ASSERT_TRUE(WriteFileDurably(String(path.c_str()), "old", 3));
    for (int k = 0; k < 3; k++)
    {
        const pid_t child = fork();
        if (child == 0)
        {
            DurableFileWriter writer;
            if (writer.Open(String(path.c_str())) && writer.Write("half", 4))
                raise(SIGKILL);
            _exit(1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));
    }
    const std::string other = dir / ".a.repx.AbCdEf";
    std::ofstream(other) << "not a leftover of a.rep";
    ASSERT_EQ(EntryCount(dir / "."), 5);
    DurableFileWriter live;
    ASSERT_TRUE(live.Open(String(path.c_str())));
    ASSERT_TRUE(live.Write("new", 3));
    EXPECT_EQ(RemoveDeadTemporaries(String(path.c_str())), 3);
    EXPECT_EQ(EntryCount(dir / "."), 3) << "the file, the other name, the live writer's";
    ASSERT_TRUE(live.Commit());
    EXPECT_EQ(Read(path), "new");
    EXPECT_EQ(RemoveDeadTemporaries(String(path.c_str())), 0);
    EXPECT_EQ(EntryCount(dir / "."), 2);
}

} // namespace

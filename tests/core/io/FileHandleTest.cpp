/*
 * Tests a file handle on real files in a scratch folder: reading, writing, sharing, waiting for
 * another process and reporting errors. A failed open or seek puts the handle into a failed state
 * in which reads, writes and size queries return zero or false, until it is closed or opened anew.
 * Readers share a file while a writer needs it alone; the tests of waiting fork a child that holds
 * the file, and measure the time the open takes.
 */
#include "core/io/FileHandle.h"

#include "core/time/DateTime.h"
#include "tests/core/io/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace
{
String PathOf(const std::string& text)
{
    return String(text.c_str());
}

// A second process that holds the file exclusively for the given time. The
// constructor returns once the child holds it.
class ExclusiveHolder
{
public:
    ExclusiveHolder(const std::string& path, int milliseconds)
    {
        int ready[2];
        if (pipe(ready) != 0)
            return;
        child = fork();
        if (child == 0)
        {
            close(ready[0]);
            FileHandle handle;
            // Opens with no waiting and reports the result as one byte through the pipe; the
            // parent blocks on that byte, so held is settled before the constructor returns.
            char ok = handle.OpenReadWrite(PathOf(path), 0) ? 1 : 0;
            if (write(ready[1], &ok, 1) != 1)
                _exit(2);
            usleep(static_cast<useconds_t>(milliseconds) * 1000);
            _exit(0);
        }
        // Without closing its own write end, the parent would wait forever if the child died
        // before writing: the pipe would never reach end of file.
        close(ready[1]);
        char ok = 0;
        held = read(ready[0], &ok, 1) == 1 && ok == 1;
        close(ready[0]);
    }
    ~ExclusiveHolder()
    {
        // The check matters when pipe or fork failed: kill with -1 would signal every process this
        // one may signal. Killing also ends a long hold early, and waitpid reaps the child.
        if (child > 0)
        {
            kill(child, SIGKILL);
            waitpid(child, nullptr, 0);
        }
    }

    bool held = false;

private:
    pid_t child = -1;
};

double SecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}
}

TEST(FileHandleTest, ReadWriteSeekAndSize)
{
    ScratchFolder folder;
    String path = PathOf(folder / "f.bin");
    FileHandle handle;
    ASSERT_TRUE(handle.Create(path));
    EXPECT_TRUE(handle.WriteAll("01234", 5));
    EXPECT_EQ(handle.Write("56789", 5), 5);
    EXPECT_EQ(handle.GetPosition(), 10);
    EXPECT_EQ(handle.GetSize(), 10);
    EXPECT_EQ(handle.Seek(4), 4);
    char buffer[8] = {};
    handle.Close();
    ASSERT_TRUE(handle.OpenRead(path));
    EXPECT_EQ(handle.Seek(4), 4);
    // From position 4 of 10 bytes a request for 8 yields the 6 left. The next read gives 0, which
    // is end of file and no failure.
    EXPECT_EQ(handle.Read(buffer, 8), 6);
    EXPECT_EQ(std::string(buffer, 6), "456789");
    EXPECT_EQ(handle.Read(buffer, 8), 0);
    EXPECT_FALSE(handle.HasFailed());
}

TEST(FileHandleTest, ReadAllTakesTheWholeFileFromItsStart)
{
    ScratchFolder folder;
    String path = PathOf(folder / "f.bin");
    FileHandle handle;
    ASSERT_TRUE(handle.Create(path));
    // The literal is split after \0 because the digits behind it would be taken into the octal
    // escape: \056 is a single character.
    ASSERT_TRUE(handle.WriteAll("0123\0" "56789", 10));
    handle.Close();

    ASSERT_TRUE(handle.OpenRead(path));
    char c;
    // Moves the position to 1, so that ReadAll has to go back to the start by itself.
    EXPECT_EQ(handle.Read(&c, 1), 1);
    std::string text = "left over";
    ASSERT_TRUE(handle.ReadAll(text));
    EXPECT_EQ(text, std::string("0123\0" "56789", 10));
    std::vector<char> bytes;
    ASSERT_TRUE(handle.ReadAll(bytes));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), text);

    // A file above the limit is refused, and so is a failed handle.
    text = "left over";
    // Ten bytes exceed the limit of nine. The output is emptied on refusal, so no stale text is
    // left.
    EXPECT_FALSE(handle.ReadAll(text, 9));
    EXPECT_TRUE(text.empty());
    EXPECT_EQ(handle.Seek(-1), -1);
    text = "left over";
    EXPECT_FALSE(handle.ReadAll(text));
    EXPECT_TRUE(text.empty());
    handle.Close();

    ASSERT_TRUE(handle.Create(PathOf(folder / "empty")));
    text = "left over";
    EXPECT_TRUE(handle.ReadAll(text));
    EXPECT_TRUE(text.empty());
}

TEST(FileHandleTest, FailureIsStickyUntilClose)
{
    ScratchFolder folder;
    FileHandle handle;
    EXPECT_FALSE(handle.OpenRead(PathOf(folder / "missing"), 1));
    EXPECT_TRUE(handle.HasFailed());
    EXPECT_EQ(handle.GetLastError(), ENOENT);
    char c;
    EXPECT_EQ(handle.Read(&c, 1), 0);
    EXPECT_EQ(handle.Write("x", 1), 0);
    EXPECT_EQ(handle.GetSize(), 0);

    // A new open clears the failure even without a Close in between.
    ASSERT_TRUE(handle.Create(PathOf(folder / "f")));
    EXPECT_EQ(handle.Write("abc", 3), 3);
    EXPECT_EQ(handle.Seek(-1), -1);
    EXPECT_TRUE(handle.HasFailed());
    EXPECT_EQ(handle.Write("d", 1), 0);
    EXPECT_FALSE(handle.WriteAll("d", 1));
    EXPECT_EQ(handle.GetSize(), 0);
    EXPECT_EQ(handle.GetPosition(), 0);
    handle.Close();
    EXPECT_FALSE(handle.HasFailed());
    EXPECT_EQ(ScratchFolder::ReadAll(folder / "f"), "abc");
}

TEST(FileHandleTest, DirectoriesDoNotOpen)
{
    ScratchFolder folder;
    FileHandle handle;
    EXPECT_FALSE(handle.OpenRead(PathOf(folder.path), 1));
    // A plain open for reading succeeds on a directory, so the handle has to refuse it itself.
    EXPECT_EQ(handle.GetLastError(), EISDIR);
}

TEST(FileHandleTest, SharingBetweenHandlesOfOneProcess)
{
    ScratchFolder folder;
    String path = PathOf(folder.Write("shared.txt", "kept"));
    FileHandle reader1;
    FileHandle reader2;
    ASSERT_TRUE(reader1.OpenRead(path, 0));
    EXPECT_TRUE(reader2.OpenRead(path, 0)) << "readers share the file";

    // A writer is refused while someone reads, and a refused Create empties nothing.
    FileHandle writer;
    // The hold has to be obtained before the file is emptied; truncating while opening would
    // destroy the readers' content.
    EXPECT_FALSE(writer.Create(path, 0));
    EXPECT_EQ(writer.GetLastError(), EBUSY);
    EXPECT_EQ(ScratchFolder::ReadAll(folder / "shared.txt"), "kept");
    EXPECT_FALSE(writer.OpenReadWrite(path, 0));

    reader1.Close();
    reader2.Close();
    ASSERT_TRUE(writer.OpenReadWrite(path, 0));
    EXPECT_FALSE(reader1.OpenRead(path, 0)) << "an exclusive holder refuses readers";
    writer.Close();
    EXPECT_TRUE(reader1.OpenRead(path, 0));
}

TEST(FileHandleTest, OpenWaitsForAShortHoldByAnotherProcess)
{
    ScratchFolder folder;
    std::string path = folder.Write("held.rep", "data");
    ExclusiveHolder holder(path, 1000);
    ASSERT_TRUE(holder.held);
    auto start = std::chrono::steady_clock::now();
    FileHandle handle;
    EXPECT_TRUE(handle.OpenRead(PathOf(path), 1));
    // The clock starts after the child has the file, so a little less than 1000 ms remains; 0.5
    // leaves room for that.
    EXPECT_GE(SecondsSince(start), 0.5) << "the open must have waited for the holder";
    char buffer[4];
    EXPECT_EQ(handle.Read(buffer, 4), 4);
}

TEST(FileHandleTest, OpenGivesUpAfterAboutFourSeconds)
{
    ScratchFolder folder;
    std::string path = folder.Write("held.rep", "data");
    ExclusiveHolder holder(path, 10000);
    ASSERT_TRUE(holder.held);
    auto start = std::chrono::steady_clock::now();
    FileHandle handle;
    EXPECT_FALSE(handle.OpenRead(PathOf(path), 1));
    double waited = SecondsSince(start);
    EXPECT_GE(waited, 4.0);
    // Below the child's ten-second hold, so the open must have ended by giving up and not because
    // the file came free.
    EXPECT_LT(waited, 9.5);
    EXPECT_TRUE(handle.HasFailed());
    EXPECT_EQ(handle.GetLastError(), EBUSY);
    char c;
    EXPECT_EQ(handle.Read(&c, 1), 0);
}

TEST(FileHandleTest, ModificationTimeInLocalTime)
{
    ScratchFolder folder;
    std::string path = folder.Write("t.txt", "x");
    std::tm local{};
    // tm_year counts from 1900 and tm_mon from 0, so month 6 is July, which DateTime gives as 7.
    local.tm_year = 2023 - 1900;
    local.tm_mon = 6;
    local.tm_mday = 14;
    local.tm_hour = 9;
    local.tm_min = 30;
    local.tm_sec = 15;
    // -1 lets mktime work out whether daylight saving time applies on that date.
    local.tm_isdst = -1;
    timespec times[2] = {{mktime(&local), 0}, {mktime(&local), 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    FileHandle handle;
    ASSERT_TRUE(handle.OpenRead(PathOf(path)));
    DateTime modified = handle.GetModificationTime();
    EXPECT_EQ(modified.year, 2023);
    EXPECT_EQ(modified.month, 7);
    EXPECT_EQ(modified.day, 14);
    EXPECT_EQ(modified.hour, 9);
    EXPECT_EQ(modified.minute, 30);
    EXPECT_EQ(modified.second, 15);
}

/*
 * Writes pattern files, maps them with MappedFile and compares the mapped bytes with what was
 * written, also after the file has been truncated under the mapping. Bus errors that do not come
 * from a mapping need a process whose signal state is still fresh, so one test forks and executes
 * this same program with an environment variable set. In that process a namespace-scope
 * initializer runs the probe before main and ends it, and the exit code is the sole result the
 * parent reads.
 */
#include "core/io/MappedFile.h"

#include "core/text/String.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
std::string OutputPath(const std::string& name)
{
    std::filesystem::path folder = std::filesystem::path(SUITE_OUTPUT_DIR) / "mapped-file";
    std::filesystem::create_directories(folder);
    return (folder / name).string();
}

std::string WriteFile(const std::string& name, const std::string& bytes)
{
    std::string path = OutputPath(name);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    return path;
}

// Bytes that differ from page to page and from zero.
std::string Pattern(std::size_t size)
{
    std::string bytes(size, '\0');
    // A byte depends on its offset and on its 4096-byte block: offset 0 gives 'a', offset 4096
    // gives (28672 + 1) % 26 = 21, so 'v'. A page mapped in the wrong place therefore shows up in
    // a comparison.
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>('a' + (i * 7 + i / 4096) % 26);
    return bytes;
}

std::string Contents(const MappedFile& file)
{
    return std::string(reinterpret_cast<const char*>(file.GetData()), file.GetSize());
}

// Must stay above probeStarted: variables at namespace scope in one source file are initialized in
// order, and RunProbe reads page during that initialization.
const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));

// The probe runs in a fresh copy of this program, started by the test below,
// before any mapping could have installed the bus error handler: a handler
// installed first must still get the faults that are not in a mapping.
constexpr const char* probeVariable = "MAPPED_FILE_PROBE";

// The kernel gives a positive si_code for a real memory fault, while raise gives one of zero or
// less. _exit may be called from a signal handler, which exit may not.
void ProbeHandler(int, siginfo_t* info, void*)
{
    // 42 for the raised signal, 43 for a fault in the mapping.
    _exit(info->si_code <= 0 ? 42 : 43);
}

// Exit codes 2 to 5 name the step that went wrong; 42 and 43 come from ProbeHandler. The handler
// has to be installed before the first Map, because the probe is about a handler that was there
// earlier.
[[noreturn]] void RunProbe(const char* path)
{
    struct sigaction action = {};
    action.sa_sigaction = ProbeHandler;
    action.sa_flags = SA_SIGINFO;
    sigemptyset(&action.sa_mask);
    sigaction(SIGBUS, &action, nullptr);
    // Before main, a descriptor rather than a path (whose text type may not
    // be ready yet).
    const int descriptor = open(path, O_RDONLY);
    MappedFile file;
    if (descriptor < 0 || file.Map(descriptor) != 0 || file.GetSize() < 2 * page)
        _exit(2);
    // The mapping is read after this close, so it must not depend on the descriptor staying open.
    close(descriptor);
    // With no bytes left in the file, reading the second page below is a genuine fault and not a
    // plain read.
    if (truncate(path, 0) != 0)
        _exit(3);
    // A fault inside the mapping is handled there and never reaches the probe's handler.
    volatile std::uint8_t byte = file.GetData()[page];
    if (byte != 0 || !file.IsCut())
        _exit(4);
    // This signal belongs to no mapping and should be passed on to ProbeHandler, which exits with
    // 42. Code 5 means that raise returned.
    raise(SIGBUS);
    _exit(5);
}

// In an ordinary run the variable is unset and this is just false. When it is set, RunProbe does
// not return, so main and the tests are never reached.
[[maybe_unused]] const bool probeStarted = [] {
    if (const char* path = std::getenv(probeVariable))
        RunProbe(path);
    return false;
}();
} // namespace

TEST(MappedFileTest, ReadsTheBytesOfAFile)
{
    struct Case
    {
        const char* name;
        std::size_t size;
    };
    const Case cases[] = {{"one-byte", 1}, {"one-page", page}, {"page-and-a-bit", page + 17},
                          {"many-pages", 40 * page + 3}};
    for (const Case& row : cases)
    {
        SCOPED_TRACE(row.name);
        std::string bytes = Pattern(row.size);
        MappedFile file;
        ASSERT_EQ(file.Open(String(WriteFile(row.name, bytes).c_str())), 0);
        EXPECT_TRUE(file.IsOpen());
        EXPECT_EQ(Contents(file), bytes);
        EXPECT_FALSE(file.IsCut());
    }
}

TEST(MappedFileTest, AnEmptyFileMapsToNoBytes)
{
    MappedFile file;
    ASSERT_EQ(file.Open(String(WriteFile("empty", "").c_str())), 0);
    EXPECT_TRUE(file.IsOpen());
    EXPECT_EQ(file.GetSize(), 0u);
    EXPECT_FALSE(file.IsCut());
    // Ranges that reach past an empty mapping must be accepted; returning without a crash is the
    // whole check.
    file.Release(0, 100);
    file.FaultIn(0, 100);
}

TEST(MappedFileTest, WhatCannotBeMappedGivesTheSystemError)
{
    struct Case
    {
        const char* name;
        std::string path;
        int error;
    };
    const Case cases[] = {{"missing", OutputPath("no-such-file"), ENOENT},
                          {"folder", std::filesystem::path(OutputPath("x")).parent_path().string(), EISDIR}};
    for (const Case& row : cases)
    {
        SCOPED_TRACE(row.name);
        MappedFile file;
        EXPECT_EQ(file.Open(String(row.path.c_str())), row.error);
        EXPECT_FALSE(file.IsOpen());
        EXPECT_EQ(file.GetSize(), 0u);
    }
}

TEST(MappedFileTest, AFileCutUnderTheMappingReadsZerosPastItsNewEnd)
{
    struct Case
    {
        const char* name;
        std::size_t kept; // bytes left by the cut
    };
    // With 4096-byte pages "mid-page" keeps 4196 bytes: offsets 4196 to 8191 share the last page
    // the file still has, while those from 8192 on lie on pages wholly past its end.
    const Case cases[] = {{"to-nothing", 0}, {"mid-page", page + 100}, {"on-a-page", 3 * page}};
    for (const Case& row : cases)
    {
        SCOPED_TRACE(row.name);
        const std::string bytes = Pattern(8 * page + 5);
        const std::string path = WriteFile(std::string("cut-") + row.name, bytes);
        MappedFile file;
        ASSERT_EQ(file.Open(String(path.c_str())), 0);
        ASSERT_EQ(truncate(path.c_str(), static_cast<off_t>(row.kept)), 0);
        // What the cut kept reads as before; the rest of the last kept page
        // and everything after it reads zeros.
        std::string expected = bytes.substr(0, row.kept) + std::string(bytes.size() - row.kept, '\0');
        EXPECT_EQ(Contents(file), expected);
        EXPECT_TRUE(file.IsCut());
    }
}

TEST(MappedFileTest, ReleasedAndFaultedInPagesReadTheSameBytes)
{
    const std::string bytes = Pattern(20 * page + 9);
    MappedFile file;
    ASSERT_EQ(file.Open(String(WriteFile("released", bytes).c_str())), 0);
    file.FaultIn(0, bytes.size());
    EXPECT_EQ(Contents(file), bytes);
    // Neither release starts on a page boundary, and the bytes must read the same whichever pages
    // were given up.
    file.Release(3, 10 * page);
    file.Release(15 * page + 1, bytes.size());
    EXPECT_EQ(Contents(file), bytes);
    EXPECT_FALSE(file.IsCut());
}

TEST(MappedFileTest, AMovedMappingStaysGuarded)
{
    const std::string bytes = Pattern(4 * page);
    const std::string path = WriteFile("moved", bytes);
    MappedFile first;
    ASSERT_EQ(first.Open(String(path.c_str())), 0);
    MappedFile second(std::move(first));
    EXPECT_FALSE(first.IsOpen());
    // The cut comes after the move, so the fault has to be matched to second and not to the
    // emptied first.
    ASSERT_EQ(truncate(path.c_str(), static_cast<off_t>(page)), 0);
    EXPECT_EQ(Contents(second), bytes.substr(0, page) + std::string(3 * page, '\0'));
    EXPECT_TRUE(second.IsCut());
    second.Close();
    EXPECT_FALSE(second.IsCut());
    EXPECT_FALSE(second.IsOpen());
}

TEST(MappedFileTest, OtherBusErrorsGoToTheHandlerInstalledBefore)
{
    const std::string path = WriteFile("probe", Pattern(4 * page));
    // Earlier tests may already have mapped files in this process, so a plain fork would inherit
    // their signal handlers. Executing the program again starts without them.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        setenv(probeVariable, path.c_str(), 1);
        execl("/proc/self/exe", "probe", static_cast<char*>(nullptr));
        _exit(1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
    EXPECT_EQ(WEXITSTATUS(status), 42);
}

TEST(MappedFileTest, WithoutAHandlerBeforeOtherBusErrorsStillEndTheProcess)
{
    const std::string path = WriteFile("default", Pattern(2 * page));
    // The open mapping matters here: the raised signal must still end the process while a file is
    // mapped. EXPECT_DEATH raises it in a child process, so the test run goes on.
    MappedFile file;
    ASSERT_EQ(file.Open(String(path.c_str())), 0);
    EXPECT_DEATH(raise(SIGBUS), "");
}

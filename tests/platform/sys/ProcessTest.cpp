/*
 * Runs real child processes and checks what reaches them and what comes back: arguments, working
 * folder, output, exit codes and open descriptors. The opening tests first ask for the verdict on
 * a target alone, then start a harmless opener to see that the verdict is obeyed and which
 * argument is handed over. They use files made in a private folder, where the execute bit and the
 * extension decide the outcome.
 */
#include "platform/sys/Process.h"

#include "tests/platform/sys/SysTestFolder.h"
#include "tests/support/LoadStretch.h"

#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace platform;

TEST(Process, ArgumentsArriveUnchangedWithoutAShell)
{
    // Each of these would be split, expanded, run or dropped if a shell read the command line; "*"
    // would turn into file names and the empty string would vanish.
    const std::vector<std::string> arguments = {
        "two words", "\"double\" and 'single' quotes", "$HOME `id` $(id)", "a; rm -rf x | cat && b", "*", "", "\\n",
    };
    // printf repeats its format until the arguments are used up, so every argument gives one
    // bracketed line and the empty one shows as "[]". The backslash-n in the format becomes a line
    // break, while the one passed as an argument stays two characters.
    std::vector<std::string> command = {"printf", "[%s]\\n"};
    command.insert(command.end(), arguments.begin(), arguments.end());
    int exitCode = -1;
    std::string output;
    ASSERT_TRUE(RunProcess(command, ProcessOptions{}, &exitCode, &output));
    EXPECT_EQ(exitCode, 0);
    std::string expected;
    for (const std::string& argument : arguments)
        expected += "[" + argument + "]\n";
    EXPECT_EQ(output, expected);
}

TEST(Process, ExitCodesWorkingFolderAndFailures)
{
    int exitCode = -1;
    ASSERT_TRUE(RunProcess({"sh", "-c", "exit 7"}, ProcessOptions{}, &exitCode, nullptr));
    EXPECT_EQ(exitCode, 7);

    SysTestFolder folder;
    ProcessOptions inFolder;
    inFolder.workingFolder = folder.Path();
    std::string output;
    ASSERT_TRUE(RunProcess({"pwd"}, inFolder, &exitCode, &output));
    EXPECT_EQ(output, folder.Path() + "\n");

    std::string error;
    EXPECT_FALSE(RunProcess({"no-such-program-here"}, ProcessOptions{}, &exitCode, &output, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(StartProcess({}, ProcessOptions{}), -1);
    ProcessOptions noSearch;
    noSearch.searchPath = false;
    EXPECT_EQ(StartProcess({"printf"}, noSearch), -1); // not looked up in PATH
    // The shell kills itself with signal 9, so there is no exit code to pass on; the wait reports
    // 128 + 9 = 137, the convention shells use.
    const int pid = StartProcess({"/bin/sh", "-c", "kill -9 $$"}, ProcessOptions{});
    ASSERT_GT(pid, 0);
    EXPECT_EQ(WaitProcess(pid), 128 + 9);
    EXPECT_EQ(WaitProcess(-1), -1);
}

TEST(Process, OpenRefusesProgramsAndLaunchers)
{
    SysTestFolder folder;
    const std::string document = folder.Path() + "/report.pdf";
    const std::string program = folder.Path() + "/report.sh";
    const std::string launcher = folder.Path() + "/report.DESKTOP";
    for (const std::string& path : {document, program, launcher})
        std::ofstream(path) << "x";
    // Only the execute bit makes this a program here, since its content is the same "x" as the
    // document's.
    ASSERT_EQ(::chmod(program.c_str(), 0755), 0);
    struct Case
    {
        std::string target;
        OpenResult expected;
    };
    // "%2E" must be decoded to "." for the localhost case to find report.pdf. The launcher has no
    // execute bit, so it is refused for its extension, whatever the case of its letters. A folder
    // may be opened, but a device such as /dev/null may not.
    const Case cases[] = {
        {document, OpenResult::Opened},
        {folder.Path(), OpenResult::Opened},
        {"file://" + folder.Path() + "/report.pdf", OpenResult::Opened},
        {"file://localhost" + folder.Path() + "/report%2Epdf", OpenResult::Opened},
        {"https://example.org/page?a=1", OpenResult::Opened},
        {"mailto:someone@example.org", OpenResult::Opened},
        {program, OpenResult::Refused},
        {launcher, OpenResult::Refused},
        {"file://" + program, OpenResult::Refused},
        {"file://otherhost/etc/passwd", OpenResult::Refused},
        {"javascript:alert(1)", OpenResult::Refused},
        {"smb://server/share", OpenResult::Refused},
        {"/dev/null", OpenResult::Refused},
        {folder.Path() + "/absent.pdf", OpenResult::NotFound},
        {"", OpenResult::NotFound},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.target);
        EXPECT_EQ(CheckOpenable(c.target), c.expected);
    }
    // The opener exists in this call, so the refusal comes from the check of the target and not
    // from a failed start.
    EXPECT_EQ(OpenDocument(program, "true"), OpenResult::Refused);
    EXPECT_EQ(OpenDocument(document, "true"), OpenResult::Opened);
    EXPECT_EQ(OpenDocument(document, "no-such-opener-here"), OpenResult::StartFailed);
}

TEST(Process, OpenGivesTheOpenerOneAbsoluteArgument)
{
    SysTestFolder folder;
    const std::string log = folder.Path() + "/args";
    const std::string opener = folder.Path() + "/opener";
    // The script writes the argument count and then each argument, all ended by "|", so a path
    // split at its blanks would show a count above 1.
    std::ofstream(opener) << "#!/bin/sh\nprintf '%s|' \"$#\" \"$@\" > '" << log << "'\n";
    ASSERT_EQ(::chmod(opener.c_str(), 0755), 0);
    // The leading dash would read as an option if the name were passed on as given; made absolute,
    // it starts with "/".
    const std::string document = folder.Path() + "/-n odd name.txt";
    std::ofstream(document) << "x";
    char previous[4096];
    ASSERT_NE(::getcwd(previous, sizeof previous), nullptr);
    // The relative name is resolved against the current folder. The old folder is restored before
    // the result is checked, so a wrong result does not leave later tests in a folder that is
    // about to be removed.
    ASSERT_EQ(::chdir(folder.Path().c_str()), 0);
    const OpenResult result = OpenDocument("-n odd name.txt", opener);
    ASSERT_EQ(::chdir(previous), 0);
    ASSERT_EQ(result, OpenResult::Opened);
    // The opener may still be running when OpenDocument returns, so the file is polled; a timeout
    // is left to the comparison below to report.
    std::string written;
    (void)testsupport::WaitUntil([&] {
        std::ifstream in(log);
        std::getline(in, written);
        return !written.empty();
    });
    EXPECT_EQ(written, "1|" + document + "|");
}

TEST(Process, ChildrenInheritNoDescriptorOfOurs)
{
    SysTestFolder folder;
    const std::string file = folder.Path() + "/held.que";
    std::ofstream(file) << "x";
    const int held = ::open(file.c_str(), O_RDONLY); // without O_CLOEXEC, as a library might
    ASSERT_GE(held, 0);
    // dup2 leaves the copy without the close-on-exec flag, so it would pass to the child unless
    // closed on purpose. A fixed high number is easy to find in the listing.
    ASSERT_EQ(::dup2(held, 57), 57);
    int exitCode = -1;
    std::string output;
    ASSERT_TRUE(RunProcess({"ls", "-1", "/proc/self/fd"}, ProcessOptions{}, &exitCode, &output));
    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(output.find("57\n"), std::string::npos) << output;
    EXPECT_NE(output.find("1\n"), std::string::npos) << output; // its output still reaches us
    ::close(57);
    ::close(held);
}

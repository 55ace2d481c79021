// A message box asked once a termination request is marked ends at once as
// with its cancel. The request came before the box waited, so the program's
// watch found no box to end: before, the box waited for a user who would never
// answer, and the program being ended never ended.
#include "platform/display/X11Display.h"
#include "platform/sys/TerminationRequests.h"
#include "platform/win/Display.h"
#include "platform/win/MessageBox.h"
#include "platform/win/WinConstants.h"
#include "XvfbServer.h"
#include "tests/support/LoadStretch.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace
{

TEST(X11TerminationBox, AMessageBoxAfterATerminationRequestEndsAsCancelled)
{
    XvfbServer server;
    std::string reason;
    ASSERT_TRUE(server.Start({}, &reason)) << reason;
    // The request marks the whole process: the box is asked in a child, on a
    // connection of its own.
    const pid_t child = fork();
    if (child == 0)
    {
        auto display = platform::X11Display::Open(server.Name().c_str());
        if (!display)
            _exit(3);
        platform::SetDisplay(std::move(display));
        platform::SetMessageBoxEcho(false);
        if (!platform::WatchTerminationRequests([] {}) || std::raise(SIGTERM) != 0)
            _exit(4);
        const int answer = platform::MessageBox(nullptr, "Enregistrer les modifications ?", "Question",
                                                platform::MB_YESNOCANCEL | platform::MB_ICONQUESTION);
        _exit(answer == platform::IDCANCEL ? 0 : 1);
    }
    ASSERT_GT(child, 0);
    int status = 0;
    const bool ended = testsupport::WaitUntil([&] { return waitpid(child, &status, WNOHANG) == child; });
    if (!ended)
    {
        kill(child, SIGKILL);
        (void)waitpid(child, &status, 0);
    }
    ASSERT_TRUE(ended) << "the box waited for a user";
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: another answer than Cancel; 3: no display; 4: no request marked";
}

} // namespace

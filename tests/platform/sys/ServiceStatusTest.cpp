/*
 * Drives a service status object through its states and checks both its own answers and the text
 * it sends to the service manager. A callback stands in for the real channel and keeps the
 * messages, one per report, so a message can be matched to the step that caused it.
 */
#include "platform/sys/ServiceStatus.h"

#include <gtest/gtest.h>

namespace
{

using platform::ServiceState;

TEST(ServiceStatusTest, CheckpointCountsRepeatedPendingStates)
{
    std::vector<std::string> sent;
    platform::ServiceStatus status("Talvek8080", 8080, [&](std::string_view message) {
        sent.emplace_back(message);
        return true;
    });
    struct Step
    {
        ServiceState state;
        int waitHint;
        int checkpoint;
        bool accepts;
    };
    // The checkpoint counts repeats of one pending state: three PausePending reports give 0, 1, 2.
    // A new state starts at 0 again, and Paused stays at 0 when repeated because it is not
    // pending. Controls are refused only during StartPending.
    const Step steps[] = {
        {ServiceState::StartPending, 5000, 0, false}, {ServiceState::StartPending, 5000, 1, false},
        {ServiceState::Running, 0, 0, true},          {ServiceState::PausePending, 5000, 0, true},
        {ServiceState::PausePending, 0, 1, true},     {ServiceState::PausePending, 0, 2, true},
        {ServiceState::Paused, 0, 0, true},           {ServiceState::Paused, 0, 0, true},
        {ServiceState::StopPending, 5000, 0, true},
    };
    for (const Step& step : steps)
    {
        SCOPED_TRACE(static_cast<int>(step.state));
        EXPECT_TRUE(status.Report(step.state, step.waitHint, 0));
        EXPECT_EQ(status.Checkpoint(), step.checkpoint);
        EXPECT_EQ(status.AcceptsControls(), step.accepts);
        EXPECT_EQ(status.WaitHint(), step.waitHint);
    }
    ASSERT_EQ(sent.size(), std::size(steps));
    // The wait hint is in milliseconds and the message in microseconds, so 5000 becomes 5000000.
    EXPECT_NE(sent[0].find("EXTEND_TIMEOUT_USEC=5000000"), std::string::npos) << sent[0];
    EXPECT_EQ(sent[2].rfind("READY=1\n", 0), 0u);
    EXPECT_NE(sent[2].find("Talvek8080"), std::string::npos);
    EXPECT_EQ(sent[4].find("EXTEND_TIMEOUT_USEC"), std::string::npos) << "no wait hint, no extension";
    EXPECT_EQ(sent[8].rfind("STOPPING=1\n", 0), 0u);
}

TEST(ServiceStatusTest, StoppedCarriesTheExitCode)
{
    std::string last;
    platform::ServiceStatus status("Talvek80", 80, [&](std::string_view message) {
        last = message;
        return true;
    });
    EXPECT_TRUE(status.Report(ServiceState::Stopped, 0, 4));
    EXPECT_EQ(status.ExitCode(), 4);
    EXPECT_NE(last.find("EXIT_STATUS=4"), std::string::npos) << last;
    // A second stop with code 0 must clear the 4 kept from the first, in the object and in the
    // message.
    EXPECT_TRUE(status.Report(ServiceState::Stopped, 0, 0));
    EXPECT_EQ(status.ExitCode(), 0);
    EXPECT_EQ(last.find("EXIT_STATUS"), std::string::npos) << last;
}

} // namespace

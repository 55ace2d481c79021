/*
 * Raises real signals in the test process and checks the events that come out of DaemonSignals.
 * SIGTERM and SIGINT become Stop, SIGUSR1 Pause and SIGUSR2 Continue. Only one instance can be
 * installed at a time, so each test relies on the previous one's destructor having put the
 * handlers back.
 */
#include "platform/sys/DaemonSignals.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>

namespace
{

using platform::DaemonEvent;
using platform::DaemonSignals;

TEST(DaemonSignalsTest, SignalsBecomeEventsTakenInRankOrder)
{
    DaemonSignals events;
    ASSERT_TRUE(events.Install(true));
    EXPECT_GE(events.WakeFd(), 0);
    EXPECT_EQ(events.Take(), DaemonEvent::None);
    // Raised in the reverse of the order in which they must be taken: Stop, then Pause, then
    // Continue.
    std::raise(SIGUSR2);
    std::raise(SIGUSR1);
    std::raise(SIGTERM);
    EXPECT_EQ(events.Wait(0), DaemonEvent::Stop);
    // Events still set wake the next wait at once, not at its limit.
    const auto before = std::chrono::steady_clock::now();
    EXPECT_EQ(events.Wait(120000), DaemonEvent::Pause);
    EXPECT_EQ(events.Wait(120000), DaemonEvent::Continue);
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(120));
    EXPECT_EQ(events.Wait(10), DaemonEvent::None);
    std::raise(SIGINT);
    EXPECT_EQ(events.Take(), DaemonEvent::Stop);
}

// Events are flags, not a queue: two signals before a Take give one Pause.
TEST(DaemonSignalsTest, AnEventIsTakenOnceHoweverOftenItCame)
{
    DaemonSignals events;
    ASSERT_TRUE(events.Install(true));
    std::raise(SIGUSR1);
    std::raise(SIGUSR1);
    EXPECT_EQ(events.Take(), DaemonEvent::Pause);
    EXPECT_EQ(events.Take(), DaemonEvent::None);
}

TEST(DaemonSignalsTest, OneInstanceAtATimeAndHandlersPutBack)
{
    {
        DaemonSignals first;
        ASSERT_TRUE(first.Install(false));
        DaemonSignals second;
        EXPECT_FALSE(second.Install(false));
        EXPECT_FALSE(second.IsInstalled());
        // Without pause and continue the user signals keep their own handlers.
        struct sigaction current{};
        ::sigaction(SIGUSR1, nullptr, &current);
        EXPECT_EQ(current.sa_handler, SIG_DFL);
        ::sigaction(SIGPIPE, nullptr, &current);
        // With SIGPIPE ignored, a write to a closed pipe or socket returns an error instead of
        // ending the process.
        EXPECT_EQ(current.sa_handler, SIG_IGN);
    }
    struct sigaction current{};
    ::sigaction(SIGTERM, nullptr, &current);
    EXPECT_EQ(current.sa_handler, SIG_DFL);
    DaemonSignals again;
    // Succeeds only because the first instance gave up its place on destruction.
    EXPECT_TRUE(again.Install(true));
}

TEST(DaemonSignalsTest, RaiseSetsAnEventWithoutASignal)
{
    DaemonSignals events;
    ASSERT_TRUE(events.Install(true));
    DaemonSignals::Raise(DaemonEvent::Continue);
    EXPECT_EQ(events.Wait(1000), DaemonEvent::Continue);
}

} // namespace

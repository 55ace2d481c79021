/*
 * Drives WaitDialog with a clock moved by hand, a display that only records and a memory probe set
 * by the test, so an hour of waiting passes without sleeping. The task reports progress through
 * Step, whose true result tells it to stop, and the dialog decides when the display is shown,
 * updated and closed. Clock and display are declared before the dialog because it uses both until
 * it is destroyed. Two smaller tests check the duration texts and the rule for low memory.
 */
#include "shell/util/WaitDialog.h"

#include "core/BusyCursor.h"
#include "core/Service.h"
#include "shell/util/FormatDuration.h"
#include "shell/util/MemoryStatus.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

TEST(FormatDurationTest, LargestUnitAndRoundedSeconds)
{
    struct Case
    {
        long long seconds;
        const char* text;
    };
    // Seconds go up to the next multiple of five, so 6 gives 10 and 59 gives "60 secondes", but a
    // single second is kept. From a minute on, the largest unit is cut and not rounded: 150
    // seconds give 2 minutes. Zero and negative durations give no text.
    const Case cases[] = {
        {0, ""},
        {-4, ""},
        {1, "1 seconde"},
        {5, "5 secondes"},
        {6, "10 secondes"},
        {12, "15 secondes"},
        {59, "60 secondes"},
        {60, "1 minute"},
        {90, "1 minute"},
        {150, "2 minutes"},
        {3600, "1 heure"},
        {7300, "2 heures"},
        {86400, "1 jour"},
        {40LL * 86400, "40 jours"},
        {40LL * 86400 + 3599, "40 jours"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.seconds);
        // Turned into a std::string so that the characters are compared and not two pointers.
        EXPECT_EQ(std::string(FormatDuration(c.seconds).GetText()), c.text);
    }
}

TEST(MemoryStatusTest, CommittedAboveOneAndAHalfPhysical)
{
    // With 1000 kB of memory the limit is 1500 kB, and it must be exceeded: 1501 is low and 1500
    // is not. Text without the figures counts as not low.
    EXPECT_TRUE(MemoryIsLowIn("MemTotal:  1000 kB\nMemFree: 5 kB\nCommitted_AS:  1501 kB\n"));
    EXPECT_FALSE(MemoryIsLowIn("MemTotal:  1000 kB\nCommitted_AS:  1500 kB\n"));
    EXPECT_FALSE(MemoryIsLowIn("garbage"));
}

// Records what the dialog would show.
class RecordingDisplay : public WaitDisplay
{
public:
    void Show(const String& title, bool cancellable) override
    {
        ++shows;
        this->title = title.GetText();
        this->cancellable = cancellable;
    }
    void Update(int percent, const String& percentText, const String& elapsed, const String& remaining) override
    {
        updates.push_back({percent, percentText.GetText(), elapsed.GetText(), remaining.GetText()});
    }
    bool WarnLowMemory(bool) override
    {
        ++warnings;
        // The answer of the user: true makes Step tell a cancellable task to stop.
        return stopOnWarning;
    }
    void PumpMessages() override { ++pumps; }
    void Close() override { ++closes; }

    struct Shown
    {
        int percent;
        std::string percentText, elapsed, remaining;
    };
    int shows = 0, warnings = 0, pumps = 0, closes = 0;
    bool cancellable = false;
    bool stopOnWarning = false;
    std::string title;
    std::vector<Shown> updates;
};

struct FakeClock
{
    std::uint32_t now = 1000000;
    WaitDialog::TickClock Clock()
    {
        // Captures the clock by address, so the dialog sees each later change of now, and the
        // clock must outlive the dialog.
        return [this] { return now; };
    }
};

TEST(WaitDialogTest, ShortTaskNeverShows)
{
    FakeClock clock;
    RecordingDisplay display;
    {
        WaitDialog wait("Lecture", 10000, true, &display, clock.Clock(), [] { return false; });
        for (int i = 0; i < 10000; ++i)
        {
            // One step in ten adds 4 ms, which makes 1000 times 4 ms, below the five seconds after
            // which the dialog shows.
            clock.now += i % 10 == 0 ? 4 : 0; // 4 s in all
            ASSERT_FALSE(wait.Step());
        }
        EXPECT_FALSE(wait.IsShown());
    }
    EXPECT_EQ(display.shows, 0);
    EXPECT_EQ(display.closes, 0);
}

TEST(WaitDialogTest, ShowsAfterFiveSecondsAtMostOnceASecond)
{
    FakeClock clock;
    RecordingDisplay display;
    {
        const std::uint32_t start = clock.now;
        WaitDialog wait("Calcul", 1000, false, &display, clock.Clock(), [] { return false; });
        for (int i = 1; i <= 399; ++i)
        {
            clock.now = start + static_cast<std::uint32_t>(i) * 25; // 399 steps in 9.975 s
            (void)wait.Step();
        }
        const std::size_t before = display.updates.size();
        // At 5.025 s, then once a second at most: 5 refreshes.
        EXPECT_EQ(before, 5u);
        clock.now = start + 12000;
        (void)wait.Step(); // step 400 at 12 s
        ASSERT_EQ(display.updates.size(), before + 1);
        // At step 400 of 1000 after 12 s, the elapsed time is rounded up to 15. The 600 steps left
        // need 12 * 600 / 400 = 18 s, rounded up to 20.
        const RecordingDisplay::Shown& last = display.updates.back();
        EXPECT_EQ(last.percent, 40);
        EXPECT_EQ(last.percentText, "40%");
        EXPECT_EQ(last.elapsed, "15 secondes");
        EXPECT_EQ(last.remaining, "20 secondes");
        // Within the second: no refresh.
        clock.now += 1000;
        (void)wait.Step();
        // Exactly 1000 ms after the last refresh is still too early, so the gap has to be longer
        // than that.
        EXPECT_EQ(display.updates.size(), before + 1);
        EXPECT_EQ(display.shows, 1);
        EXPECT_EQ(display.title, "Calcul");
        EXPECT_FALSE(display.cancellable);
        // A task that cannot be stopped ignores Cancel.
        wait.Cancel();
        EXPECT_FALSE(wait.IsCancelled());
    }
    // Checked after the block because the destructor is what closes the display.
    EXPECT_EQ(display.closes, 1);
}

TEST(WaitDialogTest, CancelStopsEveryLaterStep)
{
    FakeClock clock;
    RecordingDisplay display;
    WaitDialog wait("Import", 100, true, &display, clock.Clock(), [] { return false; });
    clock.now += 6000;
    EXPECT_FALSE(wait.Step());
    const std::size_t shown = display.updates.size();
    wait.Cancel();
    for (int i = 0; i < 20; ++i)
    {
        // Two seconds a step would be enough for a refresh, so the unchanged number of updates
        // shows that a cancelled dialog no longer draws.
        clock.now += 2000;
        EXPECT_TRUE(wait.Step());
    }
    EXPECT_EQ(display.updates.size(), shown);
}

TEST(WaitDialogTest, HugeTasksShowTheRightFigures)
{
    FakeClock clock;
    RecordingDisplay display;
    // Large enough that steps times 100 is 3,000,000,000, beyond a signed 32-bit int, so the
    // percentage has to be worked out in a wider type.
    const int total = 30000000;
    WaitDialog wait("Lecture", total, false, &display, clock.Clock(), [] { return false; });
    const std::uint32_t start = clock.now;
    for (int i = 1; i <= total; ++i)
    {
        // The clock stands still until the last step, so the final figures depend on that step
        // alone bringing a refresh.
        if (i == total)
            clock.now = start + 3600 * 1000; // the last step after an hour
        (void)wait.Step();
    }
    ASSERT_FALSE(display.updates.empty());
    EXPECT_EQ(display.updates.back().percentText, "100%");
    EXPECT_EQ(display.updates.back().elapsed, "1 heure");
    EXPECT_EQ(display.updates.back().remaining, "");
}

TEST(WaitDialogTest, LowMemoryIsReportedOnEachDrop)
{
    FakeClock clock;
    RecordingDisplay display;
    bool low = true; // already low at the start: not reported
    WaitDialog wait("Calcul", 1000, true, &display, clock.Clock(), [&low] { return low; });
    // Only a change from enough to low counts. The first true equals the starting state, and the
    // third and the sixth entries follow a false, which makes two warnings.
    const bool states[] = {true, false, true, true, false, true};
    for (bool state : states)
    {
        low = state;
        clock.now += 6000;
        (void)wait.Step();
    }
    EXPECT_EQ(display.warnings, 2);
    // A cancellable task stops when the user says so.
    display.stopOnWarning = true;
    // Memory has to recover first, or the low state that follows would be no new drop and would
    // bring no question.
    low = false;
    clock.now += 6000;
    (void)wait.Step();
    low = true;
    clock.now += 6000;
    EXPECT_TRUE(wait.Step());
}

// Counts how deep the wait cursor is held.
class CountingCursor : public BusyCursor
{
public:
    void Begin() override { ++depth; }
    void End() override { --depth; }
    int depth = 0;
};

TEST(WaitDialogTest, WaitCursorShowsFromConstructionToDestruction)
{
    CountingCursor cursor;
    ScopedService<BusyCursor> use(&cursor);
    FakeClock clock;
    for (bool cancellable : {true, false})
    {
        SCOPED_TRACE(cancellable);
        {
            // No display is passed: the cursor must be held even when there is nothing to show.
            WaitDialog wait("Lecture", 10, cancellable, nullptr, clock.Clock(), [] { return false; });
            EXPECT_EQ(cursor.depth, 1) << "before any step";
            (void)wait.Step();
            // A step must not take the cursor a second time, or the single release at the end
            // would leave it on.
            EXPECT_EQ(cursor.depth, 1);
        }
        EXPECT_EQ(cursor.depth, 0) << "given back with the dialog";
    }
}

} // namespace

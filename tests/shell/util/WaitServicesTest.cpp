/*
 * Checks that InstallWaitServices installs both the busy cursor and the progress dialogs, and that
 * a short task opened through them leaves the given display hidden.
 */
#include "shell/util/WaitServices.h"

#include "core/BusyCursor.h"
#include "core/Service.h"
#include "shell/util/WaitDialog.h"
#include "survey/hooks/ProgressDialogs.h"

#include <gtest/gtest.h>

namespace
{

class CountingDisplay : public WaitDisplay
{
public:
    void Show(const String&, bool) override { shown++; }
    void Update(int, const String&, const String&, const String&) override {}
    bool WarnLowMemory(bool) override { return false; }
    void PumpMessages() override {}
    void Close() override {}
    int shown = 0;
};

TEST(WaitServices, InstallsTheCursorAndTheProgressDialogs)
{
    // Both slots start empty, so the checks after the call can pass only through
    // InstallWaitServices.
    ScopedService<BusyCursor> keepCursor(nullptr);
    ScopedService<ProgressDialogs> keepDialogs(nullptr);
    CountingDisplay display;
    InstallWaitServices(&display);
    ASSERT_TRUE(Service<BusyCursor>::IsInstalled());
    ASSERT_TRUE(Service<ProgressDialogs>::IsInstalled());
    {
        ScopedBusyCursor busy;
    }
    // A short task never shows its dialog, and counts its steps until the end.
    std::unique_ptr<ProgressSteps> steps = Service<ProgressDialogs>::Get().Open("Recalculer tout", 3, true);
    ASSERT_TRUE(steps);
    // Five steps on a task announced with three: going past the total must not ask the task to
    // stop.
    for (int i = 0; i < 5; i++)
        EXPECT_FALSE(steps->Step());
    EXPECT_EQ(display.shown, 0);
}

} // namespace

/*
 * Checks the order in which key filters see a message: the top pushed filter first, if the key is
 * for its window, then the dialog key filter, called "help" here. A filter that returns true uses
 * the key up and ends the chain. Recording filters note their names in a shared list, from which
 * the tests read who ran and in what order.
 */
#include "analysis/shell/dialogs/DialogLauncher.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace quorin;

namespace
{

// Windows stand in as distinct handles; no window exists, so only exact matches are "mine".
class KeyFilterStackTest : public ::testing::Test
{
protected:
    // The filters capture the fixture and must be gone before it is destroyed. Each test leaves
    // one filter pushed, so the second pop meets an empty stack and has to be harmless.
    void TearDown() override
    {
        PopKeyFilter();
        PopKeyFilter();
        SetDialogKeyFilter(nullptr);
    }
    DialogKeyFilter Recorder(const char* name, bool used)
    {
        // The name is kept as a plain pointer, so callers must pass text that outlives the filter,
        // such as a literal.
        return [this, name, used](platform::MSG&) {
            seen.emplace_back(name);
            return used;
        };
    }
    static platform::MSG KeyFor(platform::HWND window)
    {
        platform::MSG msg{};
        msg.hwnd = window;
        msg.message = platform::WM_KEYDOWN;
        return msg;
    }
    platform::HWND first = reinterpret_cast<platform::HWND>(0x1000);
    platform::HWND second = reinterpret_cast<platform::HWND>(0x2000);
    std::vector<std::string> seen;
};

TEST_F(KeyFilterStackTest, TopFilterSeesItsWindowsKeysBeforeTheHelp)
{
    SetDialogKeyFilter(Recorder("help", false));
    PushKeyFilter(first, Recorder("first", false));
    PushKeyFilter(second, Recorder("second", true));
    platform::MSG mine = KeyFor(second);
    EXPECT_TRUE(RunKeyFilters(mine));
    EXPECT_EQ((std::vector<std::string>{"second"}), seen) << "a used key goes no further";
    seen.clear();
    platform::MSG other = KeyFor(first);
    // The key belongs to the window of the lower filter, which is skipped while another lies above
    // it. Only "help" runs, and as it returns false the key counts as unused.
    EXPECT_FALSE(RunKeyFilters(other));
    EXPECT_EQ((std::vector<std::string>{"help"}), seen) << "only the top filter runs, for its own window";
    seen.clear();
    PopKeyFilter();
    EXPECT_FALSE(RunKeyFilters(other));
    EXPECT_EQ((std::vector<std::string>{"first", "help"}), seen);
}

TEST_F(KeyFilterStackTest, SuspensionLeavesOnlyTheHelpUntilItEnds)
{
    SetDialogKeyFilter(Recorder("help", false));
    PushKeyFilter(first, Recorder("first", true));
    platform::MSG msg = KeyFor(first);
    {
        const KeyFilterSuspension suspended;
        EXPECT_FALSE(RunKeyFilters(msg));
        {
            // Suspensions nest: the end of this inner one must not bring the filter back while the
            // outer one is alive.
            const KeyFilterSuspension nested;
            EXPECT_FALSE(RunKeyFilters(msg));
        }
        EXPECT_FALSE(RunKeyFilters(msg)) << "the outer suspension still holds";
    }
    EXPECT_EQ((std::vector<std::string>{"help", "help", "help"}), seen);
    seen.clear();
    // The filter was never popped, only held back, so it works again without a new push.
    EXPECT_TRUE(RunKeyFilters(msg));
    EXPECT_EQ((std::vector<std::string>{"first"}), seen) << "the filter is back";
}

} // namespace

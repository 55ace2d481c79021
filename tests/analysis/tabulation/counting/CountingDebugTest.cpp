/*
 * Checks how the counting pass questions the user about codes a question does not have, using
 * answers queued in advance and the log of message boxes shown. The fixture writes four
 * observations, the last three holding bad codes; a test queues the answers it needs, runs
 * CountAnswers, then reads the questions back from the log and the totals from the accumulators.
 * Debug mode and the main window outlive a test, so TearDown resets both.
 */
#include "tests/analysis/tabulation/TabulationTestSupport.h"

#include "analysis/shell/dialogs/DialogOwner.h"
#include "analysis/shell/messages/Messages.h"
#include "analysis/tabulation/counting/CountingPass.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/win/Display.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

using namespace quorin;

// In debug mode the counting pass asks about each code a question does not
// have, until the user answers no.
class CountingDebugTest : public TabulationFixture
{
protected:
    void SetUp() override
    {
        TabulationFixture::SetUp();
        platform::SetDisplay(std::make_unique<platform::HeadlessDisplay>());
        platform::SetMessageBoxEcho(false);
        platform::ClearMessageBoxLog();
        AddQuestion({.type = 1, .name = "A", .categories = "a;b", .categoryCount = 2});
        AddQuestion({.type = 1, .name = "B", .categories = "a;b;c", .categoryCount = 3});
        Open();
        Append({{1}, {2}});
        Append({{2}, {7}}); // observation 2, question 2, code 7
        Append({{9}, {1}}); // observation 3, question 1, code 9
        // Both codes are bad here too (5 of 2 categories, 5 of 3), so there is still something to
        // ask about after two questions.
        Append({{5}, {5}});
        Messages().debugMode = true;
    }
    void TearDown() override
    {
        Messages().debugMode = false;
        MainWindow() = nullptr;
        platform::SetMessageBoxEcho(true);
        TabulationFixture::TearDown();
    }

    std::vector<std::string> Questions() const
    {
        std::vector<std::string> asked;
        // The log can hold other boxes, so only texts that begin with this prefix are kept; rfind
        // from position 0 matches nowhere else.
        for (const platform::MessageBoxRecord& r : platform::GetMessageBoxLog())
            if (r.text.rfind("bug modalite", 0) == 0)
                asked.push_back(Utf8(r.text));
        return asked;
    }
};

// In the text r and q count from 1, while QuestionCounts takes an index from 0. The no comes at
// observation 3, so observation 4 brings no box, yet its codes count: entry 0 gets 9 and 5 for the
// first question, 7 and 5 for the second.
TEST_F(CountingDebugTest, AsksAboutEachBadCodeUntilAnsweredNo)
{
    platform::QueueMessageBoxAnswer(platform::IDYES);
    platform::QueueMessageBoxAnswer(platform::IDNO);
    ASSERT_EQ(CountAnswers(), 1);
    const std::vector<std::string> asked = Questions();
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0], "bug modalite r=2, q=2, m=7. Continuer en vérifiant ?");
    EXPECT_EQ(asked[1], "bug modalite r=3, q=1, m=9. Continuer en vérifiant ?");
    // The bad codes still count as no answer.
    EXPECT_EQ(QuestionCounts(0)->counts[0], 2u);
    EXPECT_EQ(QuestionCounts(1)->counts[0], 2u);
    EXPECT_TRUE(Counts().categoryError);
}

TEST_F(CountingDebugTest, OutsideDebugModeNothingIsAsked)
{
    Messages().debugMode = false;
    ASSERT_EQ(CountAnswers(), 1);
    EXPECT_TRUE(Questions().empty());
    EXPECT_TRUE(Counts().categoryError);
}

TEST_F(CountingDebugTest, CancelStopsAskingAndClosesTheProgramAfterThePass)
{
    platform::WNDCLASS c;
    c.lpszClassName = "CountingDebugMain";
    c.lpfnWndProc = platform::DefWindowProc;
    platform::WNDCLASS existing;
    // The window class outlasts the window, so a repeated run in the same process finds it already
    // registered.
    if (!platform::GetClassInfo(c.lpszClassName, &existing))
    {
        ASSERT_NE(platform::RegisterClass(c), 0);
    }
    platform::HWND main = platform::CreateWindowEx(0, c.lpszClassName, "", platform::WS_OVERLAPPED, 0, 0, 100, 100,
                                                   nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(main, nullptr);
    MainWindow() = main;
    // Cancel answers the box for observation 2; the two non-answers expected of question 0 come
    // from observations 3 and 4, read after it.
    platform::QueueMessageBoxAnswer(platform::IDCANCEL);
    ASSERT_EQ(CountAnswers(), 1) << "the pass still runs to its end";
    EXPECT_EQ(Questions().size(), 1u);
    EXPECT_EQ(QuestionCounts(0)->counts[0], 2u);
    platform::MSG msg;
    EXPECT_TRUE(platform::PeekMessage(&msg, main, platform::WM_CLOSE, platform::WM_CLOSE, platform::PM_REMOVE));
    platform::DestroyWindow(main);
}

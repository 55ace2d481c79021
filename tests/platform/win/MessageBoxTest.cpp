/*
 * Checks where a message box gets its answer: from the default button, from a queued answer, or,
 * on a display that is not headless, from keys sent to a real dialog. The boxes shown are also
 * read back from a log, which starts empty because SetUp resets testwin. For the dialog case
 * ScreenDisplay holds a list of steps and runs one whenever the message loop has nothing to do, so
 * the keys arrive while MessageBox is still running. The last test covers the system metrics and
 * colours.
 */
#include <gtest/gtest.h>

#include <deque>
#include <functional>

#include "TestWindows.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/win/Display.h"
#include "platform/win/Input.h"
#include "platform/win/Messages.h"
#include "platform/win/MessageBox.h"
#include "platform/win/SystemMetrics.h"
#include "platform/win/Windows.h"

using namespace platform;

namespace {

class MessageBoxTest : public ::testing::Test
{
protected:
    void SetUp() override { testwin::Reset(); }
};

TEST_F(MessageBoxTest, DefaultButtonAnswersWhenNothingIsScripted)
{
    struct Case
    {
        UINT type;
        int answer;
    };
    // The type adds up buttons, icon and default button. 305 is 256 + 48 + 1: second button,
    // exclamation, OK/Cancel, so Cancel answers. 308 has 4 for Yes/No instead, and its second
    // button is No.
    const Case cases[] = {
        {16, IDOK},      // stop
        {48, IDOK},      // exclamation
        {64, IDOK},      // information
        {49, IDOK},      // OK/Cancel, exclamation
        {305, IDCANCEL}, // OK/Cancel, exclamation, second button
        {36, IDYES},     // Yes/No, question
        {35, IDYES},     // Yes/No/Cancel, question
        {308, IDNO},     // Yes/No, exclamation, second button
        {MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL},
        {MB_OK | MB_DEFBUTTON4, IDOK},   // beyond the buttons: the first
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(MessageBox(nullptr, "Texte", "Talvek", c.type), c.answer);
    }
    EXPECT_EQ(GetMessageBoxLog().size(), std::size(cases));
}

TEST_F(MessageBoxTest, ScriptedAnswersAreUsedInTurnAndRecorded)
{
    QueueMessageBoxAnswer(IDNO);
    QueueMessageBoxAnswer(IDRETRY); // not offered by a Yes/No box: the default instead
    EXPECT_EQ(MessageBox(nullptr, "Enregistrer les modifications ?", "Talvek", MB_YESNOCANCEL | MB_ICONQUESTION), IDNO);
    EXPECT_EQ(MessageBox(nullptr, "Continuer ?", "Talvek", MB_YESNO), IDYES);
    auto log = GetMessageBoxLog();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].text, "Enregistrer les modifications ?");
    EXPECT_EQ(log[0].type, static_cast<UINT>(MB_YESNOCANCEL | MB_ICONQUESTION));
    EXPECT_EQ(log[0].answer, IDNO);
    // The log holds the answer really given, IDYES, and not the scripted IDRETRY.
    EXPECT_EQ(log[1].answer, IDYES);
}

// A display that shows windows (not headless) but has no message box of its
// own: the box becomes a dialog of the dialog manager, driven by keys here.
class ScreenDisplay final : public Display
{
public:
    const char* GetName() const override { return "screen"; }
    bool IsHeadless() const override { return false; }
    Size GetScreenSize() const override { return Size{1024, 768}; }
    bool PumpEvents() override { return false; }
    // Runs one step per wait and returns true when it did, false when no step is left.
    bool OnQueueWaiting() override
    {
        if (steps.empty())
        {
            // A box nobody answers ends the loop (the test then fails) instead of hanging.
            if (++idle > 100)
                PostQuitMessage(0);
            return false;
        }
        // The step is copied and removed before it runs, so if it makes the loop wait again, the
        // next step follows instead of the same one.
        auto step = steps.front();
        steps.pop_front();
        step();
        return true;
    }
    std::deque<std::function<void()>> steps;
    int idle = 0;
};

TEST_F(MessageBoxTest, OnAScreenTheBoxIsADialogAnsweredByItsButtons)
{
    struct Case
    {
        UINT type;
        std::vector<std::pair<UINT, unsigned>> keys;
        int answer;
    };
    // In the last row two Tabs move the focus from Yes over No to Cancel, so the button pressed
    // there is Cancel. A box with only OK takes Escape as OK.
    const Case cases[] = {
        {MB_YESNO | MB_ICONQUESTION, {{'N', KeyAlt}}, IDNO},
        {MB_YESNO, {{VK_ESCAPE, 0}, {VK_RETURN, 0}}, IDYES}, // Escape cannot answer a Yes/No box
        {MB_YESNOCANCEL | MB_DEFBUTTON2, {{VK_RETURN, 0}}, IDNO},
        {MB_OKCANCEL, {{VK_ESCAPE, 0}}, IDCANCEL},
        {MB_OK | MB_ICONSTOP, {{VK_ESCAPE, 0}}, IDOK},
        {MB_YESNOCANCEL, {{VK_TAB, 0}, {VK_TAB, 0}, {VK_SPACE, 0}, {VK_RETURN, 0}}, IDCANCEL},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.type);
        auto display = std::make_unique<ScreenDisplay>();
        // The init captures are needed because C++17 lambdas cannot capture structured bindings
        // directly. Steps are filled in before SetDisplay takes ownership of the display.
        for (auto [key, modifiers] : c.keys)
            display->steps.push_back([key = key, modifiers = modifiers] { HeadlessDisplay::PressKey(key, modifiers); });
        SetDisplay(std::move(display));
        EXPECT_EQ(MessageBox(nullptr, "Enregistrer les modifications ?", "Talvek", c.type), c.answer);
        // No top-level window may remain, so the dialog is gone once MessageBox returns.
        EXPECT_EQ(GetTopWindow(nullptr), nullptr);
    }
    EXPECT_EQ(GetMessageBoxLog().size(), std::size(cases));
    testwin::Reset();
}

TEST_F(MessageBoxTest, SystemValuesComeFromTheClassicTable)
{
    EXPECT_EQ(GetSystemMetrics(SM_CXVSCROLL), 16);
    EXPECT_EQ(GetSystemMetrics(SM_CYHSCROLL), 16);
    EXPECT_EQ(GetSystemMetrics(SM_CXBORDER), 1);
    EXPECT_EQ(GetSysColor(COLOR_WINDOW), 0xFFFFFFu);
    EXPECT_EQ(GetSysColor(COLOR_WINDOWTEXT), 0u);
    // Colours are stored as 0xBBGGRR: red and green are FF and blue is E1, a pale yellow.
    EXPECT_EQ(GetSysColor(COLOR_INFOBK), 0xE1FFFFu);
    // An index outside the table gives 0, the same value as black.
    EXPECT_EQ(GetSysColor(-1), 0u);
    SetSysColor(COLOR_BTNFACE, 0xF0F0F0);
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), 0xF0F0F0u);
    ResetSystemValues();
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), 0xC0C0C0u);
}

} // namespace

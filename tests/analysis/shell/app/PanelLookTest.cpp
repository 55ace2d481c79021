/*
 * Checks the look of the panels: how button labels are split, which text colour a state gives, and
 * what the hover subclass does on a live dialog. The label and colour tests call the look
 * functions directly. The hover tests create a modeless panel whose procedure records the commands
 * the buttons send. Colour table, hovered button and recorded commands are global, so SetUp resets
 * them before each test.
 */
#include "tests/analysis/shell/app/AppTestSupport.h"

#include "analysis/shell/dialogs/DialogLauncher.h"
#include "analysis/shell/look/PanelLook.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Input.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

namespace
{

// Packs red into the lowest byte, then green, then blue, as Windows does in a COLORREF: Rgb(255,
// 148, 0) is 255 + 148 * 256 = 38143, or 0x0094FF.
constexpr quorin::LookColor Rgb(unsigned r, unsigned g, unsigned b) { return r | (g << 8) | (b << 16); }

// Command number and lParam in order of arrival. It lives outside the fixture because a plain
// dialog procedure has no object through which to reach a member.
std::vector<std::pair<int, platform::LPARAM>> hoverCommands;

// Returns 1 for the messages it handles. The low word of wParam is the command number, which is
// all the tests compare besides lParam.
platform::INT_PTR RecordingPanelProc(platform::HWND, platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam)
{
    if (message == platform::WM_COMMAND)
    {
        hoverCommands.emplace_back(platform::LOWORD(wParam), lParam);
        return 1;
    }
    return message == platform::WM_INITDIALOG ? 1 : 0;
}

class PanelLookTest : public AppFixture
{
protected:
    // The colour table must start blank because loading a look can leave slots as they were;
    // colours from an earlier test would otherwise show through.
    void SetUp() override
    {
        AppFixture::SetUp();
        quorin::LookColors() = quorin::LookColorTable();
        quorin::HoveredButton() = nullptr;
        hoverCommands.clear();
    }
};

TEST_F(PanelLookTest, LabelsAreCutHiddenAndSplitAsEachPainterReadsThem)
{
    using quorin::LookPainter;
    struct Case
    {
        LookPainter painter;
        const char* text;
        bool hidden;
        bool active;
        const char* first;
        const char* second;
    };
    // A '#1' ending marks the label active and is cut off by the Stage painter, while Centred and
    // SmallIcon keep their '#' text as it is. The Text painter drops line feeds and splits at the
    // carriage return, so "Ligne\n 1\r\nLigne 2" becomes "Ligne 1" and "Ligne 2".
    const Case cases[] = {
        {LookPainter::Stage, "Analyser#1", false, true, "Analyser", ""},
        {LookPainter::Text, "x", true, false, "", ""},
        {LookPainter::Text, "X#2", true, false, "", ""},
        {LookPainter::Stage, "x", false, false, "x", ""}, // only the text painters hide it
        {LookPainter::Text, "Ligne\n 1\r\nLigne 2", false, false, "Ligne 1", "Ligne 2"},
        {LookPainter::Icon, "a\r\nb", false, false, "a", "\nb"}, // line feeds stay for this painter
        {LookPainter::Centred, "a#1\rb", false, false, "a#1\rb", ""},
        {LookPainter::SmallIcon, "Mes enqu\xEAtes#3", false, false, "Mes enqu\xEAtes#3", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        const quorin::LookLabel label = quorin::ReadLookLabel(c.painter, c.text);
        EXPECT_EQ(label.hidden, c.hidden);
        EXPECT_EQ(label.active, c.active);
        EXPECT_EQ(label.first, c.first);
        EXPECT_EQ(label.second, c.second);
        // The flag has to agree with the second line: set exactly when that line has text.
        EXPECT_EQ(label.twoLines, std::string(c.second).size() > 0);
    }
}

TEST_F(PanelLookTest, TextColoursFollowTheStateAndTheLook)
{
    using quorin::LookPainter;
    quorin::LoadLookColors(false);
    // A disabled button is grey in the standard look whatever the mouse does.
    for (LookPainter painter : {LookPainter::Text, LookPainter::TextLight, LookPainter::Stage, LookPainter::Centred})
        for (bool hovered : {false, true})
            EXPECT_EQ(quorin::LookTextColor(painter, true, false, hovered), Rgb(128, 128, 128));
    EXPECT_EQ(quorin::LookTextColor(LookPainter::Stage, false, true, false), Rgb(67, 18, 69));
    EXPECT_EQ(quorin::LookTextColor(LookPainter::Stage, false, false, false), Rgb(110, 90, 120));
    EXPECT_EQ(quorin::LookTextColor(LookPainter::Text, false, false, true), Rgb(255, 148, 0));
    EXPECT_EQ(quorin::LookTextColor(LookPainter::TextLight, false, false, false), Rgb(255, 255, 255));
    EXPECT_EQ(quorin::LookColors().secondRolloverText, Rgb(67, 18, 69));
    // Slots the standard look leaves unset keep what the customised look gave them.
    quorin::LoadLookColors(true);
    EXPECT_EQ(quorin::LookTextColor(LookPainter::Text, false, false, true), Rgb(255, 104, 62));
    EXPECT_EQ(quorin::LookTextColor(LookPainter::Rounded, false, false, true), 0u);
    quorin::LoadLookColors(false);
    EXPECT_EQ(quorin::LookColors().boxBackground, Rgb(221, 224, 244));
    EXPECT_EQ(quorin::LookColors().inactiveText, Rgb(128, 128, 128));
}

TEST_F(PanelLookTest, MovingBetweenButtonsRepaintsBothAndTellsThePanelOnce)
{
    CreateMain();
    const platform::HWND panel = quorin::CreateModelessDialog("IDD_100_QUEFAITON51", RecordingPanelProc);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(quorin::SubclassHoverButton(panel, 4001), 1);
    EXPECT_EQ(quorin::SubclassHoverButton(panel, 2011), 1);
    // No control of the panel has this number, so nothing is subclassed and the result is 0.
    EXPECT_EQ(quorin::SubclassHoverButton(panel, 9999), 0);
    const platform::HWND first = platform::GetDlgItem(panel, 4001);
    const platform::HWND recent = platform::GetDlgItem(panel, 2011);
    // Sends the move straight to the button, so the handler has run by the time the call returns
    // and no message loop is needed.
    auto move = [](platform::HWND button, int x) {
        (void)platform::SendMessage(button, platform::WM_MOUSEMOVE, 0, platform::MAKELPARAM(x, 4));
    };
    move(first, 40);
    move(first, 45);
    move(recent, 3);
    auto count = [](int command) {
        return std::count_if(hoverCommands.begin(), hoverCommands.end(), [command](const auto& c) { return c.first == command; });
    };
    // Three moves give five commands: 1516 comes with each move, 1515 only when another button is
    // entered. The second move stays on the first button, hence two against three.
    EXPECT_EQ(count(1515), 2);
    EXPECT_EQ(count(1516), 3);
    EXPECT_EQ(quorin::HoveredButton(), recent);
    // The left edge of a recent-survey button tells its position; other places -1.
    ASSERT_FALSE(hoverCommands.empty());
    // The last move put 1516 before 1515, so the position is in the entry before the last: 0 for
    // button 2011 touched at x = 3. The very first entry, from button 4001, carries -1.
    EXPECT_EQ(hoverCommands.back().first, 1515);
    EXPECT_EQ(hoverCommands[hoverCommands.size() - 2], (std::pair<int, platform::LPARAM>{1516, 0}));
    EXPECT_EQ(hoverCommands[0], (std::pair<int, platform::LPARAM>{1516, -1}));
    platform::DestroyWindow(panel);
    // The hovered button went away with its panel, so the global must be cleared or it would keep
    // the handle of a destroyed window.
    EXPECT_EQ(quorin::HoveredButton(), nullptr);
}

TEST_F(PanelLookTest, APanelButtonShowsTheProgramsPointingCursor)
{
    CreateMain();
    const platform::HWND panel = quorin::CreateModelessDialog("IDD_100_QUEFAITON51", RecordingPanelProc);
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(quorin::SubclassHoverButton(panel, 4001), 1);
    const platform::HWND button = platform::GetDlgItem(panel, 4001);
    (void)platform::SetCursor(platform::LoadCursor(nullptr, platform::MAKEINTRESOURCE(platform::IDC_ARROW)));
    // The low word of lParam is the hit-test area and the high word the mouse message. An answer
    // of 1 tells Windows that the cursor has been set and stops further processing. The arrow set
    // just before makes sure that cursor 130 comes from this message.
    EXPECT_EQ(platform::SendMessage(button, platform::WM_SETCURSOR, reinterpret_cast<platform::WPARAM>(button),
                                    platform::MAKELPARAM(platform::HTCLIENT, platform::WM_MOUSEMOVE)),
              1);
    EXPECT_EQ(platform::GetCursorId(platform::GetCursor()), 130u);
    platform::DestroyWindow(panel);
}

} // namespace

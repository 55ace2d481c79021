/*
 * Checks how the help picks a topic and what it opens. A context, set by the work stage or pushed
 * by a dialog, is combined with the current result into a topic name, which is then looked up as a
 * page, with the contents page and the site address as fallbacks. A recording opener stands in for
 * the browser, and queued steps act on modal dialogs while they run. Context, state, hooks and
 * languages are global, so the fixture resets them around each test.
 */
#include "ShellTestSupport.h"

#include "TestShellResources.h"
#include "analysis/shell/ShellServices.h"
#include "analysis/shell/app/CommonCommands.h"
#include "analysis/shell/settings/IniAccess.h"
#include "analysis/shell/settings/ShellPaths.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/dialogs/DialogLauncher.h"
#include "analysis/shell/help/Help.h"
#include "analysis/shell/help/HelpContext.h"
#include "analysis/shell/texts/Languages.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Display.h"
#include "platform/win/Input.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

using namespace quorin;
using platform::HWND;

namespace
{

// Showing any of the viewers raises the counter, and a raised counter makes IsAnyViewerOpen true.
// The count therefore shows whether a second request was held back.
class CountingViewers : public HelpViewers
{
public:
    bool IsAnyViewerOpen() override { return open > 0; }
    void ShowShortObservationList() override { open++; }
    void ShowObservationViewer() override { open++; }
    void ShowVariableViewer() override { open++; }
    int open = 0;
};

class HelpTest : public HeadlessShellFixture
{
protected:
    void SetUp() override
    {
        HeadlessShellFixture::SetUp();
        resources::RegisterTestShellResources();
        // State and hooks left by an earlier test would add refinements to the topics expected
        // here.
        Help() = HelpState();
        HelpServices() = HelpHooks();
        SetStageHelpContext(-1);
        PopHelpContext();
        ResetLanguages();
    }
    void TearDown() override
    {
        // The filter is global and would go on seeing the keys of later dialogs.
        SetDialogKeyFilter(nullptr);
        HelpServices() = HelpHooks();
        ResetLanguages();
        HeadlessShellFixture::TearDown();
    }
    // The cast relies on the headless fixture having installed this display.
    platform::HeadlessDisplay& Display() { return static_cast<platform::HeadlessDisplay&>(platform::GetDisplay()); }
    RecordingOpener opener;
    // Declared after opener, so it is destroyed first, while the opener it points to still exists.
    ScopedService<LinkOpener> installed{&opener};
};

TEST_F(HelpTest, DialogsPushTheirContextAndPopIt)
{
    SetStageHelpContext(2);
    EXPECT_EQ(CurrentHelpContext(), "INFOTRAI");
    PushHelpContext("IDD_310_RAPPORT1");
    // The "IDD_" prefix is dropped when a template is pushed.
    EXPECT_EQ(CurrentHelpContext(), "310_RAPPORT1");
    PushHelpContext("IDD_123456789012345678901234");
    // After the prefix, a context is cut to 20 characters: the last four of these 24 digits are
    // lost.
    EXPECT_EQ(CurrentHelpContext(), "12345678901234567890");
    PopHelpContext();
    PopHelpContext();
    // The stage's own context lies under the pushed ones and comes back once both are popped.
    EXPECT_EQ(CurrentHelpContext(), "INFOTRAI");
    EXPECT_EQ(HelpTopicName(), "INFOTRAI"); // F1 in a result window of the analysis stage
    PopHelpContext();
    PopHelpContext(); // nothing left: nothing happens
    EXPECT_EQ(CurrentHelpContext(), "");
}

TEST_F(HelpTest, TopicsFollowTheCurrentResult)
{
    struct Case
    {
        const char* context;
        HelpState state;
        const char* topic;
    };
    // For ANATRI the suffix needs a result table, the first value: {true, 2, 3} gives _AFC, {true,
    // 2, 2} gives _CROISE, and false gives the bare name. Other contexts, such as DEFPROFIL, are
    // refined without a table. Values left out of a state take their defaults.
    const Case cases[] = {
        {"ANATRI", {true, 2, 3}, "ANATRI_AFC"},
        {"ANATRI", {true, 2, 2}, "ANATRI_CROISE"},
        {"ANATRI", {true, 3, 3}, "ANATRI_ACP"},
        {"ANATRI", {true, 13, 2}, "ANATRI_RECAP"},
        {"ANATRI", {false, 2, 3}, "ANATRI"},
        {"INFOQUES", {false, 0, 2, true}, "FENQUES"},
        {"INFOQUES", {false, 0, 2, false}, "INFOQUES"},
        {"COMPARER", {true, 19, 2}, "COMPARER_CROISE"},
        {"DEFPROFIL", {false, 0, 2, false, true}, "DEFPROFIL_PROFIL"},
        {"DEFPROFIL", {}, "DEFPROFIL_STRATE"},
        {"NAVIGLEX", {false, 0, 2, false, false, 2, 1}, "NAVIGLEX_SPEC"},
        // Dialogs push their template, whose module number stays in the topic.
        {"IDD_300_DEFPROFIL", {false, 0, 2, false, true}, "300_DEFPROFIL_PROFIL"},
        {"IDD_300_DEFPROFIL", {}, "300_DEFPROFIL_STRATE"},
        {"IDD_228_ANATRI", {true, 2, 3}, "228_ANATRI_AFC"},
        {"IDD_228_ANATRI", {false, 2, 3}, "228_ANATRI"},
        {"IDD_300_COMPARER", {true, 1, 2}, "300_COMPARER_APLAT"},
        // Only a number before the first '_' is a module number.
        {"IDD_3A0_DEFPROFIL", {}, "3A0_DEFPROFIL"},
        {"IDD_300_DEFPROFIL2", {}, "300_DEFPROFIL2"},
        {"_DEFPROFIL", {}, "_DEFPROFIL"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.topic);
        SetStageHelpContext(-1);
        PushHelpContext(c.context);
        // The state is set after the push, because the topic is worked out when HelpTopicName is
        // called and not when the context is pushed.
        Help() = c.state;
        EXPECT_EQ(HelpTopicName(), c.topic);
    }
}

TEST_F(HelpTest, TopicsReadTheProgramsStateEachTimeTheyAreAsked)
{
    // The hooks hold these locals by reference, so later changes reach them without setting the
    // hooks again. TearDown replaces the hooks before another test can call them.
    std::optional<HelpResult> result = HelpResult{2, 3};
    bool hidden = true;
    HelpServices().currentResult = [&result] { return result; };
    HelpServices().isSidePanelHidden = [&hidden] { return hidden; };
    // The stored flag says there is no table, yet the topic is refined: the hook's answer takes
    // precedence.
    Help().hasResultTable = false;
    PushHelpContext("IDD_228_ANATRI");
    EXPECT_EQ(HelpTopicName(), "228_ANATRI_AFC");
    result->displayMode = 2;
    EXPECT_EQ(HelpTopicName(), "228_ANATRI_CROISE");
    // A table gone leaves no refinement behind.
    result.reset();
    EXPECT_EQ(HelpTopicName(), "228_ANATRI");
    // Asking for the topic also brings the stored state up to date with the hook.
    EXPECT_FALSE(Help().hasResultTable);
    // The stage 0 topic depends on the side panel instead: FENQUES while it is hidden, INFOQUES
    // once it shows.
    SetStageHelpContext(0);
    EXPECT_EQ(HelpTopicName(), "FENQUES");
    hidden = false;
    EXPECT_EQ(HelpTopicName(), "INFOQUES");
}

TEST_F(HelpTest, TopicsOpenTheirPageOrTheContents)
{
    // The topic file maps a topic to a page name, looked up beside it in the program folder.
    WriteFile("program/Quorin.TOP", "[TOPICS]\r\nINFOTRAI=traitements.htm\r\nHOSTILE=../../etc/passwd.htm\r\n");
    const std::string page = WriteFile("program/traitements.htm", "<p>x</p>");
    const std::string contents = WriteFile("program/index.htm", "<p>sommaire</p>");
    EXPECT_EQ(ShowHelpTopic("INFOTRAI"), 1);
    ASSERT_FALSE(opener.opened.empty());
    EXPECT_EQ(opener.opened.back(), page);
    // A topic without an entry still counts as shown, since the contents page opens in its place.
    EXPECT_EQ(ShowHelpTopic("ABSENT"), 1);
    EXPECT_EQ(opener.opened.back(), contents);
    EXPECT_EQ(ShowHelpTopic("HOSTILE"), 1); // a page name with folders is no page of the help
    EXPECT_EQ(opener.opened.back(), contents);
}

TEST_F(HelpTest, WithoutPagesTheSiteAddressIsTheLastResort)
{
    // With no page and no address nothing can be opened, which the 0 reports.
    EXPECT_EQ(ShowDocumentation(), 0);
    WriteIniString("FICHIERS", "SITEWEB", "https://exemple.fr/aide", QuorinIni());
    ShowHelp(0);
    EXPECT_EQ(opener.opened, (std::vector<std::string>{"https://exemple.fr/aide"}));
    // An address of the file scheme is refused: the count stays at the one opening made above.
    WriteIniString("FICHIERS", "SITEWEB", "file:///etc/passwd", QuorinIni());
    ShowHelp(0);
    EXPECT_EQ(opener.opened.size(), 1u);
}

// With neither a page nor the site's address, each item of the "?" menu says
// why nothing opens, once.
TEST_F(HelpTest, WithoutPagesOrAddressTheHelpItemsSayWhyNothingOpens)
{
    for (int command : {833, 82, 890, 89})
    {
        SCOPED_TRACE(command);
        // The messages are cleared in each round, so the count of one applies to each command
        // separately.
        messages.shown.clear();
        EXPECT_EQ(OnHomeCommand(command), 1);
        EXPECT_TRUE(opener.opened.empty());
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_NE(messages.shown[0].text.find("SITEWEB"), std::string::npos) << messages.shown[0].text;
    }
}

TEST_F(HelpTest, TheHelpPictureFollowsTheScreenLanguage)
{
    // The number is 2000 plus the picture, and language 1 adds 100: picture 2 becomes 2102.
    // Language 7 falls back to the first series.
    EXPECT_EQ(HelpPictureNumber(2), 2002);
    Languages().screenLanguage = 1;
    EXPECT_EQ(HelpPictureNumber(2), 2102);
    Languages().screenLanguage = 7;
    EXPECT_EQ(HelpPictureNumber(2), 2002);
    Languages().screenLanguage = 0;
    std::string caption;
    // The step has to be queued beforehand, because ShowHelpPicture returns only when its dialog
    // closes. It runs while the dialog is active, keeps the caption and posts OK, without which
    // the dialog would stay open.
    Display().QueueStep([&caption] {
        char text[256] = "";
        HWND dialog = platform::GetActiveWindow();
        platform::GetWindowText(dialog, text, sizeof text);
        caption = text;
        (void)platform::PostMessage(dialog, platform::WM_COMMAND, platform::IDOK, 0);
    });
    ShowHelpPicture(2);
    EXPECT_EQ(caption, LoadScreenString(17));
    EXPECT_TRUE(LastDialogOk());
}

TEST_F(HelpTest, F3OpensOneViewer)
{
    CountingViewers viewers;
    ScopedService<HelpViewers> installedViewers(&viewers);
    platform::MSG f3{};
    f3.message = platform::WM_KEYDOWN;
    f3.wParam = platform::VK_F3;
    // False lets the key go on to the dialog, even when it opened a viewer. The second F3 finds
    // one open and adds none.
    EXPECT_FALSE(HelpKeyFilter(f3));
    EXPECT_FALSE(HelpKeyFilter(f3));
    EXPECT_EQ(viewers.open, 1);
}

platform::INT_PTR ScaleProc(HWND dialog, platform::UINT message, platform::WPARAM wParam, platform::LPARAM)
{
    if (message == platform::WM_INITDIALOG)
    {
        for (const char* item : {"un", "deux", "trois"})
            AddListString(dialog, 3, item);
        // Positions count from 0, so the last of the three items is selected at the start.
        SetListSelection(dialog, 3, 2);
        return 1;
    }
    if (message == platform::WM_COMMAND && (platform::LOWORD(wParam) == platform::IDOK || platform::LOWORD(wParam) == platform::IDCANCEL))
    {
        platform::EndDialog(dialog, platform::LOWORD(wParam));
        return 1;
    }
    return 0;
}

TEST_F(HelpTest, TabInTheScaleFieldSelectsThePreviousItem)
{
    // The filter must be in place before the dialog runs, since it sees the keys during the modal
    // loop.
    SetDialogKeyFilter(HelpKeyFilter);
    int selected = -1;
    int focusId = -1;
    // The order of the three steps matters: focus the scale field, press Tab in it, then read the
    // outcome and close the dialog.
    Display().QueueStep([] { FocusDlgItem(platform::GetActiveWindow(), 6); });
    Display().QueueKey(platform::VK_TAB);
    Display().QueueStep([&] {
        HWND dialog = platform::GetActiveWindow();
        selected = GetListSelection(dialog, 3);
        focusId = platform::GetDlgCtrlID(platform::GetFocus());
        (void)platform::PostMessage(dialog, platform::WM_COMMAND, platform::IDCANCEL, 0);
    });
    RunModalDialog("IDD_128_BAREME", ScaleProc);
    // Tab moved the selection from 2 up to 1, and the focus stayed in field 6 where an ordinary
    // Tab would have left it.
    EXPECT_EQ(selected, 1);
    EXPECT_EQ(focusId, 6);
}

} // namespace

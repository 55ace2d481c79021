/*
 * Runs the main frame against doubles for the studies and the active sheet, and checks the menus,
 * bars, explorer width, keys and closing that follow. A test stores the settings it needs, makes
 * the frame, changes the doubles' fields, then calls OnIdleUpdate or SelectMenu, where the frame
 * takes in the new state. Settings the frame writes are read back from the Setup it was given,
 * which both sides share. Those stored beforehand must be in place when the frame is made. Tests
 * that make a frame also end its window, the last one through WM_CLOSE.
 */
#include "shell/frame/FrameWnd.h"

#include "../DesktopDoubles.h"
#include "platform/controls/bars/DockPane.h"
#include "platform/controls/bars/Toolbar.h"
#include "platform/controls/lists/ImageList.h"
#include "platform/controls/StandardControls.h"
#include "platform/image/Bitmap.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/framework/Application.h"
#include "platform/win/Input.h"
#include "platform/win/Menus.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"
#include "shell/app/ProgramValues.h"
#include "shell/bars/ExplorerPane.h"
#include "shell/frame/MenuChoice.h"
#include "shell/settings/Setup.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{

class FrameWndTest : public ::testing::Test
{
protected:
    // Called by the tests instead of SetUp, so that they can first store settings or switch the
    // interview mode on. The check is an EXPECT because googletest's fatal assertions can't be
    // used in a function that returns a value.
    std::unique_ptr<FrameWnd> MakeFrame()
    {
        auto frame = std::make_unique<FrameWnd>(setup, values);
        EXPECT_TRUE(frame->CreateFrame("Talvek!", platform::WS_OVERLAPPEDWINDOW));
        return frame;
    }
    // Lists the texts by position, so an index in the result is also the item's position in the
    // menu.
    std::vector<std::string> PopupTexts(platform::HMENU menu)
    {
        std::vector<std::string> texts;
        for (int i = 0; i < platform::GetMenuItemCount(menu); ++i)
            texts.push_back(GetMenuItemText(menu, i).GetText());
        return texts;
    }
    int Count(const std::vector<std::string>& texts, const std::string& text)
    {
        return static_cast<int>(std::count(texts.begin(), texts.end(), text));
    }
    // Gives -1 when the text is absent. Tests that do arithmetic with the position of help should
    // know it was found, or two missing entries could seem to be in order.
    int IndexOf(const std::vector<std::string>& texts, const std::string& text)
    {
        auto it = std::find(texts.begin(), texts.end(), text);
        return it == texts.end() ? -1 : static_cast<int>(it - texts.begin());
    }

    DesktopDoubles doubles;
    ::Setup setup;
    ProgramValues values;
};

// The stored theme is held within 0 to 6 and written back: "9" becomes 6 and "-1" becomes 0, in
// the frame and in the setting. The frame hook is on for 5 and 6 here, and off for 0 and 3.
TEST_F(FrameWndTest, ThemeIsClampedAndKept)
{
    const struct
    {
        const char* stored;
        int theme;
        bool hook;
    } cases[] = {{"9", 6, true}, {"-1", 0, false}, {"5", 5, true}, {"3", 3, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.stored);
        setup.SetSetting("MiseAuPoint", "Thème1", c.stored);
        auto frame = MakeFrame();
        EXPECT_EQ(frame->GetTheme(), c.theme);
        EXPECT_EQ(frame->IsFrameHookOn(), c.hook);
        EXPECT_EQ(setup.GetIntSetting("MiseAuPoint", "Thème1"), c.theme);
        // Ends this window before the next turn makes another frame with a different theme.
        frame->DestroyWindow();
    }
}

TEST_F(FrameWndTest, FullScreenHidesEveryBarAndRestoresTheWantedOnes)
{
    // Stored before the frame exists, so it starts with the Image bar unwanted. That choice has to
    // survive the trip through full screen.
    setup.SetSetting("BarresOutils", "Image", "0");
    auto frame = MakeFrame();
    doubles.context.openStudies = 1;
    doubles.context.activeStudy = true;
    doubles.context.sheet = true;
    frame->ShowWorkArea(true);
    // Visibility is settled in the idle update, from the doubles' state and the wanted flags.
    // Checks made before it would read the earlier state.
    frame->OnIdleUpdate();
    EXPECT_TRUE(frame->GetBar(FrameWnd::ApplicationBar).IsVisible());
    EXPECT_FALSE(frame->GetBar(FrameWnd::ImageBar).IsVisible());
    EXPECT_FALSE(frame->GetBar(FrameWnd::QuestionnaireBar).IsVisible()) << "not the questionnaire window";
    EXPECT_TRUE(frame->GetStatusBar().IsVisible());
    EXPECT_TRUE(frame->GetExplorer().IsVisible());

    // The result is the new state: true on entering full screen, false on leaving it.
    EXPECT_TRUE(frame->ToggleFullScreen());
    frame->OnIdleUpdate();
    for (int i = 0; i < FrameWnd::BarCount; ++i)
        EXPECT_FALSE(frame->GetBar(i).IsVisible()) << i;
    EXPECT_FALSE(frame->GetStatusBar().IsVisible());
    EXPECT_FALSE(frame->GetExplorer().IsVisible());
    // The keys still work: Escape ends the view's editing.
    platform::MSG key{frame->FrameWindow::GetHandle(), platform::WM_KEYDOWN, platform::VK_ESCAPE, 0};
    // The key goes straight to the frame's translation, without the message queue. A true result
    // means the frame has used it up.
    EXPECT_TRUE(frame->PreTranslateMessage(key));
    EXPECT_EQ(doubles.context.endEdits, 1);

    EXPECT_FALSE(frame->ToggleFullScreen());
    frame->OnIdleUpdate();
    EXPECT_TRUE(frame->GetBar(FrameWnd::ApplicationBar).IsVisible());
    EXPECT_FALSE(frame->GetBar(FrameWnd::ImageBar).IsVisible()) << "was not wanted";
    EXPECT_TRUE(frame->GetStatusBar().IsVisible());
    EXPECT_TRUE(frame->GetExplorer().IsVisible());
    frame->DestroyWindow();
}

TEST_F(FrameWndTest, DraggingTheExplorerSplitterResizesAndRemembersTheWidth)
{
    setup.SetSetting("BarresOutils", "TailleExplorateur", "150");
    auto frame = MakeFrame();
    doubles.context.openStudies = 1;
    doubles.context.activeStudy = true;
    doubles.context.sheet = true;
    frame->ShowWorkArea(true);
    frame->OnIdleUpdate();
    // The cast to a reference throws if the frame holds another kind of pane, which fails the test
    // at this point.
    auto& pane = dynamic_cast<ExplorerPane&>(frame->GetExplorer());
    platform::HWND window = pane.GetWindow();
    ASSERT_TRUE(pane.IsVisible());
    EXPECT_EQ(pane.GetWidth(), 150);
    auto windowWidth = [&] {
        platform::Rect r;
        platform::GetWindowRect(window, &r);
        return r.Width();
    };
    EXPECT_EQ(windowWidth(), 150);
    // Packs the position as mouse messages carry it, x in the low 16 bits. The mask keeps a
    // negative x from spilling into y: -500 travels as 0xFE0C and is read back as a signed value.
    auto at = [](int x) { return platform::MAKELPARAM(static_cast<unsigned>(x) & 0xFFFF, 20); };
    // Pressed on the splitter, moved right by 80: wider, remembered, laid out by the frame.
    platform::SendMessage(window, platform::WM_LBUTTONDOWN, platform::MK_LBUTTON, at(148));
    // The capture brings in the moves made outside the pane, without which it could not be dragged
    // wider.
    EXPECT_EQ(platform::GetCapture(), window);
    platform::SendMessage(window, platform::WM_MOUSEMOVE, platform::MK_LBUTTON, at(228));
    EXPECT_EQ(pane.GetWidth(), 230);
    EXPECT_EQ(windowWidth(), 230);
    EXPECT_EQ(setup.GetIntSetting("BarresOutils", "TailleExplorateur"), 230);
    // Checked when the pane has a child window. The child must end before the splitter, or it
    // would take the mouse presses meant for it.
    if (platform::HWND content = platform::GetWindow(window, platform::GW_CHILD))
    {
        platform::Rect r;
        platform::GetWindowRect(content, &r);
        EXPECT_EQ(r.Width(), 230 - platform::DockPaneSplitterWidth) << "the explorer leaves the splitter free";
    }
    // Past either limit the width stops at it.
    const struct
    {
        int x;
        int width;
    } limits[] = {{-500, 11}, {5000, 999}};
    // The button is still down from the press above, so these moves continue the same drag.
    // Unlimited, they would give -498 and 5002; the width stops at 11 and 999, and the limited
    // value is what gets stored.
    for (const auto& c : limits)
    {
        SCOPED_TRACE(c.x);
        platform::SendMessage(window, platform::WM_MOUSEMOVE, platform::MK_LBUTTON, at(c.x));
        EXPECT_EQ(pane.GetWidth(), c.width);
        EXPECT_EQ(setup.GetIntSetting("BarresOutils", "TailleExplorateur"), c.width);
    }
    platform::SendMessage(window, platform::WM_LBUTTONUP, 0, at(2000));
    EXPECT_NE(platform::GetCapture(), window);
    // Moves without the button, and presses away from the splitter, change nothing.
    const int kept = pane.GetWidth();
    platform::SendMessage(window, platform::WM_MOUSEMOVE, 0, at(100));
    // The pane is now 999 wide with its splitter at the right edge, so a press at 5 starts no drag
    // and the move after it is ignored.
    platform::SendMessage(window, platform::WM_LBUTTONDOWN, platform::MK_LBUTTON, at(5));
    platform::SendMessage(window, platform::WM_MOUSEMOVE, platform::MK_LBUTTON, at(300));
    EXPECT_EQ(pane.GetWidth(), kept);
    frame->DestroyWindow();
}

TEST_F(FrameWndTest, ContextPopupsStandThreeBeforeHelpAndNeverTwice)
{
    auto frame = MakeFrame();
    doubles.context.sheet = true;
    doubles.context.kind = 3; // tree
    ASSERT_TRUE(frame->SelectMenu());
    std::vector<std::string> texts = PopupTexts(frame->GetMainMenu());
    const int help = IndexOf(texts, "&?");
    ASSERT_GE(help, 0);
    // Inserted at the help popup's former position minus 3.
    EXPECT_EQ(IndexOf(texts, "&Analyses"), help - 4);
    EXPECT_EQ(Count(texts, "&Relations"), 0);

    doubles.context.kind = 0; // page
    ASSERT_TRUE(frame->SelectMenu());
    // The second call with the same kind must not insert the popup again. The counts below also
    // show that the one of the previous kind was taken out.
    ASSERT_TRUE(frame->SelectMenu());
    texts = PopupTexts(frame->GetMainMenu());
    EXPECT_EQ(Count(texts, "&Analyses"), 0);
    EXPECT_EQ(Count(texts, "&Relations"), 1);
    EXPECT_EQ(IndexOf(texts, "&Relations"), IndexOf(texts, "&?") - 4);
    EXPECT_EQ(platform::GetMenu(frame->FrameWindow::GetHandle()), frame->GetMainMenu());

    doubles.context.kind = 4; // form: the form menu
    ASSERT_TRUE(frame->SelectMenu());
    // For this kind the window gets another menu altogether, instead of a popup added to the main
    // one.
    EXPECT_EQ(platform::GetMenu(frame->FrameWindow::GetHandle()), frame->GetFormMenu());
    doubles.context.sheet = false;
    // Without a sheet there is no menu to choose, and the call says so with false.
    EXPECT_FALSE(frame->SelectMenu());
    frame->DestroyWindow();
}

// Once the last study window closes, the frame shows its own menu again
// ("Fichier", "Affichage", "?"), not the menu of the window that went.
TEST_F(FrameWndTest, TheLastStudyWindowClosedGivesTheFrameItsOwnMenu)
{
    auto frame = MakeFrame();
    // Taken before any study is open. The handle is compared again at the end, so the same menu
    // must return, not a copy with the same texts.
    const platform::HMENU own = platform::GetMenu(frame->FrameWindow::GetHandle());
    ASSERT_NE(own, nullptr);
    doubles.context.openStudies = 1;
    doubles.context.activeStudy = true;
    doubles.context.sheet = true;
    doubles.context.kind = 0;
    frame->OnIdleUpdate();
    ASSERT_TRUE(frame->SelectMenu());
    ASSERT_EQ(platform::GetMenu(frame->FrameWindow::GetHandle()), frame->GetMainMenu());
    doubles.context.openStudies = 0;
    doubles.context.activeStudy = false;
    doubles.context.sheet = false;
    // The idle update alone has to bring the menu back; SelectMenu is not called after the study
    // has gone.
    frame->OnIdleUpdate();
    EXPECT_EQ(platform::GetMenu(frame->FrameWindow::GetHandle()), own);
    // The right handle is not enough: a popup added for the study could have been left in this
    // menu.
    EXPECT_EQ(PopupTexts(own), (std::vector<std::string>{"&Fichier", "&Affichage", "&?"}));
    frame->DestroyWindow();
}

TEST_F(FrameWndTest, InterviewPopupStandsBeforeHelp)
{
    // Set before the frame is made, since its menu is read straight after creation and must
    // already hold the popup.
    values.interviewMode = true;
    auto frame = MakeFrame();
    std::vector<std::string> texts = PopupTexts(frame->GetMainMenu());
    const int help = IndexOf(texts, "&?");
    EXPECT_EQ(IndexOf(texts, "Interview"), help - 1);
    doubles.context.sheet = true;
    doubles.context.kind = 1;
    ASSERT_TRUE(frame->SelectMenu());
    texts = PopupTexts(frame->GetMainMenu());
    // Interview stands between the context popup and help, so the gap is 5 where it is 4 without
    // the interview mode.
    EXPECT_EQ(IndexOf(texts, "&Analyses"), IndexOf(texts, "&?") - 5);
    frame->DestroyWindow();
}

TEST_F(FrameWndTest, CharacteristicsTableItemFollowsItsSetting)
{
    for (const char* on : {"0", "1"})
    {
        setup.SetSetting("MiseAuPoint", "TableauCaractéristiques", on);
        auto frame = MakeFrame();
        platform::HMENU popup = platform::GetSubMenu(frame->GetAnalysesMenu(), 0);
        // GetMenuState answers -1 for a command the popup doesn't hold, so this asks whether the
        // item exists, not whether it is enabled or checked.
        EXPECT_EQ(platform::GetMenuState(popup, 35135, platform::MF_BYCOMMAND) != static_cast<platform::UINT>(-1),
                  std::string(on) == "1");
        frame->DestroyWindow();
    }
}

TEST_F(FrameWndTest, MenuCommandByExactText)
{
    auto frame = MakeFrame();
    // The ampersand and the trailing dots both belong to the text: this try lacks the first, the
    // next lacks the second, and neither finds the command.
    EXPECT_FALSE(frame->RunMenuCommandByText("Propri\xE9t\xE9s du formulaire..."));
    EXPECT_FALSE(frame->RunMenuCommandByText("&Propri\xE9t\xE9s du formulaire"));
    EXPECT_EQ(FindMenuCommandByText({frame->GetQuestionnaireMenu(), frame->GetMainMenu(), frame->GetFormMenu()},
                                    "&Propri\xE9t\xE9s du formulaire..."),
              35116u);
    EXPECT_TRUE(frame->RunMenuCommandByText("&Propri\xE9t\xE9s du formulaire..."));
    frame->DestroyWindow();
}

TEST_F(FrameWndTest, TogglesNeedAStudy)
{
    auto frame = MakeFrame();
    for (platform::UINT id : {35232u, 33341u})
    {
        platform::CommandState none(id, nullptr);
        // Routing with a state object asks about the command and does not run it. The route
        // returns true even for a disabled command, as it was handled, so the enabled flag has to
        // be checked on its own.
        ASSERT_TRUE(frame->RouteCommand(id, &none));
        EXPECT_FALSE(none.IsEnabled()) << id;
    }
    doubles.context.openStudies = 1;
    platform::CommandState some(35232, nullptr);
    ASSERT_TRUE(frame->RouteCommand(35232, &some));
    EXPECT_TRUE(some.IsEnabled());
    frame->DestroyWindow();
}

TEST(FrameTextsTest, PromptsAndTooltips)
{
    // This test has no fixture or frame, so it registers the resource strings itself before
    // looking them up.
    resources::RegisterSuiteResources();
    EXPECT_EQ(GetCommandPrompt(35232), String("Montre / Cache les explorateurs"));
    // Prompt and tooltip come from one string, the prompt from its first line and the tooltip from
    // its second.
    EXPECT_EQ(GetCommandTooltip(35232), String("Montrer / Cacher explorateurs"));
    // A string without a second line: an empty tooltip.
    EXPECT_TRUE(GetCommandTooltip(35077).IsEmpty());
    // An id that has no string gives an empty text, not an error.
    EXPECT_TRUE(GetCommandPrompt(1).IsEmpty());
    const String longText(std::string(100, 'x').c_str());
    // Texts are cut to 79 characters: of 100, 79 remain, while "court" comes back whole. The wide
    // form has the same limit and also converts, so the byte E9 becomes U+00E9.
    EXPECT_EQ(CutTooltipText(longText).size(), 79u);
    EXPECT_EQ(CutTooltipText("court"), "court");
    EXPECT_EQ(CutTooltipTextWide(longText).size(), 79u);
    EXPECT_EQ(CutTooltipTextWide("\xE9t\xE9"), u"\u00e9t\u00e9");
}

TEST_F(FrameWndTest, ClosingStoresTheEightBarFlags)
{
    auto frame = MakeFrame();
    doubles.context.openStudies = 1;
    doubles.context.sheet = true;
    frame->ShowWorkArea(true);
    // SetWanted changes the choice that gets stored, whereas SetAllowed below takes the permission
    // away and leaves the choice alone.
    frame->GetBar(FrameWnd::ApplicationBar).SetWanted(false);
    frame->GetBar(FrameWnd::ImageBar).SetWanted(true);
    // Forbidden at exit: the remembered choice is stored.
    frame->GetBar(FrameWnd::GraphBar).SetAllowed(false);
    frame->StoreBarSettings();
    EXPECT_EQ(setup.GetIntSetting("BarresOutils", "Application"), 0);
    EXPECT_EQ(setup.GetIntSetting("BarresOutils", "Image"), 1);
    // The test stores no value for this key or the two below, so the 1 comes from the frame's own
    // state.
    EXPECT_EQ(setup.GetIntSetting("BarresOutils", "Relations"), 1);
    EXPECT_EQ(setup.GetIntSetting("BarresOutils", "Etat"), 1);
    EXPECT_EQ(setup.GetIntSetting("BarresOutils", "Explorateur"), 1);
    frame->DestroyWindow();
}

// The commands that reach the end of the route, in order.
class CommandsApplication : public platform::Application
{
public:
    // The id is captured by value, as the loop variable is gone when the command arrives. The
    // handlers also hold this object's address, so it must stay where it was built.
    CommandsApplication()
    {
        for (platform::UINT id : {57600u, 57601u, 57603u, 57607u, 57609u, 57643u, 57634u, 57637u, 33304u, 57632u,
                                  35224u, 35222u, 35162u})
            MapCommand(id, [this, id] { received.push_back(id); });
    }
    std::vector<platform::UINT> received;
};

// The keys the menus show beside their items send their commands from the
// frame or any window inside it; S alone sends nothing. In an edit box the
// editing keys stay the box's (Ctrl+S still saves), and Delete, Home and End
// act on objects only from a sheet's view.
TEST_F(FrameWndTest, TheMenuKeysSendTheirCommands)
{
    (void)platform::RegisterStandardControls();
    // Declared before the frame, so it outlives it and is there to receive what the frame passes
    // on.
    CommandsApplication application;
    auto frame = MakeFrame();
    // Uses the MDI client when there is one, so the key starts in a window inside the frame and
    // has to find its way up.
    const platform::HWND inside = frame->GetMdiClient() ? frame->GetMdiClient() : frame->FrameWindow::GetHandle();
    const platform::HWND edit = platform::CreateWindowEx(0, "Edit", "", platform::WS_CHILD | platform::WS_VISIBLE, 0,
                                                         0, 50, 20, frame->FrameWindow::GetHandle(), nullptr,
                                                         nullptr, nullptr);
    ASSERT_NE(edit, nullptr);
    auto press = [&](platform::HWND target, unsigned key, unsigned modifiers) {
        // Emptied first, so the result holds just what this key sent.
        application.received.clear();
        (void)platform::SetFocus(target);
        platform::HeadlessDisplay::PressKey(static_cast<platform::UINT>(key), modifiers);
        platform::MSG msg;
        // Runs the queue as a message loop would: the frame looks first, then its accelerators,
        // and what neither takes is dispatched. It goes on until the queue is empty, because
        // translating a key can post a character message that must not be left for the next case.
        while (platform::PeekMessage(&msg, nullptr, 0, 0, platform::PM_REMOVE))
            if (!frame->PreTranslateMessage(msg) && !frame->TranslateAccelerators(msg))
            {
                platform::TranslateMessage(&msg);
                platform::DispatchMessage(&msg);
            }
        return application.received;
    };
    using Sent = std::vector<platform::UINT>;
    const struct
    {
        unsigned key;
        unsigned modifiers;
        bool inEdit;
        Sent sent;
    } cases[] = {
        {'S', 0, false, {}},
        {'S', platform::KeyControl, false, {57603}},
        {'N', platform::KeyControl, false, {57600}},
        {'O', platform::KeyControl, false, {57601}},
        {'P', platform::KeyControl, false, {57607}},
        {'P', platform::KeyControl | platform::KeyShift, false, {57609}},
        {'Z', platform::KeyControl, false, {57643}},
        {'C', platform::KeyControl, false, {57634}},
        {'V', platform::KeyControl, false, {57637}},
        {platform::VK_INSERT, platform::KeyShift, false, {33304}},
        {platform::VK_F10, 0, false, {35162}},
        {'C', platform::KeyControl, true, {}},
        {platform::VK_DELETE, 0, true, {}},
        {'S', platform::KeyControl, true, {57603}},
        {platform::VK_F10, 0, true, {35162}},
        // No sheet view is active: the objects' keys are not the frame's.
        {platform::VK_DELETE, 0, false, {}},
        {platform::VK_HOME, 0, false, {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "key " << c.key << " with " << c.modifiers << (c.inEdit ? " in an edit box" : ""));
        EXPECT_EQ(press(c.inEdit ? edit : inside, c.key, c.modifiers), c.sent);
    }
    frame->DestroyWindow();
}

// Every button of the six bars shows a picture of the bars' image list.
TEST_F(FrameWndTest, EveryToolbarButtonHasItsPicture)
{
    auto frame = MakeFrame();
    platform::CommandBars& bars = *frame->GetCommandBars();
    ASSERT_NE(bars.GetImageList(), nullptr);
    for (int i = 0; i < FrameWnd::BarCount; ++i)
    {
        const platform::HWND bar = frame->GetBar(i).GetCommandBar();
        ASSERT_NE(bar, nullptr) << i;
        // The bar must use the very same list, or the picture indexes compared below would refer
        // to different pictures.
        EXPECT_EQ(reinterpret_cast<platform::HIMAGELIST>(platform::SendMessage(bar, platform::TB_GETIMAGELIST, 0, 0)),
                  bars.GetImageList());
        const int count = static_cast<int>(platform::SendMessage(bar, platform::TB_BUTTONCOUNT, 0, 0));
        for (int b = 0; b < count; ++b)
        {
            platform::TBBUTTON button;
            ASSERT_TRUE(platform::SendMessage(bar, platform::TB_GETBUTTON, static_cast<platform::WPARAM>(b),
                                              reinterpret_cast<platform::LPARAM>(&button)));
            // A separator has no picture; its iBitmap field holds a width instead of an index.
            if ((button.fsStyle & platform::TBSTYLE_SEP) != 0)
                continue;
            SCOPED_TRACE(testing::Message() << "bar " << i << ", command " << button.idCommand);
            // Stops the test before a negative index is used to fetch a picture.
            ASSERT_GE(button.iBitmap, 0) << "no picture";
            EXPECT_EQ(button.iBitmap, bars.GetIconIndex(static_cast<platform::UINT>(button.idCommand)));
            const auto picture = platform::ImageList_GetImage(bars.GetImageList(), button.iBitmap);
            ASSERT_NE(picture, nullptr);
            // Counts the pixels whose alpha, the top byte, is not zero. A valid index can still
            // lead to a blank image, so more than 12 visible pixels are required.
            int drawn = 0;
            for (int y = 0; y < picture->Height(); ++y)
                for (int x = 0; x < picture->Width(); ++x)
                    drawn += (picture->GetPixel(x, y) >> 24) != 0 ? 1 : 0;
            EXPECT_GT(drawn, 12) << "an empty picture";
        }
    }
    frame->DestroyWindow();
}

// "Quitter" closes the main frame: every open study is asked first, and a
// study kept open (its save question cancelled) keeps the frame open.
TEST_F(FrameWndTest, ClosingAsksTheOpenStudiesAndStaysWhenOneStaysOpen)
{
    auto frame = MakeFrame();
    // Kept apart from the frame, so that IsWindow can still be asked about it once the window is
    // gone.
    const platform::HWND handle = frame->FrameWindow::GetHandle();
    doubles.context.openStudies = 1;
    // The double now keeps its study open, like a user who cancels the save question. The frame
    // has to ask once and then leave its window alone.
    doubles.studies.refuseClose = true;
    (void)platform::SendMessage(handle, platform::WM_CLOSE, 0, 0);
    EXPECT_EQ(doubles.studies.closeAllCalls, 1);
    EXPECT_TRUE(platform::IsWindow(handle));
    EXPECT_EQ(doubles.context.openStudies, 1);
    // The same message again, now accepted. The studies are asked a second time, so an earlier
    // refusal does not block a later close.
    doubles.studies.refuseClose = false;
    (void)platform::SendMessage(handle, platform::WM_CLOSE, 0, 0);
    EXPECT_EQ(doubles.studies.closeAllCalls, 2);
    EXPECT_EQ(doubles.context.openStudies, 0);
    // The close itself has destroyed the window, so there is no DestroyWindow at the end of this
    // test.
    EXPECT_FALSE(platform::IsWindow(handle));
}

} // namespace

/*
 * Runs the start screen on the headless display and checks what it shows and which action each
 * button gives. The screen is modal, so a test first queues steps on the display; they run while
 * the screen is up, look at its controls and post the command that ends it. The result comes back
 * as the return value and in the global Start() record. Other tests go through ShowStartScreen to
 * follow the chosen action up to the program's exit, and two cover the layouts with a survey list.
 */
#include "tests/analysis/shell/app/AppTestSupport.h"
#include "TestShellResources.h"

#include "analysis/shell/app/AppInit.h"
#include "analysis/shell/app/MainWindow.h"
#include "analysis/shell/app/StartSequence.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/dialogs/DialogLauncher.h"
#include "analysis/shell/dialogs/DialogOwner.h"
#include "analysis/shell/look/LookPainters.h"
#include "analysis/shell/panels/PanelRoutines.h"
#include "analysis/shell/settings/Settings.h"
#include "analysis/shell/look/PanelLook.h"
#include "analysis/shell/panels/CustomisedMode.h"
#include "analysis/shell/start/StartScreen.h"
#include "analysis/shell/start/StartScreenLook.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Input.h"
#include "platform/win/Display.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

namespace
{

class StartScreenTest : public AppFixture
{
protected:
    // The cast is not checked at run time, so the display in place must be the headless one.
    platform::HeadlessDisplay& Display() { return static_cast<platform::HeadlessDisplay&>(platform::GetDisplay()); }

    // Opens the start screen and, once it is up, looks at it and presses the button.
    int RunAndPress(int button, unsigned notification = platform::BN_CLICKED)
    {
        // Queued before the screen opens, because RunStartScreen does not return until the screen
        // has ended. The press is posted, not sent, so that inspect and this step are finished
        // before the screen closes.
        Display().QueueStep([this, button, notification] {
            screen = platform::GetActiveWindow();
            inspect(screen);
            (void)platform::PostMessage(screen, platform::WM_COMMAND, platform::MAKEWPARAM(button, notification), 0);
        });
        return quorin::RunStartScreen();
    }

    // Kept after the run so that a test can check that the window is gone.
    platform::HWND screen = nullptr;
    // Set by a test before RunAndPress; by default nothing is looked at.
    std::function<void(platform::HWND)> inspect = [](platform::HWND) {};
};

std::string TextOf(platform::HWND dialog, int id)
{
    std::string text;
    (void)quorin::GetDlgItemString(dialog, id, &text, 512);
    return text;
}

// A control that does not exist counts as not shown, so a false result alone does not prove that
// it was hidden.
bool Shown(platform::HWND dialog, int id)
{
    const platform::HWND item = platform::GetDlgItem(dialog, id);
    return item != nullptr && platform::IsWindowVisible(item);
}

TEST_F(StartScreenTest, RecentSurveysShowTheirNamesAndEmptyEntriesHideTheirButtons)
{
    // One path in Windows form and one in Unix form: both must lose folder and extension. FIC3 and
    // FIC4 are not written, which is why buttons 2013 and 2014 stay hidden.
    WriteQuorinIni("FICHIERS", "FIC1", "C:\\Enqu\xEAtes\\satisfaction.que");
    WriteQuorinIni("FICHIERS", "FIC2", "/srv/data/clients 2024.que");
    quorin::Program().versionText = "5.2.1";
    CreateMain();
    inspect = [](platform::HWND dialog) {
        EXPECT_EQ(TextOf(dialog, 2011), "satisfaction");
        EXPECT_EQ(TextOf(dialog, 2012), "clients 2024");
        EXPECT_TRUE(Shown(dialog, 2011));
        EXPECT_FALSE(Shown(dialog, 2013));
        EXPECT_FALSE(Shown(dialog, 2014));
        EXPECT_EQ(TextOf(dialog, 1008), "v. 5.2.1");
        EXPECT_EQ(TextOf(dialog, 3009), "Mise \xE0 jour");
        // The web-link buttons carry no address here, so none shows.
        EXPECT_FALSE(Shown(dialog, 3001));
        EXPECT_FALSE(Shown(dialog, 3002));
    };
    EXPECT_EQ(RunAndPress(4001), quorin::StartNewSurvey);
}

TEST_F(StartScreenTest, EachChoiceEndsTheScreenWithItsAction)
{
    WriteQuorinIni("FICHIERS", "FIC1", "/a/one.que");
    WriteQuorinIni("FICHIERS", "FIC2", "/a/two.que");
    CreateMain();
    struct Case
    {
        int button;
        unsigned notification;
        int action;
        int file;
    };
    // The file number counts from 0, so 2012, the second recent button, gives 1. The other choices
    // leave 0.
    const Case cases[] = {
        {4001, platform::BN_CLICKED, quorin::StartNewSurvey, 0},
        {4002, platform::BN_CLICKED, quorin::StartChooseSurvey, 0},
        {2003, platform::BN_CLICKED, quorin::StartHistory, 0},
        {4004, platform::BN_CLICKED, quorin::StartImportData, 0},
        {4005, platform::BN_CLICKED, quorin::StartOpenText, 0},
        {2012, platform::BN_CLICKED, quorin::StartOpenRecent, 1},
        {5004, platform::BN_CLICKED, quorin::StartQuit, 0},
        {platform::IDCANCEL, platform::BN_CLICKED, quorin::StartQuit, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.button);
        // Neither 0 nor 1, so the value checked afterwards must have been written by this run.
        quorin::Start().startActionFile = -1;
        EXPECT_EQ(RunAndPress(c.button), c.action);
        EXPECT_EQ(quorin::Start().startAction, c.action);
        EXPECT_EQ(quorin::Start().startActionFile, c.file);
        EXPECT_FALSE(platform::IsWindow(screen));
    }
}

TEST_F(StartScreenTest, ChoicesThatDoNotCloseTheScreen)
{
    CreateMain();
    // Without a list, "Reprendre" and Enter have no survey to take; a double
    // click on a recent button is not a choice either.
    for (const auto& [button, notification] :
         {std::pair<int, unsigned>{4003, platform::BN_CLICKED}, {platform::IDOK, platform::BN_CLICKED},
          {2011, platform::BN_DOUBLECLICKED}})
    {
        SCOPED_TRACE(button);
        // Plain copies for the lambda, since capturing structured bindings is not allowed before
        // C++20.
        const int pressed = button;
        const unsigned how = notification;
        Display().QueueStep([this, pressed, how] {
            screen = platform::GetActiveWindow();
            (void)platform::PostMessage(screen, platform::WM_COMMAND, platform::MAKEWPARAM(pressed, how), 0);
        });
        // Runs after the first step's message has had its turn. The screen must still exist then,
        // and it is cancelled here because the modal call would otherwise never return.
        Display().QueueStep([this] {
            EXPECT_TRUE(platform::IsWindow(screen));
            (void)platform::PostMessage(screen, platform::WM_COMMAND, platform::IDCANCEL, 0);
        });
        EXPECT_EQ(quorin::RunStartScreen(), quorin::StartQuit);
    }
}

TEST_F(StartScreenTest, QuittingEndsTheProgramThroughCommandNine)
{
    RecordSurveyOperations();
    const platform::HWND main = CreateMain();
    // A bare 5004 as wParam has a high word of 0, which is BN_CLICKED, so this is an ordinary
    // click on the quit button.
    Display().QueueStep([] {
        (void)platform::PostMessage(platform::GetActiveWindow(), platform::WM_COMMAND, 5004, 0);
    });
    quorin::ShowStartScreen();
    // Command 9 closes the survey, then the exit closes what is left (nothing).
    EXPECT_EQ(calls, (std::vector<std::string>{"CloseSurvey", "CloseSurvey"}));
    EXPECT_FALSE(platform::IsWindow(main));
    EXPECT_EQ(exitCodes, (std::vector<int>{0}));
}

TEST_F(StartScreenTest, ATerminationRequestClosesTheScreenAsCancelWould)
{
    RecordSurveyOperations();
    const platform::HWND main = CreateMain();
    // The request goes to the main window, not to the start screen that is in front, and still has
    // to end the screen and then the program.
    Display().QueueStep([main] { (void)platform::PostMessage(main, quorin::WM_TERMINATION_REQUEST, 0, 0); });
    quorin::ShowStartScreen();
    EXPECT_EQ(quorin::Start().startAction, quorin::StartQuit);
    EXPECT_FALSE(platform::IsWindow(main));
    EXPECT_EQ(exitCodes, (std::vector<int>{0}));
}

TEST_F(StartScreenTest, ButtonsAreOwnerDrawnInTheirGroupFontAndFollowTheMouse)
{
    WriteQuorinIni("FICHIERS", "FIC1", "/a/one.que");
    // The fonts must exist before the screen hands them to its buttons. They are deleted only
    // after the screen has closed, as the buttons use them until then.
    quorin::CreateLookResources(false);
    CreateMain();
    inspect = [](platform::HWND dialog) {
        for (const int id : {4001, 4005, 2003, 2011, 3009, 5004})
        {
            SCOPED_TRACE(id);
            const platform::HWND button = platform::GetDlgItem(dialog, id);
            ASSERT_NE(button, nullptr);
            // The button type is a number in the low style bits and not a single flag, so the mask
            // is needed before comparing.
            EXPECT_EQ(static_cast<unsigned>(platform::GetWindowLong(button, platform::GWL_STYLE)) &
                          platform::BS_TYPEMASK,
                      platform::BS_OWNERDRAW);
            const platform::HFONT font = quorin::LookFont(quorin::StartButtonFont(id));
            EXPECT_NE(font, nullptr);
            // The font the control reports must be the very handle of its group, not just one that
            // looks alike.
            EXPECT_EQ(reinterpret_cast<platform::HFONT>(platform::SendMessage(button, platform::WM_GETFONT, 0, 0)),
                      font);
            (void)platform::SendMessage(button, platform::WM_MOUSEMOVE, 0, platform::MAKELPARAM(20, 5));
            // Entering a button highlights it, and a move over the dialog itself clears that
            // again. Each turn of the loop thus starts with no button hovered.
            EXPECT_EQ(quorin::HoveredButton(), button);
            // Over the screen itself, no button stays highlighted.
            (void)platform::SendMessage(dialog, platform::WM_MOUSEMOVE, 0, platform::MAKELPARAM(1, 1));
            EXPECT_EQ(quorin::HoveredButton(), nullptr);
        }
        // Each group has its own font.
        EXPECT_NE(quorin::LookFont(quorin::StartButtonFont(4001)), quorin::LookFont(quorin::StartButtonFont(2011)));
        EXPECT_NE(quorin::LookFont(quorin::StartButtonFont(3009)), quorin::LookFont(quorin::StartButtonFont(5004)));
    };
    EXPECT_EQ(RunAndPress(4001), quorin::StartNewSurvey);
    quorin::DeleteLookFonts();
}

TEST_F(StartScreenTest, TextsAreDrawnOverTheBackgroundNotFilledByTheirControls)
{
    quorin::Program().versionText = "5.2.1";
    CreateMain();
    inspect = [](platform::HWND dialog) {
        for (const int id : {1001, 1002, 1003, 1005, 1006, 1007, 1008})
        {
            SCOPED_TRACE(id);
            ASSERT_NE(platform::GetDlgItem(dialog, id), nullptr);
            // The control only holds the text and its place: the screen draws it transparently.
            EXPECT_FALSE(Shown(dialog, id));
        }
        EXPECT_EQ(TextOf(dialog, 1001), "Que voulez-vous faire ?");
        EXPECT_EQ(TextOf(dialog, 1008), "v. 5.2.1");
        // The answer to this message is the brush for the button's background; zero would mean
        // that the dialog supplied none.
        EXPECT_NE(platform::SendMessage(dialog, platform::WM_CTLCOLORBTN, 0,
                                        reinterpret_cast<platform::LPARAM>(platform::GetDlgItem(dialog, 4001))),
                  0);
    };
    EXPECT_EQ(RunAndPress(4001), quorin::StartNewSurvey);
}

TEST_F(StartScreenTest, FourRecentSurveyRowsFillTheList)
{
    // A quarter of the height in whole numbers, less one: 57 / 4 is 14, so the row is 13, and 8 /
    // 4 - 1 leaves 1.
    const std::pair<int, int> cases[] = {{100, 24}, {57, 13}, {60, 14}, {8, 1}};
    for (const auto& [listHeight, row] : cases)
        EXPECT_EQ(quorin::StartListRowHeight(listHeight), row) << listHeight;
}

TEST_F(StartScreenTest, TheListLayoutShowsFourRowsAndTheSelectedSurveysDetails)
{
    WriteQuorinIni("FICHIERS", "FIC1", "/a/one.que");
    WriteQuorinIni("FICHIERS", "FIC2", "/b/c/two.que");
    quorin::CurrentSettings().recentFiles = {"/a/one.que", "/b/c/two.que"};
    // Adds the dialog template that this test opens by name, so it must come before
    // RunModalDialog.
    resources::RegisterTestShellResources();
    const platform::HWND main = CreateMain();
    Display().QueueStep([this] {
        screen = platform::GetActiveWindow();
        const platform::HWND list = platform::GetDlgItem(screen, 27);
        ASSERT_NE(list, nullptr);
        platform::Rect client{};
        (void)platform::GetClientRect(list, &client);
        // The same rule as StartListRowHeight, measured on the real list: a quarter of its inner
        // height, less one.
        EXPECT_EQ(platform::SendMessage(list, platform::LB_GETITEMHEIGHT, 0, 0), (client.bottom - client.top) / 4 - 1);
        EXPECT_EQ(quorin::GetListCount(screen, 27), 2);
        (void)quorin::SetListSelection(screen, 27, 1);
        (void)platform::SendMessage(screen, platform::WM_COMMAND, platform::MAKEWPARAM(27, platform::LBN_SELCHANGE),
                                    reinterpret_cast<platform::LPARAM>(list));
        // Selecting a row from code sends no notification in Windows, so the test sent
        // LBN_SELCHANGE itself. Only then does the folder text follow to row 1.
        EXPECT_EQ(TextOf(screen, 1007), quorin::RecentFileFolderText(1));
        EXPECT_NE(TextOf(screen, 1007), "");
        (void)platform::PostMessage(screen, platform::WM_COMMAND, platform::MAKEWPARAM(4003, platform::BN_CLICKED), 0);
    });
    // Opens the test layout directly with the real dialog procedure instead of going through
    // RunStartScreen, which picks its own template.
    EXPECT_EQ(quorin::RunModalDialog("IDD_TEST_START_LIST", quorin::StartScreenProc, 0, main), quorin::StartOpenRecent);
    EXPECT_EQ(quorin::Start().startActionFile, 1);
    // The recent files are global settings and would otherwise be seen by the tests that follow.
    quorin::CurrentSettings().recentFiles.clear();
}

TEST_F(StartScreenTest, TheCustomisedLayoutHasTheListAndTheDistributorsSites)
{
    WriteQuorinIni("FICHIERS", "FIC1", "/a/one.que");
    (void)WriteFile("program/oem.ini", "[OEM]\r\n[DISTRIBUTEUR]\r\nSITE1=Notre site\r\n");
    // The mode number is read from the ini file only when ReadCustomisedModeNumber runs, so each
    // change of the key is followed by that call.
    WriteQuorinIni("Quorin", "OEM", "7");
    quorin::ReadCustomisedModeNumber();
    // A number the program has no layout for keeps the standard one.
    EXPECT_EQ(quorin::StartScreenTemplateName(), quorin::StartScreenTemplate);
    WriteQuorinIni("Quorin", "OEM", "1");
    quorin::ReadCustomisedModeNumber();
    EXPECT_EQ(quorin::StartScreenTemplateName(), "IDD_100_QUEFAITONOEM1");
    CreateMain();
    inspect = [](platform::HWND dialog) {
        const platform::HWND list = platform::GetDlgItem(dialog, 27);
        ASSERT_NE(list, nullptr);
        platform::Rect client{};
        (void)platform::GetClientRect(list, &client);
        EXPECT_EQ(platform::SendMessage(list, platform::LB_GETITEMHEIGHT, 0, 0), (client.bottom - client.top) / 4 - 1);
        EXPECT_EQ(quorin::GetListCount(dialog, 27), 1);
        // The text of this control comes from SITE1 in the oem.ini written above.
        EXPECT_EQ(TextOf(dialog, 32), "Notre site");
    };
    // Nothing was selected by the test, yet 4003 succeeds: with a filled list the first survey is
    // taken, hence file 0. Without a list the same button leaves the screen open.
    EXPECT_EQ(RunAndPress(4003), quorin::StartOpenRecent);
    EXPECT_EQ(quorin::Start().startActionFile, 0);
    // The customised mode outlives the test, so it is reset to let later tests find the standard
    // layout.
    quorin::ResetCustomisedMode();
}

TEST_F(StartScreenTest, RecentSurveyLabels)
{
    // The folder is cut at either kind of slash, then the last extension goes: "enq.v2.que" keeps
    // its ".v2". A dot in a folder name does not count, and a name that begins with its only dot
    // stays whole.
    const std::pair<const char*, const char*> cases[] = {
        {"C:\\Enquetes\\satisfaction.que", "satisfaction"},
        {"/home/u/enq.v2.que", "enq.v2"},
        {"noext", "noext"},
        {"/folder.d/name", "name"},
        {".hidden", ".hidden"},
    };
    for (const auto& [stored, label] : cases)
        EXPECT_EQ(quorin::RecentSurveyLabel(stored), label) << stored;
}

} // namespace

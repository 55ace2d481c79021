/*
 * Publishes a survey and runs the dialogs around it with recorders in place of the file transfer
 * and the link opener. The fixture writes a questionnaire and its answers, then installs both
 * recorders, so that a test can read which files were sent, under which names, and which pages
 * were opened. Dialogs are driven by steps queued with Answer before the modal Run call, which
 * returns only once the dialog has ended. Several tests also follow a typed password: it may
 * appear in the forwarding page, but not in the opened address or, where checked, in settings,
 * trace or messages.
 */
#include "ShellTestSupport.h"
#include "tests/support/StaticColour.h"

#include "analysis/shell/app/CommonCommands.h"
#include "analysis/shell/app/ShellHandlers.h"
#include "analysis/shell/companions/CompanionPrograms.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/dialogs/PublicationDialogs.h"
#include "analysis/shell/draw/Colors.h"
#include "analysis/shell/messages/Messages.h"
#include "analysis/shell/panels/PageOpening.h"
#include "analysis/shell/settings/Settings.h"
#include "analysis/shell/settings/ShellPaths.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/win/Display.h"
#include "platform/win/Input.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Dialogs.h"
#include "platform/win/MessageBox.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "platform/win/Windows.h"

#include <sys/stat.h>

#include <filesystem>

using namespace quorin;

namespace
{

// The arguments of one call of the transfer hook, in call order within the transfers list.
struct Transfer
{
    std::string local, remote, account, password, folder;
    // Noted during the call, because the temporary page is deleted once it has been sent and a
    // later look would not find it.
    bool localExisted;
};

class PublicationTest : public HeadlessShellFixture
{
protected:
    void SetUp() override
    {
        HeadlessShellFixture::SetUp();
        Publication() = PublicationState{};
        PublicationServices() = PublicationHooks{};
        PublicationServices().transfer = [this](const std::string& local, const std::string& remote,
                                                const std::string& account, const std::string& password,
                                                const std::string& folder) {
            // Recorded before the result is decided, so a failing transfer is in the list as well
            // and its number is the size after the addition. With failAt 2 the second call returns
            // 0, meaning failure; with 0 no call fails, since the size is at least 1 here.
            transfers.push_back({local, remote, account, password, folder, std::filesystem::exists(local)});
            return static_cast<int>(transfers.size()) == failAt ? 0 : 1;
        };
        // The file's base name matters: "enquete" becomes both the folder and the file name on the
        // server.
        questionnaire = WriteFile("etudes/enquete.que", "Q");
        WriteFile("etudes/enquete.rep", "R");
        PublicationServices().questionnairePath = [this] { return questionnaire; };
        // Held by pointer because it must begin after the base SetUp and end before the base
        // TearDown, which a plain member could not do.
        links = new ScopedService<LinkOpener>(&opener);
    }
    void TearDown() override
    {
        // Ended while opener, which it points to, is still alive.
        delete links;
        // Drops the hooks that captured this fixture before it is destroyed.
        PublicationServices() = PublicationHooks{};
        Publication() = PublicationState{};
        HeadlessShellFixture::TearDown();
    }
    platform::HeadlessDisplay& Screen() { return static_cast<platform::HeadlessDisplay&>(platform::GetDisplay()); }
    // Must be called before the dialog is run. The active window is looked up when the step runs,
    // not when it is queued, because the dialog does not exist yet. Variables a step captures by
    // reference must live until the Run call has returned.
    void Answer(std::function<void(platform::HWND)> steps)
    {
        Screen().QueueStep([steps] { steps(platform::GetActiveWindow()); });
    }
    // Sent and not posted, so the dialog has handled the command when this returns and the next
    // line can check its effect. It changes no check mark or selection; a test sets those itself.
    static void Press(platform::HWND dialog, int id, unsigned notification = 0)
    {
        (void)platform::SendMessage(dialog, platform::WM_COMMAND, platform::MAKEWPARAM(id, notification), 0);
    }
    // False for a control that does not exist as well as for a hidden one.
    static bool Shown(platform::HWND dialog, int id)
    {
        const platform::HWND item = platform::GetDlgItem(dialog, id);
        return item != nullptr && platform::IsWindowVisible(item);
    }
    // The text colour each static is given (StaticColourUntouched when the dialog leaves it alone).
    static std::vector<platform::ColorRef> StaticColours(platform::HWND dialog, std::initializer_list<int> ids)
    {
        std::vector<platform::ColorRef> colours;
        // One entry for each id, in the order given, so the result can be compared with a plain
        // list.
        for (int id : ids)
            colours.push_back(StaticTextColour(dialog, platform::GetDlgItem(dialog, id)));
        return colours;
    }
    // Every file of the run's temporary folder that the browser was sent to.
    std::string ForwardedTo(const std::string& page) { return ReadFile(page); }

    std::string questionnaire;
    std::vector<Transfer> transfers;
    // The number, from 1, of the transfer that is to fail; 0 lets them all succeed.
    int failAt = 0;
    RecordingOpener opener;
    ScopedService<LinkOpener>* links = nullptr;
};

TEST_F(PublicationTest, AnswersWithoutOpenAnswersOrStudyTransferThreeFilesAndOpenTwoPages)
{
    EXPECT_NE(PublishSurveyFiles("http://serveur", "compte", "secret"), 0);
    ASSERT_EQ(transfers.size(), 3u);
    // Server, account, then the study's name twice: once as folder and once as file.
    const std::string remote = "http://serveur/compte/enquete/enquete";
    EXPECT_EQ(transfers[0].remote, remote + ".que");
    EXPECT_EQ(transfers[0].folder, "scripts");
    EXPECT_EQ(transfers[1].remote, remote + ".rep");
    // The page is written beside the questionnaire under a name ending in xx, sent as enquete.htm,
    // and removed afterwards.
    EXPECT_EQ(transfers[2].local, Path("etudes/enquetexx.htm"));
    EXPECT_TRUE(transfers[2].localExisted);
    EXPECT_EQ(transfers[2].remote, remote + ".htm");
    EXPECT_EQ(transfers[2].folder, "pages");
    EXPECT_FALSE(std::filesystem::exists(Path("etudes/enquetexx.htm")));
    // The order counts: the survey is closed on the server before its home page is shown.
    const std::vector<std::string> pages = {remote + ".que?query=close", remote + ".que?query=home&asp=1"};
    EXPECT_EQ(opener.opened, pages);
}

TEST_F(PublicationTest, AStudyFileMakesThePagesEndInHyp)
{
    WriteFile("etudes/enquete.hyp", "H");
    WriteFile("etudes/enquete.ouv", "O");
    EXPECT_NE(PublishSurveyFiles("http://s", "c", "p"), 0);
    // The three files of the plain case and two more: .ouv goes third and .hyp fourth. The opened
    // pages then name the .hyp file instead of the .que file.
    ASSERT_EQ(transfers.size(), 5u);
    EXPECT_EQ(transfers[2].remote, "http://s/c/enquete/enquete.ouv");
    EXPECT_EQ(transfers[3].remote, "http://s/c/enquete/enquete.hyp");
    ASSERT_EQ(opener.opened.size(), 2u);
    EXPECT_EQ(opener.opened[0], "http://s/c/enquete/enquete.hyp?query=close");
    EXPECT_EQ(opener.opened[1], "http://s/c/enquete/enquete.hyp?query=home&asp=1");
}

TEST_F(PublicationTest, AFailedTransferStopsAndOpensNothing)
{
    failAt = 2;
    EXPECT_EQ(PublishSurveyFiles("http://s", "c", "p"), 0);
    // The failed second transfer is counted, but no third one follows it.
    EXPECT_EQ(transfers.size(), 2u);
    EXPECT_TRUE(opener.opened.empty());
}

TEST_F(PublicationTest, ServersWithoutASchemeGetOne)
{
    // The prefix is added only where there is none: an https address is kept and not turned into
    // http.
    EXPECT_EQ(NormalizePublishServer("monserveur"), "http://monserveur");
    EXPECT_EQ(NormalizePublishServer("https://s"), "https://s");
    EXPECT_EQ(NormalizePublishServer("HTTP://s"), "http://HTTP://s");
}

TEST_F(PublicationTest, TheOtherServerOfThePublishDialogIsTypedIn)
{
    Answer([](platform::HWND dialog) {
        EXPECT_FALSE(Shown(dialog, 26));
        (void)SetComboSelection(dialog, 28, 1);
        // Selecting an entry from code sends no notification, so it is sent by hand; the dialog
        // shows the server field 26 in answer to it.
        Press(dialog, 28, platform::CBN_SELCHANGE);
        EXPECT_TRUE(Shown(dialog, 26));
        SetDlgItemString(dialog, 26, "monserveur");
        SetDlgItemString(dialog, 22, "moi");
        SetDlgItemString(dialog, 24, "motdepasse");
        Press(dialog, platform::IDOK);
    });
    RunPublishDialog();
    ASSERT_FALSE(transfers.empty());
    // The server was typed without a scheme, so this also shows that the dialog's entry goes
    // through the same completion as above.
    EXPECT_EQ(transfers[0].remote, "http://monserveur/moi/enquete/enquete.que");
    EXPECT_EQ(transfers[0].password, "motdepasse");
}

TEST_F(PublicationTest, AFailedPublicationKeepsTheDialogOpenAndSaysSo)
{
    failAt = 1;
    Answer([](platform::HWND dialog) {
        Press(dialog, platform::IDOK);
        // The failed OK must leave the dialog open. The Cancel that follows is then needed, or the
        // modal call would never return.
        EXPECT_TRUE(platform::IsWindow(dialog));
        Press(dialog, platform::IDCANCEL);
    });
    RunPublishDialog();
    EXPECT_EQ(MessageBuffer(), "Publication impossible");
    ASSERT_EQ(platform::GetMessageBoxLog().size(), 1u);
    EXPECT_EQ(platform::GetMessageBoxLog()[0].text, "Publication impossible");
}

// The explanations of the three dialogs are in the panel text colour; the other statics keep theirs.
TEST_F(PublicationTest, TheExplanationsOfTheThreeDialogsAreInThePanelTextColour)
{
    const platform::ColorRef panel = GetPaletteColor(-1);
    // If the panel colour equalled the marker for untouched statics, the comparisons below could
    // not tell the two apart.
    ASSERT_NE(panel, StaticColourUntouched);
    std::vector<platform::ColorRef> chooser, publish, statistics;
    Answer([&](platform::HWND dialog) {
        // Read while the dialog is open, since its controls are gone once the Run call returns.
        // The last id in each list is the static that must keep its own colour.
        chooser = StaticColours(dialog, {13, 14, 11});
        Press(dialog, 1);
    });
    RunDataAnalysisChooser();
    Answer([&](platform::HWND dialog) {
        publish = StaticColours(dialog, {4, 21});
        Press(dialog, platform::IDCANCEL);
    });
    RunPublishDialog();
    Answer([&](platform::HWND dialog) {
        statistics = StaticColours(dialog, {4, 5, 12});
        Press(dialog, platform::IDCANCEL);
    });
    RunKirvanoDialog();
    EXPECT_EQ(chooser, (std::vector<platform::ColorRef>{panel, panel, StaticColourUntouched}));
    EXPECT_EQ(publish, (std::vector<platform::ColorRef>{panel, StaticColourUntouched}));
    EXPECT_EQ(statistics, (std::vector<platform::ColorRef>{panel, panel, StaticColourUntouched}));
}

// The texts of the online publication dialog are in the dialog's text colour; its fields keep theirs.
TEST_F(PublicationTest, TheOnlinePublicationTextsAreInTheDialogsTextColour)
{
    const platform::ColorRef panel = GetPaletteColor(-1);
    std::vector<platform::ColorRef> colours;
    Answer([&](platform::HWND dialog) {
        // Control 21 is the one in this list that the dialog must leave alone.
        colours = StaticColours(dialog, {11, 13, 14, 15, 26, 21});
        Press(dialog, platform::IDCANCEL);
    });
    RunOnlinePublicationDialog();
    EXPECT_EQ(colours, (std::vector<platform::ColorRef>{panel, panel, panel, panel, panel, StaticColourUntouched}));
}

TEST_F(PublicationTest, TheWebStatisticsDialogRemembersTheOwnSurveyChoice)
{
    Answer([](platform::HWND dialog) {
        EXPECT_EQ(IsDlgItemChecked(dialog, 10), 1);
        EXPECT_FALSE(Shown(dialog, 13));
        (void)CheckDlgItem(dialog, 10, 0);
        (void)CheckDlgItem(dialog, 11, 1);
        // The two check marks were set by hand just before, because Press only sends the command;
        // it is the command that makes the dialog show the account field 13.
        Press(dialog, 11);
        EXPECT_TRUE(Shown(dialog, 13));
        SetDlgItemString(dialog, 13, "moi");
        // The ampersand and the space are there to test the encoding of the password in the
        // address.
        SetDlgItemString(dialog, 15, "p&ss w");
        Press(dialog, platform::IDOK);
    });
    RunKirvanoDialog();
    EXPECT_FALSE(Publication().kirvanoDemoChoice);
    ASSERT_EQ(opener.opened.size(), 1u);
    // The address with the password goes through a private forwarding page.
    const std::string page = opener.opened[0];
    // The link opener receives only the path of the forwarding page, so the password is not part
    // of what it is given.
    EXPECT_EQ(page.find("pwd"), std::string::npos);
    struct stat info{};
    ASSERT_EQ(::stat(page.c_str(), &info), 0);
    // Read and write for the owner and nothing for others, because the page holds the password.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    // Two encodings follow each other: in the address "p&ss w" becomes p%26ss%20w, and in the page
    // the ampersands between the parameters become &amp;.
    EXPECT_NE(ForwardedTo(page).find("/kirvano?account=moi&amp;pwd=p%26ss%20w&amp;survey=enquete"), std::string::npos);
    // The second opening shows the remembered choice, control 11. It is cancelled, so the count of
    // opened pages stays at 1.
    Answer([](platform::HWND dialog) {
        EXPECT_EQ(IsDlgItemChecked(dialog, 11), 1);
        Press(dialog, platform::IDCANCEL);
    });
    RunKirvanoDialog();
    EXPECT_EQ(opener.opened.size(), 1u);
}

TEST_F(PublicationTest, Command741OfTheAnalysisStageOpensTheWebStatisticsDialog)
{
    // A copy, because installing the command changes the shared handlers, which are put back at
    // the end together with the stage.
    const ShellHandlers saved = Handlers();
    const int savedStage = WorkStage();
    InstallWebStatisticsCommand();
    int shown = 0;
    Answer([&shown](platform::HWND dialog) {
        shown++;
        Press(dialog, platform::IDCANCEL);
    });
    WorkStage() = 2;
    // The dispatch runs the modal dialog, so the step that closes it had to be queued before.
    EXPECT_EQ(1, DispatchStageCommand(KirvanoCommand));
    EXPECT_EQ(1, shown);
    // Another stage does not know the command.
    WorkStage() = 1;
    // No step is queued this time, as no dialog may open; the result 0 means that the command was
    // not handled.
    EXPECT_EQ(0, DispatchStageCommand(KirvanoCommand));
    WorkStage() = savedStage;
    Handlers() = saved;
}

TEST_F(PublicationTest, AnotherServerHidesTheAccountAndHandsNothingOver)
{
    Answer([](platform::HWND dialog) {
        // No account from the companion library: QuorinOnline's forms wait for one.
        EXPECT_FALSE(Shown(dialog, 22));
        EXPECT_TRUE(Shown(dialog, 25));
        // Button 3 stays disabled while there is no account and becomes available once another
        // server is chosen.
        EXPECT_EQ(IsDlgItemEnabled(dialog, 3), 0);
        EXPECT_FALSE(Shown(dialog, 15));
        EXPECT_FALSE(Shown(dialog, 24));
        (void)SetComboSelection(dialog, 33, 1);
        Press(dialog, 33, platform::CBN_SELCHANGE);
        // The account's controls give way to field 15 when the other server is selected.
        for (const int id : {21, 22, 23, 25})
            EXPECT_FALSE(Shown(dialog, id)) << id;
        EXPECT_TRUE(Shown(dialog, 15));
        EXPECT_EQ(IsDlgItemEnabled(dialog, 3), 1);
        Press(dialog, platform::IDOK);
    });
    RunOnlinePublicationDialog();
    EXPECT_FALSE(Publication().useQuorinOnline);
}

TEST_F(PublicationTest, MultimediaFormsAreTheCompanionsFormsStage)
{
    // Both handlers write to one list, so the order of closing and opening is checked as well.
    std::vector<std::string> calls;
    Handlers().survey.closeSurvey = [&calls] {
        calls.push_back("CloseSurvey");
        return 1;
    };
    Handlers().survey.openSurvey = [&calls](const std::string& path) {
        calls.push_back("OpenSurvey " + path);
        return 1;
    };
    Companions().questionnairePath = [this] { return questionnaire; };
    Companions().isSurveyOpen = [] { return true; };
    WorkStage() = -1;
    Answer([](platform::HWND dialog) {
        (void)SetComboSelection(dialog, 33, 1); // another server: the forms button is always available
        Press(dialog, 33, platform::CBN_SELCHANGE);
        // Nothing closes the dialog after this, so the button must end it by itself for the Run
        // call to return.
        Press(dialog, 3);
    });
    RunOnlinePublicationDialog();
    // Companion action 2 without a stage: the survey closed and opened again around the library's call.
    EXPECT_EQ(calls, (std::vector<std::string>{"CloseSurvey", "OpenSurvey " + questionnaire}));
    // The hooks and handlers above hold references to this fixture and to the local list, so they
    // are dropped before the test ends.
    Companions() = CompanionHooks{};
    Handlers() = ShellHandlers{};
}

TEST_F(PublicationTest, AccountChangesAreKeptOnlyWhenSomethingNewWasTyped)
{
    Publication().publishLogin = "";
    Publication().publishPassword = "";
    Answer([](platform::HWND dialog) {
        // An empty login typed over an empty one is no change, so the account must not become
        // known.
        SetDlgItemString(dialog, 22, "");
        Press(dialog, platform::IDOK);
    });
    RunOnlinePublicationDialog();
    EXPECT_TRUE(Publication().publishLogin.empty());
    EXPECT_FALSE(Publication().accountKnown);
    Answer([](platform::HWND dialog) {
        SetDlgItemString(dialog, 22, "nouveau");
        SetDlgItemString(dialog, 24, "secret1");
        Press(dialog, platform::IDOK);
    });
    RunOnlinePublicationDialog();
    // Without the companion library the account is read again as empty on the
    // next opening, but nothing of it reached a file.
    EXPECT_EQ(ReadFile(QuorinIni()).find("secret1"), std::string::npos);
}

TEST_F(PublicationTest, ManagingTheAccountNeedsBothFieldsAndHidesThePassword)
{
    Answer([](platform::HWND dialog) {
        SetDlgItemString(dialog, 22, "moi");
        SetDlgItemString(dialog, 24, "");
        Press(dialog, 25);
        // With the password missing, the button leaves the dialog open; with both fields filled,
        // the second press ends it.
        EXPECT_TRUE(platform::IsWindow(dialog));
        SetDlgItemString(dialog, 24, "secret2");
        Press(dialog, 25);
    });
    RunOnlinePublicationDialog();
    ASSERT_EQ(opener.opened.size(), 1u);
    EXPECT_EQ(opener.opened[0].find("secret2"), std::string::npos);
    const std::string forwarded = ForwardedTo(opener.opened[0]);
    EXPECT_NE(forwarded.find("/comptes/index.aspx?login=moi&amp;pwd=secret2&amp;l="), std::string::npos);
    // Written now so that the next check reads a settings file saved after the password was typed.
    SaveSettings();
    EXPECT_EQ(ReadFile(QuorinIni()).find("secret2"), std::string::npos);
    EXPECT_EQ(ReadFile(TraceFilePath()).find("secret2"), std::string::npos);
    for (const platform::MessageBoxRecord& box : platform::GetMessageBoxLog())
        EXPECT_EQ(box.text.find("secret2"), std::string::npos);
}

TEST_F(PublicationTest, TheForwardingPageEscapesTheAddress)
{
    // The address contains every character that has a meaning in HTML: both quotes, both angle
    // brackets and the ampersand.
    const std::string page = ForwardingPageText("http://s/a?x=\"<script>'&y=1");
    EXPECT_EQ(page.find("<script>'"), std::string::npos);
    // Each character is replaced once: an ampersand handled after the quotes would turn &quot;
    // into &amp;quot;.
    EXPECT_NE(page.find("url=http://s/a?x=&quot;&lt;script&gt;&#39;&amp;y=1"), std::string::npos);
}

} // namespace

/*
 * Takes the application object through start, idle passes, menu commands and exit, with its
 * neighbours replaced by doubles and its files kept in a scratch program folder. Start builds the
 * object and runs InitInstance; a test then sets the doubles' answers, calls OnIdle so that queued
 * work is carried out, and reads the call lists, the message box log and the state of the frame.
 * Settings files, the server flag and the program values are global, so the fixture resets them
 * before each test. Later tests look at the same application through the document shell and the
 * study desktop.
 */
#include "shell/app/WinApp.h"

#include "shell/app/DesktopDocumentShell.h"
#include "shell/app/StudyDesktop.h"
#include "shell/frame/QuestionnaireViewFactory.h"

#include "../DesktopDoubles.h"
#include "../ShellTestSupport.h"
#include "core/ServerMode.h"
#include "core/text/StdString.h"
#include "core/io/FileSystem.h"
#include "platform/gdi/FontSystem.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Windows.h"
#include "shell/app/ProgramValues.h"
#include "shell/frame/FrameWnd.h"
#include "shell/frame/MenuChoice.h"
#include "shell/view/View.h"
#include "shell/view/commands/ViewCommandTable.h"
#include "platform/framework/CommandTarget.h"
#include "platform/win/WinConstants.h"
#include "shell/settings/Setup.h"
#include "sheets/Sheet.h"
#include "study/Study.h"
#include "study/StudyShellValues.h"
#include "platform/win/Menus.h"
#include "ui/sys/SettingsFiles.h"
#include "ui/sys/ShellServices.h"
#include "ui/sys/VersionInfo.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

// Each test: a program folder and a settings folder of its own.
class WinAppTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The pushed settings files are global. Any left by an earlier test would still be there
        // when this one reads its settings.
        while (GetSettingsFileCount() > 0)
            PopSettingsFile();
        // The settings folder lies inside the scratch folder, so it is deleted with it.
        config = program.Path("config");
        std::filesystem::create_directories(config + "/Quorin");
        setenv("XDG_CONFIG_HOME", config.c_str(), 1);
        // Tests change these values, for example by turning interview mode on, and the change
        // would otherwise reach the next test.
        GetProgramValues() = ProgramValues();
        SetServerMode(false);
    }
    void TearDown() override
    {
        while (GetSettingsFileCount() > 0)
            PopSettingsFile();
        SetServerMode(false);
        unsetenv("XDG_CONFIG_HOME");
        // A test that ends without the program's exit leaves smoothing as found.
        RestoreFontSmoothing();
    }
    // Pass expected as false for a run that ends inside InitInstance, such as server mode or a
    // reader file without a study. The application is returned in either case, so its state can
    // still be examined.
    std::unique_ptr<WinApp> Start(std::vector<std::string> arguments, bool expected = true)
    {
        auto app = std::make_unique<WinApp>(std::move(arguments), setup);
        app->SetAllowHeadless(true);
        // The server's work is replaced by a counter that returns at once, so a test can tell
        // whether that road was taken.
        app->SetServerRoad([this] {
            ++serverRuns;
            return 0;
        });
        EXPECT_EQ(app->InitInstance(), expected);
        return app;
    }
    void Close(WinApp& app)
    {
        // A test may already have made the program quit, and its frame's window is then gone;
        // destroying it again must be avoided.
        if (app.GetFrame() && platform::IsWindow(app.GetFrame()->FrameWindow::GetHandle()))
            app.GetFrame()->DestroyWindow();
    }
    bool FrameAlive(WinApp& app)
    {
        return app.GetFrame() && platform::IsWindow(app.GetFrame()->FrameWindow::GetHandle());
    }
    // The texts are copied, so they stay usable after the log is cleared.
    std::vector<std::string> Messages()
    {
        std::vector<std::string> texts;
        for (const auto& record : platform::GetMessageBoxLog())
            texts.push_back(record.text);
        return texts;
    }

    // Declared first and therefore destroyed last: the folder is still there while the doubles are
    // taken down.
    ScratchFolder program;
    std::string config;
    DesktopDoubles doubles;
    ::Setup setup;
    int serverRuns = 0;
};

TEST_F(WinAppTest, SettingsFolderCopyWinsOverTheProgramFolder)
{
    // The two copies disagree on purpose. shareData is false only if the value 0 from the settings
    // folder was the one used.
    program.Write("talvek.ini", "[Fichiers]\r\nPartage=1\r\n");
    program.Write("config/Quorin/talvek.ini", "[Fichiers]\r\nPartage=0\r\n");
    auto app = Start({});
    EXPECT_EQ(std::string(GetMainSettingsFile().GetText()), program.Path("config/Quorin/talvek.ini"));
    EXPECT_FALSE(app->shareData);
    // Without sharing the lock mode is 2 whatever the stages are.
    EXPECT_EQ(GetProgramValues().dataLockMode, 2);
    Close(*app);
}

TEST_F(WinAppTest, TextIsDrawnUnsmoothedWhileTheProgramRunsAndTheSettingComesBackAtExit)
{
    // Both starting states are tried, because exit has to bring back what was found and not a
    // fixed value.
    for (bool smoothedBefore : {true, false})
    {
        platform::SetRasterTextSmoothing(smoothedBefore);
        auto app = Start({});
        EXPECT_FALSE(platform::RasterTextSmoothing()) << "smoothed before: " << smoothedBefore;
        Close(*app);
        app->ExitInstance();
        EXPECT_EQ(platform::RasterTextSmoothing(), smoothedBefore);
    }
    // The second pass ends with smoothing off, so it is turned on again for the tests that follow.
    platform::SetRasterTextSmoothing(true);
}

TEST_F(WinAppTest, ListsLoadOnceAndServerModeMakesNoWindow)
{
    program.Write("talvek.ini", "[Version]\r\nServeur=1\r\n");
    auto app = Start({}, false);
    EXPECT_EQ(serverRuns, 1);
    EXPECT_EQ(app->GetFrame(), nullptr);
    // Exactly one load of each list, styles first, even though no window is made.
    ASSERT_EQ(doubles.files.calls.size(), 2u);
    EXPECT_EQ(doubles.files.calls[0].rfind("load styles", 0), 0u);
    EXPECT_EQ(doubles.files.calls[1].rfind("load scanners", 0), 0u);
    // Exit of a server run writes nothing back.
    app->ExitInstance();
    // The only call added by the exit is the release, which rules out a save of either list.
    EXPECT_EQ(doubles.files.calls.size(), 3u);
    EXPECT_EQ(doubles.files.calls[2], "free styles");
    EXPECT_FALSE(std::filesystem::exists(program.Path("config/Quorin/Scanners.txt")));
}

TEST_F(WinAppTest, ReaderFileWithoutStudyEndsWithoutWindow)
{
    // \xE9 is the single-byte code of "é", since the settings file is read in the program's code
    // page while this source is in UTF-8. The escape ends before "m", which is not a hexadecimal
    // digit.
    program.Write("lecteur.ini", "[D\xE9marrage]\r\nStades=2\r\n");
    // The reader file gives stages but no "Fichier" entry, so there is no study to open and the
    // start ends there. The path follows "-reader" in the same argument, without a space.
    auto app = Start({"-reader" + program.Path("lecteur.ini"), "-interview"}, false);
    EXPECT_TRUE(app->readerMode);
    // A reader file overrides "-interview", as in the command line table.
    EXPECT_FALSE(GetProgramValues().interviewMode);
    EXPECT_EQ(app->GetFrame(), nullptr);
    EXPECT_EQ(serverRuns, 0);
}

TEST_F(WinAppTest, StudyPathOpensAndTheScriptDoesNotRun)
{
    // With a study and a script both given, the study opens and the script is skipped. The second
    // start below gives the script alone, and there it runs.
    auto app = Start({"/e/a.hyp", "-script/s/x.bas", "-recalcul", "-stades23"});
    ASSERT_EQ(doubles.studies.opened.size(), 1u);
    // The study files read the run's lock and its one recalculation request.
    StudyShellValues& values = Service<StudyShellValues>::Get();
    // Stages "23" give lock mode 1 when data is shared and 2 when it is not, so this also shows
    // that sharing is on without a settings file.
    EXPECT_EQ(values.GetSurveyOpenMode(), 1);
    EXPECT_TRUE(values.IsRecomputeAsked());
    // The request stays set until it is cleared; reading it does not use it up.
    values.ClearRecomputeAsked();
    EXPECT_FALSE(values.IsRecomputeAsked());
    EXPECT_EQ(doubles.studies.opened[0], "/e/a.hyp");
    EXPECT_TRUE(doubles.scripts.runs.empty());
    // The opened study heads the recent studies (the menu no longer shows "...").
    ASSERT_FALSE(app->recentStudies.Get().empty());
    EXPECT_EQ(app->recentStudies.Get()[0], String("/e/a.hyp"));
    // A study that does not open is not remembered; a questionnaire's study is.
    doubles.studies.openFails = true;
    EXPECT_FALSE(app->OpenStudy("/e/b.hyp"));
    doubles.studies.openFails = false;
    // The questionnaire path ends in ".que", but the list keeps the study beside it: /e/c.que is
    // remembered as /e/c.hyp.
    EXPECT_TRUE(app->OpenStudy("/e/c.que"));
    ASSERT_EQ(app->recentStudies.Get().size(), 2u);
    EXPECT_EQ(app->recentStudies.Get()[0], String("/e/c.hyp"));
    EXPECT_EQ(app->recentStudies.Get()[1], String("/e/a.hyp"));
    Close(*app);
    auto alone = Start({"-script/s/x.bas"});
    ASSERT_EQ(doubles.scripts.runs.size(), 1u);
    EXPECT_EQ(doubles.scripts.runs[0], "/s/x.bas");
    Close(*alone);
}

TEST_F(WinAppTest, StartScreenComesBackUntilAStudyOpens)
{
    auto app = Start({});
    // "open" with the file dialog cancelled, then closed without a choice.
    doubles.dialogs.answers = {StartDialogs::OpenStudy};
    // One queued screen answer and one cancelled file dialog make the pass show the screen twice:
    // the first leads to the dialog, and the second finds the queue empty and is closed.
    doubles.chooser.answers = {""};
    EXPECT_FALSE(app->OnIdle(0));
    EXPECT_EQ(doubles.dialogs.startScreens, 2);
    EXPECT_EQ(doubles.chooser.questions, 1);
    // A new study: the start screen goes, the tips are offered once.
    doubles.dialogs.answers = {StartDialogs::NewStudy};
    // This is the third start screen. The new study raises the double's count, which is what keeps
    // the screen from coming back.
    app->OnIdle(0);
    EXPECT_EQ(doubles.context.openStudies, 1);
    EXPECT_EQ(doubles.dialogs.tipsAtStartup, 1);
    // With a study open the pass shows neither the screen nor the tips, so both counts stay as
    // they were.
    app->OnIdle(0);
    EXPECT_EQ(doubles.dialogs.startScreens, 3);
    EXPECT_EQ(doubles.dialogs.tipsAtStartup, 1);
    // The last study closed: the start screen at the next pass.
    doubles.context.openStudies = 0;
    // No answer is queued, so the fourth screen is simply closed and the next pass is free to show
    // another.
    app->OnIdle(0);
    EXPECT_EQ(doubles.dialogs.startScreens, 4);
    // The recent study picked in the start screen.
    doubles.dialogs.answers = {StartDialogs::OpenRecent};
    doubles.dialogs.recentPath = "/e/r.hyp";
    app->OnIdle(0);
    ASSERT_FALSE(doubles.studies.opened.empty());
    EXPECT_EQ(doubles.studies.opened.back(), "/e/r.hyp");
    // Quit: every study closes and the frame goes.
    doubles.context.openStudies = 0;
    doubles.dialogs.answers = {StartDialogs::Quit};
    // The quit choice takes effect within this pass: the result is false and the frame is gone
    // once it returns.
    EXPECT_FALSE(app->OnIdle(0));
    EXPECT_FALSE(FrameAlive(*app));
}

TEST_F(WinAppTest, ReaderModeQuitsWhenTheStudyCloses)
{
    // Here the reader file names the study, so it opens although the command line holds no path.
    program.Write("lecteur.ini", "[D\xE9marrage]\r\nFichier=/e/a.hyp\r\n");
    auto app = Start({"-reader" + program.Path("lecteur.ini")});
    EXPECT_EQ(doubles.context.openStudies, 1);
    app->OnIdle(0);
    EXPECT_TRUE(FrameAlive(*app));
    doubles.context.openStudies = 0;
    // Quitting takes two passes. This one notices that no study is left and sets quitPending; the
    // next one destroys the frame. The start screen must not appear in between.
    app->OnIdle(0);
    EXPECT_TRUE(app->quitPending);
    EXPECT_EQ(doubles.dialogs.startScreens, 0);
    app->OnIdle(0);
    EXPECT_FALSE(FrameAlive(*app));
    // Exit in reader mode writes nothing and empties the run's folder.
    const std::string temp = GetRunTempFolder().GetText();
    // A file outside the run's own folder, there to show that the exit cleans up no more than that
    // folder.
    program.Write("other-run/keep.tmp", "x");
    app->ExitInstance();
    EXPECT_FALSE(std::filesystem::exists(temp));
    EXPECT_TRUE(std::filesystem::exists(program.Path("other-run/keep.tmp")));
    EXPECT_FALSE(std::filesystem::exists(program.Path("config/Quorin/talvek.ini.new")));
    for (const std::string& call : doubles.files.calls)
        EXPECT_EQ(call.find("save"), std::string::npos) << call;
}

TEST_F(WinAppTest, SingleStageEntryDialogClosesTheStudyAndEnds)
{
    for (bool refuse : {false, true})
    {
        SCOPED_TRACE(refuse ? "save question cancelled" : "closed");
        // "-stades2" leaves a single stage. Once its entry form is closed there is nothing else to
        // go to, so the program closes the study and ends, unless closing is refused.
        auto app = Start({"/e/a.hyp", "-stades2"});
        doubles.studies.refuseClose = refuse;
        // This only queues the action; the form is shown by the idle pass that follows.
        app->RequestFormAction(2, 0, false);
        app->OnIdle(0);
        ASSERT_FALSE(doubles.forms.shown.empty());
        EXPECT_EQ(doubles.forms.shown.back(), "append");
        if (refuse)
        {
            // A cancelled save question keeps everything as it was: the study stays open, no quit
            // is pending and the frame lives on.
            EXPECT_EQ(doubles.context.openStudies, 1);
            EXPECT_FALSE(app->quitPending);
            EXPECT_TRUE(FrameAlive(*app));
        }
        else
        {
            EXPECT_TRUE(app->quitPending);
            app->OnIdle(0);
            EXPECT_FALSE(FrameAlive(*app));
        }
        // Does nothing when the frame is already gone, so both outcomes can end the same way. The
        // doubles serve the next pass too, hence the resets after it.
        Close(*app);
        doubles.studies.refuseClose = false;
        doubles.context.openStudies = 0;
    }
}

TEST_F(WinAppTest, DeferredFormActionsTable)
{
    // Action 2 shows the append form, or the scanner form when three things hold: the scanner was
    // asked for, the form is made for it, and the library loads. Action 3 shows the modify form,
    // or asks for a key first when key access is on. Action 5 opens a sheet dialog, and code 9
    // shows nothing. If the library fails to load there is a message and no "unbind", since
    // nothing was bound.
    struct Case
    {
        const char* name;
        int action;
        bool scanner;
        bool scannerForm;
        bool library;
        bool keyAccess;
        int record;
        std::vector<std::string> shown;
        const char* message;
    } cases[] = {
        {"append", 2, false, false, false, false, -1, {"append"}, nullptr},
        {"scanner without library", 2, true, true, false, false, -1, {"bind"}, "La lecture automatique"},
        {"scanner", 2, true, true, true, false, -1, {"bind", "scanner", "unbind"}, nullptr},
        {"scanner asked, no marks", 2, true, false, true, false, -1, {"append"}, nullptr},
        {"modify", 3, false, false, false, false, -1, {"modify"}, nullptr},
        {"unknown key", 3, false, false, false, true, -1, {"key"}, "Cl\xE9 de l'observation incorrecte !"},
        {"known key", 3, false, false, false, true, 7, {"key", "record 7"}, nullptr},
        {"sheet dialog", 5, false, false, false, false, -1, {"sheet 32883"}, nullptr},
        {"other code", 9, false, false, false, false, -1, {}, nullptr},
    };
    auto app = Start({"/e/a.hyp"});
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // One application and one set of doubles serve all rows, so what the row before left
        // behind is cleared here.
        doubles.forms.shown.clear();
        doubles.forms.scannerForm = c.scannerForm;
        doubles.forms.libraryLoads = c.library;
        doubles.forms.keyAccess = c.keyAccess;
        doubles.forms.keyRecord = c.record;
        platform::ClearMessageBoxLog();
        app->RequestFormAction(c.action, 4, c.scanner);
        app->OnIdle(0);
        std::vector<std::string> shown = doubles.forms.shown;
        // The recorded entry also holds the library's path, which depends on the scratch folder,
        // so it is cut down to "bind" before the comparison.
        for (std::string& s : shown)
            if (s.rfind("bind ", 0) == 0)
                s = "bind";
        EXPECT_EQ(shown, c.shown);
        const std::vector<std::string> messages = Messages();
        if (c.message)
        {
            ASSERT_EQ(messages.size(), 1u);
            // Only the beginning is compared, so the table can hold the first words of a longer
            // message.
            EXPECT_EQ(messages[0].rfind(c.message, 0), 0u) << messages[0];
        }
        else
            EXPECT_TRUE(messages.empty());
        // The request is taken off before or during the pass, so the next idle pass does not show
        // the form again.
        EXPECT_EQ(app->pendingFormAction, 0);
        ASSERT_FALSE(doubles.forms.stageCommands.empty());
        EXPECT_EQ(doubles.forms.stageCommands.back(), 35240) << "back to the exploration stage";
    }
    Close(*app);
}

TEST_F(WinAppTest, TipsNeverInServerModeAndOnlyForStagesOneOrFour)
{
    // The stages 2 and 3 include neither 1 nor 4, so the tips are switched off although a study is
    // open.
    auto app = Start({"/e/a.hyp", "-stades23"});
    app->OnIdle(0);
    EXPECT_EQ(doubles.dialogs.tipsAtStartup, 0);
    EXPECT_FALSE(app->showTipsAtStart);
    Close(*app);
}

TEST_F(WinAppTest, RecentStudiesMoveToTheHeadAndFileCommandsFollowTheMode)
{
    auto app = Start({});
    for (const char* p : {"/e/1.hyp", "/e/2.hyp", "/e/3.hyp", "/e/4.hyp", "/e/5.hyp"})
        app->AddToRecentFileList(p);
    // After five additions the list is 5, 4, 3, 2. Adding 4 again moves it to the head, which
    // gives 4, 5, 3, 2.
    app->AddToRecentFileList("/e/4.hyp");
    ASSERT_EQ(app->recentStudies.Get().size(), 4u);
    EXPECT_EQ(app->recentStudies.Get()[0], String("/e/4.hyp"));
    // Adding a study also stores its folder in the settings: "/e" for "/e/4.hyp".
    EXPECT_EQ(setup.GetSetting("Fichiers", "Documents"), String("/e"));
    // The menu bar shows them.
    const platform::HMENU file = platform::GetSubMenu(app->GetFrame()->GetMainMenu(), 0);
    int items = 0;
    // Counts the items whose command falls in the block of four numbers kept for recent studies;
    // the other items of the menu are passed over.
    for (int i = 0; i < platform::GetMenuItemCount(file); ++i)
        items += platform::GetMenuItemID(file, i) >= FirstRecentStudyCommand
                         && platform::GetMenuItemID(file, i) < FirstRecentStudyCommand + 4
                     ? 1
                     : 0;
    EXPECT_EQ(items, 4);
    // The lock and the recalculation reach the study files.
    EXPECT_EQ(Service<StudyShellValues>::Get().GetSurveyOpenMode(), GetProgramValues().dataLockMode);
    // 35095 opens the second entry, /e/5.hyp, so the four entries run from 35094 to 35097. The
    // number after the last has no study behind it, and the count of openings stays at 1.
    app->OnOpenRecentStudy(35095);
    ASSERT_FALSE(doubles.studies.opened.empty());
    EXPECT_EQ(doubles.studies.opened.back(), "/e/5.hyp");
    app->OnOpenRecentStudy(35097 + 1);
    EXPECT_EQ(doubles.studies.opened.size(), 1u);

    GetProgramValues().interviewMode = true;
    // A command sent together with a state object asks whether it is available; it does not run
    // it.
    platform::CommandState newStudy(57600, nullptr), open(57601, nullptr);
    ASSERT_TRUE(app->OnCmdMsg(57600, &newStudy));
    ASSERT_TRUE(app->OnCmdMsg(57601, &open));
    // Interview mode withdraws the command for a new study but leaves opening one. Reader mode,
    // set just after, also withdraws closing.
    EXPECT_FALSE(newStudy.IsEnabled());
    EXPECT_TRUE(open.IsEnabled());
    app->readerMode = true;
    platform::CommandState close(35080, nullptr);
    ASSERT_TRUE(app->OnCmdMsg(35080, &close));
    EXPECT_FALSE(close.IsEnabled());
    Close(*app);
}

// The "..." of an empty recent list stays greyed when its menu opens; the
// studies' items are enabled.
TEST_F(WinAppTest, TheEmptyRecentListItemStaysGreyedWhenTheMenuOpens)
{
    auto app = Start({});
    ASSERT_TRUE(app->recentStudies.IsEmpty());
    const platform::HMENU file = platform::GetSubMenu(app->GetFrame()->GetMainMenu(), 0);
    // The position is looked up again for each case, because updating the list replaces items in
    // the menu. -1 says the item is missing.
    auto placeholder = [&] {
        for (int i = 0; i < platform::GetMenuItemCount(file); ++i)
            if (platform::GetMenuItemID(file, i) == FirstRecentStudyCommand)
                return i;
        return -1;
    };
    struct Case
    {
        const char* added;
        bool enabled;
    };
    // The empty list has to come first, since the study added by the second case stays in the
    // list.
    const Case cases[] = {{nullptr, false}, {"/e/1.hyp", true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.added ? c.added : "none");
        if (c.added)
            app->AddToRecentFileList(c.added);
        const int position = placeholder();
        ASSERT_GE(position, 0);
        // The state is tied to the real item by menu and position, so the update changes the menu
        // itself. Both the state and the item's own flag are then checked.
        platform::CommandState state(FirstRecentStudyCommand, file, position);
        ASSERT_TRUE(app->OnCmdMsg(FirstRecentStudyCommand, &state));
        EXPECT_EQ(state.IsEnabled(), c.enabled);
        const bool greyed =
            (platform::GetMenuState(file, static_cast<platform::UINT>(position), platform::MF_BYPOSITION)
             & platform::MF_GRAYED)
            != 0;
        EXPECT_EQ(greyed, !c.enabled);
    }
    Close(*app);
}

TEST_F(WinAppTest, StylesOfAReadOnlyFolderGoToTheSettingsFolder)
{
    // Root may write despite the folder's mode, so the redirection tested here would not take
    // place.
    if (geteuid() == 0)
        GTEST_SKIP() << "every folder is writable for root";
    program.Write("Fichiers/Styles.hys", "styles");
    program.Write("Fichiers/Scanners.txt", "scanners");
    // Mode 0555 lets the files be read but allows none to be created or replaced in the folder.
    chmod(program.Path("Fichiers").c_str(), 0555);
    {
        auto app = Start({});
        Close(*app);
        app->ExitInstance();
    }
    // Write permission comes back before the fixture ends; without it the scratch folder could not
    // delete the files inside.
    chmod(program.Path("Fichiers").c_str(), 0755);
    const std::string own = program.Path("config/Quorin/Styles.hys");
    const std::string ownScanners = program.Path("config/Quorin/Scanners.txt");
    // The double writes no file, so the new place is looked for in the recorded calls.
    EXPECT_NE(std::find(doubles.files.calls.begin(), doubles.files.calls.end(), "save styles " + own),
              doubles.files.calls.end());
    EXPECT_NE(std::find(doubles.files.calls.begin(), doubles.files.calls.end(), "save scanners " + ownScanners),
              doubles.files.calls.end());
    EXPECT_EQ(std::string(setup.stylesFile.GetText()), own);
}

} // namespace

// The study documents' view of the shell: the run's start-up values, and a
// stage switch that reaches the idle pass as a form action.
TEST_F(WinAppTest, TheDocumentShellGivesTheRunsValuesAndQueuesTheFormAction)
{
    auto app = Start({"/e/a.hyp", "-stades23", "-stade3"});
    DesktopDocumentShell shell(*app);
    EXPECT_EQ(shell.GetAllowedStages(), "23");
    EXPECT_FALSE(shell.IsInterviewMode());
    EXPECT_TRUE(shell.IsImportAllowed());
    // Taking the value also resets it, so a second call gives 0. The menu command below follows
    // the same rule and becomes empty.
    EXPECT_EQ(shell.TakePendingStartStage(), 3);
    EXPECT_EQ(shell.TakePendingStartStage(), 0) << "read once";
    GetProgramValues().pendingMenuCommand = "&Imprimer...";
    EXPECT_EQ(shell.TakePendingMenuCommand(), "&Imprimer...");
    EXPECT_EQ(shell.TakePendingMenuCommand(), "") << "read once";
    // A text that matches no menu item gives false instead of running something else.
    EXPECT_FALSE(shell.RunMenuCommandByText("Aucune commande de ce nom"));
    EXPECT_EQ(shell.GetActiveSheet(), nullptr);

    doubles.forms.shown.clear();
    doubles.forms.scannerForm = true;
    doubles.forms.libraryLoads = true;
    // The middle argument, 1, is what sets scannerFormRequested. Nothing is shown until the idle
    // pass, so the queued action can be checked first.
    shell.SetPendingFormAction(2, 1, 4);
    EXPECT_EQ(app->pendingFormAction, 2);
    EXPECT_TRUE(app->scannerFormRequested);
    app->OnIdle(0);
    std::vector<std::string> shown = doubles.forms.shown;
    ASSERT_FALSE(shown.empty());
    // "unbind" comes last only after a successful bind, so finding it at the end shows that the
    // library was released once the form had closed.
    EXPECT_EQ(shown.back(), "unbind") << "the scanner form ran with its library bound";
    ASSERT_FALSE(doubles.forms.stageCommands.empty());
    EXPECT_EQ(doubles.forms.stageCommands.back(), 35240);
    Close(*app);
}

// A sheet the document shows opens in its window, becomes the active sheet,
// and the document's close request closes that window.
TEST_F(WinAppTest, TheDocumentsSheetRequestsReachTheSheetWindows)
{
    auto app = Start({"/e/a.hyp"});
    DesktopDocumentShell shell(*app);
    Study study;
    Sheet sheet(&study);
    ASSERT_NE(Service<StudyShellValues>::Find(), nullptr);
    EXPECT_FALSE(shell.IsSheetShown(sheet));
    // Answers the questions that ContextDouble answers elsewhere, but from the application's real
    // windows. It is called directly, since the double stays installed as the service.
    StudyDesktop desktop(*app);
    EXPECT_FALSE(desktop.HasActiveSheet());
    // A kind other than 0, because 0 is also the answer when no sheet is active.
    sheet.kind = 4;
    // The request goes through the service, as it would from the study's side, while the shell and
    // the desktop are used to observe the result.
    Service<StudyShellValues>::Get().ShowSheet(study, sheet);
    EXPECT_TRUE(shell.IsSheetShown(sheet));
    EXPECT_EQ(shell.GetActiveSheet(), &sheet);
    // What the frame and its bars read of the active sheet window.
    EXPECT_TRUE(desktop.HasActiveSheet());
    EXPECT_EQ(desktop.GetActiveSheetKind(), 4);
    EXPECT_EQ(desktop.GetActiveSheetPageCount(), sheet.pageCount);
    platform::Rect selection;
    EXPECT_FALSE(desktop.GetSelectionRect(selection)) << "nothing selected";
    EXPECT_FALSE(desktop.IsEditingInPlace());
    EXPECT_FALSE(desktop.IsQuestionnaireWindowActive());
    EXPECT_EQ(ToStdString(desktop.DescribeSample()), ToStdString(study.GetCurrentSampleTitle(true)));
    EXPECT_FALSE(desktop.DescribeSample().IsEmpty());
    // Closing must clear both views of the window: the shell no longer reports the sheet, and the
    // desktop falls back to kind 0.
    shell.CloseSheetView(sheet);
    EXPECT_FALSE(shell.IsSheetShown(sheet));
    EXPECT_EQ(shell.GetActiveSheet(), nullptr);
    EXPECT_FALSE(desktop.HasActiveSheet());
    EXPECT_EQ(desktop.GetActiveSheetKind(), 0);
    Close(*app);
}

namespace
{

// The forms layer's questionnaire views, as the shell sees them.
class RecordingQuestionnaireViews : public QuestionnaireViewFactory
{
public:
    bool FindQuestionnaireView(const Study& study) const override { return active == &study; }
    bool ShowQuestionnaireView(Study& study) override
    {
        active = &study;
        return true;
    }
    void CloseQuestionnaireView(Study& study) override
    {
        // Closing the view of another study leaves the active one alone.
        if (active == &study)
            active = nullptr;
    }
    void MaximizeQuestionnaireView(Study&) override {}
    int ShowQuestionnaireViewFrame(Study&, int) override { return 0; }
    void UpdateQuestionnaireViewTitle(Study&) override {}
    Study* GetActiveQuestionnaireStudy() const override { return active; }
    // Not owned, and compared by address, so the study has to outlive its time as the active one.
    // At most one study is active, and showing another replaces it.
    Study* active = nullptr;
};

} // namespace

// A study's own window is its questionnaire view.
TEST_F(WinAppTest, TheStudyWindowIsTheQuestionnaireView)
{
    auto app = Start({"/e/a.hyp"});
    DesktopDocumentShell shell(*app);
    StudyDesktop desktop(*app);
    Study study;
    Study other;
    // With no factory installed there is nobody to ask, and the answer is false. The activation
    // that follows must also get through without one.
    EXPECT_FALSE(shell.IsStudyWindowActive(study)) << "no view without the forms layer";
    shell.ActivateStudyWindow(study);
    RecordingQuestionnaireViews views;
    // Declared after the views, so the installation ends before they are destroyed.
    ScopedService<QuestionnaireViewFactory> installed(&views);
    shell.ActivateStudyWindow(study);
    EXPECT_TRUE(shell.IsStudyWindowActive(study));
    EXPECT_FALSE(shell.IsStudyWindowActive(other));
    EXPECT_TRUE(desktop.IsQuestionnaireWindowActive());
    shell.CloseStudyWindow(study);
    EXPECT_FALSE(shell.IsStudyWindowActive(study));
    EXPECT_FALSE(desktop.IsQuestionnaireWindowActive());
    Close(*app);
}

// The view's full-screen command names what it will do next in its menu item.
TEST_F(WinAppTest, TheFullScreenMenuItemNamesTheOtherScreenMode)
{
    auto app = Start({});
    ASSERT_NE(app->GetFrame(), nullptr);
    Study study;
    Sheet sheet(&study);
    View view(sheet);
    platform::HMENU menu = platform::CreatePopupMenu();
    // The text "?" matches none of the expected ones, so each correct text has to come from the
    // update.
    ASSERT_TRUE(platform::AppendMenu(menu, platform::MF_STRING, 35162, "?"));
    struct Case
    {
        bool run;
        bool fullScreen;
        const char* text;
    };
    // The rows build on each other: the first only reads the text at the start, the second
    // switches full screen on, and the third switches it off again. The text names the mode the
    // command leads to, so full screen shows "Ecran normal".
    const Case cases[] = {
        {false, false, "Plein écran\tF10"},
        {true, true, "Ecran normal\tF10"},
        {true, false, "Plein écran\tF10"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        if (c.run)
        {
            EXPECT_TRUE(RunViewCommand(view, 35162));
        }
        EXPECT_EQ(app->GetFrame()->IsFullScreen(), c.fullScreen);
        platform::CommandState state(35162, menu, 0);
        EXPECT_TRUE(UpdateViewCommand(view, 35162, state));
        // The menu holds text in the program's code page while the table is written in UTF-8, so
        // Literal converts the expected text before the comparison.
        EXPECT_EQ(ToStdString(GetMenuItemText(menu, 0)), ToStdString(Literal(c.text))) << "in the code page";
        EXPECT_EQ(platform::GetMenuItemID(menu, 0), 35162u) << "the item keeps its id";
    }
    (void)platform::DestroyMenu(menu);
    Close(*app);
}

namespace
{

// The help items open their page, or say that it is not installed; a page
// nothing can open is named with its place.
TEST_F(WinAppTest, TheHelpItemsOpenTheirPageOrSayWhy)
{
    auto app = Start({});
    platform::ClearMessageBoxLog();
    platform::SetMessageBoxEcho(false);
    // Each command is first asked for its state and then, with a null state, carried out. The item
    // stays enabled although its page is missing, because choosing it is what tells the user why.
    for (const platform::UINT id : {57666u, 35126u, 35125u})
    {
        SCOPED_TRACE(id);
        platform::CommandState state(id, nullptr);
        ASSERT_TRUE(app->OnCmdMsg(id, &state));
        EXPECT_TRUE(state.IsEnabled());
        ASSERT_TRUE(app->OnCmdMsg(id, nullptr));
    }
    const std::vector<std::string> said = Messages();
    // The scratch folder holds no help page, so each of the three commands gives exactly one
    // message.
    ASSERT_EQ(said.size(), 3u);
    for (const std::string& text : said)
        EXPECT_NE(text.find("introuvable"), std::string::npos) << text;
    // Captioned as the program's other boxes: a box without a title names nothing in a window list.
    for (const platform::MessageBoxRecord& box : platform::GetMessageBoxLog())
        EXPECT_EQ(box.caption, GetApplicationName().GetText()) << box.text;
    // The missing page is noticed before the opener is called, so the double has recorded nothing.
    EXPECT_TRUE(doubles.opener.opened.empty());

    platform::ClearMessageBoxLog();
    // The opener is set to a program that does not exist, which makes opening fail. The real
    // DesktopPageOpener is used here instead of the double, since its message is what is being
    // checked.
    SetShellOpener(String((program.Path("no-opener")).c_str()));
    DesktopPageOpener pages;
    pages.Open(File(program.Path("page.htm").c_str()));
    // The setting is global, so it is put back before the first ASSERT that could leave the test
    // early.
    SetShellOpener(String());
    const std::vector<std::string> told = Messages();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].find(program.Path("page.htm")), std::string::npos) << told[0];
    platform::SetMessageBoxEcho(true);
    Close(*app);
}

} // namespace

/*
 * Checks the About box, the version text and the update check on a headless display. A modal
 * dialog holds its caller until it closes, so a test first queues a step that inspects the next
 * dialog and presses a button, then calls the routine that shows it. Effects outside the program
 * are captured: web addresses by a recording opener, folders by a lambda, and library calls by a
 * log that the test modules write. Those modules take the log's path and their behaviour from
 * environment variables, while the displayed texts come from files the tests write into the
 * program folder.
 */
#include "ShellTestSupport.h"

#include "analysis/shell/app/AppInit.h"
#include "analysis/shell/app/ShellHandlers.h"
#include "analysis/shell/dialogs/AboutBox.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/dialogs/DialogLauncher.h"
#include "analysis/shell/dialogs/UpdateCheck.h"
#include "analysis/shell/draw/Fonts.h"
#include "analysis/shell/look/LookPainters.h"
#include "analysis/shell/look/PanelLook.h"
#include "analysis/shell/panels/CustomisedMode.h"
#include "analysis/shell/settings/IniAccess.h"
#include "analysis/shell/settings/ShellPaths.h"
#include "analysis/shell/texts/Languages.h"
#include "analysis/shell/texts/TranslationTables.h"
#include "analysis/shell/util/Folding.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/win/Display.h"
#include "platform/win/Input.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Dialogs.h"
#include "platform/win/MessageBox.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/image/Bitmap.h"
#include "platform/win/Paint.h"
#include "platform/win/Windows.h"

#include <cstdlib>
#include <filesystem>

using namespace quorin;

namespace
{

class AboutAndUpdateTest : public HeadlessShellFixture
{
protected:
    void SetUp() override
    {
        HeadlessShellFixture::SetUp();
        ResetCustomisedMode();
        Handlers() = ShellHandlers{};
        Languages().screenLanguage = 0;
        // The tests look for these values again in the version button, the first update question,
        // the distributor address and the library's log, so a change here must be followed there.
        Program().versionText = "5.1.0.3";
        Program().buildDate = "01/02/2026";
        Program().productTitle = "Le Quorin - Analyse";
        Updates() = UpdateState{};
        About() = AboutState{};
        logPath = Path("modules.log");
        // The modules are separate shared libraries, and the environment is how the test reaches
        // them. A log that was never created means that no module call was recorded.
        setenv("TEST_MODULE_LOG", logPath.c_str(), 1);
        unsetenv("TEST_MODULE_MODE");
        ScopedOpener();
        // Records the folder instead of opening a file manager, and reports success.
        UpdateFolderOpener() = [this](const std::string& folder) {
            openedFolders.push_back(folder);
            return true;
        };
    }
    void TearDown() override
    {
        unsetenv("TEST_MODULE_LOG");
        unsetenv("TEST_MODULE_MODE");
        unsetenv("TEST_MODULE_FILE");
        // Ends the installation of the recording opener while the opener member still exists and
        // before the base class tears down. Deleting a null pointer is harmless if SetUp stopped
        // early.
        delete links;
        Handlers() = ShellHandlers{};
        FreeTranslationTables();
        ResetLanguages();
        BuildFoldingTables(false, false); // loading a table made searches case-sensitive
        ResetCustomisedMode();
        HeadlessShellFixture::TearDown();
    }
    void ScopedOpener() { links = new ScopedService<LinkOpener>(&opener); }
    // Puts a built test library where the program looks for its modules. Overwriting is allowed
    // because copy_file would otherwise throw on a second installation.
    void InstallModule(const char* name)
    {
        std::filesystem::create_directories(programFolder + "/Modules");
        std::filesystem::copy_file(std::string(TEST_MODULES_FOLDER) + "/" + name + ".so",
                                   programFolder + "/Modules/" + name + ".so",
                                   std::filesystem::copy_options::overwrite_existing);
    }
    // The cast is unchecked and holds only as long as the installed display is the headless one.
    platform::HeadlessDisplay& Screen() { return static_cast<platform::HeadlessDisplay&>(platform::GetDisplay()); }
    // Queues a look at the next dialog and the button pressed there.
    void Answer(int button, std::function<void(platform::HWND)> look = nullptr)
    {
        // The step runs after this method has returned, so it copies the button and the look. What
        // the look itself captures by reference must still exist while the dialog is open.
        // Successive calls serve successive dialogs in order, and the press is posted, not sent,
        // so the dialog handles it after the step has ended.
        Screen().QueueStep([this, button, look] {
            const platform::HWND dialog = platform::GetActiveWindow();
            if (look)
                look(dialog);
            (void)platform::PostMessage(dialog, platform::WM_COMMAND, static_cast<platform::WPARAM>(button), 0);
        });
    }
    std::string Text(platform::HWND dialog, int id)
    {
        std::string text;
        (void)GetDlgItemString(dialog, id, &text, 1024);
        return text;
    }
    // A control that does not exist counts as not shown, just like a hidden one.
    bool Shown(platform::HWND dialog, int id)
    {
        const platform::HWND item = platform::GetDlgItem(dialog, id);
        return item != nullptr && platform::IsWindowVisible(item);
    }

    std::string logPath;
    RecordingOpener opener;
    ScopedService<LinkOpener>* links = nullptr;
    std::vector<std::string> openedFolders;
};

TEST_F(AboutAndUpdateTest, TheVersionButtonKeepsTheSignificantParts)
{
    EXPECT_EQ(FormatVersionButtonText("5.1.0.3"), "v. 5.1");
    EXPECT_EQ(FormatVersionButtonText("5.1.2"), "v. 5.1.2");
    EXPECT_EQ(FormatVersionButtonText("5.12.3.4"), "v. 5.12.");
    EXPECT_EQ(FormatVersionButtonText(""), "v. ");
}

TEST_F(AboutAndUpdateTest, TheProductsFileGivesTheSectionUpToTheNextBracket)
{
    struct Case
    {
        const char* file;
        const char* description;
    };
    // The text starts after the header's line break and runs to the next opening bracket, wherever
    // that is: "Voir [ici] la suite" gives "Voir " with its blank. An empty section gives an empty
    // text, an absent one three question marks.
    const Case cases[] = {
        {"[APROPOS]\r\nLe logiciel d'enqu\xEAtes.\r\n[AUTRE]\r\nx", "Le logiciel d'enqu\xEAtes.\r\n"},
        {"[APROPOS]\r\n[X]\r\nrien", ""},
        {"[APROPOS]\r\nVoir [ici] la suite", "Voir "},
        {"[AUTRE]\r\ntexte", "???"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ExtractProductText(c.file, "APROPOS"), c.description) << c.file;
    LoadProductText("APROPOS");
    EXPECT_EQ(About().productDescription, "???"); // no products file
}

TEST_F(AboutAndUpdateTest, WithoutTheAboutPageThePanelOpensEvenWithTheLibrary)
{
    // The library is present but Apropos.htm is not, so the program's own dialog appears and the
    // library's log is never created.
    InstallModule("Trelvane");
    WriteFile("program/produits.txt", "[APROPOS]\r\n[X]\r\n");
    // Starts as true, so a false result also proves that the queued step ran.
    bool descriptionShown = true;
    std::string version;
    Answer(platform::IDOK, [&](platform::HWND dialog) {
        descriptionShown = Shown(dialog, 3);
        version = Text(dialog, 3009);
    });
    ShowAboutBox();
    EXPECT_FALSE(descriptionShown);
    EXPECT_EQ(version, "v. 5.1");
    EXPECT_FALSE(std::filesystem::exists(logPath));
}

// The panel takes the look: its fonts, its links and close button drawn by
// the look's painters and lit under the mouse, the title's lines framed.
TEST_F(AboutAndUpdateTest, ThePanelTakesTheLookFontsButtonsAndFrames)
{
    CreateLookResources(false);
    const LookColor before = LookColors().boxLines;
    // Green has the same value whether red or blue comes first, so the colour set here can be
    // compared directly with the pixels read from the image.
    LookColors().boxLines = 0x0000FF00;
    WriteFile("program/produits.txt", "[APROPOS]\r\nUn logiciel d'enqu\xEAtes\r\n[FIN]");
    std::vector<platform::HFONT> fonts;
    std::vector<unsigned long> types;
    bool lit = false;
    std::vector<std::uint32_t> corners;
    // Everything is collected while the dialog is open and checked afterwards, since its controls
    // are gone once ShowAboutBox returns.
    Answer(platform::IDOK, [&](platform::HWND dialog) {
        for (const int id : {3, 5, 12, 3001})
            fonts.push_back(reinterpret_cast<platform::HFONT>(
                platform::SendMessage(platform::GetDlgItem(dialog, id), platform::WM_GETFONT, 0, 0)));
        for (const int id : {3001, 3009, platform::IDOK})
            types.push_back(static_cast<unsigned long>(platform::GetWindowLong(platform::GetDlgItem(dialog, id),
                                                                               platform::GWL_STYLE)) &
                            platform::BS_TYPEMASK);
        // A move over the link must light it and a move over the dialog itself must put it out.
        // The flag stays true only if both happened.
        const platform::HWND link = platform::GetDlgItem(dialog, 3001);
        (void)platform::SendMessage(link, platform::WM_MOUSEMOVE, 0, platform::MAKELPARAM(5, 5));
        lit = HoveredButton() == link;
        (void)platform::SendMessage(dialog, platform::WM_MOUSEMOVE, 0, 0);
        lit = lit && HoveredButton() == nullptr;
        const std::shared_ptr<platform::Bitmap> image = platform::RenderWindowImage(dialog);
        // The image holds the whole window: the client area starts under the caption.
        platform::Rect window{};
        platform::GetWindowRect(dialog, &window);
        platform::Point client{0, 0};
        (void)platform::ClientToScreen(dialog, &client);
        for (const int id : {1002, 1003})
        {
            platform::Rect r{};
            GetDlgItemRect(dialog, id, &r);
            // The frame runs one pixel outside the control, so its corner is sampled there and
            // shifted by the client area's place in the window. With the client area at 3, 22 and
            // the control at 10, 20, the point is 12, 41.
            const int x = client.x - window.left + r.left - 1;
            const int y = client.y - window.top + r.top - 1;
            // The mask drops the alpha byte. Without an image the value is 0, which is not green,
            // so the test fails instead of crashing.
            corners.push_back(image != nullptr ? image->GetPixel(x, y) & 0xFFFFFF : 0);
        }
    });
    ShowAboutBox();
    // The shared colour is put back before the first fatal assertion, which could leave the test
    // early.
    LookColors().boxLines = before;
    ASSERT_EQ(fonts.size(), 4u);
    EXPECT_EQ(fonts[0], LookFont(11)) << "the text font";
    EXPECT_EQ(fonts[1], LookFont(8)) << "the small font";
    EXPECT_EQ(fonts[2], LookFont(5)) << "the title font";
    EXPECT_EQ(fonts[3], LookFont(4)) << "the link font";
    EXPECT_EQ(types, (std::vector<unsigned long>(3, platform::BS_OWNERDRAW)));
    EXPECT_TRUE(lit) << "lit under the mouse, plain again once it left";
    EXPECT_EQ(corners, (std::vector<std::uint32_t>{0x00FF00, 0x00FF00}));
    // The fonts go last because the comparisons above still ask for them.
    DeleteLookFonts();
}

TEST_F(AboutAndUpdateTest, WithTheLibraryAndThePageTheFormGetsItsText)
{
    InstallModule("Trelvane");
    const std::string page = WriteFile("program/Apropos.htm", "<html></html>");
    WriteFile("program/produits.txt", "[APROPOS]\r\nLogiciel\r\n[FIN]");
    // No button press is queued: with both the library and the page in place, the library's form
    // replaces the dialog.
    ShowAboutBox();
    // The page and the description travel in one text of key=value pairs, and the description
    // keeps its line break.
    EXPECT_EQ(ReadFile(logPath), "PendantSaisie|0|titre=&url=" + page + "&description=Logiciel\r\n|0\n");
}

TEST_F(AboutAndUpdateTest, CustomisedModeUsesItsOwnAboutTemplate)
{
    EXPECT_STREQ(AboutPanelTemplate(), "IDD_100_PUB51");
    // Both the oem.ini file and the number in the main ini file are in place before the mode is
    // read. The number 1 becomes the last character of the template's name.
    WriteFile("program/oem.ini", "[OEM]\r\n");
    (void)WriteIniString("Quorin", "OEM", "1", QuorinIni());
    ReadCustomisedModeNumber();
    EXPECT_STREQ(AboutPanelTemplate(), "IDD_100_PUBOEM1");
}

TEST_F(AboutAndUpdateTest, ThePortugueseScreenOpensTheDistributorPageWithoutADialog)
{
    Languages().screenLanguage = 3;
    CheckForUpdate();
    ASSERT_EQ(opener.opened.size(), 1u);
    // The product title goes into the address without its blanks: "Le Quorin - Analyse" becomes
    // "LeQuorin-Analyse".
    EXPECT_NE(opener.opened[0].find("/atual/index.php?v=5.1.0.3&s=LeQuorin-Analyse"), std::string::npos);
}

TEST_F(AboutAndUpdateTest, CancellingTheFirstQuestionNeverLoadsTheLibrary)
{
    // With the library installed, a missing log can only come from the cancelled question and not
    // from a missing file.
    InstallModule("QvnMaj");
    std::string question;
    Answer(platform::IDCANCEL, [&](platform::HWND dialog) { question = Text(dialog, 3); });
    CheckForUpdate();
    EXPECT_NE(question.find("5.1.0.3 (01/02/2026)"), std::string::npos);
    EXPECT_FALSE(Updates().libraryLoadedLastCheck);
    EXPECT_FALSE(std::filesystem::exists(logPath));
}

TEST_F(AboutAndUpdateTest, AnswerTwentyTwoShowsTheLibraryMessageWithOneButton)
{
    InstallModule("QvnMaj");
    setenv("TEST_MODULE_MODE", "22", 1);
    std::string message;
    bool cancelShown = true;
    // The first press accepts the check, the second meets the message that the library returned.
    Answer(platform::IDOK);
    Answer(platform::IDOK, [&](platform::HWND dialog) {
        message = Text(dialog, 3);
        // This tests whether the button exists at all, so a Cancel button that was merely hidden
        // would still fail the test.
        cancelShown = platform::GetDlgItem(dialog, platform::IDCANCEL) != nullptr;
    });
    CheckForUpdate();
    EXPECT_EQ(message, "Votre version est \xE0 jour.");
    EXPECT_FALSE(cancelShown);
    EXPECT_NE(ReadFile(logPath).find("|5.1.0.3|01/02/2026|"), std::string::npos);
}

TEST_F(AboutAndUpdateTest, ADownloadedUpdateIsNeverRunButItsFolderIsOpened)
{
    InstallModule("QvnMaj");
    // If it were run, the script would create the file "ran". It is made executable so that the
    // file's absence cannot be put down to missing permissions.
    const std::string update = WriteFile("telechargements/quorin-maj.sh", "#!/bin/sh\ntouch " + Path("ran") + "\n");
    std::filesystem::permissions(update, std::filesystem::perms::owner_all);
    setenv("TEST_MODULE_MODE", "file", 1);
    setenv("TEST_MODULE_FILE", update.c_str(), 1);
    int closed = 0;
    Handlers().survey.closeSurvey = [&closed] {
        ++closed;
        return 1;
    };
    std::string installQuestion;
    // The first press starts the check, the second accepts the installation question, which names
    // the downloaded file.
    Answer(platform::IDOK);
    Answer(platform::IDOK, [&](platform::HWND dialog) { installQuestion = Text(dialog, 3); });
    CheckForUpdate();
    EXPECT_NE(installQuestion.find(update), std::string::npos);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(openedFolders, std::vector<std::string>{Path("telechargements")});
    EXPECT_FALSE(std::filesystem::exists(Path("ran")));
    EXPECT_FALSE(ReadIniString("Quorin", "MAJ", "", QuorinIni()).empty());
}

TEST_F(AboutAndUpdateTest, AMissingLibraryEndsTheCheckSilently)
{
    // No module is installed and only the first question is answered. The direct call then shows
    // the code -3 behind the silent end.
    Answer(platform::IDOK);
    CheckForUpdate();
    EXPECT_EQ(CallUpdateLibrary(), -3);
    EXPECT_TRUE(platform::GetMessageBoxLog().empty());
}

TEST_F(AboutAndUpdateTest, TheLinkButtonOpensTheUpdatePageAndCancels)
{
    // Button 102 opens the page and also ends the dialog with the result of a cancel, so no second
    // press is needed.
    Answer(102);
    EXPECT_FALSE(ShowUpdateDialog(0));
    ASSERT_EQ(opener.opened.size(), 1u);
    EXPECT_NE(opener.opened[0].find("/v50/maj.htm"), std::string::npos);
}

// The update page's address is a link of the panel look: owner-drawn, in
// 8-point Arial, lit under the mouse.
TEST_F(AboutAndUpdateTest, TheLinkButtonIsDrawnAsALookLinkInSmallArial)
{
    unsigned long type = 0;
    std::string face;
    int height = 0;
    bool litUnderTheMouse = false;
    Answer(platform::IDCANCEL, [&](platform::HWND dialog) {
        const platform::HWND link = platform::GetDlgItem(dialog, 102);
        // A failure here leaves only the look. The queued step still posts its button press, so
        // the dialog closes and the test can end.
        ASSERT_NE(link, nullptr);
        type = static_cast<unsigned long>(platform::GetWindowLong(link, platform::GWL_STYLE)) & platform::BS_TYPEMASK;
        if (const auto font = reinterpret_cast<platform::HFONT>(platform::SendMessage(link, platform::WM_GETFONT, 0, 0)))
        {
            face = font->Description().faceName;
            height = font->Description().height;
        }
        (void)platform::SendMessage(link, platform::WM_MOUSEMOVE, 0, platform::MAKELPARAM(20, 5));
        litUnderTheMouse = HoveredButton() == link;
        (void)platform::SendMessage(dialog, platform::WM_MOUSEMOVE, 0, 0);
        litUnderTheMouse = litUnderTheMouse && HoveredButton() == nullptr;
    });
    (void)ShowUpdateDialog(0);
    EXPECT_EQ(type, platform::BS_OWNERDRAW);
    EXPECT_EQ(face, "Arial");
    // The height is computed for 8 points by the program's own conversion rather than written as a
    // fixed number of pixels.
    EXPECT_EQ(height, FontHeightFromPoints(8));
    EXPECT_TRUE(litUnderTheMouse) << "lit under the mouse, plain again once it left";
}

TEST_F(AboutAndUpdateTest, AnXTranslationHidesTheManualDownloadHint)
{
    // Tables already loaded are dropped so that the file written next is the one used.
    FreeTranslationTables();
    ResetLanguages();
    // After a heading line, each entry holds the quoted French text, a tab and its translation. A
    // translation of just "x" makes the hint disappear instead of showing an x.
    WriteFile("program/QuorinEN.txt",
              FrenchText("h\r\n\"En cas de problème avec la mise à jour automatique, télécharger les mises à jour "
                         "depuis le site :\"\tx\r\n"));
    Languages().screenLanguage = 1;
    // The two flags start opposite to the expected results, so a step that never ran fails both
    // checks.
    bool hintShown = true;
    bool linkShown = false;
    Answer(platform::IDCANCEL, [&](platform::HWND dialog) {
        hintShown = Shown(dialog, 101);
        linkShown = Shown(dialog, 102);
    });
    (void)ShowUpdateDialog(0);
    EXPECT_FALSE(hintShown);
    EXPECT_TRUE(linkShown);
}

} // namespace

/*
 * Tests what happens around the start screen: the action it runs, the texts, logos and list items
 * it shows, and the customised mode that changes them. Start() holds the request and
 * StartActions() the functions that carry it out, so a test fills the slots with lambdas that
 * record their calls. Customised mode depends on an oem.ini in the program folder and a number in
 * the settings, which Customise() sets up together. These globals are reset before and after each
 * test.
 */
#include "ShellTestSupport.h"

#include "analysis/shell/app/AppInit.h"
#include "analysis/shell/app/StartSequence.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/dialogs/DialogLauncher.h"
#include "analysis/shell/panels/CustomisedMode.h"
#include "analysis/shell/panels/PanelRoutines.h"
#include "analysis/shell/settings/IniAccess.h"
#include "analysis/shell/settings/Settings.h"
#include "analysis/shell/settings/ShellPaths.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "platform/win/Dialogs.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Windows.h"

using namespace quorin;

namespace
{

class StartActionsTest : public HeadlessShellFixture
{
protected:
    void SetUp() override
    {
        HeadlessShellFixture::SetUp();
        ResetCustomisedMode();
        StartActions() = StartActionSlots{};
        Start() = StartRequest{};
    }
    void TearDown() override
    {
        // The slots can hold lambdas that refer to local variables of the finished test, so they
        // are emptied before anything else runs.
        StartActions() = StartActionSlots{};
        Start() = StartRequest{};
        ResetCustomisedMode();
        HeadlessShellFixture::TearDown();
    }
    // The file and the number must both be in place before ReadCustomisedModeNumber(), since the
    // mode stays 0 without either.
    void Customise(int number, const std::string& oemIni)
    {
        WriteFile("program/oem.ini", oemIni);
        (void)WriteIniString("Quorin", "OEM", std::to_string(number).c_str(), QuorinIni());
        ReadCustomisedModeNumber();
    }
};

TEST_F(StartActionsTest, TheProductTitleSplitsIntoTwoLines)
{
    struct Case
    {
        const char* title;
        const char* first;
        const char* second;
    };
    // At most two parts are kept: "C" and "(b)" are dropped. A bracketed part keeps its brackets,
    // and a title with no separator leaves the second line empty.
    const Case cases[] = {
        {"A - B - C", "A", "B"},
        {"Prod (v5)", "Prod", "(v5)"},
        {"Le Quorin", "Le Quorin", ""},
        {"Un (a) (b)", "Un", "(a)"},
    };
    for (const Case& c : cases)
    {
        const TitleLines lines = SplitProductTitle(c.title);
        EXPECT_EQ(lines.first, c.first) << c.title;
        EXPECT_EQ(lines.second, c.second) << c.title;
    }
}

TEST_F(StartActionsTest, EachStartActionCallsItsSlot)
{
    std::vector<std::string> calls;
    StartActionSlots& slots = StartActions();
    slots.openSurvey = [&calls](int mode) {
        calls.push_back("open " + std::to_string(mode));
        return 1;
    };
    slots.openRecentFile = [&calls](int command) {
        calls.push_back("recent " + std::to_string(command));
        return 1;
    };
    slots.findSurvey = [&calls](int mode) {
        calls.push_back("find " + std::to_string(mode));
        return 1;
    };
    slots.newSurveyWizard = [&calls] {
        calls.push_back("new");
        return 1;
    };
    slots.openDataFile = [&calls](const std::string& path, int kind) {
        calls.push_back("data " + path + " " + std::to_string(kind));
        return 1;
    };
    // With a survey reported as open, no action may end the program, so "exit" is absent from the
    // expected calls.
    slots.isSurveyOpen = [] { return true; };
    slots.exitProgram = [&calls] { calls.push_back("exit"); };
    Start().externalDataFile = "/d/x.csv";
    Start().startActionFile = 2;
    for (const int action : {1, 2, 3, 4, 5, 6, 7, 8, 0})
    {
        Start().startAction = action;
        RunStartScreenAction();
    }
    // Nine actions are run but seven calls are expected, so some reach no slot. The last entry has
    // two blanks because its path is empty: "data " is followed by nothing, then by " 2".
    const std::vector<std::string> expected = {"open 0", "recent 10002", "open 1", "find 3", "new",
                                               "data /d/x.csv 1", "data  2"};
    EXPECT_EQ(calls, expected);
}

TEST_F(StartActionsTest, ChoosingASurveyAndCancellingEndsTheProgram)
{
    int exits = 0;
    // The 0 stands for a cancelled choice. As no survey is open either, the program must end, and
    // the counter shows that it is asked to only once.
    StartActions().openSurvey = [](int) { return 0; };
    StartActions().isSurveyOpen = [] { return false; };
    StartActions().exitProgram = [&exits] { ++exits; };
    Start().startAction = StartChooseSurvey;
    RunStartScreenAction();
    EXPECT_EQ(exits, 1);
}

TEST_F(StartActionsTest, DistributorSitesBreakLinesAtTheSectionSign)
{
    // A missing oem.ini gives an empty text, not an error.
    EXPECT_EQ(ReadDistributorText("SITE1"), "");
    WriteFile("program/oem.ini", "[DISTRIBUTEUR]\r\nSITE1=Nord\xA7Sud\r\n");
    EXPECT_EQ(ReadDistributorText("SITE1"), "Nord\r\nSud");
    EXPECT_EQ(ReadDistributorText("SITE2"), "");
    const platform::HWND dialog = CreateModelessDialog("IDD_100_INFOSOEM1", PlainDialogProc);
    ASSERT_NE(dialog, nullptr);
    // SITE2 has no text, so this field must keep what it held; the text put here would show if it
    // were cleared.
    SetDlgItemString(dialog, 33, "inchang\xE9");
    ShowDistributorSites(dialog);
    std::string text;
    (void)GetDlgItemString(dialog, 32, &text, 512);
    EXPECT_EQ(text, "Nord\r\nSud");
    (void)GetDlgItemString(dialog, 33, &text, 512);
    EXPECT_EQ(text, "inchang\xE9");
    platform::DestroyWindow(dialog);
}

TEST_F(StartActionsTest, StartListItemsBeginningWithABlankHaveNoIcon)
{
    const StartListItemLayout file = LayOutStartListItem(0, "enquete", false);
    EXPECT_TRUE(file.drawIcon);
    EXPECT_EQ(file.iconOffset, 38);
    EXPECT_EQ(file.textOffset, 58);
    // The leading blank takes the icon away and moves the text left, from 58 to 12.
    const StartListItemLayout blank = LayOutStartListItem(1, " Historique", false);
    EXPECT_FALSE(blank.drawIcon);
    EXPECT_EQ(blank.textOffset, 12);
    // In customised mode even an entry without a leading blank loses its icon, and its background
    // is filled.
    const StartListItemLayout customised = LayOutStartListItem(0, "enquete", true);
    EXPECT_FALSE(customised.drawIcon);
    EXPECT_TRUE(customised.fillBackground);
}

TEST_F(StartActionsTest, TheRecentFolderIsShownWithSpacedSeparators)
{
    // The file name is dropped and each remaining backslash gets a blank on both sides. An empty
    // entry, a negative index and one past the end all give an empty text.
    CurrentSettings().recentFiles = {"C:\\Etudes\\2024\\enquete.que", ""};
    EXPECT_EQ(RecentFileFolderText(0), "C: \\ Etudes \\ 2024");
    EXPECT_EQ(RecentFileFolderText(1), "");
    EXPECT_EQ(RecentFileFolderText(-1), "");
    EXPECT_EQ(RecentFileFolderText(5), "");
}

TEST_F(StartActionsTest, CustomisedModeNeedsTheFileAndANumber)
{
    (void)WriteIniString("Quorin", "OEM", "3", QuorinIni());
    ReadCustomisedModeNumber();
    EXPECT_EQ(CustomisedMode(), 0); // no customisation file
    // The file now exists, but the number 0 still means no customised mode.
    Customise(0, "[OEM]\r\n");
    EXPECT_EQ(CustomisedMode(), 0);
    Customise(2, "[OEM]\r\n");
    EXPECT_EQ(CustomisedMode(), 2);
}

TEST_F(StartActionsTest, LogosFollowTheScreenLanguageOutsideCustomisedMode)
{
    EXPECT_EQ(HomeLogoId(0, 1), 7112);
    EXPECT_EQ(HomeLogoId(1, 1), 7102);
    EXPECT_EQ(HomeLogoId(2, 0), 7000);
    EXPECT_EQ(ChoosePanelBackground(1).resourceId, 6010);
    // From here the program's own pictures are withheld: the logo and the background resource
    // become 0, and the picture path stays empty until fond.png exists.
    Customise(1, "[OEM]\r\n");
    EXPECT_EQ(HomeLogoId(0, 1), 0);
    const PanelBackground none = ChoosePanelBackground(0);
    EXPECT_EQ(none.resourceId, 0);
    EXPECT_TRUE(none.picturePath.empty());
    // The choice goes by the file's presence; its content is not examined at this point.
    WriteFile("program/fond.png", "not really a picture");
    EXPECT_EQ(ChoosePanelBackground(0).picturePath, Path("program/fond.png"));
}

TEST_F(StartActionsTest, TheTextsFileReplacesTranslatedTexts)
{
    struct Case
    {
        const char* file;
        const char* result;
    };
    // The replacement may stand with or without quotes. A pair on the first line is not used,
    // which is why the working cases begin with another line. An empty replacement counts as none,
    // and the case of the letters must match.
    const Case cases[] = {
        {"; textes\r\n\"Fermer\"\t\"Quitter\"\r\n", "Quitter"},
        {"; textes\r\n\"Fermer\"\tQuitter\r\n", "Quitter"},
        {"\"Fermer\"\t\"Quitter\"\r\n", "Fermer"},
        {"\r\n\"Fermer\"\t\"\"\r\n", "Fermer"},
        {"\r\n\"fermer\"\t\"Quitter\"\r\n", "Fermer"},
    };
    for (const Case& c : cases)
    {
        std::string text = "Fermer";
        std::string replacement;
        if (FindCustomisedReplacement(c.file, text, &replacement))
            text = replacement;
        EXPECT_EQ(text, c.result) << c.file;
    }
    // "Chaines" gives the file's name without its extension; the file itself is textes.txt.
    Customise(1, "[OEM]\r\nChaines=textes\r\n");
    WriteFile("program/textes.txt", "; textes\r\n\"Fermer\"\t\"Quitter\"\r\n");
    EXPECT_EQ(TranslateScreenText("Fermer"), "Quitter");
    EXPECT_EQ(TranslateScreenText("Annuler"), "Annuler");
}

// The texts file takes a text as the program holds it, before its escapes
// become line breaks and tabs; the replacement's escapes are then replaced,
// and printed texts are replaced as the interface's are.
TEST_F(StartActionsTest, TheTextsFileTakesTextsBeforeTheirEscapesAndPrintedTextsToo)
{
    Customise(1, "[OEM]\r\nChaines=textes\r\n");
    WriteFile("program/textes.txt", "; textes\r\n\"Ligne%0Dsuite\"\tUne ligne\r\n\"Fermer\"\t\"Quitter\xA7vite\"\r\n"
                                    "\"Total\"\t\"Ensemble\"\r\n");
    // The key in the file carries the same %0D as the text asked for, so the match is made before
    // that escape is turned into a line break.
    EXPECT_EQ(TranslateScreenText("Ligne%0Dsuite"), "Une ligne");
    // The section sign in a replacement becomes a line break.
    EXPECT_EQ(TranslateScreenText("Fermer"), "Quitter\r\nvite");
    EXPECT_EQ(LoadPaperString(1), "Ensemble");
}

} // namespace

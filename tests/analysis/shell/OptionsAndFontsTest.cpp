/*
 * Exercises the options dialog, the text file editor, and the font and colour choices through the
 * same windows and commands a user would reach. A modal dialog blocks its caller, so each test
 * queues its clicks on the headless display first and then opens the dialog, which runs them.
 * Folder, font and colour questions are answered by scripted replacements. Results are read from
 * the shared settings, from Display() and from the ini file, and hooks count the refreshes that a
 * change triggers.
 */
#include "ShellTestSupport.h"
#include "tests/support/StaticColour.h"

#include "analysis/shell/app/ShellHandlers.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/dialogs/DialogLauncher.h"
#include "analysis/shell/dialogs/FileDialogs.h"
#include "analysis/shell/dialogs/FontsAndColours.h"
#include "analysis/shell/dialogs/OptionsDialog.h"
#include "analysis/shell/draw/Colors.h"
#include "analysis/shell/draw/SharedFonts.h"
#include "analysis/shell/settings/IniAccess.h"
#include "analysis/shell/settings/Settings.h"
#include "analysis/shell/settings/ShellPaths.h"
#include "analysis/shell/util/Regional.h"
#include "platform/controls/dialogs/ColorDialog.h"
#include "platform/controls/dialogs/FontDialog.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/win/Display.h"
#include "platform/win/Input.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Dialogs.h"
#include "platform/win/MessageBox.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "platform/win/Windows.h"

#include <filesystem>

using namespace quorin;

namespace
{

// Answers the folder question with a folder chosen in advance.
class ScriptedFolders : public FileDialogRunner
{
public:
    // The filter is recorded before the answer is looked at, so cancelled questions are counted
    // too. An empty answer plays the part of a cancelled dialog and leaves the path untouched.
    bool Run(const FileDialogRequest& request, std::string* path, int*) override
    {
        filters.push_back(request.filter);
        if (answer.empty())
            return false;
        *path = answer;
        return true;
    }
    std::string answer;
    std::vector<std::string> filters;
};

class OptionsTest : public HeadlessShellFixture
{
protected:
    void SetUp() override
    {
        HeadlessShellFixture::SetUp();
        // Handlers, hooks, work stage and colour state are global to the program, so a hook left
        // by one test would otherwise be called, with its dead counter, in the next.
        Handlers() = ShellHandlers{};
        OptionsServices() = OptionsHooks{};
        DisplayServices() = DisplayHooks{};
        Display().numberDecimals = 2;
        WorkStage() = -1;
        Colours() = ColourDialogState{};
        InitColorTable();
    }
    void TearDown() override
    {
        platform::SetFontDialogAnswer(nullptr);
        platform::SetColorDialogAnswer(nullptr);
        Handlers() = ShellHandlers{};
        WorkStage() = -1;
        HeadlessShellFixture::TearDown();
    }
    // The cast is unchecked and holds only while the headless display is the one in use.
    platform::HeadlessDisplay& Screen() { return static_cast<platform::HeadlessDisplay&>(platform::GetDisplay()); }
    // Runs the options dialog: the steps act on it once it is up.
    void RunOptions(const std::function<void(platform::HWND)>& steps)
    {
        // Queued before the dialog opens, because RunOptionsDialog returns only once it is closed.
        // The window is looked up inside the step, since it does not exist yet when the step is
        // queued.
        Screen().QueueStep([steps] { steps(platform::GetActiveWindow()); });
        RunOptionsDialog();
    }
    // Sends the command a button click produces: the id is in the low word, and the zero high word
    // is the click notification. The call returns after the dialog has handled it.
    void Press(platform::HWND dialog, int id)
    {
        (void)platform::SendMessage(dialog, platform::WM_COMMAND, static_cast<platform::WPARAM>(id), 0);
    }
};

TEST_F(OptionsTest, DecimalsStepStaysWithinZeroToEight)
{
    Settings& s = CurrentSettings();
    struct Case
    {
        int percent, number, ratio, step;
        int percentAfter, numberAfter, ratioAfter;
    };
    // The three counts move separately and each stops at 0 or 8. With 8, 3 and 2 a step up gives
    // 8, 4 and 3: the first is at its limit and does not hold back the others.
    const Case cases[] = {
        {8, 3, 2, +1, 8, 4, 3},
        {1, 0, 2, -1, 0, 0, 1},
        {0, 8, 8, +1, 1, 8, 8},
    };
    int recomputed = 0;
    OptionsServices().recomputeForDecimals = [&recomputed] { ++recomputed; };
    for (const Case& c : cases)
    {
        s.percentDecimals = c.percent;
        Display().numberDecimals = c.number;
        s.ratioDecimals = c.ratio;
        AdjustDecimals(c.step);
        EXPECT_EQ(s.percentDecimals, c.percentAfter);
        EXPECT_EQ(Display().numberDecimals, c.numberAfter);
        EXPECT_EQ(s.ratioDecimals, c.ratioAfter);
    }
    // One recomputation for each step, even when some of the counts could not move.
    EXPECT_EQ(recomputed, 3);
}

TEST_F(OptionsTest, OkWritesTheSurveysFolderAndSavesButKeepsAutomaticWidths)
{
    CurrentSettings().surveysFolder = Path("documents");
    // Set to false beforehand so that a dialog that switched it back on when confirmed would be
    // noticed, both in memory and in the ini file.
    CurrentSettings().automaticWidths = false;
    CurrentSettings().backupsFolder = Path("sauvegardes");
    RunOptions([this](platform::HWND dialog) {
        // Field 16 is the percentage decimals and field 15 the number decimals. The typed 12 is
        // brought down to 8, and a text that is no number is taken as 0.
        SetDlgItemString(dialog, 16, "12");
        SetDlgItemString(dialog, 15, "abc");
        (void)CheckDlgItem(dialog, 7, 1);
        Press(dialog, platform::IDOK);
    });
    EXPECT_EQ(ReadIniString("FICHIERS", "REPERTOIREENQUETES", "", QuorinIni()), Path("documents"));
    EXPECT_FALSE(CurrentSettings().automaticWidths);
    EXPECT_EQ(ReadIniString("OPTIONS", "LARGEUR AUTOMATIQUE", "", QuorinIni()), "0");
    EXPECT_EQ(CurrentSettings().percentDecimals, 8);
    EXPECT_EQ(Display().numberDecimals, 0);
    EXPECT_TRUE(CurrentSettings().listQuestionTypes);
    // The value saved is the limited 8 and not the 12 that was typed.
    EXPECT_EQ(ReadIniString("OPTIONS", "NBDECPOURC", "", QuorinIni()), "8");
}

TEST_F(OptionsTest, TheIniButtonDropsCheckBoxesButKeepsChosenFolders)
{
    ScriptedFolders folders;
    // Replaces the folder question for this test; the scope ends before the object it refers to is
    // destroyed.
    ScopedService<FileDialogRunner> scoped(&folders);
    std::filesystem::create_directories(Path("choisi"));
    folders.answer = Path("choisi");
    CurrentSettings().listQuestionNumbers = true;
    WriteFile("Quorin.ini", "[OPTIONS]\r\nNBDECPOURC=1\r\n");
    // Unticks a box without confirming, then picks the folder and opens the ini file. The tick is
    // expected to be lost, because boxes are read only on OK, while a chosen folder is stored at
    // once.
    Screen().QueueStep([this] {
        const platform::HWND dialog = platform::GetActiveWindow();
        (void)CheckDlgItem(dialog, 5, 0);
        Press(dialog, 34);
        Press(dialog, 29);
    });
    // The ini editor opens next: cancel it.
    Screen().QueueStep([this] { Press(platform::GetActiveWindow(), platform::IDCANCEL); });
    RunOptionsDialog();
    EXPECT_TRUE(CurrentSettings().listQuestionNumbers);
    EXPECT_EQ(CurrentSettings().surveysFolder, Path("choisi"));
    // Exactly one entry, so the folder was asked for once and the ini button asked nothing.
    EXPECT_EQ(folders.filters, std::vector<std::string>{"xxx|*.qzw|"});
}

TEST_F(OptionsTest, DefaultsKeepTheTypeInListsAndTheFolders)
{
    Settings& s = CurrentSettings();
    // The numbers, widths and decimals start away from their defaults, so each must visibly
    // change. The types and the surveys folder are given values that have to survive.
    s.listQuestionTypes = true;
    s.listQuestionNumbers = false;
    s.automaticWidths = false;
    s.percentDecimals = 5;
    s.surveysFolder = "/d/enquetes";
    int reset = 0;
    OptionsServices().resetTablePresentations = [&reset] { ++reset; };
    RunOptions([this](platform::HWND dialog) { Press(dialog, 3); });
    EXPECT_TRUE(s.listQuestionTypes);
    EXPECT_TRUE(s.listQuestionNumbers);
    EXPECT_TRUE(s.automaticWidths);
    EXPECT_EQ(s.percentDecimals, 1);
    // This count was already 2 from SetUp, so the line shows only that the defaults do not alter
    // it.
    EXPECT_EQ(Display().numberDecimals, 2);
    EXPECT_EQ(s.surveysFolder, "/d/enquetes");
    EXPECT_EQ(reset, 1);
}

TEST_F(OptionsTest, DefaultsWaitWhileTheViewRefusesToClose)
{
    CurrentSettings().percentDecimals = 5;
    // A result of 0 means that the view will not close. The defaults are then left alone, which
    // shows because the percentage decimals stay at 5 and do not become 1.
    Handlers().survey.closeActiveView = [](bool) { return 0; };
    RestoreDefaultOptions();
    EXPECT_EQ(CurrentSettings().percentDecimals, 5);
}

TEST_F(OptionsTest, TheEditorShowsABigFileCutAndNeverWritesItBack)
{
    std::string content;
    for (int i = 0; content.size() < 40000; ++i)
        content += "CLE" + std::to_string(i) + "=valeur\r\n";
    content.resize(40000);
    const std::string path = WriteFile("gros.ini", content);
    Screen().QueueStep([this] {
        const platform::HWND dialog = platform::GetActiveWindow();
        std::string shown;
        (void)GetDlgItemString(dialog, 3, &shown, 40000);
        // Only the first 32000 characters are compared, since the field holds a cut text with its
        // own ending after that point.
        EXPECT_EQ(shown.compare(0, 32000, ReadFile(Path("gros.ini")).substr(0, 32000)), 0);
        EXPECT_NE(GetDlgItemStyle(dialog, 3) & platform::ES_READONLY, 0);
        (void)SetEditModified(dialog, 3, true);
        // The modified flag was raised by hand, so OK would normally save. Writing back the cut
        // text would destroy the last 8000 bytes, so the editor must still close with 1 and leave
        // the file as it was.
        Press(dialog, platform::IDOK);
    });
    EXPECT_EQ(RunTextFileEditor(path), 1);
    EXPECT_EQ(ReadFile(path), content);
}

TEST_F(OptionsTest, TheEditorWritesASmallFileTheUserChanged)
{
    const std::string path = WriteFile("petit.ini", "[A]\r\nB=1\r\n");
    Screen().QueueStep([this] {
        const platform::HWND dialog = platform::GetActiveWindow();
        // Text set by code does not count as typing, so the flag is raised separately; without it
        // the editor would see no change to save.
        SetDlgItemString(dialog, 3, "[A]\r\nB=2\r\n");
        (void)SetEditModified(dialog, 3, true);
        Press(dialog, platform::IDOK);
    });
    EXPECT_EQ(RunTextFileEditor(path), 1);
    EXPECT_EQ(ReadFile(path), "[A]\r\nB=2\r\n");
}

TEST_F(OptionsTest, TheFontStepChangesTheFontOfTheStage)
{
    struct Case
    {
        int stage, before, step, after;
    };
    // Stage 2 works on the analysis font, whose size does not go below 8: the step down from 9
    // succeeds and the next one has no effect.
    const Case cases[] = {{2, 9, -1, 8}, {2, 8, -1, 8}, {2, 8, +1, 9}};
    int applied = 0;
    DisplayServices().applyDisplaySettings = [&applied] { ++applied; };
    for (const Case& c : cases)
    {
        WorkStage() = c.stage;
        CurrentSettings().analysisFont.size = c.before;
        StepFontSize(c.step);
        EXPECT_EQ(CurrentSettings().analysisFont.size, c.after);
    }
    WorkStage() = -1;
    // Outside any stage there is no font to step, so all three sizes are compared with this copy.
    const Settings before = CurrentSettings();
    StepFontSize(+1);
    EXPECT_EQ(CurrentSettings().analysisFont.size, before.analysisFont.size);
    EXPECT_EQ(CurrentSettings().questionnaireFont.size, before.questionnaireFont.size);
    EXPECT_EQ(CurrentSettings().entryFont.size, before.entryFont.size);
    // Three cases plus the call without a stage make four refreshes.
    EXPECT_EQ(applied, 4); // refreshed even when nothing changed
    // Stage 0 steps the questionnaire font instead, from 11 to 12.
    WorkStage() = 0;
    CurrentSettings().questionnaireFont.size = 11;
    StepFontSize(+1);
    EXPECT_EQ(CurrentSettings().questionnaireFont.size, 12);
}

// The fonts dialog's group captions are in the bold dialog font and its five
// descriptions in the interface's text colour.
TEST_F(OptionsTest, TheFontsDialogsCaptionsAreBoldAndItsDescriptionsInTheTextColour)
{
    // The shared fonts must exist before the dialog is created, because its captions are given the
    // bold one.
    CreateInterfaceFonts();
    const platform::HWND dialog = CreateModelessDialog("IDD_310_CARACTERES", FontsDialogProc);
    ASSERT_NE(dialog, nullptr);
    const platform::HFONT bold = GetSharedFont(SharedFont::InterfaceBold);
    ASSERT_NE(bold, nullptr);
    for (int id = 23; id <= 27; ++id)
        EXPECT_EQ(GetDlgItemFont(dialog, id), bold) << id;
    // Descriptions 13 to 17 must use the palette colour, while caption 23 is included as the
    // contrary case: the dialog leaves its colour untouched.
    for (const int id : {13, 14, 15, 16, 17, 23})
        EXPECT_EQ(StaticTextColour(dialog, platform::GetDlgItem(dialog, id)),
                  id == 23 ? StaticColourUntouched : GetPaletteColor(-1))
            << id;
    // A modeless dialog is not closed by any loop here, so the test destroys it.
    platform::DestroyWindow(dialog);
}

TEST_F(OptionsTest, ChosenFontsKeepTheirStyleInMemoryAndSlotFiveKeepsItsFace)
{
    platform::SetFontDialogAnswer([](platform::CHOOSEFONT& choose) {
        choose.lpLogFont->faceName = "DejaVu Serif";
        choose.lpLogFont->weight = 700;
        choose.lpLogFont->italic = true;
        // A negative height is a character height in pixels; at 96 dots per inch, 16 pixels make
        // 16 * 72 / 96 = 12 points, the size expected below.
        choose.lpLogFont->height = -16;
        return true;
    });
    ASSERT_TRUE(ChooseFontForSlot(4));
    // Bold and italic together are stored as style 3.
    EXPECT_EQ(CurrentSettings().chartFont.style, 3);
    EXPECT_EQ(CurrentSettings().chartFont.face, "DejaVu Serif");
    EXPECT_EQ(CurrentSettings().chartFont.size, 12);
    ASSERT_TRUE(ChooseFontForSlot(5));
    // The same answer names another face, but slot 5 keeps its fixed-width one.
    EXPECT_EQ(CurrentSettings().textsFont.face, "Courier New");
    SaveSettings();
    // The settings are wiped between saving and loading, so whatever is there afterwards came from
    // the ini file. The face returns but the style is 0, because it is not kept across sessions.
    CurrentSettings() = Settings{};
    LoadSettings();
    EXPECT_EQ(CurrentSettings().chartFont.face, "DejaVu Serif");
    EXPECT_EQ(CurrentSettings().chartFont.style, 0);
    platform::SetFontDialogAnswer([](platform::CHOOSEFONT&) { return false; });
    // Set to true first, so the false read below can only come from the cancelled dialog.
    LastDialogOk() = true;
    EXPECT_FALSE(ChooseFontForSlot(1));
    EXPECT_FALSE(LastDialogOk());
}

TEST_F(OptionsTest, ColourSquaresAnswerFiveRowsAndThePatternsModeProtectsCategories)
{
    // The single row and the grid are both 14 squares wide, at 20 pixels a square. The grid
    // rectangle is 80 high and so covers four rows.
    const platform::Rect row{10, 200, 10 + 14 * 20, 220};
    const platform::Rect grid{10, 10, 10 + 14 * 20, 90};
    int square = 0;
    ASSERT_TRUE(HitColourSquare(row, grid, 20, platform::Point{15, 205}, &square));
    // Squares of the single row have negative numbers, beginning with -1 at the left, which keeps
    // them apart from the grid's numbers starting at 0.
    EXPECT_EQ(square, -1);
    ASSERT_TRUE(HitColourSquare(row, grid, 20, platform::Point{10 + 13 * 20 + 5, 95}, &square));
    // Column (275 - 10) / 20 = 13 and row (95 - 10) / 20 = 4 give 4 * 14 + 13 = 69.
    EXPECT_EQ(square, 69); // the fifth row, below the painted grid
    EXPECT_FALSE(HitColourSquare(row, grid, 20, platform::Point{400, 400}, &square));
    platform::SetColorDialogAnswer([](platform::CHOOSECOLOR& choose) {
        choose.rgbResult = 0x123456;
        return true;
    });
    ClickColourSquare(60);
    EXPECT_EQ(ColourOfSquare(60), 0x123456u);
    // The choice goes into the settings as well as the palette, so it is there to be saved.
    EXPECT_EQ(CurrentSettings().colours[60], 0x123456);
    // In this mode a click on a grid square is refused with a message and keeps its colour, while
    // a square of the single row, such as -4, can still be changed.
    Colours().patternsMode = true;
    const platform::ColorRef before = ColourOfSquare(3);
    ClickColourSquare(3);
    EXPECT_EQ(ColourOfSquare(3), before);
    ASSERT_EQ(platform::GetMessageBoxLog().size(), 1u);
    EXPECT_EQ(platform::GetMessageBoxLog()[0].text, "Les motifs ne sont pas modifiables");
    ClickColourSquare(-4);
    EXPECT_EQ(ColourOfSquare(-4), 0x123456u);
    // Restoring the colours also leaves the patterns mode, so the grid squares can be edited
    // again.
    RestoreDefaultColours();
    EXPECT_FALSE(Colours().patternsMode);
    EXPECT_EQ(CurrentSettings().colours, DefaultColours());
}

} // namespace

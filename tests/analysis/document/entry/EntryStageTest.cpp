/*
 * Runs the dialogs and commands of the entry stage on a headless display: options, deletion,
 * consultation, menu state and backup. Each queued step acts on the window that is active when it
 * runs, in the order the windows open, and closes it with a posted command; the call that opened
 * the window then returns and the results are checked. Settings, languages and command handlers
 * are shared by the whole program, so the tests set the values they rely on, and several put the
 * old ones back.
 */
#include "analysis/document/entry/EntryBackup.h"
#include "analysis/document/entry/EntryStageCommands.h"
#include "analysis/document/entry/viewer/DeletionDialog.h"
#include "analysis/shell/app/ShellHandlers.h"
#include "analysis/shell/draw/Colors.h"
#include "analysis/shell/settings/Preferences.h"
#include "analysis/shell/settings/Settings.h"
#include "analysis/shell/settings/ShellPaths.h"
#include "analysis/shell/texts/Languages.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "platform/controls/StandardControls.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Display.h"
#include "platform/win/Input.h"
#include "platform/win/Menus.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"
#include "tests/analysis/EnglishPaperTable.h"
#include "tests/analysis/document/entry/EntryTestSupport.h"
#include "tests/support/StaticColour.h"

#include <filesystem>

using namespace quorin;
using platform::HWND;

class EntryStageTest : public EntryFixture
{
protected:
    void SetUp() override
    {
        EntryFixture::SetUp();
        platform::SetDisplay(std::make_unique<platform::HeadlessDisplay>());
        ASSERT_TRUE(platform::RegisterStandardControls());
        platform::SetMessageBoxEcho(false);
        Display().SetStallLimit(5000);
        AddQuestion({1, 1, 2, 2, 49, "A", "un;deux;trois", 3});
        AddQuestion({6, 1, 2, 1, 49, "T"});
        OpenSurvey();
    }
    void TearDown() override
    {
        // The echo setting belongs to the platform and not to this fixture, so it is turned on
        // again for the tests that follow.
        platform::SetMessageBoxEcho(true);
        EntryFixture::TearDown();
    }
    platform::HeadlessDisplay& Display() { return static_cast<platform::HeadlessDisplay&>(platform::GetDisplay()); }
    void Step(std::function<void(HWND)> act)
    {
        // The window is looked up when the step runs, not when it is queued; the same call
        // therefore serves dialogs that do not exist yet. The action is copied into the step, as
        // the caller's temporary is gone by then.
        Display().QueueStep([act] { act(platform::GetActiveWindow()); });
    }
    static std::string ItemText(HWND dialog, int id)
    {
        char text[256] = "";
        platform::GetDlgItemText(dialog, id, text, sizeof text);
        return text;
    }
    static std::string ComboText(HWND dialog, int id)
    {
        // Two messages are needed: the first gives the selected row, the second copies its text.
        // The copy takes no length, so a row has to fit in the 256 bytes.
        const auto index = platform::SendDlgItemMessage(dialog, id, platform::CB_GETCURSEL, 0, 0);
        char text[256] = "";
        (void)platform::SendDlgItemMessage(dialog, id, platform::CB_GETLBTEXT, static_cast<platform::WPARAM>(index),
                                           reinterpret_cast<platform::LPARAM>(text));
        return text;
    }
};

TEST_F(EntryStageTest, TheOptionsDialogShowsReplaceExactlyWithBit64AndWritesItBack)
{
    struct Case
    {
        int bits;
        const char* shown;
        int choose;
        int after;
    };
    // Row 0 is Replace and sets bit 64, row 1 is Complete and clears it: 96 becomes 32 and back
    // again. The other bits, 32 or 1, must come through unchanged.
    const Case cases[] = {
        {64 | 32, "Remplacer", 1, 32},
        {32, "Compléter", 0, 64 | 32},
        {64 | 1, "Remplacer", 0, 64 | 1},
    };
    for (const Case& c : cases)
    {
        PassageOptions() = c.bits;
        doc.modified = false;
        std::string shown;
        bool routingsEnabled = true;
        // Selecting a row by message sends the dialog no notice of a change, so the choice has to
        // be read when OK arrives.
        Step([&shown, &routingsEnabled, c](HWND dialog) {
            shown = ComboText(dialog, 30);
            routingsEnabled = platform::IsWindowEnabled(platform::GetDlgItem(dialog, 3));
            (void)platform::SendDlgItemMessage(dialog, 30, platform::CB_SETCURSEL, static_cast<platform::WPARAM>(c.choose), 0);
            (void)platform::PostMessage(dialog, platform::WM_COMMAND, platform::IDOK, 0);
        });
        EXPECT_EQ(RunEntryOptionsDialog(doc, true), 1);
        EXPECT_EQ(shown, FrenchText(c.shown)) << c.bits;
        EXPECT_FALSE(routingsEnabled) << "a questionnaire without routings";
        EXPECT_EQ(PassageOptions(), c.after) << c.bits;
        // OK marks the document as modified even in the last case, where the same row is chosen
        // and the bits stay at 65.
        EXPECT_TRUE(doc.modified);
    }
}

TEST_F(EntryStageTest, TheOptionsDialogCancelledChangesNothingAndOkSetsTheModeAndConsultation)
{
    PassageOptions() = 32;
    // The box is ticked before cancelling, so there is a change that the dialog must throw away.
    Step([](HWND dialog) {
        platform::CheckDlgButton(dialog, 26, platform::BST_CHECKED);
        (void)platform::PostMessage(dialog, platform::WM_COMMAND, platform::IDCANCEL, 0);
    });
    EXPECT_EQ(RunEntryOptionsDialog(doc, true), 0);
    EXPECT_FALSE(TheEntrySettings().consultOnly);
    EXPECT_FALSE(doc.modified);
    Step([](HWND dialog) {
        EXPECT_EQ(platform::IsDlgButtonChecked(dialog, 10), platform::BST_CHECKED);
        // Ticks 14 and clears the rest of the range 10 to 14; button 14 stands for entry mode 3,
        // as checked below.
        platform::CheckRadioButton(dialog, 10, 14, 14);
        platform::CheckDlgButton(dialog, 26, platform::BST_CHECKED);
        platform::CheckDlgButton(dialog, 7, platform::BST_UNCHECKED);
        (void)platform::PostMessage(dialog, platform::WM_COMMAND, platform::IDOK, 0);
    });
    EXPECT_EQ(RunEntryOptionsDialog(doc, true), 1);
    EXPECT_EQ(EntryMode(), 3);
    EXPECT_TRUE(TheEntrySettings().consultOnly);
    // Box 7, unticked above, is kept in the questionnaire itself, unlike the mode and the
    // consultation choice.
    EXPECT_EQ(doc.questionnaire.ControlesActifs, 0);
}

TEST_F(EntryStageTest, TheModeAndPassageOptionsAreThoseTheSettingsFileKeeps)
{
    // As read at start-up: [OPTIONS] "MODE DE SAISIE" and the preference "optionspassageauto".
    CurrentSettings().entryMode = 1;
    Prefs().optionspassageauto = 64 | 8;
    // No button has the id 0, so it would show that none of the three was ticked.
    int shownMode = 0;
    bool star = false;
    Step([&shownMode, &star](HWND dialog) {
        for (int id : {10, 11, 14})
            if (platform::IsDlgButtonChecked(dialog, id) == platform::BST_CHECKED)
                shownMode = id;
        // Box 25 shows bit 8 of the preference set above.
        star = platform::IsDlgButtonChecked(dialog, 25) == platform::BST_CHECKED;
        platform::CheckRadioButton(dialog, 10, 14, 14);
        platform::CheckDlgButton(dialog, 8, platform::BST_CHECKED);
        (void)platform::PostMessage(dialog, platform::WM_COMMAND, platform::IDOK, 0);
    });
    EXPECT_EQ(RunEntryOptionsDialog(doc, true), 1);
    // Mode 1 from the settings is shown by button 11.
    EXPECT_EQ(shownMode, 11);
    EXPECT_TRUE(star);
    // What is written at exit.
    EXPECT_EQ(CurrentSettings().entryMode, 3);
    // Ticking box 8 adds bit 1 to the 72 already there, which makes 73; the two older bits are
    // kept.
    EXPECT_EQ(Prefs().optionspassageauto, 64 | 8 | 1);
}

TEST_F(EntryStageTest, TheOptionsDialogDrawsTheThreeModeTextsInTheInterfaceTextColour)
{
    std::vector<platform::ColorRef> colours;
    Step([&colours](HWND dialog) {
        // 41 is there for comparison: the dialog must colour the three mode texts and leave this
        // one alone.
        for (int id : {20, 21, 22, 41})
            colours.push_back(StaticTextColour(dialog, platform::GetDlgItem(dialog, id)));
        (void)platform::PostMessage(dialog, platform::WM_COMMAND, platform::IDCANCEL, 0);
    });
    EXPECT_EQ(RunEntryOptionsDialog(doc, true), 0);
    EXPECT_EQ(colours, (std::vector<platform::ColorRef>{GetPaletteColor(-1), GetPaletteColor(-1), GetPaletteColor(-1),
                                                        StaticColourUntouched}));
}

TEST_F(EntryStageTest, TheOptionsDialogOffersReplaceAndCompleteInTheScreenLanguage)
{
    // The table is a named object so that it lasts through all the dialogs opened below.
    const EnglishPaperTable english(folder, {{FrenchText("Remplacer"), "Replace"}, {FrenchText("Compléter"), "Complete"}});
    // The screen takes the language of the paper table, so the two words just supplied are the
    // ones the list must show.
    Languages().screenLanguage = Languages().paperLanguage;
    struct Case
    {
        int bits;
        const char* shown;
    };
    const Case cases[] = {{64, "Replace"}, {0, "Complete"}};
    for (const Case& c : cases)
    {
        PassageOptions() = c.bits;
        std::string shown;
        Step([&shown](HWND dialog) {
            shown = ComboText(dialog, 30);
            (void)platform::PostMessage(dialog, platform::WM_COMMAND, platform::IDCANCEL, 0);
        });
        EXPECT_EQ(RunEntryOptionsDialog(doc, true), 0);
        EXPECT_EQ(shown, c.shown) << c.bits;
    }
}

TEST_F(EntryStageTest, TheDeletionDialogsModifierEditsTheProfileOfTheObservationsToDelete)
{
    AppendObservation({2, 0});
    // Both flags start with the opposite of what is expected, so a step that did not run fails the
    // test.
    bool enabledAtFirst = true;
    bool enabledWithProfile = false;
    std::string editorCaption;
    HWND deletion = nullptr;
    // Ticking button 10 does not tell the dialog, so its command is sent as well, and the state of
    // button 3 can be read straight after. Command 3 is posted, so this step ends before the
    // editor opens. The handle is kept because the last step must cancel this dialog and not
    // whichever window is active.
    Step([&enabledAtFirst, &enabledWithProfile, &deletion](HWND dialog) {
        deletion = dialog;
        enabledAtFirst = platform::IsWindowEnabled(platform::GetDlgItem(dialog, 3));
        platform::CheckRadioButton(dialog, 4, 14, 10);
        (void)platform::SendMessage(dialog, platform::WM_COMMAND, 10, 0);
        enabledWithProfile = platform::IsWindowEnabled(platform::GetDlgItem(dialog, 3));
        (void)platform::PostMessage(dialog, platform::WM_COMMAND, 3, 0);
    });
    Step([&editorCaption](HWND editor) {
        char caption[256] = "";
        platform::GetWindowText(editor, caption, sizeof caption);
        editorCaption = caption;
        (void)platform::PostMessage(editor, platform::WM_COMMAND, platform::IDCANCEL, 0);
    });
    // The editor gone, the deletion dialog is cancelled.
    Step([&deletion](HWND) { (void)platform::PostMessage(deletion, platform::WM_COMMAND, platform::IDCANCEL, 0); });
    EXPECT_FALSE(RunDeletionDialog(doc).has_value());
    EXPECT_FALSE(enabledAtFirst);
    EXPECT_TRUE(enabledWithProfile);
    // Position 0 means that the caption starts with these words; more text may follow them.
    EXPECT_EQ(editorCaption.find(FrenchText("Définir un profil")), 0u) << "the profile editor opened over it";
}

TEST_F(EntryStageTest, TheConsultationChoiceOpensTheModifyWindowAndOffersNoMissingWindow)
{
    AppendObservation({2, 0});
    bool fastEnabled = true;
    std::string caption;
    // The first step answers the choice dialog with 3; the second finds the modify window active
    // and finishes it with 111.
    Step([&fastEnabled](HWND dialog) {
        fastEnabled = platform::IsWindowEnabled(platform::GetDlgItem(dialog, 4));
        (void)platform::PostMessage(dialog, platform::WM_COMMAND, 3, 0);
    });
    Step([&caption](HWND window) {
        char text[256] = "";
        platform::GetWindowText(window, text, sizeof text);
        caption = text;
        (void)platform::PostMessage(window, platform::WM_COMMAND, 111, 0);
    });
    doc.surveyOpen = true;
    EXPECT_EQ(OnEntryStageCommand(doc, 492), 3);
    // No step is left waiting, which shows that both windows did open.
    EXPECT_EQ(Display().PendingSteps(), 0u);
    EXPECT_FALSE(fastEnabled);
    EXPECT_EQ(caption, "REPONSES (mode direct)");
    EXPECT_EQ(EntryMode(), 2);
    // Closing the choice opens nothing.
    Step([](HWND dialog) { (void)platform::PostMessage(dialog, platform::WM_COMMAND, 1, 0); });
    // Only one step was queued: the result 1 is the closing command and no entry window follows.
    EXPECT_EQ(OnEntryStageCommand(doc, 492), 1);
    EXPECT_EQ(Display().PendingSteps(), 0u);
    doc.surveyOpen = false;
    // Without an open survey the command is refused with 0 before any window appears, so no step
    // is queued for it.
    EXPECT_EQ(OnEntryStageCommand(doc, 43), 0);
}

TEST_F(EntryStageTest, TheStageMenuGreysWhatNeedsObservationsOrIsNotBuilt)
{
    platform::HMENU menu = platform::CreatePopupMenu();
    // Every item starts with the text \"x\", so a different text found later was set by the
    // update.
    for (int id : {4, 7, 8, 11, 15, 41, 42, 43, 46, 492, 493})
        platform::AppendMenu(menu, platform::MF_STRING, static_cast<platform::UINT_PTR>(id), "x");
    auto greyed = [menu](int id) {
        return (platform::GetMenuState(menu, static_cast<platform::UINT>(id), platform::MF_BYCOMMAND) &
                platform::MF_GRAYED) != 0;
    };
    UpdateEntryStageMenu(doc, menu);
    // These need observations or have no handler yet; the ones in the next loop stay usable in a
    // survey without answers.
    for (int id : {4, 7, 8, 11, 42, 493})
        EXPECT_TRUE(greyed(id)) << id;
    for (int id : {15, 41, 43, 46, 492})
        EXPECT_FALSE(greyed(id)) << id;
    char text[64] = "";
    platform::GetMenuString(menu, 11, text, sizeof text, platform::MF_BYCOMMAND);
    EXPECT_EQ(std::string(text), FrenchText("Annuler"));
    EXPECT_TRUE(IsEntryStageCommandAvailable(43));
    EXPECT_FALSE(IsEntryStageCommandAvailable(42));
    // A waiting command that a subsystem now handles is offered, once the
    // survey has the observations it needs.
    const std::map<int, CommandHandler> before = Handlers().entry.commands;
    Handlers().entry.commands[4] = [](int) { return 1; };
    Handlers().entry.commands[42] = [](int) { return 1; };
    const int observations = doc.observationCount;
    // Handlers are now present for 4 and 42, so only the number of observations can still make a
    // difference between them.
    doc.observationCount = 0;
    UpdateEntryStageMenu(doc, menu);
    EXPECT_TRUE(greyed(4)) << "no observation to export";
    EXPECT_FALSE(greyed(42)) << "the fast entry needs none";
    doc.observationCount = 3;
    UpdateEntryStageMenu(doc, menu);
    doc.observationCount = observations;
    Handlers().entry.commands = before;
    EXPECT_FALSE(greyed(4));
    // Three observations are not enough for item 7, which still has no handler. The greyed state
    // is kept in the menu, so it can be read after the handlers are restored.
    EXPECT_TRUE(greyed(7));
    platform::DestroyMenu(menu);
}

TEST_F(EntryStageTest, InstalledHandlersReachTheOpenSurvey)
{
    // The stage's handlers are saved as one value and restored at the end, so the installed ones
    // do not reach other tests.
    const StageHandlers before = Handlers().entry;
    InstallEntryStageHandlers();
    // Checked before the call below, since calling an empty std::function throws.
    ASSERT_TRUE(static_cast<bool>(Handlers().entry.command));
    ASSERT_TRUE(static_cast<bool>(Handlers().entry.menuInit));
    // No survey is open in the program's document: nothing runs.
    EXPECT_EQ(Handlers().entry.command(43), 0);
    Handlers().entry = before;
}

TEST_F(EntryStageTest, TheBackupCopiesTheThreeFilesOnlyIntoAnotherFolderWithRoom)
{
    // The observation and its text supply the answers file and the open answers file; the
    // questionnaire is written by hand on the next line, so all three exist to be copied.
    AppendObservation({1, 0}, "abc*");
    WriteFile(doc.surveyFileName, "questionnaire");
    const std::string backups = Path("sauvegardes");
    ASSERT_EQ(BackUpSurveyFiles(doc, backups), 1);
    for (const char* name : {"s.que", "s.rep", "s.ouv"})
        EXPECT_EQ(ReadFile(backups + "/" + name), ReadFile(Path(name))) << name;
    // The survey's own folder is no backup.
    EXPECT_EQ(BackUpSurveyFiles(doc, folder), 0);
    EXPECT_EQ(BackUpSurveyFiles(doc, ""), 0);
    // A folder that cannot be made: a file stands in its way.
    WriteFile(Path("fichier"), "x");
    EXPECT_EQ(BackUpSurveyFiles(doc, Path("fichier") + "/dessous"), 0);
    // A relative folder lies in the user's settings folder.
    const std::string saved = Paths().appDataFolder;
    Paths().appDataFolder = Path("reglages");
    // A relative name is joined to the settings folder, whereas the full path on the next line
    // comes back unchanged.
    EXPECT_EQ(ResolveBackupFolder("Sauvegardes"), Path("reglages") + "/Sauvegardes");
    EXPECT_EQ(ResolveBackupFolder(backups), backups);
    Paths().appDataFolder = saved;
}

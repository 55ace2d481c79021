/*
 * Drives the page setup dialog on a headless display and checks what it shows, writes and keeps.
 * RunPageSetup returns once the dialog has closed, so each case first queues a step that will act
 * as the user: it reads or changes fields and presses a button. Afterwards the case looks at the
 * return value, the settings file beside the survey, the settings held in memory and the log of
 * message boxes. Display, log and held settings are shared by the program, so the fixtures set
 * them afresh before each case.
 */
#include "tests/analysis/design/export/LayoutTestSupport.h"

#include "analysis/design/export/PageSetupDialog.h"
#include "analysis/document/DocumentFiles.h"
#include "analysis/shell/settings/IniAccess.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "platform/controls/StandardControls.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/win/Dialogs.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <functional>

using namespace quorin;

namespace
{

using platform::HWND;

class PageSetupDialogTest : public LayoutFixture
{
protected:
    void SetUp() override
    {
        // The base fixture comes first, as it points the settings paths into the test's folder and
        // puts the held print settings back to the built-in values.
        LayoutFixture::SetUp();
        platform::SetDisplay(std::make_unique<platform::HeadlessDisplay>());
        Display().SetStallLimit(3000);
        // A fatal failure here makes the test framework skip the case's body, so no dialog is
        // opened without its controls.
        ASSERT_TRUE(platform::RegisterStandardControls());
        RegisterQuorinBundle();
        platform::ClearMessageBoxLog();
        Open();
    }
    // Hides quorin::Display() inside the fixture. The cast holds because SetUp has installed a
    // HeadlessDisplay.
    static platform::HeadlessDisplay& Display() { return static_cast<platform::HeadlessDisplay&>(platform::GetDisplay()); }
    static void OnDialog(std::function<void(HWND)> step)
    {
        // The active window is looked up when the step runs, not when it is queued, because the
        // dialog does not exist yet. The step is copied, so the caller's function object may be
        // gone by then; locals it captured by reference must still be alive.
        Display().QueueStep([step] { step(platform::GetActiveWindow()); });
    }
    // Sends the command a button click would send. SendMessage returns after the dialog has
    // handled it, so a step can check the outcome on its next line.
    static void Press(HWND dialog, int id)
    {
        (void)platform::SendMessage(dialog, platform::WM_COMMAND, static_cast<platform::WPARAM>(id), 0);
    }
    static std::string Text(HWND dialog, int id)
    {
        std::string text;
        (void)GetDlgItemString(dialog, id, &text, 256);
        return text;
    }
    std::string Prn() const { return Path("s.prn"); }
};

} // namespace

TEST_F(PageSetupDialogTest, TheDialogShowsTheFileAndWritesWhatWasChanged)
{
    // A settings file of the questionnaire, with a key of its own that the page setup does not touch.
    WriteSettings("[Polices]\nNomPoliceTitre=Arial\nTaillePoliceTitre=18\nStylePoliceTitre=3\n"
                  "[Disposition]\nNbColonnes=1\nOrientation=2\n[Zones]\nTypeCases=1\nAlignementModalit\xE9s=2\n"
                  "[EnT\xEAte]\nPremi\xE8reGauche=Enqu\xEAte\nPremi\xE8reDroite=2026\n");
    std::string caption, titleFont, titleSize, columns, left, right;
    // No expected value is -1, so a step that did not run cannot pass for a correct reading.
    int titleStyle = -1, boxes = -1, oneColumn = -1;
    OnDialog([&](HWND dialog) {
        char text[128] = "";
        platform::GetWindowText(dialog, text, sizeof text);
        caption = text;
        // Each font has its own control, whose id is the base id plus the font's index.
        titleFont = Text(dialog, PageFontName + static_cast<int>(TitleFont));
        titleSize = Text(dialog, PageFontSize + static_cast<int>(TitleFont));
        titleStyle = GetComboSelection(dialog, PageFontStyle + static_cast<int>(TitleFont));
        columns = Text(dialog, PageColumns);
        boxes = GetComboSelection(dialog, PageBoxKind);
        // The file's AlignementModalités=2 appears as a ticked box; unticking it below must bring
        // the setting back as 0.
        oneColumn = IsDlgItemChecked(dialog, PageCategoriesOneColumn);
        left = Text(dialog, PageHeaderLeft);
        right = Text(dialog, PageHeaderRight);
        // The user's changes: the labels' size, two columns, shaded boxes, numbered categories, a centred header.
        SetDlgItemString(dialog, PageFontSize + static_cast<int>(LabelsFont), "11");
        SetDlgItemString(dialog, PageColumns, "2");
        (void)CheckDlgItem(dialog, PageShadedBoxes, 1);
        (void)CheckDlgItem(dialog, PageNumberCategories, 1);
        (void)CheckDlgItem(dialog, PageCategoriesOneColumn, 0);
        // The header is stored as left, centre and right text joined by tabs, so a tab typed into
        // one of them has to become a space: "Page\tun" is saved as "Page un".
        SetDlgItemString(dialog, PageHeaderCentre, "Page\tun");
        Press(dialog, platform::IDOK);
    });
    EXPECT_EQ(1, RunPageSetup(doc));
    // An empty queue shows that the step ran, and so that the values captured above come from the
    // dialog.
    EXPECT_EQ(0u, Display().PendingSteps());
    EXPECT_EQ(FrenchText("Mise en page du questionnaire"), caption);
    EXPECT_EQ("Arial", titleFont);
    EXPECT_EQ("18", titleSize);
    EXPECT_EQ(3, titleStyle);
    EXPECT_EQ("1", columns);
    EXPECT_EQ(1, boxes);
    EXPECT_EQ(1, oneColumn);
    EXPECT_EQ("Enqu\xEAte", left);
    EXPECT_EQ("2026", right);

    // What the file holds now is what the exports read.
    PrintSettings read = BuiltInPrintSettings();
    // The file is read back separately from the held settings, so a value kept in memory but not
    // written would show up here.
    ASSERT_TRUE(ReadPrintSettingsFile(Prn(), read));
    EXPECT_EQ(11, read.fonts[LabelsFont].size);
    EXPECT_EQ("Arial", read.fonts[TitleFont].name);
    EXPECT_EQ(18, read.fonts[TitleFont].size);
    EXPECT_EQ(3, read.fonts[TitleFont].style);
    EXPECT_EQ(2, read.columns);
    EXPECT_EQ(1, read.shadedBoxes);
    EXPECT_EQ(1, read.numberCategories);
    EXPECT_EQ(1, read.boxKind);
    EXPECT_EQ(0, read.categoryAlignment);
    EXPECT_EQ("Enqu\xEAte\tPage un\t2026", read.headerLine) << "a tab would shift the header's texts";
    // OK also updates the settings held in memory, which must agree with the file.
    EXPECT_EQ(read.headerLine, HeldPrintSettings().headerLine);
    EXPECT_EQ(2, HeldPrintSettings().columns);
    EXPECT_EQ("2", ReadProfileString("Disposition", "Orientation", "", Prn())) << "other keys stay";
}

TEST_F(PageSetupDialogTest, WithoutAFileTheDialogStartsFromTheValuesHeldAndWritesOne)
{
    // The case means something only if no settings file exists yet.
    ASSERT_FALSE(PathExists(Prn()));
    std::string size;
    OnDialog([&](HWND dialog) {
        size = Text(dialog, PageFontSize + static_cast<int>(HeaderFont));
        // OK without any change still writes a file, holding the values the dialog started with.
        Press(dialog, platform::IDOK);
    });
    EXPECT_EQ(1, RunPageSetup(doc));
    EXPECT_EQ("13", size) << "the built-in header size";
    // Not filled from the built-in values beforehand, unlike in the first case, so the comparisons
    // below lean on what the file supplies.
    PrintSettings read;
    ASSERT_TRUE(ReadPrintSettingsFile(Prn(), read));
    const PrintSettings built = BuiltInPrintSettings();
    for (int i = 0; i < PrintFontCount; i++)
    {
        EXPECT_EQ(built.fonts[static_cast<std::size_t>(i)].name, read.fonts[static_cast<std::size_t>(i)].name) << i;
        EXPECT_EQ(built.fonts[static_cast<std::size_t>(i)].size, read.fonts[static_cast<std::size_t>(i)].size) << i;
        EXPECT_EQ(built.fonts[static_cast<std::size_t>(i)].style, read.fonts[static_cast<std::size_t>(i)].style) << i;
    }
    EXPECT_EQ(built.boxKind, read.boxKind);
    EXPECT_EQ(built.shadedBoxes, read.shadedBoxes);
    EXPECT_EQ(built.categoryAlignment, read.categoryAlignment);
    EXPECT_EQ(built.entryAlignment, read.entryAlignment);
    EXPECT_EQ(built.columns, read.columns);
}

TEST_F(PageSetupDialogTest, AValueOutOfRangeSaysWhyKeepsTheDialogAndCancelWritesNothing)
{
    const std::string before = "[Polices]\nTaillePoliceTitre=16\n";
    WriteSettings(before);
    struct Case
    {
        int id;
        const char* text;
        const char* says;
    };
    // Sizes fail at 0, at 500 and when anything follows the digits, as in "12a"; a font name may
    // not be empty; columns fail at 0 and at 9. The last field is a piece of the message that must
    // appear.
    const Case cases[] = {
        {PageFontSize + static_cast<int>(TitleFont), "0", "une taille de 1"},
        {PageFontSize + static_cast<int>(TitleFont), "500", "une taille de 1"},
        {PageFontSize + static_cast<int>(TitleFont), "12a", "une taille de 1"},
        {PageFontName + static_cast<int>(CommentFont), "", "un nom"},
        {PageColumns, "0", "nombre de colonnes"},
        {PageColumns, "9", "nombre de colonnes"},
    };
    for (const Case& c : cases)
    {
        // Emptied on each round, so that exactly one message can be expected per refused value.
        platform::ClearMessageBoxLog();
        bool stayed = false;
        OnDialog([&](HWND dialog) {
            SetDlgItemString(dialog, c.id, c.text);
            Press(dialog, platform::IDOK);
            // Checked straight after OK: the message has been shown and closed, and the same
            // dialog must be active again.
            stayed = platform::IsWindow(dialog) && platform::GetActiveWindow() == dialog;
            // The refused OK left the dialog open, so without this RunPageSetup would not return.
            Press(dialog, platform::IDCANCEL);
        });
        EXPECT_EQ(0, RunPageSetup(doc)) << c.text;
        EXPECT_TRUE(stayed) << c.text;
        const std::vector<platform::MessageBoxRecord> shown = platform::GetMessageBoxLog();
        ASSERT_EQ(1u, shown.size()) << c.text;
        EXPECT_NE(std::string::npos, shown[0].text.find(c.says)) << shown[0].text;
        // Compared as whole text, so even a rewrite with equal values but another layout would
        // fail.
        EXPECT_EQ(before, ReadFile(Prn())) << "nothing written: " << c.text;
    }
    // The title size 16 comes from the file, read although every round ended in Cancel; the
    // refused 0 and 500 did not reach the held settings.
    EXPECT_EQ(16, HeldPrintSettings().fonts[TitleFont].size) << "the values held are the file's, unchanged";
}

TEST_F(PageSetupDialogTest, AFileThatCannotBeWrittenIsSaidAndNothingIsHeld)
{
    // The settings path follows the survey's name, so a survey in a folder that does not exist
    // makes the write fail while 3 columns is itself a valid entry.
    doc.surveyFileName = Path("absent/s.que");
    OnDialog([](HWND dialog) {
        SetDlgItemString(dialog, PageColumns, "3");
        Press(dialog, platform::IDOK);
    });
    // The step does not press Cancel: OK with valid values closes the dialog, and the failed write
    // shows as a result of 0 and one message.
    EXPECT_EQ(0, RunPageSetup(doc));
    const std::vector<platform::MessageBoxRecord> shown = platform::GetMessageBoxLog();
    ASSERT_EQ(1u, shown.size());
    EXPECT_NE(std::string::npos, shown[0].text.find(FrenchText("n'a pas pu être enregistrée"))) << shown[0].text;
    EXPECT_FALSE(PathExists(Path("absent/s.prn")));
    // The 3 columns typed in are not kept, since settings that could not be saved must not take
    // effect in memory.
    EXPECT_EQ(BuiltInPrintSettings().columns, HeldPrintSettings().columns);
}

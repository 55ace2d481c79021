/*
 * Runs the print options dialog on a headless display and checks what it leaves behind: option
 * bits, kept printer settings, a printed PDF and preview pixels. A test queues a step, the dialog
 * opens and runs it, and the step presses controls by number until one closes the dialog. Tests
 * and program code meet in shared state, chiefly ThePrintSetup(), the ini file at
 * Paths().quorinIniPath and the installed services, which the fixture resets or redirects around
 * each test. A test that needs a result on the page calls PrepareAnalysisTable before it opens the
 * dialog or prints.
 */
#include "analysis/analyses/output/PrintOptions.h"

#include "analysis/analyses/output/OutputCommands.h"
#include "analysis/shell/app/ShellHandlers.h"
#include "analysis/tabulation/AnalysisStageCommands.h"

#include "analysis/analyses/output/PrintLayout.h"
#include "analysis/analyses/output/PrinterChoice.h"
#include "analysis/shell/settings/IniAccess.h"
#include "analysis/shell/settings/ShellPaths.h"
#include "platform/print/PaperSizes.h"
#include "platform/controls/dialogs/PrintDialog.h"
#include "platform/controls/dialogs/PrinterPropertiesDialog.h"
#include "analysis/document/ViewRegistry.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/tabulation/ResultTable.h"
#include "analysis/tabulation/windows/AnalysisWindow.h"
#include "core/Service.h"
#include "platform/controls/StandardControls.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/gdi/Color.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/image/Bitmap.h"
#include "platform/image/ImageCodecs.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Display.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Input.h"
#include "platform/win/Messages.h"
#include "platform/win/Paint.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"
#include "tests/analysis/analyses/means/MeansFixture.h"
#include "tests/analysis/analyses/output/OutputTools.h"
#include "tests/analysis/document/PdfPrintSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

using namespace quorin;

namespace
{

// Gives each test a small survey, default print options and an ini file of its own. The member
// order matters: dialogInstalled holds the address of dialog, so it is declared after it and
// destroyed before it.
class PrintOptionsTest : public MeansFixture
{
protected:
    void SetUp() override
    {
        MeansFixture::SetUp();
        // WithDialog casts the current display to HeadlessDisplay, so this one has to be in place
        // before a test opens a dialog.
        platform::SetDisplay(std::make_unique<platform::HeadlessDisplay>());
        ASSERT_TRUE(platform::RegisterStandardControls());
        RegisterQuorinBundle();
        platform::SetMessageBoxEcho(false);
        q = AddQuestion({.type = 1, .name = "AVIS", .categories = "Satisfait;Mecontent;Indifferent", .categoryCount = 3});
        Open();
        // The codes run 1, 2, 3, 1, 2, 3 and so on, so twelve records give each of the three
        // categories four answers.
        for (int i = 0; i < 12; ++i)
            Append({{static_cast<unsigned char>(i % 3 + 1)}});
        // Marks the counts as stale, since the records above were added straight to the document.
        doc.selection.countsValid = false;
        output = testsupport::PerTestOutput("printoptions");
        // Emptied first, so that a PDF or ini file left by an earlier run cannot satisfy a check
        // in this one.
        std::filesystem::remove_all(output);
        std::filesystem::create_directories(output);
        ThePrintSetup() = PrintSetup{};
        savedIni = Paths().quorinIniPath;
        // The ini file does not exist yet in the emptied folder, so a test starts with no printer
        // kept, and what it keeps never reaches the usual settings file.
        Paths().quorinIniPath = (output / "Quorin.ini").string();
    }
    void TearDown() override
    {
        // The path and the print setup outlive the fixture object, so both are put back here for
        // whichever test runs next.
        Paths().quorinIniPath = savedIni;
        FreeResultTable();
        ThePrintSetup() = PrintSetup{};
        MeansFixture::TearDown();
    }
    // Opens the dialog, runs the step in it, and gives the dialog's result.
    int WithDialog(const std::function<void(platform::HWND)>& step)
    {
        auto& screen = static_cast<platform::HeadlessDisplay&>(platform::GetDisplay());
        // Queued before the dialog opens, because OpenPrintOptions returns only once the dialog is
        // closed. The step must therefore end by pressing a control that closes it: 1, 2 or 3 in
        // these tests. The captures by reference stay valid because the step runs inside the call
        // below.
        screen.QueueStep([&] {
            platform::HWND dialog = platform::GetActiveWindow();
            ASSERT_NE(nullptr, dialog);
            step(dialog);
        });
        // The result is the number of the control that closed the dialog, for example 2 after
        // Click(d, 2).
        return OpenPrintOptions();
    }
    // Sends the command a control would send to its parent. The message does not tick or untick a
    // box by itself, so a test that changes a box calls CheckDlgItem first and then Click, which
    // lets the dialog read the new state.
    static void Click(platform::HWND dialog, int id)
    {
        (void)platform::SendMessage(dialog, platform::WM_COMMAND, static_cast<platform::WPARAM>(id), 0);
    }

    int q = -1;
    std::filesystem::path output;
    // Holds the path found by SetUp until TearDown restores it.
    std::string savedIni;
    PdfPrintDialog dialog;
    ScopedService<PrintDialog> dialogInstalled{&dialog};
};

} // namespace

// Without a result the page holds its header only: the dialog opens with the
// table and the chart greyed.
TEST_F(PrintOptionsTest, WithoutAResultTheDialogOpensWithTableAndChartGreyed)
{
    // The values start at -1, which is neither greyed nor enabled, so a step that never ran cannot
    // pass for a greyed box.
    int table = -1, chart = -1, header = -1;
    const int result = WithDialog([&](platform::HWND d) {
        table = IsDlgItemEnabled(d, 9);
        chart = IsDlgItemEnabled(d, 10);
        header = IsDlgItemEnabled(d, 12);
        Click(d, 1);
    });
    EXPECT_EQ(1, result);
    EXPECT_EQ(0, table);
    EXPECT_EQ(0, chart);
    EXPECT_NE(0, header);
}

// "Configurer..." asks the printer and paper (no pages, no file) and the
// preview lays the page out on the paper chosen, kept for the next print.
TEST_F(PrintOptionsTest, ConfigurerChoosesThePaperThePreviewFollows)
{
    ASSERT_EQ(1, PrepareAnalysisTable(q, 1));
    unsigned flags = 0;
    // Stands in for the user's answer in the printer dialog: it records the flags the program
    // asked with, changes paper and orientation, and returns true to accept.
    platform::SetPrintDialogAnswer([&](platform::PRINTDLG& print) {
        flags = print.Flags;
        print.settings.paperCode = 1; // letter
        print.settings.orientation = platform::PaperOrientationLandscape;
        return true;
    });
    int shown = -1;
    const int result = WithDialog([&](platform::HWND d) {
        // Read as 1 or 0, so that -1 still means the step did not run.
        shown = platform::IsWindowVisible(platform::GetDlgItem(d, 14)) ? 1 : 0;
        Click(d, 14);
        Click(d, 1);
    });
    // The answer refers to a local variable of this test, so it is taken out before that variable
    // goes.
    platform::SetPrintDialogAnswer(nullptr);
    EXPECT_EQ(1, result);
    EXPECT_EQ(1, shown);
    EXPECT_NE(0u, flags & platform::PD_NOPAGENUMS);
    EXPECT_NE(0u, flags & platform::PD_DISABLEPRINTTOFILE);
    const platform::PrintSettings kept = LoadChosenPrinter();
    EXPECT_EQ(1, kept.paperCode);
    EXPECT_EQ(platform::PaperOrientationLandscape, kept.orientation);
    // Letter is 11 inches on its long side, which lies across the page in landscape: 11 × 300 dots
    // = 3300.
    EXPECT_EQ(3300, PreviewPrinterGeometry(10).page.right);
}

TEST_F(PrintOptionsTest, TheBoxesShowTheOptionsAndTheDateFollowsTheHeader)
{
    ASSERT_EQ(1, PrepareAnalysisTable(q, 1));
    std::string caption;
    int table = -1, header = -1, dateBefore = -1, dateAfter = -1, fullPage = -1, retro = -1;
    const int result = WithDialog([&](platform::HWND d) {
        char text[128] = {};
        (void)platform::GetWindowText(d, text, sizeof text);
        caption = text;
        // These are the defaults of a fresh PrintSetup: table, header and full page ticked, the
        // retro size not. They are read before anything is changed.
        table = IsDlgItemChecked(d, 9);
        header = IsDlgItemChecked(d, 12);
        fullPage = IsDlgItemChecked(d, 8);
        retro = IsDlgItemChecked(d, 7);
        dateBefore = IsDlgItemEnabled(d, 13);
        (void)CheckDlgItem(d, 12, 0);
        // The box was unticked just above; this command makes the dialog read it again and grey
        // the date, which the next line observes.
        Click(d, 12);
        dateAfter = IsDlgItemEnabled(d, 13);
        Click(d, 7);
        Click(d, 1);
    });
    EXPECT_EQ(1, result);
    EXPECT_EQ(FrenchText("Options d'impression"), caption);
    EXPECT_EQ(1, table);
    EXPECT_EQ(1, header);
    EXPECT_EQ(1, fullPage);
    EXPECT_EQ(0, retro);
    EXPECT_NE(0, dateBefore);
    EXPECT_EQ(0, dateAfter) << "the date only goes with the header";
    // The options are read after the dialog has closed with 1, so this checks what was kept and
    // not just what the boxes showed. The date bit goes with the header although nobody unticked
    // the date itself.
    const unsigned o = ThePrintSetup().options;
    EXPECT_EQ(0u, o & PrintHeader);
    EXPECT_EQ(0u, o & PrintDate);
    EXPECT_EQ(0u, o & PrintFullPage) << "Taille rétro kept on Fermer";
    EXPECT_NE(0u, o & PrintTable);
}

TEST_F(PrintOptionsTest, CancelPutsTheOptionsBackButTheColoursChangeStays)
{
    ASSERT_EQ(1, PrepareAnalysisTable(q, 1));
    // Taken before the dialog opens, since the dialog's changes can reach the shared setup while
    // it is still open.
    const unsigned before = ThePrintSetup().options;
    const int result = WithDialog([&](platform::HWND d) {
        (void)CheckDlgItem(d, 12, 0);
        Click(d, 12);
        // The real content (17) and the colours (16) are both switched before the repaint, so the
        // preview is painted with the changed settings before 2 cancels.
        Click(d, 17);
        Click(d, 16);
        (void)platform::UpdateWindow(d);
        Click(d, 2);
    });
    EXPECT_EQ(2, result);
    EXPECT_EQ(before, ThePrintSetup().options);
    // The colours switch is a field apart from the option bits, and cancelling restores only the
    // bits.
    EXPECT_TRUE(ThePrintSetup().coloursOff);
}

TEST_F(PrintOptionsTest, ImprimerPrintsTheResultAsTheOptionsAsk)
{
    if (!outputtools::HasTool("pdftotext"))
        GTEST_FAIL() << "poppler-utils is a test dependency";
    ASSERT_EQ(1, PrepareAnalysisTable(q, 1));
    // The fixture's installed print dialog answers with this file, so the print job ends in a PDF
    // that can be read back.
    dialog.output = (output / "options.pdf").string();
    const int result = WithDialog([&](platform::HWND d) {
        (void)CheckDlgItem(d, 12, 0);
        Click(d, 12);
        Click(d, 3);
    });
    EXPECT_EQ(3, result);
    ASSERT_TRUE(std::filesystem::exists(dialog.output));
    // The path is quoted for the shell, and the final dash makes pdftotext write the text to its
    // standard output.
    const std::string text = outputtools::RunAndRead("pdftotext -layout '" + dialog.output + "' -", output / "page.txt");
    EXPECT_NE(std::string::npos, text.find("Satisfait")) << text;
    // The header carries the program's name, so its absence shows that the unticked header reached
    // the printed page and not only the option bits.
    EXPECT_EQ(std::string::npos, text.find("Le Quorin")) << "no header asked:\n" << text;
}

TEST_F(PrintOptionsTest, ThePreviewPrinterIsAnA4SheetAtThreeHundredDotsPerInch)
{
    // A4 is 210 × 297 mm: 210 / 25.4 × 300 = 2480.3 and 297 / 25.4 × 300 = 3507.9, rounded to 2480
    // and 3508 dots. The 118 dots of margin come to 10 mm in the same way.
    const PrintGeometry g = PreviewPrinterGeometry(10);
    EXPECT_EQ(2480, g.page.right);
    EXPECT_EQ(3508, g.page.bottom);
    EXPECT_EQ(118, g.margin);
    EXPECT_EQ(118, g.printable.left);
    EXPECT_EQ(2480 - 118, g.printable.right);
    // The ratio takes sizes measured at 96 dots per inch on screen to 300 on paper, a factor of
    // 3.125.
    EXPECT_DOUBLE_EQ(300.0 / 96.0, g.densityRatio);
}

// The preview lays the page out on the paper last chosen for printing.
TEST_F(PrintOptionsTest, ThePreviewPageIsThePaperKeptForTheNextPrint)
{
    struct Case
    {
        int paper, orientation;
        int width, height;
    };
    // Landscape swaps the two sides of the sheet. Letter is 8.5 × 11 inches, so 8.5 × 300 = 2550
    // and 11 × 300 = 3300 dots.
    const Case cases[] = {
        {platform::PaperCodeA4, platform::PaperOrientationLandscape, 3508, 2480},
        {1, platform::PaperOrientationPortrait, 2550, 3300}, // letter
        {1, platform::PaperOrientationLandscape, 3300, 2550},
    };
    for (const Case& c : cases)
    {
        platform::PrintSettings kept;
        kept.paperCode = c.paper;
        kept.orientation = c.orientation;
        KeepChosenPrinter(kept);
        const PrintGeometry g = PreviewPrinterGeometry(10);
        EXPECT_EQ(c.width, g.page.right) << c.paper << " " << c.orientation;
        EXPECT_EQ(c.height, g.page.bottom) << c.paper << " " << c.orientation;
        // The margin stays at 118 dots whatever the paper: A4 landscape prints up to 3508 - 118 =
        // 3390 across.
        EXPECT_EQ(c.width - 118, g.printable.right);
        EXPECT_EQ(c.height - 118, g.printable.bottom);
    }
}

// The printer, paper, orientation and the printer's properties chosen are
// kept in the program's own section; damaged values read as A4 portrait on
// the printer's defaults.
TEST_F(PrintOptionsTest, TheChosenPrinterIsKeptInTheProgramsSettings)
{
    // Nothing has been written yet, so these are the values that stand in for missing keys.
    const platform::PrintSettings nothing = LoadChosenPrinter();
    EXPECT_EQ("", nothing.printerName);
    EXPECT_EQ(platform::PaperCodeA4, nothing.paperCode);
    EXPECT_EQ(platform::PaperOrientationPortrait, nothing.orientation);
    EXPECT_EQ("Le Quorin", nothing.documentName);

    platform::PrintSettings chosen;
    chosen.printerName = "Bureau";
    chosen.paperCode = 1;
    chosen.orientation = platform::PaperOrientationLandscape;
    // Set only to show that it is dropped: the file name must not come back from the settings.
    chosen.outputFile = "/tmp/jamais.pdf";
    chosen.sides = "two-sided-long-edge";
    chosen.colorMode = "monochrome";
    KeepChosenPrinter(chosen);
    // Reads the key itself rather than going through LoadChosenPrinter, so the stored name of the
    // key is checked too. A missing key would give the question mark.
    EXPECT_EQ("Bureau", ReadIniString(PrinterSection, "Nom", "?", QuorinIni()));
    const platform::PrintSettings read = LoadChosenPrinter();
    EXPECT_EQ("Bureau", read.printerName);
    EXPECT_EQ("two-sided-long-edge", read.sides);
    EXPECT_EQ("monochrome", read.colorMode);
    EXPECT_EQ(1, read.paperCode);
    EXPECT_EQ(platform::PaperOrientationLandscape, read.orientation);
    EXPECT_EQ("", read.outputFile) << "a PDF file is asked each time";

    // Pairs of paper and orientation. Each value is judged on its own: in the first pair the paper
    // is not a number and falls back to A4, while orientation 2 is valid and is kept.
    const char* const damaged[][2] = {{"x9", "2"}, {"9999", "7"}, {"", ""}};
    for (const auto& values : damaged)
    {
        (void)WriteIniString(PrinterSection, "Papier", values[0], QuorinIni());
        (void)WriteIniString(PrinterSection, "Orientation", values[1], QuorinIni());
        const platform::PrintSettings again = LoadChosenPrinter();
        EXPECT_EQ(platform::PaperCodeA4, again.paperCode) << values[0];
        // Compared through std::string because comparing two char pointers would compare
        // addresses. Landscape (2) is expected only for the first pair; 7 and the empty text both
        // read as portrait (1).
        EXPECT_EQ(values[1] == std::string("2") ? 2 : 1, again.orientation) << values[1];
    }
    // A property the printer dialog does not offer reads as the printer's default.
    (void)WriteIniString(PrinterSection, "RectoVerso", "three-sided", QuorinIni());
    (void)WriteIniString(PrinterSection, "Couleur", "sepia", QuorinIni());
    EXPECT_EQ("", LoadChosenPrinter().sides);
    EXPECT_EQ("", LoadChosenPrinter().colorMode);
}

// The print question opens on the kept printer and keeps what it chose.
TEST_F(PrintOptionsTest, ThePrintQuestionOpensOnTheKeptPrinterAndKeepsTheNewChoice)
{
    // The orientation is left at its default, portrait, so the later change to landscape can only
    // come from the question.
    platform::PrintSettings kept;
    kept.printerName = "Bureau";
    kept.paperCode = 1;
    KeepChosenPrinter(kept);
    ASSERT_EQ(1, PrepareAnalysisTable(q, 1));
    // The question turns the sheet to landscape.
    struct Landscape : PdfPrintDialog
    {
        bool Ask(PrintQuestion& question) override
        {
            // The base class answers first and the sheet is turned afterwards, so the settings in
            // asked remain those the program offered, while the program gets back the changed
            // ones.
            const bool answered = PdfPrintDialog::Ask(question);
            question.settings.orientation = platform::PaperOrientationLandscape;
            return answered;
        }
    } landscape;
    landscape.output = (output / "kept.pdf").string();
    // Takes the place of the fixture's dialog for this test only. It is declared after landscape,
    // so it is removed before that object is destroyed.
    ScopedService<PrintDialog> installed{&landscape};
    ASSERT_EQ(1, PrintCurrentResult());
    EXPECT_EQ("Bureau", landscape.asked.settings.printerName);
    EXPECT_EQ(1, landscape.asked.settings.paperCode);
    EXPECT_EQ(platform::PaperOrientationPortrait, landscape.asked.settings.orientation);
    EXPECT_TRUE(std::filesystem::exists(landscape.output));
    const platform::PrintSettings now = LoadChosenPrinter();
    EXPECT_EQ("Bureau", now.printerName);
    EXPECT_EQ(platform::PaperOrientationLandscape, now.orientation);
    EXPECT_EQ(3300, PreviewPrinterGeometry(10).page.right) << "the preview follows";
}

TEST_F(PrintOptionsTest, WithoutTheRealContentThePreviewCrossesThePlaceOfTheTable)
{
    ASSERT_EQ(1, PrepareAnalysisTable(q, 1));
    auto bitmap = platform::Bitmap::Create(400, 400);
    auto dc = platform::DeviceContext::CreateForBitmap(bitmap);
    const platform::ColorRef white = platform::MakeColorRef(255, 255, 255);
    // A plain white ground makes any pixel of another colour a sign that something was drawn.
    dc->FillRect({0, 0, 400, 400}, white);
    // The last argument asks for the crossed placeholder instead of the real table.
    const ContentBoxes boxes = LayOutPrintPage(*dc, {0, 0, 400, 400}, PrintTable, 1.0, 10, false);
    ASSERT_FALSE(boxes.table.IsEmpty());
    // The centre of a crossed box is on both diagonals: drawn.
    const int cx = (boxes.table.left + boxes.table.right) / 2, cy = (boxes.table.top + boxes.table.bottom) / 2;
    // Looks at 7 × 7 pixels around the centre, so rounding in the centre or in the diagonals
    // cannot make the check miss the lines.
    int dark = 0;
    for (int y = cy - 3; y <= cy + 3; ++y)
        for (int x = cx - 3; x <= cx + 3; ++x)
            dark += dc->GetPixel(x, y) != white ? 1 : 0;
    EXPECT_GT(dark, 0);
}

// "&Aperçu" turns the crossed boxes into the real table: what the preview
// paints changes inside control 15 and nowhere else in the dialog.
TEST_F(PrintOptionsTest, ThePreviewPaintsInsideControlFifteenOnly)
{
    ASSERT_EQ(1, PrepareAnalysisTable(q, 1));
    int inside = 0, outside = 0;
    const int result = WithDialog([&](platform::HWND d) {
        // The two images differ only by the press of 17 between them, so each differing pixel is
        // an effect of that switch.
        std::shared_ptr<platform::Bitmap> crossed = platform::RenderWindowImage(d);
        Click(d, 17);
        std::shared_ptr<platform::Bitmap> real = platform::RenderWindowImage(d);
        ASSERT_TRUE(crossed && real);
        (void)platform::SavePng(*crossed, (output / "crossed.png").string());
        (void)platform::SavePng(*real, (output / "real.png").string());
        // The pixel comparison below uses one pair of coordinates for both images, so their sizes
        // must agree.
        ASSERT_EQ(crossed->Width(), real->Width());
        ASSERT_EQ(crossed->Height(), real->Height());
        // The rectangles in the image, which holds the dialog's frame.
        platform::Rect dialogBox, frame, box;
        ASSERT_TRUE(platform::GetWindowRect(d, &dialogBox));
        ASSERT_TRUE(platform::GetWindowRect(platform::GetDlgItem(d, 15), &frame));
        ASSERT_TRUE(platform::GetWindowRect(platform::GetDlgItem(d, 17), &box));
        // Window rectangles are in screen coordinates while the image starts at the dialog's own
        // corner, hence the shift.
        frame.Offset(-dialogBox.left, -dialogBox.top);
        box.Offset(-dialogBox.left, -dialogBox.top);
        for (int y = 0; y < real->Height(); ++y)
            for (int x = 0; x < real->Width(); ++x)
            {
                // Control 17 lies outside the preview and may change its own look when pressed, so
                // its rectangle is left out of the count.
                if (crossed->GetPixel(x, y) == real->GetPixel(x, y) || box.Contains({x, y}))
                    continue;
                (frame.Contains({x, y}) ? inside : outside)++;
            }
        Click(d, 2);
    });
    EXPECT_EQ(2, result);
    // The threshold asks for a visible change, not a few stray pixels.
    EXPECT_GT(inside, 100) << "the real table is drawn";
    EXPECT_EQ(0, outside);
}

namespace
{

// The views of the survey as the command sees them: only the kind given is open.
class OneOpenView : public SurveyViews
{
public:
    explicit OneOpenView(ViewKind open) : open(open) {}
    bool IsViewOpen(ViewKind kind) override { return kind == open; }
    void SendToView(ViewKind, unsigned) override {}
    void CloseView(ViewKind) override {}
    void RecomputeAnalysisResult() override {}
    void RecomputeAutomaticAnalysis() override {}
    void SetMainTitle(const std::string&) override {}
    std::string GetMenuItemText(int) override { return {}; }
    ViewKind open;
};

} // namespace

// With a text window open "Mettre en page..." is the printer's own setup: its
// properties, kept for the next print of the texts and results.
TEST_F(PrintOptionsTest, CommandSevenWithATextWindowOpenSetsThePrintersProperties)
{
    InstallOutputCommands();
    auto& commands = Handlers().analysis.commands;
    // Starts from the loaded settings and changes only the name, so the other values stay at what
    // the program reads by default.
    platform::PrintSettings named = LoadChosenPrinter();
    named.printerName = "Bureau";
    KeepChosenPrinter(named);
    for (const ViewKind kind : {ViewKind::Listing, ViewKind::TextWorkshop, ViewKind::GeneralisedTable})
    {
        OneOpenView views(kind);
        ScopedService<SurveyViews> viewsInstalled{&views};
        std::string caption;
        auto& screen = static_cast<platform::HeadlessDisplay&>(platform::GetDisplay());
        // Queued by hand because the dialog is opened by the command here, not by OpenPrintOptions
        // as in WithDialog.
        screen.QueueStep([&] {
            platform::HWND d = platform::GetActiveWindow();
            ASSERT_NE(nullptr, d);
            char text[128] = {};
            (void)platform::GetWindowText(d, text, sizeof text);
            caption = text;
            (void)platform::SendDlgItemMessage(d, platform::PrinterPropertiesIdSides, platform::CB_SETCURSEL, 2, 0);
            // Confirms the choice made just above: entry 2, the third in the list of sides, is
            // stored as two-sided-long-edge.
            Click(d, platform::IDOK);
        });
        EXPECT_EQ(1, commands[PrintOptionsCommand](PrintOptionsCommand));
        EXPECT_NE(caption, FrenchText("Options d'impression"));
        EXPECT_EQ("two-sided-long-edge", LoadChosenPrinter().sides);
        EXPECT_EQ("Bureau", LoadChosenPrinter().printerName);
        // Puts back the settings from before the loop, so the next kind of view cannot pass on the
        // sides stored by this one.
        KeepChosenPrinter(named);
    }
    // The command table is shared by the whole program, so the handlers used here are taken out
    // again.
    commands.erase(PrintOptionsCommand);
    commands.erase(PrintCommand);
}

TEST_F(PrintOptionsTest, CommandSevenOfTheAnalysisStageOpensTheOptions)
{
    InstallOutputCommands();
    auto& commands = Handlers().analysis.commands;
    // Checked with count because indexing the table with a missing key would add an entry.
    ASSERT_TRUE(commands.count(PrintOptionsCommand) != 0);
    ASSERT_EQ(1, PrepareAnalysisTable(q, 1));
    bool opened = false;
    auto& screen = static_cast<platform::HeadlessDisplay&>(platform::GetDisplay());
    screen.QueueStep([&] {
        platform::HWND d = platform::GetActiveWindow();
        ASSERT_NE(nullptr, d);
        opened = true;
        Click(d, 1);
    });
    // The call comes back only after the queued step has closed the dialog, so opened can be read
    // right after it.
    EXPECT_EQ(1, commands[PrintOptionsCommand](PrintOptionsCommand));
    EXPECT_TRUE(opened);
    commands.erase(PrintOptionsCommand);
    commands.erase(PrintCommand);
}

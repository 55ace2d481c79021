/*
 * Drives the modal print dialog, with the path question and the printer properties it opens, and
 * checks what comes back in the PRINTDLG record. PrintDlg does not return until the dialog closes,
 * so each test queues its keys, clicks and readings first; they run in order while a dialog is
 * open. Readings go into local variables and are compared after the call. A script has to end by
 * closing the dialogs it opened, and must not hold more steps than get used.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "ControlTestSupport.h"
#include "DialogTestSupport.h"
#include "platform/controls/lists/ComboBox.h"
#include "platform/controls/dialogs/FileDialog.h"
#include "platform/controls/dialogs/PrintDialog.h"
#include "platform/controls/dialogs/PrinterPropertiesDialog.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Input.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Messages.h"
#include "platform/win/Windows.h"

using namespace platform;
using namespace controltest;

namespace {

// The last printer of the list is "Fichier PDF".
void QueueChoosePdf()
{
    // SetFocus sits inside a queued step because the combo box does not exist until PrintDlg has
    // opened the dialog.
    Screen().QueueStep([] { SetFocus(Item(PrintIdPrinter)); });
    Screen().QueueKey(VK_END);
}

// Holds the record that the tests pass to PrintDlg. Each test gets a new fixture, so changes to
// the record do not reach the next one, but the printer source and the message log lie outside it
// and have to be set up and put back.
class PrintDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        print.hwndOwner = MakeParent();
        print.nMinPage = 1;
        print.nMaxPage = 10;
        print.nFromPage = 1;
        print.nToPage = 10;
        print.settings.documentName = "Enqu\xC3\xAAte";
        // Fixed printers make the results independent of the machine. The default is the second
        // name, so a dialog that simply took the first would be noticed.
        SetPrintDialogPrinters([] { return PrinterChoice{{"Bureau", "Salle_2"}, "Salle_2"}; });
        SetMessageBoxEcho(false);
        ClearMessageBoxLog();
    }
    void TearDown() override
    {
        // Steps left over mean that a dialog closed earlier than the script expected, and they
        // would otherwise run in the next test's dialog.
        EXPECT_EQ(Screen().PendingSteps(), 0u);
        SetPrintDialogPrinters(nullptr);
        SetMessageBoxEcho(true);
    }
    PRINTDLG print;
};

TEST_F(PrintDialogTest, OffersThePrintersAndAPdfFile)
{
    std::vector<std::string> printers;
    std::string shown;
    Screen().QueueStep([&] {
        printers = ComboItems(PrintIdPrinter);
        shown = ItemText(PrintIdPrinter);
    });
    Screen().QueueKey(VK_RETURN);
    ASSERT_TRUE(PrintDlg(&print));
    EXPECT_EQ(printers, (std::vector<std::string>{"Bureau", "Salle_2", PdfPrinterName}));
    EXPECT_EQ(shown, "Salle_2"); // the default printer
    EXPECT_EQ(print.settings.printerName, "Salle_2");
    EXPECT_EQ(print.settings.outputFile, "");
    EXPECT_EQ(print.settings.firstPage, 1);
    // With the whole document chosen, lastPage is 0 and not the 10 of nToPage.
    EXPECT_EQ(print.settings.lastPage, 0);
    EXPECT_EQ(print.Flags & (PD_PAGENUMS | PD_SELECTION | PD_PRINTTOFILE), 0u);
}

TEST_F(PrintDialogTest, PageRangeIsCheckedAgainstTheDocument)
{
    struct Case
    {
        const char* from;
        const char* to;
        const char* message; // null: accepted
    };
    // Both limits are accepted, and so is a range of one page (7 to 7). An empty field gets the
    // same message as a number out of range, while 6 to 2 has valid numbers and gets the message
    // about their order.
    const Case cases[] = {
        {"3", "5", nullptr},
        {"1", "10", nullptr},
        {"7", "7", nullptr},
        {"6", "2", "La premi\xE8re page \xE0 imprimer ne peut pas venir apr\xE8s la derni\xE8re."},
        {"0", "4", "Les num\xE9ros de page doivent \xEAtre compris entre 1 et 10."},
        {"2", "11", "Les num\xE9ros de page doivent \xEAtre compris entre 1 et 10."},
        {"", "4", "Les num\xE9ros de page doivent \xEAtre compris entre 1 et 10."},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.from) + "-" + c.to);
        ClearMessageBoxLog();
        // An accepted case writes its range into the shared record, so every round starts from the
        // same values. The checks after a refusal compare with exactly these.
        print.Flags = 0;
        print.nFromPage = 1;
        print.nToPage = 10;
        print.settings.firstPage = 1;
        print.settings.lastPage = 0;
        QueueTypeInto(PrintIdFrom, c.from); // typing a page number chooses "Pages"
        QueueTypeInto(PrintIdTo, c.to);
        QueueClick(IDOK);
        // A refused range needs this key to let PrintDlg return. An accepted one closes the dialog
        // at OK, and the key would stay in the queue.
        if (c.message)
            Screen().QueueKey(VK_ESCAPE); // still open after the refusal
        const bool ok = PrintDlg(&print);
        EXPECT_EQ(ok, c.message == nullptr);
        if (c.message)
        {
            EXPECT_EQ(MessageBoxTexts(), std::vector<std::string>{c.message});
            // The typed numbers must not reach the record, since the dialog was refused and then
            // cancelled.
            EXPECT_EQ(print.nFromPage, 1);
            EXPECT_EQ(print.nToPage, 10);
            EXPECT_EQ(print.settings.lastPage, 0);
            EXPECT_EQ(print.Flags, 0u);
        }
        else
        {
            EXPECT_TRUE(MessageBoxTexts().empty());
            EXPECT_EQ(print.Flags & PD_PAGENUMS, PD_PAGENUMS);
            EXPECT_EQ(print.nFromPage, std::stoi(c.from));
            EXPECT_EQ(print.nToPage, std::stoi(c.to));
            EXPECT_EQ(print.settings.firstPage, std::stoi(c.from));
            EXPECT_EQ(print.settings.lastPage, std::stoi(c.to));
        }
    }
}

TEST_F(PrintDialogTest, SelectionAndRangeFlags)
{
    struct Case
    {
        DWORD flags;
        bool pagesEnabled;
        bool selectionEnabled;
        int checked;
    };
    // The last two rows ask for a choice that is disabled by another flag at the same time; the
    // dialog then falls back to "All".
    const Case cases[] = {
        {0, true, true, PrintIdAll},
        {PD_PAGENUMS, true, true, PrintIdPages},
        {PD_SELECTION, true, true, PrintIdSelection},
        {PD_NOPAGENUMS | PD_PAGENUMS, false, true, PrintIdAll},
        {PD_NOSELECTION | PD_SELECTION, true, false, PrintIdAll},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.flags);
        print.Flags = c.flags;
        bool pages = false, selection = false;
        int checked = 0;
        // The controls can be read just while the dialog is open, so this step comes before the
        // Return that closes it.
        Screen().QueueStep([&] {
            pages = IsWindowEnabled(Item(PrintIdPages)) && IsWindowEnabled(Item(PrintIdFrom));
            selection = IsWindowEnabled(Item(PrintIdSelection));
            for (int id : {PrintIdAll, PrintIdPages, PrintIdSelection})
                if (IsDlgButtonChecked(Dialog(), id) == BST_CHECKED)
                    checked = id;
        });
        Screen().QueueKey(VK_RETURN);
        ASSERT_TRUE(PrintDlg(&print));
        EXPECT_EQ(pages, c.pagesEnabled);
        EXPECT_EQ(selection, c.selectionEnabled);
        EXPECT_EQ(checked, c.checked);
        // On OK the flag follows the button that was checked, so a PD_SELECTION passed together
        // with PD_NOSELECTION has to be cleared.
        EXPECT_EQ((print.Flags & PD_SELECTION) != 0, c.checked == PrintIdSelection);
    }
}

TEST_F(PrintDialogTest, CopiesPaperAndOrientationAreReturned)
{
    // Sets the paper the list opens on; one step down from it has to return code 8.
    print.settings.paperCode = 9;
    QueueTypeInto(PrintIdCopies, "3");
    QueueClick(PrintIdLandscape);
    Screen().QueueStep([] { SetFocus(Item(PrintIdPaper)); });
    Screen().QueueKey(VK_DOWN); // A4 to A3
    Screen().QueueStep([] { SetFocus(Item(PrintIdPrinter)); });
    Screen().QueueKey(VK_HOME); // "Bureau"
    QueueClick(IDOK);
    ASSERT_TRUE(PrintDlg(&print));
    EXPECT_EQ(print.settings.copies, 3);
    EXPECT_EQ(print.settings.orientation, 2);
    EXPECT_EQ(print.settings.paperCode, 8);
    EXPECT_EQ(print.settings.printerName, "Bureau");
}

TEST_F(PrintDialogTest, WrongCopiesAreRefused)
{
    // 0 and 1000 lie just outside the accepted range of 1 to 999, and the empty text stands for no
    // number at all.
    for (const char* copies : {"0", "1000", ""})
    {
        SCOPED_TRACE(copies);
        ClearMessageBoxLog();
        QueueTypeInto(PrintIdCopies, copies);
        QueueClick(IDOK);
        Screen().QueueKey(VK_ESCAPE);
        EXPECT_FALSE(PrintDlg(&print));
        EXPECT_EQ(MessageBoxTexts(), std::vector<std::string>{"Le nombre de copies doit \xEAtre compris entre 1 et 999."});
        // The cancelled dialog leaves the default of 1, so the next round needs no reset of the
        // record.
        EXPECT_EQ(print.settings.copies, 1);
    }
}

TEST_F(PrintDialogTest, PdfFileAsksForItsPath)
{
    // The process id in the name keeps test runs going on at the same time out of each other's
    // folder.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("dlgB-print-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    // The name has no extension on purpose: the result is expected with ".pdf" added.
    const std::string path = (folder / "sortie").string();
    QueueChoosePdf();
    QueueClick(IDOK);
    std::string title;
    // OK with the PDF entry chosen opens a second dialog inside the same PrintDlg call. By the
    // time this step runs, Dialog() means that one, which the title confirms.
    Screen().QueueStep([&] {
        char text[128] = {};
        GetWindowText(Dialog(), text, sizeof text);
        title = text;
        HWND name = Item(FileDialogNameId);
        SetFocus(name);
        SetWindowText(name, path.c_str());
    });
    Screen().QueueKey(VK_RETURN);
    ASSERT_TRUE(PrintDlg(&print));
    EXPECT_EQ(title, "Imprimer dans un fichier PDF");
    EXPECT_EQ(print.settings.outputFile, path + ".pdf");
    EXPECT_EQ(print.settings.printerName, "");
    EXPECT_EQ(print.Flags & PD_PRINTTOFILE, PD_PRINTTOFILE);
    std::filesystem::remove_all(folder);
}

TEST_F(PrintDialogTest, CancelledPdfPathKeepsTheDialogOpen)
{
    print.settings.printerName = "Bureau";
    QueueChoosePdf();
    QueueClick(IDOK);
    Screen().QueueKey(VK_ESCAPE); // the path question
    std::string back;
    // Reading the title between the two Escapes shows that the first closed just the path question
    // and the print dialog is in front again.
    Screen().QueueStep([&] {
        char text[64] = {};
        GetWindowText(Dialog(), text, sizeof text);
        back = text;
    });
    Screen().QueueKey(VK_ESCAPE); // the print dialog
    EXPECT_FALSE(PrintDlg(&print));
    EXPECT_EQ(back, "Imprimer");
    EXPECT_EQ(print.settings.printerName, "Bureau");
    EXPECT_EQ(print.settings.outputFile, "");
}

TEST_F(PrintDialogTest, PdfIsOfferedAloneWithoutPrintersAndHiddenWhenDisabled)
{
    SetPrintDialogPrinters([] { return PrinterChoice{}; });
    std::string shown;
    Screen().QueueStep([&] { shown = ItemText(PrintIdPrinter); });
    Screen().QueueKey(VK_ESCAPE);
    EXPECT_FALSE(PrintDlg(&print));
    EXPECT_EQ(shown, PdfPrinterName);

    // The printer source names no default here, so the dialog has to settle on the one printer
    // there is.
    SetPrintDialogPrinters([] { return PrinterChoice{{"Bureau"}, ""}; });
    // This flag takes the PDF entry out of the list, which leaves a count of 1.
    print.Flags = PD_DISABLEPRINTTOFILE;
    int count = 0;
    Screen().QueueStep([&] { count = static_cast<int>(SendMessage(Item(PrintIdPrinter), CB_GETCOUNT, 0, 0)); });
    Screen().QueueKey(VK_RETURN);
    ASSERT_TRUE(PrintDlg(&print));
    EXPECT_EQ(count, 1);
    EXPECT_EQ(print.settings.printerName, "Bureau");
}

TEST_F(PrintDialogTest, CancelAndWrongRecordsChangeNothing)
{
    print.Flags = PD_PAGENUMS;
    print.nFromPage = 2;
    print.nToPage = 4;
    QueueTypeInto(PrintIdFrom, "3");
    QueueTypeInto(PrintIdCopies, "5");
    Screen().QueueKey(VK_ESCAPE);
    EXPECT_FALSE(PrintDlg(&print));
    EXPECT_EQ(print.nFromPage, 2);
    EXPECT_EQ(print.settings.copies, 1);
    EXPECT_EQ(print.Flags, PD_PAGENUMS);

    // The smallest page is above the largest. No steps are queued for this call or the one with a
    // null record, so both have to return false without waiting for input.
    PRINTDLG wrong;
    wrong.nMinPage = 5;
    wrong.nMaxPage = 2;
    EXPECT_FALSE(PrintDlg(&wrong));
    EXPECT_FALSE(PrintDlg(nullptr));
}

TEST_F(PrintDialogTest, AnswerReplacesTheDialog)
{
    SetPrintDialogAnswer([](PRINTDLG& p) {
        p.settings.outputFile = "/tmp/x.pdf";
        return true;
    });
    EXPECT_TRUE(PrintDlg(&print));
    EXPECT_EQ(print.settings.outputFile, "/tmp/x.pdf");
    // This answer also writes a path but returns false, and the record keeps "/tmp/x.pdf": what an
    // answer changes reaches the caller's record just when it returns true.
    SetPrintDialogAnswer([](PRINTDLG& p) {
        p.settings.outputFile = "/tmp/y.pdf";
        return false;
    });
    EXPECT_FALSE(PrintDlg(&print));
    EXPECT_EQ(print.settings.outputFile, "/tmp/x.pdf");
    // The answer is not part of the fixture, so it is taken away here; otherwise later tests would
    // never see the dialog.
    SetPrintDialogAnswer(nullptr);
}

TEST_F(PrintDialogTest, RendersForALook)
{
    print.Flags = PD_PAGENUMS;
    print.nFromPage = 2;
    print.nToPage = 5;
    ExpectDialogPicture("print_dialog.png", [&] { return PrintDlg(&print); });
}

} // namespace

namespace {

// In the properties dialog: a choice of each list by its place.
void QueueChooseProperties(int sides, int colour)
{
    // The numbers are captured by value because the step runs after this function has returned and
    // its parameters are gone.
    Screen().QueueStep([=] {
        SendDlgItemMessage(Dialog(), PrinterPropertiesIdSides, CB_SETCURSEL, static_cast<WPARAM>(sides), 0);
        SendDlgItemMessage(Dialog(), PrinterPropertiesIdColour, CB_SETCURSEL, static_cast<WPARAM>(colour), 0);
    });
}

} // namespace

// "Propriétés..." shows the chosen printer's properties as the record holds
// them; OK there gives them to the record when the print dialog ends with
// OK, cancel leaves them; for a PDF file the button is disabled.
TEST_F(PrintDialogTest, ThePrinterPropertiesGoWithTheChoice)
{
    struct Case
    {
        bool confirm;
        int sides, colour;
        const char* wantedSides;
        const char* wantedColour;
    };
    // The numbers are places in the two lists, where place 0 of the sides stands for an empty
    // setting. The last row picks other entries and cancels, so "one-sided" and the empty colour
    // set below have to survive.
    const Case cases[] = {
        {true, 2, 2, "two-sided-long-edge", "monochrome"},
        {true, 0, 1, "", "color"},
        {false, 3, 2, "one-sided", ""}, // cancelled: the record's own stay
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.sides);
        // Set again in each round because a confirmed case overwrites them, and the check on the
        // shown sides expects every round to open on "one-sided".
        print.settings.sides = "one-sided";
        print.settings.colorMode = "";
        std::string shownPrinter, shownSides;
        bool enabled = false;
        Screen().QueueStep([&] { enabled = IsWindowEnabled(Item(PrintIdProperties)); });
        QueueClick(PrintIdProperties);
        Screen().QueueStep([&] {
            shownSides = ItemText(PrinterPropertiesIdSides);
            shownPrinter = ItemText(0x492);
        });
        QueueChooseProperties(c.sides, c.colour);
        // Closes the properties dialog, and the OK after it closes the print dialog. That second
        // OK comes in the cancelled case too, which shows that cancelling the properties does not
        // cancel the printing.
        QueueClick(c.confirm ? IDOK : IDCANCEL);
        QueueClick(IDOK);
        ASSERT_TRUE(PrintDlg(&print));
        EXPECT_TRUE(enabled);
        EXPECT_EQ(shownPrinter, "Salle_2");
        EXPECT_EQ(shownSides, SidesChoices[1].text) << "opens on the record's choice";
        EXPECT_EQ(print.settings.sides, c.wantedSides);
        EXPECT_EQ(print.settings.colorMode, c.wantedColour);
    }
    // Starts as true so that a step that did not run would make the final check fail. The earlier
    // variable starts as false for the same reason.
    bool enabled = true;
    QueueChoosePdf();
    Screen().QueueStep([&] { enabled = IsWindowEnabled(Item(PrintIdProperties)); });
    Screen().QueueKey(VK_ESCAPE);
    EXPECT_FALSE(PrintDlg(&print));
    EXPECT_FALSE(enabled) << "a PDF file has no printer properties";
}

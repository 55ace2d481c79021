/*
 * Prints generated texts into PDF files and checks page counts, footers, page ranges and the
 * printer settings offered. The fixture installs a print dialog service that supplies the output
 * path and the page range, and that keeps what it was asked for the tests to read. Tests that need
 * a given number of pages first measure by trial how many lines fit on one, so they do not depend
 * on the font's metrics.
 */
#include "tests/analysis/document/DocumentTestSupport.h"
#include "tests/analysis/document/PdfPrintSupport.h"

#include "analysis/document/listing/KeptPrinter.h"
#include "analysis/document/listing/TextPrinting.h"
#include "analysis/document/listing/TextTransfer.h"
#include "analysis/shell/settings/ShellPaths.h"

#include <filesystem>

using namespace quorin;

class TextPrintingTest : public DocumentFixture
{
protected:
    std::string Lines(int count)
    {
        std::string text;
        for (int i = 1; i <= count; i++)
            text += "Ligne " + std::to_string(i) + "\tdu texte\r\n";
        return text;
    }
    // The lines that fill exactly one page in the program's face and size.
    int LinesPerPage()
    {
        // Prints 10, 15, 20 and so on until a second page appears, then gives the last count that
        // fitted. If 60 lines overflow, the answer is 55, so it can be up to 4 lines short of a
        // full page.
        const std::string probe = Path("probe.txt");
        for (int lines = 10; lines < 2000; lines += 5)
        {
            WriteFile(probe, Lines(lines));
            RichTextPrintResult result;
            EXPECT_TRUE(PrintTextFile(probe, "Courier New", 13, &result));
            if (result.pageCount > 1)
                return lines - 5;
        }
        return 0;
    }
    void SetUp() override
    {
        DocumentFixture::SetUp();
        dialog.output = Path("texte.pdf");
    }
    // Declared before installed, which points at it: members are destroyed in reverse order, so
    // the dialog goes last.
    PdfPrintDialog dialog;
    ScopedService<PrintDialog> installed{&dialog};
};

TEST_F(TextPrintingTest, ARangeOfASixPageTextHasItsFootersOnlyThere)
{
    const int perPage = LinesPerPage();
    ASSERT_GT(perPage, 5);
    const std::string path = Path("long.txt");
    // With 55 lines a page this makes 328 lines, which end on the sixth page.
    WriteFile(path, Lines(perPage * 6 - 2));
    dialog.from = 3;
    dialog.to = 4;
    // The measuring runs printed to this same path. Without the removal, the PDF counted at the
    // end could be one of theirs.
    std::filesystem::remove(dialog.output);
    RichTextPrintResult result;
    ASSERT_TRUE(PrintTextFile(path, "Courier New", 13, &result));
    EXPECT_EQ(result.pageCount, 6);
    EXPECT_EQ(dialog.asked.maxPage, 6);
    EXPECT_EQ(result.printedPages, (std::vector<int>{3, 4}));
    EXPECT_EQ(result.footers, (std::vector<std::string>{"3 / 6", "4 / 6"}));
    EXPECT_EQ(CountPdfPages(dialog.output), 2);
}

TEST_F(TextPrintingTest, ShortEmptyAndMissingFiles)
{
    struct Case
    {
        const char* name;
        const char* content; // null: no file
        const char* title;
        int pdfPages;
    };
    // An empty file still gives one page. A missing one counts as success too, but leaves no PDF.
    const Case cases[] = {
        {"court", "Deux lignes.\r\nEt la seconde.", "", 1},
        {"vide", "", "Titre", 1},
        {"absent", nullptr, "", 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string path = Path(std::string(c.name) + ".txt");
        if (c.content)
            WriteFile(path, c.content);
        dialog.output = Path(std::string(c.name) + ".pdf");
        RichTextPrintResult result;
        ASSERT_TRUE(PrintTextThroughRichEdit(path, c.title, "Courier New", 13, -50, nullptr, nullptr, &result));
        EXPECT_EQ(CountPdfPages(dialog.output), c.pdfPages);
        if (c.pdfPages == 0)
        {
            EXPECT_FALSE(std::filesystem::exists(dialog.output));
            continue;
        }
        EXPECT_EQ(result.pageCount, 1);
        // One page: no footer.
        EXPECT_EQ(result.footers, std::vector<std::string>{""});
    }
}

TEST_F(TextPrintingTest, AListingPrintsLikeTheProgramsTextFilesAndAFailedJobIsSaid)
{
    const int perPage = LinesPerPage();
    const std::string path = Path("listing.txt");
    // Five lines over the measured count is just the length at which the measuring first met a
    // second page.
    WriteFile(path, Lines(perPage + 5));
    RichTextPrintResult listing;
    ASSERT_TRUE(PrintTextListing(nullptr, path, &listing));
    RichTextPrintResult text;
    ASSERT_TRUE(PrintTextFile(path, "Courier New", 13, &text));
    // The same face and size: the same pages.
    EXPECT_EQ(listing.pageCount, 2);
    EXPECT_EQ(listing.pageCount, text.pageCount);
    EXPECT_EQ(listing.footers, text.footers);

    // A printer that cannot be written to: the transfer says so.
    dialog.output = Path("absent/texte.pdf");
    EXPECT_FALSE(PrintTextListing(nullptr, path));
    // The direct call above may have shown a message as well; clearing the list makes the one
    // counted below the transfer's own.
    messages.shown.clear();
    // The result names the choice made, not its success, so a failed print still returns
    // TransferPrint.
    EXPECT_EQ(TransferTextFile(path, TransferPrint), TransferPrint);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_NE(messages.shown[0].find("impression"), std::string::npos);
}

// The texts print on the printer, paper and properties the page setup kept,
// as the results do.
TEST_F(TextPrintingTest, ATextStartsOnTheKeptPrinterAndItsProperties)
{
    // The paths are shared by the program, so the old one is put back on the last line.
    const std::string savedIni = Paths().quorinIniPath;
    Paths().quorinIniPath = Path("Quorin.ini");
    platform::PrintSettings kept;
    kept.printerName = "Bureau";
    kept.paperCode = 1;
    kept.orientation = 2;
    kept.sides = "two-sided-long-edge";
    KeepChosenPrinter(kept);
    const std::string path = Path("court.txt");
    WriteFile(path, Lines(3));
    ASSERT_TRUE(PrintTextListing(nullptr, path));
    // The test never sets these values on the dialog, so finding them there shows that the print
    // job started from the kept printer.
    EXPECT_EQ(dialog.asked.settings.printerName, "Bureau");
    EXPECT_EQ(dialog.asked.settings.paperCode, 1);
    EXPECT_EQ(dialog.asked.settings.orientation, 2);
    EXPECT_EQ(dialog.asked.settings.sides, "two-sided-long-edge");
    Paths().quorinIniPath = savedIni;
}

/*
 * Prints small documents through PrintJob into a temporary folder made for each test, then looks
 * at the raw bytes of the PDF or checks that no file is left. A job runs as StartDoc, then
 * StartPage and EndPage for each page, then EndDoc; calls out of turn are answered with OutOfOrder
 * or a null page. Pages before the chosen range go through the same calls but do not reach the
 * file. The last two tests check the paper table and the printer options without printing
 * anything.
 */
#include "platform/print/PrintJob.h"

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/print/PaperSizes.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <regex>
#include <sstream>
#include <unistd.h>
#include <filesystem>

using namespace platform;

namespace
{

// A file that cannot be opened gives an empty string, in which CountPdfPages finds no pages.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The page objects of a PDF file as written by the PDF surface (plain objects).
int CountPdfPages(const std::string& pdf)
{
    // The lookahead keeps the page tree node, "/Type /Pages", from being counted as a page. The
    // pattern is static so that it is compiled only once.
    static const std::regex page("/Type\\s*/Page(?![a-zA-Z])");
    return static_cast<int>(std::distance(std::sregex_iterator(pdf.begin(), pdf.end(), page), std::sregex_iterator()));
}

class PrintJobTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // mkdtemp writes the real name over the X characters, so it needs a buffer it may change;
        // afterwards the string holds the folder's path.
        std::string pattern = (std::filesystem::temp_directory_path() / "print-test-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        file = folder + "/job.pdf";
    }
    void TearDown() override { std::system(("rm -rf '" + folder + "'").c_str()); }

    // Prints pages numbered on the page, through the given job.
    void PrintPages(PrintJob& job, int pages)
    {
        // IsPastRange ends the loop early, so pages behind the last wanted one need not be drawn.
        for (int i = 1; i <= pages && !job.IsPastRange(); ++i)
        {
            DeviceContext* dc = job.StartPage();
            // Pages before the range need a context too, so the drawing code does not have to know
            // which pages are left out.
            ASSERT_NE(dc, nullptr);
            const std::string text = "Page " + std::to_string(i);
            dc->TextOut(100, 100, text);
            dc->Rectangle(50, 50, 500, 300);
            ASSERT_EQ(job.EndPage(), PrintError::None);
        }
    }

    std::string folder;
    // Only the path is set here. A file appears when a job creates it, and the tests for its
    // absence rely on that.
    std::string file;
};

} // namespace

TEST_F(PrintJobTest, ThreePagesGiveAThreePagePdf)
{
    PrintJob job;
    PrintSettings settings;
    settings.outputFile = file;
    ASSERT_EQ(job.StartDoc(settings), PrintError::None);
    PrintPages(job, 3);
    EXPECT_EQ(job.GetOutputPageCount(), 3);
    ASSERT_EQ(job.EndDoc(), PrintError::None);
    const std::string pdf = ReadFile(file);
    ASSERT_EQ(pdf.compare(0, 5, "%PDF-"), 0);
    EXPECT_EQ(CountPdfPages(pdf), 3);
    // A4 portrait in points: 595.28 x 841.89.
    EXPECT_NE(pdf.find("/MediaBox [ 0 0 595.27"), std::string::npos);
}

TEST_F(PrintJobTest, PageRangesOutputOnlyTheirPages)
{
    struct Case
    {
        int first;
        int last;
        int documentPages;
        int expected;
    };
    // A last page of 0 means no upper limit, so {2, 0} of four pages gives pages 2 to 4, which is
    // three. An end behind the document is cut: {4, 9} of four pages gives only page 4.
    const Case cases[] = {{1, 0, 4, 4}, {2, 3, 4, 2}, {3, 3, 4, 1}, {4, 9, 4, 1}, {2, 0, 4, 3}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.first) + ".." + std::to_string(c.last));
        // Each case has a new job but the same file, so the count also shows that the former
        // document was replaced.
        PrintJob job;
        PrintSettings settings;
        settings.outputFile = file;
        settings.firstPage = c.first;
        settings.lastPage = c.last;
        ASSERT_EQ(job.StartDoc(settings), PrintError::None);
        PrintPages(job, c.documentPages);
        ASSERT_EQ(job.EndDoc(), PrintError::None);
        EXPECT_EQ(CountPdfPages(ReadFile(file)), c.expected);
    }
}

TEST_F(PrintJobTest, SkippedPagesMeasureLikePrintedOnes)
{
    PrintJob job;
    PrintSettings settings;
    settings.outputFile = file;
    // Page 1 is left out and page 2 is the first to be output, so the two can be compared within
    // one job.
    settings.firstPage = 2;
    ASSERT_EQ(job.StartDoc(settings), PrintError::None);
    DeviceContext* skipped = job.StartPage();
    ASSERT_NE(skipped, nullptr);
    const int width = skipped->GetDeviceCaps(PHYSICALWIDTH);
    // A caller that breaks its text by measuring needs the same figures on skipped pages, or its
    // page breaks would depend on the chosen range.
    const Size extent = skipped->GetTextExtent("Mesure");
    ASSERT_EQ(job.EndPage(), PrintError::None);
    DeviceContext* printed = job.StartPage();
    ASSERT_NE(printed, nullptr);
    EXPECT_EQ(printed->GetDeviceCaps(PHYSICALWIDTH), width);
    EXPECT_EQ(printed->GetTextExtent("Mesure").cx, extent.cx);
    EXPECT_EQ(width, 2480); // 210 mm at 300 dpi
    ASSERT_EQ(job.EndDoc(), PrintError::None);
    EXPECT_EQ(CountPdfPages(ReadFile(file)), 1);
}

TEST_F(PrintJobTest, LandscapeTurnsThePaper)
{
    PrintJob job;
    PrintSettings settings;
    settings.outputFile = file;
    settings.paperCode = 1; // letter
    settings.orientation = PaperOrientationLandscape;
    ASSERT_EQ(job.StartDoc(settings), PrintError::None);
    DeviceContext* dc = job.StartPage();
    ASSERT_NE(dc, nullptr);
    // Letter is 8.5 x 11 inches: turned, at 300 dpi, 11 * 300 = 3300 across and 8.5 * 300 = 2550
    // down. In the PDF, at 72 points an inch, that is 792 x 612.
    EXPECT_EQ(dc->GetDeviceCaps(PHYSICALWIDTH), 3300);
    EXPECT_EQ(dc->GetDeviceCaps(PHYSICALHEIGHT), 2550);
    ASSERT_EQ(job.EndDoc(), PrintError::None); // ends the open page too
    const std::string pdf = ReadFile(file);
    EXPECT_EQ(CountPdfPages(pdf), 1);
    EXPECT_NE(pdf.find("/MediaBox [ 0 0 792 612 ]"), std::string::npos);
}

TEST_F(PrintJobTest, ErrorsAndOrder)
{
    PrintJob job;
    EXPECT_EQ(job.StartPage(), nullptr);
    EXPECT_EQ(job.EndPage(), PrintError::OutOfOrder);
    EXPECT_EQ(job.EndDoc(), PrintError::OutOfOrder);
    PrintSettings bad;
    bad.outputFile = file;
    // The plus sign turns each lambda into a plain function pointer. Without it every lambda has a
    // type of its own, and the list could not be deduced.
    for (auto change : {+[](PrintSettings& s) { s.firstPage = 0; }, +[](PrintSettings& s) { s.lastPage = -1; },
                        +[](PrintSettings& s) { s.copies = 0; }, +[](PrintSettings& s) { s.dpi = 0; },
                        +[](PrintSettings& s) { s.orientation = 3; }})
    {
        // Each change goes into a fresh copy, so exactly one value is wrong in each case. The same
        // job is used again below, so a refused StartDoc must leave it unstarted.
        PrintSettings s = bad;
        change(s);
        EXPECT_EQ(job.StartDoc(s), PrintError::BadSettings);
    }
    PrintSettings unwritable;
    unwritable.outputFile = folder + "/no/such/folder/x.pdf";
    EXPECT_EQ(job.StartDoc(unwritable), PrintError::CannotCreate);

    PrintSettings settings;
    settings.outputFile = file;
    // Both pages of the document lie before page 5, so nothing is output and EndDoc has to report
    // it.
    settings.firstPage = 5;
    ASSERT_EQ(job.StartDoc(settings), PrintError::None);
    EXPECT_EQ(job.StartDoc(settings), PrintError::OutOfOrder);
    PrintPages(job, 2);
    EXPECT_EQ(job.EndDoc(), PrintError::NoPages);
    EXPECT_NE(::access(file.c_str(), F_OK), 0); // the empty document is not left behind
}

TEST_F(PrintJobTest, AbortRemovesTheFile)
{
    {
        PrintJob job;
        PrintSettings settings;
        settings.outputFile = file;
        ASSERT_EQ(job.StartDoc(settings), PrintError::None);
        PrintPages(job, 1);
        job.AbortDoc();
        EXPECT_FALSE(job.IsStarted());
        EXPECT_NE(::access(file.c_str(), F_OK), 0);
        // An aborted job can be started again. This second document is left open, so that the end
        // of the block destroys a job still in progress.
        ASSERT_EQ(job.StartDoc(settings), PrintError::None);
        PrintPages(job, 1);
    } // abandoned by the destructor
    EXPECT_NE(::access(file.c_str(), F_OK), 0);
}

TEST_F(PrintJobTest, PrinterJobWithoutAPrinterFailsAndCleansUp)
{
    const std::string printer = "no-such-printer-here";
    PrintJob job;
    PrintSettings settings;
    settings.printerName = printer;
    // The binary's own temporary folder comes back after: the later tests keep theirs under the build folder.
    const std::string runFolder = std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "";
    ::setenv("TMPDIR", folder.c_str(), 1);
    // Only a printer is named, so the document goes to a temporary PDF, looked for in the folder
    // set above. Starting and drawing succeed; the missing printer shows only at EndDoc.
    ASSERT_EQ(job.StartDoc(settings), PrintError::None);
    PrintPages(job, 1);
    EXPECT_EQ(job.EndDoc(), PrintError::NoPrinter);
    // runFolder is a copy, because the text getenv points to may change with setenv. If it is
    // empty the variable is removed, not set to an empty value.
    if (runFolder.empty())
        ::unsetenv("TMPDIR");
    else
        ::setenv("TMPDIR", runFolder.c_str(), 1);
    // The -A option lists hidden names too, so a leftover of any name makes the test command fail.
    EXPECT_EQ(std::system(("test -z \"$(ls -A '" + folder + "')\"").c_str()), 0); // temporary PDF removed
    // Starts with a value other than 0, so the check below proves that a failed call writes the id
    // as well.
    int jobId = 7;
    EXPECT_EQ(SendToPrinter(file, settings, &jobId), PrintError::NoPrinter);
    EXPECT_EQ(jobId, 0);
}

TEST(PaperSizes, CodesOrientationAndMedia)
{
    struct Case
    {
        int code;
        int orientation;
        int width;
        int height;
        const char* media;
    };
    // Measures are in tenths of a millimetre: 8.5 inches are 215.9 mm, so 2159. Codes 0 and 99
    // give the same A4 answer as 9. Landscape swaps the sides but keeps the media name. Code 35 is
    // wider than high even in portrait, so the sides are not sorted by length.
    const Case cases[] = {
        {9, PaperOrientationPortrait, 2100, 2970, "iso_a4_210x297mm"},
        {9, PaperOrientationLandscape, 2970, 2100, "iso_a4_210x297mm"},
        {99, PaperOrientationPortrait, 2100, 2970, "iso_a4_210x297mm"},
        {0, PaperOrientationPortrait, 2100, 2970, "iso_a4_210x297mm"},
        {1, PaperOrientationPortrait, 2159, 2794, "na_letter_8.5x11in"},
        {5, PaperOrientationPortrait, 2159, 3556, "na_legal_8.5x14in"},
        {26, PaperOrientationPortrait, 8636, 11176, "na_e_34x44in"},
        {35, PaperOrientationPortrait, 1760, 1250, "custom_125x176mm_125x176mm"},
        {41, PaperOrientationLandscape, 3302, 2159, "na_foolscap_8.5x13in"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.code);
        const PaperSize size = GetPaperSize(c.code, c.orientation);
        EXPECT_EQ(size.width, c.width);
        EXPECT_EQ(size.height, c.height);
        EXPECT_EQ(GetPaperMediaName(c.code), c.media);
    }
    EXPECT_TRUE(IsKnownPaperCode(41));
    EXPECT_FALSE(IsKnownPaperCode(42));
}

// The job's options: paper, copies and format always, the printer's
// properties only when chosen (else the printer's own default holds).
TEST(PrinterJobOptions, ThePropertiesGoOnlyWhenChosen)
{
    using Options = std::vector<std::pair<std::string, std::string>>;
    // The lists are compared in order, so these three come first and any chosen properties follow,
    // sides before colour. Code 9 is expected though no test case sets a paper, so it has to match
    // the default of the settings.
    const Options base = {{"media", GetPaperMediaName(9)}, {"copies", "2"}, {"document-format", "application/pdf"}};
    struct Case
    {
        const char* sides;
        const char* colour;
        Options extra;
    };
    const Case cases[] = {
        {"", "", {}},
        {"two-sided-short-edge", "", {{"sides", "two-sided-short-edge"}}},
        {"", "monochrome", {{"print-color-mode", "monochrome"}}},
        {"one-sided", "color", {{"sides", "one-sided"}, {"print-color-mode", "color"}}},
    };
    for (const Case& c : cases)
    {
        PrintSettings settings;
        settings.copies = 2;
        settings.sides = c.sides;
        settings.colorMode = c.colour;
        Options wanted = base;
        wanted.insert(wanted.end(), c.extra.begin(), c.extra.end());
        EXPECT_EQ(PrinterJobOptions(settings), wanted) << c.sides << " " << c.colour;
    }
}

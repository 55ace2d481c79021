/*
 * Prints text to PDF files through PrintRichText, with a scripted PrintDialog in place of a real
 * one. The script records the question and then cancels or fills in the output path and page
 * range. The tests compare three views of the same print: the range offered to the dialog, the
 * pages and footers in the result, and the pages counted in the PDF itself.
 */
#include "ui/sys/RichTextPrinter.h"

#include "core/io/FileSystem.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace
{

// Prints to a PDF of this run, with a page range or all pages, or cancels.
class PdfDialog : public PrintDialog
{
public:
    bool Ask(PrintQuestion& question) override
    {
        // Copied before the answer is filled in, so tests can see what the printer offered, such
        // as maxPage.
        asked = question;
        if (cancel)
            return false;
        question.settings.outputFile = output;
        // A from of 0, the default, means no range, so all pages are printed.
        question.pageRange = from > 0;
        question.fromPage = from;
        question.toPage = to;
        return true;
    }
    std::string output;
    bool cancel = false;
    int from = 0;
    int to = 0;
    PrintQuestion asked;
};

// Counts page objects by searching the raw bytes. The search text also matches "/Type /Pages", the
// page tree node, so those 12 characters are compared and skipped: one tree node and three pages
// give four matches and a count of 3. This works only while the PDF writes these entries
// uncompressed and with exactly this spacing.
int CountPdfPages(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    const std::string pdf = content.str();
    int pages = 0;
    for (std::size_t at = pdf.find("/Type /Page"); at != std::string::npos; at = pdf.find("/Type /Page", at + 1))
        if (pdf.compare(at, 12, "/Type /Pages") != 0)
            pages++;
    return pages;
}

std::string Lines(int count)
{
    std::string text;
    for (int i = 1; i <= count; i++)
        text += "Ligne " + std::to_string(i) + " du texte\r\n";
    return text;
}

class RichTextPrinterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        dialog.output = std::string(GetRunTempFolder().GetText()) + "/rich-" +
                        ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".pdf";
        std::filesystem::remove(dialog.output);
        Service<PrintDialog>::Install(&dialog);
    }
    void TearDown() override { Service<PrintDialog>::Install(nullptr); }

    // Lines of one page at the default size: enough to find how many make three pages.
    int LinesPerPage()
    {
        // Grows the text by 10 lines until it spills onto a second page, so the result can be up
        // to 9 lines too high. If 57 lines fit, 50 passes, 60 spills and 59 is returned. Each
        // probe prints over dialog.output, and the dialog must not be set to cancel.
        RichTextPrintResult probe;
        int lines = 10;
        while (lines < 2000)
        {
            EXPECT_TRUE(PrintRichText(Lines(lines).c_str(), "", "Sans", 10, 0, nullptr, nullptr, &probe));
            if (probe.pageCount > 1)
                return lines - 1;
            lines += 10;
        }
        return lines;
    }

    PdfDialog dialog;
};

TEST_F(RichTextPrinterTest, OnePageHasNoFooter)
{
    RichTextPrintResult result;
    ASSERT_TRUE(PrintRichText("Un texte court.\r\nDeux lignes.", "Titre", "Sans", 10, 0, nullptr, nullptr, &result));
    EXPECT_EQ(result.pageCount, 1);
    EXPECT_EQ(dialog.asked.maxPage, 1);
    // A single page still has an entry in footers, but an empty one.
    ASSERT_EQ(result.footers.size(), 1u);
    EXPECT_EQ(result.footers[0], "");
    EXPECT_EQ(CountPdfPages(dialog.output), 1);
}

TEST_F(RichTextPrinterTest, ThreePagesGetNumberedFooters)
{
    const int perPage = LinesPerPage();
    ASSERT_GT(perPage, 5);
    RichTextPrintResult result;
    // Two and a half pages of text. The half page absorbs the error in the estimate: with 59
    // returned for a true 57, 147 lines still need three pages.
    ASSERT_TRUE(PrintRichText(Lines(perPage * 5 / 2).c_str(), "", "Sans", 10, 0, nullptr, nullptr, &result));
    EXPECT_EQ(result.pageCount, 3);
    EXPECT_EQ(dialog.asked.maxPage, 3);
    EXPECT_EQ(result.footers, (std::vector<std::string>{"1 / 3", "2 / 3", "3 / 3"}));
    EXPECT_EQ(CountPdfPages(dialog.output), 3);

    dialog.from = 2;
    dialog.to = 3;
    // Removes the three-page PDF so that the next count can come only from the ranged print.
    std::filesystem::remove(dialog.output);
    ASSERT_TRUE(PrintRichText(Lines(perPage * 5 / 2).c_str(), "", "Sans", 10, 0, nullptr, nullptr, &result));
    EXPECT_EQ(result.printedPages, (std::vector<int>{2, 3}));
    // Footers keep the page's number and the total of the whole text, although only two pages are
    // printed.
    EXPECT_EQ(result.footers, (std::vector<std::string>{"2 / 3", "3 / 3"}));
    EXPECT_EQ(CountPdfPages(dialog.output), 2);
}

TEST_F(RichTextPrinterTest, LongParagraphsWrapOntoMorePages)
{
    std::string paragraph;
    // Builds one paragraph with no line break, so more than one page can come only from wrapping.
    for (int i = 0; i < 3000; i++)
        paragraph += "mot\t" + std::to_string(i) + " ";
    RichTextPrintResult result;
    const int tabs[] = {50, 120};
    ASSERT_TRUE(PrintRichText(paragraph.c_str(), "Titre", "Sans", 10, 2, tabs, nullptr, &result));
    EXPECT_GT(result.pageCount, 1);
    EXPECT_EQ(static_cast<int>(result.footers.size()), result.pageCount);
    // A word longer than the line is cut rather than lost or looping.
    ASSERT_TRUE(PrintRichText(std::string(5000, 'x').c_str(), "", "Sans", 10, -40, nullptr, nullptr, &result));
    EXPECT_GE(result.pageCount, 1);
}

TEST_F(RichTextPrinterTest, CancelPrintsNothing)
{
    dialog.cancel = true;
    RichTextPrintResult result;
    EXPECT_TRUE(PrintRichText("x", "", "Sans", 10, 0, nullptr, nullptr, &result));
    EXPECT_TRUE(result.cancelled);
    EXPECT_TRUE(result.printedPages.empty());
    EXPECT_FALSE(std::filesystem::exists(dialog.output));
    // With no dialog installed, the outcome is the same as a cancel: true, with cancelled set.
    Service<PrintDialog>::Install(nullptr);
    EXPECT_TRUE(PrintRichText("x", "", "Sans", 10, 0, nullptr, nullptr, &result));
    EXPECT_TRUE(result.cancelled);
}

TEST_F(RichTextPrinterTest, UnwritableOutputIsAFailure)
{
    // The installed service points at this same dialog, so changing its path after SetUp takes
    // effect.
    dialog.output = std::string(GetRunTempFolder().GetText()) + "/no-such-folder/x.pdf";
    RichTextPrintResult result;
    // A failed print returns false, unlike a cancel, which returns true.
    EXPECT_FALSE(PrintRichText("x", "", "Sans", 10, 0, nullptr, nullptr, &result));
}

} // namespace

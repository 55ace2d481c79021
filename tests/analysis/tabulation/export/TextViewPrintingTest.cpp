/*
 * Checks printing a text through a temporary file, and formatting a triangular matrix as
 * tab-separated lines. PrintTextView writes the text to a file, hands its path to the printer
 * callback and removes the file afterwards, so the tests capture the content inside the callback.
 * File names depend on PrintFileCounter and on the folder of doc.surveyFileName. When the printer
 * reports failure, the text is offered to the registered TextFileTargets before the file goes.
 */
#include "tests/analysis/tabulation/TabulationTestSupport.h"

#include "analysis/document/listing/TextTransfer.h"
#include "analysis/shell/util/NumberFormat.h"
#include "analysis/tabulation/export/TextViewPrinting.h"
#include "analysis/tabulation/export/ViewExport.h"
#include "core/Service.h"

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace quorin;

namespace
{

// Binary mode keeps "\r\n" as written on every platform. A file that cannot be opened gives an
// empty string, the same result as an empty file.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Keeps what the user would have saved of a text that did not print.
class KeptCopies : public TextFileTargets
{
public:
    void AppendToReport(const std::string&) override {}
    // The content is read at once, because the file is gone when PrintTextView returns.
    void SaveTextFileAs(const std::string& path) override { kept.push_back(ReadFile(path)); }
    std::vector<std::string> kept;
};

} // namespace

class TextViewPrintingTest : public TabulationFixture
{
protected:
    void SetUp() override
    {
        TabulationFixture::SetUp();
        (void)AddQuestion({.type = 1, .name = "A", .categories = "a1;a2", .categoryCount = 2});
        Open();
        // The counter outlives a test, so names can only be expected from QVNTMP1.TXT onwards once
        // it is back at 0.
        PrintFileCounter() = 0;
    }
    std::string Folder() const { return std::filesystem::path(doc.surveyFileName).parent_path().string(); }
};

TEST_F(TextViewPrintingTest, EachPrintTakesTheNextFreeNameAndLeavesOtherFilesAlone)
{
    // Another program's file under the first name.
    const std::string other = Folder() + "/QVNTMP1.TXT";
    {
        std::ofstream out(other, std::ios::binary);
        out << "not ours";
    }
    std::vector<std::string> printed;
    auto printer = [&printed](const std::string& path) {
        printed.push_back(ReadFile(path));
        return true;
    };
    const std::string first = PrintTextView("a\tb\r\n", printer);
    const std::string second = PrintTextView("c\r\n", printer);
    EXPECT_EQ(first, Folder() + "/QVNTMP2.TXT");
    // QVNTMP2.TXT has been deleted by now, yet the second print takes number 3: the counter goes
    // on and does not return to freed names.
    EXPECT_EQ(second, Folder() + "/QVNTMP3.TXT");
    EXPECT_EQ(printed, (std::vector<std::string>{"a\tb\r\n", "c\r\n"}));
    EXPECT_EQ(ReadFile(other), "not ours") << "the other program's file is untouched";
    EXPECT_FALSE(std::filesystem::exists(first)) << "a printed file goes";
    EXPECT_FALSE(std::filesystem::exists(second));
    // Without an existing file the counter simply steps.
    PrintFileCounter() = 0;
    std::filesystem::remove(other);
    EXPECT_EQ(CreatePrintFile(Folder()), Folder() + "/QVNTMP1.TXT");
    // A trailing slash in the folder is not doubled, and the number steps to 2 because the call
    // above took 1.
    EXPECT_EQ(CreatePrintFile(Folder() + "/"), Folder() + "/QVNTMP2.TXT");
    EXPECT_EQ(std::filesystem::file_size(Folder() + "/QVNTMP1.TXT"), 0u);
}

TEST_F(TextViewPrintingTest, ATextThatDidNotPrintCanBeKept)
{
    KeptCopies copies;
    // The registration lasts as long as this object, so copies is declared first and outlives it.
    ScopedService<TextFileTargets> installed(&copies);
    const std::string path = PrintTextView("texte\r\n", [](const std::string&) { return false; });
    EXPECT_EQ(copies.kept, std::vector<std::string>{"texte\r\n"});
    EXPECT_FALSE(std::filesystem::exists(path));
    // A folder that does not exist: no file, nothing printed, the user told.
    doc.surveyFileName = Folder() + "/absent/s.que";
    bool called = false;
    // The lambda would both record the call and report success, so an empty path with called still
    // false shows that the printer was not reached.
    EXPECT_EQ(PrintTextView("x", [&called](const std::string&) { return called = true; }), "");
    EXPECT_FALSE(called);
}

TEST(LowerTriangleTextTest, TitlesThenTheLowerTriangleWithTheDecimals)
{
    const double r[3][3] = {{1.0, 0.5, -0.25}, {0.5, 1.0, 0.125}, {-0.25, 0.125, 1.0}};
    // Each character of a line break in a title becomes one blank, so "x\r\n2" turns into "x  2"
    // and cannot split a row.
    const std::string text = LowerTriangleText({"x1", "x\r\n2", "x3"}, [&r](int i, int j) { return r[i][j]; }, 2);
    const std::string expected = "\tx1\tx  2\tx3\r\n"
                                 "x1\t" + FormatDecimalText(false, 2, 1.0) + "\r\n"
                                 "x  2\t" + FormatDecimalText(false, 2, 0.5) + "\t" + FormatDecimalText(false, 2, 1.0) +
                                 "\r\n"
                                 "x3\t" + FormatDecimalText(false, 2, -0.25) + "\t" +
                                 FormatDecimalText(false, 2, 0.125) + "\t" + FormatDecimalText(false, 2, 1.0) + "\r\n";
    EXPECT_EQ(text, expected);
    // 0.125 is exact in binary, so it is a true half and tests the rounding itself: 0,13 and not
    // 0,12.
    EXPECT_NE(text.find("\t0,13\t"), std::string::npos) << "two decimals, halves away from zero";
}

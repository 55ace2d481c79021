/*
 * Checks two functions: one appends a line of factor titles to a text file, the other picks the
 * elements of a report from a set of bits. The first test goes through a real file and compares
 * its raw bytes. The second compares the paste codes in order, then the texts of one pair of
 * items.
 */
#include "analysis/analyses/factor/FactorialView.h"
#include "analysis/shell/transfer/WordProcessorLink.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace quorin;

namespace
{

std::string ReadBytes(const std::string& path)
{
    // Binary mode keeps each CR LF as two bytes on Windows, so the comparison sees exactly what
    // was written.
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace

TEST(FactorialViewTest, HeaderLineIsAppendedExactly)
{
    std::filesystem::create_directories(SUITE_OUTPUT_DIR);
    const std::string path = std::string(SUITE_OUTPUT_DIR) + "/factor-header.txt";
    {
        std::ofstream out(path, std::ios::binary);
        out << "before\r\n";
    }
    WriteFactorHeaderLine(path, 3);
    EXPECT_EQ(ReadBytes(path), "before\r\n\t   f1\t   f2\t   f3\t\r\n");
    // The second call shows that earlier content stays and that numbering restarts at f1.
    WriteFactorHeaderLine(path, 1);
    EXPECT_EQ(ReadBytes(path), "before\r\n\t   f1\t   f2\t   f3\t\r\n\t   f1\t\r\n");
    std::filesystem::remove(path);
}

TEST(FactorialViewTest, TransferBitsChooseTheElements)
{
    const std::string notes = "Analyse en composantes principales\r\nVariables : x1, x2, x3.\r\n";
    struct Case
    {
        int set;
        std::string notes;
        bool picture;
        std::string text;
        std::vector<int> codes;
    };
    // 31 sets five bits but gives four items: 1 is the heading, 2 the bold text, 4 the picture, 16
    // the plain text, while 8 adds none.
    const Case cases[] = {
        {31, notes, true, "t", {PasteHeading, PasteBold, PastePicture, PastePlain}},
        // Only the rest of a one-line note: nothing is sent.
        {2, "Analyse en composantes principales", true, "t", {}},
        {2, "Analyse\r\n \r\n", true, "t", {}},
        {8, notes, false, "t", {}},
        {4, notes, true, "", {PastePicture}},
        {16, notes, true, "", {}},
        {1 | 16, notes, false, "matrix", {PasteHeading, PastePlain}},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.set);
        const std::vector<FactorialReportItem> items = FactorialReportItems(k.set, k.notes, k.picture, k.text);
        std::vector<int> codes;
        for (const FactorialReportItem& item : items)
            codes.push_back(item.pasteCode);
        EXPECT_EQ(codes, k.codes);
    }
    const std::vector<FactorialReportItem> both = FactorialReportItems(3, notes, false, "");
    // Stops the test here on a wrong size, before both[1] is read.
    ASSERT_EQ(both.size(), 2u);
    EXPECT_EQ(both[0].text, "Analyse en composantes principales");
    EXPECT_EQ(both[1].text, "Variables : x1, x2, x3.");
}

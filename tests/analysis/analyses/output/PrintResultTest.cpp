#include "analysis/analyses/output/PrintResult.h"

#include "analysis/tabulation/ResultTable.h"
#include "analysis/tabulation/windows/AnalysisWindow.h"
#include "core/Service.h"
#include "tests/analysis/analyses/means/MeansFixture.h"
#include "tests/analysis/analyses/output/OutputTools.h"
#include "tests/analysis/document/PdfPrintSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

using namespace quorin;

namespace
{

class PrintResultTest : public MeansFixture
{
protected:
    void SetUp() override
    {
        MeansFixture::SetUp();
        q = AddQuestion({.type = 1, .name = "AVIS", .categories = "Satisfait;Mecontent;Indifferent", .categoryCount = 3});
        Open();
        for (int i = 0; i < 12; ++i)
            Append({{static_cast<unsigned char>(i % 3 + 1)}});
        doc.selection.countsValid = false;
        output = testsupport::PerTestOutput("print");
        std::filesystem::remove_all(output);
        std::filesystem::create_directories(output);
        ThePrintSetup() = PrintSetup{};
    }
    void TearDown() override
    {
        FreeResultTable();
        MeansFixture::TearDown();
    }

    int q = -1;
    std::filesystem::path output;
    PdfPrintDialog dialog;
    ScopedService<PrintDialog> dialogInstalled{&dialog};
};

} // namespace

TEST_F(PrintResultTest, TheCurrentTableIsPrintedOnOnePageWithItsTitleAndCells)
{
    if (!outputtools::HasTool("pdftotext") || !outputtools::HasTool("pdfinfo"))
        GTEST_FAIL() << "poppler-utils is a test dependency";
    ASSERT_EQ(1, PrepareAnalysisTable(q, 1));
    const ResultTable* t = CurrentResult();
    ASSERT_NE(nullptr, t);
    dialog.output = (output / "tableau.pdf").string();
    ASSERT_EQ(1, PrintCurrentResult());
    const std::string info = outputtools::RunAndRead("pdfinfo '" + dialog.output + "'", output / "info.txt");
    const std::size_t pages = info.find("Pages:");
    ASSERT_NE(std::string::npos, pages) << info;
    EXPECT_EQ(1, std::atoi(info.c_str() + pages + 6)) << info;
    const std::string text = outputtools::RunAndRead("pdftotext -layout '" + dialog.output + "' -", output / "page.txt");
    EXPECT_NE(std::string::npos, text.find("Le Quorin")) << text;
    std::size_t at = 0;
    for (const char* cell : {"Satisfait", "Mecontent", "Indifferent"})
    {
        const std::size_t found = text.find(cell, at);
        ASSERT_NE(std::string::npos, found) << cell << " in\n" << text;
        at = found;
    }
    EXPECT_NE(std::string::npos, text.find(Utf8(t->Title.substr(0, t->Title.find('\r'))))) << text;
}

// With "Commentaires" the page holds the result's title lines above the
// table (whose corner shows them as well) and, at the bottom, the
// commentary the window shows under the table.
TEST_F(PrintResultTest, WithTheCommentsThePageHoldsTheTitleLinesAndTheCommentary)
{
    if (!outputtools::HasTool("pdftotext"))
        GTEST_FAIL() << "poppler-utils is a test dependency";
    doc.Question(q).Libelle.Set("Votre avis sur le service");
    ASSERT_EQ(1, PrepareAnalysisTable(q, 1));
    ResultTable* t = CurrentResult();
    ASSERT_NE(nullptr, t);
    ASSERT_NE(std::string::npos, t->Title.find("Votre avis sur le service")) << Utf8(t->Title);
    // The commentary as the legend dialog leaves it ("Ne plus modifier").
    t->Notes = "Les avis se partagent en trois tiers.\r\n";
    t->TextsFrozen = true;
    const std::string words = "Les avis se partagent en trois tiers.";
    for (const bool comments : {true, false})
    {
        SCOPED_TRACE(comments);
        // The table alone: the chart's title band would show the label too.
        ThePrintSetup().options = PrintTable | (comments ? PrintComments : 0u);
        dialog.output = (output / (comments ? "commentaires.pdf" : "sans.pdf")).string();
        ASSERT_EQ(1, PrintCurrentResult());
        const std::string text = outputtools::RunAndRead("pdftotext '" + dialog.output + "' -", output / "page.txt");
        // The table's corner shows its title too.
        std::size_t labels = 0;
        for (std::size_t at = text.find("Votre avis"); at != std::string::npos; at = text.find("Votre avis", at + 1))
            ++labels;
        EXPECT_EQ(comments ? 2u : 1u, labels) << text;
        EXPECT_EQ(comments, text.find(words) != std::string::npos) << words << " in\n" << text;
        ASSERT_TRUE(text.find("Satisfait") != std::string::npos) << text;
    }
}

TEST_F(PrintResultTest, WithoutAResultOrWhenCancelledNothingIsPrinted)
{
    dialog.output = (output / "rien.pdf").string();
    EXPECT_EQ(0, PrintCurrentResult());
    EXPECT_FALSE(std::filesystem::exists(dialog.output));
}

TEST_F(PrintResultTest, AFailedJobSaysSoAndLeavesNoFile)
{
    ASSERT_EQ(1, PrepareAnalysisTable(q, 1));
    dialog.output = (output / "absent" / "tableau.pdf").string();
    EXPECT_EQ(-1, PrintCurrentResult());
    EXPECT_FALSE(std::filesystem::exists(dialog.output));
    ASSERT_EQ(1u, messages.shown.size());
    EXPECT_EQ("L'impression a échoué.", Utf8(messages.shown[0]));
}

TEST_F(PrintResultTest, TheRetroSizePutsTheTableInTheSquareAtTheTop)
{
    ASSERT_EQ(1, PrepareAnalysisTable(q, 1));
    auto bitmap = platform::Bitmap::Create(4000, 6000);
    auto dc = platform::DeviceContext::CreateForBitmap(bitmap);
    const platform::Rect area = ComputePrintArea({0, 0, 4000, 6000}, PrintTable);
    const ContentBoxes boxes = LayOutPrintPage(*dc, area, PrintTable, 3.0, 100);
    EXPECT_EQ(4000, boxes.table.right);
    EXPECT_LE(boxes.table.bottom, 4000);
}

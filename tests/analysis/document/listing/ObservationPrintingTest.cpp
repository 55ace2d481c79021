#include "tests/analysis/document/DocumentTestSupport.h"
#include "tests/analysis/document/PdfPrintSupport.h"

#include "analysis/document/answers/AnswerFiles.h"
#include "analysis/document/listing/ObservationPrinting.h"
#include "core/Service.h"

#include <filesystem>
#include <set>

using namespace quorin;

class ObservationPrintingTest : public DocumentFixture
{
protected:
    void TwoObservations()
    {
        AddQuestion({.type = 1, .name = "SEXE", .categories = "Homme;Femme", .categoryCount = 2});
        AddQuestion({.type = 1, .name = "REGION", .categories = "Nord;Sud", .categoryCount = 2});
        Open();
        AppendObservation({1, 2});
        AppendObservation({2, 1});
        PrepareObservations(doc);
    }
    std::set<std::string> FolderNames() const
    {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            names.insert(entry.path().filename().string());
        return names;
    }
};

// Each observation a card: its number, then each question's name and answer,
// in the order of the observations; a file of that name from before is replaced.
TEST_F(ObservationPrintingTest, EachObservationIsACardOfItsAnswers)
{
    TwoObservations();
    const std::string path = Path("observations.txt");
    WriteFile(path, "before");
    ASSERT_TRUE(WriteObservationsText(doc, path));
    const std::string text = ReadFile(path);
    EXPECT_EQ(text.find("before"), std::string::npos) << text;
    const std::size_t first = text.find("Observation n\xB0 : 1"), second = text.find("Observation n\xB0 : 2");
    ASSERT_NE(first, std::string::npos) << text;
    ASSERT_NE(second, std::string::npos) << text;
    EXPECT_LT(first, second);
    for (const char* answer : {"SEXE", "REGION", "Homme", "Sud"})
        EXPECT_NE(text.substr(first, second - first).find(answer), std::string::npos) << answer << " in\n" << text;
    for (const char* answer : {"Femme", "Nord"})
        EXPECT_NE(text.find(answer, second), std::string::npos) << answer << " in\n" << text;
}

// Where the layout program is missing, the observations print through the
// program's own printing: the print question, then pages; nothing is left
// in the survey's folder.
TEST_F(ObservationPrintingTest, TheObservationsPrintThroughTheProgramsOwnPrinting)
{
    TwoObservations();
    PdfPrintDialog dialog;
    dialog.output = Path("observations.pdf");
    ScopedService<PrintDialog> installed{&dialog};
    std::set<std::string> before = FolderNames();
    ASSERT_TRUE(PrintObservationsText(doc));
    EXPECT_GE(CountPdfPages(dialog.output), 1);
    before.insert("observations.pdf");
    EXPECT_EQ(FolderNames(), before);
}

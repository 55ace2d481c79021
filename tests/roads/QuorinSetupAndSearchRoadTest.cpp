#include "tests/roads/QuorinRoad.h"

#include <filesystem>

namespace roads
{
namespace
{

class QuorinSetupAndSearchRoad : public QuorinRoad
{
};

} // namespace

// The questionnaire stage, "Fichier" > "Mise en page du questionnaire..."
// (its letter m) with no layout program installed: the program's own page
// setup opens; OK writes the questionnaire's print settings file beside it.
TEST_P(QuorinSetupAndSearchRoad, ThePageSetupWritesTheQuestionnairesPrintSettings)
{
    const std::string prn = surveyFolder + "/enquete.prn";
    ASSERT_FALSE(std::filesystem::exists(prn));
    const unsigned long main = StartAtStage("ctrl+1");
    ASSERT_NE(main, 0u);
    ASSERT_TRUE(session->Activate(main));
    ASSERT_TRUE(session->Keys("alt+f"));
    ASSERT_TRUE(session->Keys("m"));
    ASSERT_NE(ActivateWhenShown("^Mise en page du questionnaire$"), 0u) << ReadWholeFile(root + "/quorin.log");
    Shoot("page-setup");
    ASSERT_TRUE(session->Keys("Return"));
    EXPECT_TRUE(session->WaitWindowGone("^Mise en page du questionnaire$"));
    const bool written = WaitUntil([&] { return std::filesystem::exists(prn); }, "the print settings written");
    ASSERT_TRUE(written);
    const std::string settings = ReadWholeFile(prn);
    for (const char* line : {"[Polices]", "NomPoliceTitre=Times New Roman", "[Disposition]", "NbColonnes=2",
                             "[Zones]", "TypeCases=2"})
        EXPECT_NE(std::string::npos, settings.find(line)) << line << " in\n" << settings;
    ASSERT_TRUE(session->Activate(main));
    ASSERT_TRUE(session->Keys("ctrl+q"));
    ExpectExitWithoutLock();
}

// The entry stage, "Saisir" > "Chercher des observations..." (its fourth
// row, offered since the sample has answers): a text typed and "Chercher"
// list the observations that hold it; Escape closes the listing, and the
// survey's files are as they were.
TEST_P(QuorinSetupAndSearchRoad, TheSearchOfObservationsListsWhatItFound)
{
    const unsigned long main = StartAtStage("ctrl+2");
    ASSERT_NE(main, 0u);
    ASSERT_TRUE(session->Activate(main));
    // Alt and the letter take the menu's title, Down opens it on its first
    // row; three more rows down is the search.
    ASSERT_TRUE(session->Keys("alt+a"));
    for (int k = 0; k < 4; k++)
        ASSERT_TRUE(session->Keys("Down"));
    ASSERT_TRUE(session->Keys("Return"));
    ASSERT_NE(ActivateWhenShown("^Chercher des observations$"), 0u) << ReadWholeFile(root + "/quorin.log");
    ASSERT_TRUE(session->Type("e"));
    Shoot("search");
    ASSERT_TRUE(session->Keys("Return"));
    ASSERT_NE(ActivateWhenShown("^Caract.*riser des observations$"), 0u) << ReadWholeFile(root + "/quorin.log");
    Shoot("found");
    ASSERT_TRUE(session->Keys("Escape"));
    EXPECT_TRUE(session->WaitWindowGone("^Caract.*riser des observations$"));
    ASSERT_TRUE(session->Activate(main));
    ASSERT_TRUE(session->Keys("ctrl+q"));
    ExpectCleanEnd();
}

INSTANTIATE_TEST_SUITE_P(Quorin, QuorinSetupAndSearchRoad, ::testing::Values(false), RoadName);

} // namespace roads

#include "tests/roads/QuorinRoad.h"
#include "tests/roads/RoadScreenshot.h"

#include "survey/files/DBase.h"

#include <filesystem>
#include <fstream>
#include <thread>

namespace roads
{
namespace
{

// The text-analysis side panel's "Créer les variables lexicales" in its
// template's units (420 x 300).
constexpr int VariablesUnitsX = 107, VariablesUnitsY = 212;
constexpr const char* OfferTitle = "^Cr.*er les principales variables lexicales$";

// Three French answers; "enfant" is the noun and the lemma cited most.
constexpr const char* Answers = "Les enfants chantaient une chanson\r\n\r\nLe chat mange une souris\r\n\r\n"
                                "Les enfants mangent\r\n";

class QuorinLexicalVariablesRoad : public QuorinRoad
{
};

} // namespace

// A French text imported from the start screen; the side panel's "Créer les
// variables lexicales" with "Variables fermées" ticked besides the options
// as they are: the program's own lemmatiser makes the lemmatised text, the
// texts of the categories and the closed variables of the most cited words.
// The survey opened again holds them filled, and the flat table of the last
// one (the lemmas cited most) counts "enfant" and "manger" in two answers.
TEST_P(QuorinLexicalVariablesRoad, TheSidePanelMakesTheMainLexicalVariablesOfAFrenchText)
{
    const std::string folder = root + "/corpus";
    const std::string text = folder + "/avis.txt";
    unsigned long main = StartOnImportedText(text, Answers, false);
    ASSERT_NE(main, 0u);

    WindowBox panel;
    ASSERT_NE(FindHomePanel(panel), 0u) << "no text-analysis side panel";
    ASSERT_TRUE(ClickInPanel(panel, VariablesUnitsX, VariablesUnitsY));
    ASSERT_NE(ActivateWhenShown(OfferTitle), 0u);
    // The focus starts on "Texte lemmatisé"; the fourth box is "Variables fermées".
    for (const char* key : {"Tab", "Tab", "Tab", "space"})
        ASSERT_TRUE(session->Keys(key));
    Shoot("main-variables-options");
    ASSERT_TRUE(session->Keys("Return"));
    ASSERT_NE(ActivateWhenShown("^Quorin$", 30000), 0u) << "no message naming the variables made";
    Shoot("main-variables-made");
    ASSERT_TRUE(session->Keys("Return"));
    ASSERT_TRUE(session->WaitWindowGone("^Quorin$"));
    ASSERT_TRUE(session->Activate(main));
    ASSERT_TRUE(session->Keys("ctrl+q"));
    ASSERT_EQ(quorin.WaitForExit(RoadWait(20000)), 0) << ReadWholeFile(root + "/quorin.log");

    {
        DBase survey(File((folder + "/avis.que").c_str()), "avis");
        ASSERT_TRUE(survey.Open(0, false, nullptr));
        std::vector<std::string> names;
        for (int q = 0; q < survey.GetQuestionCount(); ++q)
            names.emplace_back(survey.GetQuestion(q)->GetName().GetText());
        const std::vector<std::string> texts = {"TEXTE", "TEXTE_LC", "TEXTE_L", "TEXTE_VERBES", "TEXTE_NOMS",
                                                "TEXTE_ADJECTIFS", "TEXTE_INCONNUS"};
        ASSERT_GT(names.size(), texts.size());
        EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 7), texts);
        EXPECT_EQ(names.back(), "TEXTE_50MOTS");
        EXPECT_EQ(survey.GetRecordCount(), 3);
    }
    const std::string written = ReadWholeFile(folder + "/avis.ouv");
    EXPECT_NE(written.find("le_G enfant_N chanter_V"), std::string::npos) << written;
    EXPECT_NE(written.find("le enfant manger"), std::string::npos) << written;

    ASSERT_TRUE(StartQuorin({folder + "/avis.que"}));
    main = WaitForMainWindow();
    ASSERT_NE(main, 0u) << ReadWholeFile(root + "/quorin.log");
    ASSERT_TRUE(ShowAnalysisTab()) << "no home panel";
    const unsigned long table = ChooseFlatTable(main, "End");
    ASSERT_NE(table, 0u);
    Shoot("flat-table");
    const std::string shown = ExportShownTable(table, "flat.txt");
    EXPECT_NE(shown.find("TEXTE_50MOTS"), std::string::npos) << shown;
    // "enfant" in the first and third answers, "manger" in the second and third, of 3.
    EXPECT_NE(shown.find("\r\nenfant\t2\t66,7%\r\n"), std::string::npos) << shown;
    EXPECT_NE(shown.find("\r\nmanger\t2\t66,7%\r\n"), std::string::npos) << shown;
    EXPECT_NE(shown.find("\r\nchanson\t1\t33,3%\r\n"), std::string::npos) << shown;
    EXPECT_NE(shown.find("TOTAL OBS.\t3"), std::string::npos) << shown;

    ASSERT_TRUE(session->Activate(main));
    ASSERT_TRUE(session->Keys("ctrl+q"));
    EXPECT_EQ(quorin.WaitForExit(RoadWait(20000)), 0) << ReadWholeFile(root + "/quorin.log");
    EXPECT_FALSE(std::filesystem::exists(folder + "/avis.lck"));
    EXPECT_EQ(ReadWholeFile(text), Answers) << "the text itself is left as it was";
}

INSTANTIATE_TEST_SUITE_P(Quorin, QuorinLexicalVariablesRoad, ::testing::Values(false), RoadName);

} // namespace roads

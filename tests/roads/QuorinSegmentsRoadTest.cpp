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

// Places on the screen (1600 x 1000, no window manager): the text-analysis
// side panel's "Segments répétés" in its template's units (420 x 300).
constexpr int SegmentsUnitsX = 257, SegmentsUnitsY = 98;
// The lexical result window fills the main window: its "Options..".
constexpr int ResultOptionsX = 153, ResultOptionsY = 60;
// The segments' window (420 x 276 units) "Recoder (relier)", counted from
// the window's left and bottom edges (a caption takes room at the top).
constexpr int RecodeX = 288, RecodeFromBottom = 15;

// Six answers sharing "prix trop élevé" (Windows-1252, as the import reads it).
constexpr const char* Answers = "un prix trop \xE9lev\xE9\r\n\r\ndeux prix trop \xE9lev\xE9\r\n\r\ntrois prix trop "
                                "\xE9lev\xE9\r\n\r\nquatre prix trop \xE9lev\xE9\r\n\r\ncinq prix trop \xE9lev\xE9\r\n"
                                "\r\nsix prix trop \xE9lev\xE9 et trop cher\r\n";

class QuorinSegmentsRoad : public QuorinRoad
{
protected:
    [[nodiscard]] bool ClickAndWait(int x, int y) { return session->ClickAndAnswer(x, y); }
    // A point given in the template's units from the window's left and bottom edges.
    [[nodiscard]] bool ClickFromBottom(unsigned long window, int unitsWide, int unitsX, int unitsFromBottom)
    {
        WindowBox box;
        if (!session->GetWindowBox(window, box))
            return false;
        const int x = unitsX * box.width / unitsWide;
        const int y = box.height - unitsFromBottom * box.width / unitsWide * 13 / 10;
        const bool clicked = session->ClickInWindowAndAnswer(window, x, y);
        return clicked;
    }
};

} // namespace

// A text of six answers imported from the start screen with its main
// lexical variables; the side panel's
// "Segments répétés" with its options as they are, the lexical result
// window's "Options.." leading to the search options and the segments'
// window, and its "Recoder (relier)": a new text variable TEXTE_R whose
// answers hold the segment as one word, and the text workshop opened on it.
TEST_P(QuorinSegmentsRoad, RecodeLinkedMakesAVariableWithTheSegmentsLinked)
{
    const std::string folder = root + "/corpus";
    const std::string text = folder + "/avis.txt";
    const unsigned long main = StartOnImportedText(text, Answers, true);
    ASSERT_NE(main, 0u);

    WindowBox panel;
    ASSERT_NE(FindHomePanel(panel), 0u) << "no text-analysis side panel";
    Shoot("text-panel");
    ASSERT_TRUE(ClickInPanel(panel, SegmentsUnitsX, SegmentsUnitsY));
    // "Segments répétés": the options as they are (tool words kept).
    ASSERT_NE(ActivateWhenShown("^Segments r.*p.*t.*s$"), 0u);
    Shoot("segments-options");
    ASSERT_TRUE(session->Keys("Return"));
    const unsigned long results = ActivateWhenShown("^R.*sultat de l'analyse lexicale");
    ASSERT_NE(results, 0u);
    (void)session->WaitScreenStill();
    Shoot("lexical-results");
    ASSERT_TRUE(ClickAndWait(ResultOptionsX, ResultOptionsY));
    ASSERT_NE(ActivateWhenShown("^Options de recherche des expressions r"), 0u);
    Shoot("search-options");
    ASSERT_TRUE(session->Keys("Return"));
    const unsigned long segments = ActivateWhenShown("^Segments r.*p.*t.*s$");
    ASSERT_NE(segments, 0u);
    (void)session->WaitScreenStill();
    Shoot("segments-window");
    ASSERT_TRUE(ClickFromBottom(segments, 420, RecodeX, RecodeFromBottom));
    ASSERT_TRUE(session->WaitWindowGone("^Segments r.*p.*t.*s$"));
    // The text workshop studies the new variable.
    ASSERT_NE(session->FindWindow("TEXTE_R", 15000), 0u) << ReadWholeFile(root + "/quorin.log");
    Shoot("workshop");

    ASSERT_TRUE(session->Activate(main));
    ASSERT_TRUE(session->Keys("ctrl+q"));
    EXPECT_EQ(quorin.WaitForExit(RoadWait(20000)), 0) << ReadWholeFile(root + "/quorin.log");
    EXPECT_FALSE(std::filesystem::exists(folder + "/avis.lck"));
    // Read back from the files: the new variable and its answers.
    DBase survey(File((folder + "/avis.que").c_str()), "avis");
    ASSERT_TRUE(survey.Open(0, false, nullptr));
    std::vector<std::string> names;
    for (int q = 0; q < survey.GetQuestionCount(); ++q)
        names.emplace_back(survey.GetQuestion(q)->GetName().GetText());
    EXPECT_EQ(names, (std::vector<std::string>{"TEXTE", "TEXTE_LC", "TEXTE_L", "TEXTE_VERBES", "TEXTE_NOMS",
                                               "TEXTE_ADJECTIFS", "TEXTE_INCONNUS", "TEXTE_R"}));
    EXPECT_EQ(survey.GetRecordCount(), 6);
    const std::string texts = ReadWholeFile(folder + "/avis.ouv");
    // The first observation's texts, one a variable: the answer, the
    // lemmatiser's categorised text, the lemmatised one, the verbs, the
    // nouns, no adjective nor unknown word, the segment linked.
    EXPECT_EQ(texts.substr(0, texts.find('*') + 1),
              "un prix trop \xE9lev\xE9|un_G prix_N trop_G \xE9lever_V|un prix trop \xE9lever|\xE9lever|prix|||"
              "un prix_trop_\xE9lev\xE9*");
    EXPECT_NE(texts.find("un prix_trop_\xE9lev\xE9"), std::string::npos) << texts;
    EXPECT_NE(texts.find("six prix_trop_\xE9lev\xE9 et trop cher"), std::string::npos) << texts;
    EXPECT_NE(texts.find("six prix trop \xE9lev\xE9 et trop cher"), std::string::npos) << "the question's own answers stay";
    EXPECT_EQ(ReadWholeFile(text), Answers) << "the text itself is left as it was";
}

INSTANTIATE_TEST_SUITE_P(Quorin, QuorinSegmentsRoad, ::testing::Values(false), RoadName);

} // namespace roads

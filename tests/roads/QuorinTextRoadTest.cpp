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

// Places on the screen (1600 x 1000, no window manager): the "Fichier" menu and its "Faire une sauvegarde /
// Exporter..."; in "Enregistrer sous...", the radio "Convertir l'enquête
// pour :", its list's arrow and the list's "Méthode Alceste"; in "Créer un
// fichier pour ALCESTE", the first context variable; a button of the
// text-analysis side panel ("Atelier lexical").
constexpr int FileMenuX = 31, FileMenuY = 31, SaveAsItemX = 112, SaveAsItemY = 132;
constexpr int ConvertX = 572, ConvertY = 469, ConvertKindX = 1020, ConvertKindY = 469;
constexpr int AlcesteX = 828, AlcesteY = 513;
constexpr int FirstContextX = 629, FirstContextY = 395;
constexpr int WorkshopX = 597, WorkshopY = 351;
constexpr unsigned long PanelLabel = 0x431245; // the panel look's label colour

constexpr const char* Interviews = "Le ciel est bleu.\r\n\r\nLa nuit tombe.\r\nLe jour revient.\r\n";

class QuorinTextRoad : public QuorinRoad
{
protected:
    [[nodiscard]] bool ClickAndWait(int x, int y) { return session->ClickAndAnswer(x, y); }
};

} // namespace

// With no survey open, the start screen's "Texte à analyser": "Un texte à
// analyser", the text file typed in the file dialog, "Les textes sont
// annotés", "Paragraphe", the names confirmed, the offer of the main lexical
// variables declined. The new survey is written
// beside the text (three observations of TEXTE, read back) and opens with the
// text-analysis side panel. "Faire une sauvegarde / Exporter...", "Convertir
// l'enquête pour :" "Méthode Alceste", the text as context, then the file's
// name: the file holds the three texts, numbered, each with its context.
TEST_P(QuorinTextRoad, ATextToAnalyseBecomesASurveyWhoseTextsAreExportedForAlceste)
{
    const std::string folder = root + "/corpus";
    const std::string text = folder + "/entretiens.txt";
    const unsigned long main = StartOnImportedText(text, Interviews, false);
    ASSERT_NE(main, 0u);
    {
        DBase survey(File((folder + "/entretiens.que").c_str()), "entretiens");
        ASSERT_TRUE(survey.Open(0, false, nullptr));
        ASSERT_EQ(survey.GetQuestionCount(), 1) << "the offer declined adds no variable";
        EXPECT_EQ(std::string(survey.GetQuestion(0)->GetName().GetText()), "TEXTE");
        EXPECT_EQ(survey.GetRecordCount(), 3);
    }
    // The text-analysis side panel: its "Atelier lexical" button, drawn by the
    // panel in its look, shows its label in the middle of the main window,
    // where the home panel has none.
    long panel = 0;
    (void)WaitUntil(
        [&]
        {
            panel = CountScreenPixels(session->GetDisplayName(), WorkshopX - 60, WorkshopY - 8, 120, 16, PanelLabel);
            return panel >= 150;
        },
        "the side panel's workshop button", 5000);
    Shoot("text-panel");
    EXPECT_GE(panel, 150) << "no text-analysis side panel";

    ASSERT_TRUE(ClickAndWait(FileMenuX, FileMenuY));
    ASSERT_TRUE(ClickAndWait(SaveAsItemX, SaveAsItemY));
    ASSERT_NE(ActivateWhenShown("^Enregistrer sous"), 0u);
    ASSERT_TRUE(ClickAndWait(ConvertX, ConvertY));
    ASSERT_TRUE(ClickAndWait(ConvertKindX, ConvertKindY));
    Shoot("conversions");
    ASSERT_TRUE(ClickAndWait(AlcesteX, AlcesteY));
    ASSERT_TRUE(session->Keys("Return"));
    ASSERT_NE(ActivateWhenShown("^Cr.*er un fichier pour ALCESTE$"), 0u);
    ASSERT_TRUE(ClickAndWait(FirstContextX, FirstContextY));
    Shoot("alceste-options");
    ASSERT_TRUE(session->Keys("Return"));
    ASSERT_NE(ActivateWhenShown("^Nommer le fichier Alceste$"), 0u);
    const std::string exported = folder + "/pour-alceste.txt";
    ASSERT_TRUE(session->Type(exported));
    ASSERT_TRUE(session->Keys("Return"));
    ASSERT_TRUE(WaitForSettledFile(exported));
    ASSERT_TRUE(session->WaitWindowGone("^Nommer le fichier Alceste$"));
    const std::string expected = "0001 *Le ciel est bleu.\r\nLe ciel est bleu.\r\n\r\n0002 *La nuit tombe.\r\nLa nuit tombe."
                                 "\r\n\r\n0003 *Le jour revient.\r\nLe jour revient.";
    std::string written;
    (void)WaitUntil([&] { return (written = ReadWholeFile(exported)) == expected; }, "the exported text", 5000);
    EXPECT_EQ(written, expected);

    ASSERT_TRUE(session->Activate(main));
    ASSERT_TRUE(session->Keys("ctrl+q"));
    ExpectCleanEnd();
    EXPECT_FALSE(std::filesystem::exists(folder + "/entretiens.lck"));
    EXPECT_EQ(ReadWholeFile(text), Interviews) << "the text itself is left as it was";
}

INSTANTIATE_TEST_SUITE_P(Quorin, QuorinTextRoad, ::testing::Values(false), RoadName);

} // namespace roads

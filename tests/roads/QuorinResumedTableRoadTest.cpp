#include "tests/roads/QuorinRoad.h"

#include <chrono>
#include <filesystem>
#include <thread>

namespace roads
{
namespace
{

// In the home panel's analysis tab (template units): "Analyse des données".
constexpr int DataAnalysisX = 107, DataAnalysisY = 127;
// In the analysis window: "Valeurs" and "Supprimer".
constexpr int ValuesX = 33, ValuesY = 35;
constexpr int DeleteX = 340, DeleteY = 35;
// In "Supprimer des lignes / colonnes": the list's first line and the lines' height.
constexpr int FirstElementX = 60, FirstElementY = 66, ElementHeight = 13;
// The main window's "Gérer" menu and its item "Exporter les réponses...".
constexpr int ManageMenuX = 225, ManageMenuY = 31, ExportItemX = 280, ExportItemY = 70;

constexpr const char* CrossTitle = "^TABLEAU CROISE : ";

class QuorinResumedTableRoad : public QuorinRoad
{
protected:
    [[nodiscard]] bool ClickAndWait(unsigned long window, int x, int y, int milliseconds = 500)
    {
        const bool clicked = session->ClickInWindow(window, x, y);
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
        return clicked;
    }

    // The shown table exported through "Gérer" > "Exporter les réponses..."
    // into a file of the road's folder; its text ("" when none came).
    std::string ExportShownTable(unsigned long main, const std::string& name)
    {
        const std::string path = root + "/" + name;
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
        if (!session->Activate(main) || !ClickAndWait(main, ManageMenuX, ManageMenuY) ||
            !ClickAndWait(main, ExportItemX, ExportItemY))
            return "";
        if (ActivateWhenShown("^Enregistrer|^Exporter") == 0)
            return "";
        Shoot("export-" + name);
        if (!session->Type(path) || !session->Keys("Return") || !WaitForFile(path))
            return "";
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        return ReadWholeFile(path);
    }
};

} // namespace

// The sample survey: the analysis stage's "Analyse des données", "Tableaux
// croisés" (command 64) programs region x sexe and "Analyser" shows it;
// "Valeurs..." sets row percentages and "Supprimer" takes two rows away.
// Then "Reprendre une analyse..." (command 84, Ctrl+A) runs the entry again:
// the table comes back whole with its row percentages, its exported text
// equal to that of a fresh table of the same choices.
TEST_P(QuorinResumedTableRoad, ACrossTableResumedFromTheHistoryIsTheFreshTableWithItsValues)
{
    ASSERT_TRUE(StartQuorin({surveyFolder + "/enquete.que"}));
    const unsigned long main = WaitForMainWindow();
    ASSERT_NE(main, 0u) << ReadWholeFile(root + "/quorin.log");
    WindowBox panel;
    ASSERT_NE(FindHomePanel(panel), 0u) << "no home panel";
    unsigned long chooser = 0;
    for (int attempt = 0; attempt < 5 && chooser == 0; ++attempt)
    {
        ASSERT_TRUE(ShowAnalysisTab());
        std::this_thread::sleep_for(std::chrono::milliseconds(500 + 500 * attempt));
        ASSERT_TRUE(ClickInPanel(panel, DataAnalysisX, DataAnalysisY));
        chooser = session->FindWindow("^Analyse des donn", 5000);
    }
    ASSERT_NE(chooser, 0u) << ReadWholeFile(root + "/quorin.log");
    ASSERT_TRUE(session->Activate(chooser));
    Shoot("data-analysis");
    // "Tableaux de bord" has the focus, "Tableaux croisés" is next.
    ASSERT_TRUE(session->Keys("Tab space"));
    unsigned long program = ActivateWhenShown("^Programmer des tris crois");
    ASSERT_NE(program, 0u);
    // V1: the second question (region), V2: the first (sexe).
    ASSERT_TRUE(session->Keys("Tab Down Down Tab Down"));
    Shoot("cross-pair");
    ASSERT_TRUE(session->Keys("alt+c"));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    Shoot("cross-list");
    ASSERT_TRUE(session->Keys("alt+a"));
    unsigned long table = ActivateWhenShown(CrossTitle);
    ASSERT_NE(table, 0u) << "no cross table";
    Shoot("cross-table");

    ASSERT_TRUE(ClickAndWait(table, ValuesX, ValuesY));
    ASSERT_NE(ActivateWhenShown("^Valeurs du tableau crois"), 0u);
    ASSERT_TRUE(session->Keys("alt+l"));
    Shoot("row-percentages");
    ASSERT_TRUE(session->Keys("Return"));
    ASSERT_TRUE(session->WaitWindowGone("^Valeurs du tableau crois"));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    Shoot("percentages");
    const std::string shown = ExportShownTable(main, "shown.txt");
    ASSERT_NE(shown.find('%'), std::string::npos) << shown;

    ASSERT_TRUE(session->Activate(table));
    ASSERT_TRUE(ClickAndWait(table, DeleteX, DeleteY));
    const unsigned long removal = ActivateWhenShown("^Supprimer|^Regrouper");
    ASSERT_NE(removal, 0u);
    ASSERT_TRUE(ClickAndWait(removal, FirstElementX, FirstElementY));
    std::string output;
    ASSERT_TRUE(session->XdoTool({"keydown", "ctrl"}, output));
    const bool second = ClickAndWait(removal, FirstElementX, FirstElementY + ElementHeight);
    ASSERT_TRUE(session->XdoTool({"keyup", "ctrl"}, output));
    ASSERT_TRUE(second);
    Shoot("rows-chosen");
    ASSERT_TRUE(session->Keys("Return"));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    Shoot("rows-removed");
    const std::string edited = ExportShownTable(main, "edited.txt");
    EXPECT_NE(edited, shown);

    ASSERT_TRUE(session->Activate(main));
    ASSERT_TRUE(session->Keys("ctrl+a"));
    ASSERT_NE(ActivateWhenShown("^Reprendre une analyse$"), 0u);
    Shoot("history");
    ASSERT_TRUE(session->Keys("Return"));
    ASSERT_TRUE(session->WaitWindowGone("^Reprendre une analyse$"));
    table = ActivateWhenShown(CrossTitle);
    ASSERT_NE(table, 0u) << "the resumed table";
    Shoot("resumed");
    const std::string resumed = ExportShownTable(main, "resumed.txt");
    EXPECT_EQ(resumed, shown);
}

INSTANTIATE_TEST_SUITE_P(Quorin, QuorinResumedTableRoad, ::testing::Values(false),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "openbox" : "bare"; });

} // namespace roads

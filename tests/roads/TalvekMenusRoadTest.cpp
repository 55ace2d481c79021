#include "tests/roads/TalvekRoad.h"
#include "tests/roads/RoadGuard.h"

#include "tests/roads/RoadScreenshot.h"

#include <chrono>
#include <string>
#include <thread>

namespace roads
{
namespace
{

// "Voir les résultats" in the study window (the sample has no view yet: the
// results stage makes its tables view), and the results window's check
// button that leads to the views, 32 pixels from its right edge.
constexpr int ResultsX = 136, ResultsY = 299;
constexpr int LeaveResultsRight = 32, LeaveResultsY = 50;
// In the views' frame, inside the first 800 x 520 pixels (the frame's size
// under the window manager): an empty place of the page, where the text box
// goes, and the corners of the rectangle drawn beside it.
constexpr int EmptyX = 650, EmptyY = 460;
constexpr int BoxX = 450, BoxY = 260;
constexpr int ShapeLeft = 520, ShapeTop = 340, ShapeRight = 600, ShapeBottom = 400;
constexpr unsigned long ShapeGrey = 0xC0C0C0;

class TalvekMenusRoad : public TalvekRoad
{
protected:
    // The menus by their letters, as a user who knows them types them.
    [[nodiscard]] bool Menu(const std::string& keys)
    {
        (void)session->WaitScreenStill();
        const bool typed = session->KeysAndAnswer(keys);
        return typed;
    }

    // The window the menu opened, shot, then closed by Escape.
    void ExpectWindowAndClose(const std::string& title, const std::string& step)
    {
        const unsigned long window = session->FindWindow(title, 10000);
        ASSERT_NE(window, 0u) << "no window " << title << " after " << step << "; "
                              << ReadWholeFile(root + "/talvek.log");
        (void)session->WaitScreenStill();
        Shoot(step);
        ASSERT_TRUE(session->Activate(window));
        ASSERT_TRUE(session->Keys("Escape"));
        ASSERT_TRUE(session->WaitWindowGone(title)) << title << " stays open";
        (void)session->WaitScreenStill();
    }

    // The pixels of a new shape's grey fill where the rectangle was drawn.
    int ShapePixels(unsigned long frame) const
    {
        WindowBox box;
        if (!session->GetWindowBox(frame, box))
            return -1;
        return CountScreenPixels(session->GetDisplayName(), box.x + ShapeLeft, box.y + ShapeTop,
                                 ShapeRight - ShapeLeft, ShapeBottom - ShapeTop, ShapeGrey);
    }

    // A press, a move in steps and a release, at a user's pace.
    [[nodiscard]] bool DragIn(unsigned long window, int x0, int y0, int x1, int y1)
    {
        WindowBox box;
        std::string output;
        // A drag's steps: each move is taken on its own, and nothing shows which one was.
        const auto pause = [] { RoadPause(150); };
        const auto moveTo = [&](int x, int y) {
            const bool moved =
                session->XdoTool({"mousemove", std::to_string(box.x + x), std::to_string(box.y + y)}, output);
            pause();
            return moved;
        };
        if (!session->GetWindowBox(window, box) || !moveTo(x0, y0) || !session->XdoTool({"mousedown", "1"}, output))
            return false;
        pause();
        for (int step = 1; step <= 4; ++step)
            if (!moveTo(x0 + (x1 - x0) * step / 4, y0 + (y1 - y0) * step / 4))
                return false;
        return session->XdoTool({"mouseup", "1"}, output);
    }
};

} // namespace

// The sample study's views, worked from the menus only: "Insertion >
// Légende" places a text box and "Insertion > Formes > Rectangle" draws a
// shape, each selected object's property sheet opens from "Format", Suppr
// deletes the shape and Ctrl+Z brings it back;
// "Outils" opens the reports, the computation wizard and the strata manager,
// "Vues" the views manager. Quitting without saving leaves the study as it was.
TEST_P(TalvekMenusRoad, TheStudyAndViewCommandsAreReachedFromTheMenus)
{
    ASSERT_TRUE(StartTalvek({"enquete.hyp"}));
    const unsigned long study = WaitForStudyWindow();
    ASSERT_NE(study, 0u) << ReadWholeFile(root + "/talvek.log");
    ASSERT_TRUE(ClickIn(study, ResultsX, ResultsY));
    DismissTips();
    const unsigned long results = session->FindWindow(SampleSheetDialogTitle);
    ASSERT_NE(results, 0u) << ReadWholeFile(root + "/talvek.log");
    (void)session->WaitScreenStill();
    WindowBox box;
    ASSERT_TRUE(session->GetWindowBox(results, box));
    ASSERT_TRUE(ClickIn(results, box.width - LeaveResultsRight, LeaveResultsY));
    ASSERT_TRUE(session->WaitWindowGone(SampleSheetDialogTitle));
    const unsigned long frame = session->FindWindow("^talvek");
    ASSERT_NE(frame, 0u) << ReadWholeFile(root + "/talvek.log");
    (void)session->WaitScreenStill();
    ASSERT_TRUE(session->Activate(frame));
    ASSERT_TRUE(ClickIn(frame, EmptyX, EmptyY));
    Shoot("views");

    // A text box: the "Légende" tool, then a click where it goes.
    ASSERT_TRUE(Menu("alt+i"));
    Shoot("insertion-menu");
    ASSERT_TRUE(Menu("l"));
    ASSERT_TRUE(ClickIn(frame, BoxX, BoxY));
    Shoot("text-box");
    ASSERT_TRUE(Menu("alt+m"));
    ASSERT_TRUE(Menu("b"));
    ASSERT_TRUE(Menu("p"));
    ASSERT_NO_FATAL_FAILURE(ExpectWindowAndClose("^Propri.*t.*s des l.*gendes$", "text-box-sheet"));

    // A rectangle, drawn with the tool of "Formes".
    ASSERT_TRUE(Menu("alt+i"));
    ASSERT_TRUE(Menu("f"));
    ASSERT_TRUE(Menu("r"));
    ASSERT_TRUE(DragIn(frame, ShapeLeft, ShapeTop, ShapeRight, ShapeBottom));
    (void)session->WaitScreenStill();
    Shoot("shape");
    ASSERT_TRUE(Menu("alt+m"));
    ASSERT_TRUE(Menu("b"));
    ASSERT_TRUE(Menu("p"));
    ASSERT_NO_FATAL_FAILURE(ExpectWindowAndClose("^Propri.*t.*s des formes$", "shape-sheet"));

    // The keys the Edition menu shows: Suppr deletes the selected shape, Ctrl+Z brings it back.
    const int drawn = ShapePixels(frame);
    EXPECT_GT(drawn, 300) << "no grey rectangle where it was drawn";
    ASSERT_TRUE(Menu("Delete"));
    Shoot("shape-deleted");
    EXPECT_LT(ShapePixels(frame), drawn / 10) << "Suppr left the shape";
    ASSERT_TRUE(Menu("ctrl+z"));
    Shoot("shape-back");
    EXPECT_GT(ShapePixels(frame), drawn / 2) << "Ctrl+Z did not bring the shape back";

    // The study's own dialogs: "Outils" and "Vues".
    const struct
    {
        const char* keys;
        const char* title;
        const char* step;
    } dialogs[] = {
        {"r", "^Rapports$", "reports"},
        {"c", "^(Choix du type de calcul|Calculer|Recalculer|Ex.cuter)", "computation"},
        {"a", "^Gestionnaire de strates$", "strata"},
    };
    for (const auto& dialog : dialogs)
    {
        SCOPED_TRACE(dialog.step);
        ASSERT_TRUE(session->Activate(frame));
        ASSERT_TRUE(Menu("alt+o"));
        ASSERT_TRUE(Menu(dialog.keys));
        ASSERT_NO_FATAL_FAILURE(ExpectWindowAndClose(dialog.title, dialog.step));
    }
    ASSERT_TRUE(session->Activate(frame));
    ASSERT_TRUE(Menu("alt+v"));
    ASSERT_TRUE(Menu("g"));
    ASSERT_NO_FATAL_FAILURE(ExpectWindowAndClose("^Gestionnaire de vues$", "views-manager"));

    // "Fichier > Quitter": the view changed, "Non" leaves the study unsaved.
    ASSERT_TRUE(session->Activate(frame));
    ASSERT_TRUE(Menu("alt+f"));
    ASSERT_TRUE(Menu("q"));
    Shoot("save-question");
    ASSERT_TRUE(talvek.IsRunning()) << "quit without asking";
    ASSERT_TRUE(session->Keys("Tab"));
    ASSERT_TRUE(session->Keys("Return"));
    ExpectCleanExit();
    EXPECT_EQ(DescribeChanges(before, ReadFolder(studyFolder)), "");
}

INSTANTIATE_TEST_SUITE_P(Talvek, TalvekMenusRoad, ::testing::Bool(), RoadName);

} // namespace roads

/*
 * Drives quorin through an X session as a user would, by key strokes and by clicks at fixed
 * points, and judges the run by the windows, clipboard and files it yields. A road begins with
 * SetUp, then one of the StartAt or StartOn methods launches the program and returns the main
 * window's id, which the opening methods take to reach a table or dialog. Printing, exporting and
 * copying work on such a window, and the ExpectCleanEnd methods close the road by comparing the
 * survey folder with the contents held in `before`. The methods share `session`, `root` and
 * `quorin`; an id of 0, false or an empty string tells the caller that a step failed.
 */
#include "tests/roads/QuorinRoad.h"
#include "tests/roads/RoadClipboard.h"
#include "tests/roads/RoadGuard.h"
#include "tests/roads/RoadScreenshot.h"
#include "tests/support/ProcessStacks.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <sstream>

namespace roads
{
namespace
{

// The divisors that turn template units into pixels in ClickInPanel, so panel points hold at
// whatever size the panel is drawn.
constexpr int PanelUnitsWide = 420, PanelUnitsHigh = 300;
// Where the home panel's controls lie, in its template's units: the analysis
// tab and its first action "Dépouillement automatique".
constexpr int AnalysisTabX = 300, AnalysisTabY = 76;
constexpr int AutomaticAnalysisX = 60, AutomaticAnalysisY = 105;
// In the main window of the analysis stage: the "Analyser" menu, the column
// of its items and its item "Tableaux croisés..." (command 64).
constexpr int AnalyseMenuX = 313, AnalyseMenuY = 31, AnalyseItemX = 375;
constexpr int CrossTablesItemX = AnalyseItemX, CrossTablesItemY = 73;
// In "Programmer des tris croisés": the combos V1 and V2 and the height of a
// line of their lists (the first line lies 18 pixels under the combo's
// middle), the buttons "Croiser V1 et V2" and "Analyser".
constexpr int CombosX = 271, FirstComboY = 214, SecondComboY = 243;
constexpr int ComboFirstLine = 18, ComboLine = 13;
constexpr int CrossButtonX = 90, CrossButtonY = 303;
constexpr int AnalyseButtonX = 376, AnalyseButtonY = 407;
// Their lists: sexe, region, loisirs, note, age, revenu.
constexpr int RegionLine = 1, NoteLine = 3;
// In a table's analysis window (3/2 pixels a template unit across, 13/8
// down under a 22-pixel caption): "Permuter", which reads "Axes" on a map.
constexpr int AxesButtonX = 463, AxesButtonY = 35;
// The start screen's "Texte à analyser" (1600 x 1000, no window manager).
constexpr int TextToAnalyseX = 678, TextToAnalyseY = 576;
// The frame the program draws itself around a window (no window manager).
constexpr int FrameCaption = 21, FrameBorder = 2;
// Used both to find the offer and to wait until it has gone, so the two waits speak of the same
// window. The ".*" covers the accented letter whatever bytes it takes in the title.
constexpr const char* MainVariablesTitle = "^Cr.*er les principales variables lexicales$";

std::vector<unsigned long> Ids(const std::string& output)
{
    std::vector<unsigned long> ids;
    std::istringstream in(output);
    unsigned long id = 0;
    // Reading stops at the first word that isn't a number; empty output gives an empty list, which
    // callers take as "nothing found yet".
    while (in >> id)
        ids.push_back(id);
    return ids;
}

} // namespace

void QuorinRoad::SetUp() { PrepareRoad("survey"); }

void QuorinRoad::TearDown() { EndRoad(quorin); }

bool QuorinRoad::StartQuorin(const std::vector<std::string>& arguments, const std::vector<std::string>& extra)
{
    // Leaves the folder with owner rights alone, replacing whatever mode it had. This form throws
    // when the folder is missing, so the road must have been prepared before quorin is started.
    std::filesystem::permissions(root + "/home", std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::replace);
    return Launch(quorin, QUORIN_PROGRAM, arguments, "quorin.log", extra);
}

unsigned long QuorinRoad::WaitForMainWindow() { return session->FindWindow("^Le Quorin", 30000); }

unsigned long QuorinRoad::FindWindowOfBox(const std::string& titlePattern,
                                          const std::function<bool(const WindowBox&)>& fits, const std::string& what,
                                          int milliseconds, WindowBox& box)
{
    // Set from inside the polling lambda and still 0 after a timeout, which is why the result of
    // WaitUntil can be dropped.
    unsigned long found = 0;
    (void)WaitUntil(
        [&]
        {
            std::string output;
            (void)session->XdoTool({"search", "--onlyvisible", "--name", titlePattern}, output);
            // `box` is filled for each candidate before it is judged. When 0 is returned it may
            // hold the box of a window that did not fit, so it has a meaning only with a nonzero
            // id.
            for (const unsigned long id : Ids(output))
                if (session->GetWindowBox(id, box) && fits(box))
                    return (found = id) != 0;
            return false;
        },
        what, milliseconds);
    return found;
}

unsigned long QuorinRoad::FindStartScreen()
{
    WindowBox box;
    // The title alone can't tell this dialog from the main window, so the width decides: 201 to
    // 999 pixels passes, a window spread over the 1600-pixel screen does not.
    return FindWindowOfBox(
        "^Le Quorin$", [](const WindowBox& shown) { return shown.width > 200 && shown.width < 1000; },
        "the start screen", 15000, box);
}

unsigned long QuorinRoad::FindHomePanel(WindowBox& box)
{
    const auto panelShaped = [](const WindowBox& shown)
    {
        // The cast keeps the fraction that integer division would drop, and a height of 0 is
        // divided as 1. At 3/2 by 13/8 pixels a unit, 420 x 300 units come to about 630 x 487, a
        // ratio of 1.29 and so within the limits; the bare unit ratio of 1.4 would not pass.
        const double ratio = static_cast<double>(shown.width) / std::max(shown.height, 1);
        // The title pattern "^$" fits any untitled window, so the least size and the proportions
        // are what single out the panel.
        return shown.width >= 200 && shown.height >= 150 && ratio > 1.2 && ratio < 1.4;
    };
    return FindWindowOfBox("^$", panelShaped, "the home panel", 10000, box);
}

bool QuorinRoad::ClickInPanel(const WindowBox& panel, int unitsX, int unitsY)
{
    // Multiplying before dividing matters in integers: on a panel 630 wide, unit 300 gives 300 *
    // 630 / 420 = 450, whereas 630 / 420 taken first would be 1 and give 300.
    return session->ClickAndAnswer(panel.x + unitsX * panel.width / PanelUnitsWide,
                                   panel.y + unitsY * panel.height / PanelUnitsHigh);
}

bool QuorinRoad::ClickInFrame(unsigned long frame, int x, int y, int button)
{
    WindowBox box;
    if (!session->GetWindowBox(frame, box))
        return false;
    // The box includes the drawn frame, so client point (10, 20) of a window at (100, 50) is
    // clicked at (112, 91).
    return session->ClickAndAnswer(box.x + FrameBorder + x, box.y + FrameCaption + y, button);
}

bool QuorinRoad::ClickAboveBottom(unsigned long frame, int x, int aboveBottom)
{
    WindowBox box;
    // ClickInFrame counts from the client area's top, so caption and lower border both come off
    // the height. In a box 400 high, 15 above the bottom is 400 - 21 - 2 - 15 = 362; with the
    // caption added back the click falls 383 under the box's top, 17 above its end: 15 and the
    // border's 2.
    return session->GetWindowBox(frame, box) &&
           ClickInFrame(frame, x, box.height - FrameCaption - FrameBorder - aboveBottom);
}

bool QuorinRoad::ShowAnalysisTab()
{
    WindowBox panel;
    return FindHomePanel(panel) != 0 && ClickInPanel(panel, AnalysisTabX, AnalysisTabY);
}

unsigned long QuorinRoad::RunAutomaticAnalysis()
{
    WindowBox panel;
    if (FindHomePanel(panel) == 0)
    {
        ADD_FAILURE() << "no home panel";
        return 0;
    }
    Shoot("home-panel");
    // Both clicks use the box measured before the first, so they count on the panel keeping its
    // place and size when the tab changes.
    if (!ClickInPanel(panel, AnalysisTabX, AnalysisTabY) || !ClickInPanel(panel, AutomaticAnalysisX, AutomaticAnalysisY))
        return 0;
    // Its choice dialog, confirmed with its default button (to the screen, summary tables).
    const unsigned long choice = session->FindWindow("pouillement automatique de l", 15000);
    if (choice == 0)
    {
        ADD_FAILURE() << "no choice dialog of the automatic analysis";
        return 0;
    }
    Shoot("automatic-analysis-choice");
    if (!session->Activate(choice) || !session->Keys("Return"))
        return 0;
    // No failure is added here when the results don't show, unlike the two searches above: the
    // caller has to check for 0.
    return session->FindWindow("^RESULTATS", 30000);
}

// Each dialog is waited for and brought to the front before its keys are sent, since keys go to
// whatever has the focus. A failed ASSERT leaves this method but not its caller, which must ask
// for fatal failures itself, as StartOnImportedText does.
void QuorinRoad::ImportTextByParagraphs(const std::string& text, bool takeMainVariables)
{
    ASSERT_TRUE(session->ClickAt(TextToAnalyseX, TextToAnalyseY));
    ASSERT_NE(ActivateWhenShown("^Ouvrir un fichier de donn[^ ]*es$"), 0u);
    // "Un texte à analyser" is chosen.
    ASSERT_TRUE(session->Keys("Return"));
    ASSERT_NE(ActivateWhenShown("^S.*lectionner le fichier de donn"), 0u);
    ASSERT_TRUE(session->Type(text));
    ASSERT_TRUE(session->Keys("Return"));
    ASSERT_NE(ActivateWhenShown("^Formatage des donn"), 0u);
    // "Les textes sont annotés" is chosen.
    ASSERT_TRUE(session->Keys("Return"));
    ASSERT_NE(ActivateWhenShown("^Ouvrir un fichier de donn.*es textuelles$"), 0u);
    ASSERT_TRUE(session->Keys("alt+p"));
    Shoot("text-options");
    ASSERT_TRUE(session->Keys("Return"));
    ASSERT_NE(ActivateWhenShown("^Confirmer la d"), 0u);
    ASSERT_TRUE(session->Keys("Return"));
    // The confirmation must be gone before the next title is sought, so that the Return meant for
    // the offer can't land in this dialog.
    ASSERT_TRUE(session->WaitWindowGone("^Confirmer la d"));
    ASSERT_NE(ActivateWhenShown(MainVariablesTitle), 0u);
    Shoot("main-variables-offer");
    if (!takeMainVariables)
    {
        ASSERT_TRUE(session->Keys("Escape"));
        ASSERT_TRUE(session->WaitWindowGone(MainVariablesTitle));
        return;
    }
    ASSERT_TRUE(session->Keys("Return"));
    // Anchored at both ends, the pattern takes the message box titled "Quorin" and not the main
    // window, whose title begins with "Le Quorin".
    ASSERT_NE(ActivateWhenShown("^Quorin$", 30000), 0u) << "no message naming the variables made";
    Shoot("main-variables-made");
    ASSERT_TRUE(session->Keys("Return"));
    ASSERT_TRUE(session->WaitWindowGone("^Quorin$"));
}

unsigned long QuorinRoad::StartOnImportedText(const std::string& text, const std::string& contents,
                                              bool takeMainVariables)
{
    // The text is written before the launch so that its path exists by the time it is typed into
    // the file dialog. The empty argument list is what brings up the start screen.
    if (!WriteAloneInFolder(text, contents) || !StartQuorin({}))
    {
        ADD_FAILURE() << "quorin not started on " << text;
        return 0;
    }
    const unsigned long main = WaitForMainWindow();
    if (main == 0 || FindStartScreen() == 0)
    {
        ADD_FAILURE() << "no main window with its start screen; " << ReadWholeFile(root + "/quorin.log");
        return 0;
    }
    (void)session->WaitScreenStill();
    Shoot("start-screen");
    ImportTextByParagraphs(text, takeMainVariables);
    // Asks about the whole test so far, so a fatal failure from before the import also ends the
    // start here.
    if (::testing::Test::HasFatalFailure())
        return 0;
    // The survey's lock file serves as the sign that it is open: a text at "a/b.txt" is waited for
    // as "a/b.lck".
    const std::string lock = std::filesystem::path(text).replace_extension(".lck").string();
    if (!WaitForFile(lock))
    {
        ADD_FAILURE() << "the new survey is not open";
        return 0;
    }
    (void)session->WaitScreenStill();
    return main;
}

unsigned long QuorinRoad::ActivateWhenShown(const std::string& title, int milliseconds)
{
    const unsigned long window = session->FindWindow(title, milliseconds);
    // A window that shows but can't be activated is reported like one that never came: both give 0
    // and the same message.
    if (window == 0 || !session->Activate(window))
    {
        ADD_FAILURE() << "no window \"" << title << "\"; " << ReadWholeFile(root + "/quorin.log");
        return 0;
    }
    return window;
}

bool QuorinRoad::CloseByKeys(const std::string& title, const std::string& keys)
{
    for (int attempt = 0; attempt < 3; attempt++)
    {
        // The first search allows 15 seconds for the window to come; later ones allow 1, since by
        // then it has been seen and the question is whether it is still there.
        const unsigned long window = session->FindWindow(title, attempt == 0 ? 15000 : 1000);
        // On the first attempt no window means there was nothing to close, hence false, with no
        // failure added here.
        if (window == 0)
            return attempt > 0; // closed by the keys before, late
        if (!session->Activate(window) || !session->Keys(keys))
            return false;
        if (session->WaitWindowGone(title, 5000))
            return true;
    }
    ADD_FAILURE() << "the window \"" << title << "\" stayed after " << keys << "; " << ReadWholeFile(root + "/quorin.log");
    return false;
}

unsigned long QuorinRoad::OpenRegionByNoteTable(unsigned long main)
{
    return OpenCrossTable(main, RegionLine, NoteLine);
}

unsigned long QuorinRoad::OpenCrossTable(unsigned long main, int rowLine, int columnLine)
{
    // The menu bar of the analysis stage comes with the stage.
    if (!session->Activate(main) || !session->KeysAndAnswer("ctrl+3"))
        return 0;
    if (!ChooseMenuItemAt(main, AnalyseMenuX, AnalyseMenuY, CrossTablesItemX, CrossTablesItemY))
        return 0;
    const unsigned long dialog = ActivateWhenShown("^Programmer des tris crois");
    if (dialog == 0)
        return 0;
    // The first click opens the list, the second takes the line. Region in the first combo is
    // clicked at 214 + 18 + 13 = 245, almost the height of the second combo (243), so the first
    // list must have closed before the second choice begins.
    const auto choose = [&](int comboY, int line)
    {
        return session->ClickInWindowAndAnswer(dialog, CombosX, comboY) &&
               session->ClickInWindowAndAnswer(dialog, CombosX, comboY + ComboFirstLine + ComboLine * line);
    };
    if (!choose(FirstComboY, rowLine) || !choose(SecondComboY, columnLine))
        return 0;
    if (!session->ClickInWindowAndAnswer(dialog, CrossButtonX, CrossButtonY))
        return 0;
    Shoot("cross-tables");
    // No pause is asked for after this click, because the search for the table's window does the
    // waiting.
    if (!session->ClickInWindow(dialog, AnalyseButtonX, AnalyseButtonY))
        return 0;
    const unsigned long table = session->FindWindow("^TABLEAU CROISE");
    if (table == 0 || !session->Activate(table))
    {
        ADD_FAILURE() << "no cross table; " << ReadWholeFile(root + "/quorin.log");
        return 0;
    }
    return table;
}

unsigned long QuorinRoad::StartAtHomePanel(const std::vector<std::string>& extra)
{
    // For callers that don't need the panel's place: the box is filled and dropped.
    WindowBox panel;
    return StartAtHomePanel(panel, extra);
}

unsigned long QuorinRoad::StartAtHomePanel(WindowBox& panel, const std::vector<std::string>& extra)
{
    // Giving the survey file as argument skips the start screen, so the home panel is what to wait
    // for.
    if (!StartQuorin({surveyFolder + "/enquete.que"}, extra))
    {
        ADD_FAILURE() << "quorin not started";
        return 0;
    }
    const unsigned long main = WaitForMainWindow();
    if (main == 0 || FindHomePanel(panel) == 0)
    {
        ADD_FAILURE() << "no main window with its home panel; " << ReadWholeFile(root + "/quorin.log");
        return 0;
    }
    return main;
}

unsigned long QuorinRoad::StartAtStage(const std::string& stageKeys)
{
    const unsigned long main = StartAtHomePanel();
    if (main == 0)
        return 0;
    // The menu bar of the stage comes with the stage.
    if (!session->Activate(main) || !session->KeysAndAnswer(stageKeys))
    {
        ADD_FAILURE() << "no stage " << stageKeys << "; " << ReadWholeFile(root + "/quorin.log");
        return 0;
    }
    return main;
}

unsigned long QuorinRoad::StartAtAnalysisStage() { return StartAtStage("ctrl+3"); }

bool QuorinRoad::ChooseMenuItemAt(unsigned long main, int menuX, int menuY, int itemX, int itemY,
                                  const std::string& step)
{
    if (!session->ClickInWindowAndAnswer(main, menuX, menuY))
        return false;
    // The shot lies between the two clicks because the menu is open only then. Both points are
    // relative to the main window, not to the menu.
    if (!step.empty())
        Shoot(step);
    return session->ClickInWindow(main, itemX, itemY);
}

bool QuorinRoad::ChooseAnalyseItem(unsigned long main, int itemY)
{
    return ChooseMenuItemAt(main, AnalyseMenuX, AnalyseMenuY, AnalyseItemX, itemY, "analyse-menu");
}

unsigned long QuorinRoad::ShowFirstFlatTable(unsigned long main)
{
    unsigned long chooser = 0;
    // The wait for a still screen grows from 1000 to 5000 milliseconds over the five tries, giving
    // a slow stage change more time before each new Ctrl+K.
    for (int attempt = 0; attempt < 5 && chooser == 0; ++attempt)
    {
        if (!ShowAnalysisTab())
        {
            ADD_FAILURE() << "no home panel";
            return 0;
        }
        (void)session->WaitScreenStill(1000 + 1000 * attempt);
        if (!session->Activate(main) || !session->Keys("ctrl+k"))
        {
            ADD_FAILURE() << "no Ctrl+K on the main window";
            return 0;
        }
        chooser = session->FindWindow("^Analyser une variable$", 5000);
    }
    // Return without any other key takes the question the chooser offers at its opening.
    if (chooser == 0 || !session->Activate(chooser) || !session->Keys("Return"))
    {
        ADD_FAILURE() << "no question chooser; " << ReadWholeFile(root + "/quorin.log");
        return 0;
    }
    const unsigned long table = session->FindWindow("^TABLEAU A PLAT : ", 15000);
    if (table == 0)
        ADD_FAILURE() << "no flat table of the first question";
    return table;
}

unsigned long QuorinRoad::OpenQuestionChooser(unsigned long main)
{
    unsigned long chooser = 0;
    for (int attempt = 0; attempt < 3 && chooser == 0; ++attempt)
    {
        // Leaving the loop keeps `chooser` at 0, so a failed key ends in the same failure message
        // as a chooser that never came.
        if (!session->Activate(main) || !session->Keys("ctrl+k"))
            break;
        // The last try waits 15 seconds instead of 5, as no further Ctrl+K would make up for a
        // slow answer.
        chooser = session->FindWindow("^Analyser une variable$", attempt < 2 ? 5000 : 15000);
    }
    if (chooser == 0 || !session->Activate(chooser))
    {
        ADD_FAILURE() << "no question chooser after Ctrl+K; " << ReadWholeFile(root + "/quorin.log");
        return 0;
    }
    return chooser;
}

unsigned long QuorinRoad::ChooseFlatTable(unsigned long main, const std::string& keys)
{
    if (OpenQuestionChooser(main) == 0 || !session->KeysAndAnswer(keys))
        return 0;
    // Shot after the keys and before Return, so the picture shows which question was chosen.
    Shoot("flat-choice");
    if (!session->Keys("Return"))
        return 0;
    return ActivateWhenShown("^TABLEAU A PLAT : ");
}

void QuorinRoad::AskPdfName(unsigned long window)
{
    unsigned long print = 0;
    // Ctrl+P is repeated only while no print question has shown; each try brings the window to the
    // front again so that the key reaches it.
    for (int attempt = 0; attempt < 3 && print == 0; ++attempt)
    {
        ASSERT_TRUE(session->Activate(window));
        ASSERT_TRUE(session->Keys("ctrl+p"));
        print = session->FindWindow("^Imprimer$", 5000);
    }
    ASSERT_NE(print, 0u) << "Ctrl+P asks where to print";
    ASSERT_TRUE(session->Activate(print));
    Shoot("print-question");
    ASSERT_TRUE(session->Keys("Return"));
    ASSERT_NE(ActivateWhenShown("^Imprimer dans un fichier PDF$"), 0u);
}

void QuorinRoad::PrintToPdf(unsigned long window, const std::string& pdf)
{
    // The wrapper is needed because a fatal failure in AskPdfName returns from that method alone;
    // without it the path would be typed into whatever window is in front.
    ASSERT_NO_FATAL_FAILURE(AskPdfName(window));
    std::error_code ignored;
    // With an earlier file of that name gone, the wait below can be met only by a new one. The
    // error code keeps a failed removal from throwing.
    std::filesystem::remove(pdf, ignored);
    ASSERT_TRUE(session->Type(pdf));
    ASSERT_TRUE(session->Keys("Return"));
    ASSERT_TRUE(WaitForSettledFile(pdf)) << "the PDF is not written";
    // The file exists from the job's start: it is whole once its end mark is written.
    const bool whole = WaitUntil(
        [&]
        {
            const std::string bytes = ReadWholeFile(pdf);
            // The last end mark counts, and only blanks and line ends may follow its five
            // characters: "%%EOF" and a newline is whole, while a mark followed by more objects
            // means that writing goes on.
            const std::size_t end = bytes.rfind("%%EOF");
            return end != std::string::npos && bytes.find_first_not_of(" \r\n", end + 5) == std::string::npos;
        },
        "the end mark of " + pdf, 30000);
    EXPECT_TRUE(whole) << "the PDF is not finished";
    // Open at its end, the pattern covers both the print question and the PDF name dialog.
    EXPECT_TRUE(session->WaitWindowGone("^Imprimer"));
}

std::string QuorinRoad::CopyElementsAsText(unsigned long window, const std::string& keys)
{
    if (!session->Activate(window) || !session->Keys("ctrl+shift+c"))
        return "";
    const unsigned long choice = session->FindWindow("^El.*ments .* transf.*rer$", 10000);
    if (choice == 0 || !session->Activate(choice) || !session->Keys(keys))
        return "";
    Shoot("elements");
    if (!session->Keys("Return") || !session->WaitWindowGone("^El.*ments .* transf.*rer$"))
        return "";
    // Assigned within the polling lambda, so it holds the text that ended the wait, or stays empty
    // when the time runs out.
    std::string text;
    (void)WaitUntil([&] { return !(text = ReadClipboardText(session->GetDisplayName())).empty(); },
                    "the copied elements on the clipboard");
    return text;
}

void QuorinRoad::Shoot(const std::string& step)
{
    // The picture is named after the test and the step, so steps within one test need different
    // names to be told apart. A failed shot fails the test but lets the road go on.
    EXPECT_TRUE(session->Screenshot(CurrentTestName() + "." + step)) << step;
}

int QuorinRoad::WindowPixels(unsigned long window, unsigned long rgb) const
{
    WindowBox box;
    if (!session->GetWindowBox(window, box))
        return -1;
    // The pixels are read from the screen and not from the window, so anything lying over it is
    // counted too: bring it to the front first.
    return CountScreenPixels(session->GetDisplayName(), box.x, box.y, box.width, box.height, rgb);
}

std::string QuorinRoad::ListingFromMapAxes(unsigned long table, const std::string& axesTitle)
{
    if (!session->ClickInWindow(table, AxesButtonX, AxesButtonY) || ActivateWhenShown(axesTitle) == 0)
        return "";
    Shoot("axes");
    if (!session->Keys("alt+c") || ActivateWhenShown("^R.*sultats$") == 0)
        return "";
    Shoot("listing");
    // The listing's file name isn't known here, so the file is found by a phrase it holds.
    return WaitForFileHolding(root + "/home", "Valeur propre");
}

std::string QuorinRoad::ExportShownTable(unsigned long table, const std::string& name)
{
    const std::string path = root + "/" + name;
    std::error_code ignored;
    // An earlier export of the same name would end the wait for the file at once and be returned
    // as the new text.
    std::filesystem::remove(path, ignored);
    if (!session->Activate(table) || !session->Keys("ctrl+e"))
        return "";
    if (ActivateWhenShown("^Enregistrer|^Exporter") == 0)
        return "";
    Shoot("export-" + name);
    if (!session->Type(path) || !session->Keys("Return") || !WaitForSettledFile(path))
        return "";
    return ReadWholeFile(path);
}

void QuorinRoad::ExpectExitWithoutLock(int milliseconds)
{
    // Kept from before the wait so that the process's stacks can be asked for by id when the code
    // is -1.
    const pid_t pid = quorin.GetPid();
    const int code = quorin.WaitForExit(RoadWait(milliseconds));
    // The streamed parts are worked out only when the check fails, so a good exit costs neither
    // the log nor the stacks.
    EXPECT_EQ(code, 0) << "quorin's exit; " << ReadWholeFile(root + "/quorin.log")
                       << (code == -1 ? testsupport::ProcessStacks(pid) : std::string());
    EXPECT_FALSE(std::filesystem::exists(surveyFolder + "/enquete.lck"));
}

void QuorinRoad::ExpectCleanEnd(int milliseconds)
{
    ExpectExitWithoutLock(milliseconds);
    // Compared after the exit, once the program can write no more; an empty description means that
    // nothing differs.
    EXPECT_EQ(DescribeChanges(before, ReadFolder(surveyFolder)), "");
}

void QuorinRoad::ExpectCleanEndAfterASave(int milliseconds)
{
    ExpectExitWithoutLock(milliseconds);
    FolderContents after = ReadFolder(surveyFolder);
    FolderContents expected = before;
    // These three files are taken over from the run's result, so their new contents are accepted
    // while each other file must still be as before. The count is checked first so that a file the
    // run lost fails here instead of being excused.
    for (const char* name : {"enquete.que", "enquete.hyp", "enquete.rep"})
    {
        ASSERT_EQ(after.count(name), 1u) << name;
        expected[name] = after[name];
    }
    EXPECT_EQ(DescribeChanges(expected, after), "");
}

} // namespace roads

#include "tests/roads/QuorinRoad.h"
#include "tests/roads/RoadClipboard.h"

#include <filesystem>
#include <sstream>
#include <thread>

namespace roads
{
namespace
{

constexpr int PanelUnitsWide = 420, PanelUnitsHigh = 300;
// Where the home panel's controls lie, in its template's units: the analysis
// tab and its first action "Dépouillement automatique".
constexpr int AnalysisTabX = 300, AnalysisTabY = 76;
constexpr int AutomaticAnalysisX = 60, AutomaticAnalysisY = 105;
// In the main window of the analysis stage: the "Analyser" menu and the
// column of its items.
constexpr int AnalyseMenuX = 313, AnalyseMenuY = 31, AnalyseItemX = 375;

std::vector<unsigned long> Ids(const std::string& output)
{
    std::vector<unsigned long> ids;
    std::istringstream in(output);
    unsigned long id = 0;
    while (in >> id)
        ids.push_back(id);
    return ids;
}

} // namespace

void QuorinRoad::SetUp() { PrepareRoad("survey"); }

void QuorinRoad::TearDown() { EndRoad(quorin); }

bool QuorinRoad::StartQuorin(const std::vector<std::string>& arguments, const std::vector<std::string>& extra)
{
    std::filesystem::permissions(root + "/home", std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::replace);
    return Launch(quorin, QUORIN_PROGRAM, arguments, "quorin.log", extra);
}

unsigned long QuorinRoad::WaitForMainWindow() { return session->FindWindow("^Le Quorin", 30000); }

unsigned long QuorinRoad::FindStartScreen()
{
    for (int attempt = 0; attempt < 150; ++attempt)
    {
        std::string output;
        (void)session->XdoTool({"search", "--onlyvisible", "--name", "^Le Quorin$"}, output);
        for (const unsigned long id : Ids(output))
        {
            WindowBox box;
            if (session->GetWindowBox(id, box) && box.width > 200 && box.width < 1000)
                return id;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return 0;
}

unsigned long QuorinRoad::FindHomePanel(WindowBox& box)
{
    for (int attempt = 0; attempt < 100; ++attempt)
    {
        std::string output;
        (void)session->XdoTool({"search", "--onlyvisible", "--name", "^$"}, output);
        for (const unsigned long id : Ids(output))
        {
            WindowBox candidate;
            if (!session->GetWindowBox(id, candidate) || candidate.width < 200 || candidate.height < 150)
                continue;
            const double ratio = static_cast<double>(candidate.width) / candidate.height;
            if (ratio > 1.2 && ratio < 1.4)
            {
                box = candidate;
                return id;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return 0;
}

bool QuorinRoad::ClickInPanel(const WindowBox& panel, int unitsX, int unitsY)
{
    const bool clicked = session->ClickAt(panel.x + unitsX * panel.width / PanelUnitsWide,
                                          panel.y + unitsY * panel.height / PanelUnitsHigh);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    return clicked;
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
    return session->FindWindow("^RESULTATS", 30000);
}

unsigned long QuorinRoad::ActivateWhenShown(const std::string& title, int milliseconds)
{
    const unsigned long window = session->FindWindow(title, milliseconds);
    if (window == 0 || !session->Activate(window))
    {
        ADD_FAILURE() << "no window \"" << title << "\"; " << ReadWholeFile(root + "/quorin.log");
        return 0;
    }
    return window;
}

unsigned long QuorinRoad::StartAtAnalysisStage()
{
    if (!StartQuorin({surveyFolder + "/enquete.que"}))
    {
        ADD_FAILURE() << "quorin not started";
        return 0;
    }
    const unsigned long main = WaitForMainWindow();
    WindowBox panel;
    if (main == 0 || FindHomePanel(panel) == 0 || !session->Activate(main) || !session->Keys("ctrl+3"))
    {
        ADD_FAILURE() << "no main window with its home panel; " << ReadWholeFile(root + "/quorin.log");
        return 0;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    return main;
}

bool QuorinRoad::ChooseAnalyseItem(unsigned long main, int itemY)
{
    if (!session->ClickInWindow(main, AnalyseMenuX, AnalyseMenuY))
        return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    Shoot("analyse-menu");
    return session->ClickInWindow(main, AnalyseItemX, itemY);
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
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    return ReadClipboardText(session->GetDisplayName());
}

void QuorinRoad::Shoot(const std::string& step)
{
    EXPECT_TRUE(session->Screenshot(CurrentTestName() + "." + step)) << step;
}

void QuorinRoad::ExpectCleanEnd(int milliseconds)
{
    EXPECT_EQ(quorin.WaitForExit(milliseconds), 0) << ReadWholeFile(root + "/quorin.log");
    EXPECT_EQ(DescribeChanges(before, ReadFolder(surveyFolder)), "");
    EXPECT_FALSE(std::filesystem::exists(surveyFolder + "/enquete.lck"));
}

} // namespace roads

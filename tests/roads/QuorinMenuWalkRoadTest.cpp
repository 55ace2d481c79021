#include "tests/roads/QuorinRoad.h"
#include "tests/roads/RoadGuard.h"
#include "tests/roads/RoadMenus.h"
#include "tests/roads/RoadScreenshot.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace roads
{
namespace
{

// Where the pointer waits while a menu opens, away from every window's rows.
constexpr int ParkX = 1590, ParkY = 990;
// In the main window drawn without a window manager: its caption, the middle
// of its menu bar's titles, the bar's right end left alone (its frame), and
// the sum of a dark text's red, green and blue.
constexpr int CaptionY = 8, BarY = 31, BarEndMargin = 10, DarkTextSum = 240;
// The design stage's window of the questions.
constexpr const char* StageWindowTitle = "LISTE DES QUESTIONS";
constexpr const char* HomePanelName = "the home panel";

struct BarMenu
{
    const char* name;
    const char* keys; // its mnemonic on the menu bar; none: the bar's last title
};

// A stage's menu bar as its keys reach it; the stage's own menu last, as its
// items move to another stage.
struct StageBar
{
    const char* name;
    const char* keys;
    std::vector<BarMenu> menus;
    // Whether the File menu's first item after its first separator closes
    // the survey here (elsewhere it lays the survey out into the report).
    bool fileMenuCloses = false;
};

const StageBar DesignStage{"design",
                           "ctrl+1",
                           {{"Fichier", "alt+f"},
                            {"Edition", "alt+e"},
                            {"Rediger", "alt+r"},
                            {"Organiser", "alt+o"},
                            {"Aide", nullptr},
                            {"Stade", "alt+s"}}};
const StageBar EntryStage{"entry",
                          "ctrl+2",
                          {{"Fichier", "alt+f"},
                           {"Edition", "alt+e"},
                           {"Saisir", "alt+a"},
                           {"Gerer", "alt+g"},
                           {"Aide", nullptr},
                           {"Stade", "alt+s"}},
                          true};
const StageBar AnalysisStage{"analysis",
                             "ctrl+3",
                             {{"Fichier", "alt+f"},
                              {"Edition", "alt+e"},
                              {"Depouiller", "alt+d"},
                              {"Recoder", "alt+r"},
                              {"Analyser", "alt+a"},
                              {"Approfondir", "alt+p"},
                              {"Aide", nullptr},
                              {"Stade", "alt+s"}}};

// Items whose first window is known: the printing of each stage goes through
// the program's own print question where the layout program is not installed.
struct KnownWindow
{
    const char* stage;
    const char* menu;
    int row;
    const char* title;
};
const KnownWindow KnownWindows[] = {
    {"design", "Fichier", 9, "Imprimer"},
    {"entry", "Fichier", 9, "Imprimer"},
};

// Items that open talvek's stages on the survey: talvek's main window
// ("talvek"), in front, at the stage asked for: the forms (its frame alone),
// the operator module (its stage dialog "Etude" with the entry stages only),
// the dashboards (a study without views first asks for a new one). Each
// closed again, the survey comes back in quorin at its stage.
struct MainProgramItem
{
    const char* stage;
    const char* menu;
    int row;
    const char* stageWindow; // talvek's window of the stage, none for the forms
};
constexpr const char* MainProgramTitle = "talvek";
const MainProgramItem MainProgramItems[] = {
    {"design", "Organiser", 5, nullptr},       // Formulaires multimédia
    {"entry", "Saisir", 11, "Etude"},          // Module opérateur
    {"analysis", "Analyser", 13, "Nouvelle vue"}, // Tableaux de bord...
};
// The program starts and opens the survey's study before it shows anything:
// longer than a dialog of quorin's own.
constexpr int MainProgramWait = 30000, OwnWindowWait = 2000;

// What choosing an item did.
struct Outcome
{
    std::string kind; // "greyed", "opens", "acts", "silent"
    std::string detail;
};

class QuorinMenuWalkRoad : public QuorinRoad
{
protected:
    // quorin on the survey at the stage, each item of each of its menus
    // chosen in turn; the list of what each did in root/menus.txt.
    void WalkStage(const StageBar& stage, bool withAnswers, std::size_t firstMenu, std::size_t endMenu)
    {
        if (!withAnswers)
        {
            std::filesystem::remove(surveyFolder + "/enquete.rep");
            before = ReadFolder(surveyFolder);
        }
        main = StartAtStage(stage.keys);
        ASSERT_NE(main, 0u);
        stageKeys = stage.keys;
        closing = stage.fileMenuCloses;
        // The keys again with the main window the program's active one: the
        // home panel in front may have taken the first.
        WindowBox mainBox;
        ASSERT_TRUE(session->GetWindowBox(main, mainBox));
        ASSERT_TRUE(session->ClickAt(mainBox.x + mainBox.width / 2, mainBox.y + CaptionY));
        ASSERT_TRUE(ReturnToStage());
        std::ofstream list(root + "/menus.txt");
        const auto note = [&](const BarMenu& menu, int row, const Outcome& outcome)
        {
            list << stage.name << (withAnswers ? "" : " (no answers)") << " | " << menu.name << " | " << row << " | "
                 << outcome.kind << " | " << outcome.detail << "\n";
            list.flush();
        };
        std::vector<std::string> mainProgramRowsSeen;
        endMenu = std::min(endMenu, stage.menus.size());
        for (std::size_t index = firstMenu; index < endMenu; ++index)
        {
            const BarMenu& menu = stage.menus[index];
            for (int row = 0;; ++row)
            {
                SCOPED_TRACE(std::string(menu.name) + " row " + std::to_string(row));
                Outcome outcome;
                std::vector<int> greyed;
                ASSERT_NO_FATAL_FAILURE(row = ChooseRow(menu, row, outcome, greyed, stage.name));
                for (const int grey : greyed)
                {
                    note(menu, grey, Outcome{"greyed", ""});
                    EXPECT_EQ(FindMainProgramItem(stage.name, menu.name, grey), nullptr)
                        << menu.name << " row " << grey << " is greyed where talvek's stage opens";
                }
                if (row < 0)
                    break;
                note(menu, row, outcome);
                if (const MainProgramItem* item = FindMainProgramItem(stage.name, menu.name, row))
                {
                    mainProgramRowsSeen.push_back(std::string(menu.name) + " " + std::to_string(row));
                    ExpectMainProgramOpened(*item, outcome);
                }
                EXPECT_NE(outcome.kind, "silent") << menu.name << " row " << row << " is enabled and does nothing";
                for (const KnownWindow& known : KnownWindows)
                {
                    if (std::string(known.stage) == stage.name && std::string(known.menu) == menu.name &&
                        known.row == row)
                    {
                        EXPECT_EQ(outcome.detail.rfind(Quoted(known.title), 0), 0u)
                            << menu.name << " row " << row << ": " << outcome.detail;
                    }
                }
                // The stage's items leave it; a survey of the File menu's list
                // comes back in its own saved stage.
                const std::string name = menu.name;
                if (name == "Stade" || (name == "Fichier" && outcome.kind == "acts"))
                {
                    ASSERT_TRUE(ReturnToStage());
                }
            }
        }
        // The talvek items of the menus walked were all reached, greyed or not.
        for (const MainProgramItem& item : MainProgramItems)
        {
            const auto walked = std::find_if(stage.menus.begin() + static_cast<std::ptrdiff_t>(firstMenu),
                                             stage.menus.begin() + static_cast<std::ptrdiff_t>(endMenu),
                                             [&](const BarMenu& menu) { return std::string(menu.name) == item.menu; });
            if (std::string(item.stage) != stage.name || walked == stage.menus.begin() + static_cast<std::ptrdiff_t>(endMenu))
                continue;
            const std::string key = std::string(item.menu) + " " + std::to_string(item.row);
            EXPECT_NE(std::find(mainProgramRowsSeen.begin(), mainProgramRowsSeen.end(), key), mainProgramRowsSeen.end())
                << key << " (talvek's stage) was not chosen";
        }
    }

    static const MainProgramItem* FindMainProgramItem(const std::string& stage, const std::string& menu, int row)
    {
        for (const MainProgramItem& item : MainProgramItems)
            if (stage == item.stage && menu == item.menu && row == item.row)
                return &item;
        return nullptr;
    }

    // talvek's main window came first, then its window of the stage, if the
    // stage has one; no message of quorin's (a failed start is said).
    static void ExpectMainProgramOpened(const MainProgramItem& item, const Outcome& outcome)
    {
        EXPECT_EQ(outcome.kind, "opens") << item.menu << " row " << item.row;
        EXPECT_EQ(outcome.detail.rfind(Quoted(MainProgramTitle), 0), 0u) << item.menu << ": " << outcome.detail;
        if (item.stageWindow != nullptr)
        {
            EXPECT_NE(outcome.detail.find(Quoted(item.stageWindow)), std::string::npos)
                << item.menu << ": talvek's stage window: " << outcome.detail;
        }
        EXPECT_EQ(outcome.detail.find(" says "), std::string::npos) << item.menu << ": " << outcome.detail;
    }

    // The menu opened, its rows read, and the first enabled one from `row`
    // chosen: its row, -1 once none is left; the greyed rows passed on the way
    // in `greyed`. Quitting, and closing the survey, are left to the roads
    // that quit and close.
    int ChooseRow(const BarMenu& menu, int row, Outcome& outcome, std::vector<int>& greyed, const std::string& stage)
    {
        const std::vector<PopupRow> rows = OpenMenu(menu);
        if (rows.empty())
        {
            ADD_FAILURE() << "the menu " << menu.name << " did not open; " << ReadWholeFile(root + "/quorin.log");
            return -1;
        }
        const bool file = std::string(menu.name) == "Fichier";
        for (; row < static_cast<int>(rows.size()); ++row)
        {
            const PopupRow::Kind kind = rows[static_cast<std::size_t>(row)].kind;
            if (kind == PopupRow::Kind::Separator || (file && IsEndOfFile(rows, row, closing)))
                continue;
            if (kind != PopupRow::Kind::Greyed)
                break;
            greyed.push_back(row);
        }
        if (row >= static_cast<int>(rows.size()))
        {
            CloseMenu();
            return -1;
        }
        Choose(rows[static_cast<std::size_t>(row)], outcome, FindMainProgramItem(stage, menu.name, row));
        return row;
    }

    // Quitting (the last row) and, where the stage has it, closing the survey
    // (the first row after the first separator).
    static bool IsEndOfFile(const std::vector<PopupRow>& rows, int row, bool closes)
    {
        if (row == static_cast<int>(rows.size()) - 1)
            return true;
        if (!closes)
            return false;
        for (int i = 0; i < row; ++i)
            if (rows[static_cast<std::size_t>(i)].kind == PopupRow::Kind::Separator)
                return i == row - 1;
        return false;
    }

    std::vector<PopupRow> OpenMenu(const BarMenu& menu)
    {
        std::string output;
        (void)session->XdoTool({"mousemove", std::to_string(ParkX), std::to_string(ParkY)}, output);
        // A click on the caption makes the main window the program's active
        // one again (a closed dialog may leave another in front).
        WindowBox mainBox;
        if (!session->GetWindowBox(main, mainBox) || !session->Activate(main) ||
            !session->ClickAt(mainBox.x + mainBox.width / 2, mainBox.y + CaptionY))
            return {};
        (void)session->XdoTool({"mousemove", std::to_string(ParkX), std::to_string(ParkY)}, output);
        (void)session->WaitScreenStill();
        shownBefore = ListTopWindows(session->GetDisplayName());
        (void)DigestScreen(session->GetDisplayName(), screenBefore);
        filesBefore = ReadFolder(surveyFolder);
        if (menu.keys == nullptr ? !ClickLastBarItem(mainBox) : !session->KeysAndAnswer(menu.keys))
            return {};
        TopWindow popup;
        const bool shown = WaitUntil(
            [&]
            {
                for (const TopWindow& window : NewWindows(shownBefore, ListTopWindows(session->GetDisplayName())))
                    if (window.overrideRedirect)
                    {
                        popup = window;
                        return true;
                    }
                return false;
            },
            std::string("the menu ") + menu.name, 5000);
        if (!shown)
        {
            Shoot(std::string("unopened-") + menu.name);
            return {};
        }
        popupBox = popup.box;
        popupId = popup.id;
        // The rows once the popup has painted them.
        std::vector<PopupRow> rows;
        (void)WaitUntil(
            [&]
            {
                ScreenImage screen;
                if (GrabScreen(session->GetDisplayName(), screen))
                    rows = ReadPopupRows(screen, popupBox);
                return !rows.empty();
            },
            std::string("the rows of the menu ") + menu.name, 3000);
        if (rows.empty())
        {
            Shoot(std::string("unread-") + menu.name);
            ADD_FAILURE() << "the menu " << menu.name << " at " << popupBox.x << "," << popupBox.y << " "
                          << popupBox.width << "x" << popupBox.height << " shows no rows";
            CloseMenu();
        }
        return rows;
    }

    // The help menu's title "?" is no letter: the last title of the bar, clicked.
    bool ClickLastBarItem(const WindowBox& mainBox)
    {
        ScreenImage screen;
        if (!GrabScreen(session->GetDisplayName(), screen))
            return false;
        const int y = mainBox.y + BarY;
        for (int x = mainBox.x + mainBox.width - BarEndMargin; x > mainBox.x; --x)
        {
            const unsigned long pixel = PixelAt(screen, x, y);
            if (((pixel >> 16) & 0xFF) + ((pixel >> 8) & 0xFF) + (pixel & 0xFF) < DarkTextSum)
                return session->ClickAndAnswer(x - 1, y);
        }
        return false;
    }

    void CloseMenu()
    {
        (void)session->Keys("Escape");
        (void)WaitUntil([&] { return !IsWindowShown(session->GetDisplayName(), popupId); }, "the menu to close", 3000);
    }

    // A click on the row, then what it did: the windows it opened (closed
    // again), or what it changed on the screen or in the survey's files.
    // mainProgram: the item opens talvek's stage, whose windows are waited for.
    void Choose(const PopupRow& row, Outcome& outcome, const MainProgramItem* mainProgram)
    {
        stageWindow.clear();
        const std::size_t logBefore = ReadWholeFile(root + "/quorin.log").size();
        ASSERT_TRUE(session->ClickAndAnswer(popupBox.x + popupBox.width / 2, row.top + row.height / 2));
        std::vector<TopWindow> opened;
        (void)WaitUntil(
            [&]
            {
                opened = ShownWindows();
                return !opened.empty();
            },
            "a window from the menu item", mainProgram != nullptr ? MainProgramWait : OwnWindowWait);
        if (mainProgram != nullptr && mainProgram->stageWindow != nullptr && !opened.empty())
        {
            (void)WaitUntil(
                [&]
                {
                    opened = ShownWindows();
                    return std::any_of(opened.begin(), opened.end(),
                                       [&](const TopWindow& window) { return window.title == mainProgram->stageWindow; });
                },
                std::string("talvek's window ") + Quoted(mainProgram->stageWindow), MainProgramWait);
        }
        if (!opened.empty())
        {
            outcome.kind = "opens";
            if (!stageWindow.empty())
                outcome.detail = Quoted(stageWindow);
            EXPECT_TRUE(OnTop(opened)) << Quoted(opened.back().title) << " opened behind another window";
            for (int round = 0; round < 4 && !opened.empty(); ++round)
            {
                for (const TopWindow& window : opened)
                    outcome.detail += (outcome.detail.empty() ? "" : " > ") + Quoted(window.title);
                ASSERT_NO_FATAL_FAILURE(CloseWindows(opened));
                (void)session->WaitScreenStill();
                opened = ShownWindows();
            }
            ASSERT_TRUE(opened.empty()) << "windows stay open after " << outcome.detail;
            outcome.detail += MessagesSince(logBefore);
            return;
        }
        (void)session->WaitScreenStill();
        std::size_t screenNow = 0;
        (void)DigestScreen(session->GetDisplayName(), screenNow);
        const std::string changes = DescribeChanges(filesBefore, ReadFolder(surveyFolder));
        if (!stageWindow.empty())
            outcome = {"opens", Quoted(stageWindow)};
        else if (!changes.empty())
            outcome = {"acts", "files: " + changes};
        else if (screenNow != screenBefore)
            outcome = {"acts", "the screen changed"};
        else
            outcome = {"silent", ""};
    }

    // The program's windows shown since the menu opened (not its menus, nor
    // the stage's own window, which an item may bring to the front: closing
    // it closes the survey).
    std::vector<TopWindow> ShownWindows()
    {
        std::vector<TopWindow> shown;
        for (const TopWindow& window : NewWindows(shownBefore, ListTopWindows(session->GetDisplayName())))
            if (!window.overrideRedirect && IsStageWindow(window))
            {
                shownBefore.push_back(window);
                stageWindow = window.title.empty() ? HomePanelName : window.title;
            }
            else if (!window.overrideRedirect)
                shown.push_back(window);
        return shown;
    }

    // Whether the window in front of every other (not a menu) is one of these.
    bool OnTop(const std::vector<TopWindow>& opened) const
    {
        const std::vector<TopWindow> windows = ListTopWindows(session->GetDisplayName());
        for (auto window = windows.rbegin(); window != windows.rend(); ++window)
            if (!window->overrideRedirect)
                return std::any_of(opened.begin(), opened.end(),
                                   [&](const TopWindow& mine) { return mine.id == window->id; });
        return false;
    }

    // What the message boxes shown since that length of the program's log said.
    std::string MessagesSince(std::size_t length) const
    {
        const std::string log = ReadWholeFile(root + "/quorin.log");
        std::istringstream lines(log.size() > length ? log.substr(length) : std::string());
        std::string line, said;
        while (std::getline(lines, line))
            if (line.rfind("[message box", 0) == 0)
                if (const auto colon = line.find(": "); colon != std::string::npos)
                    said += " says \"" + line.substr(colon + 2, line.rfind(" -> ") - colon - 2) + "\"";
        return said;
    }

    // The stage's question list and the home panel (the untitled window).
    static bool IsStageWindow(const TopWindow& window)
    {
        return window.title == StageWindowTitle || window.title.empty();
    }

    static std::string Quoted(const std::string& title) { return "\"" + title + "\""; }

    // The windows closed, the top one first: a dialog's Escape, a window's
    // Alt+F4, a question's "Non".
    void CloseWindows(const std::vector<TopWindow>& windows)
    {
        for (auto window = windows.rbegin(); window != windows.rend(); ++window)
        {
            const std::string& display = session->GetDisplayName();
            // A question without a cancel answers its second button: "Non".
            for (const std::vector<const char*>& keys :
                 std::vector<std::vector<const char*>>{{"Escape"}, {"alt+F4"}, {"Right", "Return"}})
            {
                if (!IsWindowShown(display, window->id))
                    break;
                if (!session->Activate(window->id))
                    continue;
                for (const char* key : keys)
                    (void)session->Keys(key);
                (void)WaitUntil([&] { return !IsWindowShown(display, window->id); },
                                "the window " + Quoted(window->title) + " to close", 2000);
            }
            ASSERT_FALSE(IsWindowShown(display, window->id)) << Quoted(window->title) << " cannot be closed";
        }
    }

    // The stage the walk is on, again (an item of the stage menu left it).
    bool ReturnToStage()
    {
        return session->Activate(main) && session->KeysAndAnswer(stageKeys);
    }

    unsigned long main = 0;
    std::string stageWindow; // the stage's window an item brought, if any
    std::string stageKeys;
    bool closing = false;
    std::vector<TopWindow> shownBefore;
    std::size_t screenBefore = 0;
    FolderContents filesBefore;
    WindowBox popupBox;
    unsigned long popupId = 0;
};

} // namespace

// Every item of each stage's menus, on the sample and on a survey without
// answers: each opens its window (in front), acts, or is greyed; none is
// enabled and silent. Each stage in two halves of its menu bar, so that a
// road stays well inside its time on a loaded machine.
TEST_P(QuorinMenuWalkRoad, DesignFileAndEdit) { WalkStage(DesignStage, true, 0, 2); }
TEST_P(QuorinMenuWalkRoad, DesignOwnMenus) { WalkStage(DesignStage, true, 2, 99); }
TEST_P(QuorinMenuWalkRoad, DesignFileAndEditWithoutAnswers) { WalkStage(DesignStage, false, 0, 2); }
TEST_P(QuorinMenuWalkRoad, DesignOwnMenusWithoutAnswers) { WalkStage(DesignStage, false, 2, 99); }
TEST_P(QuorinMenuWalkRoad, EntryFileAndEdit) { WalkStage(EntryStage, true, 0, 2); }
TEST_P(QuorinMenuWalkRoad, EntryOwnMenus) { WalkStage(EntryStage, true, 2, 99); }
TEST_P(QuorinMenuWalkRoad, EntryFileAndEditWithoutAnswers) { WalkStage(EntryStage, false, 0, 2); }
TEST_P(QuorinMenuWalkRoad, EntryOwnMenusWithoutAnswers) { WalkStage(EntryStage, false, 2, 99); }
TEST_P(QuorinMenuWalkRoad, AnalysisFileAndEdit) { WalkStage(AnalysisStage, true, 0, 2); }
TEST_P(QuorinMenuWalkRoad, AnalysisOwnMenus) { WalkStage(AnalysisStage, true, 2, 99); }
TEST_P(QuorinMenuWalkRoad, AnalysisFileAndEditWithoutAnswers) { WalkStage(AnalysisStage, false, 0, 2); }
TEST_P(QuorinMenuWalkRoad, AnalysisOwnMenusWithoutAnswers) { WalkStage(AnalysisStage, false, 2, 99); }

INSTANTIATE_TEST_SUITE_P(Quorin, QuorinMenuWalkRoad, ::testing::Values(false), RoadName);

} // namespace roads

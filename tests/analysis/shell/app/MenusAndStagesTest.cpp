/*
 * Builds the shell's menus on a headless display and checks them through the same menu calls a
 * window would use: which items each of the twelve menus holds, which menus the bar shows at each
 * work stage, and which items are greyed when a menu opens. A test first sets what the build reads
 * (language, ini keys, hooks, preferences), then has the menus built, then switches stage or sends
 * a menu-init and reads the result back. The same fixture also covers the side panel, stage codes,
 * the question library rule and the companion library. Menus, hooks, handlers, settings and work
 * stage are program-wide state reached through accessor functions, so a test that changes them
 * beyond what the fixture resets puts them back itself.
 */
#include "tests/analysis/shell/app/AppTestSupport.h"

#include "analysis/shell/app/CommonCommands.h"
#include "analysis/shell/app/CompanionBridge.h"
#include "analysis/shell/app/ShellHandlers.h"
#include "analysis/shell/dialogs/DialogOwner.h"
#include "analysis/shell/dialogs/PublicationDialogs.h"
#include "analysis/shell/help/HelpContext.h"
#include "analysis/shell/menus/MenuBar.h"
#include "analysis/shell/menus/RecentFilesInMenu.h"
#include "analysis/shell/menus/TableKinds.h"
#include "analysis/shell/panels/Stages.h"
#include "analysis/shell/settings/IniAccess.h"
#include "analysis/shell/settings/Preferences.h"
#include "analysis/shell/settings/Settings.h"
#include "analysis/shell/settings/ShellPaths.h"
#include "analysis/shell/texts/Languages.h"
#include "core/Service.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/win/Display.h"
#include "platform/win/Menus.h"
#include "platform/win/Messages.h"
#include "platform/win/Windows.h"
#include "platform/win/WinConstants.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace
{

// Gives each test empty menu, stage and side panel state, plus helpers that read menus back by
// position or by command id. Menus are not built in SetUp, because several tests must change the
// build's inputs first.
class MenusAndStagesTest : public AppFixture
{
protected:
    // The resets come before the hooks are filled in, since assigning a fresh MenuBarHooks would
    // wipe customisedMode again. The title handler only records "title" in calls, which lets a
    // test see whether a stage switch did its work.
    void SetUp() override
    {
        AppFixture::SetUp();
        quorin::StageMenus() = quorin::StageMenuSet();
        quorin::MenuHooks() = quorin::MenuBarHooks();
        quorin::StageServices() = quorin::StageHooks();
        quorin::SidePanel() = quorin::SidePanelState();
        quorin::Languages().screenLanguage = 0;
        quorin::MenuHooks().customisedMode = [this] { return customised; };
        quorin::Handlers().survey.updateMainTitle = [this] { calls.push_back("title"); };
    }
    // The customisedMode hook captures this fixture, and tests add lambdas that refer to their own
    // locals, so the hooks are emptied before the next test can reach them. The base fixture is
    // torn down last, mirroring SetUp.
    void TearDown() override
    {
        quorin::StageMenus() = quorin::StageMenuSet();
        quorin::MenuHooks() = quorin::MenuBarHooks();
        quorin::StageServices() = quorin::StageHooks();
        quorin::SidePanel() = quorin::SidePanelState();
        quorin::Languages().screenLanguage = 0;
        AppFixture::TearDown();
    }
    // Call this after setting language, ini keys, customised and the tableKindShown hook: optional
    // items are put in or left out while the menus are built. The main window must exist before
    // SetUpMenus, as the bar is attached to it.
    void SetUpMain()
    {
        CreateMain();
        quorin::SetUpMenus();
    }
    // Reads the bar attached to the main window, so the result is what is shown at that moment and
    // not the full set of twelve kept in StageMenus().
    static std::vector<std::string> BarTitles()
    {
        std::vector<std::string> titles;
        const platform::HMENU bar = platform::GetMenu(quorin::MainWindow());
        for (int i = 0, n = platform::GetMenuItemCount(bar); i < n; ++i)
        {
            // The buffer is zeroed so that a title that cannot be read comes back as an empty
            // string and fails the comparison.
            char text[64] = {};
            (void)platform::GetMenuString(bar, static_cast<platform::UINT>(i), text, sizeof text, platform::MF_BYPOSITION);
            titles.push_back(text);
        }
        return titles;
    }
    // Finds a menu by its constant in the full set, so it also reaches menus that the current
    // stage keeps off the bar. The index must lie within the set.
    static platform::HMENU Menu(int index) { return quorin::StageMenus().menus[static_cast<std::size_t>(index)]; }
    static bool Holds(platform::HMENU menu, unsigned command)
    {
        // GetMenuState answers 0xFFFFFFFF for a command the menu lacks. Comparing with zero would
        // not do, because a plain enabled item has state 0.
        return platform::GetMenuState(menu, command, platform::MF_BYCOMMAND) != 0xFFFFFFFFu;
    }
    // The text comes back with its & mnemonic and, where there is one, the tab and shortcut, so
    // expected strings must spell these out.
    static std::string ItemText(platform::HMENU menu, int position)
    {
        char text[128] = {};
        (void)platform::GetMenuString(menu, static_cast<platform::UINT>(position), text, sizeof text, platform::MF_BYPOSITION);
        return text;
    }
    static bool IsSeparator(platform::HMENU menu, int position)
    {
        // The position must exist: for a missing one GetMenuState sets all the bits, which would
        // read as a separator here.
        return (platform::GetMenuState(menu, static_cast<platform::UINT>(position), platform::MF_BYPOSITION) &
                platform::MF_SEPARATOR) != 0;
    }

    // Read by the customisedMode hook at each call, so a test may set it before the build or
    // change it between two stage switches.
    bool customised = false;
};

TEST_F(MenusAndStagesTest, SetUpKeepsTheTwelveMenusApartAndShowsTwo)
{
    SetUpMain();
    // Before any stage switch even "&?" is absent; it joins the bar with the first switch,
    // including one to stage -1.
    EXPECT_EQ(BarTitles(), (std::vector<std::string>{"&Fichier", "&Edition"}));
    const std::vector<std::string> titles(quorin::StageMenus().titles.begin(), quorin::StageMenus().titles.end());
    // Accented letters are single bytes written as hex escapes. "\xE9" "diger" is split because d
    // is a hex digit and would be taken into the escape; "\xE9rer" needs no split.
    EXPECT_EQ(titles, (std::vector<std::string>{"&Fichier", "&Edition", "&Stade", "&R\xE9" "diger", "&Organiser",
                                                "S&aisir", "&G\xE9rer", "&D\xE9pouiller", "&Recoder", "&Analyser",
                                                "A&pprofondir", "&?"}));
    EXPECT_TRUE(Holds(Menu(quorin::EditMenu), 30000));
    const platform::HMENU write = Menu(quorin::WriteMenu);
    // Positions count from 0, so the last item is at count - 1 and the separator before it at
    // count - 2.
    const int last = platform::GetMenuItemCount(write) - 1;
    EXPECT_EQ(platform::GetMenuItemID(write, last), 40u);
    EXPECT_TRUE(IsSeparator(write, last - 1));
    EXPECT_TRUE(Holds(Menu(quorin::StageMenu), 24));
    EXPECT_FALSE(Holds(Menu(quorin::StageMenu), 25)); // the outside panel is not allowed
    EXPECT_TRUE(Holds(Menu(quorin::DeepenMenu), 741)); // French keeps the web statistics
    // The shortcut follows its label after a tab.
    EXPECT_EQ(ItemText(Menu(quorin::FileMenu), 0), "&Nouvelle enqu\xEAte\tCtrl+N");
}

// The recent surveys are listed above "Quitter" with their own separator,
// the latest first, and listed again, not added to, after each opening.
TEST_F(MenusAndStagesTest, TheFileMenuListsTheRecentSurveysAboveQuitter)
{
    SetUpMain();
    quorin::InstallRecentFilesMenu();
    const platform::HMENU file = Menu(quorin::FileMenu);
    // Counted after the recent files menu is installed but before a survey is added, so the
    // difference measured later is due to the listed surveys alone.
    const int itemsBefore = platform::GetMenuItemCount(file);
    quorin::CurrentSettings().firstLoad = false;
    quorin::CurrentSettings().recentFiles.clear();
    // Adding a.que a second time moves it to the front instead of listing it twice: after a, b, a
    // the list is a, b, which makes two items and one separator, hence the three extra items.
    for (const char* path : {"/e/a.que", "/e/b.que", "/e/a.que"})
    {
        quorin::CurrentSettings().openSurveyPath = path;
        quorin::AddRecentFile();
    }
    const int count = platform::GetMenuItemCount(file);
    ASSERT_EQ(count, itemsBefore + 3) << "two surveys and their separator";
    // Counting back from the end: Quitter (9), the list's separator, b.que, a.que, then the
    // separator the menu already had. Ids follow the rank in the list, 10000 for the first and
    // 10001 for the second, so an id stands for a slot and not for a fixed path.
    EXPECT_EQ(platform::GetMenuItemID(file, count - 1), 9u);
    EXPECT_TRUE(IsSeparator(file, count - 2));
    EXPECT_EQ(platform::GetMenuItemID(file, count - 4), 10000u);
    EXPECT_EQ(ItemText(file, count - 4), "&1 /e/a.que");
    EXPECT_EQ(platform::GetMenuItemID(file, count - 3), 10001u);
    EXPECT_EQ(ItemText(file, count - 3), "&2 /e/b.que");
    EXPECT_TRUE(IsSeparator(file, count - 5)) << "the menu's own separator stays";
    quorin::CurrentSettings().openSurveyPath.clear();
    // The service is registered program-wide; removing it keeps later tests from having recent
    // files listed in their menus.
    Service<quorin::RecentFilesMenu>::Install(nullptr);
}

// A command id runs one action whatever menu it is chosen from, so no id may
// stand under two different labels (Ctrl+E is 4, the export of answers).
TEST_F(MenusAndStagesTest, EachCommandIdHasOneLabelAcrossTheMenus)
{
    SetUpMain();
    std::map<unsigned, std::string> labels;
    // Walks the full set and not the bar, so two menus that are never shown together are still
    // compared.
    for (int index = 0; index < static_cast<int>(quorin::StageMenus().menus.size()); ++index)
    {
        const platform::HMENU menu = Menu(index);
        for (int i = 0; i < platform::GetMenuItemCount(menu); ++i)
        {
            // Separators carry no command, so they would only collide with one another in the map.
            if (IsSeparator(menu, i))
                continue;
            const unsigned id = platform::GetMenuItemID(menu, i);
            // emplace leaves an existing entry alone: on the first sight of an id added is true,
            // and afterwards at points to the label found first, which the new one must equal,
            // shortcut included.
            const auto [at, added] = labels.emplace(id, ItemText(menu, i));
            EXPECT_TRUE(added || at->second == ItemText(menu, i))
                << id << ": \"" << at->second << "\" and \"" << ItemText(menu, i) << "\"";
        }
    }
    EXPECT_FALSE(Holds(Menu(quorin::FileMenu), 4));
    EXPECT_TRUE(Holds(Menu(quorin::FileMenu), 5));
    EXPECT_TRUE(Holds(Menu(quorin::ManageMenu), 4));
}

TEST_F(MenusAndStagesTest, OptionalItemsFollowLanguageOutsidePanelTablesAndTools)
{
    // These inputs all precede SetUpMain, which reads them. The tool entry has three
    // comma-separated fields: the menu that receives it, its label and its command.
    quorin::Languages().screenLanguage = 1;
    WriteQuorinIni("PANNEAUX", "PANNEAUEXTERNE", "1");
    WriteQuorinIni("MENUS", "OUTIL5", "analyser,Mon outil,cmd");
    quorin::MenuHooks().tableKindShown = [](int command) { return command == 69 || command == 693; };
    SetUpMain();
    EXPECT_FALSE(Holds(Menu(quorin::DeepenMenu), 741));
    EXPECT_TRUE(Holds(Menu(quorin::StageMenu), 25));
    // After the menu's own items: the table kinds switched on, then the tool.
    const platform::HMENU analyse = Menu(quorin::AnalyseMenu);
    const int count = platform::GetMenuItemCount(analyse);
    ASSERT_GE(count, 3);
    // The hook accepts two table kinds and the ini defines one tool, so the last three positions
    // are 69, 693 and the tool. A tool's id is 20000 plus the number in its key: OUTIL5 gives
    // 20005.
    EXPECT_EQ(platform::GetMenuItemID(analyse, count - 3), 69u);
    EXPECT_EQ(platform::GetMenuItemID(analyse, count - 2), 693u);
    EXPECT_EQ(platform::GetMenuItemID(analyse, count - 1), 20005u); // no separator before a tool of this menu
    EXPECT_EQ(ItemText(analyse, count - 1), "\xA4 Mon outil");
}

// "Approfondir" holds the web statistics (French screens) and, after a
// separator, the tools the settings send to it; each of its items answers.
TEST_F(MenusAndStagesTest, TheDeepenMenuHoldsTheWebStatisticsAndItsTools)
{
    WriteQuorinIni("MENUS", "OUTIL3", "approfondir,Mon analyse,true");
    SetUpMain();
    const platform::HMENU deepen = Menu(quorin::DeepenMenu);
    std::vector<std::string> items;
    // Flattens the menu to "label=id" strings with "-" for a separator, so one comparison checks
    // content, order and ids together.
    for (int i = 0; i < platform::GetMenuItemCount(deepen); ++i)
        items.push_back(IsSeparator(deepen, i) ? std::string("-")
                                               : ItemText(deepen, i) + "=" +
                                                     std::to_string(platform::GetMenuItemID(deepen, i)));
    EXPECT_EQ(items, (std::vector<std::string>{"Kirvano...=741", "-", "\xA4 Mon analyse=20003"}));
    // Installing the web statistics command changes the shared handlers, so the whole set is
    // copied and put back at the end, together with the stage.
    const quorin::ShellHandlers saved = quorin::Handlers();
    const int savedStage = quorin::WorkStage();
    quorin::InstallWebStatisticsCommand();
    quorin::WorkStage() = 2;
    std::string shown;
    // The step is queued before the dispatch because the dialog keeps control until it is closed.
    // It runs while the dialog is the active window, notes its title and posts IDCANCEL; without
    // that the dispatch below would not return.
    static_cast<platform::HeadlessDisplay&>(platform::GetDisplay()).QueueStep([&shown] {
        char title[128] = {};
        const platform::HWND dialog = platform::GetActiveWindow();
        (void)platform::GetWindowText(dialog, title, sizeof title);
        shown = title;
        (void)platform::PostMessage(dialog, platform::WM_COMMAND, platform::IDCANCEL, 0);
    });
    // 741 is dispatched as a command of the work stage, which is why the stage is set to 2 first;
    // the tool's id is answered by the common commands instead. Both return 1 when they have
    // handled the id.
    EXPECT_EQ(quorin::DispatchStageCommand(741), 1);
    EXPECT_FALSE(shown.empty()) << "the web statistics dialog";
    EXPECT_EQ(quorin::OnCommonCommand(20003), 1);
    quorin::WorkStage() = savedStage;
    quorin::Handlers() = saved;
}

TEST_F(MenusAndStagesTest, CustomisedModeRemovesItsItemsAndTheDoubledSeparator)
{
    // Has to be set before the menus are built, since that is when the items are taken out.
    customised = true;
    SetUpMain();
    const platform::HMENU file = Menu(quorin::FileMenu);
    for (unsigned command : {1u, 102u, 7u, 8u})
        EXPECT_FALSE(Holds(file, command)) << command;
    // Removing items can leave two separators side by side. The loop starts at 1 because each
    // position is compared with the one before it.
    for (int i = 1; i < platform::GetMenuItemCount(file); ++i)
        EXPECT_FALSE(IsSeparator(file, i) && IsSeparator(file, i - 1)) << i;
    EXPECT_FALSE(Holds(Menu(quorin::ManageMenu), 50));
}

TEST_F(MenusAndStagesTest, EachStageCarriesItsMenus)
{
    SetUpMain();
    // Stage 0 is left only when the questionnaire has a file; without this hook the switch from
    // the first case to the second would be refused.
    quorin::StageServices().hasQuestionnairePath = [] { return true; };
    struct Case
    {
        bool customised;
        int stage;
        std::vector<std::string> bar;
    };
    // The order matters: each case starts from the stage the last one left, and a switch to the
    // same stage rebuilds nothing. The two stage 1 cases are therefore kept apart by stage 2, so
    // that the change of customised shows: "S&aisir" is missing when it is true and present when
    // it is false.
    const std::vector<Case> cases = {
        {false, 0, {"&Fichier", "&Edition", "&Stade", "&R\xE9" "diger", "&Organiser", "&?"}},
        {true, 1, {"&Fichier", "&Edition", "&Stade", "&G\xE9rer", "&?"}},
        {false, 2,
         {"&Fichier", "&Edition", "&Stade", "&D\xE9pouiller", "&Recoder", "&Analyser", "A&pprofondir", "&?"}},
        {false, 1, {"&Fichier", "&Edition", "&Stade", "S&aisir", "&G\xE9rer", "&?"}},
        {false, -1, {"&Fichier", "&Edition", "&?"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.stage);
        customised = c.customised;
        quorin::SwitchStage(quorin::WorkStage(), c.stage);
        EXPECT_EQ(quorin::WorkStage(), c.stage);
        EXPECT_EQ(BarTitles(), c.bar);
    }
}

TEST_F(MenusAndStagesTest, SwitchingToTheSameStageRebuildsNothing)
{
    SetUpMain();
    quorin::SwitchStage(-1, 1);
    // Forgets what the first switch recorded, so that an entry found afterwards can only come from
    // the repeated one.
    calls.clear();
    const std::vector<std::string> before = BarTitles();
    quorin::SwitchStage(1, 1);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(BarTitles(), before);
}

TEST_F(MenusAndStagesTest, TheQuestionnaireIsLeftOnlyWithAFileThatIsNotTheLibrary)
{
    SetUpMain();
    quorin::StageHooks& hooks = quorin::StageServices();
    // The hooks capture these two by reference, so changing a variable changes the answer at the
    // next switch without installing the hook again.
    bool hasPath = true;
    bool library = true;
    hooks.hasQuestionnairePath = [&] { return hasPath; };
    hooks.isLibraryFile = [&] { return library; };
    hooks.refreshSurveyState = [this] { calls.push_back("refresh"); };
    quorin::SwitchStage(-1, 0);
    calls.clear();
    // Refused although a file exists, because that file is the library. The survey state is still
    // refreshed, but "title" is not recorded, so the switch stops before the title update.
    quorin::SwitchStage(0, 2); // the question library is open
    EXPECT_EQ(quorin::WorkStage(), 0);
    EXPECT_EQ(calls, (std::vector<std::string>{"refresh"}));
    // Now the other condition fails alone: not the library, but no file. Only with hasPath true
    // and library false does the third attempt reach stage 2, and the help context follows.
    library = false;
    hasPath = false;
    quorin::SwitchStage(0, 2);
    EXPECT_EQ(quorin::WorkStage(), 0);
    hasPath = true;
    quorin::SwitchStage(0, 2);
    EXPECT_EQ(quorin::WorkStage(), 2);
    EXPECT_EQ(quorin::CurrentHelpContext(), "INFOTRAI");
}

TEST_F(MenusAndStagesTest, StartStageTenOpensTheQuestionListOncePerOpenedSurvey)
{
    SetUpMain();
    quorin::StageHooks& hooks = quorin::StageServices();
    int opened = 0;
    int stratumPasses = 0;
    hooks.hasQuestionnairePath = [] { return true; };
    // Code 10 is the survey document's code for stage 0.
    hooks.surveyStageCode = [] { return 10; };
    hooks.openQuestionList = [&] { ++opened; };
    hooks.computeStratumMembership = [&] { ++stratumPasses; };
    // Goes to stage 0, away and back: the second arrival opens nothing, because questionListShown
    // remembers the first opening until it is cleared.
    quorin::SwitchStage(-1, 0);
    quorin::SwitchStage(0, 2);
    quorin::SwitchStage(2, 0);
    EXPECT_EQ(opened, 1);
    quorin::SidePanel().questionListShown = false; // the survey closed and opened again
    quorin::SwitchStage(0, 1);
    quorin::SwitchStage(1, 0);
    EXPECT_EQ(opened, 2);
    // One pass for each of the five switches so far, whichever stage they lead to.
    EXPECT_EQ(stratumPasses, 5);
    // A current stratum whose selection is up to date is not computed again.
    hooks.currentStratum = [] { return 3; };
    hooks.selectionUpToDate = [] { return true; };
    quorin::SwitchStage(0, 1);
    EXPECT_EQ(stratumPasses, 5);
}

TEST_F(MenusAndStagesTest, SidePanelKinds)
{
    SetUpMain();
    quorin::StageServices().hasQuestionnairePath = [] { return true; };
    struct Case
    {
        const char* outsideSwitch; // nullptr: the key is missing
        int asked;
        int kind;
        int stage;
    };
    // The switch is read as a number: missing, empty and "0" are off, while "1x" counts as on
    // through its leading 1. When it is off, asking for kind 2 falls back to the home panel at
    // stage -1. Kind 3 does not depend on it, as the last case shows with the key missing.
    const Case cases[] = {
        {nullptr, 2, quorin::HomePanel, -1}, {"", 2, quorin::HomePanel, -1}, {"0", 2, quorin::HomePanel, -1},
        {"1", 2, quorin::OutsidePanel, 2},   {"1x", 2, quorin::OutsidePanel, 2}, {nullptr, 3, 3, 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.outsideSwitch ? c.outsideSwitch : "(missing)") + " " + std::to_string(c.asked));
        if (c.outsideSwitch != nullptr)
            WriteQuorinIni("PANNEAUX", "PANNEAUEXTERNE", c.outsideSwitch);
        else
            (void)quorin::WriteIniString("PANNEAUX", "PANNEAUEXTERNE", nullptr, quorin::QuorinIni());
        // Returns to stage -1 first, so that the stage checked below is the one SetSidePanelKind
        // chose and not a leftover from the previous case.
        quorin::SwitchStage(quorin::WorkStage(), -1);
        quorin::SetSidePanelKind(c.asked);
        EXPECT_EQ(quorin::SidePanel().kind, c.kind);
        EXPECT_EQ(quorin::WorkStage(), c.stage);
        // No template exists for these panels: the outside one has an empty name, the others come later.
        EXPECT_EQ(quorin::SidePanel().window, nullptr);
    }
}

TEST_F(MenusAndStagesTest, StageCodesOfTheSurveyDocument)
{
    // 10 and 11 both mean stage 0, so the way back is not one to one: stage 0 is written as 10.
    // Anything unknown gives -1, including 2, which is a stage number and not a code.
    const std::pair<int, int> codes[] = {{10, 0}, {11, 0}, {20, 1}, {30, 2}, {-1, -1}, {0, -1}, {2, -1}, {40, -1}};
    for (const auto& [code, stage] : codes)
    {
        SCOPED_TRACE(code);
        EXPECT_EQ(quorin::StageOfStageCode(code), stage);
    }
    EXPECT_EQ(quorin::StageCodeOfStage(0), 10);
    EXPECT_EQ(quorin::StageCodeOfStage(1), 20);
    EXPECT_EQ(quorin::StageCodeOfStage(2), 30);
    EXPECT_EQ(quorin::StageCodeOfStage(-1), -1);
    // The argument is a stage, not a code, so 10 is out of range here.
    EXPECT_EQ(quorin::StageCodeOfStage(10), -1);
}

TEST_F(MenusAndStagesTest, TheQuestionLibraryIsANamedOrBibFileWithoutObservations)
{
    const std::string saved = quorin::CurrentSettings().libraryFile;
    quorin::CurrentSettings().libraryFile = "/data/Dicos/Questions.que";
    struct Case
    {
        const char* path;
        int observations;
        bool library;
    };
    // Extension and configured path are both compared without regard to case, and a single
    // observation rules the file out. The path must match as a whole: "Questions.que.bak" begins
    // with the library's path but is not the library.
    const Case cases[] = {
        {"/s/modeles.bib", 0, true},         {"/s/MODELES.BIB", 0, true},  {"/s/modeles.bib", 3, false},
        {"/data/Dicos/questions.QUE", 0, true}, {"/data/Dicos/Questions.que", 1, false},
        {"/data/Dicos/Questions.que.bak", 0, false}, {"/s/enq.que", 0, false}, {"", 0, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.path) + " " + std::to_string(c.observations));
        EXPECT_EQ(quorin::IsLibraryFile(c.path, c.observations), c.library);
    }
    // Without a library in the settings only the extension counts.
    quorin::CurrentSettings().libraryFile.clear();
    EXPECT_FALSE(quorin::IsLibraryFile("/data/Dicos/Questions.que", 0));
    quorin::CurrentSettings().libraryFile = saved;
}

TEST_F(MenusAndStagesTest, AnOutsidePanelAnswersEveryMessage)
{
    // Answers 1 even with a null window, so the procedure must not rely on having one for these
    // messages.
    EXPECT_EQ(quorin::OutsidePanelProc(nullptr, platform::WM_INITDIALOG, 0, 0), 1);
    EXPECT_EQ(quorin::OutsidePanelProc(nullptr, platform::WM_COMMAND, 1, 0), 1);
    EXPECT_EQ(quorin::SidePanelTemplate(quorin::HomePanel, false), "IDD_100_INFOS51");
    EXPECT_EQ(quorin::SidePanelTemplate(quorin::HomePanel, true), "IDD_100_INFOSOEM1");
    EXPECT_EQ(quorin::SidePanelTemplate(quorin::TextPanel, false), "IDD_205_PANLEX51");
    // An unknown kind yields an empty template name, not a fallback to the home panel.
    EXPECT_EQ(quorin::SidePanelTemplate(7, false), "");
}

} // namespace

namespace
{

// A command the menu lacks also reads as greyed, since all its state bits come back set; check
// that the item is there before relying on a true result.
bool MenuItemGreyed(platform::HMENU menu, unsigned command)
{
    return (platform::GetMenuState(menu, command, platform::MF_BYCOMMAND) & platform::MF_GRAYED) != 0;
}

} // namespace

TEST_F(MenusAndStagesTest, FullScreenIsAnEditItemAvailableOnlyOverAViewOfTheStage)
{
    SetUpMain();
    const platform::HMENU edit = Menu(quorin::EditMenu);
    ASSERT_TRUE(Holds(edit, 18));
    EXPECT_EQ(ItemText(edit, 0), "P&lein \xE9" "cran\tCtrl+Espace");
    platform::HWND view = nullptr;
    quorin::Handlers().survey.getActiveView = [&view] { return view; };
    struct Case
    {
        const char* name;
        int stage;
        bool handled;
        bool withView;
        bool greyed;
    };
    // Each greyed case lacks just one of the two conditions: the view in the second, a handler for
    // 18 at the current stage in the third.
    const Case cases[] = {
        {"analysis, its command and a view", 2, true, true, false},
        {"analysis without a view", 2, true, false, true},
        {"a stage without the command", 1, false, true, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The stage is assigned directly, without SwitchStage, so neither the bar nor the handlers
        // change along with it.
        quorin::WorkStage() = c.stage;
        quorin::Handlers().analysis.commands.erase(18);
        if (c.handled)
            quorin::Handlers().analysis.commands[18] = [](int) { return 1; };
        view = c.withView ? quorin::MainWindow() : nullptr;
        // Enabled by hand first, so that a greyed item can only be the work of the menu-init
        // dispatch and not a leftover from the previous case.
        platform::EnableMenuItem(edit, 18, platform::MF_BYCOMMAND | platform::MF_ENABLED);
        quorin::DispatchMenuInit(edit);
        EXPECT_EQ(MenuItemGreyed(edit, 18), c.greyed);
    }
    quorin::Handlers().analysis.commands.erase(18);
    // The lambda refers to a local variable of this test and must be gone before the test returns.
    quorin::Handlers().survey.getActiveView = nullptr;
    quorin::WorkStage() = -1;
}

TEST_F(MenusAndStagesTest, TheTableItemsFollowTheirPreferenceSwitches)
{
    quorin::Prefs() = quorin::Preferences{};
    quorin::Prefs().articletricompose = 1;
    quorin::Prefs().articletriexterneeff = 1;
    quorin::Prefs().articlelisto = 1;
    // Uses the program's own rule, which reads the preferences, in place of a stand-alone lambda.
    // It has to be in place before the build, as do the three switches above.
    quorin::MenuHooks().tableKindShown = quorin::TableKindShown;
    SetUpMain();
    const platform::HMENU analyse = Menu(quorin::AnalyseMenu);
    std::vector<unsigned> ids;
    const std::vector<unsigned> tableKinds{66, 69, 691, 692, 693, 694};
    // Collects the known table ids in menu order, so the comparison below checks their order as
    // well as their presence. Three switches and the one default give four of the six kinds; 691
    // and 694 stay out.
    for (int i = 0; i < platform::GetMenuItemCount(analyse); ++i)
        if (std::find(tableKinds.begin(), tableKinds.end(), platform::GetMenuItemID(analyse, i)) != tableKinds.end())
            ids.push_back(platform::GetMenuItemID(analyse, i));
    // Characteristics are on by default; the order is the menu's, not the switches'.
    EXPECT_EQ(ids, (std::vector<unsigned>{66, 69, 692, 693}));
    // Only the kinds the analysis stage has are available there.
    quorin::WorkStage() = 2;
    // Only 66 gets a handler, so 69 is listed yet greyed: the preferences decide whether an item
    // is present, the stage's handlers whether it can be chosen.
    quorin::Handlers().analysis.commands[66] = [](int) { return 1; };
    quorin::DispatchMenuInit(analyse);
    EXPECT_FALSE(MenuItemGreyed(analyse, 66));
    EXPECT_TRUE(MenuItemGreyed(analyse, 69));
    quorin::Handlers().analysis.commands.erase(66);
    quorin::WorkStage() = -1;
    quorin::Prefs() = quorin::Preferences{};
}

namespace
{

// The analysis stage's own menus hold their items; an item leads somewhere
// only once a feature of the stage carries it out, and is greyed until then.
TEST_F(MenusAndStagesTest, TheAnalysisMenusGreyTheItemsThatLeadNowhere)
{
    SetUpMain();
    quorin::WorkStage() = 2;
    struct Case
    {
        int menu;
        unsigned command;
    };
    const Case cases[] = {
        {quorin::TabulateMenu, 51}, {quorin::TabulateMenu, 62}, {quorin::RecodeMenu, 76}, {quorin::RecodeMenu, 53},
        {quorin::AnalyseMenu, 63},  {quorin::AnalyseMenu, 64},  {quorin::AnalyseMenu, 73}, {quorin::AnalyseMenu, 65},
    };
    // Each item is tried without a handler and then with one. As it is enabled by hand before each
    // dispatch, the first round shows that the dispatch greys it and the second that the dispatch
    // leaves it alone.
    for (const bool handled : {false, true})
        for (const Case& c : cases)
        {
            SCOPED_TRACE(std::to_string(c.command) + (handled ? " handled" : " without code"));
            const platform::HMENU menu = Menu(c.menu);
            ASSERT_NE(menu, nullptr);
            // Needed before the greyed check, which would also be true for an item that is not in
            // the menu.
            ASSERT_TRUE(Holds(menu, c.command));
            quorin::Handlers().analysis.commands.erase(static_cast<int>(c.command));
            if (handled)
                quorin::Handlers().analysis.commands[static_cast<int>(c.command)] = [](int) { return 1; };
            platform::EnableMenuItem(menu, c.command, platform::MF_BYCOMMAND | platform::MF_ENABLED);
            quorin::DispatchMenuInit(menu);
            EXPECT_EQ(MenuItemGreyed(menu, c.command), !handled);
        }
    for (const Case& c : cases)
        quorin::Handlers().analysis.commands.erase(static_cast<int>(c.command));
    for (const int index : {quorin::TabulateMenu, quorin::RecodeMenu, quorin::AnalyseMenu})
        EXPECT_GT(platform::GetMenuItemCount(Menu(index)), 3) << "menu " << index << " is not empty";
    quorin::WorkStage() = -1;
}

} // namespace

// The commands that open the main program's stages through the companion
// library are greyed when the library loaded lacks that entry point, as the
// home panel's entry is; the others stay as they were.
TEST_F(MenusAndStagesTest, CompanionStagesAreGreyedWithoutTheirEntryPoint)
{
    // An earlier test may have left a library loaded; the check starts from a state where the
    // entry point is known to be unbound.
    quorin::UnloadCompanionBridge();
    ASSERT_EQ(quorin::IsCompanionEntryBound("Quorin2TalvekStages"), 0);
    for (int command : {399, 522, 599})
    {
        SCOPED_TRACE(command);
        EXPECT_FALSE(quorin::IsCommandAvailable(command));
    }
    // Shows that the missing entry point affects the three stage commands and does not switch off
    // commands in general.
    EXPECT_TRUE(quorin::IsCommandAvailable(401));
    // A library that carries the stages: the three are offered.
    std::filesystem::create_directories(programFolder + "/Modules");
    // The test library is copied to the place and name under which the bridge looks for it,
    // replacing any copy already there, and must be in place before LoadCompanionBridge is called.
    std::filesystem::copy_file(TEST_BRIDGE_STAGES_LIBRARY, programFolder + "/Modules/talvek.so",
                               std::filesystem::copy_options::overwrite_existing);
    ASSERT_EQ(quorin::LoadCompanionBridge(), 1);
    ASSERT_EQ(quorin::IsCompanionEntryBound("Quorin2TalvekStages"), 1);
    for (int command : {399, 522, 599})
    {
        SCOPED_TRACE(command);
        EXPECT_TRUE(quorin::IsCommandAvailable(command));
    }
    // The loaded library is shared by the whole test program, so it is released here to keep later
    // tests from finding the entry point bound.
    quorin::UnloadCompanionBridge();
}

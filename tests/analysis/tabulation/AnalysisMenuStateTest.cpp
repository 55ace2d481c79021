/*
 * Checks which commands of the analysis stage run and which menu items are greyed, according to
 * the number of selected observations, the analysis history and whether a view is open. The
 * fixture puts four answers in a survey, installs the stage's commands and makes analysis the
 * current stage. Tests then set the selected count, replace handlers with counting spies or stubs,
 * and call the command or menu functions. The handler tables outlive a test, so they are saved at
 * the start and put back at the end.
 */
#include "tests/analysis/tabulation/TabulationTestSupport.h"

#include "analysis/shell/app/CommonCommands.h"
#include "analysis/shell/app/ShellHandlers.h"
#include "analysis/tabulation/AnalysisMenuState.h"
#include "analysis/tabulation/AnalysisStageCommands.h"
#include "analysis/tabulation/automatic/AutomaticAnalysis.h"
#include "core/Service.h"
#include "platform/controls/StandardControls.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/win/Display.h"
#include "platform/win/Input.h"
#include "platform/win/Menus.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <map>
#include <string>
#include <vector>

using namespace quorin;

namespace
{

// Stands in for the real history so that a test can set its length through count, also after it is
// installed.
class MenuStateTestHistory : public AnalysisHistory
{
public:
    int Count() override { return count; }
    int count = 0;
};

} // namespace

class AnalysisMenuStateTest : public TabulationFixture
{
protected:
    void SetUp() override
    {
        TabulationFixture::SetUp();
        platform::SetDisplay(std::make_unique<platform::HeadlessDisplay>());
        ASSERT_TRUE(platform::RegisterStandardControls());
        saved = Handlers().analysis;
        savedEntry = Handlers().entry;
        savedSurvey = Handlers().survey;
        savedStage = WorkStage();
        q = AddQuestion({.type = 1, .name = "Q", .categories = "a;b", .categoryCount = 2});
        Open();
        // The answers are 1, 2, 1, 2, so each of the two categories holds two observations.
        for (int i = 0; i < 4; i++)
            Append({{static_cast<unsigned char>(i % 2 + 1)}});
        InstallAnalysisStageCommands();
        WorkStage() = static_cast<int>(Stage::Analysis);
    }
    void TearDown() override
    {
        Handlers().analysis = saved;
        Handlers().entry = savedEntry;
        Handlers().survey = savedSurvey;
        WorkStage() = savedStage;
        TabulationFixture::TearDown();
    }
    void Selected(int count)
    {
        doc.selection.countsValid = true;
        doc.selection.selectedCount = count;
    }
    // A spy in the command's row: how often the command reached it.
    int& Spy(int command)
    {
        // References to map elements stay valid when others are added, so the handler and the test
        // can share this counter. It lives in the fixture, and TearDown puts the earlier handlers
        // back before it goes.
        int& calls = spied[command];
        Handlers().analysis.commands[command] = [&calls](int) { return ++calls; };
        return calls;
    }
    bool Greyed(platform::HMENU menu, int id)
    {
        return (platform::GetMenuState(menu, static_cast<platform::UINT>(id), platform::MF_BYCOMMAND) & platform::MF_GRAYED) != 0;
    }
    platform::HMENU StageMenu(const std::vector<int>& ids)
    {
        platform::HMENU menu = platform::CreatePopupMenu();
        for (int id : ids)
            (void)platform::AppendMenu(menu, platform::MF_STRING, static_cast<platform::UINT_PTR>(id), "item");
        return menu;
    }

    StageHandlers saved;
    StageHandlers savedEntry;
    SurveyOperations savedSurvey;
    int savedStage = -1;
    std::map<int, int> spied;
    int q = -1;
};

TEST_F(AnalysisMenuStateTest, WithoutSelectedObservationsTheCommandsThatNeedThemDoNothing)
{
    Selected(0);
    int& cross = Spy(64);
    int& resume = Spy(84);
    int& results = Spy(61);
    int& flat = Spy(63);
    // Each command is sent twice, straight to the stage's table and through the dispatcher, hence
    // the 2 expected for 63. The result is 1 even where the spy is not reached.
    for (int command : {64, 84, 61, 63})
    {
        EXPECT_EQ(RunStageCommand(Handlers().analysis, command), 1) << "taken, so nothing else runs it";
        // An accelerator reaches the stage the same way as the menu.
        EXPECT_EQ(DispatchStageCommand(command), 1);
    }
    EXPECT_EQ(cross, 0);
    EXPECT_EQ(resume, 0);
    EXPECT_EQ(results, 0);
    EXPECT_EQ(flat, 2) << "the flat tables open their dialog all the same";
    Selected(3);
    (void)DispatchStageCommand(64);
    (void)DispatchStageCommand(84);
    EXPECT_EQ(cross, 1);
    EXPECT_EQ(resume, 1);
    EXPECT_EQ(Handlers().entry.commands.count(StratumCommand), 1u) << "the data-entry stage chooses its stratum too";
}

TEST_F(AnalysisMenuStateTest, EveryItemByItsRule)
{
    const std::vector<int> ids{12, 14, 13, 16, 18, 7, 8, 102, 15, 17, 19, 62, 502, 51, 63, 64, 694, 84};
    MenuStateTestHistory history;
    ScopedService<AnalysisHistory> installed(&history);
    platform::HWND view = nullptr;
    // The stub holds view by reference, so changing view in the loop changes the active view the
    // menu code is told of.
    Handlers().survey.getActiveView = [&view] { return view; };
    struct Case
    {
        const char* what;
        int selected;
        int history;
        bool viewOpen;
        std::vector<int> enabled;
        std::vector<int> greyed;
    };
    // Command 84 needs two things together: it is greyed with a history of 5 but nothing selected,
    // greyed with 4 selected and no history, and enabled with 4 selected and a history of 2. Items
    // 13 and 16 are greyed without a view and enabled once one is open.
    const Case cases[] = {
        {"nothing selected", 0, 5, false, {8, 102, 15, 17, 19, 62, 502}, {12, 14, 13, 16, 18, 7, 51, 63, 64, 694, 84}},
        {"selected, no history", 4, 0, false, {51, 63, 64, 694}, {12, 14, 84, 13, 16}},
        {"selected with a history", 4, 2, false, {84, 63}, {12, 14}},
        {"a view open", 4, 2, true, {13, 16, 18, 7, 8, 102}, {12, 14}},
    };
    platform::HWND someWindow = platform::CreateWindow("Button", "", platform::WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                                       nullptr, nullptr);
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.what);
        Selected(k.selected);
        history.count = k.history;
        view = k.viewOpen ? someWindow : nullptr;
        // A new menu for each case keeps one case's greying and label from passing to the next.
        platform::HMENU menu = StageMenu(ids);
        UpdateAnalysisMenu(menu);
        for (int id : k.enabled)
            EXPECT_FALSE(Greyed(menu, id)) << id;
        for (int id : k.greyed)
            EXPECT_TRUE(Greyed(menu, id)) << id;
        // The items all start with the text "item", so the label read back must have been written
        // by the update.
        char label[100] = {};
        (void)platform::GetMenuString(menu, 102, label, sizeof label, platform::MF_BYCOMMAND);
        EXPECT_EQ(std::string(label), "&Inclure dans le rapport...\tCtrl+W") << "102 as this stage's command";
        (void)platform::DestroyMenu(menu);
    }
    (void)platform::DestroyWindow(someWindow);
}

TEST_F(AnalysisMenuStateTest, PrintAndExportWithoutAViewRunTheAutomaticAnalysis)
{
    Selected(4);
    Handlers().survey.getActiveView = [] { return static_cast<platform::HWND>(nullptr); };
    auto& display = static_cast<platform::HeadlessDisplay&>(platform::GetDisplay());
    for (auto [command, destination] : {std::pair{PrintCommand, AutomaticToPrinter}, {ExportCommand, AutomaticToFile},
                                        {102, AutomaticToReport}})
    {
        SCOPED_TRACE(command);
        int shownDestination = -1;
        bool shown = false;
        // The step is queued before the command runs, because the command does not return until
        // its dialog is closed. While the dialog waits for input, the step notes the destination
        // and posts Cancel to close it.
        display.QueueStep([&] {
            shown = true;
            shownDestination = AutomaticAnalysis().AnalysisDestination;
            (void)platform::PostMessage(platform::GetActiveWindow(), platform::WM_COMMAND, platform::IDCANCEL, 0);
        });
        EXPECT_EQ(RunStageCommand(Handlers().analysis, command), 1);
        EXPECT_TRUE(shown) << "the automatic analysis's choice";
        EXPECT_EQ(shownDestination, destination);
    }
}

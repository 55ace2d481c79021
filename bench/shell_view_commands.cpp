// The view's command table over a sheet of 1,000 objects, 500 of them
// selected result cards of four kinds (variable cards, nodes, group cards,
// compound tables): one update pass over every update rule of the table, as
// the idle pass and an opening menu run it, and one command of each display
// switch on that selection. Targets on one core: an update pass under 5 ms,
// a display switch under 10 ms.
#include "core/Service.h"
#include "objects/Object.h"
#include "objects/ObjectFactory.h"
#include "objects/cards/compound/CompoundObject.h"
#include "objects/cards/group/GroupObject.h"
#include "objects/cards/tree/NodeObject.h"
#include "objects/cards/variable/VariableObject.h"
#include "objects/drawn/DrawnObjectKinds.h"
#include "platform/framework/CommandTarget.h"
#include "platform/win/WinConstants.h"
#include "sheets/DrawnObjectRoles.h"
#include "sheets/Sheet.h"
#include "sheets/SheetServices.h"
#include "shell/view/View.h"
#include "shell/view/commands/ViewCommandTable.h"
#include "shell/view/display/DisplaySwitches.h"
#include "study/StudySettings.h"
#include "tests/objects/cards/CardsTestSupport.h"
#include "tests/support/PlainStudySettings.h"
#include "ui/draw/PlatformObjects.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace
{

// Times the view's command table through UpdateViewCommand and RunViewCommand, on one world that
// CommandWorld() builds at first use. The sheet alternates result cards, all selected, with
// unselected shapes and text boxes, so a command must tell the two apart among 1,000 objects. The
// update benchmark walks the whole table in each iteration; the switch benchmark repeats a single
// command. Changes made by a switch stay in the shared sheet for the runs that follow.
class CommandBenchSheetSettings : public SheetSettings
{
public:
    bool UsesSmoothing() const override { return false; }
    int GetLastFormNumber() const override { return 128; }
    void SetLastFormNumber(int) override {}
    int GetJpegQuality() const override { return 80; }
};

// Cycles through four card types by the remainder of i, with remainder 3 falling to the default.
// Ownership goes to the caller, which attaches the card to the sheet.
std::unique_ptr<Object> MakeBenchCard(Sheet& sheet, int i)
{
    switch (i % 4)
    {
    case 0: return std::make_unique<VariableObject>(&sheet, String("Q1"));
    case 1: return std::make_unique<NodeObject>(&sheet, nullptr);
    case 2: return std::make_unique<GroupObject>(&sheet);
    default: return std::make_unique<CompoundObject>(&sheet);
    }
}

struct CommandBenchWorld
{
    CommandBenchWorld()
    {
        StartDrawingObjects(96);
        RegisterDrawnObjectKinds();
        for (int i = 0; i < 1000; ++i)
        {
            const bool card = i % 2 == 0;
            // Cards sit at even indices, so i is halved before the choice: object 6 asks for card
            // 3, a compound table. Passing i itself would give only remainders 0 and 2, and so two
            // of the four types. Odd indices alternate between shapes and text boxes, 250 of each.
            std::unique_ptr<Object> made =
                card ? MakeBenchCard(sheet, i / 2) : MakeObject(i % 4 == 1 ? KindShape : KindTextBox, &sheet);
            Object* object = made.get();
            sheet.AttachObject(std::move(made));
            // Twenty columns 40 apart and fifty rows 50 apart leave a gap of 5 between neighbours,
            // so no two rectangles overlap. The last object starts at 800, 2510.
            const int x = 40 + (i % 20) * 40;
            const int y = 60 + (i / 20) * 50;
            object->rect = {x, y, x + 35, y + 45};
            object->SetSelected(card);
        }
        view = std::make_unique<View>(sheet);
        (void)view->CreateEx(0, nullptr, "", platform::WS_POPUP | platform::WS_VISIBLE, {0, 0, 1200, 900}, nullptr);
        view->UpdateScrollSizes();
    }
    ~CommandBenchWorld() { view.reset(); }

    // Members are built from top to bottom: the card services and settings exist before the sheet,
    // and are destroyed after it.
    cardstest::CardServices cards;
    PlainStudySettings studySettings{true};
    CommandBenchSheetSettings settings;
    DrawnObjectRoles roles;
    ScopedService<StudySettings> studySettingsService{&studySettings};
    ScopedService<SheetSettings> settingsService{&settings};
    ScopedService<SheetObjectRoles> rolesService{&roles};
    Sheet sheet{nullptr};
    std::unique_ptr<View> view;
};

CommandBenchWorld& CommandWorld()
{
    static CommandBenchWorld world;
    return world;
}

void BM_ViewUpdatePass(benchmark::State& state)
{
    View& view = *CommandWorld().view;
    for (auto _ : state)
        for (const ViewCommand& entry : GetViewCommands())
        {
            // Each entry gets a fresh state, so nothing one rule sets reaches the next. The
            // reported time is for the whole table, not for one command.
            platform::CommandState command(entry.id, static_cast<platform::HWND>(nullptr));
            benchmark::DoNotOptimize(UpdateViewCommand(view, entry.id, command));
        }
}
BENCHMARK(BM_ViewUpdatePass)->Unit(benchmark::kMicrosecond);

void BM_ViewDisplaySwitch(benchmark::State& state)
{
    View& view = *CommandWorld().view;
    // The benchmark argument is a position in the switch table, not a command id, and it is not
    // checked against the table's size.
    const unsigned id = GetDisplaySwitches()[static_cast<std::size_t>(state.range(0))].id;
    // The label shows the command id beside the result, since the benchmark's name carries only
    // the position.
    state.SetLabel(std::to_string(id));
    for (auto _ : state)
        benchmark::DoNotOptimize(RunViewCommand(view, id));
}
// Both ends are included, so this registers 18 runs and the switch table needs at least 18
// entries.
BENCHMARK(BM_ViewDisplaySwitch)->DenseRange(0, 17)->Unit(benchmark::kMicrosecond);

} // namespace

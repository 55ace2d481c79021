// The main view over a three-page sheet of 300 objects (text boxes with
// markup, shapes, lines and relations) in a 1600 x 1000 window at 100 and
// 75 per cent: a full paint into the back buffer, one drag step of 20
// selected objects (the back buffer copied, the ghosts drawn at opacity
// 0.2) and one undo snapshot written to the temporary folder. Targets on
// one core: paint under 30 ms, drag step under 4 ms, snapshot under 25 ms.
#include "core/Service.h"
#include "objects/Object.h"
#include "objects/ObjectFactory.h"
#include "objects/drawn/DrawnObjectKinds.h"
#include "objects/drawn/Relation.h"
#include "objects/drawn/TextBox.h"
#include "platform/win/WinConstants.h"
#include "sheets/DrawnObjectRoles.h"
#include "sheets/Sheet.h"
#include "sheets/SheetServices.h"
#include "shell/view/View.h"
#include "study/StudySettings.h"
#include "tests/support/PlainStudySettings.h"
#include "ui/draw/PlatformObjects.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace
{

// Times three operations of a View on one shared world: painting the back buffer, moving the mouse
// during a drag, and taking a snapshot. BenchViewWorld installs the settings services, fills a
// Sheet with objects and then opens the window over it; World() does this once, on first use. Zoom
// and selection therefore carry over between benchmarks. Paint and drag set their own zoom from
// the benchmark argument, while the snapshot runs at whatever zoom was set last.
class BenchSheetSettings : public SheetSettings
{
public:
    bool UsesSmoothing() const override { return true; }
    int GetLastFormNumber() const override { return 128; }
    void SetLastFormNumber(int) override {}
    int GetJpegQuality() const override { return 80; }
};

struct BenchViewWorld
{
    BenchViewWorld()
    {
        StartDrawingObjects(96);
        RegisterDrawnObjectKinds();
        Object* previous = nullptr;
        for (int i = 0; i < 300; ++i)
        {
            const int page = i / 100;
            const int x = 40 + (i % 10) * 70;
            // Each page takes 100 objects in a grid of 10 by 10. Object 257 is on page 2 (counted
            // from 0), column 7, row 5: x is 530 and y is two page heights plus 560.
            const int y = page * sheet.GetPageHeight() + 60 + ((i % 100) / 10) * 100;
            // Out of every four objects one is a text box, two are shapes and one is a relation:
            // 75, 150 and 75 in all.
            const unsigned kind = i % 4 == 0 ? KindTextBox : i % 4 == 3 ? KindRelation : KindShape;
            std::unique_ptr<Object> made = MakeObject(kind, &sheet);
            // The plain pointer is taken first because the move into the sheet empties the owning
            // one.
            Object* object = made.get();
            sheet.AttachObject(std::move(made));
            object->rect = {x, y, x + 60, y + 40};
            if (auto* box = dynamic_cast<LegendObject*>(object))
                box->SetText("<B>Titre</B> et <I>texte</I>");
            if (auto* relation = dynamic_cast<RelationObject*>(object); relation && previous)
            {
                relation->end1 = previous;
                // The relation is already attached, so the third object from the end is the one
                // two places before it. For object 3 the list holds 4 entries: end1 is object 2
                // and end2 is object 1. The first relation comes at index 3, so the subtraction
                // cannot go below zero.
                relation->end2 = sheet.GetObjects()[sheet.GetObjects().size() - 3].get();
            }
            object->SetSelected(i < 20);
            // Relations are skipped here, so no relation ends on another relation.
            if (kind != KindRelation)
                previous = object;
        }
        (void)sheet.Recalculate(false);
        view = std::make_unique<View>(sheet);
        (void)view->CreateEx(0, nullptr, "", platform::WS_POPUP | platform::WS_VISIBLE, {0, 0, 1600, 1000}, nullptr);
        view->UpdateScrollSizes();
    }
    // The view refers to the sheet, so it is released while the sheet and the services still
    // exist.
    ~BenchViewWorld() { view.reset(); }

    PlainStudySettings studySettings{true};
    BenchSheetSettings settings;
    DrawnObjectRoles roles;
    ScopedService<StudySettings> studySettingsService{&studySettings};
    ScopedService<SheetSettings> settingsService{&settings};
    ScopedService<SheetObjectRoles> rolesService{&roles};
    Sheet sheet{nullptr};
    std::unique_ptr<View> view;
};

BenchViewWorld& World()
{
    static BenchViewWorld world;
    return world;
}

void SetBenchZoom(int percent)
{
    // 100 per cent is passed as the pair -1 and 0, other values as mode 2 with the percentage: 75
    // gives 2 and 75.
    World().view->SetZoom(percent == 100 ? -1 : 2, percent == 100 ? 0 : percent);
}

void BM_ViewPaint(benchmark::State& state)
{
    SetBenchZoom(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(World().view->PaintBackBuffer());
}
BENCHMARK(BM_ViewPaint)->Arg(100)->Arg(75)->Unit(benchmark::kMillisecond);

void BM_ViewDragStep(benchmark::State& state)
{
    SetBenchZoom(static_cast<int>(state.range(0)));
    View& view = *World().view;
    (void)view.PaintBackBuffer();
    Object* dragged = World().sheet.FindObject(KindShape, true, false);
    // The press opens the gesture once, before timing, so the loop measures moves alone.
    view.LeftButtonDown({dragged->rect.left + 1, dragged->rect.top + 10}, {});
    int step = 0;
    for (auto _ : state)
    {
        ++step;
        // The offsets change at every step, so no move repeats the position of the one before.
        // They run from 1 to 30 across and 10 to 29 down, and the pattern repeats after 60 steps.
        view.MouseMove({dragged->rect.left + 1 + step % 30, dragged->rect.top + 10 + step % 20},
                       GestureKeys{false, false, false, true});
    }
    // The gesture is closed outside the timing because the next run presses the button again on
    // the same view.
    view.EndEdit(false);
    (void)World().sheet.CommitTracking(false);
}
BENCHMARK(BM_ViewDragStep)->Arg(100)->Arg(75)->Unit(benchmark::kMillisecond);

void BM_ViewSnapshot(benchmark::State& state)
{
    View& view = *World().view;
    for (auto _ : state)
        view.TakeSnapshot();
}
BENCHMARK(BM_ViewSnapshot)->Unit(benchmark::kMillisecond);

} // namespace

// Automatic placement of 200 objects of mixed sizes (50 to 400 pixels wide,
// 20 to 300 high) on an A4 page sheet with the default spacing: best fit
// (target: under 0.5 s) and in columns (target: under 10 ms). The user waits
// on both after every insertion.
#include "bench/support/BenchStudySettings.h"
#include "sheets/Sheet.h"

#include "core/Service.h"
#include "objects/Object.h"
#include "study/StudySettings.h"
#include "ui/draw/PlatformObjects.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace
{

// Times the two automatic placements on a page sheet of 200 objects. PlacementSheet owns the
// services, the sheet and its objects, and each benchmark builds its own. Scatter must run before
// each placement, because placing moves the objects, and it is kept out of the timing. Sizes come
// from a fixed sequence, so the runs can be compared.
class BenchSettings : public SheetSettings
{
public:
    bool UsesSmoothing() const override { return false; }
    int GetLastFormNumber() const override { return 128; }
    void SetLastFormNumber(int) override {}
    int GetJpegQuality() const override { return 80; }
};

// The same mixed sizes every run.
std::vector<platform::Rect> Sizes()
{
    // The fixed seed makes the sequence repeat on every call.
    std::uint32_t state = 12345;
    auto next = [&](int low, int high) {
        state = state * 214013u + 2531011u;
        // Takes 15 of the higher bits and brings them into the range, both ends included. The
        // first call gives 7584, and 7584 % 351 = 213, so the first width is 50 + 213 = 263.
        return low + static_cast<int>((state >> 16) & 0x7FFF) % (high - low + 1);
    };
    std::vector<platform::Rect> sizes;
    // Values in braces are evaluated from left to right, so the width is always drawn before the
    // height.
    for (int i = 0; i < 200; ++i)
        sizes.push_back({0, 0, next(50, 400), next(20, 300)});
    return sizes;
}

struct PlacementSheet
{
    PlacementSheet()
    {
        StartDrawingObjects(96);
        sheet.placementQuestionnaireOrder = false;
        for (std::size_t i = 0; i < Sizes().size(); ++i)
        {
            auto object = std::make_unique<Object>(&sheet, KindTextBox);
            // The sheet takes ownership on the next line. This plain pointer lets Scatter reach
            // the object afterwards.
            objects.push_back(object.get());
            sheet.AttachObject(std::move(object));
        }
    }
    ~PlacementSheet() { StopDrawingObjects(); }

    // Gives every object its size and starting position again. Object 10 is moved by 60 across and
    // 30 down. Steps of 3 down are less than the smallest height of 20, so the objects start in
    // overlapping heaps.
    void Scatter()
    {
        const std::vector<platform::Rect> sizes = Sizes();
        for (std::size_t i = 0; i < objects.size(); ++i)
        {
            objects[i]->rect = sizes[i];
            objects[i]->rect.Offset(static_cast<int>(i % 7) * 20, static_cast<int>(i) * 3);
        }
    }

    BenchSettings settings;
    BenchStudySettings studySettings;
    // Members are built in the order they are declared, so both services are installed before the
    // sheet below is constructed.
    ScopedService<SheetSettings> installed{&settings};
    ScopedService<StudySettings> studyInstalled{&studySettings};
    Sheet sheet{nullptr};
    std::vector<Object*> objects;
};

void BM_PlaceBestFit(benchmark::State& state)
{
    PlacementSheet bench;
    for (auto _ : state)
    {
        // The clock is stopped while the objects are scattered, so only the placement counts.
        state.PauseTiming();
        bench.Scatter();
        state.ResumeTiming();
        bench.sheet.PlaceBestFit(0, 0, false);
    }
    // Read once after the loop, from the last placement: the page holding the lowest edge, plus
    // one because pages count from 0.
    state.counters["pages"] = bench.sheet.PageOfY(bench.sheet.GetObjectsRect(0, false, false).bottom) + 1;
}
BENCHMARK(BM_PlaceBestFit)->Unit(benchmark::kMillisecond);

void BM_PlaceInColumns(benchmark::State& state)
{
    PlacementSheet bench;
    // Set once before the loop, as Scatter changes only the rectangles. It selects the columns in
    // a method that handles both columns and rows.
    bench.sheet.placementMethod = 2;
    for (auto _ : state)
    {
        state.PauseTiming();
        bench.Scatter();
        state.ResumeTiming();
        bench.sheet.PlaceInColumnsOrRows(0, 0, false);
    }
    state.counters["pages"] = bench.sheet.PageOfY(bench.sheet.GetObjectsRect(0, false, false).bottom) + 1;
}
BENCHMARK(BM_PlaceInColumns)->Unit(benchmark::kMillisecond);

} // namespace

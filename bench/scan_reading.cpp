// Reading one 200-dpi A4 page of a printed form with 200 boxes, a scale and
// the three codes, from its image file: load, frame, codes and every zone.
// Reading should keep up with a sheet feeder: 10 pages per second or more.
// Then the same page with five printed numeric fields recognised.
#include "FormPageFixture.h"
#include "PrintedMarks.h"

#include "platform/scan/ScanEngine.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace
{

// Times how fast the scan engine reads one synthetic form page. ScanBenchPage draws the page once,
// writes it to two image files, one plain and one with digits printed in five fields, and hands
// the same layout and zones to the three benchmarks. ScanBenchReadPage is their common reading
// step and needs a page already loaded, because it starts by finding the frame. An empty path in
// the shared form means that its file could not be prepared, and the benchmark that needs it then
// skips with an error.
struct ScanBenchForm
{
    scantest::TestForm layout;
    std::vector<platform::ScanRectangle> boxes;
    std::vector<platform::ScanRectangle> fields;
    std::string path;
    std::string fieldsPath; // the page with its numeric fields printed
};

// Builds the form on the first call and returns the same object afterwards. The benchmarks call it
// before their timed loops, so drawing and saving are not measured.
const ScanBenchForm& ScanBenchPage()
{
    static const ScanBenchForm form = [] {
        ScanBenchForm f;
        scantest::FormPage sheet = f.layout.Draw(12, 128, 2);
        for (int row = 0; row < 20; ++row)
            for (int column = 0; column < 10; ++column)
            {
                // Boxes are 16 units square, 64 apart across and 23 apart down. Row 2, column 3
                // gives left 272, top 606, right 288, bottom 622.
                const platform::ScanRectangle box{80 + column * 64, 560 + row * 23, 96 + column * 64, 576 + row * 23};
                sheet.Outline(box, 1);
                // Crosses every third box along a row, shifted by one on each following row, which
                // makes 67 crossed boxes out of 200.
                if ((row + column) % 3 == 0)
                    sheet.Cross(box);
                f.boxes.push_back(box);
            }
        // A missing or empty TMPDIR falls back to /tmp.
        const char* tmp = std::getenv("TMPDIR");
        const std::filesystem::path folder = std::filesystem::path(tmp && *tmp ? tmp : "/tmp");
        f.path = (folder / "bench_scan_reading_page.tif").string();
        platform::ScanEngine writer;
        platform::GreyPage page = sheet.Scan(200, 0.5, 20, 15, 0.001, 11);
        // This first file is saved before any digit is printed, so BM_ReadFormPage and
        // BM_ReadAcquiredPage read a page with empty fields.
        writer.SetPage(page);
        if (!writer.SaveImage(f.path))
            f.path.clear();
        f.fieldsPath = (folder / "bench_scan_reading_fields.tif").string();
        const platform::ScanRectangle& frame = f.layout.frame;
        // The frame has to be found before Map is used below, since the field positions are given
        // in layout units and the digits are printed on the scanned image. Without a frame the
        // second file is given up.
        if (!writer.FindFrame({frame.left, frame.top, frame.right, frame.bottom}))
            f.fieldsPath.clear();
        static const char* const numbers[5] = {"4521", "307", "12", "9876", "250"};
        for (int i = 0; i < 5; ++i)
        {
            // The fields are 120 units wide with gaps of 10, from 80 to 720 across, and end at
            // 472, above the first row of boxes at 560.
            const platform::ScanRectangle field{80 + i * 130, 440, 200 + i * 130, 472};
            f.fields.push_back(field);
            const ScanRect mapped = writer.Map({field.left, field.top, field.right, field.bottom});
            scantest::PrintText(page, {mapped.left, mapped.top, mapped.right, mapped.bottom}, numbers[i]);
        }
        // The digits were printed into the local page after the engine received it, so it is
        // handed over again before the second save.
        writer.SetPage(page);
        if (!f.fieldsPath.empty() && !writer.SaveImage(f.fieldsPath))
            f.fieldsPath.clear();
        return f;
    }();
    return form;
}

ScanRect ScanBenchRect(const platform::ScanRectangle& r)
{
    return {r.left, r.top, r.right, r.bottom};
}

// The frame, the codes and every zone of the page held by the engine.
int ScanBenchReadPage(platform::ScanEngine& engine, const ScanBenchForm& form)
{
    // Returns -1 when there is no frame, which keeps a failure apart from a page with 0 marked
    // boxes. Callers test only the sign.
    if (!engine.FindFrame(ScanBenchRect(form.layout.frame)))
        return -1;
    int32_t value = 0;
    // The results of the three codes go only to DoNotOptimize, which keeps the calls from being
    // removed. A code that does not read does not stop the benchmark.
    benchmark::DoNotOptimize(engine.ReadCode(ScanBenchRect(form.layout.observationBox), value));
    benchmark::DoNotOptimize(engine.ReadCode(ScanBenchRect(form.layout.formBox), value));
    benchmark::DoNotOptimize(engine.ReadCode(ScanBenchRect(form.layout.pageBox), value));
    int marked = 0;
    // The value is looked at only when ScanBox succeeds, and a box counts as marked from 20
    // upwards.
    for (const platform::ScanRectangle& box : form.boxes)
        if (engine.ScanBox(ScanBenchRect(box), 0, value) && value >= 20)
            ++marked;
    benchmark::DoNotOptimize(engine.ScanBox(ScanBenchRect(form.layout.scale), 2, value));
    return marked;
}

// From the image file: load, then read.
void BM_ReadFormPage(benchmark::State& state)
{
    const ScanBenchForm& form = ScanBenchPage();
    if (form.path.empty())
    {
        state.SkipWithError("the page image could not be written");
        return;
    }
    platform::ScanEngine engine;
    // The file is loaded again in each iteration, so decoding it is part of the measured time. The
    // 200 matches the resolution the page was scanned at.
    for (auto _ : state)
        if (!engine.LoadImage(form.path, 200) || ScanBenchReadPage(engine, form) < 0)
        {
            state.SkipWithError("the page did not read");
            return;
        }
    // kIsRate divides the count by the measured time: 50 pages in 2 seconds show as 25 pages/s.
    state.counters["pages/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ReadFormPage)->Unit(benchmark::kMillisecond);

// The page already in the engine, as after an acquisition.
void BM_ReadAcquiredPage(benchmark::State& state)
{
    const ScanBenchForm& form = ScanBenchPage();
    platform::ScanEngine engine;
    // Loaded once, outside the timing. Each iteration then searches for the frame again on the
    // same held page.
    if (form.path.empty() || !engine.LoadImage(form.path, 200))
    {
        state.SkipWithError("the page image could not be read");
        return;
    }
    for (auto _ : state)
        if (ScanBenchReadPage(engine, form) < 0)
        {
            state.SkipWithError("the page did not read");
            return;
        }
    state.counters["pages/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ReadAcquiredPage)->Unit(benchmark::kMillisecond);

} // namespace

// With five printed numeric fields read by the text recogniser.
void BM_ReadFormPageWithFields(benchmark::State& state)
{
    const ScanBenchForm& form = ScanBenchPage();
    // Empty when the frame was not found while preparing the page or when the second save failed,
    // whatever happened to the plain file.
    if (form.fieldsPath.empty())
    {
        state.SkipWithError("the page image could not be written");
        return;
    }
    platform::ScanEngine engine;
    // Both buffers are reused for every field, and each call is given their full length.
    char text[SCAN_FIELD_TEXT_LENGTH], uncertainty[SCAN_FIELD_TEXT_LENGTH];
    for (auto _ : state)
    {
        if (!engine.LoadImage(form.fieldsPath, 200) || ScanBenchReadPage(engine, form) < 0)
        {
            state.SkipWithError("the page did not read");
            return;
        }
        // The fields are read after ScanBenchReadPage has found the frame on this page. An
        // iteration still counts as one page, so the gap to BM_ReadFormPage shows the cost of the
        // five fields.
        for (const platform::ScanRectangle& field : form.fields)
            benchmark::DoNotOptimize(engine.ScanField(ScanBenchRect(field), SCAN_KIND_PRINTED, SCAN_CLASS_NUMBER, false,
                                                      text, SCAN_FIELD_TEXT_LENGTH, uncertainty,
                                                      SCAN_FIELD_TEXT_LENGTH));
    }
    state.counters["pages/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ReadFormPageWithFields)->Unit(benchmark::kMillisecond);

// The main frame's idle pass over an active sheet of 1,000 objects, 200 of
// them selected: the allowance of the six bars, the insertion bar's set, the
// format bar's common formatting of the selection and the five status panes
// with a status text of three automatic fields (target: under 1 ms a pass,
// since a pass follows every burst of messages).
#include "core/Service.h"
#include "platform/controls/StandardControls.h"
#include "shell/app/ProgramValues.h"
#include "shell/frame/DesktopContext.h"
#include "shell/frame/FrameWnd.h"
#include "shell/settings/Setup.h"
#include "SuiteResources.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{

// Times FrameWnd::OnIdleUpdate with BenchSheet installed as the DesktopContext service. Most of
// its answers are constants, but the selection rectangle and the common format scan the whole
// object list, and the field expansion edits a string, so those calls have a real cost. The
// objects are fixed at construction, so each pass meets the same selection. The service and the
// status text setting are in place before the frame is built.
struct BenchObject
{
    platform::Rect rect;
    String face;
    int size;
    bool selected;
};

// A sheet double that does the work a sheet does: the union of the selected
// objects, their common face and size, the fields of the status text.
class BenchSheet : public DesktopContext
{
public:
    BenchSheet()
    {
        for (int i = 0; i < 1000; ++i)
        {
            // A grid of 20 columns and 50 rows: object 45 falls in column 5, row 2, and gets the
            // rectangle 200, 60, 235, 85.
            const int x = (i % 20) * 40;
            const int y = (i / 20) * 30;
            // The selected objects deliberately disagree: object 0 is Serif in size 10, object 5
            // is Sans in size 12. The common format therefore ends up with neither a face nor a
            // size.
            objects.push_back({platform::Rect{x, y, x + 35, y + 25}, i % 7 == 0 ? "Liberation Serif" : "Liberation Sans",
                               10 + i % 3, i % 5 == 0});
        }
    }
    int GetOpenStudyCount() const override { return 1; }
    bool HasActiveStudy() const override { return true; }
    int GetActiveStudyQuestionCount() const override { return 40; }
    bool HasActiveSheet() const override { return true; }
    int GetActiveSheetKind() const override { return 0; }
    int GetActiveSheetPageCount() const override { return 2; }
    int CountActiveSheetObjects(int) const override { return 0; }
    // Returns false and leaves rect untouched when nothing is selected. With this data the
    // selection fills columns 0, 5, 10 and 15 of all 50 rows, so the union is 0, 0, 635, 1495.
    bool GetSelectionRect(platform::Rect& rect) const override
    {
        bool any = false;
        for (const BenchObject& o : objects)
        {
            if (!o.selected)
                continue;
            // The first selected object replaces the caller's rectangle, whose old values would
            // otherwise enter the union.
            if (!any)
                rect = o.rect;
            rect.left = std::min(rect.left, o.rect.left);
            rect.top = std::min(rect.top, o.rect.top);
            rect.right = std::max(rect.right, o.rect.right);
            rect.bottom = std::max(rect.bottom, o.rect.bottom);
            any = true;
        }
        return any;
    }
    // Integer division rounds down to a multiple of 1000 for positive positions: 2350 gives 2000.
    platform::Point GetPageTopLeft(int y) const override { return platform::Point{0, y / 1000 * 1000}; }
    // A value is set only when every selected object agrees with the first one; otherwise, or with
    // no selection, it keeps its default. The loop has no early exit, so a pass costs a full scan
    // even after a mismatch.
    FontValues GetCommonTextFormat() const override
    {
        FontValues values;
        const BenchObject* first = nullptr;
        bool sameFace = true;
        bool sameSize = true;
        for (const BenchObject& o : objects)
        {
            if (!o.selected)
                continue;
            if (first == nullptr)
                first = &o;
            sameFace = sameFace && o.face == first->face;
            sameSize = sameSize && o.size == first->size;
        }
        if (first != nullptr && sameFace)
            values.face = Variant(first->face);
        if (first != nullptr && sameSize)
            values.size = Variant(first->size);
        return values;
    }
    String DescribeSample() const override { return "Tous"; }
    String ExpandFields(const String& text) const override
    {
        std::string s(text.GetText());
        const std::pair<const char*, const char*> fields[] = {
            {"<#study>", "Satisfaction 2026"}, {"<#sheet>", "Tableaux"}, {"<#count>", "<B>1 250</B>"}};
        // Each search restarts at the beginning of the text, so a field that occurs several times
        // is replaced everywhere. The loop ends only because no value contains its own field; one
        // that did would be found again forever. The benchmark's text becomes "Satisfaction 2026",
        // a line break, then "Tableaux : <B>1 250</B>".
        for (const auto& [field, value] : fields)
            for (size_t at = s.find(field); at != std::string::npos; at = s.find(field))
                s.replace(at, std::string(field).size(), value);
        return String(s.c_str());
    }
    bool IsQuestionnaireWindowActive() const override { return false; }
    bool IsPrintPreviewShowing() const override { return false; }
    bool IsEditingInPlace() const override { return false; }
    void EndEdit() override {}
    void ShowStudyWindows(bool) override {}

private:
    std::vector<BenchObject> objects;
};

void BM_FrameIdlePass(benchmark::State& state)
{
    (void)platform::RegisterStandardControls();
    resources::RegisterSuiteResources();
    BenchSheet sheet;
    // Declared before the frame, so the service is still installed when the frame is destroyed.
    ScopedService<DesktopContext> installed(&sheet);
    Setup setup;
    setup.SetSetting("BarresOutils", "TexteEtat", "<#study>\n<#sheet> : <#count>");
    ProgramValues values;
    FrameWnd frame(setup, values);
    if (!frame.CreateFrame("Talvek!", platform::WS_OVERLAPPEDWINDOW))
    {
        // Without a window there is nothing to time: the run is marked as an error and left before
        // the loop.
        state.SkipWithError("no frame");
        return;
    }
    frame.ShowWorkArea(true);
    for (auto _ : state)
        frame.OnIdleUpdate();
    // The rate flag divides the iterations by the measured time, and the invert flag turns passes
    // per unit of time into time per pass.
    state.counters["us_per_pass"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert,
                           benchmark::Counter::kIs1000);
    frame.DestroyWindow();
}
BENCHMARK(BM_FrameIdlePass)->Unit(benchmark::kMicrosecond);

} // namespace

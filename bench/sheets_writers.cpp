// One page of a three-page sheet of 60 objects (text boxes, framed text
// boxes, titles and input objects standing in for the question objects)
// written as a consultation page and as a web form, in the positioned and
// the flow layout, without pictures. Target: 2,000 pages per second or more
// on one core, so that the sheet's share of a respondent's page stays under
// half a millisecond. Shapes draw themselves into a picture file, and the
// consultation page writes input objects as pictures: that is the picture
// encoder's and the disk's time, not the sheet's, so framed text boxes take
// the shapes' place and the consultation page's inputs.
#include "bench/support/BenchStudySettings.h"
#include "sheets/DrawnObjectRoles.h"
#include "sheets/Sheet.h"
#include "sheets/writers/WebFormRequest.h"

#include "core/Service.h"
#include "objects/drawn/DrawnObjectKinds.h"
#include "objects/drawn/TextBox.h"
#include "objects/drawn/Title.h"
#include "survey/Question.h"
#include "ui/draw/PlatformObjects.h"
#include "html/HTMLOutputStream.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace
{
class WritersSheetSettings : public SheetSettings
{
public:
    bool UsesSmoothing() const override { return false; }
    int GetLastFormNumber() const override { return 128; }
    void SetLastFormNumber(int) override {}
    int GetJpegQuality() const override { return 80; }
};

// A question object as the web form sees it: a text input and its check.
class WritersInput : public Object, public SheetInput
{
public:
    explicit WritersInput(ObjectSheet* sheet) : Object(sheet, KindEntry) {}
    void WriteWebForm(HTMLOutputStream& html, DC*, int, int, bool, Questions&, String& validation,
                      const String& identifier, const String&, int&, Strings&) override
    {
        html.WriteTextInput(identifier + "_v", String(), 20, 40, false, String());
        validation += "\tif (!quorin." + identifier + "_v.value) return false;\r\n";
    }
    const std::vector<Question*>& GetShownQuestions() const override { return none; }
    std::vector<Question*> GetVisibleQuestions(int) const override { return {}; }
    Visibility GetVisibility(int) const override { return Visibility::Accepted; }
    bool IsLocked() const override { return false; }
    bool HasEntryControl() const override { return true; }
    RoutingTarget GetRoutingTarget(int) const override { return {}; }
    void AddScannerItems(ScannerItems&, int, int) const override {}

private:
    std::vector<Question*> none;
};

struct WritersSheet
{
    explicit WritersSheet(bool withInputs)
    {
        StartDrawingObjects(96);
        RegisterDrawnObjectKinds();
        sheet = std::make_unique<Sheet>(nullptr);
        sheet->kind = 5;
        const int pageHeight = sheet->GetPageHeight();
        for (int i = 0; i < 60; ++i)
        {
            const int page = i / 20;
            const int row = i % 20;
            const int top = page * pageHeight + 40 + row * 45;
            const platform::Rect rect{40 + (row % 2) * 300, top, 40 + (row % 2) * 300 + 250, top + 40};
            std::unique_ptr<Object> object;
            switch (i % 4)
            {
            case 0:
            {
                auto text = std::make_unique<LegendObject>(sheet.get(), KindTextBox);
                text->SetText(String("Texte de la page ") + Variant(i).ToString());
                object = std::move(text);
                break;
            }
            case 1: object = std::make_unique<TitleObject>(sheet.get(), 0, String("Titre"), 0); break;
            case 2: object = FramedText(); break;
            default: object = withInputs ? std::make_unique<WritersInput>(sheet.get()) : FramedText(); break;
            }
            Object* added = object.get();
            sheet->AttachObject(std::move(object));
            added->rect = rect;
        }
        sheet->Recalculate(false);
    }
    ~WritersSheet() { StopDrawingObjects(); }

    std::unique_ptr<Object> FramedText()
    {
        auto text = std::make_unique<LegendObject>(sheet.get(), KindTextBox);
        text->SetText("Cadre");
        text->border.color = 0x808080;
        text->border.width = 1;
        return text;
    }

    BenchStudySettings settings;
    WritersSheetSettings sheetSettings;
    DrawnObjectRoles roles;
    ScopedService<StudySettings> settingsService{&settings};
    ScopedService<SheetSettings> sheetService{&sheetSettings};
    ScopedService<SheetObjectRoles> rolesService{&roles};
    std::unique_ptr<Sheet> sheet;
};

void CountPages(benchmark::State& state)
{
    state.counters["pages/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void WritePageHTML(benchmark::State& state)
{
    WritersSheet shared(false);
    const bool flow = state.range(0) != 0;
    for (auto _ : state)
    {
        String head;
        Strings files;
        const String page = shared.sheet->WritePageHTML("b", -1, 1, flow, !flow, false, "sheet=1", false, head, files);
        benchmark::DoNotOptimize(page.GetLength());
    }
    CountPages(state);
}

void WriteWebForm(benchmark::State& state)
{
    WritersSheet shared(true);
    WebFormRequest request;
    request.page = 1;
    request.flow = state.range(0) != 0;
    request.positioned = !request.flow;
    request.action = "/talvek.hyp?study=bench";
    request.sendText = "Envoyer";
    for (auto _ : state)
    {
        String head;
        Strings files;
        const String page = shared.sheet->WriteWebForm(request, head, files);
        benchmark::DoNotOptimize(page.GetLength());
    }
    CountPages(state);
}
} // namespace

BENCHMARK(WritePageHTML)->Arg(0)->Arg(1)->ArgName("flow");
BENCHMARK(WriteWebForm)->Arg(0)->Arg(1)->ArgName("flow");

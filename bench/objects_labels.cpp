// A sheet page of 200 text objects, each a three-line label with markup and
// one automatic field, expanded, laid out and painted on a 1000 x 1400
// surface with the real fonts: what one repaint costs while an object is
// dragged (target: under 50 ms).
#include "bench/support/BenchStudySettings.h"
#include "objects/Object.h"
#include "objects/labels/Label.h"
#include "ui/draw/DC.h"
#include "ui/draw/PlatformObjects.h"

#include "core/Service.h"
#include "study/StudySettings.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace
{
class TextObject : public Object
{
public:
    TextObject() : Object(nullptr, KindTextBox)
    {
        auto owned = std::make_unique<Label>(0, true, true);
        owned->font = Font("Arial", 10, 0);
        label = owned.get();
        AddComponent(std::move(owned), 0, 0, 1, 1);
    }
    Label* label;
};

const char* const Text = "Titre <b>page [Page]</b>\r\nligne <i>deux</i> <font color=red>en rouge</font>\r\n"
                         "<font size=+2>trois</font> et fin";

void LayOutAndPaint(benchmark::State& state)
{
    BenchStudySettings settings;
    ScopedService<StudySettings> installed(&settings);
    StartDrawingObjects(96);
    {
        DC dc(1000, 1400);
        std::vector<std::unique_ptr<TextObject>> objects;
        for (int i = 0; i < 200; ++i)
            objects.push_back(std::make_unique<TextObject>());
        for (auto _ : state)
        {
            dc.FillRectangle({0, 0, 1000, 1400}, 0xFFFFFF);
            for (int i = 0; i < 200; ++i)
            {
                TextObject& object = *objects[static_cast<std::size_t>(i)];
                const int left = (i % 5) * 200;
                const int top = (i / 5) * 35;
                object.rect = {left, top, left + 190, top};
                String expanded;
                object.ExpandText(expanded, Text, object.label, -1, 0, nullptr);
                object.Layout(dc);
                object.PaintFor(dc, -1);
            }
        }
    }
    StopDrawingObjects();
}
} // namespace

BENCHMARK(LayOutAndPaint)->Unit(benchmark::kMillisecond);

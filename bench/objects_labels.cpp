// A sheet page of 200 text objects, each a three-line label with markup and
// one automatic field, expanded, laid out and painted on a 1000 x 1400
// surface with the real fonts: what one repaint costs while an object is
// dragged (target: under 50 ms).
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
// The settings a program installs at start-up, as far as objects read them.
class BenchSettings : public StudySettings
{
public:
    int GetLanguageCount() const override { return 1; }
    String GetLanguageCode(int index) const override { return index == 0 ? "FR" : ""; }
    int GetLanguageIndex() const override { return 0; }
    String GetCurrentLanguageCode() const override { return "FR"; }
    bool UsesDefaultLanguage() const override { return false; }
    int GetDefaultLanguageIndex() const override { return -1; }
    void SelectLanguages(const String&) override {}
    void SetSurveyTextLanguage(const String&) override {}
    int GetValueDecimals() const override { return 2; }
    int GetPercentDecimals() const override { return 1; }
    bool GetThousandsSeparator() const override { return false; }
    String FormatPercent(double, int) const override { return String(); }
    bool UsesXMLFormat() const override { return false; }
    String MakeRelativePath(const String& path, const String&) const override { return path; }
    String FindMediaFile(const String& path, const String&) const override { return path; }
};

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
    BenchSettings settings;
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

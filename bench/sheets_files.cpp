// A sheet of 1,000 objects (600 text boxes, 300 cards, 100 relations between
// cards) written and read back in both syntaxes, through a string and through
// a file. Target: 20,000 objects per second or more each way on one core, so
// that a study of twenty such sheets opens and saves in about a second.
// Until the one-variable card registers its kind here, shapes stand in for
// the cards (the same share of boxed objects that relations join).
#include "bench/support/BenchStudySettings.h"
#include "sheets/DrawnObjectRoles.h"
#include "sheets/Sheet.h"

#include "core/Service.h"
#include "core/io/FileSystem.h"
#include "core/io/InputStream.h"
#include "core/io/OutputStream.h"
#include "core/persist/PropertyInputStream.h"
#include "core/persist/PropertyOutputStream.h"
#include "objects/drawn/DrawnObjectKinds.h"
#include "objects/drawn/Relation.h"
#include "objects/drawn/Shape.h"
#include "objects/drawn/TextBox.h"
#include "objects/media/MediaObjectKinds.h"
#include "ui/draw/PlatformObjects.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace
{

// Times writing and reading one large sheet in the XML and the keyed syntax. FilesSheet installs
// the services, registers the object kinds and fills the sheet, and Shared keeps that one instance
// for all the benchmarks. Writers serialise the shared sheet, while readers parse its text into a
// separate copy, so the source stays the same from one benchmark to the next. Shared has to be
// called before a copy is created, because it puts the services and kinds in place.
class BenchSheetSettings : public SheetSettings
{
public:
    bool UsesSmoothing() const override { return false; }
    int GetLastFormNumber() const override { return 128; }
    void SetLastFormNumber(int) override {}
    int GetJpegQuality() const override { return 80; }
};

// Must equal the number of objects attached by FilesSheet, 600 + 300 + 100, since Count multiplies
// by it.
constexpr int SheetObjects = 1000;

struct FilesSheet
{
    // The members are initialised before this body runs, so the services are already installed
    // when the sheet is created here. The kinds are registered before the first object is made.
    FilesSheet()
    {
        StartDrawingObjects(96);
        RegisterDrawnObjectKinds();
        RegisterMediaObjectKinds();
        sheet = std::make_unique<Sheet>(nullptr);
        for (int i = 0; i < 600; ++i)
        {
            auto text = std::make_unique<LegendObject>(sheet.get(), KindTextBox);
            // The plain pointer is taken before the move, which leaves the unique pointer empty.
            // The object then belongs to the sheet and is filled in through this pointer.
            LegendObject* added = text.get();
            sheet->AttachObject(std::move(text));
            added->SetText(String("Texte ") + Variant(i).ToString());
            // Twenty boxes to a row, 35 by 25 on a grid of 40 by 30. Box 45 falls in column 5 of
            // row 2, at left 200 and top 60. The last row ends at 895, above the cards, which
            // start at 1000.
            added->rect = {i % 20 * 40, i / 20 * 30, i % 20 * 40 + 35, i / 20 * 30 + 25};
        }
        // Holds plain pointers to cards owned by the sheet, needed only to join them below.
        std::vector<Object*> cards;
        for (int i = 0; i < 300; ++i)
        {
            auto card = std::make_unique<ShapeObject>(sheet.get(), ShapeRectangle, 0);
            cards.push_back(card.get());
            card->rect = {i % 10 * 80, 1000 + i / 10 * 60, i % 10 * 80 + 60, 1000 + i / 10 * 60 + 40};
            sheet->AttachObject(std::move(card));
        }
        // Joins neighbours in pairs, 0 with 1 up to 198 with 199, so the last 100 cards have no
        // relation. The cards are attached first, because the relations point to them.
        for (int i = 0; i < 100; ++i)
            sheet->AttachObject(std::make_unique<RelationObject>(sheet.get(), cards[2 * i], cards[2 * i + 1]));
    }
    ~FilesSheet() { StopDrawingObjects(); }

    BenchStudySettings settings;
    BenchSheetSettings sheetSettings;
    DrawnObjectRoles roles;
    // The services are declared after the objects they point to, so they are destroyed before
    // those objects.
    ScopedService<StudySettings> settingsService{&settings};
    ScopedService<SheetSettings> sheetService{&sheetSettings};
    ScopedService<SheetObjectRoles> rolesService{&roles};
    std::unique_ptr<Sheet> sheet;
};

FilesSheet& Shared()
{
    static FilesSheet shared;
    return shared;
}

// Writes the version first and the sheet's properties after it, the order in which ReadKeyedText
// takes them back.
String KeyedText(Sheet& sheet)
{
    String text;
    BufferOutputStream buffer(text);
    PropertyOutputStream stream(buffer);
    String version;
    stream.WriteVersion(version);
    sheet.WriteProperties(stream, false, false);
    return text;
}

void ReadKeyedText(Sheet& sheet, const String& text)
{
    BufferInputStream input(text);
    PropertyInputStream stream(input);
    String version;
    // The properties are read only when the version was read and NextLine returned false. The
    // result of the read is dropped.
    if (stream.ReadVersion(version) && !stream.NextLine())
        (void)sheet.ReadProperties(stream);
}

void Count(benchmark::State& state)
{
    // Ten iterations in half a second give 10 * 1000 / 0.5 = 20,000 objects/s.
    state.counters["objects/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * SheetObjects, benchmark::Counter::kIsRate);
}

void WriteXMLString(benchmark::State& state)
{
    Sheet& sheet = *Shared().sheet;
    for (auto _ : state)
    {
        // A new string for each pass, so every write starts from an empty text.
        String text;
        sheet.WriteToString(text, false, false);
        benchmark::DoNotOptimize(text.GetLength());
    }
    Count(state);
}

void ReadXMLString(benchmark::State& state)
{
    String text;
    // The text is produced once before the loop, so only the reading is timed.
    Shared().sheet->WriteToString(text, false, false);
    Sheet copy(nullptr);
    for (auto _ : state)
        benchmark::DoNotOptimize(copy.ReadFromString(text));
    Count(state);
}

void WriteKeyedString(benchmark::State& state)
{
    Sheet& sheet = *Shared().sheet;
    for (auto _ : state)
        benchmark::DoNotOptimize(KeyedText(sheet).GetLength());
    Count(state);
}

void ReadKeyedString(benchmark::State& state)
{
    const String text = KeyedText(*Shared().sheet);
    Sheet copy(nullptr);
    for (auto _ : state)
    {
        // The copy is reset before each read, so a pass does not start with the objects of the one
        // before. The reset is part of the measured time.
        copy.Reset();
        ReadKeyedText(copy, text);
    }
    Count(state);
}

void WriteAndReadXMLFile(benchmark::State& state)
{
    const String path = GetRunTempFolder() + "/bench_sheet.xml";
    Sheet& sheet = *Shared().sheet;
    Sheet copy(nullptr);
    for (auto _ : state)
    {
        // The write comes first, so the read finds the file. One iteration counts the 1,000
        // objects once for both directions, so this rate covers a full round trip.
        benchmark::DoNotOptimize(sheet.WriteToFile(path, false));
        benchmark::DoNotOptimize(copy.ReadFromFile(path));
    }
    Count(state);
}

} // namespace

BENCHMARK(WriteXMLString)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadXMLString)->Unit(benchmark::kMillisecond);
BENCHMARK(WriteKeyedString)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadKeyedString)->Unit(benchmark::kMillisecond);
BENCHMARK(WriteAndReadXMLFile)->Unit(benchmark::kMillisecond);

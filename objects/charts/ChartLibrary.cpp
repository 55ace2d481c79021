/*
 * Keeps one process-wide table of chart entry points and supplies a built-in picture maker for
 * when the outside library does not load. Loading, unloading, replacing and reading all go through
 * the same static state, so a change made by one is seen by the others at once. The built-in path
 * parses the XML-like description as plain text, feeds its points to a bar or pie chart, lays that
 * out, paints it on a canvas and writes the pixels as a BMP into the caller's buffer. There is no
 * locking, so changes to the table must not overlap with its use.
 */
#include "objects/charts/ChartLibrary.h"

#include "objects/charts/GraphicBars.h"
#include "objects/charts/GraphicRing.h"
#include "ui/draw/DC.h"

#include "core/text/String.h"
#include "platform/image/Bitmap.h"
#include "platform/sys/DynamicLibrary.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

namespace
{

struct ChartLibraryState
{
    // Keeps the file loaded for as long as the entries point into it.
    platform::DynamicLibrary library;
    ChartLibraryEntries entries;
};

// The state is built on the first call, so using it does not depend on the order in which other
// files' globals are initialised.
ChartLibraryState& ChartLibraryGlobals()
{
    static ChartLibraryState state;
    return state;
}

// The value of attribute name="..." in the tag, its entities decoded.
std::string ChartTagAttribute(const std::string& tag, const char* name)
{
    // The leading space makes the match start at an attribute's beginning: looking for "name" does
    // not stop inside "longname=".
    const std::string key = std::string(" ") + name + "=\"";
    const std::size_t at = tag.find(key);
    if (at == std::string::npos)
        return std::string();
    const std::size_t start = at + key.size();
    const std::size_t end = tag.find('"', start);
    // A value whose closing quote is absent runs to the end of the tag.
    std::string raw = tag.substr(start, end == std::string::npos ? std::string::npos : end - start);
    std::string decoded;
    // Decodes in a single pass, so decoded text is not decoded again: "&amp;lt;" gives "&lt;", not
    // "<". An unknown entity is copied as it stands.
    for (std::size_t i = 0; i < raw.size(); ++i)
    {
        static const struct { const char* entity; char c; } entities[] = {
            {"&quot;", '"'}, {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&apos;", '\''}};
        bool replaced = false;
        for (const auto& e : entities)
            if (raw.compare(i, std::strlen(e.entity), e.entity) == 0)
            {
                decoded += e.c;
                // One less than the entity's length, because the loop's own increment takes the
                // last step.
                i += std::strlen(e.entity) - 1;
                replaced = true;
                break;
            }
        if (!replaced)
            decoded += raw[i];
    }
    return decoded;
}

// Packs up to three comma-separated numbers with the first in the low byte: "255,128,0" gives
// 0x0080FF. Absent or non-numeric parts count as 0, and each part keeps only its low eight bits,
// so 256 becomes 0.
int ChartDescriptionColour(const std::string& text)
{
    int parts[3] = {0, 0, 0};
    std::size_t at = 0;
    for (int k = 0; k < 3 && at <= text.size(); ++k)
    {
        parts[k] = std::atoi(text.c_str() + at) & 0xFF;
        const std::size_t comma = text.find(',', at);
        if (comma == std::string::npos)
            break;
        at = comma + 1;
    }
    return parts[0] | (parts[1] << 8) | (parts[2] << 16);
}

// Feeds every point of the description to the chart, one category each.
void FeedStandInChart(Graphic& chart, const std::string& description, bool pie)
{
    for (std::size_t at = description.find("<point "); at != std::string::npos;
         at = description.find("<point ", at + 1))
    {
        const std::size_t end = description.find('>', at);
        // The tag ends at the first '>', so one inside an attribute value has to be written as
        // "&gt;".
        const std::string tag = description.substr(at, end == std::string::npos ? std::string::npos : end - at);
        const String name = String(ChartTagAttribute(tag, "name").c_str()).FromUTF8();
        // A point without a "values" attribute counts as 0, not as a missing value.
        chart.AddValue(std::atof(ChartTagAttribute(tag, "values").c_str()));
        chart.AddColour(ChartDescriptionColour(ChartTagAttribute(tag, "color")));
        chart.AddLabel(name);
        // In the bar chart every point takes two label entries, the name and an empty one; the pie
        // takes the name alone.
        if (!pie)
            chart.AddEmptyLabel();
    }
}

// Expects a buffer of at least 54 + width * height * 4 bytes: a 14-byte file header, a 40-byte
// info header, then the pixels. Numbers go low byte first.
void WriteStandInBmp(const platform::Bitmap& bitmap, unsigned char* out)
{
    const int width = bitmap.Width(), height = bitmap.Height();
    auto put = [&](std::size_t at, std::uint32_t value, int count) {
        for (int i = 0; i < count; ++i)
            out[at + static_cast<std::size_t>(i)] = static_cast<unsigned char>(value >> (8 * i));
    };
    const std::uint32_t pixelBytes = static_cast<std::uint32_t>(width) * static_cast<std::uint32_t>(height) * 4;
    out[0] = 'B';
    out[1] = 'M';
    put(2, 54 + pixelBytes, 4);
    put(10, 54, 4);
    put(14, 40, 4);
    put(18, static_cast<std::uint32_t>(width), 4);
    put(22, static_cast<std::uint32_t>(height), 4);
    put(26, 1, 2);
    put(28, 32, 2);
    put(34, pixelBytes, 4);
    // A positive height in the header means the bottom row is stored first. In a 2 by 2 picture,
    // pixel (0,0) lands at 54 + (1 * 2 + 0) * 4 = 62.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            put(54 + (static_cast<std::size_t>(height - 1 - y) * width + x) * 4, bitmap.GetPixel(x, y), 4);
}

} // namespace

int StandInChartImage(const char* model, const char* description, const char*, unsigned char* buffer,
                      std::size_t bufferSize, const char* format)
{
    if (!model || !description || !buffer || !format || std::strcmp(format, "bmp") != 0)
        return 0;
    const std::string text(description);
    // Cutting at the first series keeps a width or height attribute further down from being taken
    // for the chart's own.
    const std::string chartTag = text.substr(0, text.find("<series"));
    const int width = std::atoi(ChartTagAttribute(chartTag, "width").c_str());
    const int height = std::atoi(ChartTagAttribute(chartTag, "height").c_str());
    // The product is taken in 64 bits and includes the header: 400 by 300 needs 480,054 bytes. The
    // 8192 limit also keeps the 32-bit size fields of the BMP from overflowing.
    if (width <= 0 || height <= 0 || width > 8192 || height > 8192 ||
        static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) * 4 + 54 > bufferSize)
        return 0;
    const bool pie = std::strncmp(model, "pie", 3) == 0;
    std::unique_ptr<Graphic> chart;
    if (pie)
        chart = std::make_unique<GraphicPie>();
    else
        chart = std::make_unique<GraphicBars>();
    FeedStandInChart(*chart, text, pie);
    DC canvas(width, height);
    canvas.FillRectangle({0, 0, width, height}, 0xFFFFFF);
    // Only the width is given beforehand; Layout must run before Paint, which uses the positions
    // it sets.
    chart->rect = {0, 0, width, 0};
    chart->Layout(canvas);
    chart->Paint(canvas);
    const auto bitmap = canvas.GetBitmap();
    // The buffer was checked against the asked size but the writer goes by the bitmap's own, so
    // the two must agree.
    if (!bitmap || bitmap->Width() != width || bitmap->Height() != height)
        return 0;
    WriteStandInBmp(*bitmap, buffer);
    return 1;
}

void LoadChartLibrary()
{
    ChartLibraryState& state = ChartLibraryGlobals();
    // Clears whatever an earlier load or SetChartLibrary left bound.
    state.entries = {};
    if (state.library.Load("QvnCharts.dll") == platform::LibraryError::None)
    {
        state.entries.getImage = state.library.GetFunction<ChartGetImageEntry>("GetImage");
        state.entries.getFlash = state.library.GetFunction<ChartGetFlashEntry>("GetFlash");
        state.entries.getParameters = state.library.GetFunction<ChartGetParametersEntry>("GetParameters");
        state.entries.getFlashParameters = state.library.GetFunction<ChartGetParametersEntry>("GetFlashParameters");
        return;
    }
    // The other three entries stay null here, so callers must test an entry before calling it.
    state.entries.getImage = StandInChartImage;
}

void UnloadChartLibrary()
{
    ChartLibraryState& state = ChartLibraryGlobals();
    // The pointers go before the library does, so the table does not keep addresses of unloaded
    // code.
    state.entries = {};
    state.library.Free();
}

// Answers a reference to the live table: a later load, unload or replacement shows through it.
const ChartLibraryEntries& GetChartLibrary()
{
    return ChartLibraryGlobals().entries;
}

// Copies the table and leaves a loaded library in place; the next load or unload overwrites the
// copy.
void SetChartLibrary(const ChartLibraryEntries& entries)
{
    ChartLibraryGlobals().entries = entries;
}

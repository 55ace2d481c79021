/*
 * Test doubles and small converters for checking result tables without a real card, settings or
 * screen. Tests fill the public fields of the settings and owner classes, and the overridden
 * getters hand those values to the code under test. The recording device context keeps what is
 * painted in vectors, in call order, so that geometry and colours can be compared afterwards. Two
 * helpers turn written HTML and library strings into std::string, which GoogleTest compares and
 * prints.
 */
#pragma once

#include "objects/results/ResultSettings.h"
#include "objects/results/cells/ResultsCellOwner.h"
#include "objects/results/formats/TableStyle.h"
#include "tests/objects/MeasuringDC.h"
#include "ui/draw/Pen.h"

#include "core/Service.h"
#include "core/io/OutputStream.h"
#include "html/HTMLOutputStream.h"

#include <string>
#include <vector>

namespace resultstest
{

// Settings with tables the test injects.
class FakeResultSettings : public ResultSettings
{
public:
    // Hands out the vector itself, so a pointer to one of its styles holds only until a test grows
    // the list.
    std::vector<TableStyle>& GetTableStyles() override { return styles; }
    const std::vector<std::uint32_t>& GetColourList() const override { return colours; }
    int GetPaletteCount() const override { return static_cast<int>(palettes.size()); }
    std::vector<std::uint32_t> GetPaletteColours(int palette) const override
    {
        // A negative or too large palette number gives an empty list; with one palette, only 0
        // gives colours.
        return palette >= 0 && palette < GetPaletteCount() ? palettes[static_cast<std::size_t>(palette)]
                                                           : std::vector<std::uint32_t>();
    }
    // A table of its own, cycling through 1-15 beyond 15.
    std::uint32_t GetBuiltInColour(int index) const override
    {
        // Indexes below 16 stay as they are. Beyond that 16 gives 1, 20 gives 5, 30 gives 15 and
        // 31 starts again at 1, so 0 is not reached a second time.
        const int k = index < 16 ? index : (index - 1) % 15 + 1;
        return static_cast<std::uint32_t>(0x100000 + k);
    }
    String GetLanguageCode() const override { return "FR"; }
    String FindMediaFile(const String&) const override { return String(); }

    std::vector<TableStyle> styles;
    std::vector<std::uint32_t> colours;
    std::vector<std::vector<std::uint32_t>> palettes;
};

// A card as far as its cells read it.
class FakeOwner : public ResultsCellOwner
{
public:
    FontDescription GetTableFont() const override { return tableFont; }
    FontDescription GetTotalsFont() const override { return totalsFont; }
    int GetTableTextColour() const override { return tableText; }
    int GetTableBackground() const override { return tableBackground; }
    int GetTotalsTextColour() const override { return totalsText; }
    int GetTotalsBackground() const override { return totalsBackground; }
    bool ShowsPositiveMarkers() const override { return positive; }
    bool ShowsNegativeMarkers() const override { return negative; }
    const ObjectStudy* GetCellStudy() const override { return nullptr; }

    FontDescription tableFont{"Arial", 8, 0};
    // Differs from the table font in both numbers, so a cell that takes the wrong font shows up in
    // a test.
    FontDescription totalsFont{"Arial", 9, 1};
    int tableText = 0;
    int tableBackground = -1;
    int totalsText = 0x0000FF;
    int totalsBackground = 0xEEEEEE;
    bool positive = true;
    bool negative = true;
};

// Records fills and outlines on top of the fixed metrics.
class RecordingDC : public MeasuringDC
{
public:
    struct Fill
    {
        platform::Rect rect;
        int colour;
        float opacity;
    };
    struct Line
    {
        platform::Point from;
        platform::Point to;
        int colour;
    };

    // Stores the opacity in force at the call, since it can change before the next fill.
    void FillRectangle(const platform::Rect& rect, int colour) override { fills.push_back({rect, colour, fillOpacity}); }
    void DrawRectangle(const platform::Rect& rect, Pen& pen) override
    {
        // The two vectors grow together: outlineColours[i] belongs to outlines[i].
        outlines.push_back(rect);
        outlineColours.push_back(pen.color);
    }
    void LineTo(int x, int y, Pen& pen) override
    {
        // The start point has to be read before MoveTo replaces it; the move then lets the next
        // line start where this one ends.
        lines.push_back({GetCurrentPoint(), platform::Point{x, y}, pen.color});
        MoveTo(x, y);
    }

    std::vector<Fill> fills;
    std::vector<platform::Rect> outlines;
    std::vector<int> outlineColours;
    std::vector<Line> lines;
};

// What a writer gives as HTML.
template <class Write>
std::string Html(Write write)
{
    String bytes;
    {
        // The inner scope destroys the HTML writer and then the output before bytes is read, so
        // whatever they still write on destruction is included.
        BufferOutputStream output(bytes);
        HTMLOutputStream html(output);
        write(html);
    }
    return std::string(bytes.GetText(), static_cast<std::size_t>(bytes.GetLength()));
}

inline std::string S(const String& text)
{
    // Copies by length, so a zero byte inside the text does not cut it short.
    return std::string(text.GetText(), static_cast<std::size_t>(text.GetLength()));
}

} // namespace resultstest

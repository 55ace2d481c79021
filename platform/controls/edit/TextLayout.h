#pragma once

#include <functional>
#include <string_view>
#include <vector>

// The lines a text takes in the edit controls: paragraphs end at "\n" (a "\r"
// before it belongs to the break), and with a wrap width a paragraph is cut
// after the blanks that precede the word that would pass it; a word wider than
// the line is cut where it must be. Tabs go to the next stop of the line's
// paragraph. Pixels are those of the context measured on.

namespace platform {
class DeviceContext;
}

namespace platform::controls {

enum class Alignment
{
    Left,
    Center,
    Right
};

// Stops in pixels from the line's start, ascending; past the last one, every interval.
struct TabStops
{
    std::vector<int> stops;
    int interval = 32;
    int Next(int x) const;
};

struct ParagraphLook
{
    Alignment alignment = Alignment::Left;
    TabStops tabs;
};

struct TextLine
{
    int start = 0;
    int end = 0;           // after the last byte shown: before the break, after a wrapped line's blanks
    int next = 0;          // where the following line starts
    int paragraph = 0;     // index of the paragraph, counted from the first one laid out
    int width = 0;         // pixels of the line without its trailing blanks
    bool wrapped = false;  // cut by the width, not by a line break
    bool last = false;     // nothing follows
};

class TextLayout
{
public:
    // The look of a paragraph by its index.
    using LookOf = std::function<ParagraphLook(int paragraph)>;

    // wrapWidth <= 0: no wrapping.
    TextLayout(const DeviceContext& dc, std::string_view text, int wrapWidth, LookOf look);

    // The line starting at `start` (a line start), in paragraph `paragraph`.
    TextLine LineAt(int start, int paragraph) const;
    // Every line of the text.
    std::vector<TextLine> AllLines() const;
    // Pixel distance from the line's start to the end of each of its bytes, tabs expanded.
    std::vector<int> Ends(const TextLine& line) const;
    // Where the line's text starts from the left of a band `width` pixels wide.
    int Indent(const TextLine& line, int width) const;
    // Draws the line's bytes [from, to) with its tabs at (x, y), x being where the line starts.
    void Draw(DeviceContext& dc, const TextLine& line, int from, int to, int x, int y) const;

private:
    const DeviceContext& dc;
    std::string_view text;
    int wrapWidth;
    LookOf look;
};

// Pixel offset of a byte offset and the nearest offset of a pixel, over what Ends gives.
int XOfOffset(const std::vector<int>& ends, int offset);
int OffsetOfX(const std::vector<int>& ends, int x);

} // namespace platform::controls

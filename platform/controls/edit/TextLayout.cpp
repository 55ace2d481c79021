/*
 * Cuts a text into display lines and turns them into pixels. LineAt does the cutting and keeps no
 * state between calls, so a caller walks the text by passing each line's next as the following
 * start and raising the paragraph number after a line that was not wrapped. Ends, Indent and Draw
 * then work on a line obtained that way. The text and the context are held without a copy, so both
 * must outlive the layout.
 */
#include "platform/controls/edit/TextLayout.h"

#include <algorithm>
#include <string>

#include "platform/gdi/DeviceContext.h"

namespace platform::controls {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The advance of each byte of [start, end), tabs counted 0 (their width depends on where they fall).
std::vector<int> Advances(const DeviceContext& dc, std::string_view text, int start, int end)
{
    std::vector<int> advances(static_cast<size_t>(end - start), 0);
    // Each run between tabs is measured as one string, and the differences of its cumulative ends
    // become single advances: ends 7, 13, 20 give 7, 6, 7.
    int piece = start;
    while (piece < end)
    {
        size_t tab = text.find('\t', static_cast<size_t>(piece));
        int pieceEnd = tab == std::string_view::npos ? end : std::min(end, static_cast<int>(tab));
        if (pieceEnd > piece)
        {
            std::vector<int> ends = dc.GetCharacterEnds(text.substr(static_cast<size_t>(piece), static_cast<size_t>(pieceEnd - piece)));
            int previous = 0;
            for (size_t i = 0; i < ends.size() && piece + static_cast<int>(i) < end; ++i)
            {
                advances[static_cast<size_t>(piece - start) + i] = std::max(0, ends[i] - previous);
                previous = ends[i];
            }
        }
        piece = pieceEnd + 1;
    }
    return advances;
}

} // namespace

// The result is strictly past x: without stops and with an interval of 32, x = 64 goes to 96. The
// interval is raised to at least 1, which keeps the division defined.
int TabStops::Next(int x) const
{
    for (int stop : stops)
        if (stop > x)
            return stop;
    int step = std::max(1, interval);
    return (x / step + 1) * step;
}

TextLayout::TextLayout(const DeviceContext& dc, std::string_view text, int wrapWidth, LookOf look)
    : dc(dc), text(text), wrapWidth(wrapWidth), look(std::move(look))
{
}

TextLine TextLayout::LineAt(int start, int paragraph) const
{
    const int n = static_cast<int>(text.size());
    start = std::clamp(start, 0, n);
    size_t found = text.find('\n', static_cast<size_t>(start));
    int breakAt = found == std::string_view::npos ? n : static_cast<int>(found);
    int contentEnd = (found != std::string_view::npos && breakAt > start && text[static_cast<size_t>(breakAt) - 1] == '\r')
                         ? breakAt - 1
                         : breakAt;
    TextLine line{start, contentEnd, found == std::string_view::npos ? n : breakAt + 1, paragraph, 0, false,
                  found == std::string_view::npos};
    const ParagraphLook look = this->look(paragraph);
    // Enough bytes for a line of characters at least a pixel wide; more when they are not.
    int chunk = wrapWidth > 0 ? std::min(contentEnd - start, 2 * wrapWidth + 16) : contentEnd - start;
    for (;;)
    {
        int chunkEnd = start + chunk;
        std::vector<int> advances = Advances(dc, text, start, chunkEnd);
        int x = 0, visible = 0, lastBreak = -1, breakWidth = 0;
        for (int i = start; i < chunkEnd; ++i)
        {
            char c = text[static_cast<size_t>(i)];
            int nx = c == '\t' ? look.tabs.Next(x) : x + advances[static_cast<size_t>(i - start)];
            if (IsBlank(c))
            {
                // A blank does not wrap by itself: it may run past the width, and only records a
                // place to cut after it, along with the width of the text before it.
                breakWidth = visible;
                lastBreak = i + 1;
                x = nx;
                continue;
            }
            if (wrapWidth > 0 && nx > wrapWidth && i > start)
            {
                // With 10-pixel characters and a width of 35, "ab cd" reaches 40 at the c: the
                // line ends at 3, after the blank, with a width of 20. Without a blank the cut
                // falls at i, and as i is past start the line keeps at least one byte.
                bool atBlank = lastBreak > start;
                line.end = line.next = atBlank ? lastBreak : i;
                line.width = atBlank ? breakWidth : x;
                line.wrapped = true;
                line.last = false;
                return line;
            }
            x = visible = nx;
        }
        if (chunkEnd >= contentEnd)
        {
            line.width = x;
            return line;
        }
        // Everything measured so far fitted but the paragraph goes on, so it is measured again
        // from its start with twice the bytes.
        chunk = std::min(contentEnd - start, chunk * 2);
    }
}

std::vector<TextLine> TextLayout::AllLines() const
{
    std::vector<TextLine> lines;
    int start = 0, paragraph = 0;
    for (;;)
    {
        TextLine line = LineAt(start, paragraph);
        lines.push_back(line);
        // A text ending in a line break gets an empty last line: "a\n" makes two lines, and an
        // empty text makes one.
        if (line.last)
            return lines;
        if (!line.wrapped)
            ++paragraph;
        start = line.next;
    }
}

std::vector<int> TextLayout::Ends(const TextLine& line) const
{
    std::vector<int> ends = Advances(dc, text, line.start, line.end);
    const ParagraphLook look = this->look(line.paragraph);
    int x = 0;
    for (int i = line.start; i < line.end; ++i)
    {
        int& e = ends[static_cast<size_t>(i - line.start)];
        x = text[static_cast<size_t>(i)] == '\t' ? look.tabs.Next(x) : x + e;
        e = x;
    }
    return ends;
}

int TextLayout::Indent(const TextLine& line, int width) const
{
    switch (look(line.paragraph).alignment)
    {
    case Alignment::Center: return std::max(0, (width - line.width) / 2);
    case Alignment::Right: return std::max(0, width - line.width);
    default: return 0;
    }
}

void TextLayout::Draw(DeviceContext& dc, const TextLine& line, int from, int to, int x, int y) const
{
    from = std::clamp(from, line.start, line.end);
    to = std::clamp(to, from, line.end);
    std::vector<int> ends = Ends(line);
    int piece = from;
    while (piece < to)
    {
        size_t tab = text.find('\t', static_cast<size_t>(piece));
        int pieceEnd = tab == std::string_view::npos ? to : std::min(to, static_cast<int>(tab));
        if (pieceEnd > piece)
            dc.TextOut(x + XOfOffset(ends, piece - line.start),
                       y, text.substr(static_cast<size_t>(piece), static_cast<size_t>(pieceEnd - piece)));
        // A tab draws nothing; stepping over it leaves the gap, because the next piece takes its x
        // from ends.
        piece = pieceEnd + 1;
    }
}

int XOfOffset(const std::vector<int>& ends, int offset)
{
    if (offset <= 0 || ends.empty())
        return 0;
    return ends[static_cast<size_t>(std::min<int>(offset, static_cast<int>(ends.size()))) - 1];
}

int OffsetOfX(const std::vector<int>& ends, int x)
{
    int previous = 0;
    for (size_t i = 0; i < ends.size(); ++i)
    {
        // The middle of a byte decides: with ends 10 and 20, x = 4 gives offset 0 and x = 5 gives
        // offset 1.
        if (x < (previous + ends[i]) / 2)
            return static_cast<int>(i);
        previous = ends[i];
    }
    return static_cast<int>(ends.size());
}

} // namespace platform::controls

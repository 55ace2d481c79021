#include "analysis/shell/draw/TextBox.h"

#include "analysis/shell/draw/Colors.h"
#include "analysis/shell/util/TextEditing.h"
#include "analysis/shell/util/Words.h"

#include <algorithm>
#include <cstring>

namespace quorin
{

namespace
{

// The plain letter whose width an accented lower-case letter takes.
unsigned char MeasuredAs(unsigned char c)
{
    static const char* groups[] = {"a\xE0\xE1\xE2\xE3\xE4\xE5", "c\xE7", "e\xE8\xE9\xEA\xEB", "i\xEC\xEE\xEF",
                                   "o\xF2\xF3\xF4\xF5\xF6\xF8", "u\xF9\xFA\xFB\xFC"};
    for (const char* group : groups)
        if (c != 0 && std::strchr(group + 1, static_cast<char>(c)) != nullptr)
            return static_cast<unsigned char>(group[0]);
    return c;
}

// The word separators of the text analysis (a space inside the set is ignored).
std::string BoxWordSeparators()
{
    std::string set;
    for (char c : Words().wordSeparators)
        if (c != ' ')
            set += c;
    return set;
}

// The words of a text: runs between spaces, line breaks and word separators.
std::vector<std::string> BoxWords(const std::string& text)
{
    return SplitSkippingEmpty(text, " \r\n" + BoxWordSeparators());
}

// The pieces a line may break between: each ends at a space or a line break
// (a space joins it to the next) or just after a word separator, which stays
// in the text so that what is drawn keeps its apostrophes and hyphens.
struct BoxPiece
{
    std::string text;
    bool spaceAfter = true;
};

std::vector<BoxPiece> BoxPieces(const std::string& text)
{
    const std::string separators = BoxWordSeparators();
    std::vector<BoxPiece> pieces;
    std::string piece;
    auto end = [&pieces, &piece](bool space) {
        if (!piece.empty())
            pieces.push_back({piece, space});
        else if (space && !pieces.empty())
            pieces.back().spaceAfter = true;
        piece.clear();
    };
    for (char c : text)
    {
        if (c == ' ' || c == '\r' || c == '\n')
            end(true);
        else
        {
            piece += c;
            if (separators.find(c) != std::string::npos)
                end(false);
        }
    }
    end(true);
    return pieces;
}

int LineHeight(platform::DeviceContext& dc, int* margin)
{
    if (TextMetricsTables().ownTextMetrics)
    {
        *margin = 0;
        return TextMetricsTables().interfaceFontHeight + 1;
    }
    *margin = 2;
    return std::max(1, dc.GetTextMetrics().height);
}

std::vector<std::string> SplitAtLineBreaks(const std::string& text)
{
    std::vector<std::string> lines(1);
    for (char c : text)
    {
        if (c == '\n')
            lines.emplace_back();
        else if (c != '\r')
            lines.back() += c;
    }
    return lines;
}

std::vector<std::string> WrapWords(platform::DeviceContext& dc, const std::string& text, int available)
{
    std::vector<std::string> lines;
    std::string line;
    bool spaceBefore = false;
    for (const BoxPiece& piece : BoxPieces(text))
    {
        const std::string joined = line.empty() ? piece.text : line + (spaceBefore ? " " : "") + piece.text;
        if (line.empty() || TextWidth(dc, joined) < available)
            line = joined;
        else
        {
            lines.push_back(line);
            line = piece.text;
        }
        spaceBefore = piece.spaceAfter;
    }
    if (!line.empty())
        lines.push_back(line);
    return lines;
}

std::vector<std::string> CutCharacters(platform::DeviceContext& dc, const std::string& text, int available, int lines)
{
    int target = available;
    if (lines == 2)
    {
        const int half = TextWidth(dc, text) / 2 + TextWidth(dc, "n");
        if (half < available)
            target = half;
    }
    std::vector<std::string> out;
    std::size_t at = 0;
    while (at < text.size())
    {
        while (at < text.size() && text[at] == ' ')
            at++;
        std::string line;
        while (at < text.size() && (line.empty() || TextWidth(dc, line + text[at]) <= target))
            line += text[at++];
        if (!line.empty())
            out.push_back(line);
    }
    return out;
}

} // namespace

TextMetricsState& TextMetricsTables()
{
    static TextMetricsState state;
    return state;
}

void InitTextMetrics(platform::DeviceContext* dc)
{
    if (dc == nullptr)
        return;
    TextMetricsState& state = TextMetricsTables();
    for (int c = 0; c < 256; c++)
    {
        const auto byte = static_cast<unsigned char>(c);
        const bool unmeasured = c < 32 || c == 127 || c == 128 || c == 129 || c == 157 || c == 158;
        const char measured = static_cast<char>(MeasuredAs(byte));
        const int width = unmeasured ? 0 : dc->GetTextExtent(std::string(1, measured)).cx;
        state.widths[static_cast<std::size_t>(c)] = width > 0 ? width : 5;
    }
    state.interfaceFontHeight = dc->GetTextMetrics().height;
}

int TextWidth(platform::DeviceContext& dc, const std::string& text)
{
    if (!TextMetricsTables().ownTextMetrics)
        return dc.GetTextExtent(text).cx;
    int width = 0;
    for (char c : text)
        width += TextMetricsTables().widths[static_cast<unsigned char>(c)];
    return width;
}

int MeasureTextWidth(platform::DeviceContext& dc, const std::string& text) { return TextWidth(dc, text) + TextWidth(dc, " "); }

int FitWidthForLines(platform::DeviceContext& dc, const std::string& text, int lines)
{
    int widest = 0;
    int total = 0;
    for (const std::string& word : BoxWords(text))
    {
        const int width = TextWidth(dc, word);
        widest = std::max(widest, width);
        total += width;
    }
    return std::max(widest, total / std::max(1, lines));
}

std::vector<std::string> LayOutTextBox(platform::DeviceContext& dc, const std::string& text, const platform::Rect& rect,
                                       unsigned flags)
{
    if ((flags & TextBoxMultiLine) == 0)
    {
        std::string line;
        for (char c : text)
            if (c != '\r' && c != '\n')
                line += c;
        if (flags & TextBoxRight)
            line += ' ';
        return {line};
    }
    if ((flags & TextBoxNoWrap) != 0 || text.find('\r') != std::string::npos)
        return SplitAtLineBreaks(text);
    int margin = 0;
    const int lineHeight = LineHeight(dc, &margin);
    const int lines = std::max(1, (rect.bottom - rect.top - margin) / lineHeight);
    const int available = rect.right - rect.left - margin;
    if (FitWidthForLines(dc, text, lines) < available)
        return WrapWords(dc, text, available);
    return CutCharacters(dc, text, available, lines);
}

void DrawTextBox(platform::DeviceContext& dc, const std::string& text, const platform::Rect& rect, unsigned flags)
{
    int margin = 0;
    const int lineHeight = LineHeight(dc, &margin);
    const platform::ColorRef previous = dc.SetTextColor(ColorTable().currentTextColor);
    const int oldMode = dc.SetBkMode(platform::TRANSPARENT);
    int y = rect.top;
    for (const std::string& line : LayOutTextBox(dc, text, rect, flags))
    {
        if (y + lineHeight > rect.bottom && y != rect.top)
            break;
        const int width = TextWidth(dc, line);
        int x = rect.left + margin / 2;
        if (flags & TextBoxCentre)
            x = rect.left + (rect.right - rect.left - width) / 2;
        else if (flags & TextBoxRight)
            x = rect.right - width - margin / 2;
        platform::Rect clip = rect;
        dc.ExtTextOut(x, y, (flags & TextBoxNoClip) ? 0 : platform::ETO_CLIPPED, &clip, line);
        y += lineHeight;
    }
    dc.SetBkMode(oldMode);
    dc.SetTextColor(previous);
    TextMetricsTables().lastTextBoxHeight = y - rect.top + 1;
}

} // namespace quorin

#pragma once

#include "objects/layout/Component.h"
#include "ui/draw/Font.h"

#include "core/text/String.h"
#include "core/text/Strings.h"

#include <initializer_list>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace platform
{
struct TextMetrics;
}

class HTMLOutputStream;
class Translation;

// Font index of a character in a line's font string: the base font.
inline constexpr char LabelBaseFont = static_cast<char>(-1);

// The text component of sheets: one text with inline markup, a base font, a
// colour and an alignment. It breaks the text into lines for its width, draws
// each run of characters in its font and colour, and writes itself as HTML.
// A label that accepts HTML and holds a text that starts with another HTML
// tag writes that text unchanged and draws it as plain lines.
class Label : public Component
{
public:
    // Alignment 0 left, 1 centre, 2 right.
    Label(int alignment, bool wrap, bool acceptsHtml);
    ~Label() override;

    void Layout(DC& dc) override;
    int GetPreferredWidth(DC& dc) override;
    int GetMaximumWidth(DC& dc) override;
    int GetMinimumWidth(DC& dc) override;
    void Paint(DC& dc) override;

    // The CSS declarations of the base font, then the alignment when asked.
    virtual String GetCssStyle(bool withAlignment) const;
    virtual String GetStyleAttribute(bool withAlignment) const;
    virtual bool IsVertical() const { return false; }

    // Translated in place through the table when one is given.
    void SetText(const String& text, const Translation* table);
    // A text whose fields were expanded: whether it is HTML is decided on the
    // author's text, so that an expanded value never turns it into HTML.
    void SetExpandedText(const String& expanded, const String& authorText, const Translation* table);
    String GetText() const { return text; }
    void WriteHTML(HTMLOutputStream& html, const Translation* table);
    String GetAlignStyle() const;
    String GetAlignAttribute() const;

    // Rebuilds lines, line fonts and extra fonts from the markup of the text.
    void ParseMarkup(const String& source);
    // Fills the lines from the text when they are empty.
    void EnsureLines();

    int GetLineCount() const { return lines.GetCount(); }
    String GetLine(int index) const { return lines.GetAt(index); }
    String GetLineFonts(int index) const { return lineFonts.GetAt(index); }
    int GetExtraFontCount() const { return static_cast<int>(fonts.size()); }
    const Font& GetExtraFont(int index) const { return *fonts[static_cast<std::size_t>(index)]; }
    int GetExtraFontColour(int index) const { return fontColours[static_cast<std::size_t>(index)]; }

    int alignment;
    bool wrap;
    bool acceptsHtml;
    bool isHtml;
    // Shows the text as it stands, markup included (a typed answer).
    bool plainText = false;
    Font font;
    int colour = 0;

protected:
    // The text a plain label shows.
    virtual String GetPlainText() const { return text; }
    // The font and colour of a font index.
    Font& RunFont(char index);
    int RunColour(char index) const;
    // The width of characters from..to (excluded) of a line, run by run.
    int RangeWidth(DC& dc, int line, int from, int to);
    int LineWidth(DC& dc, int line) { return RangeWidth(dc, line, 0, lines.GetAt(line).GetLength()); }
    int LineHeight(DC& dc, int line);
    int LabelMinimumWidth(DC& dc);
    int WithoutWrap(DC& dc, int (Label::*measure)(DC&));
    void BreakLine(DC& dc, int line, int width);
    void CutLine(DC& dc, int line, int width);
    void PaintLine(DC& dc, int line, int x, int y);
    void WriteLineHTML(HTMLOutputStream& html, int line);
    // The HTML of the source's markup, as WriteHTML writes it when not memoised.
    void WriteMarkupHTML(HTMLOutputStream& html, const String& source);

    // Widths and metrics through a cache, so that what layout measured is not
    // measured again by painting; valid for one drawing context and mode.
    int MeasureRun(DC& dc, Font& runFont, const String& run);
    int FontHeight(DC& dc, Font& runFont);
    int FontAscent(DC& dc, Font& runFont);

    // Holds the handles of every font of the label for one operation.
    class FontHold
    {
    public:
        FontHold(Label& label, int escapement);
        ~FontHold();
        FontHold(const FontHold&) = delete;
        FontHold& operator=(const FontHold&) = delete;

    private:
        Label& label;
    };

    struct Measures
    {
        const DC* dc = nullptr;
        bool gdiPlus = true;
        bool documentUnits = false;
        std::unordered_map<std::string, int> widths;
        std::unordered_map<std::string, std::pair<int, int>> metrics; // height, ascent
    };
    Measures& MeasuresFor(DC& dc);

    Measures measures;
    Strings lines;
    Strings lineFonts;
    std::vector<std::unique_ptr<Font>> fonts;
    std::vector<int> fontColours;
    String text;
};

// The trimmed text of the first label given that has one; null entries are
// passed over. Empty when none has a text.
String FirstLabelText(std::initializer_list<const Label*> labels);

// bgcolor="#RRGGBB"; empty for -1.
String FormatBgColorAttribute(int colour);

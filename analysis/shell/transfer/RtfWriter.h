#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// A small rich-text (RTF) document: headings, paragraphs (plain or bold),
// tables of text cells and PNG pictures, written with the code page's bytes
// escaped. The report document of the word-processor link is one; the
// rich-text clipboard flavours are to reuse it. A document may also carry
// its own numbered paragraph styles (a font, a size, bold or italic), column
// sections, and markers of the text drawn as one Unicode character each.
namespace quorin
{

enum class RtfStyle : int
{
    Normal,
    Bold,
    Heading1,
    Heading2,
    Heading3,
};

// A numbered paragraph style of the document's style table.
struct RtfTextStyle
{
    std::string font;
    int points = 10;
    int fontStyle = 0; // 1 bold, 2 italic, 3 both
};

struct RtfBlock
{
    enum Kind
    {
        Paragraph,
        Table,
        Picture,
        PageBreak,
        Columns,
    } kind = Paragraph;
    RtfStyle style = RtfStyle::Normal;
    int styleNumber = 0;                         // Paragraph: a defined style, 0 none
    int columns = 1;                             // Columns: the new section's count
    std::string text;                            // Paragraph
    std::vector<std::vector<std::string>> rows;  // Table
    std::vector<std::uint8_t> png;               // Picture
    int width = 0;                               // Picture, pixels
    int height = 0;
};

class RtfDocument
{
public:
    void AddParagraph(const std::string& text, RtfStyle style = RtfStyle::Normal);
    void AddTable(const std::vector<std::vector<std::string>>& rows);
    void AddPicture(const std::vector<std::uint8_t>& png, int width, int height);
    void AddPageBreak();
    // Defines (or redefines) paragraph style number (1 and up).
    void DefineStyle(int number, const RtfTextStyle& style);
    void AddStyledParagraph(const std::string& text, int number);
    // A new section of count columns from here on.
    void AddColumns(int count);
    // Every occurrence of marker in the texts is written as the character.
    void DrawMarkerAs(const std::string& marker, int codePoint);
    void Clear() { *this = RtfDocument{}; }
    const std::vector<RtfBlock>& Blocks() const { return blocks; }
    std::string ToRtf() const;
    // Written through a temporary file beside it, flushed to disk, then
    // renamed over it.
    bool Save(const std::string& path) const;

private:
    std::string FontTable(std::vector<std::string>& fonts) const;
    std::string StyleTable(const std::vector<std::string>& fonts) const;
    std::string StyledStart(int number, const std::vector<std::string>& fonts) const;
    std::string Escaped(const std::string& text) const;

    std::vector<RtfBlock> blocks;
    std::map<int, RtfTextStyle> styles;
    std::vector<std::pair<std::string, int>> markers;
};

// Text in the code page as RTF: \ { } escaped, bytes above 127 as \'hh,
// line breaks as \line.
std::string EscapeRtfText(const std::string& text);

} // namespace quorin

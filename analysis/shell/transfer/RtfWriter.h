#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A small rich-text (RTF) document: headings, paragraphs (plain or bold),
// tables of text cells and PNG pictures, written with the code page's bytes
// escaped. The report document of the word-processor link is one; the
// rich-text clipboard flavours are to reuse it.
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

struct RtfBlock
{
    enum Kind
    {
        Paragraph,
        Table,
        Picture,
        PageBreak,
    } kind = Paragraph;
    RtfStyle style = RtfStyle::Normal;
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
    void Clear() { blocks.clear(); }
    const std::vector<RtfBlock>& Blocks() const { return blocks; }
    std::string ToRtf() const;
    // Written through a temporary file beside it, flushed to disk, then
    // renamed over it.
    bool Save(const std::string& path) const;

private:
    std::vector<RtfBlock> blocks;
};

// Text in the code page as RTF: \ { } escaped, bytes above 127 as \'hh,
// line breaks as \line.
std::string EscapeRtfText(const std::string& text);

} // namespace quorin

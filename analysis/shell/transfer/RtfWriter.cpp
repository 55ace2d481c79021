/*
 * Gathers report content as a list of blocks and turns it into RTF text in one pass. The Add
 * methods only append a block with the raw text. Escaping, style lookup and marker replacement
 * wait until ToRtf, so styles and markers defined after a paragraph still apply to it. ToRtf
 * writes the font table, the style table and then the blocks in the order they were added, and the
 * font list filled by the first step is what the later steps use to number fonts. Save runs ToRtf
 * and commits the result to disk.
 */
#include "analysis/shell/transfer/RtfWriter.h"

#include "core/io/DurableFile.h"

#include <algorithm>
#include <cstdio>
#include <functional>

namespace quorin
{

namespace
{

// In twips, 1440 to the inch, so each cell is 1.25 inches wide.
constexpr int RtfCellWidthTwips = 1800;

// RTF counts \fs in half-points and spacing in twips: \fs36 is 18 points and \sb240 is 12 points.
// The space at the end closes the last control word and is not printed. Without it, a text
// starting with a digit would be read as part of the font size.
std::string RtfParagraphStart(RtfStyle style)
{
    switch (style)
    {
    case RtfStyle::Heading1: return "\\pard\\sb240\\sa120\\b\\fs36 ";
    case RtfStyle::Heading2: return "\\pard\\sb200\\sa100\\b\\fs30 ";
    case RtfStyle::Heading3: return "\\pard\\sb160\\sa80\\b\\fs26 ";
    case RtfStyle::Bold: return "\\pard\\sa80\\b\\fs20 ";
    default: return "\\pard\\sa80\\fs20 ";
    }
}

// Each row carries its own cell definitions, so rows may differ in length. The escape function
// comes from the caller so that cells get the document's markers too.
void WriteRtfTable(std::string& out, const RtfBlock& block, const std::function<std::string(const std::string&)>& escape)
{
    for (const std::vector<std::string>& row : block.rows)
    {
        out += "\\trowd\\trgaph70";
        // \cellx gives a cell's right edge measured from the left, not its width, so three cells
        // give 1800, 3600 and 5400.
        for (std::size_t i = 0; i < row.size(); ++i)
            out += "\\clbrdrt\\brdrs\\clbrdrl\\brdrs\\clbrdrb\\brdrs\\clbrdrr\\brdrs\\cellx" +
                   std::to_string(RtfCellWidthTwips * static_cast<int>(i + 1));
        out += "\n";
        for (const std::string& cell : row)
            out += "\\pard\\intbl\\fs20 " + escape(cell) + "\\cell\n";
        out += "\\row\n";
    }
    // Resets the paragraph properties so that what follows is no longer inside the table.
    out += "\\pard\n";
}

void WriteRtfPicture(std::string& out, const RtfBlock& block)
{
    static const char* digits = "0123456789abcdef";
    // The goal sizes are in twips at 15 per pixel, which is 96 pixels to the inch: a picture 100
    // pixels wide gets \picwgoal1500.
    out += "\\pard{\\pict\\pngblip\\picw" + std::to_string(block.width) + "\\pich" + std::to_string(block.height) +
           "\\picwgoal" + std::to_string(block.width * 15) + "\\pichgoal" + std::to_string(block.height * 15) + "\n";
    std::size_t column = 0;
    for (const std::uint8_t byte : block.png)
    {
        out += digits[byte >> 4];
        out += digits[byte & 15];
        // Breaks the hex data after 64 bytes, that is 128 digits. RTF readers skip line ends
        // inside picture data.
        if (++column == 64)
        {
            out += "\n";
            column = 0;
        }
    }
    out += "}\\par\n";
}

} // namespace

namespace
{

using MarkerList = std::vector<std::pair<std::string, int>>;

// The marker of markers that starts at text[i], else null.
const std::pair<std::string, int>* MarkerAt(const std::string& text, std::size_t i, const MarkerList& markers)
{
    // The first match in definition order wins, not the longest. Empty markers are skipped because
    // they would match at every position.
    for (const auto& marker : markers)
        if (!marker.first.empty() && text.compare(i, marker.first.size(), marker.first) == 0)
            return &marker;
    return nullptr;
}

// Works byte by byte on code page text. Control characters below 0x20 other than tab, CR and LF
// are dropped.
std::string EscapeWithMarkers(const std::string& text, const MarkerList& markers)
{
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // Markers are tested before the escapes, so a marker may itself contain a backslash, a
        // brace or a byte above 127.
        if (const auto* marker = MarkerAt(text, i, markers))
        {
            // A signed 16-bit value, then the code page's stand-in '?'.
            const int value = marker->second > 32767 ? marker->second - 65536 : marker->second;
            out += "\\u" + std::to_string(value) + "?";
            // Stops on the marker's last byte, since the loop's own step moves past it.
            i += marker->first.size() - 1;
        }
        else if (c == '\\' || c == '{' || c == '}')
        {
            out += '\\';
            out += static_cast<char>(c);
        }
        else if (c == '\r')
        {
            // CR LF is one break, so the LF is skipped here and does not give a second \line.
            if (i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            out += "\\line ";
        }
        else if (c == '\n')
            out += "\\line ";
        else if (c == '\t')
            out += "\\tab ";
        else if (c >= 0x80)
        {
            out += "\\'";
            out += digits[c >> 4];
            out += digits[c & 15];
        }
        else if (c >= 0x20)
            out += static_cast<char>(c);
    }
    return out;
}

} // namespace

std::string EscapeRtfText(const std::string& text) { return EscapeWithMarkers(text, {}); }

void RtfDocument::AddParagraph(const std::string& text, RtfStyle style)
{
    RtfBlock block;
    block.kind = RtfBlock::Paragraph;
    block.style = style;
    block.text = text;
    blocks.push_back(std::move(block));
}

void RtfDocument::AddTable(const std::vector<std::vector<std::string>>& rows)
{
    RtfBlock block;
    block.kind = RtfBlock::Table;
    block.rows = rows;
    blocks.push_back(std::move(block));
}

void RtfDocument::AddPicture(const std::vector<std::uint8_t>& png, int width, int height)
{
    RtfBlock block;
    block.kind = RtfBlock::Picture;
    block.png = png;
    block.width = width;
    block.height = height;
    blocks.push_back(std::move(block));
}

void RtfDocument::AddPageBreak()
{
    RtfBlock block;
    block.kind = RtfBlock::PageBreak;
    blocks.push_back(std::move(block));
}

// Paragraphs keep only the style number, so redefining a style also changes paragraphs already
// added.
void RtfDocument::DefineStyle(int number, const RtfTextStyle& style) { styles[number] = style; }

// A number of 0 or less, or one still undefined when the RTF is written, comes out as a Normal
// paragraph.
void RtfDocument::AddStyledParagraph(const std::string& text, int number)
{
    RtfBlock block;
    block.kind = RtfBlock::Paragraph;
    block.styleNumber = number;
    block.text = text;
    blocks.push_back(std::move(block));
}

void RtfDocument::AddColumns(int count)
{
    RtfBlock block;
    block.kind = RtfBlock::Columns;
    block.columns = count < 1 ? 1 : count;
    blocks.push_back(std::move(block));
}

void RtfDocument::DrawMarkerAs(const std::string& marker, int codePoint)
{
    for (auto& known : markers)
        if (known.first == marker)
        {
            // The marker keeps its place in the list, and with it its precedence in MarkerAt.
            known.second = codePoint;
            return;
        }
    markers.emplace_back(marker, codePoint);
}

std::string RtfDocument::Escaped(const std::string& text) const { return EscapeWithMarkers(text, markers); }

// Font 0 is the document's own; the styles' faces follow, each once.
std::string RtfDocument::FontTable(std::vector<std::string>& fonts) const
{
    // The position in this list is the \f number. StyledStart looks fonts up in the same list, so
    // it must be filled before any style is written.
    fonts = {"Arial"};
    for (const auto& [number, style] : styles)
        if (std::find(fonts.begin(), fonts.end(), style.font) == fonts.end())
            fonts.push_back(style.font);
    std::string out = "{\\fonttbl";
    for (std::size_t i = 0; i < fonts.size(); ++i)
        out += "{\\f" + std::to_string(i) + (i == 0 ? "\\fswiss " : "\\fnil ") + EscapeRtfText(fonts[i]) + ";}";
    return out + "}";
}

// Style 3 with the second font, 12 points and bold gives "\pard\plain\s3\sa80\f1\fs24\b ". \plain
// clears the character formatting left by the previous paragraph.
std::string RtfDocument::StyledStart(int number, const std::vector<std::string>& fonts) const
{
    const auto found = styles.find(number);
    if (found == styles.end())
        return RtfParagraphStart(RtfStyle::Normal);
    const RtfTextStyle& style = found->second;
    const auto font = std::find(fonts.begin(), fonts.end(), style.font);
    std::string out = "\\pard\\plain\\s" + std::to_string(number) + "\\sa80\\f" +
                      std::to_string(font - fonts.begin()) + "\\fs" + std::to_string(style.points * 2);
    if ((style.fontStyle & 1) != 0)
        out += "\\b";
    if ((style.fontStyle & 2) != 0)
        out += "\\i";
    return out + " ";
}

std::string RtfDocument::StyleTable(const std::vector<std::string>& fonts) const
{
    if (styles.empty())
        return "";
    std::string out = "{\\stylesheet{\\s0 Normal;}";
    for (const auto& [number, style] : styles)
    {
        // The definition is cut from the paragraph start so that the two cannot differ. Removing
        // "\pard\plain" and the final space leaves, for style 3 above, "{\s3\sa80\f1\fs24\b Style
        // 3;}".
        std::string start = StyledStart(number, fonts);
        start = start.substr(std::string("\\pard\\plain").size());
        start.pop_back();
        out += "{" + start + " Style " + std::to_string(number) + ";}";
    }
    return out + "}\n";
}

std::string RtfDocument::ToRtf() const
{
    std::vector<std::string> fonts;
    // The style table names the fonts by their place in the font table: that first.
    std::string out = "{\\rtf1\\ansi\\ansicpg1252\\deff0" + FontTable(fonts) + "\n";
    out += StyleTable(fonts);
    const auto escape = [this](const std::string& text) { return Escaped(text); };
    bool content = false;
    for (const RtfBlock& block : blocks)
    {
        switch (block.kind)
        {
        case RtfBlock::Paragraph:
            out += (block.styleNumber > 0 ? StyledStart(block.styleNumber, fonts) : RtfParagraphStart(block.style)) +
                   Escaped(block.text) + "\\par\n";
            break;
        case RtfBlock::Table: WriteRtfTable(out, block, escape); break;
        case RtfBlock::Picture: WriteRtfPicture(out, block); break;
        case RtfBlock::PageBreak: out += "\\pard\\page\n"; break;
        case RtfBlock::Columns:
            // \sect closes the section before it, so it is left out when nothing has been written
            // yet, which would otherwise leave an empty first section. \sbknone starts the new
            // section without a page break.
            out += std::string(content ? "\\sect" : "") + "\\sectd\\sbknone\\cols" + std::to_string(block.columns) +
                   "\\colsx360\n";
            break;
        }
        content = true;
    }
    out += "}\n";
    return out;
}

bool RtfDocument::Save(const std::string& path) const
{
    if (path.empty())
        return false;
    const std::string text = ToRtf();
    DurableFileWriter file;
    // Each step runs only if the one before it succeeded, so a text that was not fully written is
    // never committed.
    return file.OpenNative(path) && file.Write(text.data(), text.size()) && file.Commit();
}

} // namespace quorin

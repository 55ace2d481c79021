#include "analysis/shell/transfer/RtfWriter.h"

#include "core/io/DurableFile.h"

#include <cstdio>

namespace quorin
{

namespace
{

constexpr int RtfCellWidthTwips = 1800;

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

void WriteRtfTable(std::string& out, const RtfBlock& block)
{
    for (const std::vector<std::string>& row : block.rows)
    {
        out += "\\trowd\\trgaph70";
        for (std::size_t i = 0; i < row.size(); ++i)
            out += "\\clbrdrt\\brdrs\\clbrdrl\\brdrs\\clbrdrb\\brdrs\\clbrdrr\\brdrs\\cellx" +
                   std::to_string(RtfCellWidthTwips * static_cast<int>(i + 1));
        out += "\n";
        for (const std::string& cell : row)
            out += "\\pard\\intbl\\fs20 " + EscapeRtfText(cell) + "\\cell\n";
        out += "\\row\n";
    }
    out += "\\pard\n";
}

void WriteRtfPicture(std::string& out, const RtfBlock& block)
{
    static const char* digits = "0123456789abcdef";
    out += "\\pard{\\pict\\pngblip\\picw" + std::to_string(block.width) + "\\pich" + std::to_string(block.height) +
           "\\picwgoal" + std::to_string(block.width * 15) + "\\pichgoal" + std::to_string(block.height * 15) + "\n";
    std::size_t column = 0;
    for (const std::uint8_t byte : block.png)
    {
        out += digits[byte >> 4];
        out += digits[byte & 15];
        if (++column == 64)
        {
            out += "\n";
            column = 0;
        }
    }
    out += "}\\par\n";
}

} // namespace

std::string EscapeRtfText(const std::string& text)
{
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '\\' || c == '{' || c == '}')
        {
            out += '\\';
            out += static_cast<char>(c);
        }
        else if (c == '\r')
        {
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

std::string RtfDocument::ToRtf() const
{
    std::string out = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\n";
    for (const RtfBlock& block : blocks)
        switch (block.kind)
        {
        case RtfBlock::Paragraph:
            out += RtfParagraphStart(block.style) + EscapeRtfText(block.text) + "\\par\n";
            break;
        case RtfBlock::Table: WriteRtfTable(out, block); break;
        case RtfBlock::Picture: WriteRtfPicture(out, block); break;
        case RtfBlock::PageBreak: out += "\\pard\\page\n"; break;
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
    return file.OpenNative(path) && file.Write(text.data(), text.size()) && file.Commit();
}

} // namespace quorin

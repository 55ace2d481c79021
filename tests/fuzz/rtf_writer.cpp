// quorin's rich-text writer (the report document and the clipboard flavour)
// on hostile texts: the input, cut at each 0 byte, gives the paragraphs, the
// cells, the style fonts, the markers and a picture's bytes, its first byte
// which of them; every document written must keep its groups balanced, so
// that no text can open or close one.
#include "analysis/shell/transfer/RtfWriter.h"
#include "tests/fuzz/FuzzDriver.h"

#include <cstdlib>

namespace
{

std::vector<std::string> Pieces(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::string> pieces(1);
    for (std::size_t i = 0; i < size; i++)
    {
        if (data[i] == 0)
            pieces.emplace_back();
        else
            pieces.back().push_back(static_cast<char>(data[i]));
    }
    return pieces;
}

// The depth of the groups, escaped braces and pictures' hex aside; -1 when a
// group closes that was not open.
int Depth(const std::string& rtf)
{
    int depth = 0;
    for (std::size_t i = 0; i < rtf.size(); i++)
    {
        if (rtf[i] == '\\' && i + 1 < rtf.size())
        {
            i++;
            continue;
        }
        if (rtf[i] == '{')
            depth++;
        else if (rtf[i] == '}' && --depth < 0)
            return -1;
    }
    return depth;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::uint8_t mode = data[0];
    const std::vector<std::string> pieces = Pieces(data + 1, size - 1);
    quorin::RtfDocument document;
    for (std::size_t k = 0; k < pieces.size() && k < 64; k++)
    {
        const std::string& text = pieces[k];
        switch ((mode + k) % 7)
        {
        case 0: document.AddParagraph(text, static_cast<quorin::RtfStyle>(k % 5)); break;
        case 1: document.AddTable({{text, text.substr(0, text.size() / 2)}, {std::string(), text}}); break;
        case 2: document.DefineStyle(static_cast<int>(k % 4) + 1, {text, static_cast<int>(k % 40), static_cast<int>(k % 4)}); break;
        case 3: document.AddStyledParagraph(text, static_cast<int>(k % 6)); break;
        case 4: document.DrawMarkerAs(text, static_cast<int>(mode) * 257 + static_cast<int>(k)); break;
        case 5: document.AddPicture(std::vector<std::uint8_t>(text.begin(), text.end()), static_cast<int>(k), 3); break;
        default: document.AddColumns(static_cast<int>(k % 5)); break;
        }
    }
    if ((mode & 0x80) != 0)
        document.AddPageBreak();
    if (Depth(document.ToRtf()) != 0)
        std::abort();
    return 0;
}

std::vector<std::string> FuzzSeeds()
{
    const std::string zero(1, '\0');
    return {std::string(1, '\0') + "Titre {a} \\b" + zero + "cellule" + zero + "Arial" + zero + "styl\xE9" + zero +
                "@@" + zero + "\x89PNG" + zero + "x",
            std::string(1, '\x82') + "}{" + zero + "\\" + zero + "Times}" + zero + "{\\rtf1" + zero + "\xE9t\xE9"};
}

/*
 * Keeps a complete RTF document in a zero-terminated buffer and puts it on the clipboard. New code
 * goes in front of a fixed closing part, so the text stays well formed after each addition. For a
 * picture, the bitmap is encoded as a metafile, written as hexadecimal digits into a fresh
 * document and then copied.
 */
#include "analysis/analyses/output/RtfClipboardWriter.h"

#include "platform/display/Clipboard.h"
#include "platform/image/WmfWriter.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace quorin
{

namespace
{

constexpr std::size_t BlockSize = 1024;
constexpr const char* Closing = "\r\n\\par }\r\n";
// The length of Closing: 2 for the line break, 5 for \par and its space, 1 for the brace, 2 for
// the last line break. Append counts back by it, so the two must change together.
constexpr std::size_t ClosingLength = 10;
constexpr int HexBytesPerLine = 16;
// The metafile's paper size follows the picture's goal size (twips).
constexpr int TwipsPerInch = 1440;

// The index of the block holding byte n: 1 to 1024 give 0, 1025 gives 1. n must be at least 1, as
// 0 would wrap round.
std::size_t Blocks(std::size_t n) { return (n - 1) / BlockSize; }

} // namespace

RtfWriter::RtfWriter() : buffer(BlockSize, '\0') { Reset(); }

void RtfWriter::SetLength(std::size_t n)
{
    if (Blocks(n) != Blocks(length) || buffer.size() < (Blocks(n) + 1) * BlockSize)
        buffer.resize((Blocks(n) + 1) * BlockSize, '\0');
    length = n;
}

void RtfWriter::Reset()
{
    // A length of 1 is the terminating zero alone. Closing must go in first, because Append finds
    // its place by counting back over it.
    length = 1;
    std::fill(buffer.begin(), buffer.end(), '\0');
    Insert(0, Closing);
    Append("{\\rtf1\\ansi");
    Append("\\deff0\\deftab720{\\fonttbl{\\f0\\fnil Times New Roman;}}\r\n");
    Append("{\\colortbl\\red0\\green0\\blue0;}\r\n");
    Append("\\deflang1036\\pard\\plain\\f0\\fs20 ");
}

void RtfWriter::Insert(std::size_t position, const std::string& code)
{
    if (code.empty() || position >= length)
        return;
    const std::size_t old = length;
    SetLength(length + code.size());
    // The ranges overlap, hence memmove; the tail moved includes the terminating zero.
    std::memmove(buffer.data() + position + code.size(), buffer.data() + position, old - position);
    std::memcpy(buffer.data() + position, code.data(), code.size());
}

void RtfWriter::Append(const std::string& code) { Insert(length - 1 - ClosingLength, code); }

void RtfWriter::AppendPicture(const std::vector<std::uint8_t>& metafile, int width, int height, int factorA,
                              int factorB, int maxWidth)
{
    std::int32_t picw = width * factorA, pich = height * factorA;
    // The goals come from the unreduced sizes, so the loop below shrinks picw and pich alone. A
    // picw of 1000 against a maxWidth of 850 goes to 900, then 810.
    const std::int32_t picwgoal = width * factorB, pichgoal = height * factorB;
    while (picw > maxWidth)
    {
        picw = static_cast<std::int32_t>(std::lround(picw * 0.9));
        pich = static_cast<std::int32_t>(std::lround(pich * 0.9));
    }
    char head[160];
    std::snprintf(head, sizeof head, "{\\pict\\wmetafile8\\picw%ld\\pich%ld\\picwgoal%ld\\pichgoal%ld\r\n",
                  static_cast<long>(picw), static_cast<long>(pich), static_cast<long>(picwgoal),
                  static_cast<long>(pichgoal));
    std::string code = head;
    static const char* digits = "0123456789ABCDEF";
    code.reserve(code.size() + metafile.size() * 2 + metafile.size() / 8 + 4);
    for (std::size_t i = 0; i < metafile.size(); ++i)
    {
        code += digits[metafile[i] >> 4];
        code += digits[metafile[i] & 15];
        // No break after the last byte, since the closing of the group brings its own.
        if ((i + 1) % HexBytesPerLine == 0 && i + 1 < metafile.size())
            code += "\r\n";
    }
    code += "\r\n}";
    Append(code);
}

void RtfWriter::CopyToClipboard(bool emptyFirst) const
{
    if (emptyFirst)
        platform::Clipboard::Empty();
    (void)platform::Clipboard::SetRtf(std::string_view(buffer.data(), length));
}

bool RtfPictureBuilder::CopyPicture(const platform::Bitmap& picture, int widthExtent, int heightExtent, int ratioH,
                                    int ratioV, int maxWidth, bool emptyFirst)
{
    std::vector<std::uint8_t> metafile;
    // A ratioV of 15 gives 96 units per inch. The inner max avoids a division by zero, the outer
    // one a result of 0 for ratios above 1440.
    const int unitsPerInch = std::max(1, TwipsPerInch / std::max(1, ratioV));
    // Encoding comes before any clipboard call, so a failure leaves the clipboard as it was.
    if (platform::EncodeWmf(picture, widthExtent, heightExtent, unitsPerInch, metafile) != platform::ImageError::None)
        return false;
    RtfWriter writer;
    writer.AppendPicture(metafile, widthExtent, heightExtent, ratioH, ratioV, maxWidth);
    writer.CopyToClipboard(emptyFirst);
    return true;
}

} // namespace quorin

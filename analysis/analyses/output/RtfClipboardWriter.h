#pragma once

#include "analysis/shell/transfer/ClipboardTransfer.h"

#include <cstdint>
#include <string>
#include <vector>

// The rich-text document that offers a result picture to other programs: a
// buffer that always holds a complete document (one font, one colour,
// French, 10-point plain text), code added in front of its closing part,
// pictures as hexadecimal standard metafiles, and its copy to the
// clipboard as "Rich Text Format".
namespace quorin
{

inline constexpr const char* RichTextFormatName = "Rich Text Format";

class RtfWriter
{
public:
    RtfWriter(); // a complete empty document
    void Reset();
    // At a byte position of the text (not past its end).
    void Insert(std::size_t position, const std::string& code);
    // In front of the closing part.
    void Append(const std::string& code);
    // The picture group of a metafile's bytes: sizes width × factorA (reduced
    // by a tenth while wider than maxWidth) and goals width × factorB.
    void AppendPicture(const std::vector<std::uint8_t>& metafile, int width, int height, int factorA, int factorB,
                       int maxWidth);
    // The document with its terminating zero, as "Rich Text Format".
    void CopyToClipboard(bool emptyFirst) const;

    // The document without its terminating zero.
    std::string Text() const { return std::string(buffer.data(), length - 1); }
    // Bytes in use, the terminating zero included.
    std::size_t Length() const { return length; }
    std::size_t Capacity() const { return buffer.size(); }

private:
    void SetLength(std::size_t n);
    std::vector<char> buffer;
    std::size_t length = 1;
};

// The picture transfer's rich-text builder: the picture as a standard
// metafile in a document of its own, put on the clipboard.
class RtfPictureBuilder : public RichTextPictureBuilder
{
public:
    bool CopyPicture(const platform::Bitmap& picture, int widthExtent, int heightExtent, int ratioH, int ratioV,
                     int maxWidth, bool emptyFirst) override;
};

} // namespace quorin

#pragma once

#include "platform/image/Bitmap.h"

#include <memory>
#include <string>

// What the analysis program puts on the clipboard: text with an HTML flavour
// for tab-separated results, result pictures, the text of a file. Each
// operation opens the clipboard and closes it again; one held by another
// program gives the warning sound and changes nothing.
namespace quorin
{

// The clipboard as one Windows clipboard session sees it. The desktop's is
// never held by another program (the X selection can always be taken).
class ClipboardSession
{
public:
    virtual ~ClipboardSession() = default;
    virtual bool Open() = 0;
    virtual bool Empty() = 0;
    // Text in the code page; the fragment in the code page too (it is ASCII after escaping).
    virtual bool PutText(const std::string& text) = 0;
    virtual bool PutHtml(const std::string& fragment) = 0;
    virtual bool PutPicture(const platform::Bitmap& picture) = 0;
    virtual void Close() = 0;
};

class DesktopClipboardSession : public ClipboardSession
{
public:
    bool Open() override { return true; }
    bool Empty() override;
    bool PutText(const std::string& text) override;
    bool PutHtml(const std::string& fragment) override;
    bool PutPicture(const platform::Bitmap& picture) override;
    void Close() override {}
};

// The rich-text document builder of the report output: a document holding
// one picture, put on the clipboard as "Rich Text Format".
class RichTextPictureBuilder
{
public:
    virtual ~RichTextPictureBuilder() = default;
    // The builder opens the clipboard itself.
    virtual bool CopyPicture(const platform::Bitmap& picture, int widthExtent, int heightExtent, int ratioH,
                             int ratioV, int maxWidth, bool emptyFirst) = 0;
};

// A result picture: its extents in the picture's units and its drawing.
struct PictureRecord
{
    int mapMode = 8; // anisotropic
    int widthExtent = 0;
    int heightExtent = 0;
    std::shared_ptr<platform::Bitmap> picture;
};

// The text as plain text and, when it holds a tab, as "HTML Format".
void CopyTextToClipboard(const std::string& text);
// Bytes from the offset to the end of a text file, as plain text.
void CopyFileToClipboard(const std::string& path, int offset);
bool ClipboardHasText();
// The larger side becomes 32,000 units, unless that enlarges the picture
// more than 30 times. False for a zero extent (nothing is copied then).
bool ScalePictureExtents(PictureRecord& record);
// The picture, scaled, as a PNG picture (the metafile flavour of old).
void CopyMetafilePictureToClipboard(PictureRecord& record, bool emptyFirst);
// The extents given to the rich-text builder: the record's times "RATIOWORD",
// kept within 0 to 32,767.
int RichTextExtent(int extent, double ratio);
void CopyPictureAsRtf(PictureRecord& record, bool emptyFirst);
void CopyBitmapToClipboard(const platform::Bitmap& bitmap, bool emptyFirst);
// Empties the clipboard, then adds the formats of the "copieimage"
// preference: 4 the bitmap, 1 rich text, 2 the picture.
void CopyResultPicture(PictureRecord& record);

} // namespace quorin

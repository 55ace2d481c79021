#pragma once

#include "core/io/InputStream.h"

// Cuts an HTML page into tags and texts. The stream wraps another one and
// does not own it. After each Next, the tag (its name in upper case, such as
// "P" or "/P") and its attribute text, or the text (trimmed, character
// references decoded) describe the item read.
class HTMLInputStream : public BufferedInputStream
{
public:
    explicit HTMLInputStream(InputStream& stream);

    // The next tag or non-empty text; false at the end of the input.
    [[nodiscard]] bool Next();
    // The last tag read; true when the last item was a tag.
    bool GetTag(String& tagOut, String& attributesOut) const;
    // The last text read; true when the last item was a text.
    bool GetText(String& textOut) const;

private:
    bool ReadByte(char& c);
    void ReadTag();
    void ReadText(char first);

    String tag;
    String attributes;
    String text;
    bool tagPending = false; // a text ended on the "<" of the next tag
};

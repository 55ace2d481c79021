/*
 * Copies the opening marker, the text and the closing marker into one buffer of 3 + length + 4
 * bytes; an empty text gives the markers alone.
 */
#include "objects/cards/group/GroupBoldText.h"

#include <cstring>

String GroupBoldText(const String& text)
{
    const int length = text.GetLength();
    String bold;
    char* buffer = bold.GetBuffer(length + 7);
    std::memcpy(buffer, "<B>", 3);
    if (length > 0)
        std::memcpy(buffer + 3, text.GetText(), static_cast<std::size_t>(length));
    std::memcpy(buffer + 3 + length, "</B>", 4);
    bold.ReleaseBuffer(length + 7);
    return bold;
}

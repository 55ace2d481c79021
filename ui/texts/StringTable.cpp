#include "ui/texts/StringTable.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace
{

struct StringTableEntry
{
    int id;
    const char* text;
};

const StringTableEntry Entries[] = {
#include "ui/texts/StringTableData.inc"
};

} // namespace

const char* FindStringTableText(int id)
{
    for (const StringTableEntry& entry : Entries)
        if (entry.id == id)
            return entry.text;
    return nullptr;
}

int LoadStringTableText(int id, char* buffer, int bufferSize)
{
    if (bufferSize <= 0)
        return 0;
    const char* text = FindStringTableText(id);
    int length = text ? static_cast<int>(std::strlen(text)) : 0;
    length = std::min(length, bufferSize - 1);
    if (length > 0)
        std::memcpy(buffer, text, static_cast<size_t>(length));
    buffer[length] = 0;
    return length;
}

int StringBufferSizeFor(int length)
{
    // A text that fills the buffer (length = size - 1) may have been cut.
    int size = 32;
    while (length >= size - 1)
        size *= 2;
    return size;
}

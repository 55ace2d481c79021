/*
 * Registers the compiled-in texts as a platform resource bundle on first use, then answers text
 * loads by id through the platform's own LoadString.
 */
#include "ui/texts/StringTable.h"

#include "platform/resources/ResourceBundle.h"

#include <iterator>
#include <mutex>
#include <vector>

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

void RegisterStringTable()
{
    static std::once_flag once;
    std::call_once(once, [] {
        // Static, since the bundle keeps a pointer into the vector; it is filled before data() is
        // taken, as growth would move the entries.
        static std::vector<platform::StringResource> strings;
        for (const StringTableEntry& entry : Entries)
            strings.push_back({static_cast<unsigned>(entry.id), entry.text});
        static platform::ResourceBundle bundle;
        bundle.name = "strings";
        bundle.strings = strings.data();
        bundle.stringCount = static_cast<int>(strings.size());
        platform::RegisterResourceBundle(&bundle);
    });
}

int LoadStringTableText(int id, char* buffer, int bufferSize)
{
    RegisterStringTable();
    // Checked before the cast, which would make a negative id a huge unsigned one.
    if (id < 0)
    {
        if (buffer && bufferSize > 0)
            buffer[0] = 0;
        return 0;
    }
    return platform::LoadString(nullptr, static_cast<platform::UINT>(id), buffer, bufferSize);
}

int StringBufferSizeFor(int length)
{
    // A text that fills the buffer (length = size - 1) may have been cut.
    int size = 32;
    // Length 30 keeps size 32; length 31 equals size - 1 and gives 64.
    while (length >= size - 1)
        size *= 2;
    return size;
}

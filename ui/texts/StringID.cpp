/*
 * Builds strings from a table id or a given text and translates them in place during construction,
 * so callers receive finished text. StringID2 differs in using the secondary translation.
 */
#include "ui/texts/StringID.h"

#include "ui/texts/StringTable.h"
#include "ui/texts/Translation.h"

#include <vector>

String LoadStringID(int id)
{
    // The buffer grows while the text fills it, as the Windows load did.
    std::vector<char> buffer(32);
    int length = LoadStringTableText(id, buffer.data(), static_cast<int>(buffer.size()));
    // A length of size - 1 may mean a cut text, so it is loaded again into twice the room. A text
    // of exactly 31 bytes costs one extra load, with 64.
    while (length == static_cast<int>(buffer.size()) - 1)
    {
        buffer.resize(buffer.size() * 2);
        length = LoadStringTableText(id, buffer.data(), static_cast<int>(buffer.size()));
    }
    return String::FromBytes(buffer.data(), length);
}

StringID::StringID(int id) : String(LoadStringID(id))
{
    TranslateText(*this);
}

StringID::StringID(const char* text) : String(text)
{
    TranslateText(*this);
}

StringID2::StringID2(int id) : String(LoadStringID(id))
{
    TranslateSecondaryText(*this);
}

void AddStringID(Strings& list, int id)
{
    list.AddString(StringID(id));
}

void AddStringID2(Strings& list, int id)
{
    list.AddString(StringID2(id));
}

#include "dialogs/objects/cards/TabcompLibrary.h"

#include "dialogs/objects/cards/QvnTabcompEntry.h"
#include "core/io/OutputStream.h"
#include "core/persist/XMLPropertyWriter.h"
#include "objects/cards/compound/CompoundObject.h"

#include <algorithm>
#include <cstring>
#include <vector>

TabcompLibrary::TabcompLibrary()
{
    // A missing library or entry leaves the editor out, without a message.
    if (library.Load(EDITION_TABCOMP_LIBRARY) == platform::LibraryError::None)
        entry = library.GetSymbol(EDITION_TABCOMP_ENTRY);
}

std::size_t TabcompLibrary::Capacity(std::size_t length)
{
    return std::max<std::size_t>(EDITION_TABCOMP_MIN_CAPACITY, 2 * length + 1);
}

bool TabcompLibrary::Edit(CompoundObject& card, const String& databasePath) const
{
    if (entry == nullptr)
        return false;
    // The whole card, as its file holds it.
    String definition;
    {
        BufferOutputStream output(definition);
        XMLPropertyWriter writer(output, false);
        card.WriteXML(writer, false, false);
    }
    const auto length = static_cast<std::size_t>(definition.GetLength());
    std::vector<char> buffer(Capacity(length), '\0');
    std::memcpy(buffer.data(), definition.GetText(), length);
    const auto edit = reinterpret_cast<EditionTabcompFunction>(entry);
    if (edit(databasePath.GetText(), buffer.data(), buffer.size()) == 0)
        return false;
    // An answer without its terminator is no text: nothing changed.
    const char* end = static_cast<const char*>(std::memchr(buffer.data(), '\0', buffer.size()));
    if (end == nullptr)
        return false;
    const String answer(buffer.data());
    // Read into a copy first: the card changes only for a whole compound definition.
    CompoundObject probe(nullptr);
    if (!probe.LoadDefinitionXML(answer))
        return false;
    if (!card.LoadDefinitionXML(answer))
        return false;
    card.MarkModified();
    return true;
}

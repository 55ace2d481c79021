/*
 * Loads a data-entry library by name and calls its optional entry points. Load looks them up once
 * and keeps their addresses; Call then uses the one asked for and returns no value when its
 * address is null. Free clears the addresses before it releases the library they point into.
 */
#include "forms/hooks/HookLibrary.h"

#include "forms/hooks/HookRecord.h"
#include "forms/hooks/HookRecordLayout.h"

#include <cstdio>

namespace {

const char* HookLibraryErrorText(platform::LibraryError error)
{
    switch (error)
    {
    case platform::LibraryError::BadName: return "not a plain file name";
    case platform::LibraryError::NotFound: return "not in the Modules folder";
    case platform::LibraryError::LoadFailed: return "refused by the loader";
    default: return "";
    }
}

} // namespace

const char* HookLibrary::EntryPointName(EntryPoint which)
{
    // The order must follow the EntryPoint values, which index this array.
    static const char* const names[EntryPointCount] = {"AvantSaisie", "ApresSaisie", "AnnulerSaisie",
                                                       "PendantSaisie"};
    return names[which];
}

bool HookLibrary::Load(const String& name)
{
    // Done first so that a failed load leaves no addresses of the earlier library behind.
    Free();
    const platform::LibraryError error = library.Load(std::string(name.GetText(), name.GetLength()));
    if (error != platform::LibraryError::None)
    {
        std::fprintf(stderr, "data-entry library \"%s\" not loaded: %s %s\n", name.ToUTF8().GetText(),
                     HookLibraryErrorText(error), library.GetErrorText().c_str());
        return false;
    }
    for (int i = 0; i < EntryPointCount; ++i)
        entries[i] = library.GetSymbol(EntryPointName(static_cast<EntryPoint>(i)));
    return true;
}

void HookLibrary::Free()
{
    for (void*& entry : entries)
        entry = nullptr;
    library.Free();
}

std::optional<int> HookLibrary::Call(EntryPoint which, const String& databasePath, const String& parameters,
                                     HookRecord& record) const
{
    if (entries[which] == nullptr)
        return std::nullopt;
    // The symbol is a bare address, so the exported function must have exactly the HookEntryPoint
    // signature.
    const auto entry = reinterpret_cast<HookEntryPoint>(entries[which]);
    // Held in a local so that the text lives until the call returns; the path goes as UTF-8, the
    // parameters without conversion.
    const String path = databasePath.ToUTF8();
    return entry(path.GetText(), parameters.GetText(), record.GetData());
}

#pragma once

#include "core/text/String.h"
#include "platform/sys/DynamicLibrary.h"

#include <optional>

class HookRecord;

// A data-entry hook library named by a study (the form's library, the
// telephone-interview library or an object's "Autre action"). It loads only
// as a plain file name from the program's Modules folder ("X.dll" is
// "X.so"); a refused or missing library is left unloaded and the reason goes
// to the log, without a message to the user.
class HookLibrary
{
public:
    enum EntryPoint
    {
        BeforeEntry,  // AvantSaisie
        AfterEntry,   // ApresSaisie
        CancelEntry,  // AnnulerSaisie
        DuringEntry,  // PendantSaisie
        EntryPointCount
    };

    // Frees what was loaded, then loads name; false when it did not load.
    [[nodiscard]] bool Load(const String& name);
    void Free();
    bool IsLoaded() const { return library.IsLoaded(); }
    bool Has(EntryPoint which) const { return entries[which] != nullptr; }

    // Calls the entry point with the database path (made UTF-8 here), the
    // parameter text as it stands and the record; no value when the library
    // lacks that entry point.
    std::optional<int> Call(EntryPoint which, const String& databasePath, const String& parameters,
                            HookRecord& record) const;

    static const char* EntryPointName(EntryPoint which);

private:
    platform::DynamicLibrary library;
    void* entries[EntryPointCount] = {};
};

#pragma once

#include "core/text/String.h"
#include "core/text/Strings.h"

// Running the library of an external object. A library loads from the
// program's Modules folder by its name ("X.dll" is "X.so"), or from a full
// path that the user approved; the approved list comes from the program's
// settings, never from a study. Anything else is not loaded.

// Handed down by the settings: the full paths of approved libraries.
void SetApprovedExternLibraries(const Strings& paths);
const Strings& GetApprovedExternLibraries();

// Where the approved list is kept between runs: the program's settings
// implement it (Service<ExternLibraryApprovals>). Read with Find: without a
// store (tests, a study server) the list handed down is all there is and an
// approval lasts for the run only.
class ExternLibraryApprovals
{
public:
    virtual ~ExternLibraryApprovals() = default;
    virtual void StoreApprovedLibraries(const Strings& paths) = 0;
};

// True for a full path that is not on the approved list (a plain name loads
// from Modules and needs no approval).
bool NeedsExternApproval(const String& library);
// Adds the full path to the list and hands the list to the store.
void ApproveExternLibrary(const String& library);

enum class ExternRunResult
{
    Done,
    NotLoaded,  // refused, missing or not a library
    NoEntry,    // no "Mettreajour" (or "Parametres") in it
};

// Calls "Mettreajour"; options and result take the texts the library left.
// Nothing changes unless Done.
ExternRunResult RunExternUpdate(const String& library, const String& database, String& options,
                                const String& selection, String& result);
// Calls "Parametres"; options take the text the library left.
ExternRunResult RunExternParameters(const String& library, const String& database, String& options);

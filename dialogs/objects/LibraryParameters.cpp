/*
 * Lets a separately loaded library edit a text parameter in a fixed-size buffer, and turns the two
 * ways this can fail into messages.
 */
#include "dialogs/objects/LibraryParameters.h"

#include "dialogs/objects/LibraryParametersEntry.h"
#include "platform/sys/DynamicLibrary.h"
#include "ui/sys/MessageBoxes.h"

#include <algorithm>
#include <cstring>
#include <vector>

LibraryParametersResult EditLibraryParameters(const String& library, const String& quePath, String& parameter)
{
    platform::DynamicLibrary loaded;
    // Load refuses any name with a folder: only the Modules folder is ever read.
    if (loaded.Load(library.GetText()) != platform::LibraryError::None)
        return LibraryParametersResult::NotOpened;
    const auto entry = loaded.GetFunction<LibraryParametersFunction>(LIBRARY_PARAMETERS_ENTRY);
    if (entry == nullptr)
        return LibraryParametersResult::BadFormat;
    std::vector<char> buffer(LIBRARY_PARAMETERS_CAPACITY, '\0');
    // Copies at most 32767 bytes, so a longer parameter is cut before the library sees it; the
    // zero-filled buffer supplies the terminator.
    const std::size_t length =
        std::min(std::strlen(parameter.GetText()), static_cast<std::size_t>(LIBRARY_PARAMETERS_CAPACITY - 1));
    std::memcpy(buffer.data(), parameter.GetText(), length);
    entry(quePath.GetText(), buffer.data(), buffer.size());
    // A library that fills the whole buffer still leaves a terminated text.
    buffer[LIBRARY_PARAMETERS_CAPACITY - 1] = '\0';
    // The parameter is replaced even when the library left the buffer alone: Changed means that
    // the library ran, not that the text differs.
    parameter = String(buffer.data());
    return LibraryParametersResult::Changed;
}

// Shows nothing for Changed, so callers can pass on any result without testing it first.
void ReportLibraryParameters(LibraryParametersResult result)
{
    if (result == LibraryParametersResult::NotOpened)
        (void)ShowError(Literal("Ouverture de la librairie impossible."));
    else if (result == LibraryParametersResult::BadFormat)
        (void)ShowError(Literal("Format de la librairie incorrect."));
}

#include "objects/external/ExternLibrary.h"

#include "objects/external/ExternLibraryAbi.h"

#include "core/Service.h"
#include "core/io/File.h"
#include "core/io/FileSystem.h"
#include "platform/sys/DynamicLibrary.h"

#include <cstring>
#include <vector>

namespace
{
Strings approvedLibraries;

// A plain name from the Modules folder, or an approved full path.
bool LoadLibraryFor(const String& library, platform::DynamicLibrary& loaded)
{
    if (library.FindAnyOf("/\\") < 0)
        return loaded.Load(ToNativePath(library)) == platform::LibraryError::None;
    std::vector<std::string> approved;
    for (int i = 0; i < approvedLibraries.GetCount(); ++i)
        approved.push_back(ToNativePath(*approvedLibraries[i]));
    return loaded.LoadApproved(ToNativePath(library), approved) == platform::LibraryError::None;
}

// A writable copy of the text in a buffer of that size, zero-filled.
std::vector<char> Buffer(const String& text, int size)
{
    std::vector<char> buffer(static_cast<std::size_t>(size), '\0');
    std::memcpy(buffer.data(), text.GetText(), static_cast<std::size_t>(std::min(text.GetLength(), size - 1)));
    return buffer;
}

// The text up to the first 0; the last byte is made 0 first, so a library
// that wrote no terminator cannot make the reading pass the buffer.
String Terminated(std::vector<char>& buffer)
{
    buffer.back() = '\0';
    return String(buffer.data());
}
} // namespace

void SetApprovedExternLibraries(const Strings& paths)
{
    approvedLibraries.RemoveAll();
    for (int i = 0; i < paths.GetCount(); ++i)
        approvedLibraries.Add(paths[i]->GetText());
}

const Strings& GetApprovedExternLibraries()
{
    return approvedLibraries;
}

bool NeedsExternApproval(const String& library)
{
    if (library.FindAnyOf("/\\") < 0)
        return false;
    for (int i = 0; i < approvedLibraries.GetCount(); ++i)
        if (*approvedLibraries[i] == library)
            return false;
    return true;
}

void ApproveExternLibrary(const String& library)
{
    if (!NeedsExternApproval(library))
        return;
    approvedLibraries.Add(library.GetText());
    if (ExternLibraryApprovals* store = Service<ExternLibraryApprovals>::Find())
        store->StoreApprovedLibraries(approvedLibraries);
}

ExternRunResult RunExternUpdate(const String& library, const String& database, String& options,
                                const String& selection, String& result)
{
    platform::DynamicLibrary loaded;
    if (!LoadLibraryFor(library, loaded))
        return ExternRunResult::NotLoaded;
    const auto entry = loaded.GetFunction<MettreajourEntry>("Mettreajour");
    if (!entry)
        return ExternRunResult::NoEntry;
    std::vector<char> optionBuffer = Buffer(options, ExternOptionsBufferSize);
    std::vector<char> resultBuffer = Buffer(result, ExternResultBufferSize);
    const std::string path = database.IsEmpty() ? std::string() : ToNativePath(database);
    entry(path.c_str(), optionBuffer.data(), selection.GetText(), resultBuffer.data());
    options = Terminated(optionBuffer);
    result = Terminated(resultBuffer);
    return ExternRunResult::Done;
}

ExternRunResult RunExternParameters(const String& library, const String& database, String& options)
{
    platform::DynamicLibrary loaded;
    if (!LoadLibraryFor(library, loaded))
        return ExternRunResult::NotLoaded;
    const auto entry = loaded.GetFunction<ParametresEntry>("Parametres");
    if (!entry)
        return ExternRunResult::NoEntry;
    std::vector<char> optionBuffer = Buffer(options, ExternOptionsBufferSize);
    const std::string path = database.IsEmpty() ? std::string() : ToNativePath(database);
    entry(path.c_str(), optionBuffer.data());
    options = Terminated(optionBuffer);
    return ExternRunResult::Done;
}

#pragma once

// The outside readers of the written documents: LibreOffice headless and
// poppler. Each conversion gets a LibreOffice profile of its own, so tests
// running at once do not share one.

#include "tests/support/TestOutput.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace outputtools
{

inline std::string ReadAll(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline bool HasTool(const char* name)
{
    return std::system((std::string("command -v ") + name + " > /dev/null 2>&1").c_str()) == 0;
}

// Converts a document with LibreOffice headless into the folder; the path
// of the result, empty when the conversion failed.
inline std::filesystem::path ConvertWithOffice(const std::filesystem::path& source, const std::string& format,
                                               const std::filesystem::path& folder)
{
    const std::filesystem::path profile = folder / "office-profile";
    const std::string command = "soffice -env:UserInstallation=file://" + profile.string() +
                                " --headless --convert-to " + format + " --outdir '" + folder.string() + "' '" +
                                source.string() + "' > /dev/null 2>&1";
    if (std::system(command.c_str()) != 0)
        return {};
    std::string extension = format.substr(0, format.find(':'));
    std::filesystem::path result = folder / source.filename();
    result.replace_extension("." + extension);
    return std::filesystem::exists(result) ? result : std::filesystem::path();
}

// The entries of a zip archive whose names start with the prefix (and end with the suffix).
inline int CountArchiveEntries(const std::filesystem::path& archive, const std::string& prefix,
                               const std::string& suffix = std::string())
{
    const std::filesystem::path listing = archive.string() + ".list";
    const std::string command = "python3 -c \"import sys, zipfile; print('\\n'.join(zipfile.ZipFile(sys.argv[1]).namelist()))\" '" +
                                archive.string() + "' > '" + listing.string() + "'";
    if (std::system(command.c_str()) != 0)
        return -1;
    std::ifstream in(listing);
    int count = 0;
    for (std::string line; std::getline(in, line);)
        if (line.compare(0, prefix.size(), prefix) == 0 && line.size() >= suffix.size() &&
            line.compare(line.size() - suffix.size(), suffix.size(), suffix) == 0)
            ++count;
    return count;
}

// One entry of a zip archive; empty when it has none.
inline std::string ReadArchiveEntry(const std::filesystem::path& archive, const std::string& name)
{
    const std::filesystem::path out = archive.string() + "." + std::filesystem::path(name).filename().string();
    const std::string command = "python3 -c \"import sys, zipfile; sys.stdout.buffer.write(zipfile.ZipFile(sys.argv[1]).read(sys.argv[2]))\" '" +
                                archive.string() + "' '" + name + "' > '" + out.string() + "' 2>/dev/null";
    if (std::system(command.c_str()) != 0)
        return {};
    return ReadAll(out);
}

inline int CountOccurrences(const std::string& text, const std::string& what)
{
    int count = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size()))
        ++count;
    return count;
}

inline std::string RunAndRead(const std::string& command, const std::filesystem::path& out)
{
    if (std::system((command + " > '" + out.string() + "' 2>/dev/null").c_str()) != 0)
        return {};
    return ReadAll(out);
}

} // namespace outputtools

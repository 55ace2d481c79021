/*
 * Reads, writes and compares files on disk, and waits by polling for those another program writes.
 * The waits pass their time through RoadWait, and one that runs out is recorded with NoteUnmetWait
 * before it returns false or an empty string. WaitForSettledFile builds on WaitForFile, and
 * WriteAloneInFolder on MakeEmptyFolder. Contents are read in binary, so comparisons are byte for
 * byte.
 */
#include "tests/roads/RoadFiles.h"

#include "tests/roads/RoadGuard.h"

#include <chrono>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

namespace roads
{

std::string ReadWholeFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string WaitForFileHolding(const std::string& folder, const std::string& text, int milliseconds)
{
    milliseconds = RoadWait(milliseconds);
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    for (;;)
    {
        std::error_code error;
        // With the error code, a folder that does not exist yet gives no entries instead of
        // throwing, and the next round looks again.
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, error))
        {
            if (!entry.is_regular_file(error))
                continue;
            std::string contents = ReadWholeFile(entry.path().string());
            if (contents.find(text) != std::string::npos)
                return contents;
        }
        // The time is checked after the search, so the folder is searched once even when RoadWait
        // returns 0.
        if (std::chrono::steady_clock::now() >= end)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    NoteUnmetWait("a file under " + folder + " holding \"" + text + "\"", milliseconds);
    return "";
}

bool WaitForFile(const std::string& path, int milliseconds)
{
    milliseconds = RoadWait(milliseconds);
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (!std::filesystem::exists(path) && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    if (std::filesystem::exists(path))
        return true;
    NoteUnmetWait("the file " + path, milliseconds);
    return false;
}

bool WaitForSettledFile(const std::string& path, int milliseconds)
{
    if (!WaitForFile(path, milliseconds))
        return false;
    // WaitForFile scaled only its own copy, so the value is scaled once here, and the settling
    // gets a wait of its own.
    milliseconds = RoadWait(milliseconds);
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    std::string last = ReadWholeFile(path);
    int sameReadings = 0;
    while (std::chrono::steady_clock::now() < end)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        const std::string now = ReadWholeFile(path);
        // Readings A, A, A count 0, 1, 2 and succeed half a second after the first. A changed or
        // empty reading sets the count back to 0.
        sameReadings = !now.empty() && now == last ? sameReadings + 1 : 0;
        if (sameReadings == 2)
            return true;
        last = now;
    }
    NoteUnmetWait("the file " + path + " to be written out", milliseconds);
    return false;
}

FolderContents ReadFolder(const std::string& folder)
{
    FolderContents contents;
    std::error_code failed;
    // Subfolders are left out, and a folder that cannot be opened gives an empty map.
    for (const auto& entry : std::filesystem::directory_iterator(folder, failed))
        if (entry.is_regular_file())
            contents[entry.path().filename().string()] = ReadWholeFile(entry.path().string());
    return contents;
}

// Gives an empty string when nothing differs. Before {a: 1, b: 2} and after {b: 3, c: 4} give "a
// removed; b changed; c added; ".
std::string DescribeChanges(const FolderContents& before, const FolderContents& after)
{
    std::string changes;
    for (const auto& [name, text] : before)
    {
        const auto now = after.find(name);
        if (now == after.end())
            changes += name + " removed; ";
        else if (now->second != text)
            changes += name + " changed; ";
    }
    for (const auto& [name, text] : after)
        if (before.find(name) == before.end())
            changes += name + " added; ";
    return changes;
}

bool MakeEmptyFolder(const std::string& folder)
{
    std::error_code failed;
    std::filesystem::remove_all(folder, failed);
    // create_directories returns false for a folder that already exists, so a folder that
    // remove_all could not remove is reported as a failure.
    return std::filesystem::create_directories(folder, failed) && !failed;
}

bool WriteAloneInFolder(const std::string& path, const std::string& text)
{
    // Everything else in the parent folder is deleted here, so the path must lie in a folder given
    // over to this file.
    if (!MakeEmptyFolder(std::filesystem::path(path).parent_path().string()))
        return false;
    std::ofstream out(path, std::ios::binary);
    out << text;
    return out.good();
}

bool CopyFolderFiles(const std::string& from, const std::string& to)
{
    std::error_code failed;
    for (const auto& entry : std::filesystem::directory_iterator(from, failed))
        if (entry.is_regular_file())
        {
            // copy_file does not create folders, so the target folder must exist. The first
            // failure stops the copying, and files already copied stay.
            std::filesystem::copy_file(entry.path(), std::filesystem::path(to) / entry.path().filename(),
                                       std::filesystem::copy_options::overwrite_existing, failed);
            if (failed)
                return false;
        }
    return !failed;
}

} // namespace roads

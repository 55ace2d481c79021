/*
 * Gives a test a fresh temporary folder, makes it the program folder while the object lives, and
 * on destruction puts the former program folder back before deleting the tree. The helpers take
 * paths relative to that folder.
 */
#pragma once

#include "core/io/FileSystem.h"
#include "core/text/String.h"
#include "platform/sys/KnownFolders.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

// A private folder for one test, removed afterwards; it is also the program
// folder while it lives.
class ScratchFolder
{
public:
    ScratchFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "shell-test-XXXXXX").string();
        // mkdtemp replaces the XXXXXX inside pattern itself, so pattern holds the real name
        // afterwards. If it fails, root is left empty.
        root = ::mkdtemp(pattern.data()) ? pattern : std::string();
        previousProgramFolder = platform::GetProgramFolder();
        platform::SetProgramFolder(root);
    }
    ~ScratchFolder()
    {
        platform::SetProgramFolder(previousProgramFolder);
        // With an error code remove_all reports a failure instead of throwing, and an exception
        // leaving a destructor would end the process.
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
    // A copy would delete the same folder a second time and restore the program folder twice.
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    std::string Path(const std::string& relative) const { return root + "/" + relative; }
    String CorePath(const std::string& relative) const { return FromNativePath(Path(relative).c_str()); }
    std::string Write(const std::string& relative, const std::string& bytes) const
    {
        const std::string path = Path(relative);
        // Parent folders are made on the way, so "config/Quorin/talvek.ini" needs no preparation.
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    std::string Read(const std::string& relative) const
    {
        std::ifstream file(Path(relative), std::ios::binary);
        std::ostringstream text;
        text << file.rdbuf();
        return text.str();
    }

    std::string root;

private:
    std::string previousProgramFolder;
};

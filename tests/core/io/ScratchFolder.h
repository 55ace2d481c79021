#pragma once

#include <cstdlib>
#include <fstream>
#include <ftw.h>
#include <string>
#include <unistd.h>

// A fresh folder under /tmp for one test, removed with everything in it.
class ScratchFolder
{
public:
    ScratchFolder()
    {
        char pattern[] = "/tmp/core-io-test-XXXXXX";
        if (mkdtemp(pattern))
            path = pattern;
    }
    ~ScratchFolder()
    {
        if (!path.empty())
            nftw(path.c_str(), Remove, 16, FTW_DEPTH | FTW_PHYS);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    std::string operator/(const std::string& name) const { return path + "/" + name; }

    // Writes the bytes to a file of the folder and returns its full path.
    std::string Write(const std::string& name, const std::string& bytes) const
    {
        std::string full = *this / name;
        std::ofstream(full, std::ios::binary) << bytes;
        return full;
    }

    static std::string ReadAll(const std::string& full)
    {
        std::ifstream in(full, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    std::string path;

private:
    static int Remove(const char* p, const struct stat*, int type, FTW*)
    {
        return type == FTW_DP ? rmdir(p) : unlink(p);
    }
};

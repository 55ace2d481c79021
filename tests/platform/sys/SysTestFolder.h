#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

// A fresh private folder for one test, removed with everything in it at the end.
class SysTestFolder
{
public:
    SysTestFolder()
    {
        // The test binaries' temporary folder lies under the build folder.
        std::string pattern = (std::filesystem::temp_directory_path() / "sys-test-XXXXXX").string();
        const char* made = ::mkdtemp(pattern.data());
        path = made ? made : "";
    }
    ~SysTestFolder()
    {
        if (!path.empty())
            std::system(("rm -rf '" + path + "'").c_str());
    }
    const std::string& Path() const { return path; }

private:
    std::string path;
};

// Sets an environment variable for one scope and puts the old value back.
class ScopedEnvironment
{
public:
    ScopedEnvironment(const char* name, const char* value) : name(name)
    {
        const char* old = std::getenv(name);
        hadValue = old != nullptr;
        if (old)
            oldValue = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnvironment()
    {
        if (hadValue)
            ::setenv(name, oldValue.c_str(), 1);
        else
            ::unsetenv(name);
    }

private:
    const char* name;
    bool hadValue = false;
    std::string oldValue;
};

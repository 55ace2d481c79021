#pragma once

#include "tests/support/TestOutput.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace datatest
{

// A test with a folder of its own under the build's test output, emptied
// first, and the files it writes there.
class DataFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder = testsupport::PerTestOutput("datasource");
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }

    std::string Path(const std::string& name) const { return (folder / name).string(); }

    std::string WriteFile(const std::string& name, const std::string& bytes) const
    {
        std::ofstream(Path(name), std::ios::binary) << bytes;
        return Path(name);
    }

    std::filesystem::path folder;
};

} // namespace datatest

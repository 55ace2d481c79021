#pragma once

// A folder under the build's test output that belongs to the running test
// alone. ctest runs each test in its own process and several at once, so a
// folder shared by name lets one test overwrite or remove files another is
// still using (a loaded library rewritten under it ends in SIGBUS).

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace testsupport
{
inline std::filesystem::path PerTestOutput(const std::string& prefix)
{
    std::string name = prefix;
    if (const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info())
        name += std::string("-") + test->test_suite_name() + "-" + test->name();
    return std::filesystem::path(SUITE_OUTPUT_DIR) / name;
}
} // namespace testsupport

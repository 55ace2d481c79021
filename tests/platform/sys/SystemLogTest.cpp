/*
 * Checks that standard error is taken for the journal only when JOURNAL_STREAM names the very file
 * behind descriptor 2.
 */
#include "platform/sys/SystemLog.h"

#include "tests/platform/sys/SysTestFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace
{

TEST(SystemLogTest, JournalStreamMustNameStandardError)
{
    struct stat info{};
    ASSERT_EQ(::fstat(2, &info), 0);
    // The variable holds device and inode numbers in decimal, joined by a colon. Raising the inode
    // by one gives a well-formed value that names another file.
    const std::string matching = std::to_string(info.st_dev) + ":" + std::to_string(info.st_ino);
    const std::string other = std::to_string(info.st_dev) + ":" + std::to_string(info.st_ino + 1);
    const struct
    {
        const char* value;
        bool expected;
    } cases[] = {{nullptr, false}, {"", false}, {"garbage", false}, {matching.c_str(), true}, {other.c_str(), false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.value ? c.value : "(unset)");
        ScopedEnvironment stream("JOURNAL_STREAM", c.value);
        EXPECT_EQ(platform::StandardErrorIsJournal(), c.expected);
    }
}

} // namespace

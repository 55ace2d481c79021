/*
 * Checks the file writer on real folders: many clients at once, targets that cannot be written,
 * leftovers in a tree and a process killed in mid-run. Content gives a body that can be computed
 * again from the index when a file is read back, so a cut-off file shows as a mismatch, and
 * CountTemporaries shows whether working files stayed behind. The last test stands apart: it steps
 * a credential cache through times passed in by hand, with no real clock.
 */
#include "web/http/DurableWriter.h"

#include "web/http/CredentialCache.h"
#include "tests/web/ServerTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{

// The letter repeats every 26 indexes: 0 and 26 both give 64 KiB of 'a'.
std::string Content(int index) { return std::string(64 * 1024, static_cast<char>('a' + index % 26)); }

std::size_t CountTemporaries(const std::string& folder)
{
    std::size_t count = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        count += entry.path().filename().string().rfind(DurableWriter::TemporaryPrefix, 0) == 0 ? 1 : 0;
    return count;
}

TEST(DurableWriter, ConcurrentWritesAllLandWhole)
{
    SiteTree site;
    DurableWriter writer(4);
    std::atomic<int> failures{0};
    std::vector<std::thread> clients;
    for (int t = 0; t < 8; ++t)
        clients.emplace_back([&, t] {
            // Each client takes every eighth index, so no two write the same file: client 3 writes
            // 3, 11, up to 195.
            for (int i = t; i < 200; i += 8)
                if (!writer.WriteFile(site.Path("Pages/f" + std::to_string(i)), Content(i)))
                    ++failures;
        });
    for (std::thread& client : clients)
        client.join();
    EXPECT_EQ(failures, 0);
    for (int i = 0; i < 200; ++i)
        ASSERT_EQ(site.Read("Pages/f" + std::to_string(i)), Content(i)) << i;
    EXPECT_EQ(CountTemporaries(site.Path("Pages")), 0u);
}

TEST(DurableWriter, FailureLeavesTheTargetAndNoTemporary)
{
    SiteTree site;
    DurableWriter writer(2);
    site.Write("Pages/old.txt", "old");
    std::filesystem::create_directories(site.Path("Pages/folder"));
    // A folder cannot be replaced by a file; a missing folder cannot hold one.
    EXPECT_FALSE(writer.WriteFile(site.Path("Pages/folder"), "x"));
    EXPECT_FALSE(writer.WriteFile(site.Path("Pages/missing/f.txt"), "x"));
    EXPECT_TRUE(std::filesystem::is_directory(site.Path("Pages/folder")));
    EXPECT_TRUE(writer.WriteFile(site.Path("Pages/old.txt"), "new"));
    EXPECT_EQ(site.Read("Pages/old.txt"), "new");
    EXPECT_EQ(CountTemporaries(site.Path("Pages")), 0u);
}

TEST(DurableWriter, RemoveLeftoversTakesOnlyTemporariesAndFollowsNoLink)
{
    SiteTree site;
    site.Write("Pages/a/.upload-x.htm.123456", "t");
    site.Write("Pages/.upload-y.htm.abcdef", "t");
    // Differs from the temporaries only after ".upload", where they go on with a dash.
    site.Write("Pages/.uploaded", "kept");
    site.Write("Pages/upload-z.htm", "kept");
    site.Write("Outside/.upload-w.htm.000000", "outside");
    // Following this link would reach a name that matches and make the count 3 instead of 2.
    std::filesystem::create_directory_symlink(site.Path("Outside"), site.Path("Pages/link"));
    EXPECT_EQ(DurableWriter::RemoveLeftovers(site.Path("Pages")), 2u);
    EXPECT_TRUE(site.Exists("Pages/.uploaded"));
    EXPECT_TRUE(site.Exists("Pages/upload-z.htm"));
    EXPECT_TRUE(site.Exists("Outside/.upload-w.htm.000000"));
    EXPECT_EQ(DurableWriter::RemoveLeftovers(site.Path("Missing")), 0u);
}

// A writer killed mid-run leaves every file it reported whole, and no other
// visible file that is not whole.
TEST(DurableWriter, KillLeavesOnlyWholeFilesInSight)
{
    SiteTree site;
    int reports[2];
    ASSERT_EQ(pipe(reports), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        close(reports[0]);
        DurableWriter writer(4);
        for (int i = 0; i < 100000; ++i)
            if (writer.WriteFile(site.Path("Pages/f" + std::to_string(i % 50)), Content(i % 50)))
                (void)!write(reports[1], &i, sizeof i);
        // Leaves without running destructors, so the child neither tears down its copy of the site
        // nor goes on into the remaining tests.
        _exit(0);
    }
    // With this end still open here, the reads below would block instead of seeing the end of the
    // pipe if the child died early.
    close(reports[1]);
    int last = -1;
    // Only successful writes are reported, so with no failure the fortieth report is 39 and f0 to
    // f39 must exist.
    for (int n = 0; n < 40; ++n)
        ASSERT_EQ(read(reports[0], &last, sizeof last), static_cast<ssize_t>(sizeof last));
    kill(child, SIGKILL);
    // The kill may return before the child is gone; waiting ensures that nothing still writes
    // while the folder is read.
    waitpid(child, nullptr, 0);
    close(reports[0]);
    for (const auto& entry : std::filesystem::directory_iterator(site.Path("Pages")))
    {
        const std::string name = entry.path().filename().string();
        // The kill may leave temporaries behind, and those may be incomplete.
        if (name[0] == '.')
            continue;
        const int index = std::stoi(name.substr(1));
        EXPECT_EQ(site.Read("Pages/" + name), Content(index)) << name;
    }
    // Names repeat after f49, hence the cap at 50.
    for (int i = 0; i <= last && i < 50; ++i)
        EXPECT_TRUE(site.Exists("Pages/f" + std::to_string(i)));
    DurableWriter::RemoveLeftovers(site.Path("Pages"));
    EXPECT_EQ(CountTemporaries(site.Path("Pages")), 0u);
}

TEST(CredentialCache, RemembersOnlyWhatWasVerifiedForItsLifetime)
{
    CredentialCache cache(1000);
    EXPECT_FALSE(cache.Remembers("u", "p", "$hash1", 0));
    cache.Remember("u", "p", "$hash1", 0);
    struct Case
    {
        const char* user;
        const char* password;
        const char* stored;
        std::int64_t now;
        bool remembered;
    };
    // The order matters, as all rows ask the same cache: the last one asks at 10, within the
    // lifetime, and fails only because the row at 1000 dropped the entry.
    const Case cases[] = {
        {"u", "p", "$hash1", 999, true},
        {"u", "P", "$hash1", 10, false},      // another password
        {"v", "p", "$hash1", 10, false},      // another user
        {"u", "p", "$hash2", 10, false},      // the password was changed meanwhile
        {"u", "p", "$hash1", 1000, false},    // expired
        {"u", "p", "$hash1", 10, false},      // and forgotten once expired
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.user) + "/" + c.password + "/" + c.stored + "/" + std::to_string(c.now));
        EXPECT_EQ(cache.Remembers(c.user, c.password, c.stored, c.now), c.remembered);
    }
}

} // namespace

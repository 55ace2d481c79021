#include "core/io/RandomBytes.h"

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace
{

std::string Draw(std::size_t size)
{
    std::string bytes(size, '\0');
    EXPECT_TRUE(FillRandomBytes(bytes.data(), size));
    return bytes;
}

} // namespace

// Draws of several sizes, across the refills of the pool: none repeats, and
// every byte value turns up as it should in 8 KB of random bytes.
TEST(RandomBytes, DrawsAcrossRefillsNeitherRepeatNorLeaveGaps)
{
    std::set<std::string> seen;
    std::set<unsigned char> values;
    for (std::size_t size : {1u, 7u, 8u, 16u, 255u, 256u, 300u})
        for (int i = 0; i < 16; ++i)
        {
            const std::string bytes = Draw(size);
            if (size >= 7)
            {
                EXPECT_TRUE(seen.insert(bytes).second) << "size " << size;
            }
            values.insert(bytes.begin(), bytes.end());
        }
    EXPECT_EQ(values.size(), 256u);
}

// A forked child does not hand out the bytes its parent still holds.
TEST(RandomBytes, AForkedChildDrawsItsOwnBytes)
{
    (void)Draw(1); // the parent's pool now holds bytes a child would copy
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        std::array<unsigned char, 32> bytes{};
        const bool ok = FillRandomBytes(bytes.data(), bytes.size());
        _exit(ok && write(pipeEnds[1], bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()) ? 0 : 1);
    }
    close(pipeEnds[1]);
    std::string fromChild(32, '\0');
    const ssize_t got = read(pipeEnds[0], fromChild.data(), fromChild.size());
    close(pipeEnds[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_EQ(got, 32);
    EXPECT_NE(fromChild, Draw(32));
}

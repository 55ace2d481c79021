/*
 * Checks password hashing by round trip: a fresh hash must name its scheme and iteration count in
 * front, verify with the right password and fail with a changed case or an empty one. A table then
 * puts clear text and damaged hashes through the same verification.
 */
#include "platform/sys/PasswordHash.h"

#include <gtest/gtest.h>

namespace
{

TEST(PasswordHash, HashesVerifyAndDiffer)
{
    const std::string hash = platform::HashPassword("s3cret", 1000);
    ASSERT_TRUE(platform::IsPasswordHash(hash));
    EXPECT_EQ(hash.rfind("$pbkdf2-sha256$1000$", 0), 0u);
    EXPECT_TRUE(platform::VerifyPassword(hash, "s3cret"));
    EXPECT_FALSE(platform::VerifyPassword(hash, "S3cret"));
    EXPECT_FALSE(platform::VerifyPassword(hash, ""));
    // A fresh salt each time.
    EXPECT_NE(platform::HashPassword("s3cret", 1000), hash);
}

TEST(PasswordHash, ClearValuesAndDamagedHashes)
{
    struct Case
    {
        const char* stored;
        const char* given;
        bool accepted;
    };
    // Without the hash prefix a stored value is compared as clear text over its full length, so
    // "clea" and "clearer" both fail against "clear"; with the prefix, an empty, unparsable or
    // huge field means rejection.
    const Case cases[] = {
        {"clear", "clear", true},
        {"clear", "clea", false},
        {"clear", "clearer", false},
        {"", "", true},
        {"$pbkdf2-sha256$", "x", false},
        {"$pbkdf2-sha256$abc$00$00", "x", false},
        {"$pbkdf2-sha256$10$zz$00", "x", false},
        {"$pbkdf2-sha256$10$00$", "x", false},
        {"$pbkdf2-sha256$999999999$00$00", "x", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.stored);
        EXPECT_EQ(platform::VerifyPassword(c.stored, c.given), c.accepted);
    }
}

} // namespace

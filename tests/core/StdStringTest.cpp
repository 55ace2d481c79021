/*
 * Checks that FromStdString and ToStdString carry every byte across, zero bytes included.
 */
#include "core/text/StdString.h"

#include <gtest/gtest.h>

#include <string>

TEST(StdStringTest, BytesCrossBothWaysWhole)
{
    struct Case
    {
        std::string bytes;
    };
    // The explicit lengths keep the zero bytes, at which a plain literal would be cut.
    const Case cases[] = {{""}, {"abc"}, {std::string("a\0b", 3)}, {std::string("\0", 1)}, {"\xE9t\xE9"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.bytes.size());
        String text = FromStdString(c.bytes);
        EXPECT_EQ(text.GetLength(), static_cast<int>(c.bytes.size()));
        EXPECT_EQ(ToStdString(text), c.bytes);
    }
}

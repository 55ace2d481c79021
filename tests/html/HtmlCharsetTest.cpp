#include "html/HtmlCharset.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

namespace
{

// A thread's own character set is its alone and ends with its scope; the
// process's stays for every other thread.
TEST(HtmlCharset, AThreadsOwnCharsetLeavesTheOthersAlone)
{
    const String before = GetHtmlCharset();
    SetHtmlCharset("windows-1252");
    {
        const ScopedHtmlCharset utf8("UTF-8");
        EXPECT_TRUE(IsHtmlUtf8Output());
        EXPECT_EQ(GetHtmlCharset(), String("UTF-8"));
        EXPECT_NE(std::string(GetHtmlCharsetMetaTag().GetText()).find("charset=UTF-8"), std::string::npos);
        bool otherUtf8 = true;
        String otherName;
        std::thread other([&] {
            otherUtf8 = IsHtmlUtf8Output();
            otherName = GetHtmlCharset();
        });
        other.join();
        EXPECT_FALSE(otherUtf8);
        EXPECT_EQ(otherName, String("windows-1252"));
        {
            const ScopedHtmlCharset inner("iso-8859-15");
            EXPECT_EQ(GetHtmlCharset(), String("iso-8859-15"));
            EXPECT_FALSE(IsHtmlUtf8Output());
        }
        EXPECT_TRUE(IsHtmlUtf8Output()) << "the inner scope gave back the outer one";
    }
    EXPECT_FALSE(IsHtmlUtf8Output());
    EXPECT_EQ(GetHtmlCharset(), String("windows-1252"));
    SetHtmlCharset(before);
}

// The process's UTF-8 flag, set by one thread, is what a thread without a
// scope of its own reads; a scope's flag wins while it lives.
TEST(HtmlCharset, TheProcesssUtf8FlagReachesEveryThreadWithoutAScope)
{
    const String before = GetHtmlCharset();
    SetHtmlCharset("utf-8");
    bool otherUtf8 = false;
    std::thread([&] { otherUtf8 = IsHtmlUtf8Output(); }).join();
    EXPECT_TRUE(otherUtf8);
    {
        const ScopedHtmlCharset plain("windows-1252");
        EXPECT_FALSE(IsHtmlUtf8Output());
    }
    EXPECT_TRUE(IsHtmlUtf8Output());
    SetHtmlCharset("windows-1252");
    std::thread([&] { otherUtf8 = IsHtmlUtf8Output(); }).join();
    EXPECT_FALSE(otherUtf8);
    SetHtmlCharset(before);
}

} // namespace

/*
 * Checks the escaping that lets any of the sample values pass through an ini file unchanged,
 * comparing the stored form as well as the value read back. It also covers splitting a list into
 * distinct tokens and joining one.
 */
#include "platform/sys/SettingsValues.h"

#include "platform/sys/IniFile.h"
#include "tests/platform/sys/SysTestFolder.h"

#include <gtest/gtest.h>

namespace
{

TEST(SettingsValuesTest, EscapedValuesSurviveTheIniFile)
{
    SysTestFolder folder;
    const std::string path = folder.Path() + "/values.ini";
    struct Case
    {
        std::string value;
        std::string stored;
    };
    // A line break pair becomes "^p", a lone CR "^r" and a lone LF "^n". Blanks are escaped only
    // at the ends, and of a pair of quotes only the opening one.
    const Case cases[] = {
        {" a\tb\r\nc\rd\ne ^", "^wa^tb^pc^rd^ne ^^"},
        {"ends with a blank ", "ends with a blank^w"},
        {"\"quoted\"", "^\"quoted\""},
        {"'x'", "^'x'"},
        {"plain", "plain"},
        {"", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.value);
        const std::string escaped = platform::EscapeSettingValue(c.value);
        EXPECT_EQ(escaped, c.stored);
        ASSERT_TRUE(platform::IniFile::WriteString(path, "S", "K", escaped));
        const std::string read = platform::IniFile::ReadString(path, "S", "K", platform::NoSettingValue);
        EXPECT_EQ(platform::UnescapeSettingValue(read), c.value);
    }
}

TEST(SettingsValuesTest, ListsDropEmptiesAndLaterDuplicates)
{
    // "A" repeats "a" and "ETE" repeats "\xE9t\xE9", so the comparison ignores case and accents;
    // the first spelling is kept.
    EXPECT_EQ(platform::SplitDistinctTokens(" a ; b;A;; \xE9t\xE9;ETE ; c"),
              (std::vector<std::string>{"a", "b", "\xE9t\xE9", "c"}));
    EXPECT_TRUE(platform::SplitDistinctTokens("").empty());
    EXPECT_EQ(platform::JoinStrings({"a", "b", "c"}), "a ; b ; c");
    EXPECT_EQ(platform::JoinStrings({}), "");
}

} // namespace

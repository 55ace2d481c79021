/*
 * Checks Strings, a list that owns its texts: splitting, inserting, removing, searching and
 * copying. StringTokens is the same list filled by splitting when it is constructed. Items turns a
 * list into a vector, so that a test compares all texts and their order in one step.
 */
#include "core/text/Strings.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace {

std::vector<std::string> Items(const Strings& list)
{
    std::vector<std::string> out;
    // GetText gives a zero-terminated text, so an item is copied up to its first zero byte only.
    for (int i = 0; i < list.GetCount(); i++)
        out.emplace_back(list.GetAt(i).GetText());
    return out;
}

TEST(Strings, Split)
{
    struct Case
    {
        const char* text;
        char separator;
        std::vector<std::string> expected;
    };
    // Each separator starts a further item, so "a," gives "a" and an empty one, and "," gives two
    // empty ones. An empty text is the exception and gives no item at all.
    const Case cases[] = {
        {"a,b", ',', {"a", "b"}},
        {"a,,b", ',', {"a", "", "b"}},
        {"a,", ',', {"a", ""}},
        {",", ',', {"", ""}},
        {"abc", ',', {"abc"}},
        {"", ',', {}},
        {"\xE9;\xE0", ';', {"\xE9", "\xE0"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        Strings list;
        // Must be gone afterwards, since Split replaces the content instead of adding to it.
        list.Add("old");
        list.Split(c.text, c.separator);
        EXPECT_EQ(Items(list), c.expected);
        EXPECT_EQ(Items(StringTokens(c.text, c.separator)), c.expected);
    }
    // Given a text instead of a char, each of its bytes is a separator.
    EXPECT_EQ(Items(StringTokens("a b;c", String(" ;"))), (std::vector<std::string>{"a", "b", "c"}));
    Strings any;
    any.SplitAny(" x ", " ");
    EXPECT_EQ(Items(any), (std::vector<std::string>{"", "x", ""}));
}

TEST(Strings, AddInsertAndGetAt)
{
    Strings list;
    EXPECT_EQ(list.Add("b"), 0);
    EXPECT_EQ(list.AddString(String("d")), 1);
    list.InsertCopy(0, "a");
    list.InsertCopy(2, "c");
    // The list is a, b, c, d by now, so index 4 equals the count and the insert appends.
    list.InsertCopy(4, "e");
    EXPECT_EQ(Items(list), (std::vector<std::string>{"a", "b", "c", "d", "e"}));
    // An index outside the list gives an empty text.
    EXPECT_EQ(list.GetAt(-1), "");
    EXPECT_EQ(list.GetAt(list.GetCount()), "");
    EXPECT_EQ(list.GetAt(4), "e");
}

TEST(Strings, RemoveAndDeleteClosesTheGap)
{
    struct Case
    {
        int index;
        // The indexes 3 and -1 lie outside the list and leave it unchanged.
        std::vector<std::string> left;
    } cases[] = {
        {0, {"b", "c"}}, {1, {"a", "c"}}, {2, {"a", "b"}}, {3, {"a", "b", "c"}}, {-1, {"a", "b", "c"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.index);
        StringTokens list("a;b;c", ';');
        list.RemoveAndDelete(c.index);
        EXPECT_EQ(Items(list), c.left);
    }
}

TEST(Strings, IndexOfAndEquals)
{
    Strings list;
    list.Add("\xE9t\xE9");
    list.Add("hiver");
    EXPECT_EQ(list.IndexOf(String("\xC9T\xC9"), false), 0);
    EXPECT_EQ(list.IndexOf(String("\xC9T\xC9"), true), -1);
    EXPECT_EQ(list.IndexOf(String("HIVER"), false), 1);
    EXPECT_EQ(list.IndexOf(String("printemps"), false), -1);

    Strings other;
    other.Add("ETE");
    other.Add("Hiver");
    EXPECT_TRUE(list.Equals(other, false));
    EXPECT_FALSE(list.Equals(other, true));
    other.Add("x");
    EXPECT_FALSE(list.Equals(other, false));
}

TEST(Strings, CopiesOwnTheirStrings)
{
    Strings list;
    list.Add(" a ");
    list.Add("b\t");
    Strings copy(list);
    copy.TrimAll();
    EXPECT_EQ(Items(copy), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(Items(list), (std::vector<std::string>{" a ", "b\t"}));

    Strings assigned;
    assigned.Add("gone");
    assigned.Assign(copy);
    EXPECT_EQ(Items(assigned), Items(copy));
    // The source grows along with the target here, so only the two items present at the start may
    // be copied.
    assigned.AppendCopies(assigned);
    EXPECT_EQ(Items(assigned), (std::vector<std::string>{"a", "b", "a", "b"}));
    assigned = list;
    EXPECT_EQ(Items(assigned), Items(list));
    assigned.RemoveAll();
    EXPECT_EQ(assigned.GetCount(), 0);
}

} // namespace

/*
 * Checks the text and file name helpers of the shell: folded search, replacement, trimming, line
 * sorting, patterns, path parts, menu shortening and splitting. Most cases are tables of input and
 * expected result, and many helpers edit a string in place, so the tests compare both the returned
 * value and the string left behind. The search depends on folding tables shared by the whole
 * program, which the fixture rebuilds before and after each test.
 */
#include "analysis/shell/util/FileNames.h"
#include "analysis/shell/util/Folding.h"
#include "analysis/shell/util/TextEditing.h"

#include <gtest/gtest.h>

using namespace quorin;

namespace
{

class TextEditingTest : public ::testing::Test
{
protected:
    // The folding the program starts with: a table loaded by an earlier case
    // leaves the shared one case-sensitive.
    void SetUp() override { BuildFoldingTables(false, false); }
    void TearDown() override { BuildFoldingTables(false, false); }
};

TEST_F(TextEditingTest, FoldedSearch)
{
    BuildFoldingTables(false, false);
    // The literal is split after the escape because the c that follows is a hexadecimal digit and
    // would be read as part of it.
    const char* text = "L'\xE9" "cole";
    // The match starts after the L and the apostrophe, hence the offset of 2: the accented letter
    // matches a plain E.
    EXPECT_EQ(FindTextFolded(text, "ECOLE"), text + 2);
    EXPECT_NE(FindTextFolded("F\xCDN", "fin"), nullptr);
    EXPECT_NE(FindTextFolded("f\xEDn", "fin"), nullptr);
    EXPECT_EQ(FindTextFolded("", ""), "");
    EXPECT_EQ(FindTextFolded("abc", ""), nullptr);
    EXPECT_EQ(FindTextFolded("ab", "abc"), nullptr);
    // With the second flag set, accents count and case does not: the plain ECOLE is no longer
    // found, the accented capital form is.
    BuildFoldingTables(false, true);
    EXPECT_EQ(FindTextFolded(text, "ECOLE"), nullptr);
    EXPECT_NE(FindTextFolded(text, "\xC9" "COLE"), nullptr);
    // With the first flag set, case counts and accents do not: ETE is found in the accented
    // capitals but ECOLE is not found in the small letters.
    BuildFoldingTables(true, false);
    EXPECT_EQ(FindTextFolded(text, "ECOLE"), nullptr);
    EXPECT_NE(FindTextFolded("\xC9T\xC9", "ETE"), nullptr);
    EXPECT_NE(FindTextFolded("\xE9t\xE9", "ete"), nullptr);
}

TEST_F(TextEditingTest, ReplaceText)
{
    struct Case
    {
        const char* text;
        const char* old;
        const char* replacement;
        bool exact;
        // Greatest length the text may reach, 0 for no limit. Replacement is all or nothing: both
        // words of "ab ab" replaced by "xyz" need 7 characters, so a limit of 6 changes nothing
        // and counts 0, although one replacement alone would fit in 6.
        std::size_t limit;
        const char* expected;
        int count;
    };
    // Matches do not overlap: "aaaa" holds "aa" twice, and the search goes on after each match. An
    // empty text to replace counts 0 and leaves the string alone.
    const Case cases[] = {
        {"ab AB ab", "ab", "x", false, 0, "x x x", 3},
        {"ab AB ab", "ab", "x", true, 0, "x AB x", 2},
        {"ab AB ab", "ab", "cd", false, 0, "cd cd cd", 3},
        {"aaaa", "aa", "b", true, 0, "bb", 2},
        {"ab ab", "ab", "xyz", true, 6, "ab ab", 0},
        {"ab ab", "ab", "xyz", true, 7, "xyz xyz", 2},
        {"rien", "zz", "y", true, 0, "rien", 0},
        {"rien", "", "y", true, 0, "rien", 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.text << " " << c.old << " -> " << c.replacement);
        std::string text = c.text;
        EXPECT_EQ(ReplaceText(text, c.old, c.replacement, c.limit, c.exact), c.count);
        EXPECT_EQ(text, c.expected);
    }
    EXPECT_EQ(CountOccurrences("ab AB ab", "ab", false), 3);
    EXPECT_EQ(CountOccurrences("aaa", "aa", true), 1);
}

TEST_F(TextEditingTest, WhiteSpaceAndTrimming)
{
    std::string text = "  a \t b\r\n c  ";
    // With true, each inner run of blanks becomes one space. With false, a tab or a line end
    // inside the run survives and only the spaces around it go. Both forms trim the ends.
    CollapseWhitespace(text, true);
    EXPECT_EQ(text, "a b c");
    text = "  a \t b\r\n c  ";
    CollapseWhitespace(text, false);
    EXPECT_EQ(text, "a\tb\r\nc");
    text = " \r\n\xA0texte \r\n";
    // The result counts the characters removed in front (space, CR, LF and the no-break space
    // 0xA0: 4) and leaves out the three removed at the end.
    EXPECT_EQ(TrimBlanks(text, 3), 4);
    EXPECT_EQ(text, "texte");
    text = "\tx ";
    EXPECT_EQ(TrimBlanks(text, 1), 0);
    EXPECT_EQ(text, "\tx ");
    text = " ";
    EXPECT_EQ(TrimBlanks(text, 2), 0); // the first character stays
    text = "abcdef";
    DropTrailingChars(text, 4, 5);
    EXPECT_EQ(text, "abcd");
    PadWithSpaces(text, 6);
    EXPECT_EQ(text, "abcd  ");
    // A width below the current length cuts the text instead of padding it: 6 characters become 2.
    PadWithSpaces(text, 2);
    EXPECT_EQ(text, "ab");
    text = "a;;,";
    TrimTrailingSet(text, ";,");
    EXPECT_EQ(text, "a");
    text = "a_b_c";
    // The result is the length left, 3, and not the number of characters removed, which is 2.
    EXPECT_EQ(RemoveChars(text, "_"), 3u);
    EXPECT_EQ(text, "abc");
    text = "a-b-c";
    // Only the first 3 characters are looked at, so the dash at index 1 changes and the one at
    // index 3 stays.
    ReplaceChars(text, 3, "-", '+');
    EXPECT_EQ(text, "a+b-c");
    EXPECT_EQ(CountChar("a;b;c", ';'), 2);
}

TEST_F(TextEditingTest, SortLines)
{
    std::string text = "b\t2\r\n\r\nA\t3\nc\t1\r\n";
    // Sorts on the first tab-separated column. Sorting also tidies the text: the blank line goes,
    // a lone LF becomes CR LF and the last line loses its line end.
    SortLines(text, 0, true);
    EXPECT_EQ(text, "A\t3\r\nb\t2\r\nc\t1");
    // Column 1 is the number after the tab, so the lines now follow 1, 2, 3; passing false below
    // reverses that order.
    SortLines(text, 1, true);
    EXPECT_EQ(text, "c\t1\r\nb\t2\r\nA\t3");
    SortLines(text, 1, false);
    EXPECT_EQ(text, "A\t3\r\nb\t2\r\nc\t1");
}

TEST_F(TextEditingTest, MatchPattern)
{
    struct Case
    {
        const char* text;
        const char* pattern;
        bool fold;
        int expected;
    };
    // The whole text must match, so "ab" fails on "abc" while "ab*" succeeds. A # takes one digit,
    // ? exactly one character, * a run of characters and $ a blank that must be there. A set
    // without its closing bracket or with a reversed range such as [c-a] matches nothing here.
    const Case cases[] = {
        {"1984", "19##", false, 1},  {"19a4", "19##", false, 0}, {"un mot", "*$mot", false, 1},
        {"unmot", "*$mot", false, 0}, {"beta", "[a-c]*", false, 1}, {"delta", "[a-c]*", false, 0},
        {"BETA", "[abc]*", true, 1}, {"BETA", "[abc]*", false, 0}, {"abc", "a?c", false, 1},
        {"ac", "a?c", false, 0},     {"abc", "[ab", false, 0},     {"x.txt", "*.txt", false, 1},
        {"x.txt", "*.TXT", true, 1}, {"x.txt", "*.doc", false, 0}, {"un deux", "un$deux", false, 1},
        {"undeux", "un$deux", false, 0}, {"abc", "ab", false, 0},   {"abc", "ab*", false, 1},
        {"abc", "[c-a]bc", false, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MatchPattern(c.text, c.pattern, c.fold), c.expected) << c.text << " ~ " << c.pattern;
}

TEST_F(TextEditingTest, FileNames)
{
    struct Case
    {
        const char* path;
        int kind;
        const char* extension;
        const char* folderless;
        const char* folder;
    };
    // The kind ignores the case of the extension, which is itself returned as written. A dot in a
    // folder name starts no extension: "/a.b/x" has none and gives -1. StripFileName cuts at the
    // last slash or backslash and leaves a path without either untouched, even "D:x.ini".
    const Case cases[] = {
        {"x.que", 0, "que", "x.que", "x.que"},
        {"C:\\a\\x.Bmp", 8, "Bmp", "x.Bmp", "C:\\a"},
        {"/a/b/x", -1, "", "x", "/a/b"},
        {"/a.b/x", -1, "", "x", "/a.b"},
        {"a\\b.dir/x.TXT", 5, "TXT", "x.TXT", "a\\b.dir"},
        {"D:x.ini", 7, "ini", "x.ini", "D:x.ini"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(GetFileKind(c.path), c.kind);
        EXPECT_EQ(GetExtension(c.path), c.extension);
        std::string name = c.path;
        StripFolder(name);
        EXPECT_EQ(name, c.folderless);
        std::string folder = c.path;
        StripFileName(folder);
        EXPECT_EQ(folder, c.folder);
    }
    std::string path = "/a/x.que";
    StripExtension(path);
    EXPECT_EQ(path, "/a/x");
    AddDefaultExtension(path, "rep");
    EXPECT_EQ(path, "/a/x.rep");
    // A path that already has an extension keeps it, so "rep" is not replaced by "que".
    AddDefaultExtension(path, "que");
    EXPECT_EQ(path, "/a/x.rep");
    EXPECT_TRUE(IsFullPath("/x"));
    EXPECT_TRUE(IsFullPath("C:\\x"));
    EXPECT_TRUE(IsFullPath("\\\\serveur\\x"));
    EXPECT_FALSE(IsFullPath("demo\\demo.que"));
    // The drive prefix is dropped and backslashes become slashes; a relative path stays relative.
    EXPECT_EQ(NormalizeStoredPath("C:\\Enquetes\\demo.que"), "/Enquetes/demo.que");
    EXPECT_EQ(NormalizeStoredPath("demo\\demo.que"), "demo/demo.que");
}

TEST_F(TextEditingTest, ShortenPathForMenu)
{
    struct Case
    {
        const char* path;
        int levels;
        const char* expected;
    };
    // The level counts the names kept, file name included: 4 keeps two at the start and two at the
    // end, with "..." for the rest. A path with no more names than that stays whole. When a path
    // is shortened, a long folder name is cut as well: "utilisateurdelongnom" keeps 10 characters
    // and gets "...", while the file name stays complete.
    const Case cases[] = {
        {"C:\\Users\\u1\\Documents\\enquetes\\2009\\satisfaction.que", 4, "C:\\Users\\...\\2009\\satisfaction.que"},
        {"/home/u1/Documents/enquetes/2009/satisfaction.que", 4, "/home/u1/.../2009/satisfaction.que"},
        {"/home/u1/Documents/enquetes/2009/satisfaction.que", 2, "/home/.../satisfaction.que"},
        {"/home/utilisateurdelongnom/a/b/c/satisfaction.que", 4, "/home/utilisateu.../.../c/satisfaction.que"},
        {"/court/x.que", 2, "/court/x.que"},
        {"/a/b/c/d/satisfaction-longue.que", 6, "/a/b/c/d/satisfaction-longue.que"},
    };
    for (const Case& c : cases)
    {
        std::string path = c.path;
        ShortenPathForMenu(path, c.levels);
        EXPECT_EQ(path, c.expected) << c.path;
    }
}

TEST_F(TextEditingTest, SplitText)
{
    using Parts = std::vector<std::string>;
    struct Case
    {
        const char* text;
        Parts kept;    // SplitText at ';'
        Parts skipped; // SplitSkippingEmpty at ";,"
    };
    // SplitText gives one part more than there are separators, so ";a;;b;" with 4 gives 5 parts
    // and an empty text gives one empty part. SplitSkippingEmpty can give no part at all, and
    // takes each character of its second argument as a separator.
    const Case cases[] = {
        {"", {""}, {}},
        {"a", {"a"}, {"a"}},
        {"a;b", {"a", "b"}, {"a", "b"}},
        {";a;;b;", {"", "a", "", "b", ""}, {"a", "b"}},
        {"a,b;c", {"a,b", "c"}, {"a", "b", "c"}},
        {";;", {"", "", ""}, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(SplitText(c.text, ';'), c.kept);
        EXPECT_EQ(SplitSkippingEmpty(c.text, ";,"), c.skipped);
    }
    // A NUL byte of the text is no separator.
    EXPECT_EQ(SplitSkippingEmpty(std::string("a\0b", 3), ";"), Parts{std::string("a\0b", 3)});
}

} // namespace

/*
 * Pins down what String and its free functions do: how the buffer grows, is given up and is used
 * again, and how searching, cutting, replacing, case mapping and formatting treat their edge
 * cases. Many tests walk a table of cases, with SCOPED_TRACE telling which row failed. Comparing a
 * String with a literal stops at the first zero byte, so tests that care about what follows one go
 * through Bytes or the length.
 */
#include "core/text/String.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

std::string Bytes(const String& s) { return std::string(s.GetText(), static_cast<std::size_t>(s.GetLength())); }

TEST(String, MemoryRuleCapacitySteps)
{
    String s;
    EXPECT_EQ(s.GetLength(), 0);
    EXPECT_EQ(s.GetCapacity(), 0);
    EXPECT_STREQ(s.GetText(), "");

    s.SetLength(1);
    EXPECT_EQ(s.GetCapacity(), 32);
    EXPECT_EQ(s.GetLength(), 1);
    EXPECT_EQ(s[0], 0) << "a fresh buffer is zero-filled";

    String t("0123456789");
    EXPECT_EQ(t.GetCapacity(), 32);
    // 50 bytes and the terminating zero need 51, so the 32-byte buffer doubles to 64.
    t.AppendText("abcdefghijabcdefghijabcdefghijabcdefghij");
    EXPECT_EQ(t.GetLength(), 50);
    EXPECT_EQ(t.GetCapacity(), 64);

    t.SetLength(3);
    EXPECT_EQ(t.GetCapacity(), 64) << "a shorter length never shrinks the buffer";
    // Clear gives the buffer up, unlike SetLength with a shorter length.
    t.Clear();
    EXPECT_EQ(t.GetCapacity(), 0);
    EXPECT_EQ(t.GetLength(), 0);
}

TEST(String, GrowingOneByteAtATimeDoubles)
{
    String s;
    int expected[] = {32, 64, 128, 256};
    int step = 0;
    int last = 0;
    for (int i = 0; i < 200; i++)
    {
        s.AppendChar('x');
        if (s.GetCapacity() != last)
        {
            // Stops the test before expected is read past its end.
            ASSERT_LT(step, 4);
            EXPECT_EQ(s.GetCapacity(), expected[step++]);
            last = s.GetCapacity();
        }
    }
    // Proves that all four sizes were seen; the checks in the loop would also pass if the buffer
    // jumped straight to its last size or grew less often.
    EXPECT_EQ(step, 4);
}

// Short strings' buffers are used again once freed (by any thread): such a
// buffer comes back zero-filled beyond what is copied, as a fresh one does.
TEST(String, ReusedBuffersAreZeroFilledOnEveryThread)
{
    // Each size is one less than a capacity (32 and 64), as the terminating zero takes a byte too.
    for (const int size : {31, 63})
    {
        SCOPED_TRACE(size);
        std::vector<String> made;
        // The strings are made on another thread and freed on this one by the clear below. The
        // join has to come first, because both threads use the same vector.
        std::thread([&] {
            for (int i = 0; i < 100; ++i)
                made.emplace_back(String('x', size));
        }).join();
        made.clear();
        for (int i = 0; i < 100; ++i)
        {
            String s;
            s.SetLength(1);
            if (size == 63)
                s.SetLength(40); // grown from 32 to 64
            ASSERT_EQ(s.GetCapacity(), size + 1);
            // Looks at the whole capacity, not just the length, since an 'x' left by the former
            // owner would sit beyond the copied bytes.
            for (int b = 0; b < s.GetCapacity(); ++b)
                ASSERT_EQ(s.GetText()[b], 0) << "byte " << b;
            // 2 + 31 bytes outgrow a 32-byte buffer and 2 + 63 a 64-byte one, so the text has to
            // survive a move into a larger buffer.
            String grown("ab");
            grown.AppendText(std::string(static_cast<std::size_t>(size), 'y').c_str());
            EXPECT_EQ(Bytes(grown), "ab" + std::string(static_cast<std::size_t>(size), 'y'));
            // Keeping s alive holds on to its buffer, so the next round has to be given a
            // different one.
            made.push_back(std::move(s));
        }
    }
}

// A chain of + gives the bytes of its parts in order; a named string on the
// left stays as it was, a temporary may be appended to.
TEST(String, ConcatenationChains)
{
    const String a("ab");
    const String b = String::FromBytes("c\0d", 3);
    // 31 bytes: the chain below reaches 62, then 63 with the "!" and 65 with "ab", and so outgrows
    // both a 32-byte and a 64-byte buffer.
    const String long32('z', 31);
    struct Case
    {
        const char* name;
        String made;
        std::string expected;
    };
    const Case cases[] = {
        {"named left", a + "x" + a, "abxab"},
        {"temporary left", String("1") + a + "2" + b, std::string("1ab2c\0d", 7)},
        {"text then strings", "<" + a + ">" + a + "</" + a + ">", "<ab>ab</ab>"},
        {"growing past the buffer", long32 + long32 + "!" + a, std::string(62, 'z') + "!ab"},
        {"empty parts", String() + "" + String() + a, "ab"},
        {"the temporary's own copy on the right", String(a) + String(a) + a, "ababab"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Bytes(c.made), c.expected);
    }
    // Both strings stood on the left of a + above, so an append made in place would show here.
    EXPECT_EQ(Bytes(a), "ab");
    EXPECT_EQ(Bytes(long32), std::string(31, 'z'));
}

TEST(String, GetBufferAndReleaseBuffer)
{
    String s;
    char* b = s.GetBuffer(10);
    std::strcpy(b, "abc");
    // -1 makes ReleaseBuffer measure the text up to its first zero byte, which strcpy has written.
    s.ReleaseBuffer(-1);
    EXPECT_EQ(s.GetLength(), 3);
    EXPECT_EQ(s, "abc");
    b = s.GetBuffer(5);
    std::memcpy(b, "hello", 5);
    // memcpy wrote no terminating zero, so the length has to be passed; measuring would run on
    // into whatever follows the five bytes.
    s.ReleaseBuffer(5);
    EXPECT_EQ(s, "hello");
}

TEST(String, CopiesKeepZeroBytesButTextStopsAtFirst)
{
    String u = String::FromBytes("a\0b\0", 4);
    String copy;
    copy.Assign(u);
    EXPECT_EQ(copy.GetLength(), 4);
    EXPECT_EQ(Bytes(copy), std::string("a\0b\0", 4));
    EXPECT_EQ(copy.Compare("a", true), 0);
    EXPECT_TRUE(copy == "a");
    // The backward search covers the full length and so gets past the zero byte at 1 that halts
    // the forward search.
    EXPECT_EQ(copy.FindLastChar('b'), 2);
    EXPECT_EQ(copy.FindChar('b'), -1) << "searches stop at the first zero byte";
}

TEST(String, SelfAppendAndAssign)
{
    // In each step the source lies in the very buffer being changed, so it must still be readable
    // when that buffer grows or is overwritten.
    String s("abc");
    s.AppendString(s);
    EXPECT_EQ(s, "abcabc");
    s.AppendBytes(s.GetText() + 1, 2);
    EXPECT_EQ(s, "abcabcbc");
    s.Assign(s);
    EXPECT_EQ(s, "abcabcbc");
    // Offset 5 of "abcabcbc" leaves "cbc", which is moved to the front of its own buffer.
    s.AssignText(s.GetText() + 5);
    EXPECT_EQ(s, "cbc");
}

// The two modes order high bytes differently. With case, 0xE9 counts as 233 and comes after 'a'
// (97); without case, accents are dropped as well, and a byte that has no plain letter counts as
// signed, so 0xE6 is -26 and comes before 'a'.
TEST(String, Compare)
{
    struct Case
    {
        const char* a;
        const char* b;
        bool caseSensitive;
        int expected;
    };
    // The first literal is split because a hex escape takes in every hex digit that follows, here
    // the B and the C.
    const Case cases[] = {
        {"\xC0" "BC", "abc", false, 0},
        {"abd", "abc", false, 1},
        {"abd", "abc", true, 1},
        {"a", "\xE9", true, -1},
        {"\xE6", "a", false, -1},   // 0xE6 is kept and orders as a negative byte
        {"abc", "ab", false, 1},
        {"ab", "abc", false, -1},
        {"ab\xDF", "ab", false, -1}, // a kept high byte orders before the end
        {"", "", true, 0},
        {"\xC9t\xE9", "ETE", false, 0},
        {"ABC", "abc", true, -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
        EXPECT_EQ(String(c.a).Compare(c.b, c.caseSensitive), c.expected);
    }
    EXPECT_TRUE(String("\xC9T\xC9").Equals(String("\xE9t\xE9"), false));
    EXPECT_FALSE(String("\xC9T\xC9").Equals(String("\xE9t\xE9"), true));
}

TEST(String, EqualityOperators)
{
    String a("abc");
    EXPECT_TRUE(a == String("abc"));
    EXPECT_TRUE(a == "abc");
    EXPECT_TRUE(a != "abd");
    EXPECT_TRUE(a != String("ab"));
    EXPECT_TRUE(a.DiffersFromText("ABC"));
    EXPECT_EQ(a + "d", "abcd");
    EXPECT_EQ("x" + a, "xabc");
    EXPECT_EQ(a + a, "abcabc");
}

TEST(String, Searching)
{
    // Byte offsets: l is 0, the quote 1, the first accented letter 2, t 3 and the last letter 4. A
    // search without case ignores accents too, so ETE is found at 2.
    String s("l'\xE9t\xE9");
    EXPECT_EQ(s.Find("ETE", false), 2);
    EXPECT_EQ(s.Find("ETE", true), -1);
    EXPECT_EQ(s.Find(String("T\xC9"), false), 3);
    EXPECT_EQ(s.FindText("t"), 3);
    EXPECT_EQ(s.FindText("t", 4), -1);
    EXPECT_EQ(s.FindText(""), 0);

    String t("a,b;c,d");
    EXPECT_EQ(t.FindChar(','), 1);
    // The second argument is where the search starts, but the result still counts from the
    // beginning of the text: 5, not 3.
    EXPECT_EQ(t.FindChar(',', 2), 5);
    EXPECT_EQ(t.FindChar('x'), -1);
    EXPECT_EQ(t.FindLastChar(','), 5);
    EXPECT_EQ(t.FindLastChar('x'), -1);
    // The argument is a set of single bytes, not a text to find as a whole.
    EXPECT_EQ(t.FindAnyOf(";x"), 3);
    EXPECT_EQ(t.FindAnyOf("xy"), -1);
}

TEST(String, SubstringsAreClamped)
{
    String abc("abc");
    struct Case
    {
        String result;
        const char* expected;
    };
    // A negative count gives an empty text and a count that is too large stops at the end. A
    // negative start moves to 0 with the count kept, so Mid(-2, 2) is "ab" and not empty.
    const Case cases[] = {
        {abc.Left(-1), ""},       {abc.Left(2), "ab"},      {abc.Left(10), "abc"},
        {abc.Right(100), "abc"},  {abc.Right(1), "c"},      {abc.Right(-3), ""},
        {abc.Mid(5, 2), ""},      {abc.Mid(1, 100), "bc"},  {abc.Mid(-2, 2), "ab"},
        {abc.Mid(1, -1), ""},     {abc.MidToEnd(1), "bc"},  {abc.MidToEnd(3), ""},
        {abc.Substring(1, 1), "b"},
    };
    int row = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(row++);
        EXPECT_EQ(Bytes(c.result), c.expected);
    }
}

TEST(String, Trimming)
{
    String s(" \t a b \r\n");
    s.Trim();
    EXPECT_EQ(s, "a b");

    String nbsp("\xA0x\xA0");
    nbsp.Trim();
    EXPECT_EQ(nbsp, "\xA0x\xA0") << "only tab, LF, CR and blank are white space";

    String blanks("   ");
    blanks.Trim();
    EXPECT_EQ(blanks.GetLength(), 0);
    // Trimming everything away frees the buffer, as Clear does.
    EXPECT_EQ(blanks.GetCapacity(), 0);

    String left("  ab ");
    left.TrimLeft();
    EXPECT_EQ(left, "ab ");
    left.TrimRight();
    EXPECT_EQ(left, "ab");

    // CR and LF each become a blank, hence the two between a and b, while white space at the ends
    // is dropped.
    EXPECT_EQ(String("\ta\r\nb \n").ToSingleLine(), "a  b");
}

TEST(String, ReplaceDoesNotRescanInsertedText)
{
    struct Case
    {
        const char* text;
        const char* find;
        const char* replacement;
        bool caseSensitive;
        const char* expected;
    };
    // The search goes on behind the inserted text: "aaaa" with "aa" to "a" makes two replacements
    // and gives "aa", where rescanning would end at "a". For "x" to "xx" rescanning would never
    // end. An empty search text changes nothing.
    const Case cases[] = {
        {"aaaa", "aa", "a", true, "aa"},
        {"xx", "x", "xx", true, "xxxx"},
        {"abc", "", "z", true, "abc"},
        {"ab", "abc", "z", true, "ab"},
        {"l'\xE9t\xE9 ETE", "ete", "hiver", false, "l'hiver hiver"},
        {"l'\xE9t\xE9 ETE", "ete", "hiver", true, "l'\xE9t\xE9 ETE"},
        {"a.b.c", ".", "", true, "abc"},
        {"abab", "ab", "ab", true, "abab"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        String s(c.text);
        s.Replace(c.find, c.replacement, c.caseSensitive);
        EXPECT_EQ(s, c.expected);
    }
    String r("a\tb\tc");
    r.ReplaceChar('\t', ';');
    EXPECT_EQ(r, "a;b;c");
}

TEST(String, CaseTables)
{
    // Each call returns a new text and leaves s alone; otherwise the accents dropped by the second
    // call would be missing from the third. 0xC6, 0xDF and 0x8C pass through unchanged, and 0xFF
    // becomes a plain Y even where accents are kept.
    String s("Ab\xC0\xC6\xE9\xFF\xDF\x8C");
    EXPECT_EQ(s.ToLower(), "ab\xE0\xC6\xE9\xFF\xDF\x8C");
    EXPECT_EQ(s.ToLowerNoAccents(), "aba\xC6" "ey\xDF\x8C");
    EXPECT_EQ(s.ToUpper(), "AB\xC0\xC6\xC9Y\xDF\x8C");
    EXPECT_EQ(s.ToUpperNoAccents(), "ABA\xC6" "EY\xDF\x8C");

    struct Case
    {
        unsigned char byte, lower, fold, upper, upperFold;
    };
    // The mapping is no plain offset of 0x20: 0xD1 and 0xDD gain it in lower case, but 0xD7 and
    // 0xD8 between them stay as they are.
    const Case cases[] = {
        {'A', 'a', 'a', 'A', 'A'},   {'z', 'z', 'z', 'Z', 'Z'},       {0xC7, 0xE7, 'c', 0xC7, 'C'},
        {0xE7, 0xE7, 'c', 0xC7, 'C'}, {0xD1, 0xF1, 'n', 0xD1, 'N'},   {0xDD, 0xFD, 'y', 0xDD, 'Y'},
        {0xFF, 0xFF, 'y', 'Y', 'Y'},  {0xD7, 0xD7, 0xD7, 0xD7, 0xD7}, {0xD8, 0xD8, 0xD8, 0xD8, 0xD8},
        {0xF0, 0xF0, 0xF0, 0xF0, 0xF0}, {0xF7, 0xF7, 0xF7, 0xF7, 0xF7}, {0x9C, 0x9C, 0x9C, 0x9C, 0x9C},
        {0xDC, 0xFC, 'u', 0xDC, 'U'}, {0xEF, 0xEF, 'i', 0xCF, 'I'},   {'1', '1', '1', '1', '1'},
    };
    for (const Case& c : cases)
    {
        // The cast makes the trace print a number instead of a raw byte.
        SCOPED_TRACE(static_cast<int>(c.byte));
        EXPECT_EQ(LowerChar(c.byte), c.lower);
        EXPECT_EQ(FoldChar(c.byte), c.fold);
        EXPECT_EQ(UpperChar(c.byte), c.upper);
        EXPECT_EQ(UpperFoldChar(c.byte), c.upperFold);
    }
}

TEST(String, FormatSubstitutesOnlyPercentS)
{
    struct Case
    {
        const char* format;
        const char* expected;
    };
    // Only %s and %% have a meaning; "%-10s" and a lone % at the end are copied. With two
    // arguments for four %s the blanks between them remain, so that result ends in two blanks.
    const Case cases[] = {
        {"%s et %s", "un et deux"},
        {"100%% de %s", "100% de un"},
        {"%d %n %x", "%d %n %x"},         // other conversions are copied, never run
        {"%s %s %s %s", "un deux  "},     // missing arguments give nothing
        {"%-10s|", "%-10s|"},
        {"fin %", "fin %"},
        {"", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(String(c.format).Format2("un", "deux"), c.expected);
    }
    EXPECT_EQ(String("%s%s%s%s%s%s%s%s%s").Format9("1", "2", "3", "4", "5", "6", "7", "8", "9"), "123456789");
    EXPECT_EQ(String::FromFormat("Fichier %s introuvable", "a.que"), "Fichier a.que introuvable");
    EXPECT_EQ(String("%s").Format1(String::FromBytes("a\0b", 3)), "a") << "arguments are texts";
}

TEST(String, Abbreviate)
{
    struct Case
    {
        const char* text;
        int maximum;
        const char* expected;
    };
    // The dots come on top of the maximum: 5 of "abcdefgh" gives 5 letters and three dots. A text
    // that already ends in dots is cut to the maximum with them: 5 - 3 leaves "ab" and the dots,
    // and 3 - 3 leaves nothing.
    const Case cases[] = {
        {"abcdefgh", 5, "abcde..."},
        {"abcdefg...", 5, "ab..."},
        {"abc", 3, "abc"},
        {"abcd", 0, ""},
        {"abcdef...", 3, ""},
        {"abcd", -1, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(String(c.text).Abbreviate(c.maximum), c.expected);
    }
}

TEST(String, SwapAndConstructors)
{
    String a("un"), b(Literal("deux très longs mots pour dépasser trente-deux octets"));
    int capacity = b.GetCapacity();
    SwapStrings(a, b);
    EXPECT_EQ(b, "un");
    // The capacity travels with the text, here one too long for a 32-byte buffer.
    EXPECT_EQ(a.GetCapacity(), capacity);
    EXPECT_EQ(String('-', 3), "---");
    EXPECT_EQ(String('-', 0).GetCapacity(), 0);
    String moved(std::move(a));
    // A String that was moved from is left empty.
    EXPECT_EQ(a.GetLength(), 0);
    EXPECT_EQ(moved.GetCapacity(), capacity);
    EXPECT_EQ(ConcatBytes("ab", 2, "c\0d", 3).GetLength(), 5);
}

TEST(String, LiteralGivesWindows1252Bytes)
{
    // The accented letter is two bytes in the UTF-8 source and one byte in the result.
    EXPECT_EQ(Literal("Libellé"), "Libell\xE9");
    EXPECT_EQ(Literal("€ œ Ÿ"), "\x80 \x9C \x9F");
    EXPECT_EQ(Literal("ASCII"), "ASCII");
    EXPECT_EQ(Literal("Ж"), "\xD0\x96") << "characters outside windows-1252 keep their bytes";
}

} // namespace
